// The two-player switch of the two-sided games: a choice between the computer and two players at one
// screen, above the board, that starts a fresh game without restarting the session.
#pragma once

#include "games/common/ui/fresh_engine_game_view.h"

#include <functional>

namespace tavlorin {

// The two-way choice itself, painted with the drawing kit. `segmented` is one pill with two halves, where
// choosing the side already in force does nothing; `pillButtons` is two pill buttons with glyphs, where
// tapping the mode in force starts a fresh game as well.
class PlayerModeSwitch : public QWidget {
public:
    enum class Style { segmented, pillButtons };

    PlayerModeSwitch(const GameBuildContext& context, Style style, std::function<void(bool vsAi)> onChoose,
        QWidget* parent);

    bool vsAi() const { return vsAi_; }
    void setVsAi(bool vsAi);
    // The tappable box of a side, in this widget's coordinates.
    QRectF sideRect(bool vsAi) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString label(bool vsAi) const { return vsAi ? vsAiLabel_ : twoPlayersLabel_; }
    double sideWidth(bool vsAi) const;

    Style style_;
    std::function<void(bool)> onChoose_;
    QString vsAiLabel_;
    QString twoPlayersLabel_;
    bool vsAi_ = true;
    bool dark_;
};

// A fresh-engine view with the switch. Every new view starts against the computer; the human always moves
// the first side.
class TwoPlayerGameView : public FreshEngineGameView {
public:
    bool vsAi() const { return switch_->vsAi(); }
    PlayerModeSwitch* modeSwitch() const { return switch_; }
    // What a tap on a side of the switch does.
    void chooseMode(bool vsAi);

protected:
    TwoPlayerGameView(const GameBuildContext& context, GameSessionController& session, PlayerModeSwitch::Style style);

    // The header: the switch and a chip of `chipWidth` on one row when both fit, otherwise the chip centred
    // below the switch. The row is centred as a whole, or, for a chip that comes and goes, the switch stays
    // centred so it never moves. The chip's box; placeSwitch (from resizeEvent) puts the switch beside it.
    QRectF chipBesideSwitch(double chipWidth, bool switchCentred = false) const;
    void placeSwitch(double chipWidth, bool switchCentred = false);
    // The largest square of at most `maxSide` below `top`, centred in the rest of the view.
    QRectF squareBoardBelow(double top, double maxSide) const;

private:
    PlayerModeSwitch::Style style_;
    PlayerModeSwitch* switch_;
};

} // namespace tavlorin
