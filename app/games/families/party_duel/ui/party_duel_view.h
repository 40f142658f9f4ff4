// Party duel: the duel's two pads (player 2's on top, turned upside down for the far side; player 1 taps
// with W/A/S/D or Space, player 2 with the arrows, L or Enter), or the party wheel's icon, challenge card and
// spin button (Space or Enter spins).
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/families/common/ui/family_view.h"
#include "games/families/party_duel/logic/party_duel_engine.h"
#include "games/families/party_duel/ui/wheel_card_texts.h"

#include <memory>
#include <utility>

namespace tavlorin::families {

class PartyDuelView : public FamilyView, public GameTargets {
public:
    PartyDuelView(const GameBuildContext& context, GameSessionController& session, PartyDuelConfig config);

    const PartyDuelConfig& config() const { return config_; }
    const PartyDuelEngine& engine() const { return *engine_; }
    PartyDuelEngine& engine() { return *engine_; }

    QRectF boardRect() const;
    // The duel's pads, and the band between them where the score pops.
    QRectF padRect(int player) const;
    // What a pad's picture draws within: its block's border and depth.
    QRectF padReach(int player) const;
    QRectF scoreBandRect() const;
    // The wheel's pieces.
    QRectF iconRect() const;
    QRectF cardRect() const;
    QRectF spinRect() const;
    QString cardText() const;
    // The challenge card's texts drawn from pictures made ahead (tests wait for them).
    const WheelCardTexts& cardTexts() const { return cardTexts_; }
    QString spinLabel() const;
    QString padLabel(int player) const;

    // The players' pads, or the wheel's spin.
    std::vector<QPointF> playTargets() const override
    {
        if (duel())
            return { padRect(1).center(), padRect(2).center() };
        return { spinRect().center() };
    }
    std::string playState() const override
    {
        return stateText(engine_->p1Points(), engine_->p2Points(), engine_->spinCount(), engine_->currentPrompt());
    }

protected:
    bool engineShowsProgress() const override
    {
        return engine_->p1Points() > 0 || engine_->p2Points() > 0 || engine_->spinCount() > 0;
    }
    void resetEngine() override { engine_->reset(); }
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Nothing here shows the focus, so gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }
    bool tapTargetAt(QPointF point) const override;

private:
    bool duel() const { return config_.mode == PartyMode::splitDuel2P; }
    void tap(int player);
    void spin();
    // What the card may show: the spin label, then every challenge of the locale's list.
    QStringList allCardTexts() const;
    double cardHeight(double textWidth) const;
    // What the card's picture covers (its outline's bleed included), and the box its text is centred in.
    static QRectF cardReach(const QRectF& card);
    static QRectF cardTextBox(const QRectF& card);
    void paintPad(QPainter& painter, int player) const;

    const PartyDuelConfig config_;
    std::unique_ptr<PartyDuelEngine> engine_;
    StillArea still_;
    WheelCardTexts cardTexts_;
    mutable std::pair<double, double> cardHeight_ { -1, 0 }; // the text width measured at, and the card's height
};

} // namespace tavlorin::families
