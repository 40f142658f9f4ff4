// Klondike by taps.
#include "games/solitaire/logic/solitaire_engine.h"

#include <nlohmann/json.hpp>

#include <set>

namespace tavlorin {

// The seed goes to random_ before the body runs, so deal() shuffles with it; a seed of 0, as
// fromJson passes, gives the same deal every time.
SolitaireEngine::SolitaireEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    deal();
}

void SolitaireEngine::deal()
{
    // Column c takes c + 1 cards from the back of the shuffled deck (1 + 2 + … + 7 = 28 in all),
    // and only each column's last card is turned up; the 24 left become the stock.
    CardPile cards = standardDeck();
    random_.shuffle(cards);
    for (int column = 0; column < 7; ++column) {
        for (int i = 0; i <= column; ++i) {
            tableau_[std::size_t(column)].push_back(cards.back());
            cards.pop_back();
        }
        tableau_[std::size_t(column)].back().faceUp = true;
    }
    stock_ = std::move(cards);
}

int SolitaireEngine::drawCount() const
{
    // Hard and expert turn three cards per tap; easy and normal turn one.
    return difficulty_ == games::Difficulty::hard || difficulty_ == games::Difficulty::expert ? 3 : 1;
}

bool SolitaireEngine::drawFromStock()
{
    if (stock_.empty()) {
        if (waste_.empty())
            return false;
        // Popping from the waste's back reverses it, which restores the stock's draw order: stock
        // [a,b,c] draws c, b, a, so the waste is [c,b,a], and turning it back pushes a, b, c. The
        // turn-back itself moves no card to the waste.
        while (!waste_.empty()) {
            stock_.push_back(waste_.back());
            stock_.back().faceUp = false;
            waste_.pop_back();
        }
        return true;
    }
    // The loop also stops when the stock runs dry, so a three-card draw with two cards left turns
    // only those two.
    for (int i = 0; i < drawCount() && !stock_.empty(); ++i) {
        waste_.push_back(stock_.back());
        waste_.back().faceUp = true;
        stock_.pop_back();
    }
    return true;
}

// An empty column takes only a king (rank 13); otherwise the card must be one rank lower and of
// the other colour than a face-up top, as with a red 7 on a black 8.
bool SolitaireEngine::canMoveToTableau(const PlayingCard& card, int column) const
{
    if (column < 0 || column >= 7)
        return false;
    const CardPile& pile = tableau_[std::size_t(column)];
    if (pile.empty())
        return card.rank == 13;
    const PlayingCard& top = pile.back();
    return top.faceUp && top.isRed() != card.isRed() && top.rank == card.rank + 1;
}

// Any empty foundation takes any ace, whatever its slot number; after that the pile builds up by
// one rank in the same suit.
bool SolitaireEngine::canMoveToFoundation(const PlayingCard& card, int foundation) const
{
    if (foundation < 0 || foundation >= 4)
        return false;
    const CardPile& pile = foundations_[std::size_t(foundation)];
    if (pile.empty())
        return card.rank == 1;
    return pile.back().suit == card.suit && card.rank == pile.back().rank + 1;
}

bool SolitaireEngine::tryAutoMoveWaste()
{
    if (waste_.empty())
        return false;
    const PlayingCard card = waste_.back();
    // Foundations are tried before columns, each in index order, so an ace goes to the
    // lowest-numbered empty foundation.
    for (int f = 0; f < 4; ++f)
        if (canMoveToFoundation(card, f)) {
            foundations_[std::size_t(f)].push_back(card);
            waste_.pop_back();
            score_ += foundationScore;
            return true;
        }
    for (int c = 0; c < 7; ++c)
        if (canMoveToTableau(card, c)) {
            tableau_[std::size_t(c)].push_back(card);
            waste_.pop_back();
            score_ += wasteToColumnScore;
            return true;
        }
    return false;
}

// The tapped card must be face up. Only a column's last card may go to a foundation; otherwise the
// run it heads moves together to the first other column that takes its head card.
bool SolitaireEngine::tryAutoMoveTableau(int column, int index)
{
    if (column < 0 || column >= 7)
        return false;
    CardPile& source = tableau_[std::size_t(column)];
    if (index < 0 || index >= int(source.size()) || !source[std::size_t(index)].faceUp)
        return false;
    const PlayingCard card = source[std::size_t(index)];
    if (index == int(source.size()) - 1)
        for (int f = 0; f < 4; ++f)
            if (canMoveToFoundation(card, f)) {
                foundations_[std::size_t(f)].push_back(card);
                source.pop_back();
                // Uncovering a face-down card adds turnUpScore, so a move that reveals one earns,
                // for example, 100 + 15.
                flipTopIfNeeded(source);
                score_ += foundationScore;
                return true;
            }
    for (int c = 0; c < 7; ++c) {
        if (c == column || !canMoveToTableau(card, c))
            continue;
        CardPile& target = tableau_[std::size_t(c)];
        // c never equals column, so source and target are separate vectors and the insert copies
        // from an intact source. For example, index 3 in a six-card column moves cards 3, 4 and 5.
        target.insert(target.end(), source.begin() + index, source.end());
        source.erase(source.begin() + index, source.end());
        flipTopIfNeeded(source);
        score_ += columnMoveScore;
        return true;
    }
    return false;
}

