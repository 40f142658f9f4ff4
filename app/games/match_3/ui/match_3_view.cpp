// The match-3 playing view, its icon and its catalogue entry (one file, to keep the build short).
#include "games/match_3/ui/match_3_view.h"
#include "games/match_3/ui/match_3_module.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    using games::GridCell;

    constexpr double margin = 16, sectionGap = 12, chipSpacing = 8;
    constexpr double glyphSize = 20;
    const QColor inkColor = QColor::fromRgba(ink::dark);
    // The moves chip uses the first colour and the target chip the second.
    constexpr QRgb chipColors[2] = { 0xFFFEF9C3, 0xFFEDE9FE };
    // Gems fall as if pulled down: slow to leave, fast to land.
    constexpr CubicCurve fallCurve { 0.55, 0.0, 0.85, 0.6 };

    // Both chips share this padding, so chipsLayout measures them from the first colour's style
    // alone.
    SurfaceStyle chipStyle(QRgb color) { return counterPillStyle(color, 2.5, { 12, 6, 12, 6 }); }
    QFont chipFont() { return cartoonFont(13, QFont::Black); }

    // Gem shape names are matched exactly, and an unknown name draws a circle.
    QString glyphIcon(const char* glyph)
    {
        // The gem table names shapes; these are the Material icons that draw them.
        static const std::array<std::pair<const char*, const char*>, 8> icons { {
            { "circle", "round/circle" },
            { "diamond", "round/diamond" },
            { "hexagon", "round/hexagon" },
            { "triangle", "round/change_history" },
            { "star", "round/star" },
            { "heart", "round/favorite" },
            { "pentagon", "round/pentagon" },
            { "sun", "round/wb_sunny" },
        } };
        // A linear search of eight pairs, run for every gem drawn.
        for (const auto& [shape, icon] : icons)
            if (qstrcmp(shape, glyph) == 0)
                return QString::fromLatin1(icon);
        return QStringLiteral("round/circle");
    }

    // The flat index of a cell in reading order, as the engine's board uses.
    int index(GridCell cell) { return cell.row * Match3Engine::size + cell.col; }

    // Every pixel a gem drawn into `cell` may touch: its block and the block's shadow fill the cell.
    QRectF gemBounds(const QRectF& cell) { return paintedBounds(cell); }

    // The board's frame without the shadow below it.
    QRectF boardShape(const QRectF& board) { return board.adjusted(0, 0, 0, -boardShadow); }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

Match3Icon::Match3Icon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFFA855F7), QColor::fromRgba(0xFFEC4899), size, parent)
{
}

void Match3Icon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The diamond fills 58% of the tile's width and is centred in it.
    const double side = tile.width() * 0.58;
    paintMaterialIcon(painter, QRectF(tile.center() - QPointF(side, side) / 2, QSizeF(side, side)),
        QStringLiteral("round/diamond"), Qt::white);
}

const Match3GemLook& match3GemLook(int kind)
{
    static constexpr std::array<Match3GemLook, 8> looks { {
#include "match_3_gems.inc"
    } };
    // The kind is clamped to 0..7, so any value outside that range reuses the first or last entry
    // instead of reading past the table.
    return looks[std::size_t(std::clamp(kind, 0, int(looks.size()) - 1))];
}

// ---- view ----------------------------------------------------------------------------------------------

