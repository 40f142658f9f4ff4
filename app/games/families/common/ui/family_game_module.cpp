// The family module and its icon tile.
#include "games/families/common/ui/family_game_module.h"

#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsEffect>

namespace tavlorin::families {

QString familyIconPath(const QString& iconName)
{
    // Names the icon package of this build spells differently.
    static const QHash<QString, QString> renamed { { QStringLiteral("eco"), QStringLiteral("spa") } };
    // Only the first matching suffix is removed, and a name without one keeps the "filled" style.
    // For example, "star_rounded" gives "round/star", "eco_rounded" gives "round/spa" and "bolt"
    // gives "filled/bolt".
    QString name = iconName;
    QString style = QStringLiteral("filled");
    for (const auto& [suffix, folder] : { std::pair { "_rounded", "round" }, std::pair { "_outlined", "outlined" } }) {
        if (name.endsWith(QLatin1String(suffix))) {
            name.chop(int(qstrlen(suffix)));
            style = QLatin1String(folder);
            break;
        }
    }
    // A name with no entry in `renamed` is used as it is.
    return style + '/' + renamed.value(name, name);
}

FamilyGameModule::FamilyGameModule(GameMetadata metadata, QStringList ruleKeys, std::vector<QColor> gradientColors,
    QString icon, std::optional<QString> badgeText, FamilyViewBuilder viewBuilder)
    : metadata_(std::move(metadata))
    , ruleKeys_(std::move(ruleKeys))
    , gradientColors_(std::move(gradientColors))
    , icon_(std::move(icon))
    , badgeText_(std::move(badgeText))
    , viewBuilder_(std::move(viewBuilder))
{
}

QWidget* FamilyGameModule::buildIcon(QWidget* parent) const
{
    // The tile is created on each call and owned through `parent` under Qt's parent-child rule.
    return new FamilyIconTile(gradientColors_, icon_, badgeText_, parent);
}

QWidget* FamilyGameModule::buildGame(const GameBuildContext& context, GameSessionController& session) const
{
    // Each call runs the builder again, so every game gets a new view.
    return viewBuilder_(context, session);
}

namespace {
    // Fractions of the side.
    constexpr double radius = 0.24, blur = 0.16, shadowDown = 0.06, iconSize = 0.54, badgeRight = 0.08,
                     badgeBottom = 0.06, badgeText = 0.19, badgePadX = 0.07, badgePadY = 0.02, badgeRadius = 0.12;

    // The tile's soft shadow, drawn around the widget by whoever paints it: the screens give the tile a widget
    // of exactly 44 × 44, so a shadow the tile painted itself would be cut off at its own edges.
    class TileShadowEffect : public QGraphicsEffect {
    public:
        TileShadowEffect(QColor color, QObject* parent)
            : QGraphicsEffect(parent)
            , color_(std::move(color))
        {
        }

        QRectF boundingRectFor(const QRectF& rect) const override
        {
            // The effect's bounds grow by twice the blur on every side and by the drop below, so
            // the shadow is not clipped. For example, a 44 px tile reaches 14.08 px out on each
            // side and 2.64 px further at the bottom.
            const double reach = 2 * blur * rect.width();
            return rect.adjusted(-reach, -reach, reach, reach + shadowDown * rect.width());
        }

    protected:
        void draw(QPainter* painter) override
        {
            // The shadow is measured from the source's logical bounds, so it follows the tile's
            // own size.
            const QRectF tile = sourceBoundingRect(Qt::LogicalCoordinates);
            const double s = tile.width();
            const SoftShadow shadow = softShadow(tile.size(), s * radius, s * blur, color_, painterPixelRatio(*painter));
            painter->drawPixmap(tile.topLeft() + shadow.offset + QPointF(0, s * shadowDown), shadow.pixmap);
            // The source is drawn after the shadow so the tile sits on top of it.
            drawSource(painter);
        }

    private:
        QColor color_;
    };
}

FamilyIconTile::FamilyIconTile(std::vector<QColor> gradientColors, QString icon, std::optional<QString> badgeText,
    QWidget* parent)
    : QWidget(parent)
    , colors_(std::move(gradientColors))
    , icon_(std::move(icon))
    , badge_(std::move(badgeText))
{
    // `side` is truncated to whole pixels for the widget's fixed size.
    setFixedSize(int(side), int(side));
    // The shadow is tinted from the first gradient colour at 28% opacity, or from gray when there
    // are no colours.
    const QColor first = colors_.empty() ? QColor(Qt::gray) : colors_.front();
    setGraphicsEffect(new TileShadowEffect(withOpacity(first, 0.28), this));
}

QRectF FamilyIconTile::tileRect() const { return QRectF(0, 0, side, side); }

std::optional<QRectF> FamilyIconTile::badgeRect() const
{
    if (!badge_)
        return std::nullopt;
    const QFont font = cartoonFont(side * badgeText, QFont::ExtraBold);
    const double textWidth = tavlorin::textWidth(font, *badge_);
    // The badge is the text width plus horizontal padding on both sides. Its height assumes a line
    // height of exactly the font size.
    const double width = textWidth + 2 * side * badgePadX;
    const double height = side * badgeText + 2 * side * badgePadY; // line height 1.0
    // The badge is anchored to the bottom-right corner, inset by fractions of the side.
    return QRectF(side - side * badgeRight - width, side - side * badgeBottom - height, width, height);
}

void FamilyIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    const double r = side * radius;
    const QColor first = colors_.empty() ? QColor(Qt::gray) : colors_.front();
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    const int stops = int(colors_.size());
    for (int i = 0; i < stops; ++i)
        gradient.setColorAt(stops == 1 ? 0 : double(i) / (stops - 1), colors_[std::size_t(i)]);
    const QPainterPath shape = roundedRectPath(tile, r);
    // With no colours the tile is filled with plain gray instead of an empty gradient.
    painter.fillPath(shape, stops ? QBrush(gradient) : QBrush(first));

    const double icon = side * iconSize;
    // The icon is centred, 54% of the side, drawn white through the path mapping above.
    paintMaterialIcon(painter, QRectF(tile.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
        familyIconPath(icon_), Qt::white);

    if (const auto box = badgeRect()) {
        painter.save();
        // Clipping to the tile's shape keeps the badge from spilling past the rounded corners.
        painter.setClipPath(shape);
        // The fill is black at 45% opacity: 0.45 × 255 + 0.5 truncates to 115.
        painter.fillPath(roundedRectPath(*box, side * badgeRadius), QColor(0, 0, 0, int(0.45 * 255 + 0.5)));
        painter.setFont(cartoonFont(side * badgeText, QFont::ExtraBold));
        painter.setPen(Qt::white);
        painter.drawText(*box, Qt::AlignCenter, *badge_);
        painter.restore();
    }
}

} // namespace tavlorin::families
