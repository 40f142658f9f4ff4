// The stage's software projection: the view's picture drawn into the window's image through the stage's
// transform, plainly or in perspective, its rows shared among the row crew's threads.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <optional>

namespace tavlorin {

// The kernels that draw the rows of a projection: `baseline` on the instruction set the build targets
// (SSE2 on x86-64), `avx2` eight pixels at a time where the processor has AVX2, and `best` the fastest of
// them this processor has. All of them give the same pixels.
enum class ProjectionKernel { best, baseline, avx2 };

// Whether this build on this processor has `kernel`.
bool hasProjectionKernel(ProjectionKernel kernel);

// Fills `clip` of `target` with `color`.
void fillRegion(QImage& target, const QRegion& clip, quint32 color);

// Draws `source` (premultiplied, one pixel a unit) over `target` through the projective `transform`
// (source to target pixels), filtered bilinearly, within `clip`. Qt's own projective path divides and
// filters each pixel in floating point; here the exact position is taken at every sixteenth pixel of a
// row and stepped in fixed point between, which differs from it by far less than a pixel at the stage's
// small tilts. Those pixels are fixed columns of the target, not the clip's edges, so a pixel comes out
// the same whatever part of the stage is drawn with it. Texels outside the source read as transparent, so
// the edges come out smooth as with antialiasing. Only `drawn`, the part of the source that is not
// transparent, is visited. With a `backdrop`, the whole of `clip` is filled with it, each pixel once: the
// picture is drawn over it as it is laid down. A `kernel` this processor lacks draws as the baseline one.
void drawProjected(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, const QTransform& transform,
    double opacity, std::optional<quint32> backdrop, ProjectionKernel kernel = ProjectionKernel::best);

// Draws `source` (premultiplied) over `target` pixel for pixel, its top left at `offset`, within `clip`:
// the picture of a view at rest. Only `drawn`, the part of the source that is not transparent, is visited.
// With a `backdrop`, the whole of `clip` is filled with it first, row by row in the same pass.
void drawPlain(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, QPoint offset, double opacity,
    std::optional<quint32> backdrop);

// Where `transform` moves every point by the same whole number of pixels, that move.
std::optional<QPoint> wholePixelShift(const QTransform& transform);

// Whether `rect` lands within a device pixel through `a` and through `b`, both of them leaning: at
// the stage's small tilts no point of it strays further than its corners.
bool withinAPixel(const QTransform& a, const QTransform& b, const QRectF& rect, double pixelRatio);

// The bounds of what is not transparent in `area` of a premultiplied picture. A whole view at pixel ratio 2
// is some three million pixels, mostly clear, too many for the UI thread alone: the rows are looked over in
// bands.
QRect paintedBounds(const QImage& picture, const QRect& area);

} // namespace tavlorin
