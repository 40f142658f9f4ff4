// The animated stage around every game view: entrance, pointer tilt, punches, score bursts, combos,
// press ripples and victory fireworks, drawn over a game view that keeps receiving its input.
#include "shared/widgets/game_3d_stage.h"

#include "shared/rendering/worker_pool.h"
#include "shared/widgets/cover_layer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEngine>
#include <QtWidgets/QGraphicsProxyWidget>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#if defined(__linux__)
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tavlorin {

namespace {
    // The stage's frame, and how long after a frame that went out with the game view's repaint the next one
    // waits for the game's next repaint before it is drawn on its own.
    constexpr qint64 frameMs = 16;
    constexpr qint64 rideWaitMs = 20;
    // A view comes to rest between two presses, punches or bursts of a game in play: its picture is kept a
    // while, so that the next lean does not paint the whole view again first.
    constexpr int keepPictureMs = 2000;
}

// ---- widget ------------------------------------------------------------------------------------------

namespace {

    // Two premultiplied pixels blended with weights a + b = 256, two channels at a time.
    inline quint32 mix256(quint32 x, quint32 a, quint32 y, quint32 b)
    {
        quint32 t = (x & 0xff00ff) * a + (y & 0xff00ff) * b;
        t = (t >> 8) & 0xff00ff;
        quint32 u = ((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b;
        return (u & 0xff00ff00) | t;
    }

    inline quint32 scale256(quint32 x, quint32 a)
    {
        const quint32 t = (((x & 0xff00ff) * a) >> 8) & 0xff00ff;
        return ((((x >> 8) & 0xff00ff) * a) & 0xff00ff00) | t;
    }

    // One pixel of `source` (premultiplied) at the fixed-point position (fx, fy), 16 bits of fraction,
    // filtered bilinearly, with `alpha` (0 .. 256) applied; texels outside the source read as transparent.
    inline quint32 sampleBilinear(const quint32* src, qsizetype stride, int sw, int sh, qint64 fx, qint64 fy, quint32 alpha)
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
    inline void blendOver(quint32& pixel, quint32 c)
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
        Row row(double cy) const { return { m_.m21() * cy + m_.m31(), m_.m22() * cy + m_.m32(), m_.m23() * cy + m_.m33() }; }

        std::pair<qint64, qint64> at(const Row& row, int x) const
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

#if defined(__SSE2__)
    // Four neighbouring pixels of `source` at the fixed-point positions (fx, fy) + k (dx, dy), k = 0 .. 3, with
    // every texel they read inside the source: the sums of sampleBilinear, two pixels to a register, so the
    // weights of four pixels are made at once.
    inline __m128i sampleBilinear4(const quint32* src, qsizetype stride, qint64 fx, qint64 fy, qint64 dx, qint64 dy, quint32 alpha)
    {
        const auto at = [&](int k) { return src + ((fy + k * dy) >> 16) * stride + ((fx + k * dx) >> 16); };
        const auto load = [](const quint32* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
        const quint32 *p0 = at(0), *p1 = at(1), *p2 = at(2), *p3 = at(3);
        // The two texels of a row under pixels 2j and 2j + 1: the left ones, then the right ones.
        const __m128i top01 = _mm_unpacklo_epi32(load(p0), load(p1)), bottom01 = _mm_unpacklo_epi32(load(p0 + stride), load(p1 + stride));
        const __m128i top23 = _mm_unpacklo_epi32(load(p2), load(p3)), bottom23 = _mm_unpacklo_epi32(load(p2 + stride), load(p3 + stride));
        // Much of a view is flat colour or nothing at all: where all sixteen texels agree, so do the sums.
        const __m128i first = _mm_shuffle_epi32(top01, 0);
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(top01, first), _mm_cmpeq_epi32(bottom01, first)),
            _mm_and_si128(_mm_cmpeq_epi32(top23, first), _mm_cmpeq_epi32(bottom23, first)));
        if (alpha == 256 && _mm_movemask_epi8(same) == 0xffff)
            return first;
        // Bits 8 .. 15 of each position: the weights of the right and the lower texels.
        const auto fractions = [](qint64 f, qint64 d) {
            const __m128i v = _mm_setr_epi32(int(quint32(f)), int(quint32(f + d)), int(quint32(f + 2 * d)), int(quint32(f + 3 * d)));
            return _mm_srli_epi32(_mm_slli_epi32(v, 16), 24);
        };
        const __m128i distx = fractions(fx, dx);
        const __m128i below = _mm_srli_epi32(_mm_mullo_epi16(fractions(fy, dy), _mm_set1_epi32(int(alpha))), 8);
        const __m128i right = _mm_packs_epi32(distx, distx);
        const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), right);
        const __m128i lower = _mm_packs_epi32(below, below);
        const __m128i upper = _mm_sub_epi16(_mm_set1_epi16(short(alpha)), lower);
        // A weight of pixel 2j in lanes 0 .. 3 and of pixel 2j + 1 in lanes 4 .. 7.
        const auto pairOf = [](__m128i w, int j) {
            const __m128i twice = _mm_unpacklo_epi16(w, w);
            return j == 0 ? _mm_unpacklo_epi32(twice, twice) : _mm_unpackhi_epi32(twice, twice);
        };
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const auto weighed = [&](__m128i a, __m128i wa, __m128i b, __m128i wb) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), half), 8);
        };
        const auto pair = [&](__m128i top, __m128i bottom, int j) {
            const __m128i wu = pairOf(upper, j), wl = pairOf(lower, j);
            const __m128i l = weighed(_mm_unpacklo_epi8(top, zero), wu, _mm_unpacklo_epi8(bottom, zero), wl);
            const __m128i r = weighed(_mm_unpackhi_epi8(top, zero), wu, _mm_unpackhi_epi8(bottom, zero), wl);
            return weighed(l, pairOf(left, j), r, pairOf(right, j));
        };
        return _mm_packus_epi16(pair(top01, bottom01, 0), pair(top23, bottom23, 1));
    }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVLORIN_STAGE_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
    // sampleBilinear4 for eight pixels: pixels 0 .. 3 in the low half of each register and 4 .. 7 in the high
    // half, each half working exactly as sampleBilinear4 does, so the two give the same pixels. (Helpers, not
    // lambdas: a lambda would not take this block's instruction set.)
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

    // The pixels x0 .. x1 of a target row whose terms are `terms`, eight at a time. The groups of eight lie on
    // fixed columns of the target as the exact positions do, and a group is sampled whole even where the span
    // takes only some of its pixels: each pixel comes out the same however it is grouped. The lens is compiled
    // here as on the plain path (the instruction set has no fused multiply-add that could round it otherwise).
    // With an `under` colour, each pixel of the span is drawn over that colour instead of over what the row
    // held, so the row need not be filled first: most of a leaning view is opaque, and a whole stage at pixel
    // ratio 2 written twice cost a sixth of the projection.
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
#pragma GCC pop_options

    const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

    // What the bands of one call share. Every helper holds it: one woken late may find every chunk taken and
    // the call returned, and then touches nothing else.
    struct BandWork {
        std::atomic<int> next { 0 }; // the next chunk to take
        std::atomic<int> drawn { 0 }; // chunks drawn
        std::atomic<int> helpers { 0 }; // helpers still wanted
        std::atomic<int> toWake { 0 }; // helpers the first one to come wakes
        int chunks = 0;
        std::function<void(int)> drawChunk;
    };

    void takeChunks(BandWork& work)
    {
        for (int c = work.next.fetch_add(1); c < work.chunks; c = work.next.fetch_add(1)) {
            work.drawChunk(c);
            if (work.drawn.fetch_add(1) + 1 == work.chunks)
                work.drawn.notify_one();
        }
    }

    // The stage's projection threads. They sleep on one word, and one system call wakes as many of them as a
    // call wants. Taken from a thread pool, each helper cost the waker a system call of its own, and woken in
    // a chain (each helper waking two more), one that came late held back every one it was to wake, so that
    // now and then the UI thread drew a whole leaning stage at pixel ratio 2 alone.
    class BandCrew {
    public:
        // Never destroyed: its threads are never waited for, and sleep on through the program's exit.
        static BandCrew& instance()
        {
            static BandCrew* const crew = new BandCrew(std::clamp(QThread::idealThreadCount() - 1, 0, 7));
            return *crew;
        }

        int size() const { return size_; }

        void start(const std::shared_ptr<BandWork>& work, int helpers)
        {
            const int direct = std::min(helpers, wokenByTheCaller);
            work->helpers = helpers;
            work->toWake = helpers - direct;
            {
                std::lock_guard lock(mutex_);
                work_ = work;
            }
            calls_.fetch_add(1, std::memory_order_release);
            wake(direct);
        }

    private:
        explicit BandCrew(int size) : size_(size)
        {
            for (int k = 0; k < size; ++k)
                std::thread([this] { serve(); }).detach();
        }

        void serve()
        {
#if defined(__linux__)
            pthread_setname_np(pthread_self(), "stageProjection");
#endif
            quint32 seen = calls_.load(std::memory_order_acquire);
            for (;;) {
                sleepWhile(seen);
                const quint32 now = calls_.load(std::memory_order_acquire);
                if (now == seen)
                    continue;
                seen = now;
                std::shared_ptr<BandWork> work;
                {
                    std::lock_guard lock(mutex_);
                    work = work_;
                }
                if (!work || work->helpers.fetch_sub(1) <= 0)
                    continue;
                if (const int rest = work->toWake.exchange(0); rest > 0)
                    wake(rest);
                takeChunks(*work);
            }
        }

#if defined(__linux__)
        void wake(int count) { syscall(SYS_futex, reinterpret_cast<quint32*>(&calls_), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0); }
        void sleepWhile(quint32 seen)
        {
            syscall(SYS_futex, reinterpret_cast<quint32*>(&calls_), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
        }
#else
        void wake(int) { calls_.notify_all(); }
        void sleepWhile(quint32 seen) { calls_.wait(seen); }
#endif

        // The caller wakes a few and the first of them to come wakes the rest: each wake-up cost the waker some
        // 20 µs at pixel ratio 2 (seven in one call took the UI thread 150 µs a frame), and with three the rest
        // are held back only when all three come late.
        static constexpr int wokenByTheCaller = 3;
        const int size_;
        std::atomic<quint32> calls_ { 0 }; // one more for each call; the word the helpers sleep on
        std::mutex mutex_;
        std::shared_ptr<BandWork> work_; // the latest call's
        static_assert(sizeof(std::atomic<quint32>) == sizeof(quint32) && std::atomic<quint32>::is_always_lock_free);
    };

    // A projection writes each target row from the source alone, so rows can be drawn on several threads at
    // once. A whole stage at pixel ratio 2 is some three million pixels a frame, which would take most of a
    // frame's time on the UI thread alone. The rows go out in chunks of a few, each thread taking the next
    // chunk as it is done with one, so that rows of flat colour (cheap) and of detail (dear) are shared alike,
    // and a worker that starts late, or that the machine stops for a while, leaves its share to the others.
    // The UI thread takes chunks too.
    template <typename Row>
    void forRowsInBands(int first, int last, qint64 pixels, const Row& row)
    {
        // A band for each so many pixels: a worker woken costs a system call on each side (dearer still on a
        // virtual machine) and counts towards the process's time, so a dirty part of a view stays on the UI
        // thread, a whole view at pixel ratio 1 (some 600,000 pixels) takes two bands and one at ratio 2 them all.
        constexpr qint64 pixelsPerBand = 400'000;
        constexpr int chunk = 8;
        const int chunks = (last - first + chunk) / chunk;
        const int bands = int(std::clamp<qint64>((pixels + pixelsPerBand - 1) / pixelsPerBand, 1,
            std::min(BandCrew::instance().size() + 1, chunks)));
        const auto drawChunk = [&](int c) {
            for (int y = first + c * chunk; y < first + (c + 1) * chunk && y <= last; ++y)
                row(y);
        };
        if (bands <= 1) {
            for (int c = 0; c < chunks; ++c)
                drawChunk(c);
            return;
        }
        auto work = std::make_shared<BandWork>();
        work->chunks = chunks;
        // Only called for a chunk not yet taken, so never after this call returns.
        work->drawChunk = drawChunk;
        BandCrew::instance().start(work, bands - 1);
        takeChunks(*work);
        for (int drawn = work->drawn.load(); drawn < chunks; drawn = work->drawn.load())
            work->drawn.wait(drawn);
    }

    // The parts of `clip` inside `bounds`: what a row may be filled or drawn in.
    QList<QRect> clippedRects(const QRegion& clip, const QRect& bounds)
    {
        QList<QRect> rects;
        for (const QRect& rect : clip)
            if (const QRect inside = rect & bounds; !inside.isEmpty())
                rects.append(inside);
        return rects;
    }

    void fillRow(quint32* row, const QList<QRect>& rects, int y, quint32 color)
    {
        for (const QRect& rect : rects)
            if (rect.top() <= y && y <= rect.bottom())
                std::fill(row + rect.left(), row + rect.right() + 1, color);
    }

    void fillRegion(QImage& target, const QRegion& clip, quint32 color)
    {
        const QRect rows = clip.boundingRect() & target.rect();
        if (rows.isEmpty())
            return;
        const QList<QRect> rects = clippedRects(clip, target.rect());
        uchar* const bits = target.bits();
        const qsizetype bytesPerLine = target.bytesPerLine();
        forRowsInBands(rows.top(), rows.bottom(), qint64(rows.width()) * rows.height(),
            [&](int y) { fillRow(reinterpret_cast<quint32*>(bits + y * bytesPerLine), rects, y, color); });
    }

    // Draws `source` (premultiplied, one pixel a unit) over `target` through the projective `transform`
    // (source to target pixels), filtered bilinearly, within `clip`. Qt's own projective path divides and
    // filters each pixel in floating point; here the exact position is taken at every sixteenth pixel of a
    // row and stepped in fixed point between, which differs from it by far less than a pixel at the stage's
    // small tilts. Those pixels are fixed columns of the target, not the clip's edges, so a pixel comes out
    // the same whatever part of the stage is drawn with it. Texels outside the source read as transparent, so
    // the edges come out smooth as with antialiasing. Only `drawn`, the part of the source that is not
    // transparent, is visited. With a `backdrop`, the whole of `clip` is filled with it, each pixel once: the
    // picture is drawn over it as it is laid down.
    void drawProjected(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, const QTransform& transform,
        double opacity, std::optional<quint32> backdrop)
    {
        bool invertible = false;
        const QTransform inverse = transform.inverted(&invertible);
        const int sw = source.width(), sh = source.height();
        const quint32 alpha = quint32(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
        if (!invertible || sw < 2 || sh < 2 || drawn.isEmpty() || alpha == 0) {
            if (backdrop)
                fillRegion(target, clip, *backdrop);
            return;
        }
        // A texel's bilinear footprint reaches one beyond it.
        const QPolygonF quad = transform.map(QPolygonF(QRectF(drawn.adjusted(-1, -1, 1, 1) & QRect(0, 0, sw, sh))));
        const QRect area = quad.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & clip.boundingRect() & target.rect();
        if (area.isEmpty()) {
            if (backdrop)
                fillRegion(target, clip, *backdrop);
            return;
        }
        const Texels texels { reinterpret_cast<const quint32*>(source.constBits()), source.bytesPerLine() / 4, sw, sh, alpha };
        const SourceLens lens(inverse);
        // Draws x0 .. x1 of a row over what it holds, or over `under` where given.
        const auto span = [&](quint32* row, const SourceLens::Row& terms, int x0, int x1, std::optional<quint32> under) {
#if defined(TAVLORIN_STAGE_AVX2)
            if (hasAvx2) {
                projectSpan8(row, x0, x1, lens, terms, texels, under);
                return;
            }
#endif
            if (under)
                std::fill(row + x0, row + x1 + 1, *under);
            const quint32* const src = texels.bits;
            const qsizetype stride = texels.stride;
            constexpr int step = 16;
            int column = x0 - x0 % step;
            auto [sx, sy] = lens.at(terms, column);
            for (int x = x0; x <= x1; column += step) {
                const auto [ex, ey] = lens.at(terms, column + step);
                const qint64 dx = (ex - sx) / step, dy = (ey - sy) / step;
                qint64 fx = sx + dx * (x - column), fy = sy + dy * (x - column);
                const int end = std::min(x1 + 1, column + step);
#if defined(__SSE2__)
                for (; x + 4 <= end; x += 4, fx += 4 * dx, fy += 4 * dy) {
                    const qint64 lx = fx + 3 * dx, ly = fy + 3 * dy;
                    if (std::min(fx, lx) < 0 || std::min(fy, ly) < 0 || (std::max(fx, lx) >> 16) + 1 >= sw
                        || (std::max(fy, ly) >> 16) + 1 >= sh)
                        break;
                    const __m128i c = sampleBilinear4(src, stride, fx, fy, dx, dy, alpha);
                    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, opaque), opaque)) == 0xffff) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), c);
                        continue;
                    }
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
                sx = ex;
                sy = ey;
            }
        };
        const QList<QRect> rects = clippedRects(clip, target.rect());
        // Taken once here: scanLine() may detach the image, which no worker may do.
        uchar* const bits = target.bits();
        const qsizetype bytesPerLine = target.bytesPerLine();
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
            double left = area.right() + 1, right = area.left();
            for (int i = 0; i < 4; ++i) {
                const QPointF p = quad[i], q = quad[(i + 1) % 4];
                if ((cy < p.y()) == (cy < q.y()))
                    continue;
                const double x = p.x() + (cy - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
                left = std::min(left, x);
                right = std::max(right, x);
            }
            const int x0 = std::max(area.left(), int(std::floor(left)) - 1);
            const int x1 = std::min(area.right(), int(std::ceil(right)) + 1);
            const SourceLens::Row terms = lens.row(cy);
            for (const QRect& rect : rects) {
                if (rect.top() > y || y > rect.bottom())
                    continue;
                const int from = std::max(x0, rect.left()), to = std::min(x1, rect.right());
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

    // Draws `source` (premultiplied) over `target` pixel for pixel, its top left at `offset`, within `clip`:
    // the picture of a view at rest. Only `drawn`, the part of the source that is not transparent, is visited.
    // With a `backdrop`, the whole of `clip` is filled with it first, row by row in the same pass.
    void drawPlain(QImage& target, const QRegion& clip, const QImage& source, const QRect& drawn, QPoint offset, double opacity,
        std::optional<quint32> backdrop)
    {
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
            if (backdrop)
                fillRow(row, rects, y, *backdrop);
            if (y < area.top() || y > area.bottom())
                return;
            const auto* from = reinterpret_cast<const quint32*>(source.constScanLine(y - offset.y())) - offset.x();
            for (const QRect& rect : rects) {
                if (rect.top() > y || y > rect.bottom())
                    continue;
                const int x1 = std::min(area.right(), rect.right());
                int x = std::max(area.left(), rect.left());
#if defined(__SSE2__)
                // Most of a view is opaque or nothing at all: four pixels at a time are copied or passed over.
                const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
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

    // Where `transform` moves every point by the same whole number of pixels, that move.
    std::optional<QPoint> wholePixelShift(const QTransform& transform)
    {
        constexpr double exact = 1e-6;
        const QPointF shift(transform.dx(), transform.dy());
        const QPoint whole = shift.toPoint();
        if (std::abs(transform.m11() - 1) > exact || std::abs(transform.m22() - 1) > exact || std::abs(transform.m12()) > exact
            || std::abs(transform.m21()) > exact || std::abs(transform.m13()) > exact || std::abs(transform.m23()) > exact
            || std::abs(transform.m33() - 1) > exact || std::abs(shift.x() - whole.x()) > 1e-3 || std::abs(shift.y() - whole.y()) > 1e-3)
            return std::nullopt;
        return whole;
    }

    // Whether `rect` lands within a device pixel through `a` and through `b`, both of them leaning: at
    // the stage's small tilts no point of it strays further than its corners.
    bool withinAPixel(const QTransform& a, const QTransform& b, const QRectF& rect, double pixelRatio)
    {
        if (a.type() != QTransform::TxProject || b.type() != QTransform::TxProject)
            return false;
        const double limit = 1.0 / pixelRatio;
        for (const QPointF corner : { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() }) {
            const QPointF d = a.map(corner) - b.map(corner);
            if (d.x() * d.x() + d.y() * d.y() >= limit * limit)
                return false;
        }
        return true;
    }

    inline bool clearEight(const quint32* pixels)
    {
        quint64 words[4];
        std::memcpy(words, pixels, sizeof words);
        return (words[0] | words[1] | words[2] | words[3]) == 0;
    }

    // The first and last pixel that is not transparent in `left`..`right` of a premultiplied row, or an empty
    // span (first past last).
    std::pair<int, int> paintedSpan(const quint32* row, int left, int right)
    {
        // Most of what is looked at is clear (a view's page shows through it): eight pixels at a time.
        int x0 = left;
        while (x0 + 8 <= right + 1 && clearEight(row + x0))
            x0 += 8;
        while (x0 <= right && row[x0] == 0)
            ++x0;
        if (x0 > right)
            return { right + 1, right };
        int x1 = right;
        while (x1 - 8 >= x0 && clearEight(row + x1 - 7))
            x1 -= 8;
        while (row[x1] == 0)
            --x1;
        return { x0, x1 };
    }

    // The bounds of what is not transparent in `area` of a premultiplied picture. A whole view at pixel ratio 2
    // is some three million pixels, mostly clear, and looking them over took more than a millisecond of the
    // UI thread: the rows are looked over in bands.
    QRect paintedBounds(const QImage& picture, const QRect& area)
    {
        if (area.isEmpty())
            return {};
        const uchar* const bits = picture.constBits();
        const qsizetype stride = picture.bytesPerLine();
        std::vector<std::pair<int, int>> spans(std::size_t(area.height()));
        forRowsInBands(area.top(), area.bottom(), qint64(area.width()) * area.height(), [&](int y) {
            spans[std::size_t(y - area.top())]
                = paintedSpan(reinterpret_cast<const quint32*>(bits + y * stride), area.left(), area.right());
        });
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
        return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // The effects over the stage's host: it takes no input and fills nothing, so everything under it shows
    // and is hit as if it were not there.
    class StageEffectsLayer : public CoverLayer {
    public:
        StageEffectsLayer(QWidget* host, Game3DStage* stage, std::function<QRegion()> covered)
            : CoverLayer(host)
            , stage_(stage)
            , covered_(std::move(covered))
        {
            setObjectName(QStringLiteral("stageEffects"));
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_NoSystemBackground);
            setFocusPolicy(Qt::NoFocus);
            showOnTop();
        }

    protected:
        // The layer lies over the whole host, so it takes part in every repaint there: the pills' and the game
        // view's too. Only the effects that reach into the repainted part are drawn.
        void paintEvent(QPaintEvent* event) override
        {
            const QPoint origin = stage_->viewport()->mapTo(parentWidget(), QPoint(0, 0));
            const QRectF area = event->rect().translated(-origin);
            const StageEffects& effects = stage_->director().effects();
            if (!effects.isAlive() || !effects.paintedArea().intersects(area))
                return;
            QPainter painter(this);
            if (covered_) {
                const QRegion hidden = covered_();
                if (!hidden.isEmpty())
                    painter.setClipRegion(QRegion(rect()).subtracted(hidden));
            }
            painter.translate(origin);
            stage_->paintEffects(painter, area);
        }

    private:
        Game3DStage* stage_;
        std::function<QRegion()> covered_;
    };

} // namespace

void prepareStageWorkers(qreal ratio)
{
    prepareSparkSprites(ratio);
    BandCrew::instance();
}

// The game view's proxy. Whatever the scene asks it to paint into its item cache it paints into `picture`
// instead, a plain image of the view in the screen's device pixels (`deviceRatio`) at `pictureScale` (the
// stage's view scale), so a moving frame can draw that picture through its transform in one pass. The item
// cache itself is never shown (see drawItems): it only tells which parts of the view to paint again.
class Game3DStage::ViewProxy : public QGraphicsProxyWidget {
public:
    ViewProxy()
    {
        std::swap(pictureMemory_, keptMemory().picture);
        std::swap(sheetMemory_, keptMemory().sheet);
    }

    ~ViewProxy() override
    {
        picture = {};
        keptMemory().picture = std::move(pictureMemory_);
        keptMemory().sheet = std::move(sheetMemory_);
    }

    QImage picture;
    double pictureScale = 1;
    double deviceRatio = 1;
    // The part of the picture that is not transparent (the view's page shows through the rest); it only
    // grows until the picture is painted whole again.
    QRect drawn;
    // The size the stage gives the view. A proxy only ever grows to the view's minimum size; once the view
    // needs less again (a row that wrapped at a narrow first width and unwraps), it goes back to this size
    // rather than stay as tall as it once had to be.
    QSizeF given;
    // Called when the view's size hints change, so the stage can fit it again.
    std::function<void()> onHintsChanged;

    void updateGeometry() override
    {
        QGraphicsProxyWidget::updateGeometry();
        if (onHintsChanged)
            onHintsChanged();
        if (given.isEmpty())
            return;
        const QSizeF wanted = given.expandedTo(effectiveSizeHint(Qt::MinimumSize));
        if (size() != wanted)
            resize(wanted);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        if (cacheMode() != ItemCoordinateCache) {
            // The picture is kept for the next press or punch (see KeptMemory). The next item cache asks for
            // the whole view, so nothing of what it holds now is shown again.
            drawn = {};
            QGraphicsProxyWidget::paint(painter, option, widget);
            return;
        }
        // The view paints into the picture at the screen's own pixel ratio, so whatever it keeps of its own at
        // that ratio serves the picture as it serves the screen, and the picture is as sharp as the screen.
        const qreal ratio = deviceRatio;
        const double scale = pictureScale * ratio;
        const QSize size = (boundingRect().size() * scale).toSize();
        if (picture.size() != size || picture.devicePixelRatio() != ratio) {
            const std::size_t pixels = std::size_t(size.width()) * std::size_t(size.height());
            picture = {};
            if (pictureMemory_.size() < pixels)
                pictureMemory_ = std::vector<quint32>(pixels);
            picture = QImage(reinterpret_cast<uchar*>(pictureMemory_.data()), size.width(), size.height(), qsizetype(size.width()) * 4,
                QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            drawn = {};
            prepareSheet(std::size_t(size.width() + 1) * std::size_t(size.height() + 1));
        }
        const QTransform toPicture = QTransform::fromScale(scale, scale);
        const QRect exposed = toPicture.mapRect(option->exposedRect).toAlignedRect() & picture.rect();
        if (exposed == picture.rect()) {
            drawn = {};
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setRenderHints(painter->renderHints());
            p.scale(pictureScale, pictureScale);
            QGraphicsProxyWidget::paint(&p, option, widget);
            drawn |= paintedBounds(picture, exposed);
            return;
        }
        // The scene names the box around everything that changed, and clips the painter to the changed parts
        // themselves: a game whose paddles stand at either side changes a few small boxes, not the stage-wide
        // box across them. The clip comes back in the view's units, rounded, so each part is taken a unit
        // wider.
        QRegion parts;
        if (painter->hasClipping()) {
            const QRegion clip = painter->clipRegion();
            if (clip.rectCount() <= 16)
                for (const QRect& rect : clip)
                    parts += toPicture.mapRect(QRectF(rect.adjusted(-1, -1, 1, 1))).toAlignedRect();
            parts &= exposed;
        }
        if (parts.isEmpty())
            parts = exposed;
        for (const QRect& part : parts)
            paintPart(part, scale, painter->renderHints(), option, widget);
        // What is painted inside `drawn` cannot widen it: only the pixels outside it are looked at.
        for (const QRect& outside : parts - QRegion(drawn))
            drawn |= paintedBounds(picture, outside);
    }

private:
    // Paints `exposed` of the picture (its own pixels, `scale` a unit) again. The view repaints whole units of
    // its own, and where a unit's edge falls inside a pixel, or a clip goes through the units and back, an
    // edge pixel may be left out: a pixel cleared and left so would show the page through the view. So the
    // view paints a unit more on every side onto a clear sheet on the picture's own pixel grid, and the
    // picture takes the exposed pixels from it.
    void paintPart(const QRect& exposed, double scale, QPainter::RenderHints hints, const QStyleOptionGraphicsItem* option,
        QWidget* widget)
    {
        QStyleOptionGraphicsItem widened = *option;
        const QRect units = QRectF(QPointF(exposed.topLeft()) / scale, QSizeF(exposed.size()) / scale).toAlignedRect();
        widened.exposedRect = QRectF(units.adjusted(-1, -1, 1, 1)) & boundingRect();
        const QRect sheetArea = QTransform::fromScale(scale, scale).mapRect(widened.exposedRect).toAlignedRect() | exposed;
        const qreal ratio = picture.devicePixelRatio();
        growSheet(std::size_t(sheetArea.width()) * std::size_t(sheetArea.height()));
        QImage sheet(reinterpret_cast<uchar*>(sheetMemory_.pixels.get()), sheetArea.width(), sheetArea.height(),
            qsizetype(sheetArea.width()) * 4, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(ratio);
        sheet.fill(Qt::transparent);
        {
            QPainter p(&sheet);
            p.setRenderHints(hints);
            // Whole pixels off the picture's grid, so every pixel comes out as in a whole repaint.
            p.setWorldTransform(QTransform::fromScale(pictureScale, pictureScale)
                * QTransform::fromTranslate(-sheetArea.x() / ratio, -sheetArea.y() / ratio));
            QGraphicsProxyWidget::paint(&p, &widened, widget);
        }
        const QPoint from = exposed.topLeft() - sheetArea.topLeft();
        const qsizetype bytes = qsizetype(exposed.width()) * 4;
        for (int y = 0; y < exposed.height(); ++y)
            std::memcpy(picture.scanLine(exposed.y() + y) + exposed.x() * 4, sheet.constScanLine(from.y() + y) + from.x() * 4, bytes);
    }

    // The sheet's memory is kept from one repaint to the next, and is left unfilled: each repaint clears what
    // it uses. A page of memory taken new costs a fault the first time it is written (on a virtual machine,
    // the host's fault too), and the first large part to reach the pages of a sheet of megabytes spent tens
    // of milliseconds on them. So a sheet for the whole picture (the most a part can take, a pixel wider each
    // way) is written through by a worker as soon as the picture has its size, and taken over once ready;
    // a part that needs more before then grows the sheet itself.
    void growSheet(std::size_t pixels)
    {
        if (sheetMemory_.size >= pixels)
            return;
        sheetMemory_.size = pixels;
        sheetMemory_.pixels.reset(new quint32[pixels]);
    }

    void prepareSheet(std::size_t pixels)
    {
        if (sheetMemory_.size >= pixels || preparingSheet_ >= pixels)
            return;
        preparingSheet_ = pixels;
        workerPool().start([proxy = QPointer<QObject>(this), pixels] {
            auto sheet = std::make_shared<Sheet>();
            sheet->pixels.reset(new quint32[pixels]);
            sheet->size = pixels;
            std::memset(sheet->pixels.get(), 0, pixels * sizeof(quint32));
            // Dropped with the memory if the application is gone; checked on the UI thread if the proxy is.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [proxy, sheet] {
                if (auto* self = static_cast<ViewProxy*>(proxy.data()); self && self->sheetMemory_.size < sheet->size)
                    self->sheetMemory_ = std::move(*sheet);
            }, Qt::QueuedConnection);
        });
    }

    // The memory of the picture and of the sheet outlives the stage: the next game's stage takes it over.
    // Taken new, its megabytes of fresh pages (ten at pixel ratio 2) cost a frame tens of milliseconds of
    // faults.
    struct Sheet {
        std::unique_ptr<quint32[]> pixels;
        std::size_t size = 0;
    };
    struct KeptMemory {
        std::vector<quint32> picture;
        Sheet sheet;
    };
    static KeptMemory& keptMemory()
    {
        static KeptMemory kept;
        return kept;
    }

    std::vector<quint32> pictureMemory_;
    Sheet sheetMemory_;
    std::size_t preparingSheet_ = 0;
};

Game3DStage::Game3DStage(QWidget* parent)
    : QGraphicsView(parent), proxy_(new ViewProxy)
{
    setScene(&scene_);
    scene_.addItem(proxy_);
    director_.setBurstOrigin([this] { return viewBurstOrigin(); });
    proxy_->onHintsChanged = [this] {
        const double scale = viewScale_;
        applyViewSize();
        if (viewScale_ != scale)
            applyTransform();
    };

    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // A game that repaints only what moved reaches the screen as only that; a moved stage repaints its whole
    // box through the scene, and the effects name their own areas (refreshEffects).
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // Items are drawn through drawItems, where a tilted frame takes its own faster path.
    setOptimizationFlag(QGraphicsView::IndirectPainting);
    setBackgroundBrush(Qt::NoBrush);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    keepPicture_.setSingleShot(true);
    keepPicture_.setInterval(keepPictureMs);
    connect(&keepPicture_, &QTimer::timeout, this, [this] {
        pictureExpired_ = true;
        applyTransform();
    });
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setSingleShot(true);
    connect(&ticker_, &QTimer::timeout, this, [this] {
        // The frame is drawn when the stage's clock says it is due (a clock set back by more than a frame
        // counts as due).
        const qint64 wait = frameDueAt_ - director_.clock().nowMs();
        if (wait > 0 && wait <= rideWaitMs)
            ticker_.start(int(wait));
        else
            advanceFrame();
    });
}

Game3DStage::~Game3DStage()
{
    delete effectsLayer_.data();
    director_.detach();
    // The proxy deletes the embedded view; it must go before the scene it lives in.
    scene_.clear();
}

void Game3DStage::setChild(QWidget* view)
{
    QWidget* old = proxy_->widget();
    if (old == view)
        return;
    proxy_->setWidget(nullptr);
    delete old;
    lastViewRepaintAt_.reset();
    if (view) {
        view->setParent(nullptr);
        proxy_->setWidget(view);
        view->installEventFilter(this);
        applyViewSize();
        // The proxy copies the holder's focus policy (none), and a scene without a focusable item drops
        // every key: the stage would take the keyboard and the game view never see it.
        proxy_->setFocusPolicy(Qt::StrongFocus);
        proxy_->setFocus(Qt::OtherFocusReason);
    }
    applyTransform();
}

void Game3DStage::focusInEvent(QFocusEvent* event)
{
    // A stage shown inside a window that was already active never saw the window's activation, and an
    // inactive scene gives no item the focus.
    if (isActiveWindow() && !scene_.isActive()) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&scene_, &activate);
    }
    QGraphicsView::focusInEvent(event);
    // Whatever gave the stage the keyboard meant the game view inside it.
    if (proxy_->widget() && scene_.focusItem() != proxy_)
        proxy_->setFocus(event->reason());
}

QWidget* Game3DStage::child() const { return proxy_->widget(); }

void Game3DStage::setDesignSize(QSizeF size, bool shrinks)
{
    if (size == designSize_ && shrinks == designShrinks_)
        return;
    designSize_ = size;
    designShrinks_ = shrinks;
    applyViewSize();
    applyTransform();
}

void Game3DStage::applyViewSize()
{
    const QSizeF stage = viewport()->size();
    viewScale_ = 1;
    if (!designSize_.isEmpty() && !stage.isEmpty()) {
        const double byWidth = stage.width() / designSize_.width(), byHeight = stage.height() / designSize_.height();
        viewScale_ = std::max(1.0, std::min(byWidth, byHeight));
        // A narrow stage is the view's own to lay out; only a short one shrinks it.
        if (designShrinks_ && byHeight < 1)
            viewScale_ = std::max(0.5, byHeight);
    }
    // A view that cannot be laid out as narrow as the stage (a long label in some language), or as short (a
    // column of controls in a low window), is scaled down to fit, to half size at most, rather than cut at
    // the stage's edge.
    const QSizeF least = proxy_->widget() ? proxy_->effectiveSizeHint(Qt::MinimumSize) : QSizeF();
    if (!stage.isEmpty() && least.width() > std::floor(stage.width() / viewScale_))
        viewScale_ = std::max(0.5, stage.width() / least.width());
    if (!stage.isEmpty() && least.height() > std::floor(stage.height() / viewScale_))
        viewScale_ = std::max(0.5, stage.height() / least.height());
    // Whole logical pixels, so the view's own layout sees the size it is given.
    const QSizeF logical(std::floor(stage.width() / viewScale_), std::floor(stage.height() / viewScale_));
    proxy_->given = logical;
    proxy_->setGeometry(QRectF(QPointF(0, 0), logical));
    // A resize leaves the view's whole area to repaint in an update request of its own, and the scene's
    // next frame paints the resized view whole as well: taken now, the request is part of that frame, and
    // the view is not painted whole a second time a frame later.
    if (QWidget* view = proxy_->widget())
        QCoreApplication::sendPostedEvents(view, QEvent::UpdateRequest);
}

void Game3DStage::setClock(const Clock& clock)
{
    director_.setClock(clock);
    applyTransform();
}

void Game3DStage::start(const StageSessionState& state)
{
    director_.start(state);
    kick();
}

void Game3DStage::setStageKey(const QString& key)
{
    director_.setStageKey(key);
    kick();
}

// The session notifies at the game's own steps and at each second of its clock, apart from the stage's frames:
// what a notice starts (a punch, an entrance) and a lean the pointer changed meanwhile go out with the next
// frame, as a lean does from the pointer itself, rather than paint the whole view once more between two frames.
void Game3DStage::onSessionChanged(const StageSessionState& state)
{
    director_.onSessionChanged(state);
    refreshEffects();
    if (!ticker_.isActive())
        scheduleFrame();
}

void Game3DStage::cancelPointer()
{
    if (!pointerHeld_ || pointerCancelled_)
        return;
    pointerCancelled_ = true;
    director_.pointerUp();
    requestFrame();
}

void Game3DStage::setEffectsHost(QWidget* host, std::function<QRegion()> covered)
{
    delete effectsLayer_.data();
    effectsLayer_ = host ? new StageEffectsLayer(host, this, std::move(covered)) : nullptr;
}

void Game3DStage::paintEffects(QPainter& painter, const QRectF& area)
{
    StageEffects& effects = director_.effects();
    if (!effects.isAlive())
        return;
    effects.paintEffects(painter, area);
    effects.paintScorePops(painter, area);
}

void Game3DStage::advanceFrame() { frame(); }

void Game3DStage::frame()
{
    lastFrameAt_ = director_.clock().nowMs();
    framePending_ = false;
    director_.tick();
    applyTransform();
    refreshEffects();
    scheduleFrame();
}

bool Game3DStage::viewDrawingFrames(qint64 now) const { return lastViewRepaintAt_ && now - *lastViewRepaintAt_ < rideWaitMs; }

// The next frame, while something moves or a pointer event waits to be shown: one frame's time after the
// last, or, while the game view is drawing frames of its own, a little after the view's last repaint, so
// that its next repaint can take the frame along first.
void Game3DStage::scheduleFrame()
{
    if (!framePending_ && !director_.needsFrames()) {
        ticker_.stop();
        return;
    }
    const qint64 now = director_.clock().nowMs();
    frameDueAt_ = viewDrawingFrames(now) ? *lastViewRepaintAt_ + rideWaitMs : lastFrameAt_.value_or(now) + frameMs;
    ticker_.start(int(std::clamp<qint64>(frameDueAt_ - now, 1, rideWaitMs)));
}

void Game3DStage::kick()
{
    applyTransform();
    refreshEffects();
    framePending_ = false;
    if (!ticker_.isActive())
        scheduleFrame();
}

// Pointer events come at their own pace, apart from the game view's frames. A lean drawn at each of them
// would draw the whole stage once more between two of the view's frames; it waits for the next frame
// instead, unless the view is still and no frame was drawn for a frame's time.
void Game3DStage::requestFrame()
{
    const qint64 now = director_.clock().nowMs();
    if (!viewDrawingFrames(now) && (!lastFrameAt_ || now - *lastFrameAt_ >= frameMs)) {
        frame();
        return;
    }
    framePending_ = true;
    if (!ticker_.isActive())
        scheduleFrame();
}

// The game view is about to hand its repaint to the stage: a stage frame that is due soon is drawn now, so
// that both reach the screen in one repaint of the stage.
bool Game3DStage::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to paint. Whatever asked for it first (the sparks of a score the game's tick reported,
    // a pill), the game view's repaint of the same tick waits behind it, and the stage's frame and the scene's
    // update wait behind that: taken into this paint, the stage is projected once, not a part now and the whole
    // lean a moment later.
    if (event->type() == QEvent::UpdateRequest && watched == watchedWindow_ && watched != proxy_->widget()) {
        if (QWidget* view = proxy_->widget())
            QCoreApplication::sendPostedEvents(view, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(&scene_, QEvent::MetaCall);
    }
    if (event->type() == QEvent::UpdateRequest && watched == proxy_->widget()) {
        const qint64 now = director_.clock().nowMs();
        lastViewRepaintAt_ = now;
        if (ticker_.isActive() && (!lastFrameAt_ || now - *lastFrameAt_ >= frameMs / 2))
            frame();
    }
    return QGraphicsView::eventFilter(watched, event);
}

// The view's own moves reach the screen through the proxy, and a moved stage through the scene; here only
// the effects are drawn again, where they are and where they were, and only once they changed. Repainting the
// layer over the whole frame on every score or clock change would repaint the whole window with it; and
// whatever lies under the effects is drawn again with them, so each spark, ripple and pill names its own box
// rather than the box around all of them.
void Game3DStage::refreshEffects()
{
    const StageEffects& effects = director_.effects();
    if (effects.version() == effectsVersion_)
        return;
    effectsVersion_ = effects.version();
    const QRegion area = effects.paintedRegion();
    if (area.isEmpty() && effectsArea_.isEmpty())
        return;
    const QRegion dirty = area + effectsArea_;
    effectsArea_ = area;
    if (effectsLayer_)
        effectsLayer_->update(dirty.translated(viewport()->mapTo(effectsLayer_->parentWidget(), QPoint(0, 0))));
    else
        viewport()->update(dirty);
}

QTransform Game3DStage::childTransform() const { return proxy_->sceneTransform(); }

// Asked only when a score bursts: a search through the view's widgets is rare enough there. The point is
// taken through the stage at rest, as the burst stays where it began while a punch swells the view.
std::optional<QPointF> Game3DStage::viewBurstOrigin() const
{
    QWidget* holder = child();
    if (!holder)
        return std::nullopt;
    QList<QWidget*> widgets { holder };
    widgets += holder->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant at = widget->property(kViewScoreBurstProperty);
        if (at.isValid())
            return (QPointF(widget->mapTo(holder, QPoint(0, 0))) + at.toPointF()) * viewScale_;
    }
    return std::nullopt;
}

void Game3DStage::applyTransform()
{
    const QSizeF size = viewport()->size();
    const QTransform transform = director_.viewTransform(size);
    const QTransform wanted = QTransform::fromScale(viewScale_, viewScale_) * transform;
    // Every change of lean draws the whole stage again through its perspective, and a drag across the stage
    // changes the lean on each move by well under a pixel at the view's corners: such a change waits until
    // the lean has moved a whole screen pixel somewhere. The view comes to rest exactly level, however.
    if (transform.isIdentity() || !withinAPixel(proxy_->transform(), wanted, proxy_->boundingRect(), devicePixelRatioF()))
        proxy_->setTransform(wanted);
    // A fully transparent item drops out of hit testing; the view must take clicks from its first frame.
    proxy_->setOpacity(std::max(director_.viewOpacity(), 1.0 / 255));
    // While the stage moves, the view is kept as a picture in the screen's device pixels at the size it is
    // shown at, painted only where it changed and with a plain scale, and each frame draws that picture
    // through the stage's transform. Painted through the perspective itself, or again at each scale of the
    // entrance, a view would cost tens of milliseconds a frame on a high-density screen. A view left at rest
    // for a while draws straight into the stage again: kept as a picture, every frame of a moving game would
    // be copied twice more, into the picture and out of it. Set again, even the same mode would empty the
    // cache.
    const bool still = transform.isIdentity() && director_.viewOpacity() >= 1;
    if (!still) {
        keepPicture_.stop();
        pictureExpired_ = false;
    } else if (proxy_->cacheMode() == QGraphicsItem::ItemCoordinateCache && !keepPicture_.isActive() && !pictureExpired_)
        keepPicture_.start();
    const auto mode = !still || keepPicture_.isActive() ? QGraphicsItem::ItemCoordinateCache : QGraphicsItem::NoCache;
    const QSize cacheSize = mode == QGraphicsItem::ItemCoordinateCache
        ? (proxy_->boundingRect().size() * viewScale_).toSize() : QSize();
    const double ratio = devicePixelRatioF();
    // A view given its design size may come out the same size in pixels at another scale: its picture is
    // made again at the new one all the same.
    if (proxy_->cacheMode() != mode || cacheSize != cacheSize_ || ratio != proxy_->deviceRatio || viewScale_ != proxy_->pictureScale) {
        proxy_->pictureScale = viewScale_;
        proxy_->deviceRatio = ratio;
        // The item cache is never shown (see drawItems): it only names the parts of the view to paint again.
        // Qt still clears it whole before a whole repaint, and clears and copies each part through it, so it
        // is kept a quarter of the view's size each way: a sixteenth of that work, and parts still named to
        // within a few of the view's units.
        constexpr int cacheShrink = 4;
        proxy_->setCacheMode(mode, cacheSize.isValid() ? (cacheSize / cacheShrink).expandedTo(QSize(1, 1)) : cacheSize);
        cacheSize_ = cacheSize;
    }
}

void Game3DStage::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    watchWindow();
}

