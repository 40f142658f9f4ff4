// The mancala playing view: the two stores in chips above a wooden board of the computer's pits over the
// player's. Each sowing of a move is shown seed by seed, the player's first, then each of the computer's.
// Keys play too: the arrows or WASD bring a cursor onto the player's pits (left and right), Space or Enter
// sows the pit under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/common/ui/move_animation.h"
#include "games/mancala/logic/mancala_engine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tavlorin {

class MancalaView : public GuardedResetGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 520, pitHeight = 58;
    // One seed falls each `seedMs`; a capture or the end's sweep shows after `holdMs` and stays `sweepMs`
    // before the next sowing; a sowing without one rests `restMs`.
    static constexpr int seedMs = 75, holdMs = 160, sweepMs = 320, restMs = 140;

    MancalaView(const GameBuildContext& context, GameSessionController& session);
    ~MancalaView() override;

    const MancalaEngine& engine() const { return *engine_; }
    // Where pit 0..5 or 7..12 is drawn, in view coordinates.
    QRectF pitRect(int pit) const;
    // Whether the player can tap the pit now: never while a sowing plays.
    bool pitEnabled(int pit) const;
    bool isAnimating() const { return animation_.isRunning(); }
    // The pits and stores as drawn: part-way through the sowing that plays, else the engine's.
    MancalaEngine::Pits shownPits() const;
    // The player's pit the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }

    // The player's pits.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> pits;
        for (int pit = 0; pit < MancalaEngine::playerStore; ++pit)
            pits.push_back(pitRect(pit).center());
        return pits;
    }
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    bool isTouched() const override;
    void resetGame() override;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF chipRect(int index) const;
    QRectF boardRect() const;
    // The part of the sowing playing that has been shown: how many seeds fell, and whether its capture or
    // sweep shows.
    int seedsDropped() const;
    bool sweepShown() const;
    void playSowing(std::size_t index);
    void sowPit(int pit);
    void onSowingEnd();

    QString youLabel_;
    QString aiLabel_;
    std::unique_ptr<MancalaEngine> engine_;
    // The sowings of the last move, the one playing and the pits its seeds fall into.
    std::vector<MancalaEngine::Sowing> sowings_;
    std::size_t playing_ = 0;
    std::vector<int> path_;
    MoveAnimation animation_;
    std::optional<int> cursor_;
};

GameModulePtr makeMancalaModule(std::string_view gameId);

} // namespace tavlorin
