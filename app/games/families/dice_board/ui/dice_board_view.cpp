// The dice board panel.
#include "games/families/dice_board/ui/dice_board_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace tavlorin::families {
namespace {
    // Each die's box is die wide and die plus dieDepth high: the face on top and the block's depth
    // below it.
    constexpr double die = 64, dieDepth = 4.5;
    const BoardStyle panelStyle(const DiceBoardConfig& config)
    {
        return { argb(config.accentColor), argb(0xFFFEF9C3), { 16, 18, 16, 18 }, 24 };
    }
    // Indexed by chip position in chipTexts (you, computer, points at stake), so both lists need
    // at least as many entries as there are chips.
    const std::vector<std::uint32_t> chipFills { 0xFF22C55E, 0xFF38BDF8, 0xFFFACC15 };
    const std::vector<std::uint32_t> chipInks { 0xFFFFFFFF, 0xFF0F172A, 0xFF0F172A };
}

DiceBoardView::DiceBoardView(const GameBuildContext& context, GameSessionController& session, DiceBoardConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine plays the level-scaled copy while config_ keeps the given target, which is why
    // the chips read the target from the engine's config.
    engine_ = std::make_unique<DiceBoardEngine>(diceBoardForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // The panel at its widest; the stage scales it up to the game area.
    setViewDesignSize(this, QSizeF(468, std::ceil(layout(QRectF(0, 0, 468, 2000)).board.height() + 28 + boardShadow)));
}

QStringList DiceBoardView::chipTexts() const
{
    const DiceBoardEngine& e = *engine_;
    const QString sep = QStringLiteral(": ");
    // This order fixes the chip colours: banked over target, then the computer's total, then the
    // points at stake.
    return { l10n::toQString(texts().hudYou()) + sep + QString::number(e.bankedPoints()) + QStringLiteral("/")
            + QString::number(e.config().targetPoints),
        l10n::toQString(texts().hudAi()) + sep + QString::number(e.aiPoints()),
        l10n::toQString(texts().hudBank()) + sep + QString::number(e.turnPoints()) };
}

QString DiceBoardView::bankLabel() const
{
    // The number makes the Bank button's width follow the points at stake, so a roll or a bank can
    // shift the buttons.
    return l10n::toQString(texts().hudBank()) + QStringLiteral(" (") + QString::number(engine_->turnPoints())
        + QStringLiteral(")");
}

DiceBoardView::Layout DiceBoardView::layout() const { return layout(rect()); }

DiceBoardView::Layout DiceBoardView::layout(const QRectF& bounds) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const BoardStyle style = panelStyle(config_);
    // A margin of 14 all round, with the shadow's height kept free below the panel.
    const QRectF area = bounds.adjusted(14, 14, -14, -14 - boardShadow);
    // The panel is at most 440 wide; in the 468 design width the area is exactly 440.
    const double width = std::min(440.0, area.width());
    const double inner = width - style.padding.left() - style.padding.right();
    const double centre = area.center().x();
    // Laid out from 0, then moved down so that the panel stands in the middle of the height.
    std::vector<FamilyPill> pills;
    const QStringList chips = chipTexts();
    for (int i = 0; i < chips.size(); ++i)
        pills.push_back({ chips[i], argb(chipFills[std::size_t(i)]), argb(chipInks[std::size_t(i)]) });
    Layout l;
    double y = style.padding.top();
    l.chips = layoutFamilyPills(pills, centre, y, inner);
    // Mirrors each chip about the centre: a box from centre + 10 to centre + 60 moves to centre -
    // 60 to centre - 10.
    if (rtl)
        for (QRectF& box : l.chips)
            box.moveLeft(2 * centre - box.right());
    // chipTexts returns three entries, so back() has a chip to read.
    y = l.chips.back().bottom() + 20;
    // reset keeps at least one die, so l.dice has a last box for the buttons to start under.
    l.dice = layoutWrappedRow(std::vector<QSizeF>(engine_->dice().size(), QSizeF(die, die + dieDepth)), centre, y,
        inner, 12, 12, rtl);
    y = l.dice.back().bottom() + 24;
    const std::vector<QRectF> buttons = layoutWrappedRow(
        { familyButtonSize({ l10n::toQString(texts().hudRoll()), config_.icon, {} }),
            familyButtonSize({ bankLabel(), "savings_rounded", {} }) },
        centre, y, inner, 12, 8, rtl);
    l.roll = buttons[0];
    l.bank = buttons[1];
    const double height = std::max(l.roll.bottom(), l.bank.bottom()) + style.padding.bottom();
    // When the panel fits, it is centred in the height. A taller panel starts at the area's top,
    // so an area 500 high with a panel of 300 puts the top 100 down.
    const double top = area.top() + std::max(0.0, (area.height() - height) / 2);
    l.board = QRectF(centre - width / 2, top, width, height);
    for (auto* boxes : { &l.chips, &l.dice })
        for (QRectF& box : *boxes)
            box.translate(0, top);
    l.roll.translate(0, top);
    l.bank.translate(0, top);
    return l;
}

bool DiceBoardView::tapTargetAt(QPointF point) const
{
    const Layout l = layout();
    // Bank is a target only while points are at stake, as the engine refuses it otherwise and
    // paintEvent dims it.
    return l.roll.contains(point) || (engine_->turnPoints() > 0 && l.bank.contains(point));
}

