// The dominoes playing view.
#include "games/dominoes/ui/dominoes_view.h"

#include "games/common/ui/game_chips.h"
#include "games/common/ui/moving_area.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double margin = 12, gap = 10, tileWidth = 70, tileHeight = 40, tileGap = 8, chipHeight = 34;
    // These are the final scores checkEnd reports for a win, a draw and a loss.
    constexpr double endWin = 600, endDraw = 200, endLoss = 100;

    const BoardStyle& tableStyle()
    {
        static const BoardStyle style { QColor::fromRgba(0xFF78350F), QColor::fromRgba(0xFF065F46), { 10, 10, 10, 10 }, 22 };
        return style;
    }

    QString tileText(const DominoTile& tile) { return QStringLiteral("%1 | %2").arg(tile.left).arg(tile.right); }

    // One key per tile of the set, whichever way round it lies.
    int tileKey(const DominoTile& tile) { return std::min(tile.left, tile.right) * 7 + std::max(tile.left, tile.right); }

    void paintDomino(QPainter& painter, const QRectF& box, const DominoTile& tile, QRgb color, double depth)
    {
        BlockStyle style;
        style.color = QColor::fromRgba(color);
        style.radius = 8;
        style.depth = depth;
        style.borderWidth = 1.8;
        // The face is the box less the depth at its bottom, so face and raised side together fill
        // the given box.
        const QRectF face = box.adjusted(0, 0, 0, -depth);
        paintCartoonBlock(painter, face, style);
        painter.setFont(cartoonFont(16, QFont::Bold));
        painter.setPen(inkQColor);
        painter.drawText(face, Qt::AlignCenter, tileText(tile));
    }

} // namespace

DominoesView::DominoesView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , drawLabel_(l10n::toQString(viewTexts(context).gameDraw()))
    , motion_(this)
{
    CartoonPillButton::Options options;
    options.color = QColor::fromRgba(0xFFFACC15);
    // Draw and pass share one handler. refreshButton shows only the one that matches the boneyard,
    // and both are placed at the same spot.
    draw_ = new CartoonPillButton(drawLabel_, [this] { drawOrPass(); }, options, this);
    pass_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gamePass()), [this] { drawOrPass(); }, options, this);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    start(false);
}

DominoesView::~DominoesView() = default;

void DominoesView::initFresh()
{
    engine_ = std::make_unique<DominoesEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    // A new line starts at scroll 0, so it is not shown with the previous game's offset.
    scroll_ = 0;
    refreshButton();
}

CartoonPillButton* DominoesView::actionButton() const { return engine_->boneyard().empty() ? pass_ : draw_; }

// Draw shows while the boneyard holds tiles and Pass once it is empty, the same choice
// actionButton answers.
void DominoesView::refreshButton()
{
    draw_->setVisible(!engine_->boneyard().empty());
    pass_->setVisible(engine_->boneyard().empty());
}

QStringList DominoesView::chipTexts() const
{
    return { QStringLiteral("%1: %2").arg(aiLabel_).arg(engine_->aiHand().size()),
        QStringLiteral("%1: %2").arg(drawLabel_).arg(engine_->boneyard().size()) };
}

DominoesView::Layout DominoesView::layout() const
{
    Layout result;
    // The hand wraps onto centred rows; the line's board takes the height the hand and the pill leave.
    const std::vector<double> widths(engine_->playerHand().size(), tileWidth);
    // The row width never falls below one tile, so a very narrow view still wraps one tile per
    // row.
    result.hand = wrapCentred(widths, tileHeight, tileGap, margin, std::max(tileWidth, width() - 2 * margin), 0);
    const double handHeight = result.hand.empty() ? tileHeight : result.hand.back().bottom();
    const double buttonHeight = draw_->sizeHint().height();
    const double boardTop = margin + chipHeight + gap;
    // Example: in a 600-high view with a 40-high hand and a 40-high pill, the board gets 600 − 56
    // − 10 − 40 − 10 − 40 − 12 = 432. It never drops below 70.
    const double boardHeight = std::max(tileHeight + 30, height() - boardTop - gap - handHeight - gap - buttonHeight - margin);
    result.board = QRectF(margin, boardTop, std::max(0.0, width() - 2 * margin), boardHeight);
    // The hand rows move down to start one gap below the board.
    for (QRectF& tile : result.hand)
        tile.translate(0, result.board.bottom() + gap);
    result.handBottom = result.board.bottom() + gap + handHeight;
    return result;
}

QRectF DominoesView::lineBoard() const { return layout().board; }

double DominoesView::lineWidth() const
{
    const int count = int(engine_->line().size());
    // Example: five tiles span 5 × 70 + 4 × 8 = 382.
    return count == 0 ? 0 : count * tileWidth + (count - 1) * tileGap;
}

