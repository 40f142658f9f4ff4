// The water sort playing view and its icon.
#include "games/water_sort/ui/water_sort_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/status_chip.h"
#include "shared/rendering/cartoon_style.h"

#include <nlohmann/json.hpp>

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>

namespace tavlorin {
namespace {

    // lift is how many pixels the selected tube rises; glassPadding insets the water from the
    // glass; slotGap separates layers; glassShadow is the depth of the shadow below the glass,
    // which tubeBounds adds.
    constexpr double lift = 14, glassPadding = 3, slotGap = 1, glassShadow = 4;

    // Every pixel a tube drawn into `glass` may touch: the glass, the water and the shine inside it, and the
    // glass's hard shadow below.
    QRectF tubeBounds(const QRectF& glass) { return paintedBounds(glass.adjusted(0, 0, 0, glassShadow)); }
    // slots_ is one flat list with capacity entries per tube, so slot s of tube t is at t *
    // capacity + s.
    constexpr int capacity = games::SortTubeBoard::capacity;

    // Keeps hue, saturation and alpha but sets lightness to 0.65, so the top of each layer's
    // gradient is a lighter tint of a dark colour and a slightly darker one of a very pale colour.
    QColor lightTop(const QColor& color)
    {
        QColor hsl = color.toHsl();
        return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), 0.65, hsl.alphaF());
    }

} // namespace

// ---- icon ------------------------------------------------------------------------------------------------

WaterSortIcon::WaterSortIcon(int size, QWidget* parent)
    : GameIconTile(QColor::fromRgba(0xFF0EA5E9), QColor::fromRgba(0xFF6366F1), size, parent)
{
}

void WaterSortIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    const double s = tile.width(), padding = 0.16 * s, w = 0.24 * s;
    const QRectF area = tile.adjusted(padding, padding, -padding, -padding);
    // The two tubes and three equal gaps fill the padded area; for a 44 px tile, padding is 7.04,
    // w is 10.56, the area is 29.92 wide and each gap is (29.92 - 21.12) / 3 ≈ 2.93.
    const double gap = (area.width() - 2 * w) / 3;
    const QRgb bands[2][2] = { { 0xFFFDE047, 0xFFFB7185 }, { 0xFF34D399, 0xFF38BDF8 } };
    for (int t = 0; t < 2; ++t) {
        const QRectF tube(area.left() + gap + t * (w + gap), area.top(), w, area.height());
        const QPainterPath glass = tubeGlassPath(tube, 3, 10);
        painter.fillPath(glass, withOpacity(Qt::white, 0.22));
        painter.save();
        painter.setClipPath(glass);
        // Two bands, each 34% of the height, are stacked from the bottom, so the top 32% of each
        // tube stays empty.
        const double band = tube.height() * 0.34;
        painter.fillRect(QRectF(tube.left(), tube.bottom() - 2 * band, w, band), QColor::fromRgba(bands[t][0]));
        painter.fillRect(QRectF(tube.left(), tube.bottom() - band, w, band), QColor::fromRgba(bands[t][1]));
        painter.restore();
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The outline is inset by half the pen width, so the 1.5 px stroke lies inside the glass
        // shape.
        painter.drawPath(tubeGlassPath(tube.adjusted(0.75, 0.75, -0.75, -0.75), 3, 10));
    }
}

// ---- view ----------------------------------------------------------------------------------------------

WaterSortView::WaterSortView(const GameBuildContext& context, GameSessionController& session)
    : SortTubesView(context, session, { QSizeF(54, 148), lift, 16, 22, 14, true })
    , movesLabel_(l10n::toQString(viewTexts(context).gameMoves()))
    , driver_(this, [this] { return isAnimating(); })
{
    start(true);
}

WaterSortView::~WaterSortView() = default;

void WaterSortView::buildFreshEngine()
{
    // A fresh engine starts at level 1 with the session's difficulty and seed.
    engine_ = std::make_unique<WaterSortEngine>(
        engineDifficulty(session().difficulty()), WaterSortEngine::Options { .seed = engineSeed(session()) });
}

std::optional<nlohmann::json> WaterSortView::restoreEngine(const nlohmann::json& save)
{
    auto restored = WaterSortEngine::fromJson(save, engineDifficulty(session().difficulty()));
    if (!restored)
        return std::nullopt;
    engine_ = std::make_unique<WaterSortEngine>(std::move(*restored));
    // The score is reported as soon as a save is read, before any move is made.
    session().updateScore(engine_->calculateScore());
    return engine_->toJson();
}

nlohmann::json WaterSortView::saveState() const { return engine_->toJson(); }

