// The AVX2 kernels of the stage's projection. The build compiles this file alone for AVX2; the projection
// calls it only where the processor has it.
#include "shared/rendering/stage_projection_kernels.h"

#if defined(TAVLORIN_STAGE_AVX2)
#include <immintrin.h>

#include <algorithm>

namespace tavlorin {

namespace {

    // sampleBilinear4 for eight pixels: pixels 0 .. 3 in the low half of each register and 4 .. 7 in the high
    // half, each half working exactly as sampleBilinear4 does, so the two give the same pixels.
    inline __m256i halves8(__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); }

    inline __m128i texels8(const quint32* a, const quint32* b)
    {
        return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    }

    inline __m256i texelRow8(const quint32* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

    // Bits 8 .. 15 of the positions f + k d, k = 0 .. 7, with `steps` holding k d: only the low 32 bits of a
    // position reach those bits, so the sums may wrap.
    inline __m256i fractions8(qint64 f, __m256i steps)
    {
        const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(int(quint32(f))), steps);
        return _mm256_srli_epi32(_mm256_slli_epi32(v, 16), 24);
    }

    inline __m256i stepsOf8(qint64 d) { return _mm256_mullo_epi32(_mm256_set1_epi32(int(quint32(d))), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }

    // A weight of each pixel (in the low half of its 32-bit lane) for the channels of pixels 2j and 2j + 1 of
    // each half, as pair8 takes them.
    inline __m256i pairOf8(__m256i w, int j)
    {
        const __m256i low = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
        const __m256i high = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12,
            13, 12, 13, 12, 13);
        return _mm256_shuffle_epi8(w, j == 0 ? low : high);
    }

    inline __m256i weighed8(__m256i a, __m256i wa, __m256i b, __m256i wb)
    {
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
    }

    inline __m256i pair8(__m256i top, __m256i bottom, __m256i upper, __m256i lower, __m256i left, __m256i right, int j)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i wu = pairOf8(upper, j), wl = pairOf8(lower, j);
        const __m256i l = weighed8(_mm256_unpacklo_epi8(top, zero), wu, _mm256_unpacklo_epi8(bottom, zero), wl);
        const __m256i r = weighed8(_mm256_unpackhi_epi8(top, zero), wu, _mm256_unpackhi_epi8(bottom, zero), wl);
        return weighed8(l, pairOf8(left, j), r, pairOf8(right, j));
    }

    inline __m256i sampleBilinear8(const quint32* src, qsizetype stride, qint64 fx, qint64 fy, qint64 dx, qint64 dy, __m256i stepsX,
        __m256i stepsY, quint32 alpha)
    {
        __m256i top01, bottom01, top23, bottom23;
        // Pixels 0, 1 and 4, 5, then 2, 3 and 6, 7: the halves' texel pairs as sampleBilinear4 takes them.
        if (((fx + 7 * dx) >> 16) - (fx >> 16) == 7 && ((fy + 7 * dy) >> 16) == (fy >> 16)) {
            // The stage shows the picture at about its own size and leans it only a little, so eight pixels
            // mostly read eight texels side by side in one row, each a texel on from the last (with a constant
            // step, seven steps of one texel each are the only way across seven). Read as two rows of nine,
            // the pairs are the same texels the general case gathers one by one.
            const quint32* p = src + (fy >> 16) * stride + (fx >> 16);
            const __m256i top = texelRow8(p), topRight = texelRow8(p + 1), bottom = texelRow8(p + stride),
                          bottomRight = texelRow8(p + stride + 1);
            top01 = _mm256_unpacklo_epi32(top, topRight);
            top23 = _mm256_unpackhi_epi32(top, topRight);
            bottom01 = _mm256_unpacklo_epi32(bottom, bottomRight);
            bottom23 = _mm256_unpackhi_epi32(bottom, bottomRight);
        } else {
            const quint32* p[8];
            for (int k = 0; k < 8; ++k)
                p[k] = src + ((fy + k * dy) >> 16) * stride + ((fx + k * dx) >> 16);
            top01 = halves8(texels8(p[0], p[1]), texels8(p[4], p[5]));
            bottom01 = halves8(texels8(p[0] + stride, p[1] + stride), texels8(p[4] + stride, p[5] + stride));
            top23 = halves8(texels8(p[2], p[3]), texels8(p[6], p[7]));
            bottom23 = halves8(texels8(p[2] + stride, p[3] + stride), texels8(p[6] + stride, p[7] + stride));
        }
        const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(top01));
        const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(top01, first), _mm256_cmpeq_epi32(bottom01, first)),
            _mm256_and_si256(_mm256_cmpeq_epi32(top23, first), _mm256_cmpeq_epi32(bottom23, first)));
        if (alpha == 256 && _mm256_movemask_epi8(same) == -1)
            return first;
        const __m256i right = fractions8(fx, stepsX);
        const __m256i left = _mm256_sub_epi32(_mm256_set1_epi32(256), right);
        const __m256i lower = _mm256_srli_epi32(_mm256_mullo_epi16(fractions8(fy, stepsY), _mm256_set1_epi32(int(alpha))), 8);
        const __m256i upper = _mm256_sub_epi32(_mm256_set1_epi32(int(alpha)), lower);
        return _mm256_packus_epi16(pair8(top01, bottom01, upper, lower, left, right, 0), pair8(top23, bottom23, upper, lower, left, right, 1));
    }

} // namespace

