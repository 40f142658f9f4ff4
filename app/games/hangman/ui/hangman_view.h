// The hangman playing view: the lives chip, the gallows drawn stage by stage, the word's tiles (on top, in
// the chip's place, once lost) and an on-screen keyboard; letter keys on the keyboard guess too. A
// level-driven view. And its icon.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/level_driven_game_view.h"
#include "games/common/ui/shown_parts.h"
#include "games/hangman/logic/hangman_engine.h"

#include <array>
#include <functional>
#include <map>

namespace tavlorin {

class HangmanIcon : public MaterialIconTile {
public:
    explicit HangmanIcon(int size = 44, QWidget* parent = nullptr);
};

// The gallows and as much of the figure as `misses` calls for, on a canvas of `size` (150 × 112 natural).
void paintGallows(QPainter& painter, QSizeF size, int misses, bool dark);

class HangmanView : public LevelDrivenGameView, public GameTargets {
public:
    static constexpr double maxWidth = 460;

    HangmanView(const GameBuildContext& context, GameSessionController& session);
    ~HangmanView() override;

    const HangmanEngine& engine() const { return engine_; }
    QString livesText() const;
    // Where the on-screen key of `letter` (A to Z) and the tile of the word's letter `index` are drawn.
    QRectF keyRect(char letter) const;
    QRectF tileRect(int index) const;
    QRectF gallowsRect() const;
    // The lives chip; empty once the word is lost.
    QRectF livesChipRect() const;
    // The letter keys: the gallows and the tiles take no taps.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override { return stateText(engine_.guessed(), engine_.misses()); }

protected:
    bool isTouched() const override { return !engine_.guessed().empty(); }
    void resetInPlace() override { engine_.reset(); }
    void repaintAfterMove() override;

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Layout {
        QRectF chip;
        QRectF gallows; // the board around the canvas, shadow included
        std::vector<QRectF> tiles;
        std::array<QRectF, 26> keys;
    };
    Layout layout() const;
    Layout layout(double viewWidth) const;
    // The chip, the gallows, the tiles and the keys as drawn now, each under a number of its own with the
    // box it reaches and its kept picture's look.
    struct Part {
        QRectF reach;
        QString look;
        std::function<void(QPainter&)> paint;
    };
    std::map<int, Part> parts(const Layout& l) const;
    static ShownParts<>::Parts looks(const std::map<int, Part>& parts);
    void guess(char letter);

    QString livesLabel_;
    HangmanEngine engine_;
    ShownParts<> shown_;
};

} // namespace tavlorin
