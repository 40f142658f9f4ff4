// Draws the brand logo (a 256 × 256 PNG) that the program ships: a rounded tile with a die and a star.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>
#include <cstdio>

// Takes exactly one argument, the output path; it returns 2 on a wrong argument count, 1 if the
// PNG cannot be saved and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brand_logo <out.png>\n");
        return 2;
    }
    const int size = 256;
    // The premultiplied ARGB image is cleared to transparent, so the corners outside the rounded
    // tile stay see-through in the saved PNG.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient tile(0, 0, size, size);
    tile.setColorAt(0, QColor(0xFF, 0x6B, 0x00));
    tile.setColorAt(1, QColor(0xFA, 0xCC, 0x15));
    p.setPen(QPen(QColor(0x0F, 0x17, 0x2A), 10));
    p.setBrush(tile);
    // Insetting the tile by 8 on every side keeps the 10-pixel outline, half of which lies outside
    // the path, inside the image with a 3-pixel margin.
    p.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 56, 56);

    // A die tilted a little, with a hard shadow.
    p.save();
    // Moving the origin to the die's centre, slightly below the middle (y about 133 of 256), makes
    // the rotation turn the die about its own centre.
    p.translate(size * 0.5, size * 0.52);
    p.rotate(-12);
    const QRectF die(-66, -66, 132, 132);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0F, 0x17, 0x2A));
    // The dark copy is drawn 10 pixels lower before the white face, so only its lower edge shows
    // as the shadow.
    p.drawRoundedRect(die.translated(0, 10), 26, 26);
    p.setPen(QPen(QColor(0x0F, 0x17, 0x2A), 8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(die, 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x25, 0x63, 0xEB));
    for (QPointF pip : { QPointF(-34, -34), QPointF(34, 34), QPointF(0, 0), QPointF(34, -34), QPointF(-34, 34) })
        p.drawEllipse(pip, 14, 14);
    p.restore();

    // A small star in the corner.
    QPainterPath star;
    const QPointF centre(size * 0.8, size * 0.2);
    // The ten vertices alternate between an outer radius of 30 and an inner radius of 13, 36
    // degrees apart, starting straight up; for example, i = 1 sits at -54 degrees on the inner
    // radius.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 30 : 13;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        i == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(0x0F, 0x17, 0x2A), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(star);
    // Painting is ended before the image is saved.
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
