// The game tile.
#include "shared/widgets/game_card.h"

#include "core/providers/app_container.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/screen_support.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tavlorin {
namespace {

    // Corner radius of the tile body; the outline in paintTile uses this minus half of kBorder so
    // the inset stroke follows the same curve.
    constexpr double kRadius = 20;
    constexpr double kBorder = 2.2;
    constexpr double kButton = 30;
    constexpr double kInset = 8;
    constexpr double kPadX = 12;
    constexpr double kFrame = 58;
    constexpr double kChipHeight = 24;
    constexpr QRgb kOrange = 0xFFF97316;
    constexpr QRgb kRed = 0xFFEF4444;

    QFont titleFont() { return cartoonFont(15, QFont::Black); }
    QFont descriptionFont() { return cartoonFont(12, QFont::DemiBold); }
    QFont smallFont() { return cartoonFont(11.5, QFont::ExtraBold); }

    // Up to `maxLines` lines of `text` in `width`; the last one ends in an ellipsis when text is left over.
    QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines)
    {
        // Empty text, no allowed lines or a non-positive width all give an empty list, so the
        // caller draws no description.
        QStringList lines;
        if (text.isEmpty() || maxLines <= 0 || width <= 0)
            return lines;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each pass asks QTextLayout for one more line at the given width; an invalid line means
        // the whole text has already been placed, which ends the loop early.
        while (lines.size() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // The last permitted line does not wrap: it takes everything from its start to the
            // end, with runs of whitespace and newlines collapsed, and elides that to the width.
            // With maxLines 2, line one is a plain wrapped line and line two carries the rest
            // ending in an ellipsis. With maxLines 1, the single line is the whole text elided.
            if (lines.size() == maxLines - 1) {
                const QString rest = text.mid(line.textStart()).simplified();
                lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
                break;
            }
            // Trimming drops the space left at the end of a line broken at a word boundary.
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        // Closes the layout opened by beginLayout, including after an early break.
        layout.endLayout();
        return lines;
    }

    void paintCircleButton(QPainter& p, const QRectF& rect, const QString& icon, const QColor& iconColor, bool dark)
    {
        paintCartoonShape(p, { rect, pillRadius, QColor::fromRgba(dark ? 0xFF1E293B : 0xFFFFFFFF), 2,
                                 QColor::fromRgba(ink::frame), 2, QColor::fromRgba(ink::frame) });
        // The icon fills 58% of the button; for a kButton-sized rect of 30 that gives 17.4,
        // centred on the button.
        const double size = rect.width() * 0.58;
        paintMaterialIcon(p, QRectF(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size), icon, iconColor);
    }

    // The tiles that keep a picture, least recently drawn first, and the bytes of those pictures; UI thread
    // only. A few hundred pointers at most, searched in less time than the tile takes to draw.
    std::vector<GameCard*>& keptPictures()
    {
        static std::vector<GameCard*> tiles;
        return tiles;
    }
    qint64 keptBytes = 0;

    // Multiplies in 64 bits so large pictures do not overflow int. For example, 400 by 500 pixels
    // at 32 bits per pixel counts as 800000 bytes.
    qint64 bytesOf(const QPixmap& picture) { return qint64(picture.width()) * picture.height() * picture.depth() / 8; }

} // namespace

qint64 GameCard::keptPictureBytes() { return keptBytes; }

int GameCard::keptPictureCount() { return int(keptPictures().size()); }

GameCard::~GameCard() { dropPicture(); }

// The new picture goes to the back of the list as the most recent. Tiles are then evicted from the
// front until the total fits the budget. Evicting stops at one tile, so a single picture larger
// than the budget is still kept.
void GameCard::keepPicture(QPixmap picture)
{
    // Releasing any earlier picture first keeps keptBytes and the list exact, with each tile
    // listed at most once.
    dropPicture();
    cache_ = std::move(picture);
    auto& kept = keptPictures();
    keptBytes += bytesOf(cache_);
    kept.push_back(this);
    pictureKept_ = true;
    while (keptBytes > kPictureBudgetBytes && kept.size() > 1)
        kept.front()->dropPicture();
}

