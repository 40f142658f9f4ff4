// The daily challenge's date key, seed hash and game pick.
#include "core/daily/daily_challenge.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace tavlorin {

DailyChallengeDescriptor DailyChallengeService::forDate(
    const QDateTime& date, const QStringList& eligibleGameIds) const
{
    if (eligibleGameIds.isEmpty())
        throw std::logic_error("No eligible games available for daily challenge.");
    const QString dateKey = formatDateKey(date);
    const auto index = computeSeed(dateKey, QStringLiteral("selector")) % eligibleGameIds.size();
    const QString gameId = eligibleGameIds.at(index);
    return { dateKey, gameId, computeSeed(dateKey, gameId) };
}

int DailyChallengeService::computeSeed(const QString& a, const QString& b)
{
    const QString text = QStringLiteral("tavlorin:") + a + QLatin1Char(':') + b;
    std::uint32_t h = 0x811C9DC5u;
    // Masking after every step, not only at the end, is part of the hash: every machine must agree on it.
    for (const QChar unit : text) {
        h = (h ^ unit.unicode()) * 16777619u;
        h &= 0x7FFFFFFFu;
    }
    return h == 0 ? 1 : static_cast<int>(h);
}

QString DailyChallengeService::formatDateKey(const QDateTime& date) { return formatDateKey(date.date()); }

QString DailyChallengeService::formatDateKey(const QDate& date)
{
    const int year = date.year();
    // Negative years keep their sign in front of the padded digits.
    const QString yearText = (year < 0 ? QStringLiteral("-") : QString())
        + QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1-%2-%3")
        .arg(yearText)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

} // namespace tavlorin
