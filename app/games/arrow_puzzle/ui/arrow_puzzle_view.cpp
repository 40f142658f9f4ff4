// The arrow puzzle playing view and its icon.
#include "games/arrow_puzzle/ui/arrow_puzzle_view.h"

#include "core/theme/app_theme.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <nlohmann/json.hpp>

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr double margin = 16, chipGap = 8, buttonGap = 12;
    const QColor inkColor = QColor::fromRgba(ink::dark);
    // The chip text is measured and drawn with this one font, so its width and height match what
    // is painted.
    QFont mistakesFont() { return cartoonFont(14, QFont::ExtraBold); }
    // The hint ring and the cursor ring stand in the gap around an arrow's cell, clear of its block.
    QRectF ringBox(const QRectF& cell) { return cell.adjusted(-3, -3, 3, 3); }

    PadDirection padDirection(games::Direction direction)
    {
        switch (direction) {
        case games::Direction::up:
            return PadDirection::up;
        case games::Direction::down:
            return PadDirection::down;
        case games::Direction::left:
            return PadDirection::left;
        case games::Direction::right:
            break;
        }
        // Right falls through to here, so a value outside the four named directions also gets the
        // right arrow.
        return PadDirection::right;
    }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

ArrowPuzzleIcon::ArrowPuzzleIcon(int size, QWidget* parent)
    : MaterialIconTile(QColor::fromRgba(0xFF10B981), QColor::fromRgba(0xFF0EA5E9), QStringLiteral("round/open_with"), 0.56, Qt::white, size, parent)
{
}

QColor arrowColor(games::Direction direction)
{
    static constexpr QRgb colors[4] = { 0xFF4F46E5, 0xFF0EA5E9, 0xFFF59E0B, 0xFF10B981 };
    // The colour is picked by the direction's integer value, so this table follows Direction's
    // order: up, down, left, right.
    return QColor::fromRgba(colors[static_cast<int>(direction)]);
}

// ---- view ----------------------------------------------------------------------------------------------

ArrowPuzzleView::ArrowPuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , mistakesLabel_(l10n::toQString(viewTexts(context).gameMistakes()))
    , driver_(this, [this] { return isAnimating(); })
{
    // Frames of a flight repaint what moved_ reports dirty for the current flight lanes, not the
    // whole view.
    driver_.setArea([this] { return moved_.dirty(flightLanes()); });
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/lightbulb"), 24, inkColor));
    options.color = QColor::fromRgba(0xFFFACC15);
    hint_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameHint()), [this] { onHint(); }, options, this);
    start(true);
}

ArrowPuzzleView::~ArrowPuzzleView() = default;

QWidget* ArrowPuzzleView::hintButton() const { return hint_; }

void ArrowPuzzleView::initFresh()
{
    // The seed comes from the session, and the marks and flights of the previous board are
    // dropped.
    engine_ = std::make_unique<ArrowPuzzleEngine>(
        engineDifficulty(session().difficulty()), ArrowPuzzleEngine::Options { .seed = engineSeed(session()) });
    errorCell_.reset();
    hintCell_.reset();
    flights_.clear();
    // The cursor is kept but clamped into the new board; for example, (6,6) on a 7 by 7 board
    // becomes (3,3) on a 4 by 4.
    if (cursor_)
        cursor_ = games::GridCell { std::min(cursor_->row, engine_->size() - 1), std::min(cursor_->col, engine_->size() - 1) };
}

bool ArrowPuzzleView::isAnimating() const
{
    const qint64 now = driver_.now();
    // The driver keeps running while any flight's tween is still running at the driver's clock.
    return std::any_of(flights_.begin(), flights_.end(), [now](const Flight& f) { return f.tween.isRunning(now); });
}

std::optional<nlohmann::ordered_json> ArrowPuzzleView::restoreSave(const nlohmann::json& save)
{
    // A save the engine rejects leaves the current board in place.
    auto restored = ArrowPuzzleEngine::fromJson(save, engineDifficulty(session().difficulty()));
    if (!restored)
        return std::nullopt;
    engine_ = std::make_unique<ArrowPuzzleEngine>(std::move(*restored));
    errorCell_.reset();
    hintCell_.reset();
    flights_.clear();
    // The session score is set to the saved score, and the saved state goes back re-serialised.
    session().updateScore(engine_->score());
    return engine_->toJson();
}

QString ArrowPuzzleView::mistakesText() const
{
    // For example, "label: 1 / 3" on expert.
    return QStringLiteral("%1: %2 / %3").arg(mistakesLabel_).arg(engine_->mistakes()).arg(engine_->maxMistakes());
}

// The chip gets 12 pixels of padding over the font height. With no chip the height is 0, so the
// board moves up to the top margin.
double ArrowPuzzleView::chipHeight() const { return showsMistakes() ? QFontMetricsF(mistakesFont()).height() + 12 : 0; }

