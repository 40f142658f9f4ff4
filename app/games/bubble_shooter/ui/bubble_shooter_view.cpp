// The bubble shooter view and its catalogue entry.
#include "games/bubble_shooter/ui/bubble_shooter_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

namespace tavlorin {
namespace {

    // The values the key table hands to onKeyAction.
    enum Action { aimLeft, aimRight, fire, swapColors };

    // The gap between the field and the chip row; chipGap separates the chip from the Swap button,
    // and previewSide is the width kept in the chip for the next bubble.
    constexpr double rowGap = 10;
    constexpr double chipGap = 12;
    constexpr double previewSide = 24;
    // The next bubble shown at the end of its chip, lifted by the chip's depth to its face's middle.
    QPointF previewCentre(const QRectF& chip, const SurfaceStyle& style)
    {
        return { chip.marginsRemoved(style.padding).right() - previewSide / 2, chip.center().y() - style.depth / 2 };
    }
    // About 10.6 pixels, so the preview sphere fits inside its 24-pixel slot.
    constexpr double previewRadius = 0.44 * previewSide;

    QColor bubbleColor(int color)
    {
        static constexpr QRgb palette[7] = { 0x00000000, 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFFA855F7, 0xFFEC4899 };
        // The clamp keeps any colour index inside the table: below 0 reads entry 0, above 6 reads
        // entry 6.
        return QColor::fromRgba(palette[std::clamp(color, 0, 6)]);
    }

    QFont chipFont() { return cartoonFont(14, QFont::ExtraBold); }

    // The backdrop and the danger line, which never change while the view keeps its size and theme.
    void paintBackdrop(QPainter& painter, QSizeF drawn, bool dark)
    {
        using E = BubbleShooterEngine;
        QLinearGradient fill(0, 0, 0, drawn.height());
        fill.setColorAt(0, QColor::fromRgba(0xFFE0F2FE));
        // Only the bottom stop of the gradient follows the theme.
        fill.setColorAt(1, QColor::fromRgba(dark ? 0xFF334155 : 0xFFF1F5F9));
        painter.fillRect(QRectF(QPointF(0, 0), drawn), fill);
        QColor red = QColor::fromRgba(0xFFEF4444);
        red.setAlphaF(0.45);
        painter.setPen(QPen(red, 2));
        // Engine units scaled to pixels: lastRowTop is 36.4 × 11 = 400.4 units, which is 400.4
        // pixels on a field drawn 520 high.
        const double line = E::lastRowTop * drawn.height() / E::height;
        painter.drawLine(QPointF(0, line), QPointF(drawn.width(), line));
    }

    // The radius a hanging bubble is drawn at, on a field drawn `drawn` large.
    double hangingRadius(QSizeF drawn) { return 0.94 * BubbleShooterEngine::radius * drawn.width() / BubbleShooterEngine::width; }

    // The pixels a bubble of `radius` about `centre` may touch (the sprites round the radius to a quarter
    // pixel).
    QRect bubbleBox(QPointF centre, double radius) { return paintedBox(Cartoon3D::sphereBounds(centre, radius + 0.25)); }

    // The bubbles that hang in the grid whose pixels `exposed` (in the field's coordinates) takes in: a landing
    // repaints the cells it changed, not the grid.
    void paintGrid(QPainter& painter, const BubbleShooterEngine& engine, QSizeF drawn, const QRegion& exposed, SphereSprites& sprites)
    {
        using E = BubbleShooterEngine;
        // Both axes are scaled on their own; hanging bubbles are drawn at 0.94 of the radius, so
        // neighbours in a row show a small gap.
        const double sx = drawn.width() / E::width, sy = drawn.height() / E::height, r = hangingRadius(drawn);
        for (int row = 0; row < E::rows; ++row) {
            for (int column = 0; column < E::columns; ++column) {
                const int cell = engine.grid()[std::size_t(row)][std::size_t(column)];
                if (cell == 0)
                    continue;
                const auto [x, y] = engine.cellCentre(row, column);
                const QPointF centre(x * sx, y * sy);
                // Cells whose box misses the exposed region are skipped, so a small repaint
                // touches only a few sprites.
                if (exposed.intersects(bubbleBox(centre, r)))
                    sprites.draw(painter, centre, bubbleColor(cell), r);
            }
        }
    }

