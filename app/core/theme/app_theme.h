// The application's light and dark themes: the colour scheme, the window palette and the looks of the
// standard controls (pill buttons and chips with dark outlines, yellow for what is selected).
#pragma once

#include "core/theme/tonal_palette.h"

#include <QtGui/QColor>
#include <QtGui/QPalette>
#include <QtCore/QString>

class QWidget;

namespace tavlorin {

inline QColor argbColor(Argb argb) { return QColor::fromRgba(argb); }

struct ThemeData {
    bool dark = false;
    ColorScheme scheme;
    Argb pageBackground;
    Argb cardFill;
    Argb cardOutline;
    double cardOutlineWidth;
    Argb appBarBackground;

    QPalette palette() const;
    // The handle of every scroll bar; its track is the surface behind it.
    Argb scrollHandle() const { return dark ? 0xFF64748B : 0xFF94A3B8; }
    // The style sheet of the standard controls. Outlined buttons carry the property `variant` = "outlined";
    // tonal buttons `variant` = "tonal"; chips are checkable buttons with `variant` = "chip"; segmented buttons
    // `variant` = "segment".
    QString styleSheet() const;
};

class AppTheme {
public:
    static constexpr Argb kSeed = 0xFF2563EB;
    static constexpr Argb kSelectedYellow = 0xFFFACC15;
    static ThemeData light();
    static ThemeData dark();
    static ThemeData forBrightness(bool dark) { return dark ? AppTheme::dark() : light(); }
};

// Applies a theme to a widget tree (palette and style sheet); children inherit it.
void applyTheme(QWidget* root, const ThemeData& theme);

} // namespace tavlorin
