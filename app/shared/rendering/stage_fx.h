// The celebration effects of the game stage: sparks, press ripples and floating score pills, their
// simulation and their painting.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>

#include <random>
#include <vector>

class QPainter;

namespace tavlorin {

// Every spark and ripple takes one of these at random.
inline constexpr QRgb stageEffectPalette[] = { 0xFFFACC15, 0xFFF97316, 0xFFFB7185, 0xFF34D399, 0xFF38BDF8, 0xFFA855F7 };

struct StageParticle {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    double gravity = 0;
    double size = 0;
    QColor color;
    int shape = 0; // 0 chip, 1 star, 2 diamond
    double life = 0;
    double age = 0;
    double rotX = 0, rotY = 0, rotZ = 0;
    double spinX = 0, spinY = 0, spinZ = 0;
};

struct StageRipple {
    QPointF center;
    QColor color;
    double life = 0.38;
    double age = 0;
};

struct StageScorePop {
    QPointF position;
    QString text;
    QColor color;
    double life = 0.92;
    double age = 0;
    QPixmap picture; // the pill, drawn once
};

// Limits that keep a busy stage cheap.
struct StageEffectLimits {
    static constexpr int ripples = 6;
    static constexpr int pops = 6;
    static constexpr int tapSparksBelow = 60;
    static constexpr int burstSparksBelow = 90;
};

struct SparkRecipe;

// Draws the pictures of every spark at `ratio` off the UI thread, so the first bursts of play find them.
void prepareSparkSprites(qreal ratio);

class StageEffects {
public:
    StageEffects();
    explicit StageEffects(unsigned seed);

    // The stage's size; zero until the first layout.
    void setStageSize(QSizeF size) { stageSize_ = size; }
    QSizeF stageSize() const { return stageSize_; }

    void spawnScoreBurst(QPointF origin, int gain, int combo);
    void spawnTapFx(QPointF position);
    void spawnVictoryFireworks();
    // Advances every effect by dt seconds and drops the finished ones, keeping the order of the rest.
    void step(double dt);
    void clearSparksAndPops();

    bool isAlive() const { return !particles_.empty() || !ripples_.empty() || !pops_.empty(); }
    // Counts the changes to what the effects show (spawns, steps, clearing).
    int version() const { return version_; }
    // A box (in stage coordinates) that holds everything the effects paint now, with room to spare.
    QRectF paintedArea() const;
    // The same, one box per spark, ripple and pill: the sparks of a burst fly apart in two fans.
    QRegion paintedRegion() const;
    const std::vector<StageParticle>& particles() const { return particles_; }
    const std::vector<StageRipple>& ripples() const { return ripples_; }
    const std::vector<StageScorePop>& pops() const { return pops_; }

    // Ripples, then sparks, in list order; with `area` (stage coordinates), only those that reach into it.
    void paintEffects(QPainter& painter, const QRectF& area = {});
    // The floating score pills, in list order; with `area`, only those that reach into it.
    void paintScorePops(QPainter& painter, const QRectF& area = {});

private:
    double uniform() { return unit_(random_); }
    void throwSpark(QPointF at, double angle, int shape, const SparkRecipe& recipe);
    QColor paletteColor();

    std::mt19937 random_;
    std::uniform_real_distribution<double> unit_ { 0.0, 1.0 };
    QSizeF stageSize_;
    std::vector<StageParticle> particles_;
    std::vector<StageRipple> ripples_;
    std::vector<StageScorePop> pops_;
    int version_ = 0;
    QImage rippleScratch_;
};

// The anchor of a score burst: pulled in from the stage's edges.
QPointF scoreBurstAnchor(QPointF origin, QSizeF stageSize);
// The pill text and colour of a score burst.
QString scorePopText(int gain, int combo);
QColor scorePopColor(int gain, int combo);

// The ten-pointed star of a spark of nominal radius `size`.
QPainterPath stageStarPath(double size);

} // namespace tavlorin