Match3View::Match3View(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , movesLabel_(l10n::toQString(viewTexts(context).gameMovesLeft()))
    , targetLabel_(l10n::toQString(viewTexts(context).gameTarget()))
    , driver_(this, [this] { return isAnimating(); }, [this] {
        // Once every phase has run, the finished motion is dropped. paintGem's check on motion_
        // then lets the selection highlight show again.
        if (!isAnimating())
            motion_.reset();
    })
    , swipe_([this] { return driver_.now(); })
{
    hint_ = compactIconPillButton(l10n::toQString(viewTexts(context).gameHint()), QStringLiteral("round/lightbulb"),
        0xFFFDE68A, [this] { onHint(); }, this);
    // Animation frames repaint only the board's frame, not the chips or the button.
    driver_.setArea([this] { return QRegion(boardArea()); });
    setFocusPolicy(Qt::StrongFocus);
    start(false);
}

Match3View::~Match3View() = default;

QWidget* Match3View::hintButton() const { return hint_; }

void Match3View::setClock(const Clock& clock) { driver_.setClock(clock); }

bool Match3View::isAnimating() const
{
    // A motion is running while the time since its start, on the driver's clock, is under the sum
    // of its phases. For example, a refused swap runs 2 × swapMs.
    if (!motion_)
        return false;
    int total = 0;
    for (const Phase& phase : motion_->phases)
        total += phase.durationMs;
    return driver_.now() - motion_->startMs < total;
}

void Match3View::initFresh()
{
    // Each fresh game gets a new engine for the session's difficulty and seed. The selection,
    // cursor, hint and motion left from the last game are cleared with it.
    engine_ = std::make_unique<Match3Engine>(
        engineDifficulty(session().difficulty()), Match3Engine::Options { .seed = engineSeed(session()) });
    selected_.reset();
    cursor_.reset();
    hintCells_.clear();
    motion_.reset();
}

Match3View::ChipsLayout Match3View::chipsLayout() const
{
    const QFontMetricsF metrics(chipFont());
    const SurfaceStyle style = chipStyle(chipColors[0]);
    const double height = metrics.height() + style.padding.top() + style.padding.bottom();
    const auto widthOf = [&](const QString& text) {
        return textWidth(chipFont(), text) + style.padding.left() + style.padding.right();
    };
    // The widths are measured from the current text, so the moves chip can narrow as its count
    // drops. The pair is centred again on every layout.
    const double movesWidth = widthOf(QStringLiteral("%1: %2").arg(movesLabel_).arg(engine_->movesLeft()));
    const double targetWidth = widthOf(QStringLiteral("%1: %2").arg(targetLabel_).arg(engine_->targetScore()));
    const double left = width() / 2.0 - (movesWidth + chipSpacing + targetWidth) / 2;
    return { QRectF(left, margin, movesWidth, height),
        QRectF(left + movesWidth + chipSpacing, margin, targetWidth, height) };
}

QRectF Match3View::boardRect() const
{
    const double top = chipsLayout().moves.bottom() + sectionGap;
    // The board's square fits between the chips and the hint button below it.
    const double bottom = height() - margin - hint_->sizeHint().height() - sectionGap;
    // The side is the least of maxBoardSide, the width inside the margins and the height between
    // chips and button, clamped at zero for tiny views. The square is then centred in the leftover
    // height.
    const double side = std::max(0.0, std::min({ maxBoardSide, width() - 2 * margin, bottom - top }));
    return { width() / 2.0 - side / 2, top + std::max(0.0, (bottom - top - side) / 2), side, side };
}

SquareGrid Match3View::grid() const { return boardGrid(boardRect(), Match3Engine::size, cellGap); }

// The board's frame holds the gems, their growth in a reshuffle and the cursor's ring.
QRect Match3View::boardArea() const { return cartoonBoardBounds(boardShape(boardRect())).toAlignedRect(); }

QRect Match3View::chipsArea() const
{
    const ChipsLayout chips = chipsLayout();
    return paintedSurfaceReach(chips.moves, chipStyle(chipColors[0]))
        | paintedSurfaceReach(chips.target, chipStyle(chipColors[1]));
}

void Match3View::resizeEvent(QResizeEvent*)
{
    // The hint button is centred under the board, sectionGap below it.
    const QRectF board = boardRect();
    const QSize hint = hint_->sizeHint();
    hint_->setGeometry(int(board.center().x() - hint.width() / 2.0), int(board.bottom() + sectionGap), hint.width(),
        hint.height());
}

// ---- input -----------------------------------------------------------------------------------------------

void Match3View::mousePressEvent(QMouseEvent* event)
{
    pressAt_ = event->position();
    // A press outside the grid leaves no cell, and its release then does nothing.
    pressCell_.reset();
    if (const auto cell = grid().cellAt(pressAt_))
        pressCell_ = GridCell { cell->first, cell->second };
    swipe_.press(pressAt_);
}

void Match3View::mouseMoveEvent(QMouseEvent* event) { swipe_.move(event->position()); }

void Match3View::mouseReleaseEvent(QMouseEvent* event)
{
    // The release position is fed as a move before reading the velocity, so the last stretch of
    // the drag counts. The velocity is read before release is called.
    swipe_.move(event->position());
    const QPointF velocity = swipe_.velocity();
    swipe_.release(event->position());
    // Taking the pressed cell clears it, so each press leads to at most one tap or swap.
    const auto from = std::exchange(pressCell_, std::nullopt);
    if (!from)
        return;
    const QPointF moved = event->position() - pressAt_;
    // A pointer that stayed within the slop on both axes is a tap, even if the press lasted long.
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) < SwipeTracker::slop) {
        onTapCell(*from);
        return;
    }
    // The axis the pointer travelled further along owns the drag; only its speed counts.
    const bool across = std::abs(moved.x()) >= std::abs(moved.y());
    const double speed = across ? velocity.x() : velocity.y();
    // A drag slower than minDragSpeed along its axis does nothing, and neither does one outside
    // play.
    if (std::abs(speed) < minDragSpeed || !isPlaying())
        return;
    // The speed's sign picks the neighbour. For example, a leftward drag across row 3, col 0
    // targets col −1, which the check below refuses.
    const int step = speed > 0 ? 1 : -1;
    const GridCell to { from->row + (across ? 0 : step), from->col + (across ? step : 0) };
    if (to.row < 0 || to.row >= Match3Engine::size || to.col < 0 || to.col >= Match3Engine::size)
        return;
    trySwap(*from, to);
}

