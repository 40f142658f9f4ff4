// The tower defense field.
#include "games/families/tower_defense/ui/tower_defense_view.h"

#include "games/common/ui/game_chips.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    // Each lane takes laneHeight plus a gap above and below: 48 + 2 * 4 = 56 px.
    constexpr double laneHeight = 48;
    constexpr double laneGap = 4;
    constexpr double turretWidth = 64;
    constexpr double stripGap = 8;
    constexpr double inset = 6;
    constexpr double pillGap = 8;
    // How far a turret's block reaches out of its box: its outline's antialiased edge.
    constexpr double turretBleed = 1;
    const BoardStyle fieldStyle { argb(0xFF15803D), argb(0xFFDCFCE7), { 8, 8, 8, 8 }, 22 };
    // The same in every language.
    const QString priceLegend = QStringLiteral("Lv1: 30  \u2022  Lv2: 60  \u2022  Lv3: 90");
    QFont legendFont() { return cartoonFont(12, QFont::ExtraBold); }
    // The legend row is the font's line height plus 8 px of padding and 2 px of spacing;
    // legendRect takes those 2 px back off.
    double legendHeight() { return QFontMetricsF(legendFont()).height() + 8 + 2; }
}

TowerDefenseView::TowerDefenseView(const GameBuildContext& context, GameSessionController& session, TowerDefenseConfig config)
    : FamilyView(context, session)
    , legendRow_(legendHeight())
    , config_(std::move(config))
{
    // The engine gets the level-scaled copy, while config_ keeps the unscaled one; the goal pill
    // reads engine.config(), so it shows the scaled target.
    engine_ = std::make_unique<TowerDefenseEngine>(towerDefenseForLevel(config_, sessionLevel()), seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // The engine steps once every tickMs (450 ms).
    startFrameSteps(TowerDefenseEngine::tickMs, [this] { tick(); });
    // The lanes keep their height, so the whole field is scaled to the game area: up where there is room,
    // down where its last lane would be cut.
    const double width = 500 + 24;
    setViewDesignSize(this, QSizeF(width, std::ceil(boardRect(QRectF(0, 0, width, 2000)).bottom() + boardShadow + 12)), true);
}

QRectF TowerDefenseView::contentRect() const { return contentRect(rect()); }

// The content has 12 px margins all round and is at most 500 wide and 2000 high.
QRectF TowerDefenseView::contentRect(const QRectF& area) const { return boundedContent(area, 12, 12, 12, 12, 500, 2000); }

QRectF TowerDefenseView::boardRect() const { return boardRect(rect()); }

QRectF TowerDefenseView::boardRect(const QRectF& area) const
{
    const QRectF content = contentRect(area);
    // From the content's top down: the pill row, an 8 px gap, the legend row, then a 12 px gap.
    const double top = content.top() + pillRow_ + 8 + legendRow_ + 12;
    // The frame takes its border and rims as well as its padding: the board is as much taller than the
    // grass it leaves as that, so the last lane keeps the same margin from the frame as the first.
    const QRectF probe(0, 0, 100, 100);
    // The frame is whatever cartoonBoardContent removes from a 100 x 100 probe, so it follows
    // fieldStyle without repeating its numbers.
    const double frame = probe.height() - cartoonBoardContent(probe, fieldStyle).height();
    // With 5 lanes the grass is 2 * 6 + 5 * 56 = 292 px tall, plus the frame.
    const double height = frame + 2 * inset + config_.lanes * (laneHeight + 2 * laneGap);
    return QRectF(content.left(), top, content.width(), height);
}

QRectF TowerDefenseView::legendRect() const
{
    const QRectF content = contentRect();
    // The pill is the legend's text advance plus 12 px on each side, centred on the content.
    const double width = QFontMetricsF(legendFont()).horizontalAdvance(priceLegend) + 24;
    return QRectF(content.center().x() - width / 2, content.top() + pillRow_ + 8, width, legendRow_ - 2);
}

QRectF TowerDefenseView::fieldRect() const { return cartoonBoardContent(boardRect(), fieldStyle); }

QRectF TowerDefenseView::laneRect(int lane) const
{
    const QRectF inner = fieldRect().adjusted(inset, inset, -inset, -inset);
    // Lane n's top is inner.top() + n * 56 + 4; lane 2, for example, starts 116 px below the inner
    // top.
    return QRectF(inner.left(), inner.top() + lane * (laneHeight + 2 * laneGap) + laneGap, inner.width(), laneHeight);
}

QRectF TowerDefenseView::turretRect(int lane) const
{
    const QRectF row = laneRect(lane);
    // The turret is a fixed 64 px box at the lane's left end, as tall as the lane.
    return QRectF(row.left(), row.top(), turretWidth, laneHeight);
}

QRectF TowerDefenseView::stripRect(int lane) const
{
    const QRectF row = laneRect(lane);
    // The strip starts 72 px right of the lane's left edge: the turret's 64 plus the 8 px gap.
    return row.adjusted(turretWidth + stripGap, 0, 0, 0);
}

QRectF TowerDefenseView::cellRect(int lane, int distance) const
{
    const QRectF strip = stripRect(lane);
    // Each cell is a sixth of the strip. Distance 1 is the leftmost cell, next to the turret, and
    // distance 6, where enemies enter, is the rightmost.
    const double width = strip.width() / TowerDefenseEngine::cells;
    return QRectF(strip.left() + (distance - 1) * width, strip.top(), width, strip.height());
}

int TowerDefenseView::turretAt(QPointF point) const
{
    // -1 means the point is on no turret; upgrade() ignores negative lanes, so a click there does
    // nothing.
    for (int lane = 0; lane < config_.lanes; ++lane)
        if (turretRect(lane).contains(point))
            return lane;
    return -1;
}

void TowerDefenseView::tick()
{
    // Each step's score and end state go to the session together with the region that needs
    // repainting.
    engine_->step();
    // A tick repaints only the cells, pills and turrets it changed; the frames between ticks paint nothing.
    reportMove(engine_->score(), engine_->won(), engine_->lost(), changedArea());
}

void TowerDefenseView::upgrade(int lane)
{
    // A purchase changes neither the score nor the session.
    if (lane >= 0 && engine_->upgradeLane(lane))
        update(changedArea());
}

// A click anywhere else maps to -1 and is ignored by upgrade().
void TowerDefenseView::mousePressEvent(QMouseEvent* event) { upgrade(turretAt(event->position())); }

void TowerDefenseView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

QRect TowerDefenseView::cursorArea(int lane) const { return cellCursorReach(turretRect(lane)); }

QRect TowerDefenseView::turretArea(int lane) const { return cellSpriteReach(turretRect(lane), turretBleed); }

QRect TowerDefenseView::cellArea(std::size_t index) const
{
    // The index is laid out as in cellsShown: index 13 is lane 13 / 6 = 2, distance 13 % 6 + 1 =
    // 2.
    return cellSpriteReach(cellRect(int(index) / TowerDefenseEngine::cells, int(index) % TowerDefenseEngine::cells + 1), 0);
}

void TowerDefenseView::keyPressEvent(QKeyEvent* event)
{
    // The turrets stand in one column, a lane to a row.
    if (!playCellKey(*this, cursor_, *event, config_.lanes, 1,
            [this](games::GridCell at) { return cursorArea(at.row); },
            [this](games::GridCell at) { upgrade(at.row); }))
        QWidget::keyPressEvent(event);
}

std::vector<FamilyPill> TowerDefenseView::hudPills() const
{
    const TowerDefenseEngine& engine = *engine_;
    return { { l10n::toQString(texts().hudHp()) + QStringLiteral(": ") + QString::number(engine.hp()), argb(0xFFFEE2E2) },
        { l10n::toQString(texts().hudGold()) + QStringLiteral(": ") + QString::number(engine.gold()), argb(0xFFFACC15) },
        { l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore),
            argb(0xFFFEF9C3) } };
}

