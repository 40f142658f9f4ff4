// The 2048 playing view.
#include "games/game_2048/ui/game_2048_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // The space left free around the board and its undo button.
    constexpr double margin = 16;
    // The space between neighbouring cells.
    constexpr double cellGap = 8;
    // The space between the board and the undo button below it.
    constexpr double buttonGap = 12;

    Game2048Config configFor(GameDifficulty difficulty)
    {
        // Turns the session's difficulty into the engine's, then picks that difficulty's row of
        // the config table.
        return Game2048Config::forDifficulty(engineDifficulty(difficulty));
    }

} // namespace

QColor game2048TileBackground(int value)
{
    // Values 2 through 1024 each have their own colour. Any other value, 2048 and above included,
    // takes the default.
    switch (value) {
    case 2:
        return QColor::fromRgba(0xFFEEE4DA);
    case 4:
        return QColor::fromRgba(0xFFEDE0C8);
    case 8:
        return QColor::fromRgba(0xFFF2B179);
    case 16:
        return QColor::fromRgba(0xFFF59563);
    case 32:
        return QColor::fromRgba(0xFFF67C5F);
    case 64:
        return QColor::fromRgba(0xFFF65E3B);
    case 128:
        return QColor::fromRgba(0xFFEDCF72);
    case 256:
        return QColor::fromRgba(0xFFEDCC61);
    case 512:
        return QColor::fromRgba(0xFFEDC850);
    case 1024:
        return QColor::fromRgba(0xFFEDC53F);
    default:
        return QColor::fromRgba(0xFFEDC22E);
    }
}

SquareGrid paintGame2048Board(QPainter& painter, const QRectF& board, const Game2048Engine& engine, bool dark,
    BlockColors* colors)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame, the empty cells and the tiles at rest are kept pictures (per size and value), so a whole
    // repaint is a few copies; only a tile easing to a new colour is drawn afresh.
    const QRectF frame = board.adjusted(0, 0, 0, -boardShadow);
    // The cache key holds the dark flag, so light and dark frames are kept apart.
    drawKeptPicture(painter, QStringLiteral("2048-board|%1").arg(dark), paintedBounds(board),
        [&](QPainter& p) { paintCartoonBoard(p, frame, BoardStyle {}, dark); });
    const int n = engine.config().gridSize;
    const SquareGrid grid = boardGrid(board, n, cellGap);
    const std::vector<int> cells = engine.board();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const QRectF cell = grid.cell(row, col);
            const int value = cells[std::size_t(row * n + col)];
            if (value == 0) {
                // An emptied cell drops what `colors` holds for its index.
                if (colors)
                    colors->forget(row * n + col);
                drawKeptPicture(painter, QStringLiteral("2048-cell"), paintedBounds(cell), [&](QPainter& p) {
                    paintCartoonShape(p,
                        { cell, 12, QColor::fromRgba(0xFFFDE68A), 1.4, withOpacity(QColor::fromRgba(ink::dark), 0.15) });
                });
                continue;
            }
            const QColor background = game2048TileBackground(value);
            // While a tile's colour eases, `shown` differs from its value's colour.
            const QColor shown = colors ? colors->colorFor(row * n + col, background) : background;
            const auto paintTile = [&](QPainter& p) {
                const BlockStyle style { shown };
                const QRectF face = cell.adjusted(0, 0, 0, -style.depth);
                paintCartoonBlock(p, face, style);
                // 2 and 4 sit on light tiles and get dark digits. Larger values get white.
                const QColor digits = value > 4 ? QColor(Qt::white) : QColor::fromRgba(0xFF3F3832);
                paintFittedText(p, face, QString::number(value), 28, QFont::Black, digits, 6);
            };
            // Only a tile shown in its settled colour is cached, under a key for its value. An
            // easing colour is painted directly instead of adding a picture for every colour in
            // between.
            if (shown == background)
                drawKeptPicture(painter, QStringLiteral("2048-tile|%1").arg(value), paintedBounds(cell), paintTile);
            else
                paintTile(painter);
        }
    }
    return grid;
}

Game2048View::Game2048View(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
{
    // Strong focus lets the arrow keys reach the view.
    setFocusPolicy(Qt::StrongFocus);
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, QColor::fromRgba(ink::dark)));
    options.color = QColor::fromRgba(0xFFE0E7FF);
    options.compact = true;
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { handleUndo(); }, options, this);
    // The easing area is the board's painted reach, so eased frames repaint just the board.
    colors_.setArea([this] { return QRegion(boardArea()); });
    start(true);
}

Game2048View::~Game2048View() = default;

QWidget* Game2048View::undoButton() const { return undo_; }

