// The bubble shooter view and its catalogue entry.
#include "games/bubble_shooter/ui/bubble_shooter_view.h"

#include "core/session/game_session_controller.h"
#include "core/session/session_services.h"
#include "games/common/ui/arcade_game_module.h"
#include "games/common/ui/grid_painting.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    enum Action { aimLeft, aimRight, fire, swapColors };

    constexpr double rowGap = 10;
    constexpr double chipGap = 12;
    constexpr double previewSide = 24;

    QColor bubbleColor(int color)
    {
        static constexpr QRgb palette[7] = { 0x00000000, 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFFA855F7, 0xFFEC4899 };
        return QColor::fromRgba(palette[std::clamp(color, 0, 6)]);
    }

    QFont chipFont() { return cartoonFont(14, QFont::ExtraBold); }

    // The backdrop and the bubbles that hang in the grid, which change only when a shot lands.
    void paintGrid(QPainter& painter, const BubbleShooterEngine& engine, QSizeF drawn, bool dark, SphereSprites& sprites)
    {
        using E = BubbleShooterEngine;
        const double sx = drawn.width() / E::width, sy = drawn.height() / E::height, r = E::radius * sx;
        QLinearGradient fill(0, 0, 0, drawn.height());
        fill.setColorAt(0, QColor::fromRgba(0xFFE0F2FE));
        fill.setColorAt(1, QColor::fromRgba(dark ? 0xFF334155 : 0xFFF1F5F9));
        painter.fillRect(QRectF(QPointF(0, 0), drawn), fill);
        QColor red = QColor::fromRgba(0xFFEF4444);
        red.setAlphaF(0.45);
        painter.setPen(QPen(red, 2));
        painter.drawLine(QPointF(0, E::lastRowTop * sy), QPointF(drawn.width(), E::lastRowTop * sy));
        for (int row = 0; row < E::rows; ++row) {
            for (int column = 0; column < E::columns; ++column) {
                const int cell = engine.grid()[std::size_t(row)][std::size_t(column)];
                if (cell == 0)
                    continue;
                const auto [x, y] = engine.cellCentre(row, column);
                sprites.draw(painter, QPointF(x * sx, y * sy), bubbleColor(cell), 0.94 * r);
            }
        }
    }

    // What tells one grid from another, for the picture of the still layer.
    int gridKey(const BubbleShooterEngine& engine)
    {
        std::size_t key = std::size_t(engine.rowOffsetParity());
        for (const auto& row : engine.grid())
            for (const int cell : row)
                key = key * 7 + std::size_t(cell);
        return int(key ^ (key >> 32));
    }

    void paintBubbles(QPainter& painter, const BubbleShooterEngine& engine, QSizeF drawn, SphereSprites& sprites)
    {
        using E = BubbleShooterEngine;
        const double sx = drawn.width() / E::width, sy = drawn.height() / E::height, r = E::radius * sx;
        painter.setPen(Qt::NoPen);
        if (engine.canShoot()) {
            QColor dot = bubbleColor(engine.currentColor());
            dot.setAlphaF(0.7);
            painter.setBrush(dot);
            const auto ray = engine.computeAimRay();
            const double dotRadius = std::max(2.5, 0.16 * r);
            for (std::size_t i = 2; i < ray.size(); i += 2)
                painter.drawEllipse(QPointF(ray[i].first * sx, ray[i].second * sy), dotRadius, dotRadius);
        }
        if (const auto& flying = engine.flying())
            sprites.draw(painter, QPointF(flying->x * sx, flying->y * sy), bubbleColor(flying->color), 0.94 * r);
        if (engine.canShoot())
            sprites.draw(painter, QPointF(E::launchX * sx, E::launchY * sy), bubbleColor(engine.currentColor()), 0.96 * r);
    }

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
    swap_ = new CartoonPillButton(l10n::toQString(viewTexts(context).gameSwap()),
        [this] {
            if (!engine_->canShoot())
                return;
            this->session().audio().playTap();
            engine_->swapBubbles();
            update();
        },
        options, this);
    setKeyTable({ { Qt::Key_Left, true, aimLeft }, { Qt::Key_A, true, aimLeft }, { Qt::Key_Right, true, aimRight },
        { Qt::Key_D, true, aimRight }, { Qt::Key_Space, true, fire }, { Qt::Key_Up, true, fire },
        { Qt::Key_S, true, swapColors } });
    start(false);
    startFrameLoop({ BubbleShooterEngine::minStep, BubbleShooterEngine::maxStep }, FrameLoop::Start::atOnce);
    restWhenStill([this] { return engine_->flying().has_value(); });
    refreshSwap();
}