    // What moves over the grid, where it stands now on the field drawn `drawn` large: the aiming dots, the
    // bubble in flight and the one in the launcher.
    struct Movers {
        std::vector<QPointF> dots;
        double dotRadius = 0;
        QColor dotColor;
        struct Bubble {
            QPointF centre;
            double radius;
            QColor color;
        };
        std::vector<Bubble> bubbles;
    };

    Movers movers(const BubbleShooterEngine& engine, QSizeF drawn)
    {
        using E = BubbleShooterEngine;
        const double sx = drawn.width() / E::width, sy = drawn.height() / E::height, r = E::radius * sx;
        Movers m;
        if (engine.canShoot()) {
            m.dotColor = bubbleColor(engine.currentColor());
            m.dotColor.setAlphaF(0.7);
            // The dots never shrink below 2.5 pixels on a small field.
            m.dotRadius = std::max(2.5, 0.16 * r);
            const auto ray = engine.computeAimRay();
            // Starting at index 2 and stepping by two skips the launch point and the first step,
            // so dots sit 20 units apart along the guide.
            for (std::size_t i = 2; i < ray.size(); i += 2)
                m.dots.emplace_back(ray[i].first * sx, ray[i].second * sy);
        }
        if (const auto& flying = engine.flying())
            m.bubbles.push_back({ QPointF(flying->x * sx, flying->y * sy), 0.94 * r, bubbleColor(flying->color) });
        if (engine.canShoot())
            m.bubbles.push_back({ QPointF(E::launchX * sx, E::launchY * sy), 0.96 * r, bubbleColor(engine.currentColor()) });
        return m;
    }

    QRegion moversArea(const Movers& m)
    {
        // The region movingArea reports: a box per aiming dot and per moving bubble.
        QRegion area;
        const QSizeF dot(2 * m.dotRadius, 2 * m.dotRadius);
        for (const QPointF& at : m.dots)
            area += paintedBox(QRectF(at - QPointF(m.dotRadius, m.dotRadius), dot));
        for (const Movers::Bubble& bubble : m.bubbles)
            area += bubbleBox(bubble.centre, bubble.radius);
        return area;
    }

    void paintMovers(QPainter& painter, const Movers& m, SphereSprites& sprites)
    {
        // Dots are filled without an outline, and bubbles are drawn over them.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m.dotColor);
        for (const QPointF& at : m.dots)
            painter.drawEllipse(at, m.dotRadius, m.dotRadius);
        for (const Movers::Bubble& bubble : m.bubbles)
            sprites.draw(painter, bubble.centre, bubble.color, bubble.radius);
    }

    // The hanging bubbles' cells, for telling what a step changed.
    struct GridState {
        BubbleShooterEngine::Grid grid;
        int parity;
        // The defaulted comparison checks every cell and the row offset, so a push that flips the
        // offset counts as a change.
        bool operator==(const GridState&) const = default;
    };

} // namespace

BubbleShooterView::BubbleShooterView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : ArcadeGameView(context, session, std::move(timing))
    , nextLabel_(l10n::toQString(viewTexts(context).gameNext()))
{
    setBoardColors(QColor::fromRgba(0xFF4338CA), QColor::fromRgba(0xFFF0F9FF));
    CartoonPillButton::Options options;
    options.icon = QIcon(materialIcon(QStringLiteral("round/swap_horiz"), 24, QColor::fromRgba(0xFF0F172A)));
    options.color = QColor::fromRgba(0xFFFACC15);
    options.foregroundColor = QColor::fromRgba(0xFF0F172A);
    options.compact = true;
    // The button does nothing while a bubble flies or the game is over, and plays its tap only
    // when colours really swap.
    swap_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameSwap()),
        [this] {
            if (!engine_->canShoot())
                return;
            this->session().audio().playTap();
            engine_->swapBubbles();
            repaintColors();
        },
        options, this);
    // The arrows and A/D aim, the act key and Up fire, and S swaps.
    setKeyTable({ { Qt::Key_Left, true, aimLeft }, { Qt::Key_A, true, aimLeft }, { Qt::Key_Right, true, aimRight },
        { Qt::Key_D, true, aimRight }, { ArcadeKey::act, true, fire }, { Qt::Key_Up, true, fire },
        { Qt::Key_S, true, swapColors } });
    start(false);
    startFrameLoop({ BubbleShooterEngine::minStep, BubbleShooterEngine::maxStep }, FrameLoop::Start::atOnce);
    // The predicate reports whether a bubble is in flight, the only time onFrame changes anything.
    restWhenStill([this] { return engine_->flying().has_value(); });
    refreshSwap();
}

