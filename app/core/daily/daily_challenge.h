// The day's challenge: one game and one seed, computed from the date alone.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavlorin {

struct DailyChallengeDescriptor {
    QString dateKey; // YYYY-MM-DD
    QString gameId;
    int seed = 1; // 1 to 2147483647

    friend bool operator==(const DailyChallengeDescriptor&, const DailyChallengeDescriptor&) = default;
};

// Stateless: a pure function of the date and the list of games that may be picked.
class DailyChallengeService {
public:
    // Throws std::logic_error "No eligible games available for daily challenge." for an empty list.
    DailyChallengeDescriptor forDate(const QDateTime& date, const QStringList& eligibleGameIds) const;

    // A 31-bit FNV-1a over the UTF-16 code units of "tavlorin:<a>:<b>"; never 0.
    static int computeSeed(const QString& a, const QString& b);
    // The calendar day of `date` in its own time zone, year padded to at least four digits.
    static QString formatDateKey(const QDateTime& date);
    static QString formatDateKey(const QDate& date);
};

} // namespace tavlorin
