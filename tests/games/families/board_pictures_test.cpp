// The pictures the puzzle boards copy in place of painting their still layers and tiles again: a still
// area lands on exactly the pixels a direct paint touches, at any scale and offset (below one too), and is
// made again only when its key, area or scale changes; a sprite under a stage's lean is its plain picture
// drawn through it, and one on a half pixel lands alike wherever the paint starts.
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_painting.h"
#include "pixel_difference.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>

#include <algorithm>
#include <cstdlib>

using namespace tavlorin;

namespace boardpictures {

QImage blank()
{
    fixtures::ensureQtApp();
    QImage image(240, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Alpha counts: the pictures are drawn over a see-through ground.
int largestDifference(const QImage& a, const QImage& b) { return test::largestDifference(a, b, true).worst; }

// An outlined rounded box with a gradient, the kind of board a still area holds.
void paintBoard(QPainter& painter, const QColor& color)
{
    QLinearGradient fill(QPointF(20, 20), QPointF(20, 110));
    fill.setColorAt(0, color);
    fill.setColorAt(1, color.darker(160));
    QPainterPath path;
    path.addRoundedRect(QRectF(20.3, 20.7, 111.4, 90.2), 12, 12);
    painter.fillPath(path.translated(0, 3.3), Qt::black);
    painter.setPen(QPen(Qt::black, 2.2));
    painter.setBrush(fill);
    painter.drawPath(path);
}

QTransform plain(double scale, QPointF offset) { return QTransform::fromTranslate(offset.x(), offset.y()).scale(scale, scale); }

} // namespace boardpictures

using namespace boardpictures;

TEST(BoardPicturesTest, AStillAreaLandsOnThePixelsOfADirectPaintAtAnyScaleAndOffset)
{
    const QRectF area(16, 16, 122, 102);
    struct Case {
        double scale;
        QPointF offset;
    };
    // Below one: a view that shrinks itself to fit a narrow window, or one a stage shows shrunk.
    for (const Case& c : { Case { 1, { 0, 0 } }, Case { 1.5, { 0.25, 0.6 } }, Case { 1.37, { 3.5, 1.1 } }, Case { 2, { 0.5, 0 } },
             Case { 0.73, { 0.4, 0.2 } }, Case { 0.5, { 0, 0 } } }) {
        SCOPED_TRACE(c.scale);
        QImage direct = blank(), copied = blank();
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(plain(c.scale, c.offset));
            paintBoard(painter, QColor(0x4F46E5));
        }
        StillArea still;
        // The second paint copies the picture the first one made.
        QImage first = blank();
        for (QImage* image : { &first, &copied }) {
            QPainter painter(image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(plain(c.scale, c.offset));
            still.paint(painter, area, 1, [](QPainter& p) { paintBoard(p, QColor(0x4F46E5)); });
        }
        // Blending the picture over the page rounds once more than painting on it.
        EXPECT_LE(largestDifference(direct, copied), 2);
    }
}

TEST(BoardPicturesTest, AStillAreaIsMadeAgainOnlyWhenItsKeyAreaOrScaleChanges)
{
    StillArea still;
    int made = 0;
    const auto paint = [&](QImage& image, QRectF area, quint64 key, double scale, QColor color) {
        QPainter painter(&image);
        painter.setTransform(plain(scale, { 0, 0 }));
        still.paint(painter, area, key, [&](QPainter& p) {
            ++made;
            paintBoard(p, color);
        });
    };
    const QRectF area(16, 16, 122, 102);
    QImage image = blank();
    paint(image, area, 1, 1, Qt::red);
    paint(image, area, 1, 1, Qt::red);
    EXPECT_EQ(made, 1);
    // A new key shows the new picture, not the one kept.
    paint(image, area, 2, 1, Qt::green);
    EXPECT_EQ(made, 2);
    EXPECT_GT(qGreen(image.pixel(70, 60)), qRed(image.pixel(70, 60)));
    paint(image, area.adjusted(0, 0, 4, 0), 2, 1, Qt::green);
    paint(image, area.adjusted(0, 0, 4, 0), 2, 1.5, Qt::green);
    EXPECT_EQ(made, 4);
}

TEST(BoardPicturesTest, UnderALeanTheKeptPicturesAreDrawnThroughItInsteadOfPaintingAgain)
{
    QTransform lean;
    lean.translate(120, 0);
    lean.rotate(8, Qt::YAxis);
    lean.translate(-120, 0);
    const QTransform leaning = plain(1.5, { 0, 0 }) * lean;
    ASSERT_EQ(leaning.type(), QTransform::TxProject);

    int painted = 0;
    const auto tile = [&](QPainter& p) {
        ++painted;
        p.fillRect(QRectF(0, 0, 30, 20), Qt::blue);
    };
    const QRectF reach(-1, -1, 32, 22);
    QImage plainImage = blank(), leanImage = blank(), directImage = blank();
    {
        QPainter painter(&plainImage);
        painter.setTransform(plain(1.5, { 0, 0 }));
        drawSprite(painter, QStringLiteral("board_pictures_test_tile"), QPointF(40, 50), reach, tile, 1.5);
    }
    ASSERT_EQ(painted, 1);
    {
        QPainter painter(&leanImage);
        painter.setTransform(leaning);
        drawSprite(painter, QStringLiteral("board_pictures_test_tile"), QPointF(40, 50), reach, tile, 1.5);
    }
    EXPECT_EQ(painted, 1) << "the picture made for the plain frame serves the lean";
    {
        QPainter painter(&directImage);
        painter.setTransform(leaning);
        drawSprite(painter, QStringLiteral("board_pictures_test_tile"), QPointF(40, 50), reach, tile);
    }
    EXPECT_EQ(painted, 2) << "without a lean scale the shape is painted through the lean";
    // The picture through the lean covers what the shape painted through it covers, up to an edge pixel.
    const QPoint inside = leaning.map(QPointF(55, 60)).toPoint();
    EXPECT_EQ(leanImage.pixel(inside), directImage.pixel(inside));
    int differing = 0;
    for (int y = 0; y < leanImage.height(); ++y)
        for (int x = 0; x < leanImage.width(); ++x)
            differing += leanImage.pixel(x, y) != directImage.pixel(x, y) ? 1 : 0;
    EXPECT_LT(differing, 200);

    // A still area under a lean stretches its picture over the area it covers rather than paint again.
    StillArea still;
    int made = 0;
    const auto board = [&](QPainter& p) {
        ++made;
        paintBoard(p, QColor(0x4F46E5));
    };
    QImage stillImage = blank();
    QPainter painter(&stillImage);
    painter.setTransform(plain(1.5, { 0, 0 }));
    still.paint(painter, QRectF(16, 16, 122, 102), 1, board);
    painter.setTransform(leaning);
    still.paint(painter, QRectF(16, 16, 122, 102), 1, board);
    EXPECT_EQ(made, 1);
}

// One look cut to another reach (a mark clipped to its stage, which a layout half a pixel wider moves by a
// device pixel at ratio two) lands where a first paint of that reach does, not shifted by the reach kept.
TEST(BoardPicturesTest, ASpriteCutToAnotherReachLandsWhereAFreshOneDoes)
{
    const auto disc = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPointF(0, 0), 10, 10);
    };
    const QString look = QStringLiteral("board_pictures_test_cut");
    const auto draw = [&](QImage& image, const QRectF& reach) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(plain(2, { 0, 0 }));
        drawSprite(painter, look, QPointF(60, 50), reach, disc);
    };
    const QRectF cut(-14.5, -12, 26.5, 24);
    QPixmapCache::clear();
    QImage fresh = blank();
    draw(fresh, cut);
    QPixmapCache::clear();
    QImage other = blank(), kept = blank();
    draw(other, cut.adjusted(-0.5, 0, 0.5, 0));
    draw(kept, cut);
    EXPECT_LE(largestDifference(fresh, kept), 0);
}

