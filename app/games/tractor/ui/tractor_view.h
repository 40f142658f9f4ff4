// The tractor table: the trump, both sides' points and the trick number in chips, the current trick in the
// middle, and the player's cards, those that may not be played now dimmed. Left and Right move the keyboard
// cursor over the hand; Space or Enter plays the card under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/guarded_reset_game_view.h"
#include "games/tractor/logic/tractor_engine.h"

#include <memory>
#include <string_view>

class QLabel;
class QVBoxLayout;

namespace tavlorin {

class CardRowWidget;

class TractorView : public GuardedResetGameView, public GameTargets {
public:
    TractorView(const GameBuildContext& context, GameSessionController& session);
    ~TractorView() override;

    const TractorEngine& engine() const { return *engine_; }
    CardRowWidget* handRow() const { return hand_; }
    // The four chips' texts, left to right.
    QStringList chipTexts() const;
    void playCard(int cardId);
    // The hand's cards.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override;

protected:
    bool isTouched() const override { return engine_->trickCount() > 0; }
    // The chips, the trick and the hand repaint themselves when what they show changes (see refresh).
    void repaintAfterMove() override { }
    void resetGame() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fitHand();

    std::unique_ptr<TractorEngine> engine_;
    bool chinese_;
    QString trumpLabel_, youLabel_, aiLabel_, roundLabel_, playLabel_;
    std::vector<QLabel*> chips_;
    QWidget* centreHolder_ = nullptr;
    QVBoxLayout* centreLayout_ = nullptr;
    CardRowWidget* hand_ = nullptr;
    CardRowWidget* trickRow_ = nullptr;
    QWidget* prompt_ = nullptr;
};

GameModulePtr makeTractorModule(std::string_view gameId);

} // namespace tavlorin
