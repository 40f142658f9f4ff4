// The catalogue branch: every registered game as tiles, narrowed by a search text and one category.
#pragma once

#include "core/registry/game_registry.h"
#include "core/share/share_payload.h"
#include "core/storage/game_rows.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"
#include "shared/widgets/screen_support.h"

#include <QtCore/QHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tavlorin {

class CartoonAppBar;
class GameGrid;
class GameGridView;

// One pill of the category row: a label, selected or not, and what a tap does.
class CategoryPill : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChangeMs = 100;

    CategoryPill(std::function<void()> onTap, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    void setSelected(bool selected);
    void setDark(bool dark);
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    const QString& label() const { return label_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    QString label_;
    bool selected_ = false;
    bool dark_ = false;
    AnimatedDouble selection_ { 0, kChangeMs, curves::easeOut };
    AnimationDriver driver_;
};

class CatalogScreen : public BranchScreen {
    Q_OBJECT
public:
    explicit CatalogScreen(AppContainer& container, QWidget* parent = nullptr);

    void refresh() override;

    const QString& query() const { return query_; }
    std::optional<GameCategory> category() const { return category_; }
    // What a tap on a pill does: none selects "All".
    void selectCategory(std::optional<GameCategory> category);
    // The "🎲" button: one of the current results, pushed as a game route.
    void launchRandom();
    SharePayload sharePayload() const;

    QString title() const;
    QToolButton* shareButton() const { return share_; }
    QLineEdit* searchField() const { return search_; }
    GameGridView* gridView() const { return gridView_; }
    GameGrid* grid() const;
    const std::vector<GameModulePtr>& results() const { return results_; }
    // The pill of a category (none: "All"); hidden while the registry holds no game of it.
    CategoryPill* pill(std::optional<GameCategory> category) const;
    // The line above the tiles that says the statistics could not be read, so tiles without a best score
    // are not taken for progress lost.
    QLabel* progressUnavailable() const { return progressUnavailable_; }

protected:
    void takeLiveData() override
    {
        readStats();
        applyFilter();
    }

private:
    void applyFilter();
    void readStats();

    QString query_;
    std::optional<GameCategory> category_;
    std::shared_ptr<const GameRegistry> registry_;
    QHash<QString, GameStat> stats_;
    std::vector<GameModulePtr> results_;
    CartoonAppBar* bar_;
    QToolButton* share_;
    QLineEdit* search_;
    CategoryPill* allPill_;
    std::array<CategoryPill*, 10> categoryPills_ {};
    QLabel* progressUnavailable_;
    GameGridView* gridView_;
};

} // namespace tavlorin
