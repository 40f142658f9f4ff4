// The game registry: registration order, category filter and catalogue search.
#include "core/registry/game_registry.h"

#include <algorithm>
#include <stdexcept>

namespace tavlorin {

GameRegistry::GameRegistry(const std::vector<GameModulePtr>& modules)
{
    // The value stored in indexById_ is a position in modules_, so registration appends and never
    // reorders or removes.
    modules_.reserve(modules.size());
    for (const GameModulePtr& module : modules)
        registerModule(module);
}

void GameRegistry::registerModule(GameModulePtr module)
{
    // The null check must come before metadata() is called on the module.
    if (!module)
        throw std::invalid_argument("GameRegistry: null GameModule in the module list.");
    const QString id = module->metadata().id;
    if (indexById_.contains(id))
        throw std::logic_error(
            QStringLiteral("Duplicate GameModule registration for id \"%1\".").arg(id).toStdString());
    // The index is taken before the push, so it equals the slot the module is about to occupy: the
    // third module registered gets index 2.
    indexById_.insert(id, static_cast<qsizetype>(modules_.size()));
    modules_.push_back(std::move(module));
}

std::vector<GameModulePtr> GameRegistry::byCategory(GameCategory category) const
{
    // An empty query trims to an empty needle, which matches every module in the category; the
    // empty resolver is never called.
    return search(QString(), {}, category);
}

std::vector<GameModulePtr> GameRegistry::search(const QString& query,
    const std::function<QString(const QString&)>& resolveText, std::optional<GameCategory> category) const
{
    // QString::toLower follows Unicode's default mapping, not the user's locale.
    const QString needle = query.trimmed().toLower();
    const auto contains = [&needle](const QString& text) { return text.toLower().contains(needle); };
    std::vector<GameModulePtr> result;
    for (const GameModulePtr& module : modules_) {
        const GameMetadata meta = module->metadata();
        if (category && meta.category != *category)
            continue;
        bool matches = needle.isEmpty() || contains(meta.id)
            || std::any_of(meta.tags.cbegin(), meta.tags.cend(), contains);
        // The id and tags are tried first; titles and descriptions are resolved only on a miss and
        // only when a resolver is given.
        if (!matches && resolveText)
            matches = contains(resolveText(meta.titleKey)) || contains(resolveText(meta.descriptionKey));
        if (matches)
            result.push_back(module);
    }
    return result;
}

GameModulePtr GameRegistry::byId(const QString& id) const
{
    const auto it = indexById_.constFind(id);
    // An unknown id yields null rather than throwing.
    return it == indexById_.cend() ? nullptr : modules_[static_cast<std::size_t>(*it)];
}

} // namespace tavlorin
