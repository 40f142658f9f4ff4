// Reading of a downloaded sync snapshot, and the checks that every entry in or out of a sync passes.
#pragma once

#include "core/storage/game_rows.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <nlohmann/json.hpp>
#include <limits>
#include <optional>

namespace tavlorin {

// The qualifying entries as rows; statistics carry no last play time.
struct SyncSnapshotEntries {
    QList<GameStat> stats;
    QList<QString> favorites;
    QList<Achievement> achievements;
};

// What a sync may carry in or out. Ids have the system's own form and name a game of the catalogue or one
// of the fixed achievements; counts, times and scores stay within what play can produce.
struct SyncRules {
    // Elements read of each list; the catalogue has far fewer games than this.
    static constexpr int maxEntries = 4096;
    // No game reports more, and a game whose rules fix its highest score no more than that
    // (`bestScoreBound`); a larger best would only ever come from a forged document.
    static constexpr qint64 maxScore = 999'999'999;
    static constexpr qint64 maxCount = 100'000'000;
    static constexpr qint64 maxDurationMs = qint64(100) * 365 * 24 * 3600 * 1000;

    // The games that may come in or go out; any id of the right form when none.
    std::optional<QSet<QString>> knownGames;
    // No unlock time may lie after this (seconds since the epoch).
    qint64 nowSeconds = std::numeric_limits<qint64>::max();

    bool acceptsGame(const QString& gameId) const;
};

// The highest best a sync takes in or sends out for `gameId`.
qint64 bestScoreBound(const QString& gameId);

// Reads at most `maxEntries` elements of each list. An entry with a bad id or a value of the wrong type is
// dropped whole, a section that is not an array is skipped; what is kept passes `keepValid`. Never throws.
SyncSnapshotEntries readSyncSnapshot(const nlohmann::json& snapshot, const SyncRules& rules = {});

// Drops the entries `rules` refuse and brings the others within bounds: counts, durations and scores
// clamped, wins no more than plays, an achievement's target and game those of its definition, an unlock
// time after now forgotten. Each id is kept once, its first entry.
void keepValid(SyncSnapshotEntries& entries, const SyncRules& rules);

} // namespace tavlorin
