// The module of every family game: constant metadata and rule keys, a gradient icon tile with the entry's
// symbol, and a builder that makes the family view with a new configuration record for each opening.
#pragma once

#include "core/registry/game_module.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavlorin::families {

using FamilyViewBuilder = std::function<QWidget*(const GameBuildContext&, GameSessionController&)>;

// The embedded icon for an icon-set name with its style ("hexagon_rounded" is "round/hexagon").
QString familyIconPath(const QString& iconName);

class FamilyGameModule : public GameModule {
public:
    FamilyGameModule(GameMetadata metadata, QStringList ruleKeys, std::vector<QColor> gradientColors,
        QString icon, std::optional<QString> badgeText, FamilyViewBuilder viewBuilder);

    GameMetadata metadata() const override { return metadata_; }
    QStringList ruleKeys() const override { return ruleKeys_; }
    QWidget* buildIcon(QWidget* parent) const override;
    QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override;

    const std::vector<QColor>& gradientColors() const { return gradientColors_; }
    const QString& icon() const { return icon_; }
    const std::optional<QString>& badgeText() const { return badgeText_; }

private:
    GameMetadata metadata_;
    QStringList ruleKeys_;
    std::vector<QColor> gradientColors_;
    QString icon_;
    std::optional<QString> badgeText_;
    FamilyViewBuilder viewBuilder_;
};

// The 44-unit tile: a rounded gradient square with a soft shadow in the first colour, the icon in white in
// its middle and, when set, a badge pill at its lower right that the tile clips. Every measure is a
// fraction of the side, so the tile draws at any size.
class FamilyIconTile : public QWidget {
public:
    static constexpr double side = 44;

    FamilyIconTile(std::vector<QColor> gradientColors, QString icon, std::optional<QString> badgeText,
        QWidget* parent = nullptr);

    // The tile's square: the whole widget. Its shadow is a graphics effect drawn around the widget.
    QRectF tileRect() const;
    // The badge pill's box, when there is a badge.
    std::optional<QRectF> badgeRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<QColor> colors_;
    QString icon_;
    std::optional<QString> badge_;
};

} // namespace tavlorin::families
