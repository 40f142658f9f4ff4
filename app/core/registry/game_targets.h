// Where a game view is played by the mouse, and what of the game a move changes, for the catalogue-wide check
// that plays every game's main move through the window.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QString>

#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavlorin {

// A game view names the spots its main move is made on, in its own coordinates as they stand: the hand's
// cards for a card game, the cells for a board or a grid, the field for an arcade game. The check clicks
// each in turn, then drags from each to the next (a game played by dragging lists where a stroke starts and
// where it goes), and asks the game's own state before and after: a button of the frame or of the view, or
// a repaint, never counts as the move.
class GameTargets {
public:
    virtual ~GameTargets() = default;
    virtual std::vector<QPointF> playTargets() const = 0;
    // The engine's state and what the view keeps of a move under way (a selection, a held piece, a started
    // path), as text that differs whenever they do.
    virtual std::string playState() const = 0;
};

namespace detail {
    template <class T> void appendState(std::string& text, const T& value);

    template <class T> concept StateRange = requires(const T& range) {
        std::begin(range);
        std::end(range);
    };

    template <class T> void appendState(std::string& text, const T& value)
    {
        if constexpr (std::is_same_v<T, QString>) {
            text += value.toStdString();
        } else if constexpr (std::is_convertible_v<const T&, std::string>) {
            text += std::string(value);
        } else if constexpr (std::is_enum_v<T>) {
            text += std::to_string(static_cast<long long>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            text += std::to_string(value);
        } else if constexpr (requires { value.has_value(); *value; }) {
            if (value.has_value())
                appendState(text, *value);
            else
                text += '-';
        } else if constexpr (requires { value.id; }) {
            appendState(text, value.id);
        } else if constexpr (requires { value.row; value.col; }) {
            appendState(text, std::pair(value.row, value.col));
        } else if constexpr (requires { value.first; value.second; }) {
            appendState(text, value.first);
            text += ':';
            appendState(text, value.second);
        } else if constexpr (requires { value.x(); value.y(); }) {
            appendState(text, value.x());
            text += ':';
            appendState(text, value.y());
        } else {
            static_assert(StateRange<T>, "a state is told by numbers, enumerations, texts and ranges of them");
            text += '[';
            for (const auto& item : value) {
                appendState(text, item);
                text += ',';
            }
            text += ']';
        }
        text += ' ';
    }
} // namespace detail

// The text of a game's state made of `values` in turn (numbers, enumerations, texts, points, pairs, optionals,
// things told by their `id`, such as cards, grid cells and ranges of them); any other struct is given field by field.
template <class... Values> std::string stateText(const Values&... values)
{
    std::string text;
    (detail::appendState(text, values), ...);
    return text;
}

} // namespace tavlorin
