// The grid of game tiles.
#include "shared/widgets/game_grid.h"

#include "shared/widgets/game_card.h"

#include <QtCore/QEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavlorin {

// Thresholds are tested from the widest down, so the first one met wins. For example, 900 fails
// 1050 but passes 820 and gives 4 columns. Any width below 560, zero or negative included, gives
// 2.
int gameGridColumns(int availableWidth)
{
    if (availableWidth >= 1050)
        return 5;
    if (availableWidth >= 820)
        return 4;
    if (availableWidth >= 560)
        return 3;
    return 2;
}

QHash<QString, GameStat> statsById(const QList<GameStat>& stats)
{
    // QHash::insert replaces the value of a key already present, so of several rows with the same
    // gameId the last one wins.
    QHash<QString, GameStat> byId;
    byId.reserve(stats.size());
    for (const GameStat& stat : stats)
        byId.insert(stat.gameId, stat);
    return byId;
}

std::vector<GridGame> gridGames(const std::vector<GameModulePtr>& modules, const QHash<QString, GameStat>& stats)
{
    std::vector<GridGame> games;
    games.reserve(modules.size());
    for (const GameModulePtr& module : modules) {
        const auto it = stats.constFind(module->metadata().id);
        // Module order is kept. A module with no statistics row gets nullopt rather than 0, so a
        // missing best score stays distinct from a score of zero.
        games.push_back({ module, it == stats.cend() ? std::nullopt : std::optional<qint64>(it->bestScore) });
    }
    return games;
}

GameGrid::GameGrid(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , container_(container)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the enclosing scroll area ask heightForWidth how tall the rows are at
    // its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GameGrid::setGames(const std::vector<GridGame>& games)
{
    std::vector<GameCard*> next;
    next.reserve(games.size());
    for (const GridGame& game : games) {
        const QString id = game.module->metadata().id;
        // operator[] inserts a null entry for an unseen id, and the reference then fills it. So
        // each id has at most one card, until releaseTilesNotIn removes it.
        GameCard*& card = pool_[id];
        if (!card) {
            card = new GameCard(container_, game.module, game.bestScore, this);
        } else {
            card->setModule(game.module);
            card->setBestScore(game.bestScore);
        }
        next.push_back(card);
    }
    // A card that was shown but is missing from the new list is hidden and loses its picture. It
    // stays in pool_, so a later list that includes it again reuses it.
    for (GameCard* card : shown_)
        if (std::find(next.begin(), next.end(), card) == next.end()) {
            card->hide();
            card->dropPicture();
        }
    // shown_ must be replaced before relayout, which places cards by their index in shown_ and
    // shows any that are hidden.
    shown_ = std::move(next);
    relayout();
}

void GameGrid::releaseTilesNotIn(const QSet<QString>& ids)
{
    for (auto it = pool_.begin(); it != pool_.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        GameCard* card = it.value();
        // The card leaves shown_ before it is deleted, so relayout never reaches a freed pointer.
        // Erasing through the iterator keeps the loop valid.
        std::erase(shown_, card);
        delete card;
        it = pool_.erase(it);
    }
    relayout();
}

void GameGrid::dropPicturesOutside(const QRect& kept)
{
    // Only shown cards are checked, because hidden ones already dropped their pictures in
    // setGames.
    for (GameCard* card : shown_)
        if (card->keepsPicture() && !card->geometry().intersects(kept))
            card->dropPicture();
}

void GameGrid::setAvailableWidth(int width)
{
    // An unchanged width skips both the geometry update and the relayout, for example when the
    // view only changes height.
    if (width == availableWidth_)
        return;
    availableWidth_ = width;
    updateGeometry();
    relayout();
}

// availableWidth_ stays -1 until setAvailableWidth is first called, so the grid's own width picks
// the columns until then.
int GameGrid::columns() const { return gameGridColumns(availableWidth_ >= 0 ? availableWidth_ : width()); }

QRect GameGrid::tileRectFor(int index, int width) const
{
    const int cols = columns();
    // Tiles share what is left after two paddings and cols-1 gaps. At width 1000 with 4 columns:
    // (1000-32-42)/4 = 231.5 wide and 231.5/0.86 ≈ 269.2 tall. The clamp keeps tiles at least 1
    // pixel wide.
    const double tileWidth = std::max(1.0, (width - 2.0 * kPadding - (cols - 1) * kSpacing) / cols);
    const double tileHeight = tileWidth / kAspect;
    int column = index % cols;
    // Right to left mirrors only the column; rows still fill from the top.
    if (layoutDirection() == Qt::RightToLeft)
        column = cols - 1 - column;
    const int row = index / cols;
    const double x = kPadding + column * (tileWidth + kSpacing);
    const double y = kPadding + row * (tileHeight + kSpacing);
    // Each edge is rounded on its own and the size is taken as the difference, so gaps stay exact.
    // With the numbers above, column 0 spans 16 to 248 and column 1 spans 262 to 493, which leaves
    // a gap of 14 either way.
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(x + tileWidth)) - int(std::lround(x)),
        int(std::lround(y + tileHeight)) - int(std::lround(y)));
}