// The arrows move the cursor; Space or Enter picks the gem under it, or swaps it with the picked neighbour.
void Match3View::keyPressEvent(QKeyEvent* event)
{
    // Flagging has no meaning here, so that key falls through with unknown keys to QWidget.
    switch (cellKeyAction(cursor_, event->key(), event->isAutoRepeat(), Match3Engine::size, Match3Engine::size)) {
    case CellKeyAction::moved:
        update(boardArea());
        return;
    case CellKeyAction::open:
        onTapCell(*cursor_);
        return;
    case CellKeyAction::flag:
    case CellKeyAction::none:
        break;
    }
    QWidget::keyPressEvent(event);
}

void Match3View::onTapCell(GridCell cell)
{
    if (!isPlaying())
        return;
    // A second tap on the selected gem deselects it.
    if (selected_ == cell) {
        selected_.reset();
        update(boardArea());
        return;
    }
    // A tap on a neighbour of the selected gem tries the swap. Any other tap selects the new gem
    // in place of the old one.
    if (selected_ && Match3Engine::areAdjacent(selected_->row, selected_->col, cell.row, cell.col)) {
        trySwap(*selected_, cell);
        return;
    }
    session().audio().playTap();
    selected_ = cell;
    update(boardArea());
}

void Match3View::trySwap(GridCell a, GridCell b)
{
    // A new move shows the board as it stands: the motion still running jumps to its end.
    motion_.reset();
    Motion motion;
    // The board and the chips' area are taken before the engine swap, because the swap changes the
    // board and the moves count.
    motion.before = engine_->board();
    motion.a = a;
    motion.b = b;
    const QRect chipsBefore = chipsArea();
    const Match3SwapResult result = engine_->swap(a.row, a.col, b.row, b.col);
    selected_.reset();
    if (!result.accepted) {
        session().audio().playError();
        // A refused swap slides the gems there and back, spends no move and reports nothing.
        motion.phases = { { Phase::swapThere, swapMs }, { Phase::swapBack, swapMs } };
        startMotion(std::move(motion));
        return;
    }
    session().audio().playMerge();
    // The moves chip counts one down; it may narrow, and both chips are centred together.
    update(chipsBefore | chipsArea());
    // Any shown hint is cleared because the board it pointed at has changed.
    hintCells_.clear();
    motion.rounds = engine_->lastCascade();
    motion.phases.push_back({ Phase::swapThere, swapMs });
    // Each cascade round adds a clear phase and then a fall phase. For example, two rounds run
    // swapMs + 2 × (clearMs + fallMs), plus reshuffleMs if the board was rearranged.
    for (int round = 0; round < int(motion.rounds.size()); ++round) {
        motion.phases.push_back({ Phase::clear, clearMs, round });
        motion.phases.push_back({ Phase::fall, fallMs, round });
    }
    if (engine_->lastSwapReshuffled())
        motion.phases.push_back({ Phase::reshuffle, reshuffleMs });
    startMotion(std::move(motion));
    // The move is reported as soon as the engine accepts it, while its motion is still playing.
    reportMove(engine_->score(), result.won ? MoveOutcome::won : result.lost ? MoveOutcome::lost : MoveOutcome::continues,
        std::nullopt);
}

