// The stage's projection and its plain kernels; the AVX2 kernels lie in stage_projection_avx2.cpp.
#include "shared/rendering/stage_projection.h"

#include "shared/rendering/band_crew.h"
#include "shared/rendering/stage_projection_kernels.h"

#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavlorin {

namespace {

#if defined(__SSE2__)
    // Four neighbouring pixels of `source` at the fixed-point positions (fx, fy) + k (dx, dy), k = 0 .. 3, with
    // every texel they read inside the source: the sums of sampleBilinear, two pixels to a register, so the
    // weights of four pixels are made at once.
    inline __m128i sampleBilinear4(const quint32* src, qsizetype stride, qint64 fx, qint64 fy, qint64 dx, qint64 dy, quint32 alpha)
    {
        // Positions are 16.16 fixed point: the integer parts of fx + k dx and fy + k dy pick the
        // column and row, so each pointer is the top-left texel of pixel k's 2×2 footprint.
        const auto at = [&](int k) { return src + ((fy + k * dy) >> 16) * stride + ((fx + k * dx) >> 16); };
        // 64 bits hold a texel and its right neighbour, so one load serves a whole row of a
        // footprint; the caller keeps both inside the source.
        const auto load = [](const quint32* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
        const quint32 *p0 = at(0), *p1 = at(1), *p2 = at(2), *p3 = at(3);
        // The two texels of a row under pixels 2j and 2j + 1: the left ones, then the right ones.
        const __m128i top01 = _mm_unpacklo_epi32(load(p0), load(p1)), bottom01 = _mm_unpacklo_epi32(load(p0 + stride), load(p1 + stride));
        // unpacklo_epi32 interleaves, giving lanes p2 left, p3 left, p2 right, p3 right; the lower
        // row is read the same way at p + stride.
        const __m128i top23 = _mm_unpacklo_epi32(load(p2), load(p3)), bottom23 = _mm_unpacklo_epi32(load(p2 + stride), load(p3 + stride));
        // Much of a view is flat colour or nothing at all: where all sixteen texels agree, so do the sums.
        const __m128i first = _mm_shuffle_epi32(top01, 0);
        // Each of the four rows is compared lane by lane against the first texel, which is
        // broadcast into every lane.
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(top01, first), _mm_cmpeq_epi32(bottom01, first)),
            _mm_and_si128(_mm_cmpeq_epi32(top23, first), _mm_cmpeq_epi32(bottom23, first)));
        // The shortcut holds only at full opacity, since below it the weights scale the colour by
        // alpha / 256.
        if (alpha == 256 && _mm_movemask_epi8(same) == 0xffff)
            return first;
        // Bits 8 .. 15 of each position: the weights of the right and the lower texels.
        const auto fractions = [](qint64 f, qint64 d) {
            const __m128i v = _mm_setr_epi32(int(quint32(f)), int(quint32(f + d)), int(quint32(f + 2 * d)), int(quint32(f + 3 * d)));
            // Shifting left by 16 and then right by 24 keeps only bits 8..15, the top eight bits
            // of the fraction, so a weight runs 0..255; e.g. a position of 0x00028040 gives 0x80 =
            // 128, half way to the next texel.
            return _mm_srli_epi32(_mm_slli_epi32(v, 16), 24);
        };
        const __m128i distx = fractions(fx, dx);
        // The vertical weights carry the opacity: lower = fraction × alpha / 256 and upper = alpha
        // − lower, so they sum to alpha while the horizontal ones sum to 256. The 16-bit multiply
        // is exact because 255 × 256 fits and the high halves are zero.
        const __m128i below = _mm_srli_epi32(_mm_mullo_epi16(fractions(fy, dy), _mm_set1_epi32(int(alpha))), 8);
        // Packing repeats the four weights in the low and the high half as 16-bit lanes.
        const __m128i right = _mm_packs_epi32(distx, distx);
        const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), right);
        const __m128i lower = _mm_packs_epi32(below, below);
        const __m128i upper = _mm_sub_epi16(_mm_set1_epi16(short(alpha)), lower);
        // A weight of pixel 2j in lanes 0 .. 3 and of pixel 2j + 1 in lanes 4 .. 7.
        const auto pairOf = [](__m128i w, int j) {
            const __m128i twice = _mm_unpacklo_epi16(w, w);
            // Duplicates w0..w3 into pairs, then takes w(2j) for lanes 0..3 and w(2j+1) for lanes
            // 4..7, matching the four channels of two widened texels.
            return j == 0 ? _mm_unpacklo_epi32(twice, twice) : _mm_unpackhi_epi32(twice, twice);
        };
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const auto weighed = [&](__m128i a, __m128i wa, __m128i b, __m128i wb) {
            // A rounded weighted sum, (a·wa + b·wb + 128) / 256. Because the weights sum to at
            // most 256, the total stays below 65 536 (e.g. 255 × 256 + 128 = 65 408), so the
            // unsigned 16-bit lanes never wrap.
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), half), 8);
        };
        const auto pair = [&](__m128i top, __m128i bottom, int j) {
            const __m128i wu = pairOf(upper, j), wl = pairOf(lower, j);
            // Widening the low eight bytes gives the left texels of both pixels and the high bytes
            // the right ones; each is blended between its upper and lower row before the
            // horizontal blend.
            const __m128i l = weighed(_mm_unpacklo_epi8(top, zero), wu, _mm_unpacklo_epi8(bottom, zero), wl);
            const __m128i r = weighed(_mm_unpackhi_epi8(top, zero), wu, _mm_unpackhi_epi8(bottom, zero), wl);
            return weighed(l, pairOf(left, j), r, pairOf(right, j));
        };
        // Saturating packs of pixels 0, 1 and 2, 3 give the four premultiplied results in order.
        return _mm_packus_epi16(pair(top01, bottom01, 0), pair(top23, bottom23, 1));
    }
