// The rules of mancala.
#include "games/mancala/logic/mancala_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace tavlorin {

MancalaEngine::MancalaEngine(std::optional<std::uint64_t> seed)
    : random_(seed)
{
    // reset sets up the board. The seeded random source is only used by aiTurn's pit choice.
    reset();
}

void MancalaEngine::reset()
{
    // Four seeds go into each of the twelve pits, 48 in all, and both stores start empty.
    pits_.fill(4);
    pits_[playerStore] = pits_[aiStore] = 0;
    humanTurn_ = true;
    gameOver_ = false;
    score_ = 0;
    lastSowings_.clear();
}

std::vector<int> MancalaEngine::sowingPath(int pit, int seeds, bool isHuman)
{
    const int skip = isHuman ? aiStore : playerStore;
    std::vector<int> path;
    // The walk starts at the slot after the pit and steps around the ring of 14, skipping the
    // opponent's store, until it has one slot per seed. With 13 or more seeds a slot appears
    // twice. Five seeds from pit 4 give 5, 6, 7, 8, 9, when the skipped store is not among them.
    for (int at = pit; int(path.size()) < seeds;) {
        at = (at + 1) % 14;
        if (at != skip)
            path.push_back(at);
    }
    return path;
}

bool MancalaEngine::sow(int pit, bool isHuman)
{
    Sowing sowing { pit, isHuman, pits_, {} };
    // path.back() needs at least one seed; both callers only sow from non-empty pits.
    const std::vector<int> path = sowingPath(pit, pits_[std::size_t(pit)], isHuman);
    pits_[std::size_t(pit)] = 0;
    for (int at : path)
        ++pits_[std::size_t(at)];
    const int at = path.back();
    const bool ownPit = isHuman ? at >= 0 && at <= 5 : at >= 7 && at <= 12;
    const int store = isHuman ? playerStore : aiStore;
    // A pit faces the one whose index adds up to 12 with it, so pit 2 faces pit 10.
    const int opposite = 12 - at;
    // The last seed landed in an empty pit of the mover's own row, and the facing pit has seeds:
    // those seeds and the landing seed go to the mover's store.
    if (ownPit && pits_[std::size_t(at)] == 1 && pits_[std::size_t(opposite)] > 0) {
        pits_[std::size_t(store)] += pits_[std::size_t(opposite)] + 1;
        pits_[std::size_t(opposite)] = pits_[std::size_t(at)] = 0;
    }
    checkEnd();
    sowing.after = pits_;
    lastSowings_.push_back(sowing);
    // Ending in one's own store grants another sowing.
    return at == store;
}

bool MancalaEngine::playHumanPit(int pit)
{
    if (gameOver_ || !humanTurn_ || pit < 0 || pit > 5 || pits_[std::size_t(pit)] == 0)
        return false;
    // Only this move's sowings are recorded: the player's, then any the computer makes during this
    // call.
    lastSowings_.clear();
    const bool again = sow(pit, true);
    if (!gameOver_)
        score_ = 30 * pits_[playerStore];
    if (!gameOver_ && !again) {
        humanTurn_ = false;
        aiTurn();
    }
    return true;
}

void MancalaEngine::aiTurn()
{
    for (int sowing = 0; sowing < maxAiSowings && !gameOver_ && !humanTurn_; ++sowing) {
        std::vector<int> filled;
        for (int pit = 7; pit <= 12; ++pit)
            if (pits_[std::size_t(pit)] > 0)
                filled.push_back(pit);
        if (filled.empty()) {
            checkEnd();
            return;
        }
        // The random pick is drawn even when the scan below overrides it, so each sowing always
        // advances the random sequence by one pick.
        int chosen = filled[std::size_t(random_.nextInt(int(filled.size())))];
        for (int pit : filled)
            if ((pit + pits_[std::size_t(pit)]) % 14 == 13) {
                chosen = pit;
                break;
            }
        const bool again = sow(chosen, false);
        if (gameOver_)
            return;
        if (!again)
            humanTurn_ = true;
    }
    // A computer still holding the turn after its last allowed sowing hands it over, so the player is
    // never left without a move.
    if (!gameOver_)
        humanTurn_ = true;
}

bool MancalaEngine::checkEnd()
{
    bool playerEmpty = true, aiEmpty = true;
    for (int i = 0; i < 6; ++i) {
        playerEmpty = playerEmpty && pits_[std::size_t(i)] == 0;
        aiEmpty = aiEmpty && pits_[std::size_t(7 + i)] == 0;
    }
    // Play ends as soon as either row is empty. Each side's remaining seeds then go to its own
    // store.
    if (!playerEmpty && !aiEmpty)
        return false;
    for (int i = 0; i < 6; ++i) {
        pits_[playerStore] += pits_[std::size_t(i)];
        pits_[aiStore] += pits_[std::size_t(7 + i)];
        pits_[std::size_t(i)] = pits_[std::size_t(7 + i)] = 0;
    }
    gameOver_ = true;
    // For example, 25 seeds in the player's store and a win score 750 + 300 = 1050.
    score_ = 30 * pits_[playerStore] + (humanWon() ? 300 : 0);
    return true;
}

nlohmann::json MancalaEngine::toJson() const
{
    // Only the pits, the turn, the end flag and the score are saved; the recorded sowings and the
    // random state are not.
    return { { "pits", pits_ }, { "humanTurn", humanTurn_ }, { "gameOver", gameOver_ }, { "score", score_ } };
}

std::optional<MancalaEngine> MancalaEngine::fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed)
{
    // Loading needs exactly 14 non-negative counts. The turn and end flags keep reset's values:
    // the player's turn, game not over.
    const auto pits = games::savedIntList(state, "pits");
    if (!pits || pits->size() != 14)
        return std::nullopt;
    MancalaEngine engine(seed);
    for (std::size_t i = 0; i < 14; ++i) {
        if ((*pits)[i] < 0)
            return std::nullopt;
        engine.pits_[i] = (*pits)[i];
    }
    // The score is rebuilt as 30 per seed in the player's store, without any win bonus.
    engine.score_ = 30 * engine.pits_[playerStore];
    return engine;
}

} // namespace tavlorin
