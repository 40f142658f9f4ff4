// The ball sort playing view and its icon.
#include "games/ball_sort/ui/ball_sort_view.h"

#include "games/common/ui/device_pictures.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"

#include <nlohmann/json.hpp>

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace tavlorin {
namespace {
    // headroom is the space above each glass where a lifted ball is drawn, centred at half of it,
    // 16 above the rim; it is also passed to SortTubesView below.
    constexpr double headroom = 32, glassPadding = 4, ballMargin = 2;

    void paintBall(QPainter& painter, QPointF center, int color)
    {
        // The radius is 0.46 × 28 ≈ 12.9, just inside the 28-wide ball box.
        Cartoon3D::drawSphere(painter, center, sortTubeColor(color), 0.46 * BallSortView::ballBox);
    }
} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

BallSortIcon::BallSortIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF8B5CF6), QColor::fromRgba(0xFF06B6D4), size, parent)
{
}

void BallSortIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double s = tile.width(), padding = 0.14 * s, d = 0.26 * s;
    const QRectF area = tile.adjusted(padding, padding, -padding, -padding);
    // Two balls of side d sit in each direction, and the room left over is split into three equal
    // gaps. For a 44 tile: padding 6.16, d 11.44, area 31.68, gap (31.68 − 22.88) / 3 ≈ 2.93.
    const double gapX = (area.width() - 2 * d) / 3, gapY = (area.height() - 2 * d) / 3;
    const QRgb balls[2][2] = { { 0xFFFDE047, 0xFFFB7185 }, { 0xFF34D399, 0xFF60A5FA } };
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 2; ++b) {
            const QRectF ball(area.left() + gapX + c * (d + gapX), area.top() + gapY + b * (d + gapY), d, d);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(balls[c][b]));
            painter.drawEllipse(ball);
            painter.setPen(QPen(Qt::white, 1.2));
            painter.setBrush(Qt::NoBrush);
            // The ring is inset by half its 1.2 pen width, so the white outline stays inside the
            // filled disc.
            painter.drawEllipse(ball.adjusted(0.6, 0.6, -0.6, -0.6));
        }
}

// ---- view ----------------------------------------------------------------------------------------------

BallSortView::BallSortView(const GameBuildContext& context, GameSessionController& session)
    : SortTubesView(context, session, { QSizeF(50, 144), headroom, 14, 18, 16, false })
{
    start(true);
}

BallSortView::~BallSortView() = default;

void BallSortView::buildFreshEngine()
{
    engine_ = std::make_unique<BallSortEngine>(
        engineDifficulty(session().difficulty()), BallSortEngine::Options { .seed = engineSeed(session()) });
}

std::optional<nlohmann::json> BallSortView::restoreEngine(const nlohmann::json& save)
{
    // The session's score stays as it is until the next move.
    auto restored = BallSortEngine::fromJson(save, engineDifficulty(session().difficulty()));
    // On failure engine_ is left as it was, and the caller gets nullopt.
    if (!restored)
        return std::nullopt;
    engine_ = std::make_unique<BallSortEngine>(std::move(*restored));
    // The engine's own JSON is returned, not the input, so keys the engine ignores are dropped.
    return engine_->toJson();
}

nlohmann::json BallSortView::saveState() const { return engine_->toJson(); }

QPointF BallSortView::ballCenter(int tube, int slot) const
{
    const QRectF glass = glassRect(tube);
    const int count = int(engine_->tubes()[std::size_t(tube)].size());
    // Only the top ball of the selected tube is lifted; the other balls keep their slot positions.
    if (selectedTube() == tube && slot == count - 1)
        return { glass.center().x(), glass.top() - headroom / 2 };
    const double step = ballBox + 2 * ballMargin;
    // Slot 0 sits 4 + 2 + 14 = 20 above the glass bottom, and each slot above it is 28 + 4 = 32
    // higher, so slot 2 is 84 above the bottom.
    return { glass.center().x(), glass.bottom() - glassPadding - ballMargin - ballBox / 2 - slot * step };
}

void BallSortView::paintTube(QPainter& painter, int index, const QRectF& column) const
{
    // The glass, picked up or not, and each colour of ball are pictures made once per size and device scale.
    const QRectF glass(column.left(), column.bottom() - look().glass.height(), column.width(), look().glass.height());
    const bool selected = selectedTube() == index;
    const QRectF box(QPointF(0, 0), glass.size());
    // The sprite key holds the selected flag and the size, so each variant is drawn once and then
    // reused; the bounds reach past the glass by 2 on each side and by 5 below.
    drawSprite(painter, QStringLiteral("ball_sort_glass:%1:%2x%3").arg(selected).arg(box.width()).arg(box.height()),
        glass.topLeft(), box.adjusted(-2, -2, 2, 5),
        [&](QPainter& p) {
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, withOpacity(Qt::white, 0.9));
            fill.setColorAt(0.5, withOpacity(QColor::fromRgba(0xFFDBEAFE), 0.7));
            fill.setColorAt(1, withOpacity(Qt::white, 0.85));
            paintTubeGlass(p, box, fill, selected, 3.5);
        },
        spriteRatio());
    const auto& tube = engine_->tubes()[std::size_t(index)];
    const double r = 0.46 * ballBox;
    for (int slot = 0; slot < int(tube.size()); ++slot) {
        const int color = tube[std::size_t(slot)];
        // Every ball has the same size, so the key needs only the colour; the bounds, 4.2r wide
        // and 2.8r tall, reach beyond the ball, 1.6r below its centre.
        drawSprite(painter, QStringLiteral("ball_sort_ball:%1").arg(color), ballCenter(index, slot),
            QRectF(-2.1 * r, -1.2 * r, 4.2 * r, 2.8 * r), [&](QPainter& p) { paintBall(p, QPointF(0, 0), color); },
            spriteRatio());
    }
}

} // namespace tavlorin