void Game2048View::initFresh()
{
    // Each fresh game gets a new engine seeded from the session. The undo stack starts empty, so
    // the button is refreshed.
    engine_ = std::make_unique<Game2048Engine>(
        configFor(session().difficulty()), Game2048Engine::Options { .seed = engineSeed(session()) });
    refreshUndo();
}

std::optional<nlohmann::ordered_json> Game2048View::restoreSave(const nlohmann::json& save)
{
    // A save whose grid size differs from the current difficulty is refused.
    auto restored = Game2048Engine::fromJson(save);
    // The saved target and four-probability come along; only the board's size has to match the difficulty.
    if (!restored || restored->config().gridSize != configFor(session().difficulty()).gridSize)
        return std::nullopt;
    // The restored engine replaces the current one. Its undo stack is empty, so the undo button
    // dims.
    engine_ = std::make_unique<Game2048Engine>(std::move(*restored));
    refreshUndo();
    session().updateScore(engine_->score());
    return engine_->toJson();
}

QRectF Game2048View::boardRect() const
{
    const QRectF available = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const double buttonHeight = undo_->sizeHint().height();
    // The side is the smallest of the cap, the free width and the free height minus the button.
    // Example: a 400 × 600 view gives free space of 368 × 568; with a 40-pixel button the side is
    // min(420, 368, 516) = 368.
    const double side = std::min({ maxBoardSide, available.width(), available.height() - buttonGap - buttonHeight });
    // The board and button are centred as one block. Continuing the example, the block is 368 + 12
    // + 40 = 420 high, so its top is 16 + (568 − 420) / 2 = 90. max(0, ·) keeps a tiny view from
    // giving a negative side.
    const double blockHeight = std::max(0.0, side) + buttonGap + buttonHeight;
    const double top = available.top() + std::max(0.0, (available.height() - blockHeight) / 2);
    return topCentredSquare(QRectF(available.left(), top, available.width(), available.height()), maxBoardSide,
        side);
}

QRect Game2048View::boardArea() const { return paintedBoardReach(boardRect()); }

void Game2048View::layoutControls()
{
    const QRectF board = boardRect();
    const QSize hint = undo_->sizeHint();
    // Centres the button horizontally under the board, one buttonGap below its bottom.
    undo_->setGeometry(int(board.center().x() - hint.width() / 2.0), int(board.bottom() + buttonGap), hint.width(),
        hint.height());
}

// The button is dimmed and disabled whenever the engine has no snapshot to restore.
void Game2048View::refreshUndo() { setDimmedWhileDisabled(undo_, engine_->canUndo()); }

void Game2048View::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGame2048Board(painter, boardRect(), *engine_, isDark(), &colors_);
}

void Game2048View::resizeEvent(QResizeEvent*) { layoutControls(); }

void Game2048View::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeats are swallowed, so holding a key makes a single move.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (const auto direction = GameInputAdapter::directionFromKey(event->key())) {
        handleMove(*direction);
        event->accept();
        return;
    }
    // Keys that are not directions go to the base class.
    QWidget::keyPressEvent(event);
}

void Game2048View::mousePressEvent(QMouseEvent* event) { swipe_.press(event->position()); }

void Game2048View::mouseMoveEvent(QMouseEvent* event) { swipe_.move(event->position()); }

void Game2048View::mouseReleaseEvent(QMouseEvent* event)
{
    // A release only moves when the swipe tracker reports a direction.
    if (const auto direction = swipe_.release(event->position()))
        handleMove(*direction);
}

void Game2048View::handleMove(GameDirection direction)
{
    // Moves are ignored unless a game is in play.
    if (!isPlaying())
        return;
    const Game2048MoveResult result = engine_->move(engineDirection(direction));
    // A slide that changes nothing gives no sound and reports nothing.
    if (!result.moved)
        return;
    refreshUndo();
    // Any points scored mean at least one merge, which plays the merge sound. A plain slide plays
    // the tap sound.
    if (result.scoreGained >= 1)
        session().audio().playMerge();
    else
        session().audio().playTap();
    // Reaching the target wins even when the new tile left no move.
    const MoveOutcome outcome = result.reachedTarget ? MoveOutcome::won
        : result.noMovesLeft                         ? MoveOutcome::lost
                                                     : MoveOutcome::continues;
    reportMove(engine_->score(), outcome, engine_->toJson());
}

void Game2048View::handleUndo()
{
    // Refused outside play, or when the engine has nothing to undo.
    if (!isPlaying() || !engine_->undo())
        return;
    refreshUndo();
    // An undo always reports the game as continuing, with the restored score and board.
    reportMove(engine_->score(), MoveOutcome::continues, engine_->toJson());
}

} // namespace tavlorin
