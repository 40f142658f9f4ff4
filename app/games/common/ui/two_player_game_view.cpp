// The two-player switch of the two-sided games.
#include "games/common/ui/two_player_game_view.h"

#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Shared sizes of the switch; buttonGap separates the two pills and is 0 in segmented style.
    constexpr double switchHeight = 36, padding = 14, iconSize = 18, iconGap = 6, buttonGap = 8;
    constexpr QRgb chosenColor = 0xFFFACC15;
    constexpr double headerMargin = 16, headerGap = 10;
    QFont switchFont() { return cartoonFont(13, QFont::Black); }

} // namespace

// The labels and the theme are taken once here, and the widget is sized to its hint at once.
PlayerModeSwitch::PlayerModeSwitch(
    const GameBuildContext& context, Style style, std::function<void(bool vsAi)> onChoose, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , onChoose_(std::move(onChoose))
    , vsAiLabel_(l10n::toQString(viewTexts(context).modeVsAi()))
    , twoPlayersLabel_(l10n::toQString(viewTexts(context).modeLocalMultiplayer()))
    , dark_(context.isDark)
{
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
}

void PlayerModeSwitch::setVsAi(bool vsAi)
{
    // Only stores and repaints; it does not call the chosen callback.
    vsAi_ = vsAi;
    update();
}

double PlayerModeSwitch::sideWidth(bool vsAi) const
{
    // The label's width with padding either side, plus room for the icon in pill style.
    const double icon = style_ == Style::pillButtons ? iconSize + iconGap : 0;
    return textWidth(switchFont(), label(vsAi)) + 2 * padding + icon;
}

QSize PlayerModeSwitch::sizeHint() const
{
    const double gap = style_ == Style::pillButtons ? buttonGap : 0;
    // Both sides and the gap, plus 2 across and 4 down, for the 1-pixel inset sideRect uses and
    // the depth below.
    return QSize(int(std::ceil(sideWidth(true) + sideWidth(false) + gap)) + 2, int(switchHeight) + 4);
}

QRectF PlayerModeSwitch::sideRect(bool vsAi) const
{
    // The computer's side comes first in reading order, so it sits on the right in a right-to-left layout.
    const double gap = style_ == Style::pillButtons ? buttonGap : 0;
    // In a left-to-right layout the computer's side is first; right to left flips it, so the
    // people side is placed first at the left.
    const bool first = vsAi != (layoutDirection() == Qt::RightToLeft);
    const double left = first ? 1 : 1 + sideWidth(!vsAi) + gap;
    return { left, 1, sideWidth(vsAi), switchHeight };
}

void PlayerModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QColor::fromRgba(ink::dark);
    if (style_ == Style::segmented) {
        // Segmented style paints one white track under both sides, then the chosen side's
        // highlight inset into it, trimmed more at the bottom to clear the track's depth.
        const QRectF whole = sideRect(true).united(sideRect(false));
        SurfaceStyle track;
        track.color = Qt::white;
        track.depth = 2.5;
        paintCartoonSurface(painter, whole, track, dark_);
        SurfaceStyle chosen;
        chosen.color = QColor::fromRgba(chosenColor);
        chosen.depth = 0;
        chosen.borderWidth = 1.6;
        paintCartoonSurface(painter, sideRect(vsAi_).adjusted(3, 3, -3, -5.5), chosen, dark_);
    }
    for (const bool side : { true, false }) {
        QRectF box = sideRect(side);
        if (style_ == Style::pillButtons) {
            SurfaceStyle button;
            // Pill style paints each side as its own button, the chosen one in the highlight
            // colour.
            button.color = side == vsAi_ ? QColor::fromRgba(chosenColor) : QColor(Qt::white);
            button.depth = 2.5;
            paintCartoonSurface(painter, box, button, dark_);
            // The text box stops above the button's depth, so the label centres on the face; the
            // icon sits at its left and the text starts after it.
            box.adjust(padding, 0, -padding, -2.5);
            const QPixmap icon = materialIcon(side ? QStringLiteral("round/smart_toy") : QStringLiteral("round/people"),
                int(iconSize), ink, devicePixelRatioF());
            painter.drawPixmap(QPointF(box.left(), box.center().y() - iconSize / 2), icon);
            box.setLeft(box.left() + iconSize + iconGap);
        } else {
            box.adjust(0, 0, 0, -2.5);
        }
        painter.setFont(switchFont());
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, label(side));
    }
}

