// The seeds of a game's levels and daily challenges, and the family entries of the built-in lists.
#include "winnability_support.h"

#include "build_paths.h"
#include "core/daily/daily_challenge.h"
#include "core/session/game_session_controller.h"
#include "session/session_fakes.h"

#include <QtCore/QDate>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavlorin::winnability {
namespace {

    std::vector<std::string> split(const std::string& text, char by)
    {
        std::vector<std::string> parts;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, by);)
            parts.push_back(part);
        return parts;
    }

    std::string sourceDir()
    {
        if (const char* dir = std::getenv("TAVLORIN_SOURCE_DIR"))
            return dir;
        // Run by hand from the build folder inside the source tree.
        return testing::besideTestProgram(QStringLiteral("../../../..")).toStdString();
    }

} // namespace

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
    for (int level = 1; level <= GameSessionController::maxLevel; ++level) {
        session->setLevel(level);
        deals.push_back({ level, std::uint64_t(session->effectiveSeed()), "level " + std::to_string(level) });
    }
    session->dispose();
    testing::settle();
    for (int day = 0; day < dailyDays; ++day) {
        const QString date = DailyChallengeService::formatDateKey(QDate(2026, 1, 1).addDays(day));
        deals.push_back({ 1, std::uint64_t(DailyChallengeService::computeSeed(date, id)), "daily " + date.toStdString() });
    }
    return deals;
}

int FamilyEntry::intField(const std::string& name) const { return std::stoi(fields.at(name)); }

bool FamilyEntry::boolField(const std::string& name) const { return fields.at(name) == "true"; }

std::vector<FamilyEntry> familyEntries(const std::string& family)
{
    std::vector<FamilyEntry> entries;
    for (const char* list : { "pb", "pc", "pd", "pe", "pf" }) {
        const std::string path = sourceDir() + "/data/catalog/families/" + list + "_entries.tsv";
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        for (std::string line; std::getline(in, line);) {
            const auto columns = split(line, '\t');
            if (line.empty() || line[0] == '#' || columns.size() < 9 || columns[2] != family)
                continue;
            FamilyEntry entry { columns[1], {} };
            for (const std::string& field : split(columns[8], ';'))
                if (const auto eq = field.find('='); eq != std::string::npos)
                    entry.fields[field.substr(0, eq)] = field.substr(eq + 1);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

} // namespace tavlorin::winnability
