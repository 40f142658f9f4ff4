// The difficulty drop-down of the game frame: the four difficulties under the difficulty chip.
#pragma once

#include "core/registry/game_types.h"
#include "shared/frame/frame_style.h"

#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <optional>

namespace tavlorin::frame {

inline constexpr std::array<GameDifficulty, 4> kDifficulties { GameDifficulty::easy, GameDifficulty::normal,
    GameDifficulty::hard, GameDifficulty::expert };

// Covers the frame so that a tap outside the menu dismisses it; the menu itself stands at `anchor`.
class DifficultyMenu : public QWidget {
public:
    static constexpr int kEntryHeight = 48;
    static constexpr int kBelowChip = 44;

    DifficultyMenu(GameDifficulty current, QPoint anchor, bool dark, std::function<void(GameDifficulty)> onChoose,
        std::function<void()> onDismiss, QWidget* parent);
    QRectF menuRect() const;
    QRectF entryRect(GameDifficulty difficulty) const;
    static QString label(GameDifficulty difficulty);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(std::optional<GameDifficulty> choice);

    GameDifficulty current_;
    QPoint anchor_;
    bool dark_;
    bool done_ = false;
    std::function<void(GameDifficulty)> onChoose_;
    std::function<void()> onDismiss_;
};

} // namespace tavlorin::frame