void GameCard::dropPicture()
{
    // Only a tile whose picture is counted is in the list. The erase relies on that, and the bytes
    // are subtracted before cache_ is cleared, while its size is still known.
    if (pictureKept_) {
        auto& kept = keptPictures();
        kept.erase(std::find(kept.begin(), kept.end(), this));
        keptBytes -= bytesOf(cache_);
        pictureKept_ = false;
    }
    cache_ = QPixmap();
}

GameCard::GameCard(AppContainer& container, GameModulePtr module, std::optional<qint64> bestScore, QWidget* parent)
    : QWidget(parent)
    , container_(container)
    , bestScore_(bestScore)
    , dark_(container.isDarkTheme())
    , driver_(this, [this] { return hover_.isRunning(driver_.now()); }, [this] { placeIcon(); })
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setModule(std::move(module));
    syncFavorite();
    connect(&container, &AppContainer::liveDataChanged, this, [this] { syncFavorite(); });
    connect(&container, &AppContainer::darkThemeChanged, this, [this](bool dark) {
        dark_ = dark;
        invalidate();
    });
}

void GameCard::setModule(GameModulePtr module)
{
    // A null module or the same pointer again changes nothing.
    if (!module || module == module_)
        return;
    // The favourite state is re-read only when the game id changes. A newer module of the same
    // game keeps its heart without another lookup; the first module always triggers one because
    // module_ starts empty.
    const bool sameId = module_ && module->metadata().id == id_;
    module_ = std::move(module);
    id_ = module_->metadata().id;
    if (!sameId)
        syncFavorite();
    buildIcon();
    updateTexts();
}

void GameCard::setBestScore(std::optional<qint64> bestScore)
{
    if (bestScore == bestScore_)
        return;
    bestScore_ = bestScore;
    invalidate();
}

void GameCard::buildIcon()
{
    // The old icon widget is replaced on every module change. A module may return no icon, and
    // then nothing is placed.
    delete icon_;
    icon_ = module_->buildIcon(this);
    if (icon_) {
        // Clicks over the icon pass through to the tile, so they reach its press and release
        // handlers.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon_->resize(kIconSize, kIconSize);
        icon_->show();
        placeIcon();
    }
}

QRectF GameCard::shapeRect(double lift) const
{
    // The shape keeps a fixed height and only moves up as it lifts. For a 200-pixel-tall widget it
    // spans 3 to 194 at rest and 0 to 191 at full lift, leaving room below for the shadow of up to
    // kHoverShadow.
    return QRectF(0, kLift - lift, width(), height() - kLift - kHoverShadow);
}

// The hover animation value runs from 0 to 1. Halfway it gives a lift of 1.5, and a shadow of 5 in
// shadowDepth.
double GameCard::lift() const { return kLift * hover_.value(driver_.now()); }

double GameCard::shadowDepth() const { return kShadow + (kHoverShadow - kShadow) * hover_.value(driver_.now()); }

QRectF GameCard::favoriteButtonRect() const
{
    // Both button rects are computed at rest; painting and hit testing shift them up by the
    // current lift.
    const QRectF shape = shapeRect(0);
    return QRectF(shape.right() - kInset - kButton, shape.top() + kInset, kButton, kButton);
}

QRectF GameCard::shareButtonRect() const
{
    const QRectF shape = shapeRect(0);
    return QRectF(shape.right() - kInset - kButton, shape.top() + kHeaderHeight - kInset - kButton, kButton, kButton);
}

void GameCard::placeIcon()
{
    if (!icon_)
        return;
    // The icon is centred horizontally and in the middle of the header band. For a width of 200 at
    // rest this gives 78 and 22.
    const QRectF shape = shapeRect(lift());
    icon_->move(int(std::lround(shape.center().x() - kIconSize / 2.0)),
        int(std::lround(shape.top() + kHeaderHeight / 2.0 - kIconSize / 2.0)));
}

