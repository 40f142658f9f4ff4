// The rules of ludo.
#include "games/ludo/logic/ludo_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavlorin {

// Every token of both sides starts in the yard; the seed goes to the random source, so one seed
// repeats the same rolls.
LudoEngine::LudoEngine(std::optional<std::uint64_t> seed)
    : random_(seed)
{
    for (auto& side : positions_)
        side.fill(yard);
}

std::vector<int> LudoEngine::movableTokens(int side, int roll) const
{
    std::vector<int> out;
    for (int token = 0; token < tokens; ++token) {
        const int at = positions_[std::size_t(side)][std::size_t(token)];
        // A yard token needs a six. A token on the way may move only if it is not home and the
        // roll does not overshoot: at 41 a 3 reaches 44 and counts, but a 4 would make 45 and does
        // not.
        if (at == yard ? roll == 6 : at < home && at + roll <= home)
            out.push_back(token);
    }
    return out;
}

int LudoEngine::tokensHome(int side) const
{
    const auto& own = positions_[std::size_t(side)];
    return int(std::count(own.begin(), own.end(), home));
}

int LudoEngine::rollDice()
{
    // After the end nothing is rolled and 1 is answered.
    if (winner_)
        return 1;
    // A waiting roll is answered again, so a second call cannot reroll.
    if (dice_)
        return *dice_;
    const int roll = 1 + random_.nextInt(6);
    dice_ = roll;
    // Even a six that moves nothing passes the turn.
    if (movableTokens(turn_, roll).empty())
        advanceTurn(false);
    return roll;
}

bool LudoEngine::moveToken(int token)
{
    if (winner_ || !dice_ || token < 0 || token >= tokens)
        return false;
    const int roll = *dice_;
    const auto movable = movableTokens(turn_, roll);
    if (std::find(movable.begin(), movable.end(), token) == movable.end())
        return false;
    auto& at = positions_[std::size_t(turn_)][std::size_t(token)];
    // Coming out puts the token on its own start, progress 0; the six is not added.
    at = at == yard ? 0 : at + roll;
    // Only ring squares capture; progress 40 and up is the side's own home column.
    if (at < ringLength) {
        const int other = 1 - turn_;
        // Both sides are compared on the shared ring. A player token at 25 is on square 25, and a
        // computer token at 5 is on (5 + 20) % 40 = 25, so it goes back. Every rival on that
        // square goes, and `rival >= 0` skips the yard.
        const int square = ringSquare(turn_, at);
        for (int& rival : positions_[std::size_t(other)])
            if (rival >= 0 && rival < ringLength && ringSquare(other, rival) == square)
                rival = yard;
    }
    // The win is checked before the turn passes, and clearing the die leaves no roll waiting after
    // the end.
    if (tokensHome(turn_) == tokens) {
        winner_ = turn_;
        dice_.reset();
    } else {
        // A six, even the one that brought a token out, keeps the same side to move.
        advanceTurn(roll == 6);
    }
    return true;
}

std::optional<int> LudoEngine::aiChoice(int roll) const
{
    std::optional<int> best;
    int bestValue = -1;
    for (int token : movableTokens(computer, roll)) {
        const int at = positions_[computer][std::size_t(token)];
        // A finishing move (144) beats coming out (50), which beats any other move, since those
        // values are at most 43.
        const int value = at == yard ? 50 : at + roll == home ? 144 : at + roll;
        // Strictly greater keeps the lowest index among equal values.
        if (value > bestValue) {
            bestValue = value;
            best = token;
        }
    }
    return best;
}

void LudoEngine::runAiTurn()
{
    if (winner_ || turn_ != computer)
        return;
    // The roll is drawn here, not through rollDice, so the pass on no move happens on the next
    // line.
    const int roll = 1 + random_.nextInt(6);
    dice_ = roll;
    if (const auto token = aiChoice(roll))
        moveToken(*token);
    else
        advanceTurn(false);
}

void LudoEngine::advanceTurn(bool extraTurn)
{
    dice_.reset();
    if (!extraTurn)
        turn_ = 1 - turn_;
}

nlohmann::ordered_json LudoEngine::toJson() const
{
    nlohmann::ordered_json state;
    state["positions"] = positions_;
    state["turn"] = turn_;
    state["dice"] = dice_ ? nlohmann::ordered_json(*dice_) : nlohmann::ordered_json();
    state["winner"] = winner_ ? nlohmann::ordered_json(*winner_) : nlohmann::ordered_json();
    return state;
}

std::optional<LudoEngine> LudoEngine::fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed)
{
    // Both sides' lists must be there before anything else is read.
    if (!state.is_object() || !state.contains("positions") || !state["positions"].is_array() || state["positions"].size() != 2)
        return std::nullopt;
    LudoEngine engine(seed);
    for (std::size_t side = 0; side < 2; ++side) {
        // One side's list is wrapped under a key so that the keyed reader can check it.
        const auto list = games::savedIntList(nlohmann::json { { "p", state["positions"][side] } }, "p");
        if (!list || list->size() != std::size_t(tokens))
            return std::nullopt;
        for (std::size_t token = 0; token < std::size_t(tokens); ++token) {
            // Each progress must lie from yard to home.
            if ((*list)[token] < yard || (*list)[token] > home)
                return std::nullopt;
            engine.positions_[side][token] = (*list)[token];
        }
    }
    // A missing turn falls back to the player; any other value than the two sides is refused.
    const auto turn = games::savedIntOr(state, "turn", player);
    if (!turn || (*turn != player && *turn != computer))
        return std::nullopt;
    engine.turn_ = *turn;
    // An absent or null die means no roll is waiting.
    if (state.contains("dice") && !state["dice"].is_null()) {
        const auto dice = games::savedInt(state, "dice");
        if (!dice || *dice < 1 || *dice > 6)
            return std::nullopt;
        engine.dice_ = dice;
    }
    if (state.contains("winner") && !state["winner"].is_null()) {
        const auto winner = games::savedInt(state, "winner");
        if (!winner || (*winner != player && *winner != computer))
            return std::nullopt;
        engine.winner_ = winner;
    }
    return engine;
}

} // namespace tavlorin
