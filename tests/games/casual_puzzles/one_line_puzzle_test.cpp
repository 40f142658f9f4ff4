// The one-line puzzle: the four figures, the stroke's steps and step-backs, and the score.
#include "casual_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Dots with an odd number of lines: a one-stroke figure has none (the stroke returns to its start) or two.
std::vector<int> oddDots(const OneLinePuzzleEngine& engine)
{
    // Counts the lines at each dot. std::map iterates in key order, so the odd dots come out
    // ascending, as the expected lists are written.
    std::map<int, int> degree;
    for (const auto& edge : engine.edges()) {
        ++degree[edge.a];
        ++degree[edge.b];
    }
    std::vector<int> odd;
    for (const auto& [dot, lines] : degree)
        if (lines % 2 == 1)
            odd.push_back(dot);
    return odd;
}

// Taps the dots in order and fails at the first refused tap.
void trace(OneLinePuzzleEngine& engine, const std::vector<int>& stroke)
{
    for (const int dot : stroke)
        ASSERT_TRUE(engine.tapNode(dot)) << dot;
}

} // namespace

TEST(OneLinePuzzle, EachFigureHasItsDotsLinesOddDotsAndFullScore)
{
    // The full score is 100 per line plus 300: easy gives 8 × 100 + 300 = 1100 and hard gives 15 ×
    // 100 + 300 = 1800.
    const struct {
        Difficulty difficulty;
        int dots, lines;
        std::vector<int> odd;
        int fullScore;
    } cases[] = {
        { Difficulty::easy, 5, 8, { 3, 4 }, 1100 },
        { Difficulty::normal, 6, 10, { 4, 5 }, 1300 },
        { Difficulty::hard, 7, 15, {}, 1800 },
        { Difficulty::expert, 7, 14, { 3, 6 }, 1700 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(games::difficultyName(c.difficulty).data());
        OneLinePuzzleEngine engine(c.difficulty);
        EXPECT_EQ(int(engine.nodes().size()), c.dots);
        EXPECT_EQ(int(engine.edges().size()), c.lines);
        // Dot ids must equal their index, because the tests below index nodes() by dot id.
        for (int i = 0; i < c.dots; ++i)
            EXPECT_EQ(engine.nodes()[std::size_t(i)].id, i);
        EXPECT_EQ(oddDots(engine), c.odd);
        // With two odd dots a stroke must start at one of them; with none, any dot works, so dot 0
        // is used.
        const auto stroke = players::oneLineStroke(engine, c.odd.empty() ? 0 : c.odd.front());
        ASSERT_TRUE(stroke);
        trace(engine, *stroke);
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.score(), c.fullScore);
        // The second-to-last dot is where a step back would go; once the figure is won the tap is
        // refused and the score holds.
        EXPECT_FALSE(engine.tapNode(stroke->at(stroke->size() - 2))) << "no step back once won";
        EXPECT_EQ(engine.score(), c.fullScore);
    }
    // A few lines of the tables, to catch a shifted row.
    const OneLinePuzzleEngine hard(Difficulty::hard);
    EXPECT_EQ(hard.nodes()[2].x, 0.82);
    EXPECT_EQ(hard.nodes()[2].y, 0.32);
    EXPECT_TRUE(hard.edges()[14].joins(4, 6));
    const OneLinePuzzleEngine expert(Difficulty::expert);
    EXPECT_TRUE(expert.edges()[13].joins(1, 5));
    EXPECT_EQ(expert.nodes()[5].y, 0.86);
}

