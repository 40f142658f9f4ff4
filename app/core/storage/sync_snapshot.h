// Lenient reading of a downloaded sync snapshot into the entries that qualify for a merge.
#pragma once

#include "core/storage/game_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

namespace tavlorin {

// The qualifying entries as rows; statistics carry no last play time, a missing target reads as 1.
struct SyncSnapshotEntries {
    QList<GameStat> stats;
    QList<QString> favorites;
    QList<Achievement> achievements;
};

// Every field has a default; an entry with an empty id or a value of the wrong type is dropped whole, and a
// section that is not an array is skipped. Never throws.
SyncSnapshotEntries readSyncSnapshot(const nlohmann::json& snapshot);

} // namespace tavlorin
