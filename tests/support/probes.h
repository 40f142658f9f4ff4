// Pixel probes shared by the drawing kit's tests.
#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QBackingStore>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavlorin::test {

// A white canvas at ratio 1 with `draw` applied.
inline QImage render(QSize size, const std::function<void(QPainter&)>& draw, QColor background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    draw(p);
    p.end();
    return image;
}

// Whether two colours agree channel by channel within `tolerance`.
inline bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// `top` at opacity `alpha` over an opaque `bottom`.
inline QColor over(QColor top, double alpha, QColor bottom)
{
    auto mix = [alpha](int t, int b) { return int(std::lround(t * alpha + b * (1 - alpha))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// The colour at logical pixel (x, y), whatever the image's pixel ratio (tests also run at ratio 2).
inline QColor pixel(const QImage& image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(std::min(int((x + 0.5) * ratio), image.width() - 1), std::min(int((y + 0.5) * ratio), image.height() - 1));
}

// What the window `window` last put on the screen, and what a whole repaint of it gives: a widget that
// repaints parts of itself must leave the same picture.
inline QImage shownPicture(QWidget& window)
{
    // The window's own buffer, in device pixels: a grab of the screen comes at logical size on a scaled one.
    QPaintDevice* buffer = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (buffer && buffer->devType() == QInternal::Image)
        return static_cast<QImage*>(buffer)->convertToFormat(QImage::Format_RGB32);
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
inline QImage wholePicture(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace tavlorin::test