void Match3View::onHint()
{
    const auto hint = engine_->findHint();
    // With no move on the board, the button does nothing.
    if (!hint)
        return;
    session().audio().playTap();
    hintCells_ = { hint->first, hint->second };
    update(boardArea());
}

void Match3View::startMotion(Motion motion)
{
    // The start is stamped on the driver's clock, the same clock isAnimating and paintBoard
    // measure against.
    motion.startMs = driver_.now();
    motion_ = std::move(motion);
    driver_.kick();
}

// ---- painting ----------------------------------------------------------------------------------------------

void Match3View::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ratio is taken before any sprite is drawn, since the chip and gem pictures are made and
    // looked up at it.
    spriteRatio_ = plainScale_.of(painter, devicePixelRatioF());
    paintChips(painter);
    paintBoard(painter);
}

// The chips, the board and each look of a gem are pictures made once per size and device scale; a frame
// copies them, and a gem that grows or shrinks is its picture drawn at that scale.
void Match3View::paintChips(QPainter& painter) const
{
    const ChipsLayout chips = chipsLayout();
    const std::pair<QRectF, QString> parts[2] = {
        { chips.moves, QStringLiteral("%1: %2").arg(movesLabel_).arg(engine_->movesLeft()) },
        { chips.target, QStringLiteral("%1: %2").arg(targetLabel_).arg(engine_->targetScore()) },
    };
    for (int i = 0; i < 2; ++i) {
        // Each chip is painted at the origin and placed at its layout corner. Its key holds the
        // index, the text and the size, so a new count or size makes a new picture.
        const QRectF chip(QPointF(0, 0), parts[i].first.size());
        drawSprite(painter, QStringLiteral("match_3_chip:%1:%2:%3x%4").arg(i).arg(parts[i].second).arg(chip.width()).arg(chip.height()),
            parts[i].first.topLeft(), cartoonSurfaceBounds(chip, chipStyle(chipColors[i])),
            [&](QPainter& p) {
                paintCartoonSurface(p, chip, chipStyle(chipColors[i]), false);
                p.setFont(chipFont());
                p.setPen(inkColor);
                p.drawText(chip, Qt::AlignCenter, parts[i].second);
            },
            spriteRatio_);
    }
}

