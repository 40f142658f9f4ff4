// Typed reading of saved-game fields.
#include "games/common/logic/save_reading.h"

#include <cstdint>
#include <limits>
#include <string>

namespace tavlorin::games {

namespace {

// Gives null when the save is not an object or lacks the key; a field present as JSON null gives a
// pointer to that null, which absent() then counts as missing.
const nlohmann::json* field(const nlohmann::json& save, std::string_view key)
{
    if (!save.is_object())
        return nullptr;
    const auto it = save.find(std::string(key));
    return it == save.end() ? nullptr : &*it;
}

bool absent(const nlohmann::json* value)
{
    return value == nullptr || value->is_null();
}

std::optional<int> asInt(const nlohmann::json& value)
{
    // nlohmann stores parsed non-negative integers as unsigned, so these are checked against int's
    // maximum: 3000000000 gives nothing rather than a wrapped value.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(v);
    }
    // Floats and booleans are not integers here, so 2.0 or true gives nothing.
    if (!value.is_number_integer())
        return std::nullopt;
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

template <typename T, typename Read>
std::optional<std::vector<T>> asList(const nlohmann::json* value, Read read)
{
    if (value == nullptr || !value->is_array())
        return std::nullopt;
    std::vector<T> list;
    list.reserve(value->size());
    for (const auto& entry : *value) {
        const std::optional<T> item = read(entry);
        // One unreadable entry fails the whole list; no partial list is returned.
        if (!item)
            return std::nullopt;
        list.push_back(*item);
    }
    return list;
}

} // namespace

std::optional<int> savedInt(const nlohmann::json& save, std::string_view key)
{
    const auto* value = field(save, key);
    return value ? asInt(*value) : std::nullopt;
}

std::optional<int> savedIntOr(const nlohmann::json& save, std::string_view key, int fallback)
{
    const auto* value = field(save, key);
    // Only a missing or null field takes the fallback; a present field of the wrong type still
    // gives nothing: {} gives fallback, {"k":"x"} gives nothing.
    return absent(value) ? fallback : asInt(*value);
}

std::optional<double> savedDouble(const nlohmann::json& save, std::string_view key)
{
    const auto* value = field(save, key);
    // No fallback here, so a null field gives nothing; integer fields also read as doubles.
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

std::optional<bool> savedBoolOr(const nlohmann::json& save, std::string_view key, bool fallback)
{
    const auto* value = field(save, key);
    if (absent(value))
        return fallback;
    if (!value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<std::vector<int>> savedIntList(const nlohmann::json& save, std::string_view key)
{
    return asList<int>(field(save, key), asInt);
}

std::optional<std::vector<std::optional<int>>> savedOptionalIntList(const nlohmann::json& save, std::string_view key)
{
    return asList<std::optional<int>>(
        field(save, key), [](const nlohmann::json& entry) -> std::optional<std::optional<int>> {
            // A null entry is a successful read of an empty slot: [1, null] reads as {1, none},
            // while the outer nothing is kept for an entry of the wrong type.
            if (entry.is_null())
                return std::optional<int> {};
            const auto value = asInt(entry);
            if (!value)
                return std::nullopt;
            // Builds the outer optional around an inner one that holds the value, so the slot
            // reads as filled.
            return std::optional<std::optional<int>>(std::in_place, *value);
        });
}

std::optional<std::vector<bool>> savedBoolList(const nlohmann::json& save, std::string_view key)
{
    return asList<bool>(field(save, key), [](const nlohmann::json& entry) -> std::optional<bool> {
        if (!entry.is_boolean())
            return std::nullopt;
        return entry.get<bool>();
    });
}

bool savedDifficultyIs(const nlohmann::json& save, Difficulty difficulty)
{
    const auto* value = field(save, "difficulty");
    // A missing, non-string or differently named "difficulty" gives false.
    return value != nullptr && value->is_string()
        && value->get_ref<const std::string&>() == difficultyName(difficulty);
}

} // namespace tavlorin::games
