// The card laid over the game area while a game is paused or has ended.
#pragma once

#include "shared/frame/frame_style.h"
#include "shared/widgets/animation_driver.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>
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
// It takes the keys too: Return or Enter presses the focused button, the main one until Tab or an arrow moves
// the focus, which a ring then shows.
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

    // One entrance frame by hand, for tests and benchmarks; the card's own timer calls the same.
    void advanceFrame() { driver_.frame(); }

    // Lays out and draws a card of `config` into a picture nobody sees, so that the fonts, glyphs and
    // star icons a card needs are loaded before a game ends: the first card of a run would otherwise load
    // them within the frame it enters in. `devicePixelRatio` is the window's.
    static void prepare(OverlayCardConfig config, qreal devicePixelRatio);

    static constexpr int kCardMs = 380;
    static int starMs(int index) { return 360 + 140 * index; } // index 1..3

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Layout {
        QRectF card;
        QRectF ink; // everything the card draws, its shadow and texts that reach past it included
        QRectF title;
        std::optional<QRectF> stars;
        std::optional<QRectF> subtitle;
        QRectF primary;
        QRectF secondary;
        std::optional<QRectF> share;
    };
    const Layout& layoutCard() const;
    std::optional<Button> buttonAt(QPointF position) const;
    void run(Button button);
    void moveFocus(bool next);
    double cardProgressAt(qint64 ms) const;
    double starProgressAt(int index, qint64 ms) const;
    QTransform cardTransformAt(qint64 ms) const;
    QTransform starTransformAt(int index, QPointF center, qint64 ms) const;
    QPointF starCenter(int index) const;
    // Where the card, its shadow and stars included, is drawn at `ms`.
    QRect cardArea(qint64 ms) const;
    // Where the settled card, stars and all, is drawn.
    QRect restingArea() const;
    void paintFace(QPainter& painter) const;
    void paintStars(QPainter& painter, qint64 ms) const;
    QRegion entranceArea();
    void forgetPicture() { picture_ = {}; }

    OverlayCardConfig config_;
    bool dark_;
    bool started_ = false;
    std::optional<Button> pressed_;
    Button focused_ = Button::primary;
    bool focusShown_ = false; // the ring shows once the keys have moved the focus
    qint64 startMs_ = 0;
    // The entrance time the card is drawn at: that of the last frame, so a paint between two frames draws
    // exactly what the last frame asked to repaint.
    qint64 shownMs_ = 0;
    QRect shownArea_; // where the last entrance frame drew the card
    mutable std::optional<std::pair<QSize, Layout>> layout_;
    // The card's face as it rests, drawn once for the entrance and whatever repaints under the card (a
    // leaning stage, a game's frames).
    QImage picture_;
    AnimationDriver driver_;
};

} // namespace tavlorin::frame
