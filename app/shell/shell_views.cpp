// The screens and the game frame that the root view shows.
#include "shell/shell_views.h"

#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"

#include <QtWidgets/QLabel>

namespace tavlorin {

ShellViews applicationShellViews()
{
    ShellViews views;
    views.gameFrame = [](GameModulePtr module, const GameRouteArgs&, QWidget* parent) -> QWidget* {
        const auto& texts = l10n::AppLocalizations::of();
        auto* label = new QLabel(l10n::toQString(texts.resolveKey(module->metadata().titleKey.toStdString())), parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    return views;
}

} // namespace tavlorin