void Game3DStage::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
}

void Game3DStage::watchWindow()
{
    QWidget* const shown = window();
    if (shown == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = shown;
    shown->installEventFilter(this);
}

void Game3DStage::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    scene_.setSceneRect(QRectF(QPointF(0, 0), size));
    applyViewSize();
    director_.setStageSize(size);
    applyTransform();
}

// Each handler lets the view beneath have the event first, exactly as it came, and only then looks at it.
void Game3DStage::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    pointerPressed(event->position());
}

// The second press of a quick pair comes as a double click; to the stage it is a press like any other.
void Game3DStage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QGraphicsView::mouseDoubleClickEvent(event);
    pointerPressed(event->position());
}

void Game3DStage::pointerPressed(QPointF position)
{
    pointerHeld_ = true;
    pointerCancelled_ = false;
    director_.pointerDown(position);
    requestFrame();
}

void Game3DStage::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (event->buttons() == Qt::NoButton || pointerCancelled_)
        return;
    director_.pointerMove(event->position());
    requestFrame();
}

void Game3DStage::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        pointerHeld_ = false;
    if (pointerCancelled_) {
        // The lean was already let go when the press was cancelled.
        pointerCancelled_ = pointerHeld_;
        return;
    }
    director_.pointerUp();
    requestFrame();
}