void Match3View::paintGem(QPainter& painter, const QRectF& cell, int kind, GridCell at, double scale) const
{
    // Empty cells (0) and gems shrunk almost to nothing are skipped.
    if (kind <= 0 || scale <= 0.01)
        return;
    const Match3GemLook& look = match3GemLook(kind);
    // The selection highlight is hidden while a motion exists, so a gem does not show as selected
    // in the middle of an animation.
    const bool selected = selected_ == at && !motion_;
    const bool hinted = !selected && std::find(hintCells_.begin(), hintCells_.end(), at) != hintCells_.end();
    BlockStyle style { QColor::fromRgba(look.color), 10, 3.0, 1.8 };
    QColor glyph = Qt::white;
    if (selected) {
        style = { QColor::fromRgba(0xFFFACC15), 10, 4.5, 2.6 };
        glyph = QColor::fromRgba(look.color);
    } else if (hinted) {
        style = { QColor::fromRgba(0xFF22C55E), 10, 3.0, 2.6 };
    }
    const QRectF shape(QPointF(0, 0), cell.size());
    const QRectF reach(gemBounds(shape).toAlignedRect());
    // The look index in the key (2 selected, 1 hinted, 0 plain) and the cell size keep each look's
    // picture separate.
    const QString name = QStringLiteral("match_3_gem:%1:%2:%3x%4").arg(kind).arg(selected ? 2 : hinted ? 1 : 0).arg(cell.width()).arg(cell.height());
    const auto paint = [&](QPainter& p) {
        const QRectF face = shape.adjusted(0, 0, 0, -style.depth);
        paintCartoonBlock(p, face, style);
        // The glyph is 20 units across on faces 36 or wider and shrinks in proportion below that.
        // For example, a 27-wide face gets a 15-unit glyph.
        const double side = glyphSize * std::min(1.0, face.width() / 36);
        paintMaterialIcon(p, QRectF(face.center() - QPointF(side, side) / 2, QSizeF(side, side)), glyphIcon(look.glyph), glyph);
    };
    if (scale == 1) {
        drawSprite(painter, name, cell.topLeft(), reach, paint, spriteRatio_);
        return;
    }
    QPoint corner;
    const QPixmap picture = spritePicture(name, reach, spriteRatio_, paint, &corner);
    // A scaled gem stays centred on its cell. The picture's corner, converted from device pixels
    // to view units, is measured from the cell's centre and scaled with it. For example, at scale
    // 0.5 in a 40-wide cell, a corner at 0 lands 10 left of the centre.
    const QPointF topLeft = cell.center() + (QPointF(corner) / spriteRatio_ - QPointF(cell.width(), cell.height()) / 2) * scale;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(topLeft, QSizeF(picture.size()) / spriteRatio_ * scale), picture, QRectF(picture.rect()));
    painter.restore();
}