QString TowerDefenseView::hudText() const
{
    QString text;
    // The pill texts are joined with QChar(1) between them, so the string can be compared with
    // paintedHud_ to tell whether any pill's text changed.
    for (const FamilyPill& pill : hudPills())
        text += pill.text + QChar(1);
    return text;
}

QRect TowerDefenseView::hudBand() const
{
    const QRectF content = contentRect();
    // The band spans the whole view width and reaches 2 px above and below the pill row.
    return QRectF(0, content.top() - 2, width(), pillRow_ + 4).toAlignedRect();
}

QRect TowerDefenseView::hudArea(const std::vector<FamilyPill>& pills) const
{
    // Only the pills' own box: a band across the view would have the stage take the whole width again at
    // every kill and every purchase.
    const QRectF content = contentRect();
    const double width = pillRowWidth(pills, pillGap);
    return paintedBox(QRectF(content.center().x() - width / 2, content.top(), width, pillRow_));
}

std::vector<int> TowerDefenseView::cellsShown() const
{
    // There is one entry per cell, lane by lane, each 0 (empty) until an enemy fills it.
    std::vector<int> shown(std::size_t(config_.lanes * TowerDefenseEngine::cells), 0);
    for (const TdEnemy& enemy : engine_->enemies()) {
        // Enemies set through setEnemies may lie outside the grid; those have no cell and are
        // skipped.
        if (enemy.lane < 0 || enemy.lane >= config_.lanes || enemy.distance < 1 || enemy.distance > TowerDefenseEngine::cells)
            continue;
        // Only the first enemy of a cell shows.
        int& cell = shown[std::size_t(enemy.lane * TowerDefenseEngine::cells + enemy.distance - 1)];
        // Taking max with 1 keeps an occupied cell non-zero even when its enemy's hp is 0 or
        // below, so it never reads as empty.
        if (cell == 0)
            cell = std::max(1, enemy.hp);
    }
    return shown;
}