#endif

#if defined(TAVLORIN_STAGE_AVX2)
    // The processor is checked at run time, so a build that holds the AVX2 kernels still takes the
    // plain ones on machines without AVX2.
    const bool hasAvx2 = __builtin_cpu_supports("avx2");
#else
    constexpr bool hasAvx2 = false;
#endif

    // The parts of `clip` inside `bounds`: what a row may be filled or drawn in.
    QList<QRect> clippedRects(const QRegion& clip, const QRect& bounds)
    {
        QList<QRect> rects;
        // Each clip rect is cut to `bounds` and empty leftovers are dropped, so callers can fill
        // them without further checks.
        for (const QRect& rect : clip)
            if (const QRect inside = rect & bounds; !inside.isEmpty())
                rects.append(inside);
        return rects;
    }

    void fillRow(quint32* row, const QList<QRect>& rects, int y, quint32 color)
    {
        // QRect::right() is inclusive, hence the + 1 on the end of the fill.
        for (const QRect& rect : rects)
            if (rect.top() <= y && y <= rect.bottom())
                std::fill(row + rect.left(), row + rect.right() + 1, color);
    }

} // namespace

// Every kernel but avx2 is reported available; avx2 only when the build has its kernels and the
// processor supports them.
bool hasProjectionKernel(ProjectionKernel kernel) { return kernel != ProjectionKernel::avx2 || hasAvx2; }

void fillRegion(QImage& target, const QRegion& clip, quint32 color)
{
    const QRect rows = clip.boundingRect() & target.rect();
    if (rows.isEmpty())
        return;
    const QList<QRect> rects = clippedRects(clip, target.rect());
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    // The rows go to forRowsInBands with the box's pixel count as the amount of work; each call
    // writes only its own row.
    forRowsInBands(rows.top(), rows.bottom(), qint64(rows.width()) * rows.height(),
        [&](int y) { fillRow(reinterpret_cast<quint32*>(bits + y * bytesPerLine), rects, y, color); });
}

