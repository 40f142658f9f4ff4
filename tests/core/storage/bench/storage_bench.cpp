// Timing of the end-of-match write (with the achievement pass) and of a watched statistics refresh.
#include "core/storage/app_database.h"
#include "core/storage/game_storage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlorin;

namespace {

// Seeded statistic rows; recordMatchResult cycles its game ids modulo this, so every timed write
// updates an existing row, and watchedStatsRefresh expects each delivery to hold exactly this many
// rows.
constexpr int gameCount = 250;

QString gameId(int index) { return QStringLiteral("game_%1").arg(index); }

// A database whose statistics already hold `gameCount` games, as after long play.
struct Fixture {
    QTemporaryDir dir;
    // Members are built in declaration order, so the folder exists before the database opens in
    // it, and the storage is destroyed before the database it holds.
    AppDatabase database { dir.filePath(QStringLiteral("tavlorin_db.sqlite")) };
    GameStorage storage { database };

    Fixture()
    {
        database
            .run([](SqlConnection& connection) {
                // One transaction for all inserts; last_played_at rises with the index (game_249
                // holds the latest time), and waiting on the future leaves the table full before
                // any timing starts.
                connection.transaction([&] {
                    for (int i = 0; i < gameCount; ++i)
                        connection
                            .prepare("INSERT INTO game_stats (game_id, play_count, win_count, best_score, "
                                     "total_duration_ms, last_played_at) VALUES (?, 3, 1, 500, 90000, ?)")
                            .bind(gameId(i), qint64(1700000000 + i))
                            .run();
                });
            })
            .waitForFinished();
    }
};

void touchFirstGame(SqlConnection& connection, qint64 touch)
{
    // The new time is 1800000000 plus a counter that grows each call, so it lies above every
    // seeded time and differs from the row's previous value on every call.
    connection.prepare("UPDATE game_stats SET last_played_at = ? WHERE game_id = 'game_0'")
        .bind(qint64(1800000000) + touch)
        .run();
}

void recordMatchResult(benchmark::State& state)
{
    Fixture fixture;
    int match = 0;
    for (auto _ : state) {
        // Braced initializers are evaluated left to right, so the game id uses the old count and
        // the score the new one: the first iteration writes game_0 with score 1, and the 251st
        // writes game_0 again.
        fixture.storage
            .recordMatchResult({ QStringLiteral("normal"), 60000, gameId(match++ % gameCount), QStringLiteral("won"),
                match })
            .waitForFinished();
    }
}

// The same write with nobody watching: the difference to the next figure is the refresh itself.
void statsWriteAlone(benchmark::State& state)
{
    Fixture fixture;
    qint64 touch = 0;
    // The init-capture takes the incremented value, so the calls receive 1, 2, 3 and so on;
    // waiting on each one puts the whole write inside the timed iteration.
    for (auto _ : state)
        fixture.database
            .run([touch = ++touch](SqlConnection& connection) { touchFirstGame(connection, touch); })
            .waitForFinished();
}

// From a write to game_stats until the 250-row list reaches the UI thread.
void watchedStatsRefresh(benchmark::State& state)
{
    Fixture fixture;
    QObject context;
    int deliveries = 0;
    qsizetype rows = 0;
    Subscription subscription = fixture.storage.watchAllStats(&context, [&](const QList<GameStat>& stats) {
        ++deliveries;
        rows = stats.size();
    });
    // The initial list is delivered before timing starts, so the first iteration measures a
    // refresh and not the first load.
    while (deliveries == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qint64 touch = 0;
    for (auto _ : state) {
        const int before = deliveries;
        // The write is not awaited; the timed span lasts until the callback's counter moves,
        // covering the write, the new query and the queued delivery to this thread.
        fixture.database.run([touch = ++touch](SqlConnection& connection) { touchFirstGame(connection, touch); });
        while (deliveries == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Only the last delivery's size is checked, once all iterations are done.
    if (rows != gameCount)
        state.SkipWithError("the watch did not deliver every row");
}

} // namespace

// Each benchmark runs nine times, and only the aggregates across those runs are reported.
BENCHMARK(recordMatchResult)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(statsWriteAlone)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(watchedStatsRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The application object must exist before any benchmark runs, because watchedStatsRefresh
    // waits on its event loop for the queued deliveries.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
