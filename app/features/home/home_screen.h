// The home branch: the banner carousel, the day's challenge, the featured games and the recently played row.
#pragma once

#include "core/daily/daily_challenge.h"
#include "core/registry/game_registry.h"
#include "core/share/share_payload.h"
#include "core/storage/game_rows.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/animation_driver.h"
#include "shared/widgets/screen_support.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavlorin {

class CartoonAppBar;
class GameCard;
class GameGrid;

// At most 16: the played games by play count, then best score, then the rest of the registry in an order
// shuffled with the date (year × 10000 + month × 100 + day), so it holds all day and changes at midnight.
std::vector<GameModulePtr> featuredGames(const std::vector<GameModulePtr>& all, const QHash<QString, GameStat>& stats, QDate today);
// The modules of the given categories, or the whole list when none is of them.
std::vector<GameModulePtr> gamesOfCategories(const std::vector<GameModulePtr>& all, const std::set<GameCategory>& categories);

// A restartable periodic timer; the carousel takes one so tests can fire it by hand.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    std::function<void()> onTimeout;
};
std::unique_ptr<PeriodicTimer> qtPeriodicTimer();

struct HeroBannerSlide {
    QString badge;
    QRgb badgeColor = 0xFFFACC15;
    QString title;
    QString subtitle;
    QString primaryLabel;
    QString primaryIcon;
    std::function<void()> onPrimary;
    QString secondaryLabel;
    std::function<void()> onSecondary;
    std::array<QRgb, 3> gradient {};
    QString decorIcon;
    bool showLogo = false;
};

class HeroBannerCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAutoPlayMs = 5200;
    static constexpr int kAutoTurnMs = 420;
    static constexpr int kDotTurnMs = 360;
    static constexpr int kDotsHeight = 27;

    explicit HeroBannerCarousel(std::unique_ptr<PeriodicTimer> timer, QWidget* parent = nullptr);

    // New slides keep the current index.
    void setSlides(std::vector<HeroBannerSlide> slides, bool dark);
    void setClock(const Clock& clock) { driver_.setClock(clock); }
    int currentIndex() const { return currentIndex_; }
    int slideCount() const { return int(slides_.size()); }
    const HeroBannerSlide& slide(int index) const { return slides_.at(std::size_t(index)); }
    QWidget* slideWidget(int index) const { return pages_.at(std::size_t(index)); }
    // The page view's position in slides (1.5: half-way between the second and third).
    double position() const;
    void animateToPage(int index, int durationMs);
    // One automatic turn (what the timer does).
    void autoPlayTick();
    QRectF dotRect(int index) const;
    // The running animation, by hand (tests and benchmarks).
    void frame() { driver_.frame(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width())); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startAutoPlay();
    void placePages();
    void settle();
    void pageChanged(int index);
    int pageHeight() const;
    // How far the pointer has moved from where the drag began, in slides along the reading direction.
    double pagesMoved(QPointF at) const;

    std::unique_ptr<PeriodicTimer> timer_;
    std::vector<HeroBannerSlide> slides_;
    std::vector<QWidget*> pages_;
    bool dark_ = false;
    int currentIndex_ = 0;
    double from_ = 0, to_ = 0;
    std::optional<double> dragPosition_;
    QPointF dragStart_;
    double dragFrom_ = 0;
    Tween turn_ { kAutoTurnMs };
    AnimationDriver driver_;
};

struct HomeScreenOptions {
    // The local date and time of drawing (the day's shuffle and challenge).
    std::function<QDateTime()> now;
    // The carousel's timer; Qt's own when empty.
    std::function<std::unique_ptr<PeriodicTimer>()> timer;
};

class HomeScreen : public BranchScreen {
    Q_OBJECT
public:
    explicit HomeScreen(AppContainer& container, QWidget* parent = nullptr);
    HomeScreen(AppContainer& container, HomeScreenOptions options, QWidget* parent = nullptr);

    void refresh() override;
    void launchRandom();
    void launchRandomByCategories(const std::set<GameCategory>& categories);
    SharePayload sharePayload() const;

    HeroBannerCarousel* carousel() const { return carousel_; }
    GameGrid* featuredGrid() const { return featured_; }
    const std::vector<GameModulePtr>& featured() const { return featuredList_; }
    const std::vector<GameModulePtr>& recent() const { return recentList_; }
    QList<GameCard*> recentTiles() const;
    // Shown under the app bar when the statistics could not be read.
    QLabel* progressUnavailable() const { return progressUnavailable_; }
    const std::optional<DailyChallengeDescriptor>& daily() const { return daily_; }
    // The daily card, shown only with a descriptor and its module.
    QWidget* dailyCard() const { return dailyCard_; }
    void playDaily();
    QToolButton* shareButton() const { return share_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<HeroBannerSlide> slides();
    void buildDailyCard(const GameModulePtr& module);

    HomeScreenOptions options_;
    std::shared_ptr<const GameRegistry> registry_;
    std::vector<GameModulePtr> featuredList_, recentList_;
    std::optional<DailyChallengeDescriptor> daily_;
    GameModulePtr dailyModule_;
    CartoonAppBar* bar_;
    QToolButton* share_;
    QLabel* progressUnavailable_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    HeroBannerCarousel* carousel_;
    QWidget* dailyHolder_;
    QWidget* dailyCard_ = nullptr;
    QString dailyCardKey_;
    GameModulePtr dailyCardModule_;
    QLabel* featuredHeading_;
    GameGrid* featured_;
    QLabel* recentHeading_;
    QScrollArea* recentRow_;
    QWidget* recentHolder_;
    QHash<QString, GameCard*> recentPool_;
};

} // namespace tavlorin
