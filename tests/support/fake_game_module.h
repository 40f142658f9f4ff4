// A game module with nothing but an id, for tests of what lists, finds and opens games.
#pragma once

#include "core/registry/game_registry.h"

#include <initializer_list>
#include <memory>

namespace tavlorin::fixtures {

// A module whose metadata comes from its id alone; it has no rule keys and builds neither icon nor
// game, answering null for both.
class FakeGameModule : public GameModule {
public:
    explicit FakeGameModule(QString id, GameCategory category = GameCategory::casual)
        : id_(std::move(id))
        , category_(category)
    {
    }
    // The title and description keys are the id with "_title" and "_desc" appended, so id
    // "block_puzzle" gives "block_puzzle_title" and "block_puzzle_desc".
    GameMetadata metadata() const override
    {
        GameMetadata m;
        m.id = id_;
        m.titleKey = id_ + QStringLiteral("_title");
        m.descriptionKey = id_ + QStringLiteral("_desc");
        m.category = category_;
        return m;
    }
    QStringList ruleKeys() const override { return {}; }
    QWidget* buildIcon(QWidget*) const override { return nullptr; }
    QWidget* buildGame(const GameBuildContext&, GameSessionController&) const override { return nullptr; }

private:
    QString id_;
    GameCategory category_;
};

// One shared const module per id, in the order given, each in the casual category; an empty list
// gives an empty vector.
inline std::vector<GameModulePtr> fakeModules(std::initializer_list<const char*> ids)
{
    std::vector<GameModulePtr> modules;
    for (const char* id : ids)
        modules.push_back(std::make_shared<const FakeGameModule>(QString::fromLatin1(id)));
    return modules;
}

} // namespace tavlorin::fixtures