// A sprite with its corner on a half pixel lands on the same pixels wherever the paint starts, also right of
// the corner: a stage paints a part of the view onto a sheet that starts at the part.
TEST(BoardPicturesTest, ASpriteOnAHalfPixelLandsAlikeWhereverThePaintStarts)
{
    const auto disc = [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPointF(10, 10), 10, 10);
    };
    const auto draw = [&](QImage& image, double startX) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(plain(1, { -startX, 0 }));
        drawSprite(painter, QStringLiteral("board_pictures_test_half"), QPointF(60.5, 50.5),
            QRectF(-1, -1, 22, 22), disc);
    };
    QImage whole = blank();
    draw(whole, 0);
    for (const int start : { 40, 70 }) {
        SCOPED_TRACE(start);
        QImage part = blank();
        draw(part, start);
        EXPECT_LE(largestDifference(whole.copy(start, 0, 100, 200), part.copy(0, 0, 100, 200)), 0);
    }
}

// A HUD pill row kept as a picture lands as sharp as one painted in place, also where the stage shows the view
// enlarged (a picture made at the screen's ratio and stretched there blurred the pills' words) or shrunk.
TEST(BoardPicturesTest, AKeptPillRowIsAsSharpAsADirectPaintAtAnyScale)
{
    fixtures::ensureQtApp();
    const std::vector<FamilyPill> pills { { QStringLiteral("Streak: 3x"), QColor(0xFACC15) }, { QStringLiteral("Goal: 700"), QColor(0xFEF9C3) } };
    constexpr double gap = 8;
    // Where the row's box starts on whole device pixels at every scale below.
    const double centreX = 20 + pillRowWidth(pills, gap) / 2, top = 20;
    for (const double scale : { 1.0, 1.6, 2.0, 0.75 }) {
        SCOPED_TRACE(scale);
        QImage direct = blank(), kept = blank();
        {
            QPainter painter(&direct);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            paintPillRow(painter, centreX, top, pills, gap);
        }
        CachedPillRow row;
        QPainter painter(&kept);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        row.paint(painter, centreX, top, pills, gap);
        painter.end();
        EXPECT_LE(largestDifference(direct, kept), 8);
    }
}
