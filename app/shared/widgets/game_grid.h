// The grid of game tiles of the catalogue, favourites and home screens. Tiles are kept per game id and
// only moved, shown or hidden when the list changes, so a keystroke in a search never rebuilds them.
#pragma once

#include "core/registry/game_module.h"
#include "core/storage/game_rows.h"

#include <QtCore/QHash>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

namespace tavlorin {

class AppContainer;
class GameCard;

// 5 columns from 1050 logical pixels of available width, 4 from 820, 3 from 560, 2 below.
int gameGridColumns(int availableWidth);

struct GridGame {
    GameModulePtr module;
    std::optional<qint64> bestScore;
};

// Game id to its statistics row.
QHash<QString, GameStat> statsById(const QList<GameStat>& stats);
// Each module with the best score of its statistics row, none when it has no row.
std::vector<GridGame> gridGames(const std::vector<GameModulePtr>& modules, const QHash<QString, GameStat>& stats);

class GameGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kSpacing = 14;
    static constexpr double kAspect = 0.86; // width / height of a tile

    explicit GameGrid(AppContainer& container, QWidget* parent = nullptr);

    // The tiles to show, in order. Tiles of games left out are hidden and kept for later.
    void setGames(const std::vector<GridGame>& games);
    // Deletes kept tiles whose id is not in `ids` (games no longer registered).
    void releaseTilesNotIn(const QSet<QString>& ids);
    // Drops the pictures of shown tiles outside `kept` (in the grid's coordinates), so tiles scrolled out of
    // view give their memory back.
    void dropPicturesOutside(const QRect& kept);
    // The width the column count follows; the grid's own width when never set.
    void setAvailableWidth(int width);

    int columns() const;
    int count() const { return int(shown_.size()); }
    // The tiles shown, in order.
    const std::vector<GameCard*>& tiles() const { return shown_; }
    GameCard* tileFor(const QString& gameId) const { return pool_.value(gameId); }
    QRect tileRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect tileRectFor(int index, int width) const;
    void relayout();

    AppContainer& container_;
    QHash<QString, GameCard*> pool_;
    std::vector<GameCard*> shown_;
    int availableWidth_ = -1;
    int laidOutHeight_ = -1;
};

// A vertically scrolling game grid whose column count follows the scroll area's whole width.
class GameGridView : public QScrollArea {
    Q_OBJECT
public:
    explicit GameGridView(AppContainer& container, QWidget* parent = nullptr);
    GameGrid* grid() const { return grid_; }
    // The part of the grid whose tiles keep their pictures: what is in view and half a view above and below,
    // so a short scroll back draws from pictures.
    QRect pictureKeptRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GameGrid* grid_;
};

// Clears the backgrounds of a scroll area so the page shows through it.
void makeTransparent(QScrollArea* area);

} // namespace tavlorin
