// Party duel: a two-player tapping race to the target count, or a prompt wheel that draws a challenge per
// spin, chosen by the record's mode.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

enum class PartyMode { splitDuel2P, partyWheel };

// The challenge list every catalogue entry draws from, and the fixed order a Chinese text table shows.
const std::vector<std::string>& partyPrompts();
const std::vector<std::string>& chineseWheelPrompts();

struct PartyDuelConfig {
    PartyMode mode = PartyMode::splitDuel2P;
    int targetPoints = 25;
    std::uint32_t p1Color = 0xFF2563EB;
    std::uint32_t p2Color = 0xFFEF4444;
    std::string icon = "sports_esports_rounded";
    std::vector<std::string> prompts = partyPrompts(); // never empty
};

class PartyDuelEngine {
public:
    PartyDuelEngine(PartyDuelConfig config, std::uint64_t seed);

    void reset();
    // One tap of a player; answers whether it counted (never after the duel is won, never in the wheel).
    bool tapP1() { return tap(1); }
    bool tapP2() { return tap(2); }
    // One spin of the wheel; answers false outside the wheel.
    bool spinParty();
    // The challenge card's text once a spin has happened: the Chinese list in its fixed order, or the draw.
    std::string promptText(bool chinese) const;

    const PartyDuelConfig& config() const { return config_; }
    int p1Points() const { return p1Points_; }
    int p2Points() const { return p2Points_; }
    int winner() const { return winner_; }
    int spinCount() const { return spinCount_; }
    const std::string& currentPrompt() const { return currentPrompt_; }
    void setPoints(int p1, int p2) { p1Points_ = p1, p2Points_ = p2; }

private:
    bool tap(int player);

    PartyDuelConfig config_;
    SeededRandom random_;
    int p1Points_ = 0;
    int p2Points_ = 0;
    int winner_ = 0;
    int spinCount_ = 0;
    std::string currentPrompt_;
};

} // namespace tavlorin::families