QRegion TowerDefenseView::changedArea() const
{
    QRegion dirty;
    // The old area and the new one are both dirtied, since a change in text can make the row
    // narrower or wider.
    if (hudText() != paintedHud_)
        dirty += paintedHudArea_ | hudArea(hudPills());
    dirty += changedParts(paintedLevels_, engine_->turretLevels(), [this](std::size_t lane) { return turretArea(int(lane)); });
    dirty += changedParts(paintedCells_, cellsShown(), [this](std::size_t i) { return cellArea(i); });
    return dirty;
}

void TowerDefenseView::paintEvent(QPaintEvent* event)
{
    const QRegion& exposed = event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TowerDefenseEngine& engine = *engine_;
    const QRectF content = contentRect();
    const QRectF board = boardRect();
    const QColor ink = argb(0xFF0F172A);

    // The price legend, the field and its lane strips stand still, kept as one picture of the part of the
    // view they cover; the turrets change only with a purchase and the cells with a tick, each copied from a
    // picture per look, so a whole repaint copies pictures and a tick repaints only the cells it changed.
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const QRectF legend = legendRect();
    // The still picture spans from the legend's top to the board's bottom. It is widened by 1 px
    // on each side, 3 px above, and the shadow plus 1 px below. It is keyed by isDark() alone, so
    // it is only redrawn when the colour scheme flips.
    still_.paint(painter, QRectF(board.left(), legend.top(), board.width(), board.bottom() - legend.top()).adjusted(-1, -3, 1, boardShadow + 1),
        quint64(isDark()), [&](QPainter& p) {
            SurfaceStyle legendStyle;
            legendStyle.color = QColor(Qt::white);
            legendStyle.borderWidth = 1.6;
            legendStyle.depth = 2;
            paintCartoonSurface(p, legend, legendStyle, false);
            p.setFont(legendFont());
            p.setPen(argb(0xFF475569));
            p.drawText(legend, Qt::AlignCenter, priceLegend);

            const QRectF inner = paintCartoonBoard(p, board, fieldStyle, isDark());
            paintArena(p, inner, 14, { argb(0xFF22C55E), argb(0xFF86EFAC), argb(0xFFBAE6FD), argb(0xFF38BDF8), 0.14, { .isGrass = true } });
            for (int lane = 0; lane < config_.lanes; ++lane) {
                const QPainterPath strip = roundedRectPath(stripRect(lane), 12);
                p.fillPath(strip, withOpacity(Qt::white, 0.42));
                p.strokePath(strip, QPen(withOpacity(ink, 0.25), 1.5));
            }
        });

    // The pills are only repainted when the exposed region touches their band. The text and box
    // painted are recorded so that changedArea can tell when they go stale.
    if (exposed.intersects(hudBand())) {
        const std::vector<FamilyPill> pills = hudPills();
        pills_.paint(painter, content.center().x(), content.top(), pills, pillGap, layoutDirection() == Qt::RightToLeft);
        paintedHud_ = hudText();
        paintedHudArea_ = hudArea(pills);
    }

    // resize keeps the entries already recorded and only fills new lanes with -1.
    paintedLevels_.resize(std::size_t(config_.lanes), -1);
    for (int lane = 0; lane < config_.lanes; ++lane) {
        if (!exposed.intersects(turretArea(lane)))
            continue;
        const int level = engine.turretLevels()[std::size_t(lane)];
        // A level is recorded only for lanes actually repainted, so an unexposed lane that changed
        // still differs from its record and shows up in changedArea.
        paintedLevels_[std::size_t(lane)] = level;
        // The sprite key holds the level, accent colour and icon, so each look of a turret is
        // drawn once and then copied.
        drawCellSprite(painter, QStringLiteral("td_turret:%1:%2:%3").arg(level).arg(config_.accentColor).arg(QString::fromStdString(config_.icon)),
            turretRect(lane), turretBleed, [&](QPainter& p, const QRectF& box) { paintTurret(p, box, level); }, ratio);
    }

    const std::vector<int> cells = cellsShown();
    // The cell records follow the turrets' rule: new entries start at -1, and only exposed cells
    // are updated.
    paintedCells_.resize(cells.size(), -1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int lane = int(i) / TowerDefenseEngine::cells, distance = int(i) % TowerDefenseEngine::cells + 1;
        if (!exposed.intersects(cellArea(i)))
            continue;
        paintedCells_[i] = cells[i];
        // An empty cell records 0 and draws nothing: the still picture beneath already shows the
        // bare strip.
        if (cells[i] > 0)
            drawCellSprite(painter, QStringLiteral("td_enemy:%1:%2").arg(cells[i]).arg(QString::fromStdString(config_.enemyIcon)),
                cellRect(lane, distance), 0, [&](QPainter& p, const QRectF& box) { paintEnemy(p, box, cells[i]); }, ratio);
    }

    // The row is checked against the lane count before the cursor's ring is painted.
    if (cursor_ && cursor_->row < config_.lanes && exposed.intersects(cursorArea(cursor_->row)))
        paintCellCursor(painter, turretRect(cursor_->row), 12);
}

