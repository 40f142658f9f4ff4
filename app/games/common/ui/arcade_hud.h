// What the smaller arcade games draw around their fields: a centred row of coloured pills for the running
// figures, and a framed board in a game's own colours with the field clipped inside it.
#pragma once

#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <functional>
#include <vector>

class QIcon;
class QPainter;

namespace tavlorin {

class GameSessionController;

// Reports a score after a gain with one merge sound: the session sounds a rising score itself, so the view
// sounds only a gain that leaves the score where it was or lowers it (a slower reaction, say).
void reportGain(GameSessionController& session, qint64 score);

struct ArcadePill {
    QString text;
    QColor color;
};

inline constexpr QRgb paleYellowPill = 0xFFFEF9C3;
inline constexpr double arcadeHudTop = 12;

// The height of a row of pills.
double arcadePillRowHeight();
// The whole pixels a row of pills at `arcadeHudTop` across `width` covers, their shadows included: what a
// change of one of its figures repaints.
QRect arcadePillRowArea(double width);
// Paints the pills centred side by side across `width` from `top` (dark text on their own colours, the same
// in both themes); returns the row's bottom.
double paintArcadePills(QPainter& painter, double width, double top, const std::vector<ArcadePill>& pills);

// The material icon `name` as one QIcon for the life of the program, to be tinted by `paintTintedIcon`:
// the tinted pictures are cached under the icon's key, which a fresh icon on every paint would change,
// making every frame tint its glyphs anew (and crowd the picture cache).
const QIcon& arcadeGlyph(const QString& name);

// The largest box of `aspect` (width / height) centred in `space`, no wider than `maxWidth` and no higher
// than `maxHeight`, on whole pixels.
QRectF fitAspect(const QRectF& space, double aspect, double maxWidth = 1e9, double maxHeight = 1e9);

// What a board framed in `style` adds around its field, its shadow included.
QMarginsF boardFrameMargins(const BoardStyle& style);

// The still part of a framed board: the frame and the field's backdrop, painted once per size, theme and
// pixel ratio and then drawn from a pixmap, since the frame loop repaints the board every 16 ms.
class FramedBoardCache {
public:
    void paint(QPainter& painter, const QRectF& field, const BoardStyle& style, double clipRadius, bool dark,
        const std::function<void(QPainter&)>& paintBackdrop);

private:
    QPixmap pixmap_;
    QSizeF size_;
    qreal ratio_ = 0;
    bool dark_ = false;
};

// A board framed in `style` around `field` (the frame lies outside it), with `paintField` drawing in the
// field's own coordinates, clipped to its corners rounded by `clipRadius`. With a cache, the frame and
// `paintBackdrop` come from it and `paintField` draws only what moves.
void paintFramedField(QPainter& painter, const QRectF& field, const BoardStyle& style, double clipRadius,
    bool dark, const std::function<void(QPainter&)>& paintField, FramedBoardCache* cache = nullptr,
    const std::function<void(QPainter&)>& paintBackdrop = {});

} // namespace tavlorin
