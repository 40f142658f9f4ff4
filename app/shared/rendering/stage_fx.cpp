// The celebration effects of the game stage: sparks, press ripples and floating score pills, their
// simulation, their painting, and the stage's 3-D transform.
#include "shared/rendering/stage_fx.h"

#include "shared/rendering/animation.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/plane_transform.h"
#include "shared/rendering/worker_pool.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMatrix4x4>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace tavlorin {

namespace {
    using std::numbers::pi;

    double fadeOut(double t) { return t < 0.7 ? 1.0 : std::clamp(1.0 - (t - 0.7) / 0.3, 0.0, 1.0); }

    using matrix3d::perspective;
    using matrix3d::rotationX;
    using matrix3d::rotationY;
    using matrix3d::scaleXY;

    template <typename T> void ageAndDrop(std::vector<T>& items, double dt)
    {
        for (auto& item : items)
            item.age += dt;
        std::erase_if(items, [](const T& item) { return item.age >= item.life; });
    }

    QPixmap drawScorePopPicture(const StageScorePop& pop, qreal ratio)
    {
        const QFont font = cartoonFont(15, QFont::Black);
        const QFontMetricsF metrics(font);
        const double border = 2.2, lineBox = 15 * 1.1;
        const QSizeF pill(std::max(72.0, metrics.horizontalAdvance(pop.text) + 24 + 2 * border), lineBox + 10 + 2 * border);
        QPixmap picture((QSizeF(pill.width(), pill.height() + 3) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintCartoonShape(p, { QRectF(QPointF(0, 0), pill), pillRadius, pop.color, border, inkQColor, 3, inkQColor });
        p.setFont(font);
        p.setPen(inkQColor);
        p.drawText(QRectF(QPointF(0, 0), pill), Qt::AlignCenter, pop.text);
        return picture;
    }

    // A game that scores steadily shows the same few pills again and again ("🔥 +10 ×9"), and laying out a
    // text with an emoji costs more than the rest of a frame's effects together: the pictures are kept for
    // every stage, a few dozen at most.
    QPixmap scorePopPicture(const StageScorePop& pop, qreal ratio)
    {
        // Never destroyed: pictures must not outlive the application object, as a static would at exit.
        static auto& pictures = *new QHash<QString, QPixmap>;
        const QString key = QStringLiteral("%1|%2|%3").arg(pop.color.rgba(), 8, 16).arg(ratio).arg(pop.text);
        if (const auto found = pictures.constFind(key); found != pictures.constEnd())
            return *found;
        if (pictures.size() >= 48)
            pictures.clear();
        return *pictures.insert(key, drawScorePopPicture(pop, ratio));
    }
}

StageEffects::StageEffects() : random_(std::random_device {}()) { }

StageEffects::StageEffects(unsigned seed) : random_(seed) { }

QColor StageEffects::paletteColor()
{
    const auto index = std::uniform_int_distribution<int>(0, std::size(stageEffectPalette) - 1)(random_);
    return QColor::fromRgba(stageEffectPalette[index]);
}

QPointF scoreBurstAnchor(QPointF origin, QSizeF stageSize)
{
    const double w = stageSize.width(), h = stageSize.height();
    return { std::clamp(origin.x(), 68.0, std::max(68.0, w - 68)), std::clamp(origin.y(), 48.0, std::max(64.0, h - 48)) };
}

QString scorePopText(int gain, int combo)
{
    if (combo >= 3)
        return QStringLiteral("🔥 +%1 ×%2").arg(gain).arg(combo);
    if (gain >= 100)
        return QStringLiteral("★ +%1").arg(gain);
    return QStringLiteral("+%1").arg(gain);
}

QColor scorePopColor(int gain, int combo)
{
    return QColor::fromRgba(combo >= 3 || gain >= 100 ? 0xFFF97316 : 0xFFFACC15);
}

// How one kind of spark is thrown: speed, lift, gravity, size, life and spin, each from a uniform draw.
struct SparkRecipe {
    double speedRange, speedBase, lift, gravity, sizeRange, sizeBase, lifeRange, lifeBase, spinX, spinY, spinZ;
};

namespace {
    constexpr SparkRecipe burst { 190, 90, 95, 360, 5.5, 6.5, 0.36, 0.68, 16, 18, 14 };
    constexpr SparkRecipe tap { 95, 55, 30, 280, 4, 5, 0.2, 0.42, 14, 16, 12 };
    constexpr SparkRecipe firework { 210, 110, 120, 310, 6.5, 7.5, 0.55, 1.05, 16, 18, 14 };
    constexpr SparkRecipe recipes[] = { burst, tap, firework };
    constexpr int sparkShapes = 3;
}

void StageEffects::throwSpark(QPointF at, double angle, int shape, const SparkRecipe& recipe)
{
    StageParticle s;
    const double speed = uniform() * recipe.speedRange + recipe.speedBase;
    s.x = at.x();
    s.y = at.y();
    s.vx = std::cos(angle) * speed;
    s.vy = std::sin(angle) * speed - recipe.lift;
    s.gravity = recipe.gravity;
    s.size = uniform() * recipe.sizeRange + recipe.sizeBase;
    s.color = paletteColor();
    s.shape = shape;
    s.life = uniform() * recipe.lifeRange + recipe.lifeBase;
    s.rotX = uniform() * 6;
    s.rotY = uniform() * 6;
    s.rotZ = uniform() * 6;
    s.spinX = (uniform() - 0.5) * recipe.spinX;
    s.spinY = (uniform() - 0.5) * recipe.spinY;
    s.spinZ = (uniform() - 0.5) * recipe.spinZ;
    particles_.push_back(s);
}

void StageEffects::spawnScoreBurst(QPointF origin, int gain, int combo)
{
    const QPointF p = scoreBurstAnchor(origin, stageSize_);
    ++version_;
    if (int(pops_.size()) < StageEffectLimits::pops)
        pops_.push_back({ p, scorePopText(gain, combo), scorePopColor(gain, combo), 0.92, 0, {} });
    const int count = gain >= 120 ? 18 : gain >= 40 ? 12 : 8;
    if (int(particles_.size()) >= StageEffectLimits::burstSparksBelow)
        return;
    for (int i = 0; i < count; ++i) {
        // Two fans of 0.8π, up-left and up-right, chosen by a coin.
        double angle = uniform() * 0.8 * pi - 0.9 * pi;
        if (uniform() < 0.5)
            angle += 0.6 * pi;
        throwSpark(p, angle, i % 3, burst);
    }
}

void StageEffects::spawnTapFx(QPointF position)
{
    ++version_;
    if (int(ripples_.size()) < StageEffectLimits::ripples)
        ripples_.push_back({ position, paletteColor(), 0.38, 0 });
    if (int(particles_.size()) >= StageEffectLimits::tapSparksBelow)
        return;
    for (int i = 0; i < 4; ++i)
        throwSpark(position, uniform() * 2 * pi, i % 2 == 0 ? 1 : 2, tap);
}

void StageEffects::spawnVictoryFireworks()
{
    ++version_;
    const double w = stageSize_.width() > 0 ? stageSize_.width() : 360;
    const double h = stageSize_.height() > 0 ? stageSize_.height() : 480;
    for (QPointF origin : { QPointF(0.25 * w, 0.32 * h), QPointF(0.5 * w, 0.24 * h), QPointF(0.75 * w, 0.32 * h) })
        for (int j = 0; j < 16; ++j)
            throwSpark(origin, uniform() * 2 * pi, j % 3, firework);
}

void StageEffects::step(double dt)
{
    ++version_;
    for (auto& s : particles_) {
        s.age += dt;
        if (s.age >= s.life)
            continue;
        s.x += s.vx * dt;
        s.y += s.vy * dt;
        s.vy += s.gravity * dt;
        s.vx *= 0.985;
        s.rotX += s.spinX * dt;
        s.rotY += s.spinY * dt;
        s.rotZ += s.spinZ * dt;
    }
    std::erase_if(particles_, [](const StageParticle& s) { return s.age >= s.life; });
    ageAndDrop(ripples_, dt);
    ageAndDrop(pops_, dt);
}

void StageEffects::clearSparksAndPops()
{
    ++version_;
    particles_.clear();
    pops_.clear();
}

QPainterPath stageStarPath(double size)
{
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        const double angle = k * pi / 5 - pi / 2;
        const double distance = k % 2 == 0 ? size : 0.46 * size;
        const QPointF vertex(std::cos(angle) * distance, std::sin(angle) * distance);
        if (k == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

namespace {
    constexpr int shadeLevels = 8;

    QPainterPath sparkPath(int shape, double size)
    {
        QPainterPath path;
        if (shape == 0) {
            path.addRoundedRect(QRectF(-0.675 * size, -0.45 * size, 1.35 * size, 0.9 * size), 2.5, 2.5);
        } else if (shape == 1) {
            path = stageStarPath(size);
        } else {
            path.moveTo(0, -size);
            path.lineTo(0.78 * size, 0);
            path.lineTo(0, size);
            path.lineTo(-0.78 * size, 0);
            path.closeSubpath();
        }
        return path;
    }

    double spriteExtent(double size) { return std::ceil(size + 1.5); }
}

namespace {
    quint64 sparkKey(QRgb color, int shape, int pixels, int shade)
    {
        return (quint64(color) << 32) | (quint64(shape & 3) << 24) | (quint64(pixels & 0xFFFF) << 8) | quint64(shade);
    }

    // Paths only, no text: safe on any thread.
    QImage drawSparkSprite(QColor color, int shape, int pixels, int shade, qreal ratio)
    {
        const double size = pixels;
        const double extent = spriteExtent(size);
        QImage sprite(QSize(int(2 * extent * ratio), int(2 * extent * ratio)), QImage::Format_ARGB32_Premultiplied);
        sprite.setDevicePixelRatio(ratio);
        sprite.fill(Qt::transparent);
        QPainter p(&sprite);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(extent, extent);
        const QPainterPath path = sparkPath(shape, size);
        // Turned away from the viewer, a spark darkens towards black.
        p.fillPath(path, lerpColor(Qt::black, color, 0.75 + 0.25 * shade / double(shadeLevels - 1)));
        p.strokePath(path, QPen(withOpacity(inkQColor, 0.85), 1.4));
        return sprite;
    }

    // Pictures of sparks by colour, shape, whole-pixel size and shade, kept for every stage: filling and
    // outlining a path per spark per frame costs far more than drawing its picture.
    struct SparkSprites {
        std::unordered_map<quint64, QImage> images;
        qreal ratio = 0;
    };

    SparkSprites& sparkSprites()
    {
        // Never destroyed: pictures must not outlive the application object, as a static would at exit.
        static auto& sprites = *new SparkSprites;
        return sprites;
    }

    // The pictures drawn ahead on a worker, taken over by the UI thread at its next spark. Nothing of Qt's
    // event machinery is used to hand them over: the program may be closing by the time they are done.
    struct PreparedSparks {
        std::mutex lock;
        SparkSprites sprites;
        std::atomic<bool> ready = false;
        std::atomic<bool> stop = false;
    };

    PreparedSparks& preparedSparks()
    {
        static auto& prepared = *new PreparedSparks;
        return prepared;
    }

    void takePreparedSparks(SparkSprites& sprites)
    {
        PreparedSparks& prepared = preparedSparks();
        if (!prepared.ready.load(std::memory_order_acquire))
            return;
        const std::lock_guard guard(prepared.lock);
        prepared.ready = false;
        if (sprites.images.empty())
            sprites.ratio = prepared.sprites.ratio;
        // Drawn for another pixel ratio than the stages now draw at, they are no use.
        if (prepared.sprites.ratio == sprites.ratio)
            sprites.images.merge(prepared.sprites.images);
        prepared.sprites.images.clear();
    }

    const QImage& sparkSprite(const StageParticle& spark, double cy, qreal ratio)
    {
        SparkSprites& sprites = sparkSprites();
        takePreparedSparks(sprites);
        if (ratio != sprites.ratio || sprites.images.size() >= 4096) {
            sprites.images.clear();
            sprites.ratio = ratio;
        }
        const int pixels = std::max(1, int(std::lround(spark.size)));
        const int shade = int(std::lround(cy * (shadeLevels - 1)));
        const quint64 key = sparkKey(spark.color.rgba(), spark.shape, pixels, shade);
        auto found = sprites.images.find(key);
        if (found != sprites.images.end())
            return found->second;
        return sprites.images.emplace(key, drawSparkSprite(spark.color, spark.shape, pixels, shade, ratio)).first->second;
    }

    // What each effect may cover, in stage coordinates, with room to spare.
    QRectF rippleReach(const StageRipple& ripple) { return QRectF(ripple.center - QPointF(48, 48), QSizeF(96, 96)); }

    QRectF sparkReach(const StageParticle& s)
    {
        const double reach = 1.5 * spriteExtent(std::max(1.0, double(std::lround(s.size)))) + 2;
        return QRectF(s.x - reach, s.y - reach, 2 * reach, 2 * reach);
    }

    // A pill rises 64 above its anchor, overshoots its size on the way in and turns in perspective.
    QRectF popReach(const StageScorePop& pop)
    {
        const QSizeF size = pop.picture.isNull() ? QSizeF(200, 60) : QSizeF(pop.picture.deviceIndependentSize());
        return QRectF(pop.position - QPointF(54 + 40, 24 + 64 + 40), size + QSizeF(80, 64 + 80));
    }

    bool reaches(const QRectF& reach, const QRectF& area) { return area.isNull() || reach.intersects(area); }
}

void StageEffects::paintEffects(QPainter& p, const QRectF& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setBrush(Qt::NoBrush);
    const qreal ratio = painterPixelRatio(p);
    const qreal opacity = p.opacity();
    for (const auto& ripple : ripples_) {
        if (!reaches(rippleReach(ripple), area))
            continue;
        const double t = std::clamp(ripple.age / 0.38, 0.0, 1.0);
        const double rho = 34 * curves::easeOutCubic(t) + 8;
        const double width = (1 - 0.6 * t) * 3.2;
        // A see-through stroke sends the raster engine down its slowest path; an opaque ring drawn
        // aside and laid down at the ripple's opacity looks the same for much less.
        const double half = rho + width;
        const QSize pixels(int(std::ceil(2 * half * ratio)) + 2, int(std::ceil(2 * half * ratio)) + 2);
        if (rippleScratch_.width() < pixels.width() || rippleScratch_.height() < pixels.height())
            rippleScratch_ = QImage(pixels.expandedTo(QSize(96, 96) * ratio), QImage::Format_ARGB32_Premultiplied);
        QImage ring(rippleScratch_.bits(), pixels.width(), pixels.height(), int(rippleScratch_.bytesPerLine()),
            QImage::Format_ARGB32_Premultiplied);
        ring.fill(Qt::transparent);
        {
            QPainter rp(&ring);
            rp.setRenderHint(QPainter::Antialiasing);
            rp.scale(ratio, ratio);
            rp.setPen(QPen(ripple.color, width));
            rp.drawEllipse(QPointF(half, half), rho, 0.825 * rho);
        }
        ring.setDevicePixelRatio(ratio);
        p.setOpacity(opacity * (1 - t) * 0.65);
        p.drawImage(ripple.center - QPointF(half, half), ring);
    }
    // The pictures carry their own smooth edges; edge antialiasing of a turned picture would send each
    // one down the slow path of the raster engine.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QTransform base = p.transform();
    for (const auto& s : particles_) {
        if (!reaches(sparkReach(s), area))
            continue;
        const double t = std::clamp(s.age / s.life, 0.0, 1.0);
        const double cy = std::abs(std::cos(s.rotY)), cx = std::abs(std::cos(s.rotX));
        const QImage& sprite = sparkSprite(s, cy, ratio);
        // Pictures come in whole-pixel sizes; the last bit of size is a scale.
        const double drawn = std::max(1.0, double(std::lround(s.size)));
        const double extent = spriteExtent(drawn);
        const double fit = s.size / drawn;
        QTransform place;
        place.translate(s.x, s.y);
        place.rotateRadians(s.rotZ);
        place.scale(std::max(cy, 0.22) * fit, std::max(cx, 0.35) * fit);
        p.setTransform(place * base);
        p.setOpacity(opacity * fadeOut(t));
        p.drawImage(QPointF(-extent, -extent), sprite);
    }
    p.restore();
}

QRectF StageEffects::paintedArea() const
{
    QRectF area;
    for (const auto& ripple : ripples_)
        area |= rippleReach(ripple);
    for (const auto& s : particles_)
        area |= sparkReach(s);
    for (const auto& pop : pops_)
        area |= popReach(pop);
    return area;
}

QRegion StageEffects::paintedRegion() const
{
    QRegion region;
    for (const auto& ripple : ripples_)
        region += rippleReach(ripple).toAlignedRect();
    for (const auto& s : particles_)
        region += sparkReach(s).toAlignedRect();
    for (const auto& pop : pops_)
        region += popReach(pop).toAlignedRect();
    return region;
}

void StageEffects::paintScorePops(QPainter& p, const QRectF& area)
{
    const qreal ratio = painterPixelRatio(p);
    for (auto& pop : pops_) {
        if (!reaches(popReach(pop), area))
            continue;
        if (pop.picture.isNull() || pop.picture.devicePixelRatio() != ratio)
            pop.picture = scorePopPicture(pop, ratio);
        const double t = std::clamp(pop.age / 0.92, 0.0, 1.0);
        const double rise = curves::easeOutCubic(t);
        const double scale = t < 0.22 ? curves::easeOutBack(t / 0.22) : 1 - std::clamp(t - 0.65, 0.0, 0.35) / 0.35 * 0.25;
        const double fade = fadeOut(t);
        const double turn = curves::easeOut(std::min(t, 0.4) / 0.4);
        // The pill's box excludes its shadow, which hangs 3 below it.
        const QSizeF box(pop.picture.width() / ratio, pop.picture.height() / ratio - 3);
        const QPointF topLeft(pop.position.x() - 54, pop.position.y() - 24 - 64 * rise);
        const QMatrix4x4 m = perspective(0.002) * rotationY((1 - turn) * 0.8) * scaleXY(scale);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(planeTransformAbout(m, topLeft + QPointF(box.width() / 2, box.height() / 2)), true);
        p.setOpacity(p.opacity() * fade);
        p.drawPixmap(topLeft, pop.picture);
        p.restore();
    }
}

void prepareSparkSprites(qreal ratio)
{
    // Every spark the effects can throw, drawn once on a worker: a game's first bursts would otherwise draw
    // a dozen new pictures within one frame. Some fourteen hundred pictures, a few megabytes.
    PreparedSparks& prepared = preparedSparks();
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, [&prepared] { prepared.stop = true; });
    workerPool().start([ratio, &prepared] {
        SparkSprites drawn;
        drawn.ratio = ratio;
        for (const SparkRecipe& recipe : recipes)
            for (int pixels = std::max(1, int(std::lround(recipe.sizeBase)));
                 pixels <= int(std::lround(recipe.sizeBase + recipe.sizeRange)); ++pixels)
                for (const QRgb color : stageEffectPalette)
                    for (int shape = 0; shape < sparkShapes; ++shape)
                        for (int shade = 0; shade < shadeLevels; ++shade) {
                            if (prepared.stop)
                                return;
                            if (const quint64 key = sparkKey(color, shape, pixels, shade); !drawn.images.contains(key))
                                drawn.images.emplace(key, drawSparkSprite(QColor::fromRgba(color), shape, pixels, shade, ratio));
                        }
        const std::lock_guard guard(prepared.lock);
        prepared.sprites = std::move(drawn);
        prepared.ready.store(true, std::memory_order_release);
    });
}

} // namespace tavlorin
