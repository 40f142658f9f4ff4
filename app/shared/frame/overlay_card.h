// The card laid over the game area while a game is paused or has ended.
#pragma once

#include "shared/frame/frame_style.h"
#include "shared/widgets/animation_driver.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace tavlorin::frame {

struct OverlayCardConfig {
    QString title;
    std::optional<QString> subtitle;
    int stars = 0; // 0..3; no star row at 0
    QString primaryLabel;
    std::function<void()> onPrimary;
    QString secondaryLabel;
    std::function<void()> onSecondary;
    // The share button shows only when both are given.
    std::optional<QString> shareLabel;
    std::function<void()> onShare;
};

// A shade over the whole game area that takes every press, and a card centred on it. The card is painted
// by hand so that it can enter tilted and scaled; its buttons are hit-tested through the same transform.
class OverlayCard : public QWidget {
public:
    enum class Button { primary, secondary, share };

    OverlayCard(OverlayCardConfig config, bool dark, const Clock& clock = systemClock(), QWidget* parent = nullptr);

    // New texts and actions from a rebuild of the frame; the entrance does not replay.
    void setConfig(OverlayCardConfig config);
    const OverlayCardConfig& config() const { return config_; }
    void setDark(bool dark);
    bool hasShareButton() const { return config_.shareLabel.has_value() && bool(config_.onShare); }

    // Where the card and its buttons stand once the entrance has settled (widget coordinates).
    QRectF cardRect() const;
    std::optional<QRectF> buttonRect(Button button) const;
    // The entrance values at the clock's time: the card's t (0..1, may overshoot) and each star's.
    double cardProgress() const;
    double starProgress(int index) const;
    QTransform cardTransform() const;
    QTransform starTransform(int index, QPointF center) const;

    static constexpr int kCardMs = 380;
    static int starMs(int index) { return 360 + 140 * index; } // index 1..3

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Layout {
        QRectF card;
        QRectF title;
        std::optional<QRectF> stars;
        std::optional<QRectF> subtitle;
        QRectF primary;
        QRectF secondary;
        std::optional<QRectF> share;
    };
    Layout layoutCard() const;
    std::optional<Button> buttonAt(QPointF position) const;
    void run(Button button);

    OverlayCardConfig config_;
    bool dark_;
    bool started_ = false;
    std::optional<Button> pressed_;
    qint64 startMs_ = 0;
    AnimationDriver driver_;
};

} // namespace tavlorin::frame
