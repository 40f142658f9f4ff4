// The catalogue icon of 2048: an orange tile reading "2048".
#pragma once

#include "games/common/ui/game_icon_tile.h"

namespace tavlorin {

class Game2048Icon : public GameIconTile {
public:
    explicit Game2048Icon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

} // namespace tavlorin
