// The word guess board: the goal and moves pills over a framed board of guess rows, the three letter rows
// of the on-screen keyboard and the Delete and Submit buttons. Letters, Backspace and Enter also come from
// the physical keyboard.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_painting.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/word_guess/logic/word_guess_engine.h"

#include <memory>
#include <optional>

namespace tavlorin::families {

class WordGuessView : public FamilyView, public GameTargets {
public:
    WordGuessView(const GameBuildContext& context, GameSessionController& session, WordGuessConfig config);

    const WordGuessConfig& config() const { return config_; }
    const WordGuessEngine& engine() const { return *engine_; }

    // Where things are on screen, for taps (and tests).
    QRectF tileRect(int row, int position) const;
    QRectF keyRect(char letter) const;
    QRectF deleteRect() const;
    QRectF submitRect() const;
    // The letter keys: the board rows take no taps.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_->guesses(), engine_->currentGuess()); }

protected:
    bool engineShowsProgress() const override
    {
        return !engine_->guesses().empty() || !engine_->currentGuess().empty();
    }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The board shows nothing of the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
    bool tapTargetAt(QPointF point) const override;

private:
    struct Layout;
    Layout layout() const;
    std::vector<FamilyPill> pills() const;
    struct Hit {
        std::optional<char> letter;
        bool erase = false;
        bool submit = false;
    };
    Hit hitAt(QPointF point) const;
    void typeLetter(char letter);
    void updateTile(int position);
    // Every pixel the tile of a guess's letter, and a pill of the layout `l`, may touch on screen.
    QRect tileArea(int row, int position) const;
    static QRect pillArea(const Layout& l, const QRectF& pill);
    void erase();
    void submitGuess();

    const WordGuessConfig config_;
    std::unique_ptr<WordGuessEngine> engine_;
    StillArea still_;
    StillArea keysStill_;
    PlainScale plainScale_;
};

} // namespace tavlorin::families
