// The chess playing view: the mode choice and thinking chip above a wooden 8 × 8 board. The computer's
// search runs on a worker thread on a copy of the board; its answer is dropped once it no longer belongs to
// the game shown. Keys play too: the arrows or WASD bring a cursor onto the board and move it, Space or Enter
// taps the square under it (a piece to move, then where it goes).
#pragma once

#include "core/registry/game_targets.h"
#include "games/chess/logic/chess_engine.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/two_player_game_view.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlorin {

class ChessView : public TwoPlayerGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 440;

    ChessView(const GameBuildContext& context, GameSessionController& session);
    ~ChessView() override;

    const ChessEngine& engine() const { return *engine_; }
    bool isThinking() const { return aiThinking_; }
    std::optional<int> selectedSquare() const { return selected_; }
    const std::vector<int>& targets() const { return targets_; }
    std::optional<games::GridCell> keyCursor() const { return cursor_; }
    // Where square 0..63 is drawn, in view coordinates.
    QRectF squareRect(int index) const;
    QRectF thinkingChipRect() const;

    // The glyph of a piece.
    static QString glyph(const ChessPiece& piece);

    // The board's squares.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> squares;
        for (int index = 0; index < 64; ++index)
            squares.push_back(squareRect(index).center());
        return squares;
    }
    std::string playState() const override { return engine_->toJson().dump() + stateText(selected_); }

protected:
    void initFresh() override;
    void onSessionNotified() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF boardRect() const;
    void onTapSquare(int index);
    void runAiMove();
    void onSearchResult(int generation, std::optional<ChessMove> move);
    void checkEnd();
    void paintPiece(QPainter& painter, const QRectF& square, const ChessPiece& piece) const;

    QString thinkingLabel_;
    std::unique_ptr<ChessEngine> engine_;
    std::optional<int> selected_;
    std::optional<games::GridCell> cursor_;
    std::vector<int> targets_;
    bool aiThinking_ = false;
    StillPicture board_;
    // Raised by every fresh game, so an answer searched for an earlier one is recognised and dropped.
    int searchGeneration_ = 0;
};

GameModulePtr makeChessModule(std::string_view gameId);

} // namespace tavlorin