bool WaterSortView::isAnimating() const
{
    const qint64 now = driver_.now();
    // The driver was given this method as its check, so frames keep coming while any layer is
    // filling or draining, any tube is rising or falling, or a stream is pouring.
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.fill.isRunning(now); })
        || std::any_of(lifts_.begin(), lifts_.end(), [&](const AnimatedDouble& l) { return l.isRunning(now); })
        || (pour_ && pour_->stream.isRunning(now));
}

double WaterSortView::slotFill(int tube, int slot) const
{
    return slots_.at(std::size_t(tube * capacity + slot)).fill.value(driver_.now());
}

double WaterSortView::tubeLift(int tube) const { return lifts_.at(std::size_t(tube)).value(driver_.now()); }

void WaterSortView::boardChanged(bool animate, std::optional<std::pair<int, int>> move)
{
    const auto& tubes = engine_->tubes();
    const qint64 now = driver_.now();
    // A full rebuild happens when animation is not asked for or the number of tubes changed: every
    // layer snaps to full, each tube's lift jumps to match the current selection, and any pour in
    // flight is dropped.
    if (!animate || slots_.size() != tubes.size() * capacity) {
        slots_.assign(tubes.size() * capacity, Slot {});
        lifts_.clear();
        for (std::size_t t = 0; t < tubes.size(); ++t)
            lifts_.emplace_back(selectedTube() == int(t) ? lift : 0, liftMs, curves::easeOut);
        pour_.reset();
        for (std::size_t t = 0; t < tubes.size(); ++t)
            for (std::size_t s = 0; s < std::min<std::size_t>(tubes[t].size(), capacity); ++s)
                slots_[t * capacity + s] = { AnimatedDouble(1, slotMs), tubes[t][s] };
        update();
        return;
    }
    for (std::size_t t = 0; t < tubes.size(); ++t) {
        for (std::size_t s = 0; s < capacity; ++s) {
            Slot& slot = slots_[t * capacity + s];
            const bool filled = s < tubes[t].size();
            // The colour is only written for filled slots, so a slot that is draining keeps the
            // colour of the layer that left it.
            if (filled)
                slot.color = tubes[t][s];
            // The target is only changed when it differs, so a fill or drain already under way is
            // not restarted.
            if (slot.fill.target() != (filled ? 1 : 0))
                slot.fill.setTarget(filled ? 1 : 0, now);
        }
    }
    if (move) {
        const auto& target = tubes[std::size_t(move->second)];
        // After the pour, the target's top layer is the colour just poured; an empty target gives
        // colour 0, which paintAboveTubes does not draw.
        pour_ = Pour { move->first, move->second, target.empty() ? 0 : target.back() };
        pour_->stream.start(now);
    }
    driver_.kick();
}

void WaterSortView::selectionChanged()
{
    const qint64 now = driver_.now();
    for (std::size_t t = 0; t < lifts_.size(); ++t) {
        // Only the selected tube aims for the full lift; every other tube aims for 0.
        const double target = selectedTube() == int(t) ? lift : 0;
        if (lifts_[t].target() != target)
            lifts_[t].setTarget(target, now);
    }
    driver_.kick();
}

QString WaterSortView::chipText() const
{
    return QStringLiteral("🧪 %1: %2").arg(movesLabel_).arg(engine_->moves());
}

double WaterSortView::headerHeight() const { return statusChipHeight() + 10; }

void WaterSortView::paintHeader(QPainter& painter, const QRectF& area) const
{
    const QString text = chipText();
    const QRectF chip = statusChipRect(text, area.center().x(), area.top());
    const QRectF box(QPointF(0, 0), chip.size());
    // The sprite key holds the text and the size, so a new move count or a resized chip gives a
    // different picture.
    drawSprite(painter, QStringLiteral("water_sort_chip:%1:%2x%3").arg(text).arg(box.width()).arg(box.height()), chip.topLeft(),
        statusChipBounds(box), [&](QPainter& p) { paintStatusChip(p, box, text); }, spriteRatio());
}

