// The stage's projection kernels, each against the baseline kernel and against Qt's own perspective drawing,
// at pixel ratio 1 and 2, a call's rows shared with the row crew, and the crew's claims raced on purpose.
#include "shared/rendering/band_crew.h"
#include "shared/rendering/stage_projection.h"
#include "shared/stage/stage_transform.h"

#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtGui/QPainter>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tavlorin {
namespace {

    struct KernelCase {
        ProjectionKernel kernel;
        int ratio;
        const char* name;
    };

    // A view's picture in device pixels: a clear margin (as a game view leaves within its holder), checks, a
    // square and a half-transparent band over them.
    QImage viewPicture(QSize size, int ratio)
    {
        QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.scale(ratio, ratio);
        for (int y = 6; y < size.height() - 6; y += 10)
            for (int x = 7; x < size.width() - 7; x += 10)
                p.fillRect(QRect(x, y, 10, 10) & QRect(7, 6, size.width() - 14, size.height() - 12),
                    (x + y) / 10 % 2 ? QColor(0x33, 0x66, 0x99) : QColor(0xee, 0xcc, 0x55));
        p.fillRect(QRect(41, 33, 30, 30), Qt::red);
        p.fillRect(QRect(7, size.height() / 2, size.width() - 14, 23), QColor(20, 160, 60, 140));
        return picture;
    }