double DominoesView::clampedScroll(double scroll) const
{
    const QRectF content = cartoonBoardContent(lineBoard().adjusted(0, 0, 0, -boardShadow), tableStyle());
    // The range is how far the line overflows the board's inner width, less one tile gap at each
    // side. A line that fits has range 0 and cannot scroll.
    const double range = std::max(0.0, lineWidth() - (content.width() - 2 * tileGap));
    return std::clamp(scroll, 0.0, range);
}

QRectF DominoesView::lineTileRect(int index) const
{
    const QRectF content = cartoonBoardContent(lineBoard().adjusted(0, 0, 0, -boardShadow), tableStyle());
    const double total = lineWidth();
    // A line that fits is centred. A longer one starts one gap in from the left edge and shifts
    // left by the scroll.
    const double left = total <= content.width() - 2 * tileGap ? content.center().x() - total / 2
                                                                : content.left() + tileGap - scroll_;
    return { left + index * (tileWidth + tileGap), content.center().y() - tileHeight / 2, tileWidth, tileHeight };
}

QRectF DominoesView::handTileRect(int index) const
{
    const Layout parts = layout();
    return index >= 0 && index < int(parts.hand.size()) ? parts.hand[std::size_t(index)] : QRectF();
}

void DominoesView::resizeEvent(QResizeEvent*) { placeButtons(); }

void DominoesView::placeButtons()
{
    const double handBottom = layout().handBottom;
    for (CartoonPillButton* button : { draw_, pass_ }) {
        const QSize hint = button->sizeHint();
        // Both buttons are placed even though one is hidden, so refreshButton can switch between
        // them without a new layout.
        button->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(handBottom + gap), hint.width(), hint.height());
    }
    // A resize changes the inner width and so the scroll range; clamping again keeps the line from
    // staying scrolled past its end.
    scroll_ = clampedScroll(scroll_);
}

void DominoesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList texts = chipTexts();
    std::vector<GameChip> chips { { texts[0], QStringLiteral("round/smart_toy"), false, false }, { texts[1], {}, false, false } };
    const auto boxes = chipRects();
    for (std::size_t i = 0; i < chips.size(); ++i)
        paintGameChip(painter, boxes[i], chips[i], isDark());

    // The shadow strip is taken off here just as in clampedScroll and lineTileRect. Line tiles are
    // clipped to the inner area so a scrolled line does not spill over the frame.
    const QRectF content = paintCartoonBoard(painter, lineBoard().adjusted(0, 0, 0, -boardShadow), tableStyle(), isDark());
    motion_.beginPaint();
    painter.save();
    painter.setClipRect(content);
    // Keys come from tileKey, so a tile keeps one key as it moves from a hand into the line,
    // turned or not, and the motion can follow it.
    for (int i = 0; i < int(engine_->line().size()); ++i) {
        const DominoTile tile = engine_->line()[std::size_t(i)];
        motion_.draw(painter, tileKey(tile), lineTileRect(i),
            [tile](QPainter& p, const QRectF& r) { paintDomino(p, r, tile, 0xFFFFFFFF, 3); });
    }
    painter.restore();

    for (int i = 0; i < int(engine_->playerHand().size()); ++i) {
        const DominoTile tile = engine_->playerHand()[std::size_t(i)];
        const bool fits = engine_->winner() == 0 && engine_->canPlayTile(tile);
        // A tile that fits stands raised; the others lie flat and faded.
        motion_.draw(painter, tileKey(tile), handTileRect(i), [tile, fits](QPainter& p, const QRectF& r) {
            p.save();
            p.setOpacity(fits ? 1 : 0.5);
            paintDomino(p, r, tile, fits ? 0xFFFEF08A : 0xFFE2E8F0, fits ? 5 : 1.5);
            p.restore();
        });
    }
    // Tiles in flight (laid, drawn) cross the board's edge on top of everything.
    motion_.endPaint(painter);
    // The keyboard targets are rebuilt after painting, so the focus ring drawn next matches the
    // hand just painted.
    relayout();
    targets_.paintFocus(painter);
}

void DominoesView::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < int(engine_->playerHand().size()); ++i)
        if (handTileRect(i).contains(event->position())) {
            tapHandTile(i);
            return;
        }
}

