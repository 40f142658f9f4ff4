// The card table: on the wooden table with its felt, either the blackjack hands (round and goal chips, the
// dealer's and the player's hands with their totals, Hit and Stand) or the rank-match tableau (the stock
// chip, the cards still there, Draw and the open card). The arrows or WASD bring a cursor onto the cards
// still there and the buttons, and Space or Enter plays what it is on.
#pragma once

#include "core/registry/game_targets.h"
#include "games/families/card_table/logic/card_table_engine.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_view.h"

#include <QtGui/QTransform>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavlorin::families {

class CardTableView : public FamilyView, public GameTargets {
public:
    CardTableView(const GameBuildContext& context, GameSessionController& session, CardTableConfig config);

    const CardTableConfig& config() const { return config_; }
    const CardTableEngine& engine() const { return *engine_; }
    CardTableEngine& engine() { return *engine_; }

    struct Layout {
        QRectF table;
        std::vector<QRectF> chips;
        std::vector<QRectF> dealer;    // blackjack
        std::vector<QRectF> player;    // blackjack
        std::vector<QRectF> tableau;   // rank match: one per slot, empty where the slot is cleared
        QRectF open;                   // rank match
        QRectF first;                  // Hit or Draw
        QRectF second;                 // Stand (blackjack)
        QRectF column;                 // the felt's room for the column
        double columnHeight = 0;       // the column's whole height, in its own units
        double scrollRange = 0;        // how far it scrolls, in the view's pixels; 0 when it fits
        double scale = 1;              // how much smaller than its own units the column is shown
        QTransform toView;             // from the column's own units to the view
    };
    // Where everything is shown, in the view's coordinates.
    Layout layout() const;
    Layout layout(const QRectF& area, double scroll) const;
    QStringList chipTexts() const;
    // The cards still on the tableau, then Hit or Draw and Stand: a card plays only on a matching rank.
    std::vector<QPointF> playTargets() const override;
    std::string playState() const override;

    // What the keyboard cursor can be on: a tableau slot by its index, or one of the buttons.
    static constexpr int firstButton = -1, secondButton = -2;
    std::optional<int> cursor() const { return cursor_; }
    // The box the cursor's ring is drawn around, in the view's coordinates (empty without a cursor).
    QRectF cursorBox() const;

protected:
    bool engineShowsProgress() const override { return engine_->score() > 0 || engine_->handsPlayed() > 0; }
    void resetEngine() override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Only the cursor shows the focus, so gaining or losing it repaints the cursor's ring.
    void focusInEvent(QFocusEvent*) override { updateCursorRing(); }
    void focusOutEvent(QFocusEvent*) override { updateCursorRing(); }
    bool tapTargetAt(QPointF point) const override;

private:
    bool blackjack() const { return config_.mode == CardTableMode::blackjack21; }
    void refreshDesignSize();
    // The column in its own units (`toView` shows it), at the largest scale down to 0.8 at which it fits the
    // felt, or at 0.8 and scrolled.
    Layout arranged(const QRectF& area, double scroll) const;
    Layout arrangedAt(const QRectF& area, double scroll, double scale) const;
    void paintColumn(QPainter& painter, const Layout& l) const;
    // Each part the column shows (a chip, a card, a button), by a name that stays with it from one move to the
    // next, with its painter's reach and what it shows; a move repaints the parts whose reach or look changed.
    std::map<QString, PartShown<QString>> parts(const Layout& l) const;
    // What the column's paint is cut to: the felt's room for it and the rim around it.
    static QRectF columnClip(const Layout& l);
    // Plays a slot or a button and repaints what the move changed; false when the move was refused.
    bool play(int target, bool byKey);
    // The slots still there, then the buttons: where the cursor can go, in the order of their boxes.
    std::vector<int> cursorTargets() const;
    QRectF targetBox(const Layout& l, int target) const;
    QRectF ringBox(const Layout& l) const;
    QRect ringArea(const Layout& l) const;
    void updateCursorRing() { update(ringArea(layout())); }
    // Scrolls a column taller than the felt so that the cursor's box is in sight; true when it scrolled.
    bool revealCursor();

    const CardTableConfig config_;
    std::unique_ptr<CardTableEngine> engine_;
    double scroll_ = 0;
    std::optional<int> cursor_;
    StillPicture table_;
};

} // namespace tavlorin::families
