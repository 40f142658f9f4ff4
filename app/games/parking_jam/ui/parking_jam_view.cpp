// The parking jam playing view and its icon.
#include "games/parking_jam/ui/parking_jam_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // The margin surrounds the board and button area. The gap separates the board from the hint
    // button.
    constexpr double margin = 14, gap = 12;
    const BoardStyle lotBoard { QColor::fromRgba(0xFF475569), QColor::fromRgba(0xFF1E293B), { 8, 8, 8, 8 }, 22 };
    // Indexed by colorIndex % 7, so car ids 1 and 8 share a colour.
    constexpr QRgb carColors[7] = { 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFF8B5CF6, 0xFFEC4899,
        0xFF06B6D4 };
    constexpr QRgb blockedRed = 0xFFEF4444;
    constexpr double hintGap = 2.5, hintWidth = 2.5;

    // Every pixel a car drawn into `shape` may touch: its block and the block's shadow fill the shape, and a
    // hinted car's ring goes round it.
    QRectF carBounds(const QRectF& shape)
    {
        // The hint ring is drawn hintGap outside the shape with a hintWidth pen. Its outer edge
        // therefore lies 2.5 + 1.25 = 3.75 pixels out on each side.
        const double out = hintGap + hintWidth / 2;
        return paintedBounds(shape.adjusted(-out, -out, out, out));
    }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

ParkingJamIcon::ParkingJamIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF334155), QColor::fromRgba(0xFF0F172A), size, parent)
{
}

void ParkingJamIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The glyph is 56% of the tile's width, centred in the tile.
    const double glyph = 0.56 * tile.width();
    paintMaterialIcon(painter, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
        QStringLiteral("round/directions_car"), QColor::fromRgba(0xFFF59E0B));
}

// ---- view ----------------------------------------------------------------------------------------------

ParkingJamView::ParkingJamView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
    , driver_(this, [this] { return isAnimating(); })
{
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/lightbulb"), 24, QColor::fromRgba(ink::dark)));
    options.color = QColor::fromRgba(0xFFFACC15);
    hint_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameHint()), [this] { onHint(); }, options, this);
    // A frame of a car driving off repaints only where it is and where it was.
    // The cars are drawn where they stood when the frame asked for its repaint, so that repaint covers them.
    driver_.setArea([this] {
        // leavingArea and paintEvent both read frameAt_, so the cars are painted at the positions
        // this region was computed for.
        frameAt_ = driver_.now();
        return moved_.dirty(leavingArea());
    });
    start(false);
}

ParkingJamView::~ParkingJamView() = default;

QWidget* ParkingJamView::hintButton() const { return hint_; }

void ParkingJamView::initFresh()
{
    // The engine is seeded from the session, so a given seed lays out the same lot.
    engine_ = std::make_unique<ParkingJamEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    blockedCarId_.reset();
    hintCarId_.reset();
    // Drops running slides so cars from the old lot are not drawn driving off the new one.
    leaving_.clear();
    if (cursor_)
        cursor_ = games::GridCell { std::min(cursor_->row, engine_->size() - 1), std::min(cursor_->col, engine_->size() - 1) };
}

bool ParkingJamView::isAnimating() const
{
    const qint64 now = driver_.now();
    // The driver keeps repainting while at least one car is still sliding out.
    return std::any_of(leaving_.begin(), leaving_.end(), [&](const Leaving& l) { return l.slide.isRunning(now); });
}

QRectF ParkingJamView::boardRect() const
{
    // The area left after the margins, the hint button and its gap. The square board is centred in
    // it both ways. For example, a 400×600 view with a 48-pixel button leaves 372×512, so the side
    // is min(maxBoardSide, 372, 512).
    const QRectF available(margin, margin, width() - 2 * margin,
        height() - 2 * margin - gap - hint_->sizeHint().height());
    const double side = std::max(0.0, std::min({ maxBoardSide, available.width(), available.height() }));
    return { available.center().x() - side / 2, available.top() + (available.height() - side) / 2, side, side };
}

QRectF ParkingJamView::lotArea() const
{
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), lotBoard);
    const double side = std::min(content.width(), content.height());
    return { content.center().x() - side / 2, content.center().y() - side / 2, side, side };
}

// For example, a 320-pixel lot with 8 cells gives 40-pixel cells.
double ParkingJamView::cellSide() const { return lotArea().width() / engine_->size(); }