void Match3View::paintBoard(QPainter& painter) const
{
    const QRectF board = boardRect();
    BoardStyle boardStyle;
    boardStyle.frameColor = QColor::fromRgba(0xFF8B5CF6);
    // The frame is repainted only when the theme changes its key.
    still_.paint(painter, cartoonBoardBounds(boardShape(board)), qHashMulti(0, isDark()),
        [&](QPainter& p) { paintCartoonBoard(p, boardShape(board), boardStyle, isDark()); });
    const SquareGrid cells = grid();
    const auto paintAll = [&](const std::vector<int>& kinds, auto&& place) {
        for (int row = 0; row < Match3Engine::size; ++row)
            for (int col = 0; col < Match3Engine::size; ++col) {
                const GridCell at { row, col };
                const auto [rect, scale] = place(at);
                paintGem(painter, rect, kinds[std::size_t(index(at))], at, scale);
            }
    };
    const auto still = [&](GridCell at) { return std::pair { cells.cell(at.row, at.col), 1.0 }; };

    // When idle, the engine's board is drawn still, with the cursor ring only while the view has
    // focus.
    if (!isAnimating()) {
        paintAll(engine_->board(), still);
        if (cursor_ && hasFocus())
            paintCellCursor(painter, cells.cell(cursor_->row, cursor_->col), 12);
        return;
    }
    // Which phase the motion is in, and how far.
    const Motion& motion = *motion_;
    qint64 elapsed = driver_.now() - motion.startMs;
    // The phase is found by subtracting each phase's length in turn. If the time has run past them
    // all, the last phase is shown at t = 1 until the driver drops the motion.
    const Phase* phase = &motion.phases.back();
    double t = 1;
    for (const Phase& candidate : motion.phases) {
        if (elapsed < candidate.durationMs) {
            phase = &candidate;
            t = double(elapsed) / candidate.durationMs;
            break;
        }
        elapsed -= candidate.durationMs;
    }
    // The board just after the swap, before anything is cleared. It is what the first clear phase
    // shrinks from.
    std::vector<int> swapped = motion.before;
    std::swap(swapped[std::size_t(index(motion.a))], swapped[std::size_t(index(motion.b))]);

    switch (phase->kind) {
    case Phase::swapThere:
    case Phase::swapBack: {
        // swapBack plays t in reverse, so the two gems slide toward each other and back to where
        // they started.
        const double p = curves::easeOutCubic(phase->kind == Phase::swapThere ? t : 1 - t);
        const QRectF ra = cells.cell(motion.a.row, motion.a.col), rb = cells.cell(motion.b.row, motion.b.col);
        const QPointF shift = (rb.topLeft() - ra.topLeft()) * p;
        paintAll(motion.before, [&](GridCell at) {
            if (at == motion.a)
                return std::pair { ra.translated(shift), 1.0 };
            if (at == motion.b)
                return std::pair { rb.translated(-shift), 1.0 };
            return still(at);
        });
        return;
    }
    case Phase::clear: {
        const Match3CascadeRound& round = motion.rounds[std::size_t(phase->round)];
        // Round 0 clears from the swapped board. Each later round clears from the board the
        // previous round left after its refill.
        const std::vector<int>& kinds = phase->round == 0 ? swapped : motion.rounds[std::size_t(phase->round - 1)].boardAfter;
        const double shrink = 1 - curves::easeOutCubic(t);
        paintAll(kinds, [&](GridCell at) {
            // binary_search relies on each round's cleared cells being ascending, as findMatches
            // returns them.
            const bool cleared = std::binary_search(round.cleared.begin(), round.cleared.end(), index(at));
            return std::pair { cells.cell(at.row, at.col), cleared ? shrink : 1.0 };
        });
        return;
    }
    case Phase::fall: {
        const Match3CascadeRound& round = motion.rounds[std::size_t(phase->round)];
        const double p = fallCurve(t);
        const double pitch = cells.cellSize() + cells.gap;
        painter.save();
        // New gems come in from above the grid; they show only once inside it.
        painter.setClipRect(gemBounds(cells.area).toAlignedRect());
        paintAll(round.boardAfter, [&](GridCell at) {
            const int from = round.fromRow[std::size_t(index(at))];
            // Each gem starts from − row pitches above its cell and lands as p reaches 1. For
            // example, a new gem from row −2 into row 0 starts two pitches above the grid.
            return std::pair { cells.cell(at.row, at.col).translated(0, (from - at.row) * pitch * (1 - p)), 1.0 };
        });
        painter.restore();
        return;
    }
    case Phase::reshuffle: {
        // The engine's board already holds the rearranged gems. They grow from 40% to full size,
        // overshooting a little through easeOutBack.
        const double scale = 0.4 + 0.6 * curves::easeOutBack(t);
        paintAll(engine_->board(), [&](GridCell at) { return std::pair { cells.cell(at.row, at.col), scale }; });
        return;
    }
    }
}

// ---- catalogue entry ---------------------------------------------------------------------------------------

GameMetadata Match3Module::metadata() const
{
    // The same catalogue entry as match_3_module.cpp, with playsByKeys set as well. It is built
    // once, on the first call.
    static const GameMetadata metadata {
        .id = QStringLiteral("match_3"),
        .titleKey = QStringLiteral("gameMatch3Title"),
        .descriptionKey = QStringLiteral("gameMatch3Desc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::canvasTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("match3"), QStringLiteral("gems"), QStringLiteral("swap"), QStringLiteral("cascade"),
            QStringLiteral("casual") },
        .playsByKeys = true,
    };
    return metadata;
}

// The game id is not used; each call returns a new module.
GameModulePtr makeMatch3Module(std::string_view) { return std::make_shared<const Match3Module>(); }


} // namespace tavlorin
