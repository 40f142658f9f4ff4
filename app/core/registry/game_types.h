// The enumerations shared by the catalogue, the session and the input adapter, with their text forms.
#pragma once

#include "core/registry/game_category.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavlorin {

// Values are in declaration order: the index is stored or used for look-ups, so never reorder them.
enum class GameEngineTier { canvasTier, spriteEngineTier, physicsEngineTier };
enum class GameMode { singlePlayer, vsAi, localMultiplayer };
enum class GameDifficulty { easy, normal, hard, expert };
enum class GameSessionStatus { playing, paused, won, lost, draw };
enum class GameDirection { up, down, left, right };

template <class E> struct EnumNames;

template <> struct EnumNames<GameCategory> {
    static constexpr std::string_view type = "GameCategory";
    static constexpr std::array<std::string_view, 10> values { "casual", "puzzle", "arcade", "board", "card",
        "sports", "word", "brain", "action", "party" };
};
template <> struct EnumNames<GameEngineTier> {
    static constexpr std::string_view type = "GameEngineTier";
    static constexpr std::array<std::string_view, 3> values { "canvasTier", "spriteEngineTier",
        "physicsEngineTier" };
};
template <> struct EnumNames<GameMode> {
    static constexpr std::string_view type = "GameMode";
    static constexpr std::array<std::string_view, 3> values { "singlePlayer", "vsAi", "localMultiplayer" };
};
template <> struct EnumNames<GameDifficulty> {
    static constexpr std::string_view type = "GameDifficulty";
    static constexpr std::array<std::string_view, 4> values { "easy", "normal", "hard", "expert" };
};
template <> struct EnumNames<GameSessionStatus> {
    static constexpr std::string_view type = "GameSessionStatus";
    static constexpr std::array<std::string_view, 5> values { "playing", "paused", "won", "lost", "draw" };
};
template <> struct EnumNames<GameDirection> {
    static constexpr std::string_view type = "GameDirection";
    static constexpr std::array<std::string_view, 4> values { "up", "down", "left", "right" };
};

// Every value of an enumeration, in declaration order.
template <class E> constexpr std::array<E, EnumNames<E>::values.size()> allValues()
{
    std::array<E, EnumNames<E>::values.size()> result {};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<E>(i);
    return result;
}

// The stored and compared text form: the value's declared name ("singlePlayer", "won").
template <class E> constexpr std::string_view enumName(E value)
{
    return EnumNames<E>::values.at(static_cast<std::size_t>(value));
}

// The value whose declared name is exactly `name` (case matters), or none.
template <class E> constexpr std::optional<E> enumFromName(std::string_view name)
{
    for (std::size_t i = 0; i < EnumNames<E>::values.size(); ++i)
        if (EnumNames<E>::values[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}

// The value at `index` in declaration order, or none when out of range (saved directions store the index).
template <class E> constexpr std::optional<E> enumFromIndex(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= EnumNames<E>::values.size())
        return std::nullopt;
    return static_cast<E>(index);
}

// The diagnostic form, "GameDifficulty.normal".
template <class E> std::string enumDiagnostic(E value)
{
    return std::string(EnumNames<E>::type) + '.' + std::string(enumName(value));
}

} // namespace tavlorin
