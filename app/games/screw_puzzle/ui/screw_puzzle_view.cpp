// The screw puzzle playing view and its icon.
#include "games/screw_puzzle/ui/screw_puzzle_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/common/ui/status_chip.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlorin {
namespace {

    // The touch square is the side of the area each hole answers taps in, and the side of the
    // keyboard cursor drawn around it; boltSize and emptySize are the two resting diameters a hole
    // eases between as it gains or loses its bolt.
    constexpr double margin = 14, gap = 12, touch = 48, boltSize = 34, emptySize = 24;
    constexpr double boltShadow = 3;

    // Every pixel a hole of diameter `d` drawn about `centre` may touch: its disc, and a bolt's shadow
    // `boltShadow` below it.
    QRectF holeBounds(QPointF centre, double d)
    {
        // The box is d + boltShadow tall because the bolt's shadow disc is the hole's circle
        // shifted boltShadow down.
        return paintedBounds(QRectF(centre.x() - d / 2, centre.y() - d / 2, d, d + boltShadow));
    }
    const BoardStyle slateBoard { QColor::fromRgba(0xFF475569), QColor::fromRgba(0xFFE2E8F0), { 8, 8, 8, 8 }, 22 };
    // A plate takes its colour from colorIndex % 6, so any colour index maps into this table of
    // six.
    constexpr QRgb plateColors[6] = { 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFF8B5CF6, 0xFFEC4899 };

    constexpr double plateDepth = 4;

    // Where a plate `fall` of the way down is drawn: its face in its own coordinates, and those onto the board.
    struct PlatePlace {
        QRectF face;
        QTransform transform;
    };

    // Hole positions are fractions of `area`, and a plate spans its first two holes. Two holes at
    // 0.25 and 0.75 across a 400 px area on one row give centres 200 px apart, a length of 244 (22
    // past each centre), angle 0, and a face 36 tall centred on the line.
    PlatePlace platePlace(const QRectF& area, const ScrewPuzzleEngine& engine, const ScrewPlate& plate, double fall)
    {
        const ScrewHole& a = engine.holes()[std::size_t(plate.holeIds[0])];
        const ScrewHole& b = engine.holes()[std::size_t(plate.holeIds[1])];
        const QPointF pa(area.left() + a.x * area.width(), area.top() + a.y * area.height());
        const QPointF pb(area.left() + b.x * area.width(), area.top() + b.y * area.height());
        const QPointF mid = (pa + pb) / 2;
        const double length = std::hypot(pb.x() - pa.x(), pb.y() - pa.y()) + 44;
        const double angle = std::atan2(pb.y() - pa.y(), pb.x() - pa.x()) * 180 / std::numbers::pi;
        // A falling plate drops out of the board, tipping over as it goes.
        QTransform transform;
        // The drop grows with the square of `fall`: at 0.5 the plate is 0.225 of the area's height
        // lower, at 1 it is 0.9 lower. Translating before rotating keeps the drop straight down
        // while the plate turns about its middle, up to 35 degrees more at the end.
        transform.translate(mid.x(), mid.y() + fall * fall * area.height() * 0.9);
        transform.rotate(angle + fall * 35);
        return { QRectF(-length / 2, -18, length, 36), transform };
    }

    void paintPlate(QPainter& painter, const QRectF& area, const ScrewPuzzleEngine& engine, const ScrewPlate& plate,
        double fall)
    {
        const PlatePlace place = platePlace(area, engine, plate, fall);
        painter.save();
        painter.setTransform(place.transform, true);
        // It fades as it falls.
        painter.setOpacity(0.92 * (1 - fall));
        // At fall 1 the opacity is 0, so a plate that has finished falling draws nothing.
        Cartoon3D::drawExtrudedBox(painter, place.face, QColor::fromRgba(plateColors[plate.colorIndex % 6]), plateDepth, 18);
        painter.restore();
    }

} // namespace

// Standing plates are painted first, at fall 0, and the falling ones over them, their progress
// clamped to 0..1.
void paintScrewPlates(QPainter& painter, const QRectF& area, const ScrewPuzzleEngine& engine,
    const std::vector<FallingPlate>& falling)
{
    for (const ScrewPlate& plate : engine.plates())
        if (!plate.fallen)
            paintPlate(painter, area, engine, plate, 0);
    for (const FallingPlate& f : falling)
        paintPlate(painter, area, engine, f.plate, std::clamp(f.progress, 0.0, 1.0));
}

