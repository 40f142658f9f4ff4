// The wave shooter field.
#include "games/families/wave_shooter/ui/wave_shooter_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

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
{
    engine_ = std::make_unique<WaveShooterEngine>(waveShooterForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    startFrameSteps(config_.tickMs, [this] { tick(); });
}

QRectF WaveShooterView::contentRect() const { return boundedContent(rect(), 10, 6, 10, 6, 420, 540); }

QRectF WaveShooterView::boardRect() const
{
    // Laid out once per size: the pill line's height comes from text measures.
    if (boardFor_ != size()) {
        boardFor_ = size();
        board_ = layoutBoard();
    }
    return board_;
}

QRectF WaveShooterView::layoutBoard() const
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

std::vector<WaveShooterView::Shown> WaveShooterView::cellsShown() const
{
    const WaveShooterEngine& engine = *engine_;
    const int lanes = config_.lanes;
    std::vector<Shown> cells(std::size_t(lanes * WaveShooterEngine::rows), Shown::empty);
    auto at = [&](int lane, int row) -> Shown& { return cells[std::size_t(row * lanes + lane)]; };
    at(engine.heroLane(), WaveShooterEngine::heroRow) = Shown::hero;
    // Only the first enemy of a cell shows, and the hero hides what stands on it.
    for (const WaveEnemy& enemy : engine.enemies()) {
        if (enemy.lane >= 0 && enemy.lane < lanes && enemy.row >= 0 && enemy.row < WaveShooterEngine::rows
            && at(enemy.lane, enemy.row) == Shown::empty)
            at(enemy.lane, enemy.row) = enemy.hp > 1 ? Shown::strongEnemy : Shown::enemy;
    }
    // The line of fire shows in the free cells of the hero's lane.
    for (int row = 0; row < WaveShooterEngine::heroRow; ++row) {
        if (at(engine.heroLane(), row) == Shown::empty)
            at(engine.heroLane(), row) = Shown::fire;
    }
    return cells;
}

QRect WaveShooterView::pillBand() const
{
    const QRectF content = contentRect();
    return QRectF(content.topLeft(), QPointF(content.right(), boardRect().top())).toAlignedRect();
}

void WaveShooterView::tick()
{
    // A tick moves, hits and removes enemies and may cost a hit point: only the cells whose look changed and,
    // with a hit point lost, the pills are painted again.
    const std::vector<Shown> before = cellsShown();
    const int hp = engine_->hp();
    engine_->step();
    const std::vector<Shown> after = cellsShown();
    QRegion changed = field().changedCells(before, after);
    if (engine_->hp() != hp)
        changed += pillBand();
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changed);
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
    moveHero(engine_->heroLane() + (left ? -1 : 1));
}

void WaveShooterView::moveHero(int lane)
{
    // The hero, its lane's look and its line of fire leave one lane for the other.
    const int from = engine_->heroLane();
    if (engine_->setLane(lane))
        update(QRegion(laneArea(from)) + laneArea(engine_->heroLane()));
}

void WaveShooterView::mousePressEvent(QMouseEvent* event)
{
    const int lane = field().laneAt(event->position());
    if (lane >= 0)
        moveHero(lane);
}

QRect WaveShooterView::laneArea(int lane) const
{
    // Out to halfway to the next lanes: the hero's outline reaches less than a pixel and a half past its lane
    // and the others' less than one, so no pixel of the gap between two lanes shows both.
    const LaneGrid grid = field();
    return grid.column(lane).adjusted(-grid.gap, -grid.gap, grid.gap, grid.gap).toAlignedRect();
}

void WaveShooterView::paintField(QPainter& painter, const QRegion& exposed, const QRectF& board, const LaneGrid& grid)
{
    const QRectF region = board.adjusted(0, 0, 0, boardShadow);
    const quint64 key = quint64(isDark());
    auto paintBareArena = [&](QPainter& p) {
        arena_.paint(p, region, key, [&](QPainter& q) {
            const QRectF inner = paintCartoonBoard(q, board, fieldStyle(config_), isDark());
            paintArena(q, inner, 12, fieldLook(config_));
        });
    };
    // Every lane in the plain look over the arena and, apart, every lane in the hero's look: whichever lane
    // the hero stands in, a frame copies pictures, and a move of the hero repaints two lanes.
    auto paintLanes = [&](QPainter& p, const QBrush& fill, const QPen& outline) {
        paintBareArena(p);
        // The lanes lie apart, so they are filled and outlined at once.
        QPainterPath all;
        for (int lane = 0; lane < config_.lanes; ++lane)
            all.addPath(roundedRectPath(grid.column(lane), 10));
        p.fillPath(all, fill);
        p.strokePath(all, outline);
    };
    lanes_.paint(painter, region, key, [&](QPainter& p) {
        paintLanes(p, withOpacity(Qt::black, 0.14), QPen(withOpacity(Qt::white, 0.12), 1.0));
    });
    const QRect hero = laneArea(engine_->heroLane());
    if (!exposed.intersects(hero))
        return;
    painter.save();
    painter.setClipRect(hero, Qt::IntersectClip);
    heroLanes_.paint(painter, region, key, [&](QPainter& p) {
        paintLanes(p, withOpacity(Qt::white, 0.08), QPen(withOpacity(argb(0xFFFACC15), 0.65), 1.8));
    });
    painter.restore();
}

void WaveShooterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WaveShooterEngine& engine = *engine_;
    const QRectF content = contentRect();
    if (event->region().intersects(pillBand())) {
        pills_.paint(painter, content.center().x(), content.top(),
            { { QStringLiteral("\u2764\uFE0F ") + l10n::toQString(texts().hudHp()) + QStringLiteral(": ")
                      + QString::number(engine.hp()),
                  argb(0xFFEF4444), Qt::white },
                { QStringLiteral("\U0001F3AF ") + l10n::toQString(texts().hudGoal()) + QStringLiteral(": ")
                        + QString::number(engine.config().targetScore),
                    argb(0xFFFACC15) } },
            8, layoutDirection() == Qt::RightToLeft);
    }
    const QRectF board = boardRect();
    const LaneGrid grid = field();
    paintField(painter, event->region(), board, grid);
    grid.paintCells(cellsShown(), Shown::empty, event->region(), [&](const QRectF& cell, Shown shown) {
        if (shown == Shown::fire) {
            const QPointF centre = cell.center();
            painter.fillPath(roundedRectPath(QRectF(centre.x() - 2, centre.y() - 5, 4, 10), 2), withOpacity(argb(0xFFFACC15), 0.45));
        } else if (shown == Shown::hero) {
            paintIconBlock(painter, cell.adjusted(3, 3, -3, -3), argb(config_.accentColor), 3.5, 1.8, config_.icon, 22);
        } else {
            paintIconBlock(painter, cell.adjusted(4, 4, -4, -4), argb(shown == Shown::strongEnemy ? 0xFFF97316 : 0xFFEF4444), 3,
                1.8, config_.enemyIcon, 18);
        }
    });
}

} // namespace tavlorin::families
