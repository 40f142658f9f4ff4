// The wave shooter field.
#include "games/families/wave_shooter/ui/wave_shooter_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double gap = 10;

    BoardStyle fieldStyle(const WaveShooterConfig& config)
    {
        return { argb(config.accentColor), argb(0xFF0F172A), { 6, 6, 6, 6 }, 20 };
    }

    ArenaLook fieldLook(const WaveShooterConfig& config)
    {
        const QColor accent = argb(config.accentColor);
        const double l = accent.toHsl().lightnessF();
        auto withLightness = [&](double value) {
            return shiftLightness(accent, value - l, value, value);
        };
        return { argb(0xFF0F172A), argb(0xFF334155), withLightness(std::clamp(l - 0.12, 0.14, 0.6)),
            withLightness(std::clamp(l - 0.25, 0.08, 0.45)), 0.42, { .isRoad = true } };
    }
}

WaveShooterView::WaveShooterView(const GameBuildContext& context, GameSessionController& session, WaveShooterConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
    , backdrops_(std::size_t(std::max(1, config_.lanes)))
{
    engine_ = std::make_unique<WaveShooterEngine>(waveShooterForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    startFrameSteps(config_.tickMs, [this] { tick(); });
}

QRectF WaveShooterView::contentRect() const { return boundedContent(rect(), 10, 6, 10, 6, 420, 540); }

QRectF WaveShooterView::boardRect() const
{
    const QRectF content = contentRect();
    const QRectF area = content.adjusted(0, pillRowHeight() + gap, 0, -boardShadow);
    const double pad = fieldStyle(config_).padding.left();
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.lanes, WaveShooterEngine::rows)
        .adjusted(-pad, -pad, pad, pad);
}

LaneGrid WaveShooterView::field() const
{
    return { cartoonBoardContent(boardRect(), fieldStyle(config_)), config_.lanes, WaveShooterEngine::rows, 2 };
}

void WaveShooterView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

void WaveShooterView::tick()
{
    engine_->step();
    reportMove(engine_->score(), engine_->won(), engine_->lost());
}

void WaveShooterView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool left = key == Qt::Key_Left || key == Qt::Key_A;
    const bool right = key == Qt::Key_Right || key == Qt::Key_D;
    if (!left && !right) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->isAutoRepeat())
        return;
    if (engine_->setLane(engine_->heroLane() + (left ? -1 : 1)))
        update();
}

void WaveShooterView::mousePressEvent(QMouseEvent* event)
{
    const int lane = field().laneAt(event->position());
    if (lane >= 0 && engine_->setLane(lane))
        update();
}

void WaveShooterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WaveShooterEngine& engine = *engine_;
    const QRectF content = contentRect();
    pills_.paint(painter, content.center().x(), content.top(),
        { { QStringLiteral("\u2764\uFE0F ") + l10n::toQString(texts().hudHp()) + QStringLiteral(": ")
                  + QString::number(engine.hp()),
              argb(0xFFEF4444), Qt::white },
            { QStringLiteral("\U0001F3AF ") + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ")
                    + QString::number(engine.config().targetScore),
                argb(0xFFFACC15) } },
        8, layoutDirection() == Qt::RightToLeft);
    const QRectF board = boardRect();
    const LaneGrid grid = field();
    // The lanes change look only when the hero changes lane: one picture per lane, so moving between lanes
    // copies a picture instead of painting the whole arena again (several frames' budget).
    const std::size_t heroLane = std::size_t(std::clamp(engine.heroLane(), 0, int(backdrops_.size()) - 1));
    backdrops_[heroLane].paint(painter, board.adjusted(0, 0, 0, boardShadow), 0, [&](QPainter& p) {
        const QRectF inner = paintCartoonBoard(p, board, fieldStyle(config_), isDark());
        paintArena(p, inner, 12, fieldLook(config_));
        for (int lane = 0; lane < config_.lanes; ++lane) {
            const bool hero = lane == engine.heroLane();
            const QPainterPath path = roundedRectPath(grid.column(lane), 10);
            p.fillPath(path, hero ? withOpacity(Qt::white, 0.08) : withOpacity(Qt::black, 0.14));
            p.strokePath(path, QPen(hero ? withOpacity(argb(0xFFFACC15), 0.65) : withOpacity(Qt::white, 0.12), hero ? 1.8 : 1.0));
        }
    });
    std::vector<std::vector<bool>> taken(std::size_t(config_.lanes), std::vector<bool>(WaveShooterEngine::rows, false));
    for (const WaveEnemy& enemy : engine.enemies()) {
        if (enemy.lane < 0 || enemy.lane >= config_.lanes || enemy.row < 0 || enemy.row >= WaveShooterEngine::rows)
            continue;
        if (taken[std::size_t(enemy.lane)][std::size_t(enemy.row)]
            || (enemy.lane == engine.heroLane() && enemy.row == WaveShooterEngine::heroRow))
            continue; // only the first enemy of a cell shows, and the hero hides what stands on it
        taken[std::size_t(enemy.lane)][std::size_t(enemy.row)] = true;
        paintIconBlock(painter, grid.cell(enemy.lane, enemy.row).adjusted(4, 4, -4, -4),
            argb(enemy.hp > 1 ? 0xFFF97316 : 0xFFEF4444), 3, 1.8, config_.enemyIcon, 18);
    }
    for (int row = 0; row < WaveShooterEngine::heroRow; ++row) {
        if (taken[std::size_t(engine.heroLane())][std::size_t(row)])
            continue;
        const QPointF centre = grid.cell(engine.heroLane(), row).center();
        painter.fillPath(roundedRectPath(QRectF(centre.x() - 2, centre.y() - 5, 4, 10), 2), withOpacity(argb(0xFFFACC15), 0.45));
    }
    paintIconBlock(painter, grid.cell(engine.heroLane(), WaveShooterEngine::heroRow).adjusted(3, 3, -3, -3),
        argb(config_.accentColor), 3.5, 1.8, config_.icon, 22);
}

} // namespace tavlorin::families
