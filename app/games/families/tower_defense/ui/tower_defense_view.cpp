// The tower defense field.
#include "games/families/tower_defense/ui/tower_defense_view.h"

#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_3d_stage.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    constexpr double laneHeight = 48;
    constexpr double laneGap = 4;
    constexpr double turretWidth = 64;
    constexpr double stripGap = 8;
    constexpr double inset = 6;
    const BoardStyle fieldStyle { argb(0xFF15803D), argb(0xFFDCFCE7), { 8, 8, 8, 8 }, 22 };
    // The same in every language.
    const QString priceLegend = QStringLiteral("Lv1: 30  \u2022  Lv2: 60  \u2022  Lv3: 90");
    QFont legendFont() { return cartoonFont(12, QFont::ExtraBold); }
    double legendHeight() { return QFontMetricsF(legendFont()).height() + 8 + 2; }
}

TowerDefenseView::TowerDefenseView(const GameBuildContext& context, GameSessionController& session, TowerDefenseConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<TowerDefenseEngine>(towerDefenseForLevel(config_, sessionLevel()), seed());
    start();
    startFrameSteps(TowerDefenseEngine::tickMs, [this] { tick(); });
    // The lanes keep their height, so the whole field is scaled to the game area: up where there is room,
    // down where its last lane would be cut.
    const double width = 500 + 24;
    setViewDesignSize(this, QSizeF(width, std::ceil(boardRect(QRectF(0, 0, width, 2000)).bottom() + boardShadow + 12)), true);
}

QRectF TowerDefenseView::contentRect() const { return contentRect(rect()); }

QRectF TowerDefenseView::contentRect(const QRectF& area) const { return boundedContent(area, 12, 12, 12, 12, 500, 2000); }

QRectF TowerDefenseView::boardRect() const { return boardRect(rect()); }

QRectF TowerDefenseView::boardRect(const QRectF& area) const
{
    const QRectF content = contentRect(area);
    const double top = content.top() + pillRowHeight() + 8 + legendHeight() + 12;
    const double height = fieldStyle.padding.top() + 2 * inset + config_.lanes * (laneHeight + 2 * laneGap)
        + fieldStyle.padding.bottom();
    return QRectF(content.left(), top, content.width(), height);
}

QRectF TowerDefenseView::laneRect(int lane) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), fieldStyle).adjusted(inset, inset, -inset, -inset);
    return QRectF(inner.left(), inner.top() + lane * (laneHeight + 2 * laneGap) + laneGap, inner.width(), laneHeight);
}

QRectF TowerDefenseView::turretRect(int lane) const
{
    const QRectF row = laneRect(lane);
    return QRectF(row.left(), row.top(), turretWidth, laneHeight);
}

QRectF TowerDefenseView::stripRect(int lane) const
{
    const QRectF row = laneRect(lane);
    return row.adjusted(turretWidth + stripGap, 0, 0, 0);
}

QRectF TowerDefenseView::cellRect(int lane, int distance) const
{
    const QRectF strip = stripRect(lane);
    const double width = strip.width() / TowerDefenseEngine::cells;
    return QRectF(strip.left() + (distance - 1) * width, strip.top(), width, strip.height());
}

int TowerDefenseView::turretAt(QPointF point) const
{
    for (int lane = 0; lane < config_.lanes; ++lane)
        if (turretRect(lane).contains(point))
            return lane;
    return -1;
}

void TowerDefenseView::tick()
{
    engine_->step();
    reportMove(engine_->score(), engine_->won(), engine_->lost());
}

void TowerDefenseView::mousePressEvent(QMouseEvent* event)
{
    const int lane = turretAt(event->position());
    // A purchase changes neither the score nor the session.
    if (lane >= 0 && engine_->upgradeLane(lane))
        update();
}

void TowerDefenseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TowerDefenseEngine& engine = *engine_;
    const QRectF content = contentRect();
    pills_.paint(painter, content.center().x(), content.top(),
        { { l10n::toQString(texts().hudHp()) + QStringLiteral(": ") + QString::number(engine.hp()), argb(0xFFFEE2E2) },
            { l10n::toQString(texts().hudGold()) + QStringLiteral(": ") + QString::number(engine.gold()), argb(0xFFFACC15) },
            { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
                argb(0xFFFEF9C3) } },
        8, layoutDirection() == Qt::RightToLeft);
    // The price legend.
    const QFont font = legendFont();
    const double legendWidth = QFontMetricsF(font).horizontalAdvance(priceLegend) + 24;
    const QRectF legend(content.center().x() - legendWidth / 2, content.top() + pillRowHeight() + 8, legendWidth,
        legendHeight() - 2);
    SurfaceStyle legendStyle;
    legendStyle.color = QColor(Qt::white);
    legendStyle.borderWidth = 1.6;
    legendStyle.depth = 2;
    paintCartoonSurface(painter, legend, legendStyle, false);
    painter.setFont(font);
    painter.setPen(argb(0xFF475569));
    painter.drawText(legend, Qt::AlignCenter, priceLegend);

    const QRectF board = boardRect();
    const QColor ink = argb(0xFF0F172A);
    // The turrets change only with a purchase.
    quint64 levels = 0;
    for (const int level : engine.turretLevels())
        levels = levels * 4 + quint64(level);
    backdrop_.paint(painter, board.adjusted(0, 0, 0, boardShadow), levels, [&](QPainter& p) {
        const QRectF inner = paintCartoonBoard(p, board, fieldStyle, isDark());
        paintArena(p, inner, 14, { argb(0xFF22C55E), argb(0xFF86EFAC), argb(0xFFBAE6FD), argb(0xFF38BDF8), 0.14, { .isGrass = true } });
        for (int lane = 0; lane < config_.lanes; ++lane) {
            const int level = engine.turretLevels()[std::size_t(lane)];
            const QRectF turret = turretRect(lane).adjusted(0, 0, 0, -3.5);
            paintCartoonBlock(p, turret, { level > 0 ? argb(config_.accentColor) : argb(0xFFE2E8F0), 12, 3.5, 2 });
            const QColor fore = level > 0 ? QColor(Qt::white) : ink;
            paintFamilySymbol(p, QRectF(turret.center().x() - 9, turret.top() + 4, 18, 18), config_.icon, fore);
            p.setFont(cartoonFont(11, QFont::Black));
            p.setPen(fore);
            p.drawText(QRectF(turret.left(), turret.top() + 23, turret.width(), turret.height() - 24), Qt::AlignHCenter | Qt::AlignTop,
                QStringLiteral("Lv") + QString::number(level));

            const QPainterPath strip = roundedRectPath(stripRect(lane), 12);
            p.fillPath(strip, withOpacity(Qt::white, 0.42));
            p.strokePath(strip, QPen(withOpacity(ink, 0.25), 1.5));
        }
    });
    std::vector<std::vector<bool>> shown(std::size_t(config_.lanes), std::vector<bool>(TowerDefenseEngine::cells + 1, false));
    for (const TdEnemy& enemy : engine.enemies()) {
        if (enemy.lane < 0 || enemy.lane >= config_.lanes || enemy.distance < 1 || enemy.distance > TowerDefenseEngine::cells
            || shown[std::size_t(enemy.lane)][std::size_t(enemy.distance)])
            continue; // only the first enemy of a cell shows
        shown[std::size_t(enemy.lane)][std::size_t(enemy.distance)] = true;
        const QRectF cell = cellRect(enemy.lane, enemy.distance).adjusted(3, 3, -3, -3);
        const double side = std::min(cell.width(), cell.height());
        const QRectF block(cell.center().x() - side / 2, cell.top(), side, cell.height());
        paintIconBlock(painter, block, argb(0xFFEF4444), 3, 1.8, config_.enemyIcon, 18);
        if (enemy.hp > 1) {
            const QString hp = QString::number(enemy.hp);
            const QFont small = cartoonFont(9, QFont::Black);
            const double w = QFontMetricsF(small).horizontalAdvance(hp) + 6, h = QFontMetricsF(small).height();
            const QRectF label(block.right() - 2 - w, block.bottom() - 3 - 1 - h, w, h);
            painter.fillPath(roundedRectPath(label, 6), ink);
            painter.setFont(small);
            painter.setPen(Qt::white);
            painter.drawText(label, Qt::AlignCenter, hp);
        }
    }
}

} // namespace tavlorin::families
