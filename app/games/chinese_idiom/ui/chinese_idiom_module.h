// The catalogue entries of the three Chinese word quizzes: one module class, told apart by the game id.
#pragma once

#include "core/registry/game_module.h"
#include "games/chinese_idiom/logic/chinese_idiom_engine.h"

#include <QtGui/QColor>

#include <array>
#include <string_view>

namespace tavlorin {

class ChineseIdiomModule : public GameModule {
public:
    // The quiz of `gameId` ("idiom_chain", "idiom_guess" or "poetry_fill_in"; any other id gives idiom chain).
    explicit ChineseIdiomModule(std::string_view gameId);

    GameMetadata metadata() const override;
    QStringList ruleKeys() const override;
    QWidget* buildIcon(QWidget* parent) const override;
    QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override;

    ChineseWordMode mode() const { return mode_; }

private:
    ChineseWordMode mode_;
};

GameModulePtr makeChineseIdiomModule(std::string_view gameId);

} // namespace tavlorin
