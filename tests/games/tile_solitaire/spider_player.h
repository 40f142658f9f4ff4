// A plain spider player for tests that play whole games: it makes a move that gains something (turns a card,
// completes a run, empties a column onto a pile, or builds in suit a run that lay on anything else) into a
// position not met before, so every game it plays ends, won or stuck.
#pragma once

#include "games/spider_solitaire/logic/spider_solitaire_engine.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace tavlorin::players {

class SpiderPlayer {
public:
    explicit SpiderPlayer(const SpiderSolitaireEngine& start) { seen_.insert(key(start)); }

    // The (column, start) of the move to make now, or none when only a deal (or nothing) is left.
    std::optional<std::pair<int, int>> nextMove(const SpiderSolitaireEngine& engine)
    {
        for (int c = 0; c < SpiderSolitaireEngine::columnCount; ++c)
            for (int start = 0; start < int(engine.tableau()[std::size_t(c)].size()); ++start) {
                SpiderSolitaireEngine trial = engine;
                if (trial.tryAutoMove(c, start) && gains(engine, trial, c, start) && !seen_.contains(key(trial))) {
                    seen_.insert(key(trial));
                    return std::pair { c, start };
                }
            }
        return std::nullopt;
    }

    static std::string key(const SpiderSolitaireEngine& engine)
    {
        std::string text;
        for (const auto& column : engine.tableau()) {
            for (const SpiderCard& card : column)
                text += char(card.id) + std::string(card.card.faceUp ? "+" : "-");
            text += '|';
        }
        return text + std::to_string(engine.stock().size());
    }

private:
    static bool gains(const SpiderSolitaireEngine& before, const SpiderSolitaireEngine& after, int c, int start)
    {
        if (after.score() > before.score())
            return true;
        const auto& from = before.tableau()[std::size_t(c)];
        const PlayingCard head = from[std::size_t(start)].card;
        for (int d = 0; d < SpiderSolitaireEngine::columnCount; ++d) {
            const auto& to = after.tableau()[std::size_t(d)];
            if (d == c || to.size() <= before.tableau()[std::size_t(d)].size())
                continue;
            const std::size_t at = to.size() - (from.size() - std::size_t(start));
            if (at == 0)
                return false; // a run moved into an empty column gains nothing by itself
            if (start == 0)
                return true; // a column emptied onto another pile
            const PlayingCard below = from[std::size_t(start) - 1].card;
            const bool builtBefore = below.faceUp && below.suit == head.suit && below.rank == head.rank + 1;
            return to[at - 1].card.suit == head.suit && !builtBefore;
        }
        return false;
    }

    std::set<std::string> seen_;
};

} // namespace tavlorin::players
