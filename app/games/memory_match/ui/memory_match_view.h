// The memory match playing view: the deal as a board of cards, a mismatch shown for a moment and turned
// back, taps or arrows with Space/Enter to flip. A fresh engine per restart. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "core/session/session_services.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/memory_match/logic/memory_match_engine.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavlorin {

class MemoryMatchIcon : public MaterialIconTile {
public:
    explicit MemoryMatchIcon(int size = 44, QWidget* parent = nullptr);
};

// The colour and Material icon of a pair's symbol.
struct MemorySymbol {
    QRgb color;
    const char* icon;
};
const MemorySymbol& memorySymbol(int pairId);

class MemoryMatchView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr std::chrono::milliseconds mismatchShown { 650 };
    static constexpr double maxBoard = 440;

    MemoryMatchView(const GameBuildContext& context, GameSessionController& session);
    ~MemoryMatchView() override;

    const MemoryMatchEngine& engine() const { return *engine_; }
    // Where card `index`'s block is drawn, in view coordinates.
    QRectF cardRect(int index) const;
    bool hidePending() const { return hideTimer_ != nullptr; }
    // Tests drive the 650 ms by hand.
    void setScheduler(std::shared_ptr<SessionScheduler> scheduler) { scheduler_ = std::move(scheduler); }

    // The cards.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cards;
        for (int index = 0; index < int(engine_->cards().size()); ++index)
            cards.push_back(cardRect(index).center());
        return cards;
    }
    std::string playState() const override
    {
        std::vector<std::pair<bool, bool>> faces;
        for (const MemoryCardItem& card : engine_->cards())
            faces.emplace_back(card.revealed, card.matched);
        return stateText(faces);
    }

protected:
    void initFresh() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A report repaints the cards the move changed (the match), not the whole board.
    void repaintAfterMove() override { repaintChanged(); }
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF boardRect() const;
    QColor cursorColor() const;
    // What card `index` shows: face up, matched, under the cursor.
    int lookOf(int index) const;
    // Asks to repaint the cards whose look changed since the last ask, with the ring's room about them.
    void repaintChanged();
    void tapCard(int index);
    void startHideTimer();
    void onSessionStatus();

    std::unique_ptr<MemoryMatchEngine> engine_;
    std::shared_ptr<SessionScheduler> scheduler_;
    std::unique_ptr<SessionTimer> hideTimer_;
    std::optional<games::GridCell> cursor_;
    std::vector<int> askedLooks_; // per card, as repaintChanged last asked to show it
    StillArea board_;
    // A mismatch a pause caught while it was shown: it gets its full time again once the game resumes.
    bool hideOnResume_ = false;
    ListenerList::ListenerId statusListener_ = 0;
};

} // namespace tavlorin
