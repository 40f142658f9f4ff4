// The rules of dominoes.
#include "games/dominoes/logic/dominoes_engine.h"

#include <numeric>

namespace tavlorin {

DominoesEngine::DominoesEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
{
    std::vector<DominoTile> set;
    // j starts at i, so each pair appears once: 7 doubles plus 21 others make the 28 tiles. They
    // are dealt 7 to each hand, leaving 14 in the boneyard.
    for (int i = 0; i <= 6; ++i)
        for (int j = i; j <= 6; ++j)
            set.push_back({ i, j });
    SeededRandom random(seed);
    random.shuffle(set);
    playerHand_.assign(set.begin(), set.begin() + handSize);
    aiHand_.assign(set.begin() + handSize, set.begin() + 2 * handSize);
    boneyard_.assign(set.begin() + 2 * handSize, set.end());
}

DominoesEngine::DominoesEngine(games::Difficulty difficulty, std::vector<DominoTile> playerHand,
    std::vector<DominoTile> aiHand, std::vector<DominoTile> boneyard)
    : difficulty_(difficulty)
    , playerHand_(std::move(playerHand))
    , aiHand_(std::move(aiHand))
    , boneyard_(std::move(boneyard))
{
}

std::optional<int> DominoesEngine::leftEnd() const
{
    // Line tiles are kept turned so each meets its neighbour. The open left end is therefore the
    // first tile's left pips, and the open right end is the last tile's right pips.
    return line_.empty() ? std::nullopt : std::optional(line_.front().left);
}

std::optional<int> DominoesEngine::rightEnd() const
{
    return line_.empty() ? std::nullopt : std::optional(line_.back().right);
}

bool DominoesEngine::canPlayTile(const DominoTile& tile) const
{
    if (line_.empty())
        return true;
    const int l = *leftEnd(), r = *rightEnd();
    return tile.left == l || tile.right == l || tile.left == r || tile.right == r;
}

bool DominoesEngine::placeTile(const DominoTile& tile)
{
    // A tile that fits both ends always goes to the left end: neither side chooses.
    if (line_.empty())
        line_.push_back(tile);
    else if (tile.right == *leftEnd())
        line_.insert(line_.begin(), tile);
    else if (tile.left == *leftEnd())
        line_.insert(line_.begin(), tile.flipped());
    else if (tile.left == *rightEnd())
        line_.push_back(tile);
    else if (tile.right == *rightEnd())
        line_.push_back(tile.flipped());
    else
        return false;
    return true;
}

bool DominoesEngine::playFromPlayer(int index)
{
    if (winner_ != none || index < 0 || index >= int(playerHand_.size()) || !placeTile(playerHand_[std::size_t(index)]))
        return false;
    playerHand_.erase(playerHand_.begin() + index);
    // Any laid tile breaks a run of passes, so only passes by both sides in a row, with nothing
    // laid between them, can block the game.
    passCount_ = 0;
    if (playerHand_.empty())
        winner_ = player;
    else
        runAiTurn();
    return true;
}

bool DominoesEngine::drawOrPassPlayer()
{
    if (winner_ != none)
        return false;
    if (!boneyard_.empty()) {
        // Drawing does not end the player's turn: the computer does not move, and the player may
        // draw again or play the new tile.
        playerHand_.push_back(boneyard_.back());
        boneyard_.pop_back();
        return true;
    }
    addPass();
    runAiTurn();
    return true;
}

void DominoesEngine::runAiTurn()
{
    // The computer draws one tile at a time until it holds a fitting tile or the boneyard runs
    // dry. Each turn ends by laying exactly one tile or passing once.
    while (winner_ == none) {
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < aiHand_.size(); ++i) {
            if (!canPlayTile(aiHand_[i]))
                continue;
            // Easy lays the first tile that fits; the others shed their heaviest tile first.
            if (!chosen || (difficulty_ != games::Difficulty::easy && aiHand_[i].pips() > aiHand_[*chosen].pips()))
                chosen = i;
            // Easy stops at the first fit. The other levels scan the whole hand and keep the
            // earliest of equally heavy tiles, because the test is strictly greater.
            if (difficulty_ == games::Difficulty::easy)
                break;
        }
        if (chosen) {
            const DominoTile tile = aiHand_[*chosen];
            aiHand_.erase(aiHand_.begin() + std::ptrdiff_t(*chosen));
            placeTile(tile);
            passCount_ = 0;
            if (aiHand_.empty())
                winner_ = computer;
            return;
        }
        if (boneyard_.empty()) {
            addPass();
            return;
        }
        aiHand_.push_back(boneyard_.back());
        boneyard_.pop_back();
    }
}

void DominoesEngine::addPass()
{
    // A second pass in a row means neither side could lay a tile, so the game is scored as
    // blocked.
    if (++passCount_ >= 2)
        resolveBlockedWinner();
}

void DominoesEngine::resolveBlockedWinner()
{
    const auto pips = [](const std::vector<DominoTile>& hand) {
        return std::accumulate(hand.begin(), hand.end(), 0, [](int sum, const DominoTile& t) { return sum + t.pips(); });
    };
    const int mine = pips(playerHand_), theirs = pips(aiHand_);
    // Example: 12 pips left against the computer's 15 gives the player the win. Equal totals are a
    // draw.
    winner_ = mine < theirs ? player : theirs < mine ? computer : draw;
}

} // namespace tavlorin