QRectF ArrowPuzzleView::boardRect() const
{
    const double top = margin + (showsMistakes() ? chipHeight() + chipGap : 0);
    // The board gets the space between the chip and the hint button, whose height is reserved
    // under it together with the gap.
    const QRectF available(margin, top, width() - 2 * margin,
        height() - top - margin - buttonGap - hint_->sizeHint().height());
    return topCentredSquare(available, maxBoardSide, available.height());
}

SquareGrid ArrowPuzzleView::grid() const { return boardGrid(boardRect(), engine_->size(), cellGap); }

void ArrowPuzzleView::resizeEvent(QResizeEvent*)
{
    const QSize hint = hint_->sizeHint();
    // The hint button is centred horizontally, one gap below the board's bottom edge.
    hint_->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(boardRect().bottom() + buttonGap), hint.width(),
        hint.height());
}

void ArrowPuzzleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = AppTheme::forBrightness(isDark()).scheme;
    const QColor error = argbColor(scheme.error);
    if (showsMistakes()) {
        const QString text = mistakesText();
        const double w = textWidth(mistakesFont(), text) + 24;
        const QRectF chip(width() / 2.0 - w / 2, margin, w, chipHeight());
        paintCartoonShape(painter, { chip, pillRadius, withOpacity(error, 0.12), 1.4, error });
        painter.setFont(mistakesFont());
        painter.setPen(error);
        painter.drawText(chip, Qt::AlignCenter, text);
    }
    // The board and each arrow's look are kept pictures, and a cleared arrow flies off as a sprite, so a whole
    // repaint costs copies and a frame of a flight repaints only its lane.
    const QRectF board = boardRect();
    // content is used only as the clip for the flights.
    const QRectF content = cartoonBoardContent(board.adjusted(0, 0, 0, -boardShadow), BoardStyle {});
    // The key includes the dark flag, so each theme keeps its own board picture.
    drawKeptPicture(painter, QStringLiteral("arrow-board|%1").arg(isDark()), paintedBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, board.adjusted(0, 0, 0, -boardShadow), BoardStyle {}, isDark()); });
    const SquareGrid cells = grid();
    const auto arrowShape = [](QPainter& p, const QRectF& cell, const QColor& color, games::Direction direction) {
        const BlockStyle style { color, 10, 3, 1.6 };
        const QRectF face = cell.adjusted(0, 0, 0, -style.depth);
        paintCartoonBlock(p, face, style);
        const double glyph = face.height() * 0.56;
        paintPadArrow(p, QRectF(face.center().x() - glyph / 2, face.center().y() - glyph / 2, glyph, glyph),
            padDirection(direction), Qt::white);
    };
    const auto look = [](const QColor& color, games::Direction direction) {
        // The key holds the colour as 8 hex digits plus the direction, so an arrow in the error
        // colour keeps its own picture apart from the normal one.
        return QStringLiteral("arrow|%1|%2").arg(color.rgba(), 8, 16).arg(int(direction));
    };
    const auto paintArrow = [&](const QRectF& cell, const QColor& color, games::Direction direction) {
        drawKeptPicture(painter, look(color, direction), paintedBounds(cell),
            [&](QPainter& p) { arrowShape(p, cell, color, direction); });
    };
    for (int row = 0; row < engine_->size(); ++row) {
        for (int col = 0; col < engine_->size(); ++col) {
            const auto arrow = engine_->cellAt(row, col);
            if (!arrow)
                continue;
            const games::GridCell here { row, col };
            const QRectF cell = cells.cell(row, col);
            // The hint ring is drawn before the arrow, so the arrow sits over the ring's inner
            // edge.
            if (hintCell_ == here) {
                // Yellow edged in ink: the yellow alone melts into the pale board and the amber arrows.
                const QRectF ring = ringBox(cell);
                paintCartoonShape(painter, { ring.adjusted(-1.5, -1.5, 1.5, 1.5), 14.5, Qt::NoBrush, 6, inkColor });
                paintCartoonShape(painter, { ring, 13, Qt::NoBrush, 3, QColor::fromRgba(0xFFFACC15) });
            }
            // The error colour stays on that cell until the next clear or hint resets it.
            paintArrow(cell, errorCell_ == here ? error : arrowColor(*arrow), *arrow);
        }
    }
    // Cleared arrows speed away the way they point and fade, gone at the board's inner edge.
    const qint64 now = driver_.now();
    painter.save();
    painter.setClipRect(content.marginsAdded(BoardStyle {}.padding));
    for (const Flight& flight : flights_) {
        if (!flight.tween.isRunning(now))
            continue;
        const double t = flight.tween.value(now);
        const games::GridStep step = games::stepOf(flight.direction);
        // Distance and fade both follow t², so the arrow starts slowly and speeds up. At t = 0.5
        // it has moved a quarter of the grid's width at 75% opacity.
        const double distance = t * t * cells.area.width();
        painter.setOpacity(1 - t * t);
        const QRectF cell = cells.cell(flight.cell.row, flight.cell.col);
        const QRectF shape(-cell.width() / 2, -cell.height() / 2, cell.width(), cell.height());
        const QColor color = arrowColor(flight.direction);
        // The sprite key adds the cell size, so after a resize a new sprite is drawn at the new
        // size.
        drawSprite(painter, look(color, flight.direction) + QStringLiteral("|%1x%2").arg(cell.width()).arg(cell.height()),
            cell.center() + QPointF(step.col * distance, step.row * distance), paintedBlockReach(shape),
            [&](QPainter& p) { arrowShape(p, shape, color, flight.direction); });
    }
    painter.restore();
    if (cursor_ && hasFocus())
        paintCellCursor(painter, ringBox(cells.cell(cursor_->row, cursor_->col)), 13);
    // Records what was painted along with the current lanes, for the driver's next dirty area.
    moved_.painted(event->region(), flightLanes());
}