void drawProjected(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, const QTransform& transform,
    double opacity, std::optional<quint32> backdrop, ProjectionKernel kernel)
{
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    const int sw = source.width(), sh = source.height();
    // Opacity becomes a weight of 0..256, e.g. 0.5 gives 128 and 1.0 gives 256, where 256 means no
    // scaling.
    const quint32 alpha = quint32(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    // Bilinear sampling needs a neighbour in each direction, so a source narrower or shorter than
    // two texels draws nothing; with a backdrop, the whole clip still receives it.
    if (!invertible || sw < 2 || sh < 2 || drawn.isEmpty() || alpha == 0) {
        if (backdrop)
            fillRegion(target, clip, *backdrop);
        return;
    }
    // A texel's bilinear footprint reaches one beyond it.
    const QPolygonF quad = transform.map(QPolygonF(QRectF(drawn.adjusted(-1, -1, 1, 1) & QRect(0, 0, sw, sh))));
    // The target box is the mapped quad's bounds, widened by a pixel and cut to the clip and the
    // target.
    const QRect area = quad.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & clip.boundingRect() & target.rect();
    if (area.isEmpty()) {
        if (backdrop)
            fillRegion(target, clip, *backdrop);
        return;
    }
    const Texels texels { reinterpret_cast<const quint32*>(source.constBits()), source.bytesPerLine() / 4, sw, sh, alpha };
    const SourceLens lens(inverse);
    // The baseline kernel forces the plain path even where AVX2 is present.
    [[maybe_unused]] const bool avx2 = hasAvx2 && kernel != ProjectionKernel::baseline;
    // Draws x0 .. x1 of a row over what it holds, or over `under` where given.
    const auto span = [&](quint32* row, const SourceLens::Row& terms, int x0, int x1, std::optional<quint32> under) {
#if defined(TAVLORIN_STAGE_AVX2)
        if (avx2) {
            projectSpan8(row, x0, x1, lens, terms, texels, under);
            return;
        }
#endif
        if (under)
            std::fill(row + x0, row + x1 + 1, *under);
        const quint32* const src = texels.bits;
        const qsizetype stride = texels.stride;
        constexpr int step = 16;
        // Source positions are computed exactly only at multiples of 16 columns and interpolated
        // linearly in between, so the lens is not evaluated per pixel; e.g. x0 = 37 starts at
        // column 32 with fx = sx + 5 dx.
        int column = x0 - x0 % step;
        auto [sx, sy] = lens.at(terms, column);
        for (int x = x0; x <= x1; column += step) {
            const auto [ex, ey] = lens.at(terms, column + step);
            const qint64 dx = (ex - sx) / step, dy = (ey - sy) / step;
            qint64 fx = sx + dx * (x - column), fy = sy + dy * (x - column);
            // Each pass stops at the next multiple of 16 or at the end of the span.
            const int end = std::min(x1 + 1, column + step);
#if defined(__SSE2__)
            for (; x + 4 <= end; x += 4, fx += 4 * dx, fy += 4 * dy) {
                const qint64 lx = fx + 3 * dx, ly = fy + 3 * dy;
                // Four samples take the fast path only when each of them and its right and lower
                // neighbours lie inside the source; the first group that fails sends the rest of
                // this column to the scalar loop, which is given sw and sh.
                if (std::min(fx, lx) < 0 || std::min(fy, ly) < 0 || (std::max(fx, lx) >> 16) + 1 >= sw
                    || (std::max(fy, ly) >> 16) + 1 >= sh)
                    break;
                const __m128i c = sampleBilinear4(src, stride, fx, fy, dx, dy, alpha);
                const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
                // When all four are opaque, they replace the row outright, since blending them
                // over would give the same pixels.
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, opaque), opaque)) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), c);
                    continue;
                }
                // When all four are fully transparent, the row is left unchanged.
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_setzero_si128())) == 0xffff)
                    continue;
                alignas(16) quint32 colors[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(colors), c);
                for (int k = 0; k < 4; ++k)
                    blendOver(row[x + k], colors[k]);
            }
