// The page of the game routes: the game frame for a registered id, or the not-found text.
#pragma once

#include "core/registry/game_registry.h"
#include "core/router/app_location.h"

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace tavlorin {

class GameRoutePage : public QWidget {
    Q_OBJECT
public:
    // Makes the game frame for a module and the route's daily values; the frame is owned by the page.
    using FrameFactory = std::function<QWidget*(GameModulePtr module, const GameRouteArgs& args, QWidget* parent)>;

    GameRoutePage(GameRouteArgs args, FrameFactory frameFactory, QWidget* parent = nullptr);

    // Looks the id up again in a (new) registry: a frame already showing the same game keeps its state and
    // its session; an id no longer registered turns the page into the not-found page.
    void setRegistry(std::shared_ptr<const GameRegistry> registry);
    void setBackHandler(std::function<void()> back, bool canGoBack);
    void setDark(bool dark);

    const GameRouteArgs& args() const { return args_; }
    QWidget* frame() const { return frame_; }
    bool showsNotFound() const { return notFound_ != nullptr; }

private:
    void showNotFound();

    GameRouteArgs args_;
    FrameFactory frameFactory_;
    QWidget* frame_ = nullptr;
    QWidget* notFound_ = nullptr;
    QString frameGameId_;
    std::function<void()> back_;
    bool canGoBack_ = false;
    bool dark_ = false;
};

} // namespace tavlorin