// ---- icon ------------------------------------------------------------------------------------------------

ScrewPuzzleIcon::ScrewPuzzleIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFFEF4444), size, parent)
{
}

// The glyph is a square 0.58 of the tile's width, centred on the tile.
void ScrewPuzzleIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double glyph = 0.58 * tile.width();
    paintMaterialIcon(painter, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
        QStringLiteral("round/build_circle"), Qt::white);
}

// ---- view ----------------------------------------------------------------------------------------------

ScrewPuzzleView::ScrewPuzzleView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , platesLabel_(l10n::toQString(viewTexts(context).gamePlatesLeft()))
    , driver_(this, [this] { return isAnimating(); })
{
    // The driver repaints what `moved_` returns for the area in motion now; paintEvent reports
    // each frame's drawn region back to `moved_`.
    driver_.setArea([this] { return moved_.dirty(animatedArea()); });
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/undo"), 24, QColor::fromRgba(ink::dark)));
    options.color = QColor::fromRgba(0xFFFACC15);
    undo_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameUndo()), [this] { onUndo(); }, options, this);
    start(false);
}

ScrewPuzzleView::~ScrewPuzzleView() = default;

QWidget* ScrewPuzzleView::undoButton() const { return undo_; }

void ScrewPuzzleView::initFresh()
{
    // A fresh engine is built from the session's difficulty and seed.
    engine_ = std::make_unique<ScrewPuzzleEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    selected_.reset();
    // A kept cursor is clamped to the new engine's last hole, so it never points past the hole
    // list.
    if (cursor_)
        cursor_ = std::min(*cursor_, int(engine_->holes().size()) - 1);
    falling_.clear();
    syncHoles(false);
    setDimmedWhileDisabled(undo_, false);
}

// Handed to the driver in the constructor, this keeps frames coming while any hole size or plate
// fall is still running.
bool ScrewPuzzleView::isAnimating() const
{
    const qint64 now = driver_.now();
    return std::any_of(holeSizes_.begin(), holeSizes_.end(), [&](const AnimatedDouble& s) { return s.isRunning(now); })
        || std::any_of(falling_.begin(), falling_.end(), [&](const Falling& f) { return f.fall.isRunning(now); });
}

// holeSizes_ is built in the order of holes(), while holeDiameter reads it by hole id, so each
// hole's id must be its index.
void ScrewPuzzleView::syncHoles(bool animate)
{
    const auto& holes = engine_->holes();
    const qint64 now = driver_.now();
    // Without animation, or when the hole count changed (a new engine), every size is rebuilt at
    // its resting diameter at once.
    if (!animate || holeSizes_.size() != holes.size()) {
        holeSizes_.clear();
        for (const ScrewHole& hole : holes)
            holeSizes_.emplace_back(hole.hasBolt ? boltSize : emptySize, holeMs, curves::easeOut);
        return;
    }
    // Only holes whose bolt state changed get a new target. Moving a bolt from hole 2 to hole 5
    // eases hole 2 from 34 to 24 and hole 5 from 24 to 34, each over holeMs.
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const double target = holes[i].hasBolt ? boltSize : emptySize;
        if (holeSizes_[i].target() != target)
            holeSizes_[i].setTarget(target, now);
    }
    driver_.kick();
}

QString ScrewPuzzleView::chipText() const
{
    // The count is the engine's remaining plates, so the chip's text, and its width, change when a
    // plate drops.
    return QStringLiteral("🔩 %1: %2").arg(platesLabel_).arg(engine_->remainingPlates());
}

QRectF ScrewPuzzleView::chipRect() const { return statusChipRect(chipText(), width() / 2.0, margin); }

QRect ScrewPuzzleView::chipArea() const { return statusChipBounds(chipRect()).toAlignedRect(); }

// A hole grows to a bolt's size at most.
QRect ScrewPuzzleView::holeArea(int id) const
{
    // Using boltSize, the largest diameter, the rectangle covers the hole at every stage of
    // growing or shrinking.
    return holeBounds(holeCenter(id), boltSize).toAlignedRect();
}