QRectF ParkingJamView::bayRect(games::GridCell bay) const
{
    const QRectF lot = lotArea();
    const double a = cellSide();
    // Bays are inset 1 pixel on each side.
    return { lot.left() + bay.col * a + 1, lot.top() + bay.row * a + 1, a - 2, a - 2 };
}

QRectF ParkingJamView::carRect(const ParkedCar& car) const
{
    const QRectF lot = lotArea();
    const double a = cellSide();
    const bool horizontal = car.orientation == CarOrientation::horizontal;
    // Cars are inset 3 pixels on each side and span their length in cells. For example, with
    // 40-pixel cells a horizontal car of length 3 is 114 × 34.
    return { lot.left() + car.col * a + 3, lot.top() + car.row * a + 3, horizontal ? a * car.length - 6 : a - 6,
        horizontal ? a - 6 : a * car.length - 6 };
}

void ParkingJamView::resizeEvent(QResizeEvent*)
{
    const QSize hint = hint_->sizeHint();
    hint_->setGeometry(int(width() / 2.0 - hint.width() / 2.0), int(boardRect().bottom() + gap), hint.width(),
        hint.height());
}

void ParkingJamView::paintCar(QPainter& painter, const ParkedCar& car, QPointF offset) const
{
    // Each car is kept as a picture per look and size: its block, outline and turned arrow cost far more
    // than a copy, and a lot holds a dozen of them.
    const bool hinted = hintCarId_ == car.id;
    const bool blocked = blockedCarId_ == car.id;
    const QRectF shape = carRect(car).translated(offset);
    const QString look = QStringLiteral("parking-car|%1|%2|%3|%4")
                             .arg(car.colorIndex % 7)
                             .arg(int(car.orientation))
                             .arg(int(hinted))
                             .arg(int(blocked));
    drawKeptPicture(painter, look, carBounds(shape), [&](QPainter& p) {
        // A blocked car is drawn red whatever its own colour.
        const QColor color = QColor::fromRgba(blocked ? blockedRed : carColors[car.colorIndex % 7]);
        const BlockStyle style { color, 12, 4, hinted ? 3.0 : 2.0 };
        // The bottom style.depth pixels of the shape are left for the block's shadow, below its
        // face.
        const QRectF face = shape.adjusted(0, 0, 0, -style.depth);
        if (hinted) {
            p.setPen(QPen(QColor::fromRgba(0xFFFACC15), hintWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(shape.adjusted(-hintGap, -hintGap, hintGap, hintGap), 10, 10);
        }
        paintCartoonBlock(p, face, style);
        // A 22-pixel arrow centred on the face.
        const QRectF glyph(face.center().x() - 11, face.center().y() - 11, 22, 22);
        if (car.orientation == CarOrientation::horizontal) {
            // The up-down arrow turned a quarter shows the car's left-right lane.
            p.translate(glyph.center());
            p.rotate(90);
            p.translate(-glyph.center());
        }
        paintMaterialIcon(p, glyph, QStringLiteral("round/height"), Qt::white);
    });
}

QPointF ParkingJamView::leavingOffset(const Leaving& leaving, qint64 now) const
{
    // At the end of the slide, the car has moved the lot's size plus its own length in cells. That
    // is far enough to clear any edge from any start. For example, n = 6, length 2 and 40-pixel
    // cells give 320 pixels.
    const double t = curves::easeOut(leaving.slide.value(now));
    const double distance = t * (engine_->size() + leaving.car.length) * cellSide();
    // The step's column and row components pick the axis and sign, so only one coordinate of the
    // offset is nonzero.
    const games::GridStep step = games::stepOf(leaving.way);
    return { step.col * distance, step.row * distance };
}

QRegion ParkingJamView::leavingArea() const
{
    QRegion area;
    const qint64 now = frameAt_;
    for (const Leaving& leaving : leaving_)
        if (leaving.slide.isRunning(now))
            area += carBounds(carRect(leaving.car).translated(leavingOffset(leaving, now))).toAlignedRect();
    return area;
}

void ParkingJamView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF board = boardRect();
    // A board no taller than its shadow leaves no room to draw, so painting stops here.
    if (board.height() <= boardShadow)
        return;
    // The frame and the empty bays stay one picture per size and theme.
    const QRectF lot = lotArea();
    const double a = cellSide();
    const int n = engine_->size();
    const QRectF boardShape = board.adjusted(0, 0, 0, -boardShadow);
    // The cache key changes with lot size and theme. For example, a size 6 lot in dark mode uses
    // 13.
    board_.paint(painter, cartoonBoardBounds(boardShape), quint64(n) * 2 + (isDark() ? 1 : 0), [&](QPainter& p) {
        paintCartoonBoard(p, boardShape, lotBoard, isDark());
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                paintCartoonShape(p,
                    { QRectF(lot.left() + col * a + 2, lot.top() + row * a + 2, a - 4, a - 4), 8,
                        withOpacity(Qt::white, 0.04), 1, withOpacity(Qt::white, 0.14) });
    });
    // Parked cars are drawn unclipped. Only the leaving ones below are clipped to the lot's
    // content.
    for (const ParkedCar& car : engine_->cars())
        paintCar(painter, car, {});
    // Leaving cars drive off the lot and vanish under the board's frame.
    const qint64 now = frameAt_;
    painter.save();
    painter.setClipRect(cartoonBoardContent(boardShape, lotBoard));
    for (const Leaving& leaving : leaving_)
        if (leaving.slide.isRunning(now))
            paintCar(painter, leaving.car, leavingOffset(leaving, now));
    painter.restore();
    if (cursor_ && hasFocus())
        // White over the dark lot and the blue and violet cars, where the default indigo hardly shows.
        paintCellCursor(painter, bayRect(*cursor_), 8, Qt::white);
    moved_.painted(event->region(), leavingArea());
}

void ParkingJamView::mousePressEvent(QMouseEvent* event)
{
    // Parked cars never overlap, so at most one car contains the point. A press on an empty bay
    // does nothing.
    for (const ParkedCar& car : engine_->cars())
        if (carRect(car).contains(event->position())) {
            onTapCar(car.id);
            return;
        }
}

void ParkingJamView::keyPressEvent(QKeyEvent* event)
{
    const int n = engine_->size();
    const auto ring = [this](games::GridCell at) { return cellCursorReach(bayRect(at)); };
    // Taps the car covering the cursor's bay. On an empty bay it does nothing.
    const auto tap = [this](games::GridCell at) {
        for (const ParkedCar& car : engine_->cars())
            for (const games::GridCell cell : car.cells())
                if (cell == at) {
                    onTapCar(car.id);
                    return;
                }
    };
    // Keys that playCellKey does not handle go to the base class.
    if (!playCellKey(*this, cursor_, *event, n, n, ring, tap))
        FreshEngineGameView::keyPressEvent(event);
}

void ParkingJamView::onTapCar(int id)
{
    if (!isPlaying())
        return;
    // The exit way and a copy of the car are taken before tapCar, because tapCar erases the car
    // from the engine.
    const auto way = engine_->exitDirection(id);
    const auto car = std::find_if(
        engine_->cars().begin(), engine_->cars().end(), [&](const ParkedCar& c) { return c.id == id; });
    const std::optional<ParkedCar> leaving = car == engine_->cars().end() ? std::nullopt : std::optional(*car);
    const ParkingTapResult result = engine_->tapCar(id);
    if (result.blocked) {
        session().audio().playError();
        // The car stays red until a car leaves or a hint is shown.
        blockedCarId_ = id;
        update();
        return;
    }
    // Neither removed nor blocked means the lot was already empty.
    if (!result.removed)
        return;
    const qint64 now = driver_.now();
    // Finished slides are pruned before a new one is added, so the list only holds cars still
    // moving.
    std::erase_if(leaving_, [&](const Leaving& l) { return !l.slide.isRunning(now); });
    if (leaving && way) {
        leaving_.push_back({ *leaving, *way });
        leaving_.back().slide.start(now);
        driver_.kick();
    }
    session().audio().playMerge();
    // A removal clears both marks, since the lot they referred to has changed.
    blockedCarId_.reset();
    hintCarId_.reset();
    reportMove(engine_->score(), result.won ? MoveOutcome::won : MoveOutcome::continues, std::nullopt);
}

void ParkingJamView::onHint()
{
    // Hints are free and work in any status of the session.
    const auto hint = engine_->findHintCarId();
    // When no car can leave, the hint does nothing.
    if (!hint)
        return;
    session().audio().playTap();
    hintCarId_ = hint;
    // A hint clears the red mark so that only the hinted car stands out.
    blockedCarId_.reset();
    update();
}

} // namespace tavlorin