void GameCard::updateTexts()
{
    const GameMetadata meta = module_->metadata();
    title_ = resolveText(meta.titleKey);
    description_ = resolveText(meta.descriptionKey);
    chip_ = categoryEmoji(meta.category) + QLatin1Char(' ') + categoryLabel(meta.category);
    // Only marks the layout stale. The fitting itself waits for the next layoutTexts call, and
    // invalidate drops the stored picture so the next paint uses the new texts.
    textsLaidOut_ = false;
    invalidate();
}

void GameCard::layoutTexts() const
{
    if (textsLaidOut_)
        return;
    textsLaidOut_ = true;
    const QRectF shape = shapeRect(0);
    const double textWidth = shape.width() - 2 * kPadX;
    titleLine_ = QFontMetricsF(titleFont()).elidedText(title_, Qt::ElideRight, std::max(0.0, textWidth));
    // Two lines where the tile is tall enough for them above the category row.
    const double textTop = shape.top() + kHeaderHeight + 2 + 8 + QFontMetricsF(titleFont()).height() + 2;
    const double room = shape.bottom() - 10 - kChipHeight - 6 - textTop;
    // Whole description lines that fit above the category row. With a line spacing of 16, a room
    // of 40 allows 2 and a room of 20 allows 1; a negative room truncates toward zero and is
    // clamped to 0.
    const int fit = int(room / QFontMetricsF(descriptionFont()).lineSpacing());
    descriptionLines_ = wrapLines(description_, descriptionFont(), textWidth, std::clamp(fit, 0, 2));
}

void GameCard::syncFavorite()
{
    // Reads the current favourite set from the container; the repaint happens only when this
    // tile's state actually flips.
    const bool favorite = container_.favoriteIds().value().contains(id_);
    if (favorite == favorite_)
        return;
    favorite_ = favorite;
    invalidate();
}

SharePayload GameCard::sharePayload() const
{
    SharePayload payload;
    payload.contentType = ShareContentType::game;
    payload.title = title_.toStdString();
    payload.subtitle = description_.toStdString();
    payload.link = SharePayload::seoUrlForLocale(currentUiLocale(), std::nullopt, id_.toStdString());
    payload.gameId = id_.toStdString();
    payload.gradientColors = { 0xFF6366F1, 0xFFEC4899 };
    if (bestScore_)
        payload.score = int(std::clamp<qint64>(*bestScore_, 0, std::numeric_limits<int>::max()));
    payload.isNewBest = false;
    payload.highlights = { "30 Levels", "3D", "Free" };
    return payload;
}

void GameCard::invalidate()
{
    dropPicture();
    update();
}