void PlayerModeSwitch::mousePressEvent(QMouseEvent* event)
{
    // The side under the pointer is passed on even when it is already chosen; a press in the gap
    // between pills does nothing.
    for (const bool side : { true, false })
        if (sideRect(side).contains(event->position())) {
            if (onChoose_)
                onChoose_(side);
            return;
        }
}

TwoPlayerGameView::TwoPlayerGameView(
    const GameBuildContext& context, GameSessionController& session, PlayerModeSwitch::Style style)
    : FreshEngineGameView(context, session)
    , style_(style)
    , switch_(new PlayerModeSwitch(context, style, [this](bool vsAi) { chooseMode(vsAi); }, this))
{
}

QRectF TwoPlayerGameView::chipBesideSwitch(double chipWidth, bool switchCentred) const
{
    const QSize switchSize = switch_->sizeHint();
    const double chipHeight = switchSize.height() - 4;
    // A centred switch needs room for a chip on both sides to stay centred; otherwise switch and
    // chip are centred together as one row.
    const double rowWidth = switchCentred ? switchSize.width() + 2 * (headerGap + chipWidth)
                                          : switchSize.width() + headerGap + chipWidth;
    // When the row fits in the width between the header margins, the chip shares the switch's
    // line; switch 200, chip 80, width 400 gives a row of 290, within 368, with left 55 and the
    // chip at 55 + 200 + 10 = 265, or at 55 right to left.
    if (rowWidth <= width() - 2 * headerMargin) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The left edge of the switch alone, or of the whole row.
        const double left = width() / 2.0 - (switchCentred ? switchSize.width() : rowWidth) / 2;
        double x = left + switchSize.width() + headerGap;
        if (rtl)
            x = switchCentred ? left - headerGap - chipWidth : left;
        return { x, headerMargin + 1, chipWidth, chipHeight };
    }
    // Too narrow: the chip goes centred on a line of its own, 6 below the switch.
    return { width() / 2.0 - chipWidth / 2, headerMargin + switchSize.height() + 6, chipWidth, chipHeight };
}

void TwoPlayerGameView::placeSwitch(double chipWidth, bool switchCentred)
{
    const QSize hint = switch_->sizeHint();
    const QRectF chip = chipBesideSwitch(chipWidth, switchCentred);
    double left = width() / 2.0 - hint.width() / 2.0;
    // The chip's top tells whether it shares the switch's line; only then, and not centred, the
    // switch moves beside it: 265 - 10 - 200 = 55 left to right.
    if (!switchCentred && chip.top() <= headerMargin + 1)
        left = layoutDirection() == Qt::RightToLeft ? chip.right() + headerGap : chip.left() - headerGap - hint.width();
    switch_->setGeometry(int(left), int(headerMargin), hint.width(), hint.height());
}

QRectF TwoPlayerGameView::squareBoardBelow(double top, double maxSide) const
{
    // The height left below `top`, keeping the header margin at the bottom.
    const double available = std::max(0.0, height() - top - headerMargin);
    const double side = std::max(0.0, std::min({ maxSide, width() - 2 * headerMargin, available }));
    // The square is centred across and within the height left.
    return { width() / 2.0 - side / 2, top + (available - side) / 2, side, side };
}

void TwoPlayerGameView::chooseMode(bool vsAi)
{
    // Only the segmented switch ignores a choice of the mode already shown; in pill style the same
    // choice still starts a fresh game.
    if (style_ == PlayerModeSwitch::Style::segmented && vsAi == switch_->vsAi())
        return;
    switch_->setVsAi(vsAi);
    startFreshInView();
}

} // namespace tavlorin
