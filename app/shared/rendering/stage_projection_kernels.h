// The pixel kernels the stage's projection shares between its plain path and its AVX2 path. The helpers
// are static, so the AVX2 file, compiled for that instruction set alone, keeps copies of its own that no
// other file's calls can be linked to.
#pragma once

#include <QtCore/QtGlobal>
#include <QtGui/QTransform>

#include <optional>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavlorin {


// Two premultiplied pixels blended with weights a + b = 256, two channels at a time.
static inline quint32 mix256(quint32 x, quint32 a, quint32 y, quint32 b)
{
    quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
    t = (t >> 8) & 0xff00ff;
    quint32 u = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
    return (u & 0xff00ff00) | t;
}

static inline quint32 scale256(quint32 x, quint32 a)
{
    const quint32 t = (((x & 0xff00ff) * a) >> 8) & 0xff00ff;
    return ((((x >> 8) & 0xff00ff) * a) & 0xff00ff00) | t;
}

// One pixel of `source` (premultiplied) at the fixed-point position (fx, fy), 16 bits of fraction,
// filtered bilinearly, with `alpha` (0 .. 256) applied; texels outside the source read as transparent.
static inline quint32 sampleBilinear(const quint32* src, qsizetype stride, int sw, int sh, qint64 fx, qint64 fy, quint32 alpha)
{
    const int ix = int(fx >> 16), iy = int(fy >> 16);
    const quint32 distx = quint32(fx & 0xffff) >> 8, disty = quint32(fy & 0xffff) >> 8;
    // The opacity rides on the vertical weights, which then add up to it instead of 256.
    const quint32 below = (disty * alpha) >> 8;
    if (ix >= 0 && iy >= 0 && ix + 1 < sw && iy + 1 < sh) {
        const quint32* p = src + iy * stride + ix;
        // Most of a view is the page showing through it: nothing to blend there.
        if ((p[0] | p[1] | p[stride] | p[stride + 1]) == 0)
            return 0;
#if defined(__SSE2__)
        // Both texel pairs widened to 16 bits a channel: one vertical and one horizontal weighted sum,
        // every product within 255 × 256.
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero);
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(alpha - below))),
            _mm_mullo_epi16(bottom, _mm_set1_epi16(short(below))));
        const __m128i half = _mm_set1_epi16(128);
        v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
        const __m128i weights = _mm_set_epi16(short(distx), short(distx), short(distx), short(distx),
            short(256 - distx), short(256 - distx), short(256 - distx), short(256 - distx));
        __m128i h = _mm_mullo_epi16(v, weights);
        h = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), half), 8);
        return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
#else
        return mix256(mix256(p[0], 256 - distx, p[1], distx), alpha - below,
            mix256(p[stride], 256 - distx, p[stride + 1], distx), below);
#endif
    }
    if (ix < -1 || iy < -1 || ix >= sw || iy >= sh)
        return 0;
    auto texel = [&](int x, int y) -> quint32 {
        return (x < 0 || y < 0 || x >= sw || y >= sh) ? 0u : src[y * stride + x];
    };
    return mix256(mix256(texel(ix, iy), 256 - distx, texel(ix + 1, iy), distx), alpha - below,
        mix256(texel(ix, iy + 1), 256 - distx, texel(ix + 1, iy + 1), distx), below);
}

// A premultiplied pixel drawn over `pixel`.
static inline void blendOver(quint32& pixel, quint32 c)
{
    const quint32 a = c >> 24;
    if (a == 255)
        pixel = c;
    else if (c != 0) {
        const quint32 rest = 255 - a;
        pixel = c + scale256(pixel, rest + (rest >> 7));
    }
}

// The source a projection reads: premultiplied pixels, and the opacity as a weight of 0 .. 256.
struct Texels {
    const quint32* bits;
    qsizetype stride;
    int width, height;
    quint32 alpha;
};

// The projection's inverse, taken apart by rows: where the centre of a target pixel lands in the source, in
// fixed point with 16 bits of fraction. The exact position is taken at every sixteenth pixel of the whole
// stage, so it costs one division and no call.
class SourceLens {
public:
    explicit SourceLens(const QTransform& inverse) : m_(inverse) { }

    // The terms of the row whose pixel centres lie at `cy`.
    struct Row {
        double u, v, w;
    };
    [[gnu::always_inline]] Row row(double cy) const { return { m_.m21() * cy + m_.m31(), m_.m22() * cy + m_.m32(), m_.m23() * cy + m_.m33() }; }

    [[gnu::always_inline]] std::pair<qint64, qint64> at(const Row& row, int x) const
    {
        const double cx = x + 0.5;
        const double scale = 65536 / (m_.m13() * cx + row.w);
        // Texel centres lie half a texel in, and the position is rounded to the nearest step: floor(t) taken
        // as the truncation of t + bias, which stays positive for any position a drawn pixel can have.
        constexpr double bias = double(1 << 30);
        const double u = (m_.m11() * cx + row.u) * scale + (bias - 32767.5);
        const double v = (m_.m12() * cx + row.v) * scale + (bias - 32767.5);
        return { qint64(u) - qint64(bias), qint64(v) - qint64(bias) };
    }

private:
    QTransform m_;
};

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVLORIN_STAGE_AVX2 1
// The pixels x0 .. x1 of a target row whose terms are `terms`, eight at a time. The groups of eight lie on
// fixed columns of the target as the exact positions do, and a group is sampled whole even where the span
// takes only some of its pixels: each pixel comes out the same however it is grouped. The lens is compiled
// there as on the plain path (the instruction set has no fused multiply-add that could round it otherwise).
// With an `under` colour, each pixel of the span is drawn over that colour instead of over what the row
// held, so the row need not be filled first: most of a leaning view is opaque, and each of its pixels is
// written once instead of twice.
void projectSpan8(quint32* row, int x0, int x1, const SourceLens& lens, const SourceLens::Row& terms, const Texels& t,
    std::optional<quint32> under);
#endif

} // namespace tavlorin
