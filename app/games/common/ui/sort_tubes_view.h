// The view shared by the colour-sorting puzzles: tubes in centred rows that wrap evenly inside a board as
// wide as they are and scroll when they do not fit, tap to lift a tube and tap another to move onto it, and
// an undo pill. Keys play too: the arrows or WASD bring a cursor onto the tubes (left and right along a row,
// up and down between rows), Space or Enter lifts the tube under it or moves onto it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/logic/sort_tubes.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"

#include <QtGui/QBrush>

#include <optional>

namespace tavlorin {

class CartoonPillButton;

// A glass with corner radii `top` at its mouth and `bottom` at its foot.
QPainterPath tubeGlassPath(const QRectF& glass, double top, double bottom);
// The glass of a tube: a hard shadow `shadow` below, the fill, and an outline in indigo while selected.
void paintTubeGlass(QPainter& painter, const QRectF& glass, const QBrush& fill, bool selected, double shadow);
// A colour of the shared palette.
QColor sortTubeColor(int color);

class SortTubesView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardWidth = 540;
    struct Look {
        QSizeF glass;
        // Room above each glass: where a selected tube rises or its lifted top is shown.
        double headroom;
        double tubeGap;
        double rowGap;
        double margin;
        bool compactUndo;
    };

    std::optional<int> selectedTube() const { return selected_; }
    int tubeCount() const { return int(board().tubes().size()); }
    // The tappable column of a tube (headroom and glass), in view coordinates, scrolled.
    QRectF tubeColumn(int index) const;
    // The glass of a tube as it stands, not lifted.
    QRectF glassRect(int index) const;
    QRectF boardRect() const;
    QWidget* undoButton() const;
    double scrollOffset() const { return scroll_; }
    // How far the tubes can scroll; 0 when they all fit.
    double maxScroll() const;
    // The tube the keyboard cursor is on, once a cursor key was pressed.
    std::optional<int> keyCursor() const { return cursor_; }

    // The tubes.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> tubes;
        for (int index = 0; index < tubeCount(); ++index)
            tubes.push_back(glassRect(index).center());
        return tubes;
    }
    std::string playState() const override { return saveState().dump() + stateText(selected_); }

protected:
    SortTubesView(const GameBuildContext& context, GameSessionController& session, Look look);

    virtual const games::SortTubeBoard& board() const = 0;
    virtual void buildFreshEngine() = 0;
    // Replaces the engine by the saved game when the save is usable; answers its state.
    virtual std::optional<nlohmann::json> restoreEngine(const nlohmann::json& save) = 0;
    // The engine's move of the selected tube onto `to`; true when accepted.
    virtual bool moveOnto(int from, int to) = 0;
    virtual bool undoMove() = 0;
    virtual qint64 currentScore() const = 0;
    virtual nlohmann::json saveState() const = 0;
    // Space above the board for a game's own header, and its painting.
    virtual double headerHeight() const { return 0; }
    virtual void paintHeader(QPainter&, const QRectF&) const { }
    // Paints one tube in its column (already scrolled).
    virtual void paintTube(QPainter& painter, int index, const QRectF& column) const = 0;
    // Drawn over all tubes, inside the board.
    virtual void paintAboveTubes(QPainter&) const { }
    // After the board changed: `animate` for a move (`from` onto `to`) or an undo, not for a fresh or
    // restored game, which replaces the board at once.
    virtual void boardChanged(bool animate, std::optional<std::pair<int, int>> move)
    {
        (void)animate;
        (void)move;
    }
    virtual void selectionChanged() { }

    void initFresh() final;
    std::optional<nlohmann::ordered_json> restoreSave(const nlohmann::json& save) final;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    const Look& look() const { return look_; }
    // The device scale the current paint's pictures are made at (see drawSprite's `leanRatio`).
    double spriteRatio() const { return spriteRatio_; }

private:
    struct Rows {
        int perRow;
        int rows;
        double height;
    };
    Rows rows() const;
    Rows rows(double areaWidth) const;
    QSizeF boardChrome() const;
    double boardWidth(double available) const;
    void refreshDesignSize();
    QRectF tubeArea() const;
    std::optional<int> tubeAt(QPointF point) const;
    void onTapTube(int index);
    void onUndo();
    void refreshUndo();
    void setSelected(std::optional<int> tube);
    // The box the cursor's ring is drawn around: a little taller than the tube's column.
    QRectF cursorBox(int tube) const;
    QRect cursorArea(int tube) const;
    // Scrolls just enough to show the whole column of `tube`.
    void scrollToShow(int tube);

    Look look_;
    CartoonPillButton* undo_ = nullptr;
    std::optional<int> selected_;
    std::optional<int> cursor_;
    double scroll_ = 0;
    StillArea boardPicture_;
    PlainScale plainScale_;
    double spriteRatio_ = 1;
};

} // namespace tavlorin
