// Colours, icons and the painted buttons shared by the game frame's bar, cards, sheet and dialog.
#pragma once

#include "shared/rendering/cartoon_style.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QIcon>

#include <string_view>

class QPainter;

namespace tavlorin::frame {

inline QColor argb(QRgb value) { return QColor::fromRgba(value); }
inline QColor frameInk() { return argb(ink::frame); }

inline constexpr QRgb kYellow = 0xFFFACC15;
inline constexpr QRgb kOrange = 0xFFF97316;
inline constexpr QRgb kBlue = 0xFF3B82F6;
inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kViolet = 0xFF8B5CF6;
inline constexpr QRgb kRed = 0xFFEF4444;

// The page behind the frame: dark in the dark theme, a pale blue in the light one.
QColor pageColor(bool dark);
// Fill of cards, sheets and dialogs.
QColor surfaceColor(bool dark);
QColor textColor(bool dark);
QColor mutedTextColor(bool dark);

// A Material icon (round style) as a single-colour QIcon, for the controls that tint icons themselves.
QIcon roundIcon(const QString& name);

// The table text of the locale in force as a QString.
QString qtext(std::string_view text);

// The buttons the cards and the rules dialog paint: filled (main), outlined (second) and tonal (share).
enum class ButtonKind { filled, outlined, tonal };
void paintFrameButton(QPainter& painter, const QRectF& rect, ButtonKind kind, const QString& label, bool pressed,
    bool dark);

} // namespace tavlorin::frame
