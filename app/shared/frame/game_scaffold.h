// The common frame around every game: title bar, metric pills, quick guide, the stage with the game view,
// the pause and result cards, the level map, the difficulty menu, the rules dialog and the share poster.
#pragma once

#include "core/registry/game_module.h"
#include "core/session/game_session_controller.h"
#include "shared/frame/difficulty_menu.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/frame/level_map.h"
#include "shared/frame/overlay_card.h"
#include "shared/rendering/animation.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

namespace tavlorin {

class AppContainer;
class CartoonPressSurface;
class Game3DStage;
class MetricPill;

namespace frame {
    class FrameTitleBar;
    class ElidedLabel;
}

// One visit to one game. The frame owns the game's session for the length of the visit and sends every
// command to it; it keeps no game state of its own. The game view is kept under its key (game id, level,
// restart count, difficulty and mode) and replaced only when that key changes.
class GameScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNarrowBelow = 560;
    static constexpr int kNarrowBarHeight = 98;
    static constexpr int kWideBarHeight = 60;

    // `dailyDate` and `dailySeed` are the route's query values; both present means a daily-challenge run.
    // `scheduler` drives the session's clock (Qt timers when empty; tests pass a hand-driven one).
    GameScaffold(AppContainer& container, GameModulePtr module, std::optional<QString> dailyDate,
        std::optional<qint64> dailySeed, QWidget* parent = nullptr, std::shared_ptr<SessionScheduler> scheduler = {});
    ~GameScaffold() override;

    // Draws the icons a frame shows as it opens (its bar's buttons and chips, the score pills, the guide's
    // bulb) into the icon cache ahead of the first game, one an event-loop turn while `context` lives, so no
    // turn holds the screen shown meanwhile for long; last, the fonts and glyphs of a result card.
    // `devicePixelRatio` is the window's.
    static void prepareIcons(QObject* context, qreal devicePixelRatio);

    enum class Control { exit, levelChip, difficulty, share, rules, restart, sound, pause };
    enum class Metric { score, best, time };

    // What tests and the shell may look at.
    GameSessionController& session() const { return *session_; }
    const GameModulePtr& module() const { return module_; }
    bool isNarrow() const;
    QWidget* titleBar() const;
    // Null when the control is left out (level chip and difficulty in a daily run).
    CartoonPressSurface* control(Control control) const;
    MetricPill* metric(Metric metric) const;
    QString titleText() const;
    QString levelChipText() const;
    QString difficultyText() const;
    bool soundShownMuted() const;
    bool pauseShowsPlay() const;
    Game3DStage* stage() const { return stage_; }
    QWidget* gameView() const { return gameView_; }
    QString gameViewKey() const { return gameViewKey_; }
    QString stageKey() const;
    QWidget* captureBoundary() const { return captureBoundary_; }
    frame::OverlayCard* overlayCard() const { return card_; }
    frame::QuickGuideBanner* guideBanner() const { return guide_; }
    frame::LevelMapSheet* levelMap() const { return levelMap_; }
    frame::RulesDialog* rulesDialog() const { return rules_; }
    frame::DifficultyMenu* difficultyMenu() const { return difficultyMenu_; }

    // The animation clock of the cards, pills and stage made from now on (tests drive it by hand).
    void setClock(const Clock& clock);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleBar();
    void arrangeTitleBar();
    void fitChips(bool textsChanged);
    void buildBody();
    // Everything that follows the session: pills, chips, the overlays, the game view and the stage.
    void refresh();
    void refreshSound();
    void refreshOverlay();
    void refreshGameView();
    void refreshDesignSize();
    void fitPictureCache();
    void applyDark();
    void leaveRoute();
    void playTap();
    void openDifficultyMenu();
    void openLevelMap();
    void openRules();
    void checkFirstTimeGuide();
    void dismissQuickGuide();
    void openSharePoster(bool fromResult);
    void pressSound();
    void pressPause();
    bool dark() const;
    bool keysInGame() const;
    void discard(QWidget* widget);

    AppContainer& container_;
    GameModulePtr module_;
    GameSessionPtr session_;
    ListenerList::ListenerId sessionListener_ = 0;
    int audioListener_ = 0;
    const Clock* clock_ = &systemClock();
    bool showQuickGuide_ = false;
    std::optional<bool> narrow_;

    frame::FrameTitleBar* titleBar_ = nullptr;
    CartoonPressSurface* exit_ = nullptr;
    frame::ElidedLabel* title_ = nullptr;
    CartoonPressSurface* levelChip_ = nullptr;
    CartoonPressSurface* difficulty_ = nullptr;
    CartoonPressSurface* share_ = nullptr;
    CartoonPressSurface* rulesButton_ = nullptr;
    CartoonPressSurface* restart_ = nullptr;
    CartoonPressSurface* sound_ = nullptr;
    CartoonPressSurface* pause_ = nullptr;
    QWidget* body_ = nullptr;
    MetricPill* scorePill_ = nullptr;
    MetricPill* bestPill_ = nullptr;
    MetricPill* timePill_ = nullptr;
    QWidget* gameArea_ = nullptr;
    QWidget* captureBoundary_ = nullptr;
    Game3DStage* stage_ = nullptr;
    QWidget* viewHolder_ = nullptr;
    QWidget* discarded_ = nullptr;
    QPointer<QWidget> gameView_;
    QString gameViewKey_;
    bool stageStarted_ = false;
    QPointer<frame::OverlayCard> card_;
    enum class CardKind { none, pause, result } cardKind_ = CardKind::none;
    QPointer<frame::QuickGuideBanner> guide_;
    QPointer<frame::LevelMapSheet> levelMap_;
    QPointer<frame::RulesDialog> rules_;
    QPointer<frame::DifficultyMenu> difficultyMenu_;
    int shownLevel_ = 0;
    bool compactChips_ = false;
    std::optional<GameDifficulty> shownDifficulty_;
    std::optional<bool> shownMuted_;
    std::optional<bool> shownPlay_;
};

} // namespace tavlorin
