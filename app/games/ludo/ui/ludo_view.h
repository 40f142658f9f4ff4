// The ludo playing view: the die chip and the roll button above two panels, the player's and the
// computer's, with one progress bar per token. The player's movable tokens light up and take taps.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/ludo/logic/ludo_engine.h"
#include "shared/widgets/animation_driver.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tavlorin {

class CartoonPillButton;

class LudoView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxWidth = 460;
    static constexpr int barMs = 240;

    LudoView(const GameBuildContext& context, GameSessionController& session);
    ~LudoView() override;

    const LudoEngine& engine() const { return *engine_; }
    // The number on the die chip: none before the game's first roll, so that roll always shows.
    std::optional<int> lastRoll() const { return lastRoll_; }
    CartoonPillButton* rollButton() const { return rollButton_; }
    // The row of a token in its side's panel, in view coordinates (the list may be scrolled).
    QRectF rowRect(int side, int token) const;
    // Whether the player may move `token` now.
    bool rowEnabled(int token) const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    // The roll, then the player's tokens.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return engine_->toJson().dump() + stateText(lastRoll_); }

protected:
    void initFresh() override;
    void onSessionNotified() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF dieChipRect() const;
    // Where the panels scroll: everything below the die row.
    QRectF listArea() const;
    QRectF panelRect(int side) const;
    double contentHeight() const;
    void scrollBy(double delta);
    void roll();
    void tapToken(int token);
    void runAiIfNeeded();
    void checkEnd();
    // The roll button's state, the bars' targets and the keyboard cursor after any change.
    void refresh(bool animate);
    void paintPanel(QPainter& painter, int side) const;

    QString title_[2];
    CartoonPillButton* rollButton_ = nullptr;
    std::unique_ptr<LudoEngine> engine_;
    std::optional<int> lastRoll_;
    double scroll_ = 0;
    bool shownPlaying_ = false;
    std::optional<int> cursor_;
    std::vector<AnimatedDouble> bars_;
    AnimationDriver driver_;
};

GameModulePtr makeLudoModule(std::string_view gameId);

} // namespace tavlorin
