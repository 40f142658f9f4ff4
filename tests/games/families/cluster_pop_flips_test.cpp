// The cluster pop board's flips: a tile turning over is drawn as the painter's own perspective would draw it,
// and the frames of a cascade, which repaint only the tiles that turn, leave the window as a whole repaint.
#include "games/common/ui/device_pictures.h"
#include "games/families/cluster_pop/ui/cluster_pop_view.h"
#include "games/families/cluster_pop/ui/turned_picture.h"
#include "games/families/common/ui/family_catalog.h"
#include "shared/rendering/animation.h"
#include "pixel_difference.h"
#include "view_test_support.h"

#include <QtGui/QPainter>

#include <cmath>
#include <optional>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace {

// A tile as the board keeps it: a rounded, outlined block inside a transparent margin of a logical pixel.
QPixmap tilePicture(double ratio, QColor color)
{
    return makeDevicePicture(QSize(int(std::ceil(62 * ratio)), int(std::ceil(62 * ratio))), ratio, [&](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.8));
        p.setBrush(color);
        p.drawRoundedRect(QRectF(1.9, 1.9, 58.2, 55), 10, 10);
        p.fillRect(QRectF(20, 16, 22, 22), Qt::white);
    });
}

// A turn partway through a flip about the vertical axis through `centre`, as the board turns its tiles.
QTransform turnAbout(QPointF centre, double t)
{
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    const double angle = (1 - t) * 1.1;
    turn = QTransform(std::cos(angle), 0, -std::sin(angle) * 0.002, 0, 1, 0, 0, 0, 1) * turn;
    turn.scale(0.55 + 0.45 * t, 0.55 + 0.45 * t);
    turn.translate(-centre.x(), -centre.y());
    return turn;
}

QImage canvas(double ratio)
{
    QImage image(QSize(200, 160) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0xEF, 0xF6, 0xFF));
    return image;
}

class TurnedPictureTest : public QtAppFirst, public ::testing::Test { };

} // namespace

TEST_F(TurnedPictureTest, DrawsThePicturesPerspectiveAsThePainterDoesFromAWholeDevicePixel)
{
    for (const double ratio : { 1.0, 2.0 }) {
        // Two looks turning in step, in cells off the pixel grid, as a board scaled to its window has them.
        const QPixmap pictures[] = { tilePicture(ratio, QColor(0xF4, 0x3F, 0x5E)), tilePicture(ratio, QColor(0x22, 0xC5, 0x5E)) };
        const QPointF cells[] = { { 40.3, 30.6 }, { 102.8, 30.6 }, { 40.3, 93.2 } };
        for (const double t : { 0.2, 0.5, 0.8, 1.1 }) {
            SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", t " << t);
            QImage drawn = canvas(ratio), expected = canvas(ratio);
            QPainter fast(&drawn), painter(&expected);
            for (QPainter* p : { &fast, &painter }) {
                p->setRenderHint(QPainter::Antialiasing);
                p->setRenderHint(QPainter::SmoothPixmapTransform);
                p->setOpacity(0.7);
            }
            for (std::size_t i = 0; i < std::size(cells); ++i) {
                const QPixmap& picture = pictures[i % 2];
                const QPointF at = cells[i];
                const QTransform placement = QTransform::fromScale(1 / ratio, 1 / ratio)
                    * QTransform::fromTranslate(at.x(), at.y()) * turnAbout(at + QPointF(31, 31), t);
                drawTurnedPicture(fast, picture, placement);
                // The painter's own perspective, moved to put the picture's corner on its nearest device pixel.
                const QTransform device = QTransform::fromScale(ratio, ratio);
                const QPointF corner = (placement * device).map(QPointF(0, 0));
                const QTransform snap = QTransform::fromTranslate(std::round(corner.x()) - corner.x(), std::round(corner.y()) - corner.y());
                painter.save();
                painter.setTransform(placement * device * snap * device.inverted(), true);
                painter.drawPixmap(QRectF(picture.rect()), picture, QRectF(picture.rect()));
                painter.restore();
            }
            fast.end();
            painter.end();
            // Rounding of the two samplers' weights apart.
            EXPECT_LE(test::largestDifference(drawn, expected).worst, 6);
        }
    }
}

TEST_F(FakeSessionTest, ClusterPopCascadeFramesLeaveThePictureOfAWholeRepaint)
{
    auto session = openSession("candy_cascade");
    auto* view = openView<ClusterPopView>(*builtFamilyModule("candy_cascade"), *session, QSize(900, 620));
    ASSERT_NE(view, nullptr);
    ManualClock clock;
    view->setClock(clock);
    // The tap that turns the most tiles: a group popped, the tiles above falling, columns closing up.
    const ClusterPopEngine& engine = view->engine();
    std::optional<ClusterPopEngine::Cell> best;
    int turned = 0;
    for (int r = 0; r < engine.config().rows; ++r)
        for (int c = 0; c < engine.config().cols; ++c) {
            ClusterPopEngine trial = engine;
            if (!trial.tap(r, c))
                continue;
            int changed = 0;
            for (int row = 0; row < engine.config().rows; ++row)
                for (int col = 0; col < engine.config().cols; ++col)
                    changed += trial.grid()[row][col] != engine.grid()[row][col];
            if (changed > turned) {
                turned = changed;
                best = ClusterPopEngine::Cell { r, c };
            }
        }
    ASSERT_TRUE(best);
    ASSERT_GT(turned, 6);
    click(view, view->cellRect(best->first, best->second).center());
    ASSERT_TRUE(view->isAnimating());
    for (int frame = 1; view->isAnimating(); ++frame) {
        PaintedArea painted(view);
        clock.advance(16);
        // The flips' own frame timer repaints what turned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.region.isEmpty(); }, 10000)) << "frame " << frame << " painted nothing";
        ASSERT_TRUE(shownIsWhole(view)) << "after frame " << frame;
    }
}
