// The quiz board: a framed panel with the topic's icon block, the round, streak and lives pills, the
// question card and four lettered answer rows. The quiz follows the interface's language: a switch between
// Chinese and another language starts it over in the other language.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"
#include "games/families/quiz_trivia/ui/quiz_board_pictures.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class QuizTriviaView : public FamilyView, public GameTargets {
public:
    QuizTriviaView(const GameBuildContext& context, GameSessionController& session, QuizTriviaConfig config);
    ~QuizTriviaView() override;

    const QuizTriviaConfig& config() const { return config_; }
    const QuizTriviaEngine& engine() const { return *engine_; }
    // The row the keyboard cursor is on; none until a cursor key is pressed.
    std::optional<int> keyCursor() const { return cursor_ ? std::optional<int>(cursor_->row) : std::nullopt; }
    // The answer row of `option` on screen.
    QRectF optionRect(int option) const;

    // The four answers.
    std::vector<QPointF> playTargets() const override
    {
        return { optionRect(0).center(), optionRect(1).center(), optionRect(2).center(), optionRect(3).center() };
    }
    std::string playState() const override { return stateText(engine_->answered(), engine_->score(), engine_->lives()); }

protected:
    bool engineShowsProgress() const override { return engine_->answered() > 0; }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The rows' letters, or their numbers 1 to 4, answer by keys; the arrows (or W and S) bring a cursor onto
    // the rows and move it, Space or Enter answers the row under it.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool tapTargetAt(QPointF point) const override { return optionAt(point).has_value(); }

private:
    struct Layout;
    struct KeptLayout;
    // Laid out again only when what it shows or the size changes: measuring the wrapped question and
    // answers shapes their text, which costs a good part of a frame, and every paint, tap and pointer move
    // over the view asks for the boxes.
    const Layout& layout() const;
    Layout makeLayout() const;
    std::optional<int> optionAt(QPointF point) const;
    void answer(int option);
    // Everything the view draws (the board, its shadow and all on it), on screen.
    QRect boardReach() const;
    // Takes the texts of `localeName` and makes the engine anew when the language of the questions changes.
    void followLocale(std::string_view localeName);

    const QuizTriviaConfig config_;
    const l10n::AppLocalizations* hudTexts_ = nullptr;
    std::unique_ptr<QuizTriviaEngine> engine_;
    mutable std::unique_ptr<KeptLayout> kept_;
    // The board's picture for each of the last few heights: questions of one, two or three lines take turns,
    // and a board made anew for each costs a frame's worth of fills.
    QuizBoardPictures boards_;
    PlainScale plainScale_;
    std::optional<games::GridCell> cursor_; // a column of the four rows
};

} // namespace tavlorin::families
