// The daily challenge's date key, its seed hash and the day's pick.
#include "core/daily/daily_challenge.h"

#include <QtCore/QTimeZone>
#include <gtest/gtest.h>

using tavlorin::DailyChallengeService;

TEST(DailyChallenge, DateKeyIsTheDayInTheDatesOwnZone)
{
    EXPECT_EQ(DailyChallengeService::formatDateKey(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
    EXPECT_EQ(DailyChallengeService::formatDateKey(QDate(987, 11, 9)), QStringLiteral("0987-11-09"));
    EXPECT_EQ(DailyChallengeService::formatDateKey(QDate(12345, 1, 1)), QStringLiteral("12345-01-01"));
    // Already the 5th at +14:00 while it is still the 4th in UTC.
    const QDateTime early(QDate(2025, 3, 5), QTime(1, 0), QTimeZone(14 * 3600));
    EXPECT_EQ(early.toUTC().date().day(), 4);
    EXPECT_EQ(DailyChallengeService::formatDateKey(early), QStringLiteral("2025-03-05"));
}

TEST(DailyChallenge, SeedHash)
{
    EXPECT_EQ(DailyChallengeService::computeSeed(QStringLiteral("2025-01-01"), QStringLiteral("selector")),
        675213734);
    // Hashes UTF-16 code units: a character outside the BMP counts as two.
    EXPECT_NE(DailyChallengeService::computeSeed(QStringLiteral("2025-01-01"), QStringLiteral("🎲")),
        DailyChallengeService::computeSeed(QStringLiteral("2025-01-01"), QStringLiteral("🎳")));
    for (int day = 1; day <= 366; ++day) {
        const QString key = DailyChallengeService::formatDateKey(QDate(2024, 1, 1).addDays(day));
        const int seed = DailyChallengeService::computeSeed(key, QStringLiteral("snake"));
        ASSERT_GE(seed, 1);
    }
}

TEST(DailyChallenge, PickAndSeed)
{
    const DailyChallengeService service;
    const QDateTime day(QDate(2025, 3, 5), QTime(18, 30));
    const QStringList games { "snake", "sudoku", "game_2048", "chess", "minesweeper" };

    const auto descriptor = service.forDate(day, games);
    EXPECT_EQ(descriptor.dateKey, QStringLiteral("2025-03-05"));
    EXPECT_EQ(descriptor.gameId,
        games.at(DailyChallengeService::computeSeed(QStringLiteral("2025-03-05"), QStringLiteral("selector"))
            % games.size()));
    EXPECT_EQ(descriptor.seed, DailyChallengeService::computeSeed(QStringLiteral("2025-03-05"), descriptor.gameId));
    EXPECT_EQ(service.forDate(day, games), descriptor);

    // Reordering may change the game, never the seed of a given game on a given day.
    QStringList reversed = games;
    std::reverse(reversed.begin(), reversed.end());
    const auto other = service.forDate(day, reversed);
    EXPECT_EQ(other.seed, DailyChallengeService::computeSeed(QStringLiteral("2025-03-05"), other.gameId));

    // One game is always picked; its seed still follows the date.
    const auto first = service.forDate(day, { "snake" });
    const auto next = service.forDate(day.addDays(1), { "snake" });
    EXPECT_EQ(first.gameId, QStringLiteral("snake"));
    EXPECT_EQ(next.gameId, QStringLiteral("snake"));
    EXPECT_NE(first.seed, next.seed);

    try {
        service.forDate(day, {});
        FAIL() << "an empty list was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "No eligible games available for daily challenge.");
    }
}
