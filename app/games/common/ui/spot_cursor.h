// The keyboard cursor of the games whose pieces lie freely rather than on a grid (tiles of a pyramid, cards
// of piles, a hand of dominoes): an arrow key moves it to the nearest piece in the arrow's direction.
#pragma once

#include <QtCore/QRectF>

#include <optional>
#include <vector>

namespace tavlorin {

// The spot an arrow key moves the cursor to among `spots` (boxes in one coordinate space): the nearest one
// whose centre lies that way, sideways offsets counting double. Without a cursor, or one outside the list,
// any arrow puts it on the first spot. The cursor stays when nothing lies that way; none for another key or
// an empty list.
std::optional<int> spotAfterKey(const std::vector<QRectF>& spots, std::optional<int> cursor, int key);

} // namespace tavlorin