void projectSpan8(quint32* row, int x0, int x1, const SourceLens& lens, const SourceLens::Row& terms, const Texels& t,
    std::optional<quint32> under)
{
    constexpr int step = 16;
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    int column = x0 - x0 % step;
    auto [sx, sy] = lens.at(terms, column);
    for (int x = x0; x <= x1; column += step) {
        const auto [ex, ey] = lens.at(terms, column + step);
        const qint64 dx = (ex - sx) / step, dy = (ey - sy) / step;
        const int end = std::min(x1 + 1, column + step);
        // Each position of the column lies between its two ends, so where both ends read inside the source, so
        // does every pixel between.
        const bool inside = std::min(sx, ex) >= 0 && std::min(sy, ey) >= 0 && (std::max(sx, ex) >> 16) + 1 < t.width
            && (std::max(sy, ey) >> 16) + 1 < t.height;
        const __m256i stepsX = stepsOf8(dx), stepsY = stepsOf8(dy);
        for (int group = column + (x - column) / 8 * 8; group < end; group += 8) {
            const int from = std::max(x, group), to = std::min(end, group + 8);
            const qint64 fx = sx + dx * (group - column), fy = sy + dy * (group - column);
            const qint64 lx = fx + 7 * dx, ly = fy + 7 * dy;
            if (!inside
                && (std::min(fx, lx) < 0 || std::min(fy, ly) < 0 || (std::max(fx, lx) >> 16) + 1 >= t.width
                    || (std::max(fy, ly) >> 16) + 1 >= t.height)) {
                if (under)
                    std::fill(row + from, row + to, *under);
                for (int k = from; k < to; ++k)
                    blendOver(row[k], sampleBilinear(t.bits, t.stride, t.width, t.height, fx + (k - group) * dx, fy + (k - group) * dy, t.alpha));
                continue;
            }
            const __m256i c = sampleBilinear8(t.bits, t.stride, fx, fy, dx, dy, stepsX, stepsY, t.alpha);
            if (to - from == 8) {
                if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(c, opaque), opaque)) == -1) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + group), c);
                    continue;
                }
                if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(c, _mm256_setzero_si256())) == -1) {
                    if (under)
                        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + group), _mm256_set1_epi32(int(*under)));
                    continue;
                }
            }
            if (under)
                std::fill(row + from, row + to, *under);
            alignas(32) quint32 colors[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(colors), c);
            for (int k = from; k < to; ++k)
                blendOver(row[k], colors[k - group]);
        }
        x = end;
        sx = ex;
        sy = ey;
    }
}

} // namespace tavlorin
#endif
