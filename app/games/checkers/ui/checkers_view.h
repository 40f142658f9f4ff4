// The checkers playing view: the mode switch above a wooden 8 × 8 board, a piece selected by a tap and
// moved by a tap on one of its marked destinations.
#pragma once

#include "games/checkers/logic/checkers_engine.h"
#include "games/common/ui/two_player_game_view.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tavlorin {

class CheckersView : public TwoPlayerGameView {
public:
    static constexpr double maxBoardSide = 420;

    CheckersView(const GameBuildContext& context, GameSessionController& session);
    ~CheckersView() override;

    const CheckersEngine& engine() const { return *engine_; }
    std::optional<std::pair<int, int>> selected() const { return selected_; }
    QRectF cellRect(int row, int col) const;

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF boardRect() const;
    void onTap(int row, int col);
    void checkEnd();

    std::unique_ptr<CheckersEngine> engine_;
    std::optional<std::pair<int, int>> selected_;
};

GameModulePtr makeCheckersModule(std::string_view gameId);

} // namespace tavlorin