#endif
            for (; x < end; ++x, fx += dx, fy += dy)
                blendOver(row[x], sampleBilinear(src, stride, sw, sh, fx, fy, alpha));
            // The end of this column starts the next, so the lens is evaluated once per 16 pixels.
            sx = ex;
            sy = ey;
        }
    };
    const QList<QRect> rects = clippedRects(clip, target.rect());
    // Taken once here: scanLine() may detach the image, which no worker may do.
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    // With a backdrop, every clip row must be painted, not only the rows the quad reaches.
    const QRect rows = backdrop ? clip.boundingRect() & target.rect() : area;
    forRowsInBands(rows.top(), rows.bottom(), qint64(rows.width()) * rows.height(), [&](int y) {
        auto* row = reinterpret_cast<quint32*>(bits + y * bytesPerLine);
        if (y < area.top() || y > area.bottom()) {
            if (backdrop)
                fillRow(row, rects, y, *backdrop);
            return;
        }
        // The row's span inside the quad, one pixel wider on each side for the soft edge.
        const double cy = y + 0.5;
        // The span starts inverted, so the min and max of the crossings widen it.
        double left = area.right() + 1, right = area.left();
        for (int i = 0; i < 4; ++i) {
            // Index 4 wraps to 0, closing the quad.
            const QPointF p = quad[i], q = quad[(i + 1) % 4];
            // The half-open test keeps only edges that cross the pixel-centre line, which also
            // guarantees q.y() != p.y() for the division below.
            if ((cy < p.y()) == (cy < q.y()))
                continue;
            const double x = p.x() + (cy - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = std::max(area.left(), int(std::floor(left)) - 1);
        const int x1 = std::min(area.right(), int(std::ceil(right)) + 1);
        // The lens terms for this row's centre are shared by every clip rect on the row.
        const SourceLens::Row terms = lens.row(cy);
        for (const QRect& rect : rects) {
            if (rect.top() > y || y > rect.bottom())
                continue;
            const int from = std::max(x0, rect.left()), to = std::min(x1, rect.right());
            // The rect lies beside the quad on this row, so it gets only the backdrop.
            if (from > to) {
                if (backdrop)
                    std::fill(row + rect.left(), row + rect.right() + 1, *backdrop);
                continue;
            }
            // The backdrop beside the span, and under it as it is drawn.
            if (backdrop) {
                std::fill(row + rect.left(), row + from, *backdrop);
                std::fill(row + to + 1, row + rect.right() + 1, *backdrop);
            }
            span(row, terms, from, to, backdrop);
        }
    });
}

void drawPlain(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, QPoint offset, double opacity,
    std::optional<quint32> backdrop)
{
    // The source placed at `offset`, in target coordinates.
    const QRect area = drawn.translated(offset) & clip.boundingRect() & target.rect();
    const quint32 alpha = quint32(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    if (area.isEmpty() || alpha == 0) {
        if (backdrop)
            fillRegion(target, clip, *backdrop);
        return;
    }
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    const QList<QRect> rects = clippedRects(clip, target.rect());
    const QRect rows = backdrop ? clip.boundingRect() & target.rect() : area;
    forRowsInBands(rows.top(), rows.bottom(), qint64(rows.width()) * rows.height(), [&](int y) {
        auto* row = reinterpret_cast<quint32*>(bits + y * bytesPerLine);
        // The backdrop goes down first, so the blend below lands on it.
        if (backdrop)
            fillRow(row, rects, y, *backdrop);
        if (y < area.top() || y > area.bottom())
            return;
        // Shifting the pointer by −offset.x() lets from[x] be indexed by target column.
        const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(y - offset.y())) - offset.x();
        for (const QRect& rect : rects) {
            if (rect.top() > y || y > rect.bottom())
                continue;
            const int x1 = std::min(area.right(), rect.right());
            int x = std::max(area.left(), rect.left());
#if defined(__SSE2__)
            // Most of a view is opaque or nothing at all: four pixels at a time are copied or passed over.
            const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
            // Only at full opacity, where an opaque source pixel is exactly the result; x + 3 <=
            // x1 keeps all four pixels within the inclusive end.
            for (; alpha == 256 && x + 3 <= x1; x += 4) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, opaque), opaque)) == 0xffff)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), c);
                else if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_setzero_si128())) != 0xffff)
                    for (int k = 0; k < 4; ++k)
                        blendOver(row[x + k], from[x + k]);
            }
#endif
            for (; x <= x1; ++x)
                blendOver(row[x], alpha == 256 ? from[x] : scale256(from[x], alpha));
        }
    });
}

