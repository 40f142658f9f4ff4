// The tile that stands for one game in the screens' grids and rows: icon, texts, category, best score,
// and the favourite and share buttons.
#pragma once

#include "core/registry/game_module.h"
#include "core/share/share_payload.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace tavlorin {

class AppContainer;

class GameCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 82;
    static constexpr int kIconSize = 44;
    // Room kept above the tile for the hover lift and below it for the grown shadow.
    static constexpr double kLift = 3;
    static constexpr double kShadow = 4;
    static constexpr double kHoverShadow = 6;
    static constexpr int kHoverMs = 120;

    // The pictures of tiles at rest kept over all tiles, the most recently drawn first: enough for every
    // tile a large window shows at once, while a catalogue of any length scrolls through in bounded memory.
    static constexpr qint64 kPictureBudgetBytes = qint64(24) << 20;
    // What the kept pictures take now, and how many there are.
    static qint64 keptPictureBytes();
    static int keptPictureCount();

    GameCard(AppContainer& container, GameModulePtr module, std::optional<qint64> bestScore, QWidget* parent = nullptr);
    ~GameCard() override;

    // A module of the same id from a newer registry (texts, category and icon may have changed).
    void setModule(GameModulePtr module);
    void setBestScore(std::optional<qint64> bestScore);
    void setClock(const Clock& clock) { driver_.setClock(clock); }

    const GameModulePtr& module() const { return module_; }
    const QString& gameId() const { return id_; }
    std::optional<qint64> bestScore() const { return bestScore_; }
    bool isFavorite() const { return favorite_; }
    bool isHovered() const { return hovered_; }
    // 0 at rest to kLift when hovered, and the hard shadow's depth (kShadow to kHoverShadow).
    double lift() const;
    double shadowDepth() const;
    // What the tile shows as text: the title's one line and the description's lines, cut with an ellipsis.
    const QString& shownTitle() const
    {
        layoutTexts();
        return titleLine_;
    }
    const QStringList& shownDescription() const
    {
        layoutTexts();
        return descriptionLines_;
    }
    bool showsTrophy() const { return bestScore_ && *bestScore_ > 0; }
    // The two circular buttons, in the tile's coordinates at rest.
    QRectF favoriteButtonRect() const;
    QRectF shareButtonRect() const;
    QWidget* iconWidget() const { return icon_; }

    SharePayload sharePayload() const;

    bool keepsPicture() const { return pictureKept_; }
    // Drops the picture of the tile at rest without asking for a repaint: for a tile out of view, whose next
    // paint draws it again.
    void dropPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintTile(QPainter& painter);
    // Fits the title and description to the tile's size, when first needed after a change: a tile below
    // the fold is laid out when it is first drawn, not when the screen is built.
    void layoutTexts() const;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Target { none, tile, favorite, share };

    QRectF shapeRect(double lift) const;
    Target targetAt(QPointF point) const;
    void buildIcon();
    void placeIcon();
    void updateTexts();
    void syncFavorite();
    void setHovered(bool hovered);
    // Drops the picture of the tile at rest; the next paint draws it again.
    void invalidate();
    void keepPicture(QPixmap picture);

    AppContainer& container_;
    GameModulePtr module_;
    QString id_;
    std::optional<qint64> bestScore_;
    bool favorite_ = false;
    bool hovered_ = false;
    bool dark_ = false;
    Target pressed_ = Target::none;
    QWidget* icon_ = nullptr;
    QString title_, description_, chip_;
    mutable QString titleLine_;
    mutable QStringList descriptionLines_;
    mutable bool textsLaidOut_ = false;
    // The tile at rest (hovered or not) as one picture, so a re-shown tile costs one pixmap draw; dropped
    // when the budget needs room for a tile drawn more recently.
    QPixmap cache_;
    bool pictureKept_ = false;
    AnimatedDouble hover_ { 0, kHoverMs, curves::easeOut };
    AnimationDriver driver_;
};

} // namespace tavlorin
