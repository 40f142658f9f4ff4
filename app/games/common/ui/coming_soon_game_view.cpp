// The stand-in view of a catalogued game whose play has not landed yet.
#include "games/common/ui/coming_soon_game_view.h"

#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {

// The title goes through the context's resolveText when one is given, else the key itself is
// shown; dark_ is kept for the surface painting.
ComingSoonGameView::ComingSoonGameView(const GameBuildContext& context, const QString& titleKey)
    : QWidget(context.parent)
    , title_(context.resolveText ? context.resolveText(titleKey) : titleKey)
    , label_(l10n::toQString(viewTexts(context).gameComingSoon()))
    , dark_(context.isDark)
{
}

void ComingSoonGameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is at most 360 by 220 and shrinks to leave 16 pixels on each side: a view 300 wide
    // gets a card 268 wide.
    const double w = std::min(360.0, width() - 32.0), h = std::min(220.0, height() - 32.0);
    const QRectF card(width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h);
    SurfaceStyle style;
    style.color = QColor::fromRgba(0xFFFEF9C3);
    style.radius = 24;
    style.depth = 4;
    paintCartoonSurface(painter, card, style, dark_);
    const QColor ink = QColor::fromRgba(ink::dark);
    const int icon = 56;
    // The 56-pixel icon is centred across the card, 22 pixels below its top.
    painter.drawPixmap(QPointF(card.center().x() - icon / 2.0, card.top() + 22),
        materialIcon(QStringLiteral("round/construction"), icon, QColor::fromRgba(0xFFD97706), devicePixelRatioF()));
    // The label band runs from 88 to 132 below the card's top, and the title's band starts 4
    // pixels under it, drawn in the ink at 70% opacity.
    paintFittedText(painter, QRectF(card.left(), card.top() + 88, card.width(), 44), label_, 28, QFont::Black, ink, 12);
    paintFittedText(painter, QRectF(card.left(), card.top() + 136, card.width(), 34), title_, 18, QFont::Bold,
        withOpacity(ink, 0.7), 12);
}

} // namespace tavlorin
