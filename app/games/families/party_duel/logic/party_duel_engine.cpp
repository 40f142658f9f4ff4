// The party duel rules.
#include "games/families/party_duel/logic/party_duel_engine.h"

#include <string_view>

namespace tavlorin::families {
namespace {
    // Each row of the included table pairs a list name with one prompt; promptsOf keeps the rows
    // whose list matches, in table order.
    struct PromptRow {
        std::string_view list;
        std::string_view text;
    };
    constexpr PromptRow promptRows[] {
#include "party_prompts.inc"
    };

    std::vector<std::string> promptsOf(std::string_view list)
    {
        std::vector<std::string> out;
        for (const PromptRow& row : promptRows)
            if (row.list == list)
                out.emplace_back(row.text);
        return out;
    }
}

const std::vector<std::string>& partyPrompts()
{
    // Built on the first call only; every later call returns the same vector.
    static const std::vector<std::string> prompts = promptsOf("en");
    return prompts;
}

const std::vector<std::string>& chineseWheelPrompts()
{
    static const std::vector<std::string> prompts = promptsOf("zh");
    return prompts;
}

PartyDuelEngine::PartyDuelEngine(PartyDuelConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    // An empty prompt list falls back to the English prompts, which spinParty indexes by a random
    // draw.
    if (config_.prompts.empty())
        config_.prompts = partyPrompts();
    // A target below one becomes one, so the first tap wins: a target of 0 ends the duel at 1
    // point.
    if (config_.targetPoints < 1)
        config_.targetPoints = 1;
    reset();
}

void PartyDuelEngine::reset()
{
    p1Points_ = p2Points_ = winner_ = spinCount_ = 0;
    currentPrompt_.clear();
}

bool PartyDuelEngine::tap(int player)
{
    if (winner_ != 0 || config_.mode != PartyMode::splitDuel2P)
        return false;
    // Any player other than 1 counts for player 2.
    int& points = player == 1 ? p1Points_ : p2Points_;
    ++points;
    if (points >= config_.targetPoints)
        winner_ = player;
    return true;
}

bool PartyDuelEngine::spinParty()
{
    if (config_.mode != PartyMode::partyWheel)
        return false;
    ++spinCount_;
    currentPrompt_ = config_.prompts[std::size_t(random_.nextInt(int(config_.prompts.size())))];
    // The wheel's score is 50 per spin, so the third spin shows 150; no winner is set here.
    p1Points_ = spinCount_ * 50;
    return true;
}

std::string PartyDuelEngine::promptText(bool chinese) const
{
    if (chinese) {
        const auto& list = chineseWheelPrompts();
        // Expects at least one spin, as cardText checks; the Chinese list cycles by spin count:
        // spin 1 shows index 0, and with 10 prompts spin 11 shows index 0 again.
        return list[std::size_t((spinCount_ - 1) % int(list.size()))];
    }
    return currentPrompt_;
}

} // namespace tavlorin::families