    // Pixels of `shown` and `expected` within `clip` whose channels differ by more than rounding does,
    // among those whose centre falls at least two pixels inside `inner` of the picture: at the picture's
    // edges the projection and Qt's painter blend the soft edge each their own way.
    std::pair<int, int> apartFromQt(
        const QImage& shown, const QImage& expected, const QRegion& clip, const QTransform& toShown, const QRectF& inner)
    {
        const QTransform back = toShown.inverted();
        const QRectF inside = inner.adjusted(2, 2, -2, -2);
        int compared = 0, apart = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                if (!clip.contains(QPoint(x, y)) || !inside.contains(back.map(QPointF(x + 0.5, y + 0.5))))
                    continue;
                ++compared;
                apart += std::abs(qRed(a[x]) - qRed(b[x])) > 4 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 4
                    || std::abs(qBlue(a[x]) - qBlue(b[x])) > 4;
            }
        }
        return { compared, apart };
    }

    // How many pixels of `a` and `b` differ at all.
    int differing(const QImage& a, const QImage& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += reinterpret_cast<const QRgb*>(a.constScanLine(y))[x] != reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
        return count;
    }

    class ProjectionKernels : public testing::TestWithParam<KernelCase> { };

    TEST_P(ProjectionKernels, DrawAsTheBaselineKernelAndAsQtsPerspectiveDrawing)
    {
        const KernelCase& c = GetParam();
        if (!hasProjectionKernel(c.kernel))
            GTEST_SKIP() << "this processor lacks the kernel";
        struct Scene {
            const char* name;
            QSize view;
            QTransform lean; // in the view's own pixels
            double opacity;
        };
        const QSize small(400, 300), large(1000, 700);
        // The large view's rows are shared among the row crew's threads.
        const Scene scenes[] = {
            { "leaning to a corner", small, stageTransform(small, 1, 0, 0.042, -0.042), 1 },
            { "entering", small, stageTransform(small, 0.3, 0, 0, 0), stageOpacity(0.3) },
            { "enlarged by a third", small,
                QTransform::fromScale(4.0 / 3, 4.0 / 3) * stageTransform(QSizeF(small) * 4 / 3, 1, 0.5, -0.03, 0.04), 1 },
            { "large, leaning", large, stageTransform(large, 1, 0.3, -0.042, 0.042), 0.8 },
        };
        const quint32 backdrop = 0xff2b1d3a, stale = 0xff808080;
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(scene.name);
            const int r = c.ratio;
            const QImage source = viewPicture(scene.view, r);
            const QRect drawn = paintedBounds(source, source.rect());
            const QTransform toShown
                = QTransform::fromScale(1.0 / r, 1.0 / r) * scene.lean * QTransform::fromTranslate(20, 15) * QTransform::fromScale(r, r);
            const QSize targetSize = (scene.lean.mapRect(QRectF(QPointF(0, 0), scene.view)).size().toSize() + QSize(40, 30)) * r;
            // Edges that fall within the groups of eight pixels and the columns of sixteen, and a hole that
            // splits rows in two.
            const QRegion clip = QRegion(QRect(QPoint(0, 0), targetSize).adjusted(3, 5, -7, -2)) - QRect(211, 157, 333, 97);
            const auto draw = [&](ProjectionKernel kernel, std::optional<quint32> under) {
                QImage target(targetSize, QImage::Format_ARGB32_Premultiplied);
                target.fill(stale);
                if (!under) {
                    QPainter p(&target);
                    p.setClipRegion(clip);
                    p.fillRect(target.rect(), QColor::fromRgba(backdrop));
                }
                drawProjected(target, clip, source, drawn, toShown, scene.opacity, under, kernel);
                return target;
            };
            const QImage shown = draw(c.kernel, backdrop);
            const QImage over = draw(c.kernel, std::nullopt);
            EXPECT_EQ(differing(shown, draw(ProjectionKernel::baseline, backdrop)), 0) << "with a backdrop";
            EXPECT_EQ(differing(over, draw(ProjectionKernel::baseline, std::nullopt)), 0) << "over what the target holds";
            EXPECT_EQ(differing(shown, over), 0) << "a backdrop laid under is the backdrop filled first";

            QImage expected(targetSize, QImage::Format_ARGB32_Premultiplied);
            expected.fill(stale);
            {
                QPainter p(&expected);
                p.setClipRegion(clip);
                p.fillRect(expected.rect(), QColor::fromRgba(backdrop));
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.setTransform(toShown);
                p.setOpacity(scene.opacity);
                p.drawImage(QPointF(0, 0), source);
            }
            const QRectF checks(7 * r, 6 * r, (scene.view.width() - 14) * r, (scene.view.height() - 12) * r);
            const auto [compared, apart] = apartFromQt(shown, expected, clip, toShown, checks);
            EXPECT_GT(compared, targetSize.width() * targetSize.height() / 3);
            EXPECT_LT(apart, compared / 1000) << apart << " of " << compared << " pixels differ";
        }
    }

    INSTANTIATE_TEST_SUITE_P(EachKernel, ProjectionKernels,
        testing::Values(KernelCase { ProjectionKernel::baseline, 1, "baselineAtRatio1" },
            KernelCase { ProjectionKernel::baseline, 2, "baselineAtRatio2" }, KernelCase { ProjectionKernel::avx2, 1, "avx2AtRatio1" },
            KernelCase { ProjectionKernel::avx2, 2, "avx2AtRatio2" }),
        [](const testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

    // A row that records how often each row of the call under way was drawn, and which threads drew rows
    // in any call. It works a little on each row, as a kernel does, so that the crew's threads, woken while
    // the calling thread starts, find rows left to draw.
    struct RecordingRow {
        std::vector<std::atomic<int>>& times;
        std::mutex& mutex;
        std::set<std::thread::id>& threads;

        void operator()(int y) const
        {
            times[std::size_t(y)].fetch_add(1, std::memory_order_relaxed);
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(2);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
    };

    // The rows of a whole view at pixel ratio 2, drawn again and again as a drag across it redraws it: every
    // call wakes the crew again, and a helper that slept through one call or came late to it must neither
    // skip a row nor draw one twice. On a single core (the crew empty) the calling thread draws every row
    // alone.
    TEST(ProjectionRows, ALargeViewsRowsAreEachDrawnOnceEveryCallAndSharedWithTheCrew)
    {
        const int width = 2080, height = 1460;
        std::vector<std::atomic<int>> times(static_cast<std::size_t>(height));
        std::mutex mutex;
        std::set<std::thread::id> threads;
        const RecordingRow row { times, mutex, threads };
        constexpr int calls = 40;
        int badCalls = 0;
        for (int call = 0; call < calls && badCalls < 3; ++call) {
            for (std::atomic<int>& t : times)
                t.store(0);
            forRowsInBands(0, height - 1, qint64(width) * height, row);
            for (int y = 0; y < height; ++y) {
                if (const int n = times[std::size_t(y)].load(); n != 1) {
                    ADD_FAILURE() << "call " << call << ": row " << y << " drawn " << n << " times";
                    ++badCalls;
                    break;
                }
            }
        }
        const int helpers = BandCrew::instance().size();
        if (helpers == 0)
            EXPECT_EQ(threads.size(), 1u) << "with no helpers, the calling thread alone draws";
        else
            EXPECT_GT(threads.size(), 1u) << "no helper of " << helpers << " drew a row in " << calls << " calls";
    }

    // Rounds that a few threads start at one moment of the clock, set a little after the last of them is
    // done with the round before. Each thread reads the time on its own core, so threads that are running
    // then go on within nanoseconds of each other, closer than a signal passed from core to core brings
    // them. On a loaded machine a thread is often not running at that moment: the rounds go on until enough
    // of them had two threads or more start on time, or until a time limit.
    class TogetherRounds {
    public:
        using Clock = std::chrono::steady_clock;

        // `between` is called with no thread in a round: it checks the round just run and readies the next.
        TogetherRounds(int threads, int wanted, std::function<void()> between)
            : threads_(threads)
            , wanted_(wanted)
            , between_(std::move(between))
            , limit_(Clock::now() + std::chrono::seconds(20))
        {
        }

        // Waits for the other threads and for the next round's start; false once the rounds are over.
        bool next()
        {
            int generation = 0;
            {
                std::lock_guard lock(mutex_);
                generation = generation_.load();
                if (++arrived_ == threads_) {
                    arrived_ = 0;
                    if (rounds_ > 0)
                        between_();
                    together_ += onTime_.exchange(0) >= 2;
                    ++rounds_;
                    over_ = together_ >= wanted_ || Clock::now() > limit_;
                    start_ = Clock::now() + std::chrono::microseconds(20);
                    generation_.fetch_add(1);
                }
            }
            // Spin: a thread that slept here would wake too late for the start. Now and then the machine's
            // other threads are let in, should one of the rounds' threads be waiting for a core.
            for (int spins = 1; generation_.load() == generation; ++spins)
                if (spins % 100'000 == 0)
                    std::this_thread::yield();
            if (over_)
                return false;
            Clock::time_point now;
            while ((now = Clock::now()) < start_) {
            }
            if (now - start_ < std::chrono::nanoseconds(300))
                onTime_.fetch_add(1);
            return true;
        }

        Clock::time_point start() const { return start_; }
        int rounds() const { return rounds_ - 1; }
        int together() const { return together_; }

    private:
        const int threads_, wanted_;
        const std::function<void()> between_;
        const Clock::time_point limit_;
        std::mutex mutex_;
        int arrived_ = 0, rounds_ = 0, together_ = 0;
        // Written by the last thread to come, before it moves the generation on.
        bool over_ = false;
        Clock::time_point start_;
        std::atomic<int> generation_ { 0 }, onTime_ { 0 };
    };

    // Threads that start at one moment claim their chunks at that moment and, done drawing at one moment,
    // count them at that moment, round after round: each chunk must still go to exactly one of them, and
    // each be counted as drawn once. The threads are the test's own: a claim or a count that loses a race
    // shows here as a count, within the test's time, never as a call that waits for ever.
    TEST(RowCrew, ThreadsClaimingChunksAtOneMomentEachTakeADifferentOneAndCountIt)
    {
        using Clock = TogetherRounds::Clock;
        if (QThread::idealThreadCount() < 2)
            GTEST_SKIP() << "a single core runs no two threads at one moment";
        constexpr int threads = 4;
        BandWork work;
        work.chunks = threads;
        std::array<std::atomic<int>, threads> times {};
        int twice = 0, never = 0, miscounted = 0;
        TogetherRounds rounds(threads, 400, [&] {
            for (std::atomic<int>& n : times) {
                twice += n > 1;
                never += n == 0;
                n = 0;
            }
            miscounted += work.drawn != threads;
            work.next = 0;
            work.drawn = 0;
        });
        work.drawChunk = [&](int c) {
            times[std::size_t(c)].fetch_add(1, std::memory_order_relaxed);
            const Clock::time_point drawnBy = rounds.start() + std::chrono::microseconds(10);
            while (Clock::now() < drawnBy) {
            }
        };
        {
            std::vector<std::jthread> crew;
            for (int k = 0; k < threads; ++k)
                crew.emplace_back([&] {
                    while (rounds.next())
                        takeChunks(work);
                });
        }
        const std::string seen = " in " + std::to_string(rounds.rounds()) + " rounds of " + std::to_string(threads)
            + " chunks, " + std::to_string(rounds.together()) + " of them with two threads or more on time";
        EXPECT_EQ(twice + never, 0) << twice << " chunks drawn more than once and " << never << " never" << seen;
        EXPECT_EQ(miscounted, 0) << miscounted << " rounds whose count of chunks drawn was not " << threads << seen;
        // Threads that only ever took their turns one after another raced nothing: a pass would say nothing.
        // A fault seen even so stays a failure, not hidden under the skip.
        if (rounds.together() == 0 && !HasFailure())
            GTEST_SKIP() << "no two threads claimed at one moment in " << rounds.rounds()
                         << " rounds: the race was not run";
    }

} // namespace
} // namespace tavlorin
