// The klondike view: stock, waste and foundations over the seven columns on a green table; a tap moves a
// card to the first place that takes it and the card travels there.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/painted_card_view.h"
#include "games/solitaire/logic/solitaire_engine.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tavlorin {

class SolitaireView : public PaintedCardView<FreshEngineGameView>, public GameTargets {
public:
    static constexpr double columnStep = 20, faceUpHeight = 64, faceDownHeight = 58, maxBoardWidth = 520, faceUpStrip = 29,
                            designHeight = 400;

    SolitaireView(const GameBuildContext& context, GameSessionController& session);
    ~SolitaireView() override;

    const SolitaireEngine& engine() const { return *engine_; }
    // Places of the current layout (for tests).
    QRectF stockRect();
    QRectF wasteRect();
    QRectF foundationRect(int foundation);
    QRectF tableauCardRect(int column, int index);
    void tapStock();
    void tapWaste();
    void tapTableau(int column, int index);

    // The stock, the waste and each column's top card.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return engine_->toJson().dump(); }

protected:
    void initFresh() override;
    void layoutScene(CardTapTargets& targets) override;
    bool listScene(std::vector<ScenePart>& parts) override;
    bool handleShortcut(int key) override;

private:
    void afterAction(bool moved);

    std::unique_ptr<SolitaireEngine> engine_;
    QRectF stock_, waste_;
    std::array<QRectF, 4> foundations_;
    std::array<QRectF, 7> columns_;
    std::array<std::vector<QRectF>, 7> cards_;
};

GameModulePtr makeSolitaireModule(std::string_view gameId);

} // namespace tavlorin