void TowerDefenseView::paintTurret(QPainter& painter, const QRectF& box, int level) const
{
    const QColor ink = argb(0xFF0F172A);
    const QRectF turret = box.adjusted(0, 0, 0, -3.5);
    // A level-0 turret uses a fixed pale fill with ink text; any bought level uses the accent
    // colour with white text.
    paintCartoonBlock(painter, turret, { level > 0 ? argb(config_.accentColor) : argb(0xFFE2E8F0), 12, 3.5, 2 });
    const QColor fore = level > 0 ? QColor(Qt::white) : ink;
    paintFamilySymbol(painter, QRectF(turret.center().x() - 9, turret.top() + 4, 18, 18), config_.icon, fore);
    painter.setFont(cartoonFont(11, QFont::Black));
    painter.setPen(fore);
    // The level label sits 23 px below the block's top, under the 18 px symbol that starts 4 px
    // down.
    painter.drawText(QRectF(turret.left(), turret.top() + 23, turret.width(), turret.height() - 24),
        Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Lv") + QString::number(level));
}

void TowerDefenseView::paintEnemy(QPainter& painter, const QRectF& cellBox, int hp) const
{
    const QColor ink = argb(0xFF0F172A);
    const QRectF cell = cellBox.adjusted(3, 3, -3, -3);
    const double side = std::min(cell.width(), cell.height());
    // The enemy block is as wide as the cell is tall (or narrower, when the cell is narrow) and
    // centred across the cell.
    const QRectF block(cell.center().x() - side / 2, cell.top(), side, cell.height());
    paintIconBlock(painter, block, argb(0xFFEF4444), 3, 1.8, config_.enemyIcon, 18);
    // The hit point badge appears only above 1. It sits in the block's bottom-right corner, as
    // wide as its text plus 6 px.
    if (hp > 1) {
        const QString label = QString::number(hp);
        const QFont small = cartoonFont(9, QFont::Black);
        const double w = QFontMetricsF(small).horizontalAdvance(label) + 6, h = QFontMetricsF(small).height();
        const QRectF box(block.right() - 2 - w, block.bottom() - 3 - 1 - h, w, h);
        painter.fillPath(roundedRectPath(box, 6), ink);
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label);
    }
}

} // namespace tavlorin::families
