// The level map: a draggable bottom sheet with the 30 levels as a winding path of nodes.
#pragma once

#include "shared/frame/frame_style.h"

#include <QtCore/QMap>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <optional>

class QScrollArea;

namespace tavlorin::frame {

inline constexpr int kLevelCount = 30;
inline constexpr int kLevelsPerRow = 5;
inline constexpr int kLevelRows = kLevelCount / kLevelsPerRow;
inline constexpr int kMaxStars = kLevelCount * 3;

// What the map shows of one level, from the session's values.
struct LevelNodeState {
    int level = 1;
    int stars = 0;
    bool unlocked = false;
    bool current = false;
    bool final = false;
    bool milestone = false;
};
LevelNodeState levelNodeState(const QMap<int, int>& levelStars, int level, int currentLevel, int highestUnlocked);

struct LevelNodeLook {
    QColor fill;
    QColor outline;
    double outlineWidth = 2.1;
    std::optional<QColor> shadow; // 4 below, unlocked only
    double radius = 14;
    QString badge; // empty, "🏆" or "👑"
};
LevelNodeLook levelNodeLook(const LevelNodeState& node);

// The levels of row r (0..5) from left to right: ascending on even rows, descending on odd ones.
std::array<int, kLevelsPerRow> levelRow(int row);
// The link right of the node showing `leftLevel`, and the one under row r where the path turns.
inline bool horizontalLinkLit(int leftLevel, int highestUnlocked) { return leftLevel < highestUnlocked; }
inline bool verticalLinkLit(int row, int highestUnlocked) { return 5 * row + 5 < highestUnlocked; }
int totalStars(const QMap<int, int>& levelStars);

// What the sheet reads when it is built.
struct LevelMapData {
    QMap<int, int> levelStars;
    int currentLevel = 1;
    int highestUnlockedLevel = 1;
};

// The six rows of nodes and their links; a tap on an unlocked node chooses its level. The keys walk a ring
// over the nodes as they stand on the screen, from the current level, and choose the level under it.
class LevelPathView : public QWidget {
public:
    LevelPathView(LevelMapData data, bool dark, std::function<void(int)> onChoose, QWidget* parent = nullptr);
    // The level under the ring, once a key has shown it.
    std::optional<int> cursorLevel() const { return cursor_; }
    // Moves the ring a node across (dx) or a row down (dy) on the screen, staying on the map; the first move
    // only shows it on the current level.
    void moveCursor(int dx, int dy);
    // Chooses the level under the ring, if it is open; shows the ring first if it is not shown yet.
    void chooseCursor();
    // The node of `level` in this view's coordinates.
    QRectF nodeRect(int level) const;
    QRectF verticalLinkRect(int row) const;
    QRectF horizontalLinkRect(int row, int slot) const; // slot 0..3, right of node slot
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRectF mirrored(const QRectF& r) const;
    QRectF leftToRightNodeRect(int level) const;

    LevelMapData data_;
    bool dark_;
    std::function<void(int)> onChoose_;
    std::optional<int> cursor_;
};

// The modal sheet over the whole frame: a shade, then the sheet from the bottom. It opens at 72% of the
// height, can be dragged between 25% and 90%, and closes when dragged down to 25%, tapped outside or on
// Escape. It takes every key while it shows, so none reaches the game beneath: arrows and WASD walk the
// levels, Space and Enter choose one.
class LevelMapSheet : public QWidget {
public:
    LevelMapSheet(LevelMapData data, bool dark, std::function<void(int)> onChoose, std::function<void()> onClose,
        QWidget* parent);

    static constexpr double kOpenFraction = 0.72;
    static constexpr double kMinFraction = 0.25;
    static constexpr double kMaxFraction = 0.9;

    QString titleText() const;
    QString starText() const;
    double progress() const;
    double fraction() const { return fraction_; }
    QRectF sheetRect() const;
    LevelPathView* path() const { return path_; }
    QWidget* closeButton() const { return closeButton_; }
    // Dragging the sheet's top by dy pixels (positive = down).
    void dragBy(double dy);
    // Dragging the path by dy pixels: the sheet moves first (up to its largest size, or down to its
    // smallest, where it closes), the rows scroll with what is left, as one drag.
    void dragPathBy(double dy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF mirrored(const QRectF& r) const;
    void place();
    void close();
    QRectF headerRect() const;

    LevelMapData data_;
    bool dark_;
    int total_;
    double fraction_ = kOpenFraction;
    std::optional<double> dragY_;
    std::optional<double> pathDragY_;
    bool pathDragged_ = false;
    bool pressOutside_ = false;
    std::function<void()> onClose_;
    QScrollArea* scroll_ = nullptr;
    LevelPathView* path_ = nullptr;
    QWidget* closeButton_ = nullptr;
};

} // namespace tavlorin::frame