void DominoesView::mouseMoveEvent(QMouseEvent* event)
{
    relayout();
    // The pointing cursor appears only over a hand tile that can be played while the game runs.
    setCursor(isPlaying() && targets_.enabledAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DominoesView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // One wheel notch of 120 units moves the line by a tile plus its gap, 78 units. A horizontal
    // wheel delta takes precedence over a vertical one.
    const double step = (delta.x() != 0 ? delta.x() : delta.y()) / 120.0 * (tileWidth + tileGap);
    scroll_ = clampedScroll(scroll_ - step);
    update();
}

void DominoesView::relayout()
{
    // Targets are rebuilt from scratch so their indices match the current hand. A tile that does
    // not fit, or any tile after the end, is added but disabled.
    targets_.clear();
    for (int i = 0; i < int(engine_->playerHand().size()); ++i)
        targets_.add(handTileRect(i), [this, i] { tapHandTile(i); },
            engine_->winner() == 0 && engine_->canPlayTile(engine_->playerHand()[std::size_t(i)]));
}

std::optional<int> DominoesView::focusedHandIndex()
{
    relayout();
    const int focus = targets_.focus();
    // The focus index doubles as a hand index, which holds because relayout adds only hand tiles,
    // in hand order.
    return focus >= 0 && focus < int(engine_->playerHand().size()) ? std::optional(focus) : std::nullopt;
}

void DominoesView::keyPressEvent(QKeyEvent* event)
{
    relayout();
    // D draws or passes whatever has the focus, before the targets see the key.
    if (event->key() == Qt::Key_D) {
        drawOrPass();
        return;
    }
    const QRectF before = targets_.focusRing();
    if (!targets_.handleKey(event->key())) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A step of the ring repaints where it was and is (its pen reaches past its box); a tile it plays
    // repaints what the move changed.
    for (const QRectF& ring : { before, targets_.focusRing() })
        if (!ring.isNull())
            update(paintedBox(ring.adjusted(-2, -2, 2, 2)));
}

void DominoesView::tapHandTile(int index)
{
    // The engine's fit test is checked here, so a faded tile is ignored quietly before any motion
    // is remembered.
    if (!isPlaying() || index < 0 || index >= int(engine_->playerHand().size())
        || !engine_->canPlayTile(engine_->playerHand()[std::size_t(index)]))
        return;
    // The front tile from before the move shows afterwards which end grew. If it is still the
    // front, the new tile went to the right end.
    const std::optional<DominoTile> front = engine_->line().empty() ? std::nullopt : std::optional(engine_->line().front());
    // Tile places are remembered before the engine changes, so laid tiles can move from where they
    // were painted.
    motion_.remember();
    if (!engine_->playFromPlayer(index))
        return;
    // Playing also ran the computer's turn, so a tile it laid is launched from its chip.
    launchComputerTiles();
    session().audio().playTap();
    const int left = int(engine_->playerHand().size());
    // The line scrolls to the end the last tile went to.
    scroll_ = front && engine_->line().front() == *front ? clampedScroll(1e9) : 0;
    refreshButton();
    placeButtons();
    // The move score grows with tiles shed: 4 tiles left gives 50 × 3 = 150, and a hand grown
    // above seven by drawing gives 0.
    reportMove(left > DominoesEngine::handSize ? 0 : 50 * (DominoesEngine::handSize - left), MoveOutcome::continues);
    checkEnd();
}

void DominoesView::drawOrPass()
{
    if (!isPlaying())
        return;
    session().audio().playTap();
    const std::optional<DominoTile> front = engine_->line().empty() ? std::nullopt : std::optional(engine_->line().front());
    const std::size_t laid = engine_->line().size(), hand = engine_->playerHand().size();
    motion_.remember();
    engine_->drawOrPassPlayer();
    // A drawn tile comes from the boneyard's chip, a tile of the computer from its chip.
    const auto chips = chipRects();
    // Tiles past the old hand size are the ones just drawn.
    for (std::size_t i = hand; i < engine_->playerHand().size(); ++i)
        motion_.launchFrom(tileKey(engine_->playerHand()[i]), chips[1]);
    launchComputerTiles();
    // The line changes here only when the player passed and the computer then laid a tile; a draw
    // leaves the line and its scroll alone.
    if (engine_->line().size() != laid)
        scroll_ = front && engine_->line().front() == *front ? clampedScroll(1e9) : 0;
    refreshButton();
    placeButtons();
    update();
    checkEnd();
}

std::vector<QRectF> DominoesView::chipRects() const
{
    const QStringList texts = chipTexts();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    std::vector<GameChip> chips { { texts[0], QStringLiteral("round/smart_toy"), false, false }, { texts[1], {}, false, false } };
    // Swapping the chips before layout and the boxes after keeps index 0 as the computer's chip
    // and index 1 as the boneyard's for every caller, in either direction.
    if (rtl)
        std::swap(chips[0], chips[1]);
    auto boxes = layoutGameChips(chips, width() / 2.0, margin);
    // The computer's chip comes first in reading order: on the right in a right-to-left layout.
    if (rtl)
        std::swap(boxes[0], boxes[1]);
    return boxes;
}

void DominoesView::launchComputerTiles()
{
    // A tile of the line that was not on the table at the last paint came from the computer's hidden hand.
    const QRectF from = chipRects()[0];
    for (const DominoTile& tile : engine_->line())
        if (motion_.placeOf(tileKey(tile)).isNull())
            motion_.launchFrom(tileKey(tile), from);
}

void DominoesView::checkEnd()
{
    // This is called after every player action. While the winner is none nothing is reported.
    switch (engine_->winner()) {
    case DominoesEngine::player: reportEnd(endWin, MoveOutcome::won); break;
    case DominoesEngine::computer: reportEnd(endLoss, MoveOutcome::lost); break;
    case DominoesEngine::draw: reportEnd(endDraw, MoveOutcome::draw); break;
    default: break;
    }
}

} // namespace tavlorin
