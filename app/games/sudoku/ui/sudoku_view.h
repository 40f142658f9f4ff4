// The sudoku playing view: the grid, a digit pad, and the notes, erase and hint buttons; and its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/grid_painting.h"
#include "games/sudoku/logic/sudoku_engine.h"

#include <memory>

namespace tavlorin {

class CartoonPillButton;

class SudokuIcon : public GameIconTile {
public:
    explicit SudokuIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

// Paints the 9 × 9 grid with the selection's highlights, digits and notes into `grid` (a square).
void paintSudokuGrid(QPainter& painter, const QRectF& grid, const SudokuEngine& engine, SudokuEngine::Cell selected);

class SudokuView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 430;

    SudokuView(const GameBuildContext& context, GameSessionController& session);
    ~SudokuView() override;

    const SudokuEngine& engine() const { return *engine_; }
    SudokuEngine::Cell selected() const { return selected_; }
    bool notesMode() const { return notesMode_; }
    // Where the parts are, in view coordinates.
    SquareGrid grid() const;
    QRectF padButton(int digit) const;
    QWidget* notesButton() const;
    QWidget* eraseButton() const;
    QWidget* hintButton() const;

    // The board's cells, then the digits of the pad.
    std::vector<QPointF> playTargets() const override
    {
        const SquareGrid g = grid();
        std::vector<QPointF> targets;
        for (int row = 0; row < g.side; ++row)
            for (int col = 0; col < g.side; ++col)
                targets.push_back(g.cell(row, col).center());
        for (int digit = 1; digit <= g.side; ++digit)
            targets.push_back(padButton(digit).center());
        return targets;
    }
    std::string playState() const override { return engine_->toJson().dump() + stateText(selected_); }

protected:
    void initFresh() override;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Layout {
        QRectF board; // the board's square, its shadow below
        SquareGrid grid;
        QRectF pad;
        double buttonsTop;
    };
    Layout layout() const;
    void layoutButtons();
    void enterValue(int value);
    void applyHint();
    void toggleNotes();
    void buildNotesButton();

    GameBuildContext context_;
    std::unique_ptr<SudokuEngine> engine_;
    SudokuEngine::Cell selected_ { 0, 0 };
    bool notesMode_ = false;
    CartoonPillButton* notes_ = nullptr;
    CartoonPillButton* erase_ = nullptr;
    CartoonPillButton* hint_ = nullptr;
};

} // namespace tavlorin
