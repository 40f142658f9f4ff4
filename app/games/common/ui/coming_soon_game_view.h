// The stand-in view of a catalogued game whose play has not landed yet: its title and a clear
// "coming soon" label, taking no input and reporting nothing.
#pragma once

#include "core/registry/game_module.h"

#include <QtWidgets/QWidget>

namespace tavlorin {

class ComingSoonGameView : public QWidget {
public:
    ComingSoonGameView(const GameBuildContext& context, const QString& titleKey);

    const QString& label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
    QString label_;
    bool dark_;
};

} // namespace tavlorin
