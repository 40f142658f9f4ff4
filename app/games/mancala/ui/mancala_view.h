// The mancala playing view: the two stores in chips above a wooden board of the computer's pits over the
// player's.
#pragma once

#include "games/common/ui/guarded_reset_game_view.h"
#include "games/mancala/logic/mancala_engine.h"

#include <memory>
#include <string_view>

namespace tavlorin {

class MancalaView : public GuardedResetGameView {
public:
    static constexpr double maxBoardWidth = 520, pitHeight = 58;

    MancalaView(const GameBuildContext& context, GameSessionController& session);
    ~MancalaView() override;

    const MancalaEngine& engine() const { return *engine_; }
    // Where pit 0..5 or 7..12 is drawn, in view coordinates.
    QRectF pitRect(int pit) const;
    // Whether the player can tap the pit now.
    bool pitEnabled(int pit) const;

protected:
    bool isTouched() const override;
    void resetGame() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF chipRect(int index) const;
    QRectF boardRect() const;

    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<MancalaEngine> engine_;
};

GameModulePtr makeMancalaModule(std::string_view gameId);

} // namespace tavlorin
