// The catalogue of playable games: modules by id, in the order they were given.
#pragma once

#include "core/registry/game_module.h"

#include <QtCore/QHash>
#include <functional>
#include <optional>
#include <vector>

namespace tavlorin {

// Immutable once built; a newer registry replaces it whole when the catalogue changes.
class GameRegistry {
public:
    // Registers every module in list order. A repeated id throws std::logic_error with the message
    // "Duplicate GameModule registration for id \"<id>\"."; a null module throws std::invalid_argument.
    explicit GameRegistry(const std::vector<GameModulePtr>& modules);

    // All modules in registration order; the list itself can't be changed.
    const std::vector<GameModulePtr>& all() const { return modules_; }
    int count() const { return static_cast<int>(modules_.size()); }
    std::vector<GameModulePtr> byCategory(GameCategory category) const;
    // Plain case-insensitive substring search over the resolved title and description, the id and the tags;
    // a blank query matches everything in the category. Results keep registration order.
    std::vector<GameModulePtr> search(const QString& query, const std::function<QString(const QString&)>& resolveText,
        std::optional<GameCategory> category = std::nullopt) const;
    // The module with that id, or null.
    GameModulePtr byId(const QString& id) const;

private:
    void registerModule(GameModulePtr module);

    std::vector<GameModulePtr> modules_;
    QHash<QString, qsizetype> indexById_;
};

} // namespace tavlorin
