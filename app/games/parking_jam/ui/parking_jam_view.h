// The parking jam playing view: the lot with its cars, which slide out along their lane when tapped, and
// a hint pill; and its icon. Keys play too: the arrows or WASD bring a cursor onto the lot, Space or Enter
// taps the car under it.
#pragma once

#include "core/registry/game_targets.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/moving_area.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/parking_jam/logic/parking_jam_engine.h"
#include "shared/widgets/animation_driver.h"

#include <memory>
#include <vector>

namespace tavlorin {

class CartoonPillButton;

class ParkingJamIcon : public GameIconTile {
public:
    explicit ParkingJamIcon(int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;
};

class ParkingJamView : public FreshEngineGameView, public GameTargets {
public:
    static constexpr double maxBoardSide = 420;
    static constexpr int slideMs = 280;

    ParkingJamView(const GameBuildContext& context, GameSessionController& session);
    ~ParkingJamView() override;

    const ParkingJamEngine& engine() const { return *engine_; }
    std::optional<int> blockedCarId() const { return blockedCarId_; }
    std::optional<int> hintCarId() const { return hintCarId_; }
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    bool isAnimating() const;
    QRectF boardRect() const;
    // The block of a parked car, in view coordinates.
    QRectF carRect(const ParkedCar& car) const;
    // One frame of the cars driving off, by hand, for tests.
    void advanceFrame() { driver_.frame(); }
    QWidget* hintButton() const;
    // The bay the keyboard cursor is on, once a cursor key was pressed.
    std::optional<games::GridCell> keyCursor() const { return cursor_; }
    QRectF bayRect(games::GridCell bay) const;

    // The cars.
    std::vector<QPointF> playTargets() const override
    {
        std::vector<QPointF> cars;
        for (const ParkedCar& car : engine_->cars())
            cars.push_back(carRect(car).center());
        return cars;
    }
    std::string playState() const override
    {
        std::vector<std::pair<int, std::pair<int, int>>> cars;
        for (const ParkedCar& car : engine_->cars())
            cars.emplace_back(car.id, std::pair(car.row, car.col));
        return stateText(cars);
    }

protected:
    void initFresh() override;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Leaving {
        ParkedCar car;
        games::Direction way;
        Tween slide { slideMs };
    };
    QRectF lotArea() const;
    double cellSide() const;
    void onTapCar(int id);
    void onHint();
    void paintCar(QPainter& painter, const ParkedCar& car, QPointF offset) const;
    QPointF leavingOffset(const Leaving& leaving, qint64 now) const;
    // Where the cars driving off are drawn now.
    QRegion leavingArea() const;

    std::unique_ptr<ParkingJamEngine> engine_;
    std::optional<int> blockedCarId_;
    std::optional<int> hintCarId_;
    std::optional<games::GridCell> cursor_;
    std::vector<Leaving> leaving_;
    CartoonPillButton* hint_ = nullptr;
    AnimationDriver driver_;
    StillArea board_;
    MovingArea moved_;
    qint64 frameAt_ = 0; // the time of the last frame's cars
};

} // namespace tavlorin
