// The seeds of a game's levels and daily challenges, and the family entries of the built-in lists.
#include "winnability_support.h"

#include "build_paths.h"
#include "core/daily/daily_challenge.h"
#include "core/session/game_session_controller.h"
#include "session_fakes.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace tavlorin::winnability {
namespace {

    // Splits at every `by`; std::getline drops a trailing empty part, so "a;b;" gives two parts,
    // and an empty text gives none.
    std::vector<std::string> split(const std::string& text, char by)
    {
        std::vector<std::string> parts;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, by);)
            parts.push_back(part);
        return parts;
    }

    // The environment variable wins when it is set; otherwise the source tree is taken to be four
    // folders above the test program.
    std::string sourceDir()
    {
        if (const char* dir = std::getenv("TAVLORIN_SOURCE_DIR"))
            return dir;
        // Run by hand from the build folder inside the source tree.
        return testing::besideTestProgram(QStringLiteral("../../../..")).toStdString();
    }

} // namespace

// Builds a real session of the game on fake storage, audio and a manual scheduler, so the seeds
// come from the session's own level logic; settle lets queued work run after create and again
// after dispose.
std::vector<Deal> dealsOf(const std::string& gameId)
{
    testing::ensureApplication();
    testing::CallLog log;
    testing::FakeStorage storage(log);
    testing::FakeAudio audio(log);
    const QString id = QString::fromStdString(gameId);
    auto session = GameSessionController::create({ id, {}, {}, {} }, storage, audio, std::make_shared<testing::ManualScheduler>());
    testing::settle();
    std::vector<Deal> deals;
    // One session serves every level: each level is set and its effective seed read straight away,
    // tagged with that level.
    for (int level = 1; level <= GameSessionController::maxLevel; ++level) {
        session->setLevel(level);
        deals.push_back({ level, std::uint64_t(session->effectiveSeed()), "level " + std::to_string(level) });
    }
    session->dispose();
    testing::settle();
    // Each daily seed comes from the daily service's date key and the game id, one per consecutive
    // day, and is always played at level 1.
    for (int day = 0; day < dailyDays; ++day) {
        const QString date = DailyChallengeService::formatDateKey(QDate(2026, 1, 1).addDays(day));
        deals.push_back({ 1, std::uint64_t(DailyChallengeService::computeSeed(date, id)), "daily " + date.toStdString() });
    }
    return deals;
}

std::vector<Deal> generatedDeals(const std::string& gameId, int plainSeeds)
{
    // The level deals are computed by dealsOf and then dropped by the "daily" name prefix; plain
    // seeds are numbered from 1.
    std::vector<Deal> deals;
    for (const Deal& deal : dealsOf(gameId))
        if (deal.name.starts_with("daily"))
            deals.push_back(deal);
    for (int seed = 1; seed <= plainSeeds; ++seed)
        deals.push_back({ 1, std::uint64_t(seed), "seed " + std::to_string(seed) });
    return deals;
}

// A missing field makes map::at throw std::out_of_range, and text that is not a number makes
// std::stoi throw.
int FamilyEntry::intField(const std::string& name) const { return std::stoi(fields.at(name)); }

// Only the exact text "true" counts as true; any other value, including "True" or "1", is false.
bool FamilyEntry::boolField(const std::string& name) const { return fields.at(name) == "true"; }