// The rows and columns the cleared arrows fly along, to the board's edge.
QRegion ArrowPuzzleView::flightLanes() const
{
    QRegion lanes;
    const qint64 now = driver_.now();
    const SquareGrid cells = grid();
    const QRectF inside = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), BoardStyle {}).marginsAdded(BoardStyle {}.padding);
    for (const Flight& flight : flights_) {
        if (!flight.tween.isRunning(now))
            continue;
        // The lane starts from the cell's painted reach, not the bare cell, so the block's depth
        // and edges are included.
        const QRectF cell = paintedBlockReach(cells.cell(flight.cell.row, flight.cell.col));
        const games::GridStep step = games::stepOf(flight.direction);
        QRectF lane = cell;
        // For example, an arrow pointing right gets a lane from its cell's left edge to the
        // board's inner right edge.
        if (step.col != 0)
            lane = step.col > 0 ? QRectF(QPointF(cell.left(), cell.top()), QPointF(inside.right(), cell.bottom()))
                                : QRectF(QPointF(inside.left(), cell.top()), QPointF(cell.right(), cell.bottom()));
        else if (step.row != 0)
            lane = step.row > 0 ? QRectF(QPointF(cell.left(), cell.top()), QPointF(cell.right(), inside.bottom()))
                                : QRectF(QPointF(cell.left(), inside.top()), QPointF(cell.right(), cell.bottom()));
        lanes += lane.toAlignedRect();
    }
    return lanes;
}

void ArrowPuzzleView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside the grid find no cell and are ignored.
    if (const auto cell = grid().cellAt(event->position()))
        onTapCell(cell->first, cell->second);
}

void ArrowPuzzleView::keyPressEvent(QKeyEvent* event)
{
    const int n = engine_->size();
    const auto ring = [this](games::GridCell at) { return cellCursorReach(ringBox(grid().cell(at.row, at.col))); };
    // Keys the cell cursor does not handle go to the base view.
    if (!playCellKey(*this, cursor_, *event, n, n, ring, [this](games::GridCell at) { onTapCell(at.row, at.col); }))
        FreshEngineGameView::keyPressEvent(event);
}

void ArrowPuzzleView::onTapCell(int row, int col)
{
    // The direction is read before tap clears the cell, because the flight needs it afterwards.
    const auto arrow = engine_->cellAt(row, col);
    // Nothing happens outside play, so taps after a win or loss are neither cleared nor counted.
    if (!isPlaying() || !arrow)
        return;
    const ArrowTapResult result = engine_->tap(row, col);
    if (result.cleared) {
        const qint64 now = driver_.now();
        // Finished flights are dropped before the new one is added, so the list holds only flights
        // still running.
        std::erase_if(flights_, [now](const Flight& f) { return !f.tween.isRunning(now); });
        flights_.push_back({ { row, col }, *arrow, Tween(flightMs) });
        flights_.back().tween.start(now);
        // The kick starts the driver's frames for the new flight.
        driver_.kick();
        session().audio().playMerge();
        errorCell_.reset();
        hintCell_.reset();
        // Every clear reports the score and the full state to save, and reports a win when the
        // board empties.
        reportMove(engine_->score(), result.won ? MoveOutcome::won : MoveOutcome::continues, engine_->toJson());
    } else if (result.mistake) {
        session().audio().playError();
        errorCell_ = games::GridCell { row, col };
        update();
        // A mistake schedules no save: the count reaches the saved game with the next clear.
        if (result.lost)
            session().finish(engine_->score(), GameSessionStatus::lost);
    }
}

void ArrowPuzzleView::onHint()
{
    // The hint is free and works in any status.
    const auto hint = engine_->findHint();
    // With no clearable arrow, there is no sound and no ring.
    if (!hint)
        return;
    session().audio().playTap();
    hintCell_ = hint;
    errorCell_.reset();
    update();
}

} // namespace tavlorin
