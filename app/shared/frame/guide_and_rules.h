// The first-visit quick guide banner and the rules dialog of the game frame.
#pragma once

#include "shared/frame/frame_style.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;

namespace tavlorin {
class CartoonPressSurface;
class KeyValueStore;
}

namespace tavlorin::frame {

// The preference that remembers a dismissed quick guide: "guide_seen_<id>".
QString guideSeenKey(const QString& gameId);
bool guideSeen(const KeyValueStore& store, const QString& gameId);
void markGuideSeen(KeyValueStore& store, const QString& gameId);

// A strip between the metric row and the game: a lightbulb, the first rule and the "got it" pill.
class QuickGuideBanner : public QWidget {
public:
    QuickGuideBanner(const QString& ruleText, std::function<void()> onDismiss, bool dark, QWidget* parent = nullptr);
    void setDark(bool dark);
    CartoonPressSurface* dismissButton() const { return button_; }
    QString ruleText() const;
    // Where the bulb is drawn: on the start side, the right in a mirrored banner.
    QRectF bulbRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* text_;
    CartoonPressSurface* button_;
    bool dark_;
};

// A modal dialog over the whole frame listing every rule; a tap outside it or its button closes it. Rules
// taller than the window leaves scroll between the title and the button (wheel, drag, arrow and page keys).
class RulesDialog : public QWidget {
public:
    RulesDialog(const QStringList& rules, bool dark, std::function<void()> onClosed, QWidget* parent);
    QRectF boxRect() const;
    QRectF resumeRect() const;
    // The part of the dialog the rules are seen through, and one rule's box where it is drawn now.
    QRectF rulesArea() const;
    QRectF ruleRect(int index) const;
    int ruleCount() const { return int(rules_.size()); }
    void close();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Layout {
        QRectF box;
        QRectF title;
        QRectF rulesArea;
        std::vector<QRectF> rules; // scrolled
        double scrollRange = 0;
        double scroll = 0;
        QRectF resume;
    };
    Layout layoutDialog() const;
    void scrollBy(double dy);

    QStringList rules_;
    bool dark_;
    bool pressedResume_ = false;
    bool pressOutside_ = false;
    bool closed_ = false;
    double scroll_ = 0;
    std::optional<double> dragY_;
    bool dragged_ = false;
    std::function<void()> onClosed_;
};

} // namespace tavlorin::frame