QRegion ScrewPuzzleView::animatedArea() const
{
    const qint64 now = driver_.now();
    QRegion area;
    for (std::size_t i = 0; i < holeSizes_.size(); ++i)
        if (holeSizes_[i].isRunning(now))
            area += holeArea(int(i));
    // A plate's region is the axis-aligned box of its rotated extruded face at this moment of its
    // fall.
    for (const Falling& f : falling_) {
        if (!f.fall.isRunning(now))
            continue;
        const PlatePlace place = platePlace(innerArea(), *engine_, f.plate, std::clamp(f.fall.value(now), 0.0, 1.0));
        area += paintedBox(place.transform.mapRect(Cartoon3D::extrudedBoxBounds(place.face, plateDepth)));
    }
    return area;
}

// The board sits between the chip row and the undo pill, keeping 4:3.
QRectF ScrewPuzzleView::boardRect() const
{
    const double top = margin + statusChipHeight() + gap;
    const double bottom = height() - margin - undo_->sizeHint().height() - gap;
    const double availableW = std::max(0.0, width() - 2 * margin), availableH = std::max(0.0, bottom - top);
    // With a 480 px wide view, availableW is 452, so w is 440 and h 330; if only 300 px of height
    // are free, h becomes 300 and w 400.
    double w = std::min(maxBoardWidth, availableW);
    double h = w * 3 / 4;
    if (h > std::min(maxBoardHeight, availableH)) {
        h = std::min(maxBoardHeight, availableH);
        w = h * 4 / 3;
    }
    // The board is centred across the view and, within the free height, up and down.
    return { width() / 2.0 - w / 2, top + (availableH - h) / 2, w, h };
}

QRectF ScrewPuzzleView::innerArea() const
{
    // The shadow strip at the bottom is not part of the board's content area.
    return cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), slateBoard);
}

QPointF ScrewPuzzleView::holeCenter(int id) const
{
    const ScrewHole& hole = engine_->holes().at(std::size_t(id));
    const QRectF area = innerArea();
    return { area.left() + hole.x * area.width(), area.top() + hole.y * area.height() };
}

// The diameter is read from the hole's tween at the driver's current time, so it eases between 24
// and 34.
double ScrewPuzzleView::holeDiameter(int id) const { return holeSizes_.at(std::size_t(id)).value(driver_.now()); }

void ScrewPuzzleView::resizeEvent(QResizeEvent*)
{
    // The pill is centred at the bottom, margin above the edge, the same space boardRect keeps
    // free.
    const QSize hint = undo_->sizeHint();
    undo_->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(height() - margin - hint.height()), hint.width(),
        hint.height());
}

// The `paint` lambda draws about the origin so it can be used both for a sprite and, translated,
// directly.
void ScrewPuzzleView::paintHole(QPainter& painter, const ScrewHole& hole, double ratio) const
{
    const QPointF center = holeCenter(hole.id);
    const double d = holeDiameter(hole.id);
    const bool selected = selected_ == hole.id;
    const auto paint = [&](QPainter& p) {
        const QColor inkColor = QColor::fromRgba(ink::dark);
        const QRectF circle(-d / 2, -d / 2, d, d);
        // A selected bolt gets a thicker outline as well as a yellow gradient.
        const double outline = selected ? 2.8 : 2.0;
        p.save();
        if (hole.hasBolt) {
            p.setPen(Qt::NoPen);
            p.setBrush(inkColor);
            p.drawEllipse(circle.translated(0, boltShadow));
            // The gradient's centre is up and left of the middle, lighting the bolt from there.
            QRadialGradient fill(-QPointF(d * 0.18, d * 0.18), d * 0.7);
            fill.setColorAt(0, QColor::fromRgba(selected ? 0xFFFEF08A : 0xFFFFFFFF));
            fill.setColorAt(1, QColor::fromRgba(selected ? 0xFFF59E0B : 0xFF94A3B8));
            p.setBrush(fill);
        } else {
            p.setBrush(QColor::fromRgba(0xFFCBD5E1));
        }
        p.setPen(QPen(inkColor, outline));
        // The ellipse is inset by half the pen width so the stroke stays inside the diameter d.
        p.drawEllipse(circle.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2));
        if (hole.hasBolt) {
            // The screw head: a plus of size 18.
            const double arm = 9 * d / boltSize, thick = 3.2;
            p.setPen(Qt::NoPen);
            p.setBrush(inkColor);
            p.drawRoundedRect(QRectF(-arm, -thick / 2, 2 * arm, thick), 1.6, 1.6);
            p.drawRoundedRect(QRectF(-thick / 2, -arm, thick, 2 * arm), 1.6, 1.6);
        }
        p.restore();
    };
    // A hole at its resting size, with or without its bolt, is one picture; one growing or shrinking is
    // painted as it stands.
    if (d == boltSize || d == emptySize) {
        // The key holds the bolt, the selection and the diameter, so each resting look is one
        // cached picture; every in-between diameter would make a new key, so those are painted
        // directly.
        drawSprite(painter, QStringLiteral("screw_hole:%1:%2:%3").arg(hole.hasBolt).arg(selected).arg(d), center,
            holeBounds({}, d), paint, ratio);
        return;
    }
    painter.save();
    painter.translate(center);
    paint(painter);
    painter.restore();
}

void ScrewPuzzleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    // The chip holds an emoji, which Qt decodes again whenever it draws it: it is drawn from a picture.
    const QString text = chipText();
    // The key carries the text and size, so a new plate count makes a new picture.
    const QRectF chip = chipRect();
    const QRectF chipBox(QPointF(0, 0), chip.size());
    drawSprite(painter, QStringLiteral("screw_chip:%1:%2x%3").arg(text).arg(chipBox.width()).arg(chipBox.height()),
        chip.topLeft(), statusChipBounds(chipBox), [&](QPainter& p) { paintStatusChip(p, chipBox, text); },
        ratio);

    const QRectF board = boardRect();
    // A board too short for its shadow draws nothing, no holes or cursor either.
    if (board.height() <= boardShadow)
        return;
    // The board and the plates standing on it are one picture until a plate falls or comes back.
    std::size_t key = qHashMulti(0, isDark());
    // The key changes with dark mode and with each plate's id, colour, fallen flag and first two
    // holes, so a plate that falls or comes back redraws the still picture.
    for (const ScrewPlate& plate : engine_->plates())
        key = qHashMulti(key, plate.id, plate.colorIndex, plate.fallen, plate.holeIds.size() > 1 ? plate.holeIds[0] * 1000 + plate.holeIds[1] : -1);
    const QRectF boardShape = board.adjusted(0, 0, 0, -boardShadow);
    still_.paint(painter, cartoonBoardBounds(boardShape), key, [&](QPainter& p) {
        paintCartoonBoard(p, boardShape, slateBoard, isDark());
        // No falling plates go into the still picture; they are drawn live over it each frame.
        paintScrewPlates(p, innerArea(), *engine_, {});
    });
    const qint64 now = driver_.now();
    // Only falls still running are drawn; finished ones stay in falling_ until a later move prunes
    // them.
    for (const Falling& f : falling_)
        if (f.fall.isRunning(now))
            paintPlate(painter, innerArea(), *engine_, f.plate, std::clamp(f.fall.value(now), 0.0, 1.0));
    // Holes are drawn over the plates.
    for (const ScrewHole& hole : engine_->holes())
        paintHole(painter, hole, ratio);
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cursorRect(*cursor_), touch / 2);
    moved_.painted(event->region(), animatedArea());
}

void ScrewPuzzleView::mousePressEvent(QMouseEvent* event)
{
    // The last hole drawn lies on top, so it wins where touch areas overlap.
    const auto& holes = engine_->holes();
    // Holes are tried from the last, the one drawn on top.
    for (auto it = holes.rbegin(); it != holes.rend(); ++it) {
        const QPointF c = holeCenter(it->id);
        if (QRectF(c.x() - touch / 2, c.y() - touch / 2, touch, touch).contains(event->position())) {
            onTapHole(it->id);
            return;
        }
    }
}

int ScrewPuzzleView::holeColumns() const
{
    const auto& holes = engine_->holes();
    // Only holes on the first hole's row are counted: 12 holes with 4 at the top give 4 columns.
    return int(std::count_if(holes.begin(), holes.end(), [&](const ScrewHole& hole) { return hole.y == holes.front().y; }));
}