QRect GameGrid::tileRect(int index) const { return tileRectFor(index, width()); }

int GameGrid::heightForWidth(int width) const
{
    // An empty grid is only its top and bottom padding, 32 pixels.
    if (shown_.empty())
        return 2 * kPadding;
    // bottom() is inclusive, so the +1 turns it into the edge below the last row before the bottom
    // padding is added.
    return tileRectFor(int(shown_.size()) - 1, width).bottom() + 1 + kPadding;
}

// Before the widget has a width, the hint is computed for 400 pixels.
QSize GameGrid::sizeHint() const { return QSize(width() > 0 ? width() : 400, heightForWidth(width() > 0 ? width() : 400)); }

void GameGrid::relayout()
{
    for (int i = 0; i < int(shown_.size()); ++i) {
        GameCard* card = shown_[std::size_t(i)];
        card->setGeometry(tileRect(i));
        if (card->isHidden())
            card->show();
    }
    // updateGeometry runs only when the needed height changes, so the scroll area re-queries the
    // size only when rows or tile heights change.
    const int height = heightForWidth(width());
    if (height != laidOutHeight_) {
        laidOutHeight_ = height;
        updateGeometry();
    }
}

void GameGrid::resizeEvent(QResizeEvent*) { relayout(); }

void GameGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

void makeTransparent(QScrollArea* area)
{
    // The area, its viewport and any content widget stop filling their backgrounds. The content
    // widget is null before setWidget, hence the check.
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* content = area->widget())
        content->setAutoFillBackground(false);
}

GameGridView::GameGridView(AppContainer& container, QWidget* parent)
    : QScrollArea(parent)
    , grid_(new GameGrid(container))
{
    setWidget(grid_);
    // Resizable means the area gives the grid the viewport's width, and through heightForWidth the
    // height its rows need.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(this);
    // Every scroll step drops the pictures of shown tiles that have left the kept band.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { grid_->dropPicturesOutside(pictureKeptRect()); });
}

QRect GameGridView::pictureKeptRect() const
{
    const int height = viewport()->height();
    // The band starts half a viewport above the scroll value and is two viewports tall. A
    // 600-pixel viewport at value 1000 keeps y 700 to 1900 of the grid.
    return QRect(0, verticalScrollBar()->value() - height / 2, grid_->width(), 2 * height);
}

void GameGridView::resizeEvent(QResizeEvent* event)
{
    // The whole area's width is used, not the viewport's, so a vertical scroll bar that appears or
    // goes does not change the column count.
    grid_->setAvailableWidth(width());
    QScrollArea::resizeEvent(event);
}

} // namespace tavlorin
