// The shared building blocks of the cartoon look: board panel, raised block, outlined surface, pill
// button, direction pad, title bar and polka-dot background. Each comes as a painter (for game views that
// draw everything themselves) and as a widget.
#pragma once

#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/animation_driver.h"
#include "shared/widgets/pressable.h"

#include <QtCore/QMarginsF>
#include <QtGui/QIcon>
#include <QtGui/QLinearGradient>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace tavlorin {

// ---- board -------------------------------------------------------------------------------------------

struct BoardStyle {
    QColor frameColor = QColor::fromRgba(0xFF4F46E5);
    QColor surfaceColor = QColor::fromRgba(0xFFE0F2FE);
    QMarginsF padding { 8, 8, 8, 8 };
    double radius = 22;
};

// The frame's depth below the board's box.
inline constexpr double boardShadow = 5;
// Paints the board into `shape` (its shadow goes 5 below); returns the box left for the content.
QRectF paintCartoonBoard(QPainter& painter, const QRectF& shape, const BoardStyle& style, bool dark);
// The box paintCartoonBoard leaves for the content, without painting (for hit tests and layouts).
QRectF cartoonBoardContent(const QRectF& shape, const BoardStyle& style);
// The colour the board's surface is painted in: a white-ish surface turns slate in the dark theme.
QColor cartoonBoardSurface(const BoardStyle& style, bool dark);

class CartoonBoard3D : public QWidget {
public:
    CartoonBoard3D(QWidget* child, BoardStyle style, bool dark = false, QWidget* parent = nullptr);
    void setDark(bool dark);
    QWidget* child() const { return child_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* child_;
    BoardStyle style_;
    bool dark_;
    QPixmap cache_;
};

// ---- block -------------------------------------------------------------------------------------------

struct BlockStyle {
    QColor color;
    double radius = 12;
    double depth = 3.5;
    double borderWidth = 1.8;
};

// Paints a raised block into `shape` with its hard shadow `depth` below.
void paintCartoonBlock(QPainter& painter, const QRectF& shape, const BlockStyle& style);

class CartoonBlock3D : public QWidget {
public:
    CartoonBlock3D(BlockStyle style, QWidget* child = nullptr, QWidget* parent = nullptr);
    // A changed look eases over 180 ms.
    void setStyle(const BlockStyle& style);
    BlockStyle currentStyle() const;
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    BlockStyle from_, to_;
    Tween change_ { 180 };
    QWidget* child_;
    AnimationDriver driver_;
};

// ---- surface -----------------------------------------------------------------------------------------

struct SurfaceStyle {
    std::optional<QColor> color; // none: white, or 0xFF1E293B in the dark theme
    // Wins over `color`; its coordinates are fractions of the surface's box.
    std::optional<QLinearGradient> gradient;
    double radius = pillRadius;
    double borderWidth = 2;
    double depth = 3; // 0 or less: no shadow
    QMarginsF padding { 12, 5, 12, 5 };
};

void paintCartoonSurface(QPainter& painter, const QRectF& shape, const SurfaceStyle& style, bool dark);

class CartoonSurface : public QWidget {
public:
    CartoonSurface(QWidget* child, SurfaceStyle style, bool dark = false, QWidget* parent = nullptr);
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SurfaceStyle style_;
    bool dark_;
};

// ---- pill button -------------------------------------------------------------------------------------

class CartoonPillButton : public PressableWidget {
public:
    struct Options {
        QIcon icon;
        QColor color = QColor::fromRgba(0xFFFACC15);
        QColor foregroundColor = QColor::fromRgba(ink::dark);
        bool compact = false;
    };
    CartoonPillButton(const QString& label, std::function<void()> onTap, Options options, QWidget* parent = nullptr);
    CartoonPillButton(const QString& label, std::function<void()> onTap, QWidget* parent = nullptr)
        : CartoonPillButton(label, std::move(onTap), Options {}, parent)
    {
    }
    // The button's current drop while pressed (0 up, 1 fully down by 2 px).
    double pressDepth() const { return pressProgress(); }
    // Drawn at 45 % opacity (a control that cannot act yet). The button paints it itself: an opacity
    // effect is lost where the stage shows the view scaled.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSizeF contentSize() const;

    QString label_;
    Options options_;
    bool dimmed_ = false;
};

// ---- direction pad -----------------------------------------------------------------------------------

enum class PadDirection { up, down, left, right };

// Draws the rounded arrow of a pad key into `box`.
void paintPadArrow(QPainter& painter, const QRectF& box, PadDirection direction, const QColor& color);

class CartoonDPad3D : public QWidget {
public:
    CartoonDPad3D(std::function<void()> onUp, std::function<void()> onDown, std::function<void()> onLeft,
        std::function<void()> onRight, QWidget* parent = nullptr);
    // The key widget of a direction (for layouts and tests).
    QWidget* key(PadDirection direction) const;

private:
    QWidget* keys_[4];
};

// ---- title bar ---------------------------------------------------------------------------------------

class CartoonAppBar : public QWidget {
public:
    CartoonAppBar(const QString& title, bool showLogo = false, QList<QWidget*> actions = {}, QWidget* bottom = nullptr,
        QWidget* parent = nullptr);
    // The brand logo (loaded from the application's resources when there).
    void setLogo(const QPixmap& logo);
    void setTitle(const QString& title);
    QString title() const { return title_; }
    // 56 for the title row, the tab bar's preferred height, 3 for the bottom outline.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
    bool showLogo_;
    QList<QWidget*> actions_;
    QWidget* bottom_;
    QPixmap logo_;
};

// ---- polka background --------------------------------------------------------------------------------

// The dot grid (radius 2.1 every 26 from 12) over the page fill.
void paintPolkaBackground(QPainter& painter, const QSizeF& size, bool dark);
// Whether `painter` draws the grid from one tiled period (cheap at any size), rather than dot by dot.
bool polkaBackgroundTiles(const QPainter& painter);

class CartoonPolkaBackground : public QWidget {
public:
    explicit CartoonPolkaBackground(QWidget* child = nullptr, bool dark = false, QWidget* parent = nullptr);
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* child_;
    bool dark_;
    QPixmap cache_;
};

} // namespace tavlorin
