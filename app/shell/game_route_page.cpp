// The page of the game routes.
#include "shell/game_route_page.h"

#include "shared/icons/material_icon.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tavlorin {

// No frame is made here; the page stays empty until setRegistry is called. The zero-margin column
// is installed now because setRegistry and showNotFound add their widgets through layout().
GameRoutePage::GameRoutePage(GameRouteArgs args, FrameFactory frameFactory, QWidget* parent)
    : QWidget(parent)
    , args_(std::move(args))
    , frameFactory_(std::move(frameFactory))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void GameRoutePage::setBackHandler(std::function<void()> back, bool canGoBack)
{
    back_ = std::move(back);
    canGoBack_ = canGoBack;
}

void GameRoutePage::setDark(bool dark) { dark_ = dark; }

// There are three outcomes. A missing registry or an unregistered id gives the not-found page. The
// same id with a frame already built returns at once. Otherwise any not-found page is dropped and
// a frame is made for the module.
void GameRoutePage::setRegistry(std::shared_ptr<const GameRegistry> registry)
{
    const QString id = QString::fromStdString(args_.gameId);
    GameModulePtr module = registry ? registry->byId(id) : nullptr;
    if (!module) {
        showNotFound();
        return;
    }
    // The early return needs both a live frame and a matching id, so a new registry with the same
    // game keeps the running frame and its session.
    if (frame_ && frameGameId_ == id)
        return;
    if (notFound_) {
        notFound_->deleteLater();
        notFound_ = nullptr;
    }
    // With no factory, frame_ stays null while frameGameId_ is still set, so the next setRegistry
    // call tries to build again rather than returning early.
    frame_ = frameFactory_ ? frameFactory_(module, args_, this) : nullptr;
    frameGameId_ = id;
    if (frame_) {
        layout()->addWidget(frame_);
        frame_->show();
        frame_->setFocus();
    }
}

void GameRoutePage::showNotFound()
{
    // Repeated calls do nothing once the not-found page exists.
    if (notFound_)
        return;
    if (frame_) {
        // The frame may be inside one of its own callbacks; let it finish first.
        frame_->hide();
        frame_->deleteLater();
        frame_ = nullptr;
        // Clearing the id means that if a later registry has the game again, it goes through the
        // full build path.
        frameGameId_.clear();
    }
    notFound_ = new QWidget(this);
    auto* column = new QVBoxLayout(notFound_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(notFound_);
    bar->setFixedHeight(56);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    // dark_ is read only here, so setDark affects only a not-found page built after it.
    barPalette.setColor(QPalette::Window, dark_ ? QColor(0x1E, 0x1B, 0x4B) : QColor(0x25, 0x63, 0xEB));
    bar->setPalette(barPalette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    // The button exists only if canGoBack_ was true when the page was built. The click reads back_
    // each time, so a later setBackHandler changes what it calls but not whether it is shown.
    if (canGoBack_) {
        auto* back = new QToolButton(bar);
        back->setIcon(QIcon(materialIcon(QStringLiteral("round/arrow_back"), 24, Qt::white, devicePixelRatioF())));
        back->setIconSize(QSize(24, 24));
        back->setAutoRaise(true);
        back->setCursor(Qt::PointingHandCursor);
        connect(back, &QToolButton::clicked, this, [this] {
            if (back_)
                back_();
        });
        barLayout->addWidget(back);
    }
    barLayout->addStretch();
    column->addWidget(bar);
    // Plain text: the id comes from outside and is never read as markup.
    auto* text = new QLabel(QStringLiteral("404: ") + QString::fromStdString(args_.gameId), notFound_);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setObjectName(QStringLiteral("notFoundText"));
    column->addWidget(text, 1);
    layout()->addWidget(notFound_);
}

} // namespace tavlorin
