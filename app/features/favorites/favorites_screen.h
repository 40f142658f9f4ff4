// The favourites branch: the games marked with a heart, in registration order, or an invitation to browse.
#pragma once

#include "core/registry/game_registry.h"
#include "core/share/share_payload.h"
#include "shared/widgets/screen_support.h"

#include <memory>
#include <vector>

class QStackedWidget;
class QToolButton;

namespace tavlorin {

class CartoonAppBar;
class GameGrid;
class GameGridView;

class FavoritesScreen : public BranchScreen {
    Q_OBJECT
public:
    explicit FavoritesScreen(AppContainer& container, QWidget* parent = nullptr);

    void refresh() override;
    SharePayload sharePayload() const;

    // The registered favourites, in registration order.
    const std::vector<GameModulePtr>& favorites() const { return favorites_; }
    bool showsEmptyState() const;
    GameGrid* grid() const;
    QWidget* emptyState() const { return empty_; }
    // The empty state's button, which switches to the catalogue branch.
    QWidget* browseButton() const { return browse_; }
    QToolButton* shareButton() const { return share_; }
    QString title() const;

private:
    void buildEmptyState(const QString& message);

    std::vector<GameModulePtr> favorites_;
    CartoonAppBar* bar_;
    QToolButton* share_;
    QStackedWidget* stack_;
    GameGridView* gridView_;
    QWidget* emptyHolder_;
    QWidget* empty_ = nullptr;
    QWidget* browse_ = nullptr;
};

} // namespace tavlorin