void SolitaireEngine::flipTopIfNeeded(CardPile& pile)
{
    if (!pile.empty() && !pile.back().faceUp) {
        pile.back().faceUp = true;
        score_ += turnUpScore;
    }
}

bool SolitaireEngine::isWon() const
{
    // A pile can only grow through canMoveToFoundation, so 13 cards on each of the four piles
    // means every suit runs from ace to king.
    for (const CardPile& pile : foundations_)
        if (pile.size() != 13)
            return false;
    return true;
}

nlohmann::ordered_json SolitaireEngine::toJson() const
{
    // The ordered_json keeps the keys in the order they are written here; the random state is not
    // saved.
    nlohmann::ordered_json json;
    json["difficulty"] = std::string(games::difficultyName(difficulty_));
    json["stock"] = pileToJson(stock_);
    json["waste"] = pileToJson(waste_);
    nlohmann::json foundations = nlohmann::json::array(), tableau = nlohmann::json::array();
    for (const CardPile& pile : foundations_)
        foundations.push_back(pileToJson(pile));
    for (const CardPile& pile : tableau_)
        tableau.push_back(pileToJson(pile));
    json["foundations"] = std::move(foundations);
    json["tableau"] = std::move(tableau);
    json["score"] = score_;
    return json;
}

std::optional<SolitaireEngine> SolitaireEngine::fromJson(const nlohmann::json& state)
{
    if (!state.is_object() || !state.contains("difficulty") || !state["difficulty"].is_string())
        return std::nullopt;
    const auto difficulty = games::difficultyFromName(state["difficulty"].get<std::string>());
    const auto stock = pileFromJson(state.value("stock", nlohmann::json()));
    const auto waste = pileFromJson(state.value("waste", nlohmann::json()));
    const auto& foundations = state.value("foundations", nlohmann::json());
    const auto& tableau = state.value("tableau", nlohmann::json());
    // A missing key gives a null json, which fails the array and integer checks below; a negative
    // score is refused.
    const auto score = state.value("score", nlohmann::json());
    if (!difficulty || !stock || !waste || !foundations.is_array() || foundations.size() != 4 || !tableau.is_array()
        || tableau.size() != 7 || !score.is_number_integer() || score.get<int>() < 0)
        return std::nullopt;
    // Each pile the constructor's deal produces is overwritten below, so the seed only keeps the
    // construction deterministic.
    SolitaireEngine engine(*difficulty, 0);
    engine.stock_ = *stock;
    engine.waste_ = *waste;
    // seen holds distinct card indexes and total counts cards, so both must reach 52. For example,
    // 52 cards with one card twice gives seen = 51 and the position is refused.
    std::set<int> seen;
    std::size_t total = stock->size() + waste->size();
    for (const PlayingCard& card : *stock)
        seen.insert(card.index());
    for (const PlayingCard& card : *waste)
        seen.insert(card.index());
    for (std::size_t i = 0; i < 4; ++i) {
        const auto pile = pileFromJson(foundations[i]);
        if (!pile)
            return std::nullopt;
        engine.foundations_[i] = *pile;
    }
    for (std::size_t i = 0; i < 7; ++i) {
        const auto pile = pileFromJson(tableau[i]);
        if (!pile)
            return std::nullopt;
        engine.tableau_[i] = *pile;
    }
    for (const auto* piles : { &engine.foundations_[0], &engine.foundations_[1], &engine.foundations_[2], &engine.foundations_[3] })
        for (const PlayingCard& card : *piles) {
            seen.insert(card.index());
            ++total;
        }
    for (const CardPile& pile : engine.tableau_)
        for (const PlayingCard& card : pile) {
            seen.insert(card.index());
            ++total;
        }
    if (total != 52 || seen.size() != 52)
        return std::nullopt;
    // The score is set only after every check has passed, so a refused state returns no engine at
    // all.
    engine.score_ = score.get<int>();
    return engine;
}

} // namespace tavlorin