QWidget* BubbleShooterView::swapButton() const { return swap_; }

void BubbleShooterView::initFresh()
{
    engine_ = std::make_unique<BubbleShooterEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    pressedOnField_ = false;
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
    if (!engine_->flying())
        return;
    const BubbleStepResult result = engine_->step(seconds);
    if (result.removed > 0) {
        session().audio().playMerge();
        session().updateScore(engine_->score());
    }
    if (result.won)
        session().finish(engine_->score(), GameSessionStatus::won);
    else if (result.lost)
        session().finish(engine_->score(), GameSessionStatus::lost);
    refreshSwap();
}

double BubbleShooterView::bottomRowHeight() const { return std::max(swap_->sizeHint().height(), 34) + rowGap; }

ArcadeField BubbleShooterView::field() const
{
    return fieldInBand(0, bottomRowHeight(), { BubbleShooterEngine::width, BubbleShooterEngine::height });
}

QRectF BubbleShooterView::nextChipRect() const
{
    const SurfaceStyle style;
    const double text = textWidth(chipFont(), nextLabel_ + QStringLiteral(": "));
    const QSizeF size(style.padding.left() + text + previewSide + style.padding.right(), swap_->sizeHint().height());
    const double total = size.width() + chipGap + swap_->sizeHint().width();
    const double top = field().board.bottom() + 6 + boardShadow + rowGap;
    return { QPointF(std::round(width() / 2.0 - total / 2), top), size };
}

void BubbleShooterView::resizeEvent(QResizeEvent*)
{
    const QRectF chip = nextChipRect();
    const QSize hint = swap_->sizeHint();
    swap_->setGeometry(int(chip.right() + chipGap), int(chip.top()), hint.width(), hint.height());
}

void BubbleShooterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArcadeField f = field();
    paintBoardLayers(painter, f, gridKey(*engine_), [&](QPainter& p) { paintGrid(p, *engine_, f.board.size(), isDark(), sprites_); },
        [&](QPainter& p) { paintBubbles(p, *engine_, f.board.size(), sprites_); });

    const SurfaceStyle style;
    const QRectF chip = nextChipRect();
    paintCartoonSurface(painter, chip, style, isDark());
    const QRectF inside = chip.marginsRemoved(style.padding);
    painter.setFont(chipFont());
    painter.setPen(isDark() ? QColor(Qt::white) : QColor::fromRgba(ink::dark));
    painter.drawText(inside.adjusted(0, 0, -previewSide, 0), Qt::AlignVCenter | Qt::AlignLeading, nextLabel_ + QStringLiteral(": "));
    const QPointF preview(inside.right() - previewSide / 2, chip.center().y() - style.depth / 2);
    Cartoon3D::drawSphere(painter, preview, bubbleColor(engine_->nextColor()), 0.44 * previewSide);
}

void BubbleShooterView::shoot()
{
    if (session().status() != GameSessionStatus::playing)
        return;
    if (engine_->shoot())
        session().audio().playTap();
    refreshSwap();
    update();
}

void BubbleShooterView::aimAt(QPointF screen)
{
    const QPointF at = field().toField(screen);
    engine_->setAimFromPoint(at.x(), at.y());
    update();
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
        break;
    }
    update();
}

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
    pressedOnField_ = false;
    aimAt(event->position());
    shoot();
}

GameModulePtr makeBubbleShooterModule(std::string_view gameId) { return makeArcadeGameModuleOf<BubbleShooterView>(gameId); }

} // namespace tavlorin