QWidget* BubbleShooterView::swapButton() const { return swap_; }

void BubbleShooterView::initFresh()
{
    // Clearing pressedOnField_ keeps a press from the old game from firing in the new one.
    engine_ = std::make_unique<BubbleShooterEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    pressedOnField_ = false;
    // swap_ starts as nullptr, so this guard covers any call made before the button exists.
    if (swap_)
        refreshSwap();
}

void BubbleShooterView::refreshSwap()
{
    // No effect is kept on the button while it acts: an opacity effect at full strength paints nothing
    // once the view is drawn inside the stage.
    setDimmedWhileDisabled(swap_, engine_->canShoot());
}

void BubbleShooterView::onSessionNotified() { refreshSwap(); }

// Only a bubble in flight moves; the rest of the time the frame changes nothing.
void BubbleShooterView::onFrame(double seconds)
{
    // Returning early avoids copying the grid on every frame while nothing flies.
    if (!engine_->flying())
        return;
    const GridState before { engine_->grid(), engine_->rowOffsetParity() };
    const BubbleStepResult result = engine_->step(seconds);
    // Only a landing changes the grid, and a flipped offset means every row has moved.
    if (const GridState after { engine_->grid(), engine_->rowOffsetParity() }; after != before)
        repaintCells(before.grid, before.parity != after.parity);
    // The score changes only when a cluster pops, so this is the only place it needs sending.
    if (result.removed > 0) {
        session().audio().playMerge();
        session().updateScore(engine_->score());
    }
    if (result.won)
        session().finish(engine_->score(), GameSessionStatus::won);
    else if (result.lost)
        session().finish(engine_->score(), GameSessionStatus::lost);
    // After a landing the Swap button is live again unless the game has ended.
    refreshSwap();
}

// The cells whose bubble came, went or changed colour since `before`, or the whole grid once its rows have
// moved.
void BubbleShooterView::repaintCells(const BubbleShooterEngine::Grid& before, bool rowsMoved)
{
    using E = BubbleShooterEngine;
    const ArcadeField f = field();
    if (rowsMoved) {
        update(f.board.toAlignedRect());
        return;
    }
    const double r = hangingRadius(f.board.size());
    QRegion changed;
    // Example: a landing that pops itself and two others changes only those two cells, since the
    // landing cell was empty before and is empty again; the bubbles that fell are added too.
    for (int row = 0; row < E::rows; ++row)
        for (int column = 0; column < E::columns; ++column)
            if (engine_->grid()[std::size_t(row)][std::size_t(column)] != before[std::size_t(row)][std::size_t(column)]) {
                const auto [x, y] = engine_->cellCentre(row, column);
                changed += bubbleBox(f.toScreen(x, y), r);
            }
    // Boxes of cells near the edge are clipped to the board.
    update(changed & f.board.toAlignedRect());
}

// The launcher and the chip show the two colours to come.
void BubbleShooterView::repaintColors()
{
    update(nextChipBox());
    repaintMoved();
}

std::optional<QRegion> BubbleShooterView::movingArea() const
{
    const ArcadeField f = field();
    // The movers are found in field coordinates, moved to the view and clipped to the board.
    return moversArea(movers(*engine_, f.board.size())).translated(f.board.topLeft().toPoint()) & f.board.toAlignedRect();
}

// The row is at least 34 pixels tall plus the gap; a button hint of 40 gives 50.
double BubbleShooterView::bottomRowHeight() const { return std::max(swap_->sizeHint().height(), 34) + rowGap; }

ArcadeField BubbleShooterView::field() const
{
    return fieldInBand(0, bottomRowHeight(), { BubbleShooterEngine::width, BubbleShooterEngine::height });
}

