// The spider solitaire view: the runs pill and the draw pill over ten columns on a green table; a tap moves the
// run that starts at the tapped card to the best column and the cards travel there.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/painted_card_view.h"
#include "games/spider_solitaire/logic/spider_solitaire_engine.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tavlorin {

class SpiderSolitaireView : public PaintedCardView<FreshEngineGameView>, public GameTargets {
public:
    static constexpr double maxBoardWidth = 640, barHeight = 34, columnStep = 17, faceUpHeight = 52, faceDownHeight = 44,
                            faceUpStrip = 29, designHeight = 400;

    SpiderSolitaireView(const GameBuildContext& context, GameSessionController& session);
    ~SpiderSolitaireView() override;

    const SpiderSolitaireEngine& engine() const { return *engine_; }
    // Places of the current layout (for tests): the runs pill, the draw pill, an empty column's place, and the
    // part of a card a tap reaches (its visible strip unless it is the column's top card).
    QRectF runsPillRect();
    QRectF drawPillRect();
    QRectF columnRect(int column);
    QRectF cardRect(int column, int index);
    QString runsText() const;
    QString drawText() const;
    bool canDraw() const { return engine_->stock().size() >= SpiderSolitaireEngine::columnCount; }

    void tapCard(int column, int index);
    void tapDraw();

    // Each column's top card, then the stock.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override;

protected:
    void initFresh() override;
    void layoutScene(CardTapTargets& targets) override;
    bool listScene(std::vector<ScenePart>& parts) override;
    bool handleShortcut(int key) override;

private:
    QString drawLabel_;
    std::unique_ptr<SpiderSolitaireEngine> engine_;
    QRectF runsPill_, drawPill_;
    std::array<QRectF, SpiderSolitaireEngine::columnCount> columns_;
    std::array<std::vector<QRectF>, SpiderSolitaireEngine::columnCount> cards_;
};

GameModulePtr makeSpiderSolitaireModule(std::string_view gameId);

} // namespace tavlorin
