// How far apart two pictures are: the largest difference of any channel, and the first pixel where it lies.
#pragma once

#include <QtCore/QPoint>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>

namespace tavlorin::test {

struct PixelDifference {
    int worst = 0; // 0 to 255; 255 for pictures of different sizes
    QPoint at;
};

// Alpha counts only with `withAlpha` (pictures over a see-through ground).
inline PixelDifference largestDifference(const QImage& a, const QImage& b, bool withAlpha = false)
{
    if (a.size() != b.size())
        return { 255, {} };
    PixelDifference found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            if (withAlpha)
                d = std::max(d, std::abs(qAlpha(p) - qAlpha(q)));
            if (d > found.worst)
                found = { d, QPoint(x, y) };
        }
    return found;
}

} // namespace tavlorin::test