QRegion DiceBoardView::movingParts(const Layout& l)
{
    QRegion parts;
    for (const auto* boxes : { &l.chips, &l.dice })
        for (const QRectF& box : *boxes)
            parts += keptPartReach(box);
    for (const QRectF& box : { l.roll, l.bank })
        parts += keptPartReach(box);
    return parts;
}

void DiceBoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const Layout l = layout();
    // The panel stands still, and the chips, dice and buttons are pictures per text and look: a repaint of a
    // panel the stage shows enlarged copies pictures rather than fill its gradients and outlines again.
    panel_.paint(painter, cartoonBoardBounds(l.board), qHashMulti(0, isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, l.board, panelStyle(config_), isDark()); });
    const QStringList chips = chipTexts();
    for (int i = 0; i < chips.size(); ++i)
        drawKeptFamilyPill(painter, l.chips[std::size_t(i)],
            { chips[i], argb(chipFills[std::size_t(i)]), argb(chipInks[std::size_t(i)]) });
    // One picture per face value and accent colour is copied at each die's box; face leaves the
    // depth strip under the block.
    for (std::size_t i = 0; i < l.dice.size(); ++i) {
        const QRectF face = l.dice[i].adjusted(0, 0, 0, -dieDepth);
        const int value = engine_->dice()[i];
        drawKeptPicture(painter, QStringLiteral("dice-board-die|%1|%2").arg(value).arg(config_.accentColor),
            keptPartBounds(l.dice[i]), [&](QPainter& p) {
                paintCartoonBlock(p, face, { argb(config_.accentColor), 16, dieDepth, 2.2 });
                p.setFont(cartoonFont(28, QFont::Black));
                p.setPen(Qt::white);
                p.drawText(face, Qt::AlignCenter, QString::number(value));
            });
    }
    drawKeptFamilyButton(painter, l.roll, { l10n::toQString(texts().hudRoll()), config_.icon, argb(config_.accentColor) }, rtl);
    // Bank is drawn at half opacity while nothing is at stake, matching tapTargetAt and bank's
    // refusal.
    drawKeptFamilyButton(painter, l.bank, { bankLabel(), "savings_rounded", argb(0xFFFACC15), argb(0xFF0F172A) }, rtl,
        engine_->turnPoints() > 0 ? 1.0 : 0.5);
    const QRectF ring = ringBox(l);
    // The ring shows only with focus, which is why focus changes repaint ringArea.
    if (!ring.isNull() && hasFocus())
        paintCellCursor(painter, ring, ring.height() / 2);
}

void DiceBoardView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press during play acts.
    if (event->button() != Qt::LeftButton || !isPlaying())
        return;
    const Layout l = layout();
    if (l.roll.contains(event->position()))
        press(Button::roll);
    else if (l.bank.contains(event->position()))
        press(Button::bank);
}

bool DiceBoardView::press(Button button)
{
    // The layout is taken before the engine changes, because the chip texts and the Bank label
    // change width with the points.
    const Layout before = layout();
    const QRect ringBefore = ringArea(before);
    // A refused roll or bank repaints nothing and keeps the cursor.
    if (!(button == Button::roll ? engine_->roll() : engine_->bank()))
        return false;
    // Once banked nothing is at stake and Bank is deaf: the cursor goes back to Roll.
    if (button == Button::bank && cursor_)
        cursor_ = Button::roll;
    // A panel that stays where it is changed only where its parts stood and where they stand now.
    const Layout after = layout();
    // When the panel's rectangle moved or changed size, the whole widget is repainted instead.
    reportMove(engine_->score(), engine_->won(), engine_->lost(),
        after.board == before.board ? movingParts(before) + movingParts(after) + ringBefore + ringArea(after) : QRegion(rect()));
    return true;
}

QRectF DiceBoardView::ringBox(const Layout& l) const
{
    // A null rectangle when no key has shown the cursor yet; ringArea and paintEvent then draw no
    // ring.
    return !cursor_ ? QRectF() : *cursor_ == Button::roll ? l.roll : l.bank;
}

QRect DiceBoardView::ringArea(const Layout& l) const
{
    const QRectF ring = ringBox(l);
    return ring.isNull() ? QRect() : cellCursorReach(ring);
}

void DiceBoardView::keyPressEvent(QKeyEvent* event)
{
    const Layout l = layout();
    const QRect ringBefore = ringArea(l);
    // The cursor becomes an index into the box list below, where 0 is Roll and 1 is Bank, matching
    // the order of Button's enumerators.
    std::optional<int> next = cursor_ ? std::optional<int>(int(*cursor_)) : std::nullopt;
    switch (boxKeyAction(next, { l.roll, l.bank }, event->key(), event->isAutoRepeat())) {
    case CellKeyAction::moved:
        cursor_ = Button(*next);
        // Repaints where the ring was and where it is now.
        update(QRegion(ringBefore) + ringArea(l));
        return;
    case CellKeyAction::open:
        // Before any arrow the key rolls, and the cursor shows on Roll.
        if (!cursor_) {
            cursor_ = Button::roll;
            update(ringArea(l));
        }
        // A press the engine refuses, such as Bank with nothing at stake, leaves the cursor where
        // it is.
        press(*cursor_);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    FamilyView::keyPressEvent(event);
}

} // namespace tavlorin::families