QRectF ScrewPuzzleView::cursorRect(int id) const
{
    const QPointF c = holeCenter(id);
    return { c.x() - touch / 2, c.y() - touch / 2, touch, touch };
}

void ScrewPuzzleView::keyPressEvent(QKeyEvent* event)
{
    const int holes = int(engine_->holes().size());
    // With no holes, the column count is 1, so the divisions below never divide by zero.
    const int columns = holes > 0 ? holeColumns() : 1;
    std::optional<games::GridCell> cell;
    if (cursor_)
        cell = games::GridCell { *cursor_ / columns, *cursor_ % columns };
    const auto ring = [&](games::GridCell at) { return cellCursorReach(cursorRect(at.row * columns + at.col)); };
    // playCellKey may set or move `cell`; the result is written back to cursor_.
    const bool taken = playCellKey(*this, cell, *event, holes / columns, columns, ring,
        [this, columns](games::GridCell at) { onTapHole(at.row * columns + at.col); });
    if (cell)
        cursor_ = cell->row * columns + cell->col;
    if (!taken)
        FreshEngineGameView::keyPressEvent(event);
}

void ScrewPuzzleView::onTapHole(int id)
{
    // Taps outside play do nothing.
    if (!isPlaying())
        return;
    const bool bolt = engine_->holes()[std::size_t(id)].hasBolt;
    // Tapping the selected bolt again puts it down.
    if (selected_ == id) {
        selected_.reset();
        update(holeArea(id));
        return;
    }
    // Tapping any bolt selects it, repainting the one it replaces.
    if (bolt) {
        session().audio().playTap();
        if (selected_)
            update(holeArea(*selected_));
        selected_ = id;
        update(holeArea(id));
        return;
    }
    // An empty hole with no bolt picked up does nothing.
    if (!selected_)
        return;
    // A copy of the plates is taken first, so plates that fall in this move can be found by
    // comparing before and after.
    const auto platesBefore = engine_->plates();
    // The chip's old rectangle is kept because the new count may draw a narrower chip.
    const QRect chipBefore = chipArea();
    const ScrewMoveResult result = engine_->moveBolt(*selected_, id);
    // A refused move keeps the selection.
    if (!result.moved)
        return;
    // Both holes grow or shrink; a plate that falls leaves its place in the board's picture, which its fall
    // repaints from where it stood.
    update(holeArea(*selected_));
    // Both holes repaint with the move: the one the bolt left and the one it went into.
    update(holeArea(id));
    if (result.platesDropped > 0)
        update(QRegion(chipBefore) + chipArea());
    selected_.reset();
    const qint64 now = driver_.now();
    // Plates are matched by index, so this relies on the engine keeping the plates in the same
    // order across a move.
    for (std::size_t i = 0; i < platesBefore.size(); ++i)
        if (!platesBefore[i].fallen && engine_->plates()[i].fallen) {
            falling_.push_back({ platesBefore[i] });
            falling_.back().fall.start(now);
        }
    // Finished falls are pruned here; the ones just started are running, so they stay.
    std::erase_if(falling_, [&](const Falling& f) { return !f.fall.isRunning(now) && f.fall.value(now) >= 1; });
    syncHoles(true);
    // The undo pill follows whether the engine has a move to undo.
    setDimmedWhileDisabled(undo_, engine_->canUndo());
    if (result.platesDropped > 0)
        session().audio().playMerge();
    else
        session().audio().playTap();
    // The score is reported with the move, marked won when the engine says so.
    reportMove(engine_->score(), result.won ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void ScrewPuzzleView::onUndo()
{
    // Undo does not look at the session's status; the score it reports may be lower.
    if (!engine_->undo())
        return;
    // Plates in mid-fall are dropped, since undo may bring them back onto the board.
    selected_.reset();
    falling_.clear();
    // Holes ease back to their restored sizes rather than jumping.
    syncHoles(true);
    setDimmedWhileDisabled(undo_, engine_->canUndo());
    // Everything is repainted, as plates and the chip's count may have changed.
    update();
    // Only the score is passed on; no move outcome is reported.
    session().updateScore(engine_->score());
}

} // namespace tavlorin