std::vector<FamilyEntry> familyEntries(const std::string& family)
{
    std::vector<FamilyEntry> entries;
    // The lists are read in this order and each file top to bottom, which gives the promised list
    // order; a missing file throws rather than giving fewer entries.
    for (const char* list : { "pb", "pc", "pd", "pe", "pf" }) {
        const std::string path = sourceDir() + "/data/catalog/families/" + list + "_entries.tsv";
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        for (std::string line; std::getline(in, line);) {
            const auto columns = split(line, '\t');
            // Column 3 holds the family, column 2 the id and column 9 the name=value fields; blank
            // lines, '#' lines and rows with fewer than nine columns are skipped.
            if (line.empty() || line[0] == '#' || columns.size() < 9 || columns[2] != family)
                continue;
            FamilyEntry entry { columns[1], {} };
            // A field with no '=' is dropped, a repeated name keeps its last value, and a value
            // keeps any later '=' it holds.
            for (const std::string& field : split(columns[8], ';'))
                if (const auto eq = field.find('='); eq != std::string::npos)
                    entry.fields[field.substr(0, eq)] = field.substr(eq + 1);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

namespace {

    // A tube counts as sorted only when empty or holding exactly `capacity` units of one colour; a
    // partly filled single-colour tube is not finished.
    bool sortedTube(const std::vector<int>& tube, int capacity)
    {
        return tube.empty()
            || (int(tube.size()) == capacity && std::all_of(tube.begin(), tube.end(), [&](int unit) { return unit == tube.front(); }));
    }

    class TubeSearch {
    public:
        TubeSearch(int capacity, int budget)
            : capacity_(capacity)
            , budget_(budget)
        {
        }

        bool search(Tubes& tubes, std::vector<Pour>& pours)
        {
            // The goal test comes before the budget, so a solved arrangement is still reported
            // after the budget is spent.
            if (std::all_of(tubes.begin(), tubes.end(), [&](const auto& tube) { return sortedTube(tube, capacity_); }))
                return true;
            // Tubes in any order are the same position.
            std::vector<std::vector<int>> key = tubes;
            std::sort(key.begin(), key.end());
            // Every call past the goal test spends one unit of budget, even one that lands on an
            // arrangement already in `seen_`.
            if (--budget_ < 0 || !seen_.insert(std::move(key)).second)
                return false;
            const int count = int(tubes.size());
            // Onto a matching colour first, then into one empty tube (any empty tube is as good as another).
            for (const bool intoEmpty : { false, true })
                for (int from = 0; from < count; ++from) {
                    auto& source = tubes[std::size_t(from)];
                    if (source.empty() || sortedTube(source, capacity_))
                        continue;
                    const int colour = source.back();
                    // Counts the top run of one colour; for example a source of {1, 2, 2} gives
                    // colour 2 and run 2.
                    int run = 0;
                    while (run < int(source.size()) && source[source.size() - 1 - std::size_t(run)] == colour)
                        ++run;
                    for (int to = 0; to < count; ++to) {
                        auto& target = tubes[std::size_t(to)];
                        if (to == from || int(target.size()) >= capacity_ || target.empty() != intoEmpty
                            || (!target.empty() && target.back() != colour))
                            continue;
                        // A tube of one colour gains nothing by moving whole into an empty one.
                        if (intoEmpty && run == int(source.size()))
                            break;
                        // Moves as much of the run as fits; a run of 3 poured onto a capacity-4
                        // tube holding 2 moves 2 and leaves 1 behind.
                        const int moved = std::min(run, capacity_ - int(target.size()));
                        target.insert(target.end(), std::size_t(moved), colour);
                        source.resize(source.size() - std::size_t(moved));
                        pours.push_back({ from, to });
                        if (search(tubes, pours))
                            return true;
                        pours.pop_back();
                        // Undoing restores both tubes exactly, so a failed branch leaves `tubes`
                        // as the caller passed it.
                        source.insert(source.end(), std::size_t(moved), colour);
                        target.resize(target.size() - std::size_t(moved));
                        // In the empty pass only the first empty tube found is tried for each
                        // source.
                        if (intoEmpty)
                            break;
                    }
                }
            return false;
        }

    private:
        int capacity_;
        int budget_;
        std::set<std::vector<std::vector<int>>> seen_;
    };

} // namespace

std::optional<std::vector<Pour>> sortTubes(const Tubes& tubes, int capacity, int budget)
{
    // The search works on a copy, and a fresh TubeSearch gives each call its own budget and its
    // own set of seen arrangements.
    Tubes work = tubes;
    std::vector<Pour> pours;
    if (TubeSearch(capacity, budget).search(work, pours))
        return pours;
    return std::nullopt;
}

} // namespace tavlorin::winnability