void Game3DStage::setBackdrop(const QColor& color)
{
    // Taken opaque: the viewport says it paints every pixel it covers.
    const QColor opaque = color.isValid() ? QColor(color.rgb()) : QColor();
    if (opaque == backdrop_)
        return;
    backdrop_ = opaque;
    // An opaque viewport is not painted under: the stage's own fill is the only one its pixels get.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, backdrop_.isValid());
    viewport()->update();
}

void Game3DStage::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!backdrop_.isValid()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // Filled in the pass that draws the view (drawItems), or by whichever comes first after this.
    backdropPending_ = true;
}

void Game3DStage::fillPendingBackdrop(QPainter* painter)
{
    if (!backdropPending_)
        return;
    backdropPending_ = false;
    painter->save();
    painter->resetTransform();
    painter->setClipping(false);
    painter->setOpacity(1);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(viewport()->rect(), backdrop_);
    painter->restore();
}

void Game3DStage::drawItems(QPainter* painter, int count, QGraphicsItem* items[], const QStyleOptionGraphicsItem options[])
{
    if (count != 1 || items[0] != proxy_ || proxy_->cacheMode() != QGraphicsItem::ItemCoordinateCache) {
        fillPendingBackdrop(painter);
        QGraphicsView::drawItems(painter, count, items, options);
        return;
    }
    // The scene brings the item cache (and with it the picture) up to date while it draws the item; drawn
    // onto a single pixel, that drawing itself costs nothing.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter probe(&pixel);
        probe.setWorldTransform(painter->worldTransform());
        QGraphicsView::drawItems(&probe, count, items, options);
    }
    const QImage& picture = proxy_->picture;
    if (picture.isNull()) {
        fillPendingBackdrop(painter);
        return;
    }
    const double opacity = proxy_->effectiveOpacity() * painter->opacity();
    // The picture's pixels to the target's: through the stage's transform to the screen's device pixels.
    const double pictureScale = proxy_->pictureScale * picture.devicePixelRatio();
    const QTransform fromPicture = QTransform::fromScale(1 / pictureScale, 1 / pictureScale) * proxy_->sceneTransform();
    const QTransform device = fromPicture * painter->deviceTransform();
    auto* image = dynamic_cast<QImage*>(painter->paintEngine() ? painter->paintEngine()->paintDevice() : nullptr);
    if (!image || (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)) {
        // Onto a device of another kind (a grab), through the painter's own path.
        fillPendingBackdrop(painter);
        painter->save();
        painter->setOpacity(opacity);
        painter->setWorldTransform(QTransform::fromScale(picture.devicePixelRatio(), picture.devicePixelRatio()) * fromPicture
            * painter->worldTransform());
        painter->drawImage(QPointF(0, 0), picture);
        painter->restore();
        return;
    }
    QRegion clip = painter->paintEngine()->systemClip();
    if (clip.isEmpty())
        clip = QRegion(image->rect());
    if (painter->hasClipping())
        clip &= painter->deviceTransform().map(painter->clipRegion());
    // The backdrop fills the part of the window the paint is for: the system clip, not the item's clip.
    std::optional<quint32> backdrop;
    QRegion fillClip = clip;
    if (backdropPending_) {
        backdropPending_ = false;
        backdrop = backdrop_.rgba(); // opaque, so premultiplied as it is
        fillClip = painter->paintEngine()->systemClip();
        if (fillClip.isEmpty())
            fillClip = QRegion(image->rect());
    }
    painter->beginNativePainting();
    if (backdrop && fillClip != clip) {
        fillRegion(*image, fillClip, *backdrop);
        backdrop.reset();
    }
    if (const std::optional<QPoint> shift = wholePixelShift(device))
        drawPlain(*image, clip, picture, proxy_->drawn, *shift, opacity, backdrop);
    else
        drawProjected(*image, clip, picture, proxy_->drawn, device, opacity, backdrop);
    painter->endNativePainting();
}

void Game3DStage::drawForeground(QPainter* painter, const QRectF& rect)
{
    // No view was drawn in this paint.
    fillPendingBackdrop(painter);
    if (!effectsLayer_)
        paintEffects(*painter, rect);
}

} // namespace tavlorin