TEST(OneLinePuzzle, NoLinePassesOverADotItDoesNotJoin)
{
    // A line over a third dot hides it and lets a tap "through" the dot draw the line.
    for (const Difficulty difficulty : games::everyDifficulty) {
        const OneLinePuzzleEngine engine(difficulty);
        const auto& dots = engine.nodes();
        for (const GraphEdge& line : engine.edges()) {
            const GraphNode &a = dots[std::size_t(line.a)], &b = dots[std::size_t(line.b)];
            for (const GraphNode& dot : dots) {
                if (dot.id == line.a || dot.id == line.b)
                    continue;
                // Projects the dot onto segment a–b. t is its position along the line, clamped to
                // 0..1 so the nearest point stays on the segment. E.g. a = (0, 0), b = (1, 0) and
                // a dot at (0.5, 0.05) give t = 0.5 and a distance of 0.05, which fails.
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double t = std::clamp(((dot.x - a.x) * dx + (dot.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                EXPECT_GT(std::hypot(dot.x - a.x - t * dx, dot.y - a.y - t * dy), 0.08)
                    << games::difficultyName(difficulty) << ": line " << line.a << "-" << line.b << " and dot " << dot.id;
            }
        }
    }
}

TEST(OneLinePuzzle, TheEasyFigureIsCompletedOnlyFromAnOddDotAndTheHardOneFromAnywhereBackToItsStart)
{
    const OneLinePuzzleEngine easy(Difficulty::easy);
    for (int start = 0; start < 5; ++start) {
        // Easy's odd dots are 3 and 4. A stroke exists only from one of them and ends at the
        // other, 7 − start.
        const auto stroke = players::oneLineStroke(easy, start);
        EXPECT_EQ(stroke.has_value(), start == 3 || start == 4) << start;
        if (stroke) {
            EXPECT_EQ(stroke->back(), 7 - start);
        }
    }
    const OneLinePuzzleEngine hard(Difficulty::hard);
    for (int start = 0; start < 7; ++start) {
        // Hard has no odd dot, so a stroke exists from every dot and closes back on it.
        const auto stroke = players::oneLineStroke(hard, start);
        ASSERT_TRUE(stroke) << start;
        EXPECT_EQ(stroke->back(), start);
    }
}

TEST(OneLinePuzzle, TapsStepForwardStepBackAndRefuseWhatIsNotALine)
{
    OneLinePuzzleEngine engine(Difficulty::easy);
    EXPECT_FALSE(engine.undo()) << "nothing to undo";
    EXPECT_FALSE(engine.canUndo());
    EXPECT_TRUE(engine.tapNode(3)) << "any dot starts";
    EXPECT_EQ(engine.score(), 0);
    EXPECT_FALSE(engine.tapNode(3)) << "the current dot";
    EXPECT_FALSE(engine.tapNode(0)) << "no line from 3 to 0";
    EXPECT_TRUE(engine.tapNode(4));
    EXPECT_TRUE(engine.tapNode(1));
    EXPECT_TRUE(engine.tapNode(3)) << "a dot may be passed again";
    EXPECT_EQ(engine.path(), (std::vector<int> { 3, 4, 1, 3 }));
    EXPECT_EQ(engine.usedEdgeIndices(), (std::vector<int> { 5, 6, 3 }));
    EXPECT_EQ(engine.score(), 300);
    EXPECT_FALSE(engine.tapNode(4)) << "3-4 is drawn already";

    // Tapping the previous dot takes back the last line instead of drawing it again, so the score
    // drops by 100.
    EXPECT_TRUE(engine.tapNode(1)) << "the dot before the current one steps back";
    EXPECT_EQ(engine.path(), (std::vector<int> { 3, 4, 1 }));
    EXPECT_EQ(engine.usedEdgeIndices(), (std::vector<int> { 5, 6 }));
    EXPECT_EQ(engine.score(), 200);
    EXPECT_EQ(engine.currentNode(), 1);

    // Each undo removes the last step. The third undo, with one dot left, empties the path, so no
    // dot is current.
    EXPECT_TRUE(engine.undo());
    EXPECT_TRUE(engine.undo());
    EXPECT_EQ(engine.path(), (std::vector<int> { 3 }));
    EXPECT_TRUE(engine.usedEdgeIndices().empty());
    EXPECT_TRUE(engine.undo()) << "the starting dot alone";
    EXPECT_FALSE(engine.currentNode());
    EXPECT_FALSE(engine.canUndo());
    // The easy figure has dots 0 to 4 only.
    EXPECT_FALSE(engine.tapNode(7)) << "off the figure";
}

// The keyboard cursor: it starts on the dot nearest the middle, each arrow takes it to a dot that lies that
// way, and from any dot of any figure the arrows reach every other dot.
TEST(OneLinePuzzle, ArrowsWalkTheCursorToEveryDotOfEveryFigure)
{
    constexpr games::Direction ways[] = { games::Direction::up, games::Direction::down, games::Direction::left,
        games::Direction::right };
    for (const Difficulty difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        SCOPED_TRACE(int(difficulty));
        const OneLinePuzzleEngine figure(difficulty);
        const auto& dots = figure.nodes();
        // With no current dot the cursor lands on the dot nearest the middle (0.5, 0.5), whichever
        // way is pressed; the 1e-9 allows for ties.
        const auto middle = oneLineDotTowards(figure, std::nullopt, games::Direction::up);
        ASSERT_TRUE(middle.has_value());
        for (const auto& dot : dots)
            EXPECT_LE(std::hypot(dots[std::size_t(*middle)].x - 0.5, dots[std::size_t(*middle)].y - 0.5),
                std::hypot(dot.x - 0.5, dot.y - 0.5) + 1e-9);
        for (const auto& from : dots) {
            std::vector<bool> reached(dots.size());
            reached[std::size_t(from.id)] = true;
            // Runs a breadth-first search over cursor moves from each dot in turn.
            for (std::vector<int> frontier { from.id }; !frontier.empty();) {
                std::vector<int> next;
                for (const int at : frontier)
                    for (const games::Direction way : ways)
                        if (const auto to = oneLineDotTowards(figure, at, way)) {
                            const games::GridStep step = games::stepOf(way);
                            const auto& a = dots[std::size_t(at)];
                            const auto& b = dots[std::size_t(*to)];
                            // The move must head the pressed way: the offset's dot product with
                            // the step, x paired with the column step and y with the row step,
                            // must be positive.
                            EXPECT_GT((b.x - a.x) * step.col + (b.y - a.y) * step.row, 0) << "dot " << *to << " lies that way";
                            if (!reached[std::size_t(*to)]) {
                                reached[std::size_t(*to)] = true;
                                next.push_back(*to);
                            }
                        }
                frontier = next;
            }
            // Every dot of the figure must be reached from `from`.
            EXPECT_EQ(std::count(reached.begin(), reached.end(), true), std::ptrdiff_t(dots.size())) << "from dot " << from.id;
        }
    }
}