QRectF BubbleShooterView::nextChipRect() const
{
    const SurfaceStyle style;
    const double text = textWidth(chipFont(), nextLabel_ + QStringLiteral(": "));
    // The chip holds its padding, the label and the preview slot, and is as tall as the Swap
    // button.
    const QSizeF size(style.padding.left() + text + previewSide + style.padding.right(), swap_->sizeHint().height());
    // The chip and the button are centred together as one row, and the left edge is rounded to a
    // whole pixel.
    const double total = size.width() + chipGap + swap_->sizeHint().width();
    const double top = field().board.bottom() + 6 + boardShadow + rowGap;
    return { QPointF(std::round(width() / 2.0 - total / 2), top), size };
}

// The chip and the next bubble, whose shadow falls below the chip.
QRect BubbleShooterView::nextChipBox() const
{
    const SurfaceStyle style;
    const QRectF chip = nextChipRect();
    // The preview sphere's bounds are added because its shadow falls below the chip.
    return paintedSurfaceReach(chip, style) | paintedBox(Cartoon3D::sphereBounds(previewCentre(chip, style), previewRadius));
}

void BubbleShooterView::resizeEvent(QResizeEvent*)
{
    const QRectF chip = nextChipRect();
    const QSize hint = swap_->sizeHint();
    // The button sits right after the chip, at the chip's top, at its own hint size.
    swap_->setGeometry(int(chip.right() + chipGap), int(chip.top()), hint.width(), hint.height());
}

void BubbleShooterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    // paintGrid compares cell boxes in field coordinates, so the exposed region is shifted to
    // match.
    const QRegion exposed = event->region().translated(-f.board.topLeft().toPoint());
    const Movers now = movers(*engine_, f.board.size());
    paintBoardLayers(painter, f, 0, [&](QPainter& p) { paintBackdrop(p, f.board.size(), isDark()); },
        [&](QPainter& p) {
            paintGrid(p, *engine_, f.board.size(), exposed, sprites_);
            paintMovers(p, now, sprites_);
        });
    // The chip is redrawn only when the update reaches it.
    if (!event->region().intersects(nextChipBox()))
        return;
    const SurfaceStyle style;
    const QRectF chip = nextChipRect();
    paintCartoonSurface(painter, chip, style, isDark());
    const QRectF inside = chip.marginsRemoved(style.padding);
    painter.setFont(chipFont());
    painter.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
    // The label's box is narrowed by previewSide, so the text never runs under the bubble.
    painter.drawText(inside.adjusted(0, 0, -previewSide, 0), Qt::AlignVCenter | Qt::AlignLeading, nextLabel_ + QStringLiteral(": "));
    Cartoon3D::drawSphere(painter, previewCentre(chip, style), bubbleColor(engine_->nextColor()), previewRadius);
}

void BubbleShooterView::shoot()
{
    // Shots are ignored unless the session is playing.
    if (session().status() != GameSessionStatus::playing)
        return;
    if (engine_->shoot())
        session().audio().playTap();
    // A shot starts a flight, which disables Swap, and changes the launcher and next colours, so
    // both are redrawn.
    refreshSwap();
    repaintColors();
}

void BubbleShooterView::aimAt(QPointF screen)
{
    // The pointer is turned into field coordinates before the engine sees it.
    const QPointF at = field().toField(screen);
    engine_->setAimFromPoint(at.x(), at.y());
    repaintMoved();
}

void BubbleShooterView::onKeyAction(int action)
{
    switch (action) {
    case aimLeft:
    case aimRight:
        engine_->adjustAim(action == aimLeft ? -keyAimStep : keyAimStep);
        break;
    case fire:
        shoot();
        break;
    case swapColors:
        engine_->swapBubbles();
        repaintColors();
        // repaintColors already redraws the movers, so the general repaint below is skipped.
        return;
    }
    repaintMoved();
}

// Only a press inside the board starts aiming; one outside neither aims nor fires on release.
void BubbleShooterView::mousePressEvent(QMouseEvent* event) { pressedOnField_ = field().board.contains(event->position()); }

void BubbleShooterView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressedOnField_)
        aimAt(event->position());
}

// A tap and the end of a drag both aim at where the pointer left and fire.
void BubbleShooterView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressedOnField_)
        return;
    // The flag is cleared before firing, so each press fires at most once.
    pressedOnField_ = false;
    aimAt(event->position());
    shoot();
}

GameModulePtr makeBubbleShooterModule(std::string_view gameId) { return makeArcadeGameModuleOf<BubbleShooterView>(gameId); }

} // namespace tavlorin