void WaterSortView::paintTube(QPainter& painter, int index, const QRectF& column) const
{
    // lifts_ can be shorter than the tube list before the first boardChanged, so such a tube is
    // drawn unraised.
    const double raised = index < int(lifts_.size()) ? tubeLift(index) : 0;
    const QRectF glass(column.left(), column.bottom() - look().glass.height() - raised, column.width(),
        look().glass.height());
    const bool selected = selectedTube() == index;
    const QRectF box(QPointF(0, 0), glass.size());
    const QRectF inner = box.adjusted(glassPadding, glassPadding, -glassPadding, -glassPadding);
    // The slots share the inner height after the gaps between them; for example, an inner height
    // of 100 with four slots gives (100 - 3) / 4 = 24.25 px each.
    const double slotHeight = (inner.height() - (capacity - 1) * slotGap) / capacity;
    const qint64 now = driver_.now();
    // The levels shown, and whether any of them is still rising or falling.
    std::array<std::pair<int, double>, capacity> levels {};
    bool settled = true;
    QString contents;
    for (int s = 0; s < capacity; ++s) {
        const std::size_t at = std::size_t(index * capacity + s);
        // slots_ can be shorter than the board before the first boardChanged; the missing levels
        // stay empty and are not drawn.
        if (at >= slots_.size())
            break;
        const Slot& slot = slots_[at];
        // Clamping keeps each drawn layer within one slot's height.
        levels[std::size_t(s)] = { slot.color, std::clamp(slot.fill.value(now), 0.0, 1.0) };
        settled = settled && !slot.fill.isRunning(now);
        // The colour and level of every slot go into the sprite key, so any change in the water
        // gives a new picture.
        contents += QStringLiteral(":%1/%2").arg(slot.color).arg(levels[std::size_t(s)].second);
    }
    // A tube at rest, glass and water, is one picture per contents, selection and size; one whose water is
    // moving is painted as it stands.
    const auto paint = [&](QPainter& p) {
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, withOpacity(Qt::white, 0.9));
        fill.setColorAt(1, withOpacity(QColor::fromRgba(0xFFBAE6FD), 0.65));
        paintTubeGlass(p, box, fill, selected, glassShadow);
        p.save();
        p.setClipPath(tubeGlassPath(inner, 6, 21), Qt::IntersectClip);
        // Partly filled slots stack on one another, so a pour reads as one level rising or falling.
        double bottom = inner.bottom();
        for (const auto& [color, level] : levels) {
            // Empty slots and slots with colour 0 take no height in the stack.
            if (level <= 0 || color == 0)
                continue;
            const QRectF full(inner.left(), bottom - slotHeight, inner.width(), slotHeight);
            const QColor shade = sortTubeColor(color);
            QLinearGradient liquid(full.topLeft(), full.bottomLeft());
            liquid.setColorAt(0, lightTop(shade));
            liquid.setColorAt(1, shade);
            // Each layer fills from the bottom of its slot box, up to its level.
            p.fillRect(QRectF(full.left(), bottom - slotHeight * level, full.width(), slotHeight * level), liquid);
            // The next layer starts on top of this one, so a half-drained slot lowers every layer
            // above it by half a slot plus half a gap.
            bottom -= level * (slotHeight + slotGap);
        }
        p.restore();
        const QRectF strip(box.left() + 4, box.top() + 6, 5, box.height() - 6 - 14);
        p.fillPath(roundedRectPath(strip, pillRadius), withOpacity(Qt::white, 0.38));
    };
    if (settled) {
        drawSprite(painter, QStringLiteral("water_sort_tube:%1:%2x%3%4").arg(selected).arg(box.width()).arg(box.height()).arg(contents),
            glass.topLeft(), tubeBounds(box), paint, spriteRatio());
        return;
    }
    painter.save();
    painter.translate(glass.topLeft());
    paint(painter);
    painter.restore();
}

void WaterSortView::paintAboveTubes(QPainter& painter) const
{
    const qint64 now = driver_.now();
    // Nothing is drawn when no pour is running, when its stream has finished, or when the poured
    // colour is 0.
    if (!pour_ || !pour_->stream.isRunning(now) || pour_->color == 0)
        return;
    const double t = pour_->stream.value(now);
    // The stream leaves from the source glass at its current lift, but lands in the target glass
    // where it stands.
    const QRectF from = glassRect(pour_->from).translated(0, -tubeLift(pour_->from));
    const QRectF to = glassRect(pour_->to);
    const QPointF mouth(from.center().x(), from.top() + 2);
    // The landing point sinks into the target by up to 40% of the glass height as t runs from 0 to
    // 1.
    const QPointF landing(to.center().x(), to.top() + 6 + t * to.height() * 0.4);
    // The control point sits 36 px above the higher end, so the stream arcs over the gap between
    // the tubes.
    const QPointF arc((mouth.x() + landing.x()) / 2, std::min(mouth.y(), landing.y()) - 36);
    QPainterPath stream(mouth);
    stream.quadTo(arc, landing);
    // Over the pour, the stream fades from full opacity to 40% and thins from 7 px to 3.5 px.
    QPen pen(withOpacity(sortTubeColor(pour_->color), 1.0 - 0.6 * t), 7 * (1.0 - 0.5 * t));
    pen.setCapStyle(Qt::RoundCap);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stream);
    painter.restore();
}

} // namespace tavlorin