void GameCard::paintEvent(QPaintEvent*)
{
    // While the hover animation runs, each frame differs, so the tile is painted straight to the
    // widget and nothing is stored.
    if (hover_.isRunning(driver_.now())) {
        QPainter painter(this);
        paintTile(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The picture is compared in device pixels, so a resize or a change of pixel ratio forces a
    // redraw. At a ratio of 2, a 200 by 250 tile needs a 400 by 500 picture.
    if (cache_.isNull() || cache_.size() != size() * ratio) {
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            paintTile(painter);
        }
        keepPicture(std::move(picture));
    } else {
        // Drawn again: the most recent now, so the last to go.
        auto& kept = keptPictures();
        // Rotating moves this tile to the back of the list, the most recent position, while the
        // others keep their order.
        if (const auto at = std::find(kept.begin(), kept.end(), this); at != kept.end())
            std::rotate(at, at + 1, kept.end());
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

void GameCard::paintTile(QPainter& p)
{
    layoutTexts();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const GameMetadata meta = module_->metadata();
    const QColor inkColor = QColor::fromRgba(dark_ ? 0xFF475569 : ink::frame);
    const QColor shadowColor = QColor::fromRgba(dark_ ? 0xFF020617 : ink::frame);
    const QColor header = categoryHeaderColor(meta.category, dark_);
    const QRectF shape = shapeRect(lift());
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    // Body, then the header band clipped to the rounded top, then the outline over both.
    paintCartoonShape(p, { shape, kRadius, QColor::fromRgba(dark_ ? 0xFF1E293B : 0xFFFFFFFF), 0, inkColor,
                             shadowDepth(), shadowColor });
    // The clip keeps the square header fill inside the rounded top corners.
    const QPainterPath outline = roundedRectPath(shape, kRadius);
    p.save();
    p.setClipPath(outline);
    p.fillRect(QRectF(shape.left(), shape.top(), shape.width(), kHeaderHeight), header);
    p.fillRect(QRectF(shape.left(), shape.top() + kHeaderHeight, shape.width(), 2), inkColor);
    p.restore();
    p.setPen(QPen(inkColor, kBorder));
    p.setBrush(Qt::NoBrush);
    // The stroke is inset by half its width so it stays inside the shape and is not clipped at the
    // edges.
    p.drawPath(roundedRectPath(shape.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), kRadius - kBorder / 2));

    // Icon frame (the icon widget itself sits on it).
    const QRectF frame(shape.center().x() - kFrame / 2, shape.top() + kHeaderHeight / 2 - kFrame / 2, kFrame, kFrame);
    paintCartoonShape(p, { frame, 16, QColor(Qt::white), 2, QColor::fromRgba(ink::frame), 0, QColor() });

    // "⭐ 30": every game has thirty levels.
    const QFont small = smallFont();
    const QFontMetricsF smallMetrics(small);
    const QString levels = QStringLiteral("⭐ 30");
    // The pill is the text's advance plus 8 of padding on each side, at the tile's top-left
    // corner.
    const QRectF pill(shape.left() + kInset, shape.top() + kInset, smallMetrics.horizontalAdvance(levels) + 16, 22);
    paintCartoonShape(p, { pill, pillRadius, QColor::fromRgba(0xFFFACC15), 1.8, QColor::fromRgba(ink::frame), 0, QColor() });
    p.setFont(small);
    p.setPen(QColor::fromRgba(ink::frame));
    p.drawText(pill, Qt::AlignCenter, levels);

    // Buttons are stored at rest, so they are raised with the tile here.
    const QPointF lifted(0, -lift());
    paintCircleButton(p, favoriteButtonRect().translated(lifted), favorite_ ? QStringLiteral("round/favorite") : QStringLiteral("round/favorite_border"),
        QColor::fromRgba(favorite_ ? kRed : 0xFF94A3B8), dark_);
    paintCircleButton(p, shareButtonRect().translated(lifted), QStringLiteral("round/share"),
        QColor::fromRgba(dark_ ? 0xFFE2E8F0 : ink::frame), dark_);

    // Texts.
    const double left = shape.left() + kPadX, textWidth = shape.width() - 2 * kPadX;
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    double y = shape.top() + kHeaderHeight + 2 + 8;
    p.setFont(titleFont());
    p.setPen(QColor::fromRgba(dark_ ? 0xFFFFFFFF : ink::dark));
    const double titleHeight = QFontMetricsF(titleFont()).height();
    p.drawText(QRectF(left, y, textWidth, titleHeight), align, titleLine_);
    y += titleHeight + 2;
    p.setFont(descriptionFont());
    p.setPen(QColor::fromRgba(dark_ ? 0xFFCBD5E1 : 0xFF475569));
    const double lineHeight = QFontMetricsF(descriptionFont()).lineSpacing();
    for (const QString& line : descriptionLines_) {
        p.drawText(QRectF(left, y, textWidth, lineHeight), align, line);
        y += lineHeight;
    }

    // Category chip and best score.
    const double rowTop = shape.bottom() - 10 - kChipHeight;
    QString trophy;
    double trophyWidth = 0;
    if (showsTrophy()) {
        trophy = QStringLiteral("🏆 %1").arg(*bestScore_);
        trophyWidth = smallMetrics.horizontalAdvance(trophy) + 6;
    }
    // The chip leaves room for the trophy text and its own padding of 16. When the trophy takes
    // most of the row, the chip text is elided, down to just the ellipsis.
    const double chipMax = std::max(0.0, textWidth - trophyWidth - 16);
    const QString chipText = smallMetrics.elidedText(chip_, Qt::ElideRight, chipMax);
    const double chipWidth = std::min(textWidth - trophyWidth, smallMetrics.horizontalAdvance(chipText) + 16);
    // In right-to-left layouts the chip sits against the right edge and the score against the
    // left.
    const QRectF chip(rtl ? shape.right() - kPadX - chipWidth : left, rowTop, chipWidth, kChipHeight);
    paintCartoonShape(p, { chip, pillRadius, header, 1.6, inkColor, 0, QColor() });
    p.setFont(small);
    p.setPen(QColor::fromRgba(dark_ ? 0xFFF1F5F9 : ink::frame));
    p.drawText(chip, Qt::AlignCenter, chipText);
    if (!trophy.isEmpty()) {
        p.setPen(QColor::fromRgba(kOrange));
        const QRectF score(rtl ? left : shape.right() - kPadX - trophyWidth, rowTop, trophyWidth, kChipHeight);
        p.drawText(score, (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, trophy);
    }
}

void GameCard::resizeEvent(QResizeEvent*)
{
    // The number of description lines depends on the tile's height, so the texts are fitted again,
    // and the icon is re-centred for the new width.
    updateTexts();
    placeIcon();
}

void GameCard::setHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    // The animation runs toward the new target from the current time, and the stored picture is
    // dropped because the resting lift and shadow differ between hovered and not.
    hover_.setTarget(hovered ? 1 : 0, driver_.now());
    dropPicture();
    driver_.kick();
}

void GameCard::enterEvent(QEnterEvent*) { setHovered(true); }

void GameCard::leaveEvent(QEvent*) { setHovered(false); }

GameCard::Target GameCard::targetAt(QPointF point) const
{
    const QPointF lifted(0, -lift());
    const auto inCircle = [&](const QRectF& rect) {
        // Each button is hit as a circle 3 units larger on every side than its drawn size. For
        // kButton 30, a point counts when it is within 18 of the centre.
        const QRectF r = rect.translated(lifted).adjusted(-3, -3, 3, 3);
        const QPointF d = point - r.center();
        return d.x() * d.x() + d.y() * d.y() <= r.width() * r.width() / 4;
    };
    // The buttons are tested before the tile because they lie inside it. The tile area also
    // includes the shadow below the shape.
    if (inCircle(favoriteButtonRect()))
        return Target::favorite;
    if (inCircle(shareButtonRect()))
        return Target::share;
    return shapeRect(lift()).adjusted(0, 0, 0, shadowDepth()).contains(point) ? Target::tile : Target::none;
}

void GameCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = targetAt(event->position());
}

void GameCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The pressed target is cleared on every release. An action fires only when a left release
    // lands on the same target as the press, so dragging from the heart onto the tile does
    // nothing.
    const Target pressed = std::exchange(pressed_, Target::none);
    if (event->button() != Qt::LeftButton || pressed == Target::none || targetAt(event->position()) != pressed)
        return;
    switch (pressed) {
    case Target::favorite:
        // Not awaited: the heart follows the favourites watch, on every tile of the game at once.
        container_.gameStorage().toggleFavorite(id_);
        break;
    case Target::share:
        openSharePoster(this, container_, sharePayload());
        break;
    case Target::tile:
        openGame(container_, id_);
        break;
    case Target::none:
        break;
    }
}

void GameCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Language changes alter the resolved texts and direction changes alter alignment, so both lay
    // the texts out again.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        updateTexts();
}

} // namespace tavlorin