std::optional<QPoint> wholePixelShift(const QTransform& transform)
{
    constexpr double exact = 1e-6;
    const QPointF shift(transform.dx(), transform.dy());
    const QPoint whole = shift.toPoint();
    // Only a pure translation, with each matrix entry within 1e-6 and offsets within 1e-3 of whole
    // pixels, qualifies; e.g. dx 12.0004 gives 12, while dx 12.4 or any scale gives nullopt.
    if (std::abs(transform.m11() - 1) > exact || std::abs(transform.m22() - 1) > exact || std::abs(transform.m12()) > exact
        || std::abs(transform.m21()) > exact || std::abs(transform.m13()) > exact || std::abs(transform.m23()) > exact
        || std::abs(transform.m33() - 1) > exact || std::abs(shift.x() - whole.x()) > 1e-3 || std::abs(shift.y() - whole.y()) > 1e-3)
        return std::nullopt;
    return whole;
}

bool withinAPixel(const QTransform& a, const QTransform& b, const QRectF& rect, double pixelRatio)
{
    // If either transform is not projective, the result is false whatever their corners.
    if (a.type() != QTransform::TxProject || b.type() != QTransform::TxProject)
        return false;
    // One device pixel in logical units; e.g. a pixelRatio of 2 gives 0.5, so each corner must
    // move less than 0.5 (squared, 0.25).
    const double limit = 1.0 / pixelRatio;
    // Only the four corners of `rect` are compared.
    for (const QPointF corner : { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() }) {
        const QPointF d = a.map(corner) - b.map(corner);
        if (d.x() * d.x() + d.y() * d.y() >= limit * limit)
            return false;
    }
    return true;
}

namespace {

    inline bool clearEight(const quint32* pixels)
    {
        quint64 words[4];
        // memcpy reads the eight 32-bit pixels as four 64-bit words with no alignment need; their
        // OR is zero only when every pixel is 0, which in premultiplied form is fully transparent.
        std::memcpy(words, pixels, sizeof words);
        return (words[0] | words[1] | words[2] | words[3]) == 0;
    }

    // The first and last pixel that is not transparent in `left`..`right` of a premultiplied row, or an empty
    // span (first past last).
    std::pair<int, int> paintedSpan(const quint32* row, int left, int right)
    {
        // Most of what is looked at is clear (a view's page shows through it): eight pixels at a time.
        int x0 = left;
        // Steps in blocks of eight only while the whole block lies within `right`.
        while (x0 + 8 <= right + 1 && clearEight(row + x0))
            x0 += 8;
        while (x0 <= right && row[x0] == 0)
            ++x0;
        // An empty span is returned as first = right + 1, last = right.
        if (x0 > right)
            return { right + 1, right };
        int x1 = right;
        // Steps back in blocks that stay past x0, whose pixel is known to be painted, so the
        // single-step loop below always stops by x0 without a bound check.
        while (x1 - 8 >= x0 && clearEight(row + x1 - 7))
            x1 -= 8;
        while (row[x1] == 0)
            --x1;
        return { x0, x1 };
    }

} // namespace

QRect paintedBounds(const QImage& picture, const QRect& area)
{
    if (area.isEmpty())
        return {};
    const uchar* const bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    // One slot per row, so bands that may run on workers each write only their own element.
    std::vector<std::pair<int, int>> spans(std::size_t(area.height()));
    forRowsInBands(area.top(), area.bottom(), qint64(area.width()) * area.height(), [&](int y) {
        spans[std::size_t(y - area.top())]
            = paintedSpan(reinterpret_cast<const quint32*>(bits + y * stride), area.left(), area.right());
    });
    // The bounds start inverted, and rows with empty spans are skipped.
    int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
    for (int k = 0; k < area.height(); ++k) {
        const auto [x0, x1] = spans[std::size_t(k)];
        if (x0 > x1)
            continue;
        left = std::min(left, x0);
        right = std::max(right, x1);
        if (top < 0)
            top = area.top() + k;
        bottom = area.top() + k;
    }
    // With no painted row, the result is a null QRect; otherwise it is the union of the spans,
    // e.g. 10..20 on row 3 and 4..12 on row 5 give the box from (4, 3) to (20, 5).
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace tavlorin
