// The common frame around every game.
#include "shared/frame/game_scaffold.h"

#include "core/providers/app_container.h"
#include "core/share/share_copy.h"
#include "l10n/app_localizations.h"
#include "shared/frame/difficulty_menu.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/frame/level_map.h"
#include "shared/frame/overlay_card.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/frame_glyphs.h"
#include "shared/share/share_poster_widget.h"
#include "shared/share/share_sheet.h"
#include "shared/widgets/frame_controls.h"
#include "shared/stage/game_3d_stage.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <iterator>

namespace tavlorin {

namespace frame {

    // The title bar's background; its controls are laid out by the frame.
    class FrameTitleBar : public QWidget {
    public:
        using QWidget::QWidget;
        bool dark = false;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            QLinearGradient gradient(0, 0, width(), 0);
            gradient.setColorAt(0, argb(dark ? 0xFF1E1B4B : 0xFF6366F1));
            gradient.setColorAt(1, argb(dark ? 0xFF312E81 : 0xFF3B82F6));
            p.fillRect(rect(), gradient);
            p.fillRect(QRectF(0, height() - 3, width(), 3), frameInk());
        }
    };

    // One line of text cut with an ellipsis; it takes whatever width its row leaves.
    class ElidedLabel : public QWidget {
    public:
        explicit ElidedLabel(QWidget* parent)
            : QWidget(parent)
        {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            setFont(cartoonFont(18, QFont::Black));
        }
        void setText(const QString& text)
        {
            if (text == text_)
                return;
            text_ = text;
            update();
        }
        const QString& text() const { return text_; }
        QSize sizeHint() const override { return QSize(80, fontMetrics().height()); }
        QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setPen(Qt::white);
            // The title starts beside the exit button: on the right in a mirrored bar, whatever script the
            // title is written in (a Latin title would otherwise start on the left, away from it).
            const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(rect(), start | Qt::AlignAbsolute | Qt::AlignVCenter, fontMetrics().elidedText(text_, Qt::ElideRight, width()));
        }

    private:
        QString text_;
    };

    // The game area: every child fills it; later children lie on top.
    class GameArea : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            for (QObject* child : children())
                if (auto* w = qobject_cast<QWidget*>(child))
                    w->setGeometry(rect());
        }
    };

    namespace {
        const auto& texts() { return l10n::AppLocalizations::of(); }

        QString difficultyName(GameDifficulty difficulty) { return QString::fromUtf8(enumName(difficulty).data(), qsizetype(enumName(difficulty).size())); }

        // A chip of the title bar: its icon, its words and a drop-down arrow. A compact chip leaves the icon
        // out and sets its words smaller, for a narrow bar whose language's words would not fit beside the
        // buttons.
        PressContent chipContent(const QString& leadingIcon, const QString& text, const QColor& ink, bool compact)
        {
            const QFont font = cartoonFont(compact ? 12 : 14, QFont::Black);
            const QFontMetricsF metrics(font);
            const double textWidth = std::ceil(metrics.horizontalAdvance(text));
            const double lead = compact ? 0 : 20;
            return { [=](QPainter& p, const QRectF& box) {
                        if (!compact)
                            paintMaterialIcon(p, QRectF(box.left(), box.center().y() - 8, 16, 16), leadingIcon, ink);
                        p.setFont(font);
                        p.setPen(ink);
                        p.drawText(QRectF(box.left() + lead, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
                        paintMaterialIcon(p, QRectF(box.right() - 16, box.center().y() - 8, 16, 16), QStringLiteral("round/arrow_drop_down"), ink);
                    },
                QSizeF(lead + textWidth + 20, std::max(18.0, std::ceil(metrics.height()))) };
        }
    }

} // namespace frame

using namespace frame;

namespace {
    constexpr QRgb kSoundOnFill = 0xFFDBEAFE;
    constexpr QRgb kSoundOffFill = 0xFFFEE2E2;

    PressContent speakerContent(bool muted)
    {
        const SpeakerGlyph glyph { muted, argb(muted ? kRed : kBlue) };
        return { [glyph](QPainter& p, const QRectF& box) { glyph.paint(p, box); }, QSizeF(20, 20) };
    }

    IconButtonOptions iconOptions(const QString& icon, QRgb bg)
    {
        return { argb(bg), std::nullopt, roundIcon(icon), frameInk() };
    }

    // The exit arrow points the way back, which is to the right in a mirrored bar.
    PressContent exitArrow()
    {
        const PressContent arrow = PressContent::icon(roundIcon(QStringLiteral("arrow_back")), 20, frameInk());
        return { [arrow](QPainter& p, const QRectF& box) {
                    const auto* button = dynamic_cast<const QWidget*>(p.device());
                    if (!button || button->layoutDirection() != Qt::RightToLeft) {
                        arrow.paint(p, box);
                        return;
                    }
                    p.save();
                    p.translate(2 * box.center().x(), 0);
                    p.scale(-1, 1);
                    arrow.paint(p, box);
                    p.restore();
                },
            arrow.size };
    }
}

GameScaffold::GameScaffold(AppContainer& container, GameModulePtr module, std::optional<QString> dailyDate,
    std::optional<qint64> dailySeed, QWidget* parent, std::shared_ptr<SessionScheduler> scheduler)
    : QWidget(parent)
    , container_(container)
    , module_(std::move(module))
{
    setObjectName(QStringLiteral("gameScaffold"));
    // Life cycle: the music follows whether the application is in the foreground.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState state) { container_.gameAudio().setAppActive(state == Qt::ApplicationActive); });

    const QString gameId = module_->metadata().id;
    GameSessionOptions options;
    options.gameId = gameId;
    options.dailyDate = std::move(dailyDate);
    options.dailySeed = dailySeed;
    // Read at every seeding, so a newer catalogue applies to the next level without reopening the game.
    options.levelSeedOffset = [&container, id = gameId.toStdString()](int level) {
        const auto entry = container.remoteCatalog().state().levelOverrideFor(id, level);
        return entry && entry->seedOffset ? int(*entry->seedOffset) : 0;
    };
    session_ = GameSessionController::create(std::move(options), container_.sessionStorage(), container_.sessionAudio(), std::move(scheduler));
    container_.gameAudio().enterGame();

    buildTitleBar();
    buildBody();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar_);
    column->addWidget(body_, 1);
    arrangeTitleBar();

    sessionListener_ = session_->addListener([this] {
        // The player's first input started play: the guide goes as if its button had been pressed.
        if (guide_ && !session_->guideShown())
            dismissQuickGuide();
        refresh();
    });
    audioListener_ = container_.gameAudio().addListener([this] { refreshSound(); });
    connect(&container_, &AppContainer::darkThemeChanged, this, [this] { applyDark(); });
    qApp->installEventFilter(this);
    setFocusProxy(stage_);
    applyDark();
    refresh();
    refreshSound();
    QTimer::singleShot(0, this, [this] { checkFirstTimeGuide(); });
}

GameScaffold::~GameScaffold()
{
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    session_->removeListener(sessionListener_);
    container_.gameAudio().removeListener(audioListener_);
    container_.gameAudio().leaveGame();
    session_->dispose();
    // The game views unsubscribe from the session as they go, so they go while it still exists, together
    // with any view that was only scheduled for deletion.
    setFocusProxy(nullptr);
    delete stage_;
    delete discarded_;
}

bool GameScaffold::dark() const { return container_.isDarkTheme(); }

void GameScaffold::playTap() { session_->audio().playTap(); }

namespace {
    struct OpeningIcon {
        const char* name;
        int size; // 0: the 48 px black picture that roundIcon gives the controls, which tint it themselves
        QRgb color;
    };
    // What buildTitleBar, buildBody, the chips and the quick guide draw on a game's first frame.
    constexpr OpeningIcon kOpeningIcons[] = {
        { "arrow_back", 0, 0 }, { "share", 0, 0 }, { "question_mark", 0, 0 }, { "refresh", 0, 0 }, { "pause", 0, 0 },
        { "bolt", 0, 0 }, { "emoji_events", 0, 0 }, { "timer", 0, 0 }, { "star", 16, ink::frame },
        { "tune", 16, ink::frame }, { "arrow_drop_down", 16, ink::frame }, { "lightbulb", 22, kOrange },
    };

    // A result card with every text a result card can show in this language, and all three stars.
    OverlayCardConfig sampleResultCard()
    {
        const auto& t = texts();
        OverlayCardConfig config;
        config.title = qtext(t.gameYouWin()) + QLatin1Char(' ') + qtext(t.gameOver());
        config.subtitle = qtext(t.gameLevel()) + QStringLiteral(" 0123456789  •  ") + qtext(t.gameScore())
            + QStringLiteral(": ") + qtext(t.gameBest()) + QStringLiteral(": ");
        config.stars = 3;
        config.primaryLabel = qtext(t.levelNext()) + QLatin1Char(' ') + qtext(t.gameRestart());
        config.onPrimary = [] {};
        config.secondaryLabel = qtext(t.gameExit());
        config.onSecondary = [] {};
        config.shareLabel = QStringLiteral("📤 ") + qtext(ShareCopy::of(l10n::Locale::parse(t.localeName())).sheetTitle);
        config.onShare = [] {};
        return config;
    }

    void prepareIconsFrom(QPointer<QObject> context, std::size_t index, qreal devicePixelRatio)
    {
        if (!context || index > std::size(kOpeningIcons))
            return;
        // Last, on a turn of its own: the fonts and glyphs of the card a game ends with.
        if (index == std::size(kOpeningIcons)) {
            OverlayCard::prepare(sampleResultCard(), devicePixelRatio);
            return;
        }
        const OpeningIcon& icon = kOpeningIcons[index];
        const QString name = QLatin1String(icon.name);
        if (icon.size == 0)
            roundIcon(name);
        else
            materialIcon(QStringLiteral("round/") + name, icon.size, argb(icon.color), devicePixelRatio);
        QTimer::singleShot(0, context, [context, index, devicePixelRatio] { prepareIconsFrom(context, index + 1, devicePixelRatio); });
    }
}

void GameScaffold::prepareIcons(QObject* context, qreal devicePixelRatio) { prepareIconsFrom(context, 0, devicePixelRatio); }

void GameScaffold::discard(QWidget* widget)
{
    // Widgets are removed from inside their own handlers (a card's button, the guide's pill): hide now,
    // delete once the event that runs here is over.
    if (!widget)
        return;
    widget->hide();
    // A child deleted marks its place in its parent to be painted again, hidden or not: a frame after the
    // next game view or card was painted there whole, it would be painted whole again. Kept under a hidden
    // parent until then, it goes without a trace.
    if (!discarded_) {
        discarded_ = new QWidget(this);
        discarded_->hide();
    }
    widget->setParent(discarded_);
    widget->deleteLater();
}

void GameScaffold::setClock(const Clock& clock)
{
    clock_ = &clock;
    for (MetricPill* pill : { scorePill_, bestPill_, timePill_ })
        pill->setClock(clock);
    stage_->setClock(clock);
}

void GameScaffold::buildTitleBar()
{
    titleBar_ = new FrameTitleBar(this);
    // The one-row bar needs more room than the narrow width it gives way to; it must not hold the frame
    // wider than that, or the frame could never become narrow.
    titleBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const auto& t = texts();
    exit_ = cartoonIconBtn([this] { playTap(); leaveRoute(); }, qtext(t.gameExit()), { Qt::white, exitArrow(), {}, frameInk() }, titleBar_);
    title_ = new ElidedLabel(titleBar_);
    if (!session_->isDaily()) {
        PressSurfaceStyle chip;
        chip.color = argb(kYellow);
        chip.insets = QMarginsF(12, 5, 12, 5);
        levelChip_ = new CartoonPressSurface(PressContent {}, chip, [this] { playTap(); openLevelMap(); }, titleBar_);
        PressSurfaceStyle menu;
        menu.color = Qt::white;
        menu.insets = QMarginsF(10, 5, 8, 5);
        difficulty_ = new CartoonPressSurface(PressContent {}, menu, [this] { openDifficultyMenu(); }, titleBar_);
    }
    share_ = cartoonIconBtn([this] { openSharePoster(false); }, QString(), iconOptions(QStringLiteral("share"), 0xFFFFFFFF), titleBar_);
    rulesButton_ = cartoonIconBtn([this] { playTap(); openRules(); }, qtext(t.gameRules()), iconOptions(QStringLiteral("question_mark"), 0xFFBAE6FD), titleBar_);
    restart_ = cartoonIconBtn([this] { playTap(); session_->restart(); }, qtext(t.gameRestart()), iconOptions(QStringLiteral("refresh"), 0xFFBBF7D0), titleBar_);
    sound_ = cartoonIconBtn([this] { pressSound(); }, qtext(t.settingsAudio()), { argb(kSoundOnFill), speakerContent(false), {}, {} }, titleBar_);
    pause_ = cartoonIconBtn([this] { pressPause(); }, qtext(t.gamePause()), iconOptions(QStringLiteral("pause"), kYellow), titleBar_);
}

bool GameScaffold::isNarrow() const { return width() < kNarrowBelow; }

void GameScaffold::arrangeTitleBar()
{
    const bool narrow = isNarrow();
    if (narrow_ == narrow)
        return;
    narrow_ = narrow;
    delete titleBar_->layout();
    titleBar_->setFixedHeight(narrow ? kNarrowBarHeight : kWideBarHeight);
    auto* rows = new QVBoxLayout(titleBar_);
    rows->setContentsMargins(8, 4, 8, 6);
    rows->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    rows->addStretch();
    rows->addLayout(first);
    auto add = [](QHBoxLayout* row, QWidget* w) {
        if (w)
            row->addWidget(w, 0, Qt::AlignVCenter);
    };
    add(first, exit_);
    first->addSpacing(6);
    first->addWidget(title_, 1);
    if (narrow) {
        add(first, sound_);
        add(first, pause_);
        auto* second = new QHBoxLayout;
        second->setSpacing(6);
        rows->addLayout(second);
        add(second, levelChip_);
        add(second, difficulty_);
        second->addStretch(1);
        add(second, share_);
        add(second, rulesButton_);
        add(second, restart_);
    } else {
        add(first, levelChip_);
        first->addSpacing(levelChip_ ? 6 : 0);
        add(first, difficulty_);
        first->addSpacing(difficulty_ ? 4 : 0);
        add(first, share_);
        add(first, rulesButton_);
        add(first, restart_);
        add(first, sound_);
        add(first, pause_);
    }
    rows->addStretch();
}

void GameScaffold::buildBody()
{
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);
    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(8);
    const auto& t = texts();
    scorePill_ = new MetricPill(qtext(t.gameScore()), QStringLiteral("0"), argb(kOrange), roundIcon(QStringLiteral("bolt")), true, body_);
    bestPill_ = new MetricPill(qtext(t.gameBest()), QStringLiteral("0"), argb(kBlue), roundIcon(QStringLiteral("emoji_events")), true, body_);
    timePill_ = new MetricPill(qtext(t.gameTime()), formatDuration(0), argb(kGreen), roundIcon(QStringLiteral("timer")), false, body_);
    for (MetricPill* pill : { scorePill_, bestPill_, timePill_ }) {
        // Equal thirds at any width: a long label is cut rather than widening the frame.
        pill->setSizePolicy(QSizePolicy::Ignored, pill->sizePolicy().verticalPolicy());
        metrics->addWidget(pill, 1);
    }
    column->addLayout(metrics);

    gameArea_ = new GameArea(body_);
    captureBoundary_ = new QWidget(gameArea_);
    captureBoundary_->setObjectName(QStringLiteral("stageCapture"));
    auto* boundaryLayout = new QVBoxLayout(captureBoundary_);
    boundaryLayout->setContentsMargins(0, 0, 0, 0);
    stage_ = new Game3DStage(captureBoundary_);
    // The stage fills the page under the game view itself, in the pass that draws the view.
    stage_->setBackdrop(pageColor(dark()));
    boundaryLayout->addWidget(stage_);
    // The views come and go inside one holder, so that a replaced view can wait for its deletion without
    // the stage having to let go of what it shows.
    viewHolder_ = new QWidget;
    viewHolder_->setAttribute(Qt::WA_TranslucentBackground);
    auto* holderLayout = new QVBoxLayout(viewHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    stage_->setChild(viewHolder_);
    column->addWidget(gameArea_, 1);
    // The effects may spill over the whole frame; a pause or result card stands above them.
    stage_->setEffectsHost(this, [this] {
        return card_ && card_->isVisible() ? QRegion(QRect(card_->mapTo(this, QPoint(0, 0)), card_->size())) : QRegion();
    });
}

QWidget* GameScaffold::titleBar() const { return titleBar_; }

CartoonPressSurface* GameScaffold::control(Control control) const
{
    switch (control) {
    case Control::exit:
        return exit_;
    case Control::levelChip:
        return levelChip_;
    case Control::difficulty:
        return difficulty_;
    case Control::share:
        return share_;
    case Control::rules:
        return rulesButton_;
    case Control::restart:
        return restart_;
    case Control::sound:
        return sound_;
    case Control::pause:
        return pause_;
    }
    return nullptr;
}

MetricPill* GameScaffold::metric(Metric metric) const
{
    switch (metric) {
    case Metric::score:
        return scorePill_;
    case Metric::best:
        return bestPill_;
    case Metric::time:
        return timePill_;
    }
    return nullptr;
}

QString GameScaffold::titleText() const { return title_->text(); }

QString GameScaffold::levelChipText() const
{
    return qtext(texts().gameLevel()) + QLatin1Char(' ') + QString::number(session_->currentLevel());
}

QString GameScaffold::difficultyText() const { return DifficultyMenu::label(session_->difficulty()); }

QString GameScaffold::stageKey() const
{
    return session_->gameId() + QStringLiteral("_lv_") + QString::number(session_->currentLevel());
}

bool GameScaffold::soundShownMuted() const
{
    const GameAudio& audio = container_.gameAudio();
    return audio.muted() || (!audio.sfxEnabled() && !audio.bgmEnabled());
}

bool GameScaffold::pauseShowsPlay() const { return session_->status() == GameSessionStatus::paused; }

void GameScaffold::refresh()
{
    const GameSessionController& s = *session_;
    const auto& t = texts();
    title_->setText(qtext(t.resolveKey(module_->metadata().titleKey.toStdString())));
    scorePill_->setValue(QString::number(s.score()));
    bestPill_->setValue(QString::number(s.bestScore()));
    timePill_->setValue(formatDuration(s.elapsedSeconds()));
    if (levelChip_ && shownLevel_ != s.currentLevel()) {
        shownLevel_ = s.currentLevel();
        fitChips(true);
    }
    if (difficulty_ && shownDifficulty_ != s.difficulty()) {
        shownDifficulty_ = s.difficulty();
        fitChips(true);
        difficulty_->setTooltipText(difficultyText());
    }
    share_->setTooltipText(qtext(ShareCopy::of(l10n::Locale::parse(t.localeName())).sheetTitle));
    if (shownPlay_ != pauseShowsPlay()) {
        shownPlay_ = pauseShowsPlay();
        pause_->setContent(PressContent::icon(roundIcon(*shownPlay_ ? QStringLiteral("play_arrow") : QStringLiteral("pause")), 20, frameInk()));
    }
    // The view waits for the stored stars, which may move the session on to a later level: built at level 1
    // first, a won game's view would be built twice as it opens.
    if (s.progressLoaded()) {
        refreshGameView();
        stage_->onSessionChanged({ int(s.score()), s.restartNonce(), s.currentLevel(), s.status() == GameSessionStatus::won });
        stage_->setStageKey(stageKey());
    }
    refreshOverlay();
}

void GameScaffold::refreshSound()
{
    const bool muted = soundShownMuted();
    if (shownMuted_ == muted)
        return;
    shownMuted_ = muted;
    sound_->setContent(speakerContent(muted));
    sound_->setFillColor(argb(muted ? kSoundOffFill : kSoundOnFill));
}

void GameScaffold::pressSound()
{
    const bool unmute = soundShownMuted();
    container_.gameAudio().setMuted(!unmute);
    if (unmute)
        playTap();
}

void GameScaffold::pressPause()
{
    playTap();
    if (session_->status() == GameSessionStatus::playing)
        session_->pause();
    else if (session_->status() == GameSessionStatus::paused)
        session_->resume();
}

void GameScaffold::refreshGameView()
{
    const GameSessionController& s = *session_;
    const QString key = s.gameId() + QStringLiteral("_lv_") + QString::number(s.currentLevel()) + QStringLiteral("_r_")
        + QString::number(s.restartNonce()) + QStringLiteral("_d_") + difficultyName(s.difficulty()) + QStringLiteral("_m_")
        + QString::fromUtf8(enumName(s.mode()).data(), qsizetype(enumName(s.mode()).size()));
    if (key == gameViewKey_)
        return;
    gameViewKey_ = key;
    if (gameView_) {
        viewHolder_->layout()->removeWidget(gameView_);
        discard(gameView_);
    }
    GameBuildContext context;
    context.parent = viewHolder_;
    context.isDark = dark();
    context.localeCode = qtext(texts().localeName());
    context.resolveText = [](const QString& key) { return qtext(l10n::AppLocalizations::of().resolveKey(key.toStdString())); };
    gameView_ = module_->buildGame(context, *session_);
    // Sized for its design before it is shown: shown first, a view that is shrunk to fit would be painted at
    // the stage's size and again at its own, a frame later and into memory the stage has not used yet.
    refreshDesignSize();
    if (gameView_) {
        gameView_->setParent(viewHolder_);
        viewHolder_->layout()->addWidget(gameView_);
        gameView_->show();
        gameView_->setFocus(Qt::OtherFocusReason);
        // Shown, the view posts itself a repaint of all of it, which would reach the stage only after the
        // scene's first paint and have the view painted whole a second time a frame later: it goes now.
        QCoreApplication::sendPostedEvents(gameView_, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(viewHolder_, QEvent::UpdateRequest);
    }
    if (!stageStarted_) {
        stageStarted_ = true;
        stage_->start({ int(s.score()), s.restartNonce(), s.currentLevel(), s.status() == GameSessionStatus::won });
    }
}

void GameScaffold::refreshOverlay()
{
    const GameSessionController& s = *session_;
    const GameSessionStatus status = s.status();
    const CardKind kind = status == GameSessionStatus::paused ? CardKind::pause
        : status == GameSessionStatus::playing                 ? CardKind::none
                                                               : CardKind::result;
    // The card takes the keys from the game while it shows (when the game had them) and gives them back.
    const bool keysHere = keysInGame();
    if (kind != cardKind_ && card_) {
        setFocusProxy(stage_);
        discard(card_);
        card_ = nullptr;
        if (keysHere)
            setFocus(Qt::OtherFocusReason);
    }
    cardKind_ = kind;
    if (kind == CardKind::none)
        return;
    const auto& t = texts();
    OverlayCardConfig config;
    if (kind == CardKind::pause) {
        config.title = qtext(t.gamePausedTitle());
        config.primaryLabel = qtext(t.gameResume());
        config.onPrimary = [this] { session_->resume(); };
        config.secondaryLabel = qtext(t.gameRestart());
        config.onSecondary = [this] { session_->restart(); };
    } else {
        const bool won = status == GameSessionStatus::won;
        const bool nextOffered = won && !s.isDaily() && s.currentLevel() < GameSessionController::maxLevel;
        config.title = qtext(won ? t.gameYouWin() : t.gameOver());
        config.subtitle = qtext(t.gameLevel()) + QLatin1Char(' ') + QString::number(s.currentLevel()) + QStringLiteral("  •  ")
            + qtext(t.gameScore()) + QStringLiteral(": ") + QString::number(s.score());
        // A best that could not be stored is not one the player keeps; the storage notice says why.
        if (!s.resultNotStored())
            *config.subtitle += QStringLiteral("  •  ") + qtext(t.gameBest()) + QStringLiteral(": ") + QString::number(s.bestScore());
        config.stars = won ? s.lastEarnedStars() : 0;
        if (nextOffered) {
            config.primaryLabel = qtext(t.levelNext());
            config.onPrimary = [this] { session_->nextLevel(); };
            config.secondaryLabel = qtext(t.gameRestart());
            config.onSecondary = [this] { session_->restart(); };
        } else {
            config.primaryLabel = qtext(t.gameRestart());
            config.onPrimary = [this] { session_->restart(); };
            config.secondaryLabel = qtext(t.gameExit());
            config.onSecondary = [this] { leaveRoute(); };
        }
        config.shareLabel = QStringLiteral("📤 ") + qtext(ShareCopy::of(l10n::Locale::parse(t.localeName())).sheetTitle);
        config.onShare = [this] { openSharePoster(true); };
    }
    if (card_) {
        card_->setConfig(std::move(config));
        return;
    }
    card_ = new OverlayCard(std::move(config), dark(), *clock_, gameArea_);
    card_->setGeometry(gameArea_->rect());
    card_->show();
    card_->raise();
    // A press held from the game is the card's now: left leaning, the view beneath would be projected
    // again at every move of it.
    stage_->cancelPointer();
    // The frame's dialogs give the focus back to the frame as they close: to the card while there is one.
    setFocusProxy(card_);
    if (keysHere)
        card_->setFocus(Qt::OtherFocusReason);
}

// Whether the keys go to the game or its card, rather than to a dialog of the frame or nowhere in it.
bool GameScaffold::keysInGame() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const auto within = [focus](const QWidget* widget) { return widget && (widget == focus || widget->isAncestorOf(focus)); };
    if (within(rules_) || within(levelMap_) || within(difficultyMenu_))
        return false;
    return within(this) || within(viewHolder_);
}

void GameScaffold::leaveRoute()
{
    AppRouter& router = container_.router();
    if (router.canPop())
        router.pop();
}

void GameScaffold::openDifficultyMenu()
{
    if (difficultyMenu_ || !difficulty_)
        return;
    const QPoint anchor = difficulty_->mapTo(this, QPoint(0, 0));
    difficultyMenu_ = new DifficultyMenu(session_->difficulty(), anchor, dark(),
        [this](GameDifficulty choice) {
            playTap();
            session_->setDifficulty(choice);
        },
        [this] {
            discard(difficultyMenu_);
            difficultyMenu_ = nullptr;
            setFocus();
        },
        this);
    difficultyMenu_->show();
    difficultyMenu_->raise();
    difficultyMenu_->setFocus();
}

void GameScaffold::openLevelMap()
{
    if (levelMap_)
        return;
    LevelMapData data { session_->levelStars(), session_->currentLevel(), session_->highestUnlockedLevel() };
    levelMap_ = new LevelMapSheet(std::move(data), dark(),
        [this](int level) {
            discard(levelMap_);
            levelMap_ = nullptr;
            setFocus();
            session_->setLevel(level);
        },
        [this] {
            discard(levelMap_);
            levelMap_ = nullptr;
            setFocus();
        },
        this);
    levelMap_->show();
    levelMap_->raise();
    levelMap_->setFocus();
}

void GameScaffold::openRules()
{
    if (rules_)
        return;
    session_->pause();
    QStringList lines;
    for (const QString& key : module_->ruleKeys())
        lines << qtext(texts().resolveKey(key.toStdString()));
    rules_ = new RulesDialog(lines, dark(),
        [this] {
            discard(rules_);
            rules_ = nullptr;
            setFocus();
            if (session_->status() == GameSessionStatus::paused)
                session_->resume();
        },
        this);
    rules_->show();
    rules_->raise();
    rules_->setFocus();
}

void GameScaffold::checkFirstTimeGuide()
{
    bool seen = true;
    try {
        seen = guideSeen(container_.sharedPreferences(), module_->metadata().id);
    } catch (const std::exception&) {
        // No preference store: the banner stays hidden.
    }
    if (seen)
        return;
    showQuickGuide_ = true;
    const QStringList rules = module_->ruleKeys();
    if (rules.isEmpty() || guide_)
        return;
    guide_ = new QuickGuideBanner(qtext(texts().resolveKey(rules.first().toStdString())), [this] { dismissQuickGuide(); }, dark(), body_);
    static_cast<QVBoxLayout*>(body_->layout())->insertWidget(1, guide_);
    session_->setGuideShown(true);
}

void GameScaffold::dismissQuickGuide()
{
    showQuickGuide_ = false;
    if (guide_) {
        body_->layout()->removeWidget(guide_);
        discard(guide_);
        guide_ = nullptr;
    }
    // "Start Playing" starts a game that waits for the player, and one that waits for the guide to go.
    session_->beginPlay();
    session_->setGuideShown(false);
    try {
        markGuideSeen(container_.sharedPreferences(), module_->metadata().id);
    } catch (const std::exception&) {
        // Unwritten, the banner simply returns on the next visit.
    }
}

void GameScaffold::openSharePoster(bool fromResult)
{
    playTap();
    // The capture runs once the press is over; a frame closed before then shows no sheet.
    QTimer::singleShot(0, this, [this, fromResult] {
        const auto& t = texts();
        const l10n::Locale locale = l10n::Locale::parse(t.localeName());
        const GameMetadata meta = module_->metadata();
        std::optional<QByteArray> png = captureRepaintBoundaryPng(captureBoundary_);
        const GameSessionController& s = *session_;
        const bool won = s.status() == GameSessionStatus::won;
        SharePayload payload;
        payload.contentType = fromResult ? ShareContentType::result : ShareContentType::liveBattle;
        payload.title = t.resolveKey(meta.titleKey.toStdString());
        payload.subtitle = t.resolveKey(meta.descriptionKey.toStdString());
        payload.link = SharePayload::seoUrlForLocale(locale, std::nullopt, meta.id.toStdString());
        payload.gameId = meta.id.toStdString();
        payload.gradientColors = { 0xFF6366F1, 0xFFEC4899 };
        payload.score = int(s.score());
        payload.level = s.currentLevel();
        if (fromResult && won)
            payload.stars = s.lastEarnedStars();
        if (fromResult)
            payload.won = won;
        payload.isNewBest = !s.resultNotStored() && s.score() >= 1 && s.score() >= s.bestScore();
        if (png)
            payload.imageBytes = std::vector<std::uint8_t>(png->begin(), png->end());
        showSharePosterSheet(this, std::move(payload), { container_.messenger(), locale, dark() });
    });
}

void GameScaffold::applyDark()
{
    const bool isDark = dark();
    titleBar_->dark = isDark;
    titleBar_->update();
    stage_->setBackdrop(pageColor(isDark));
    for (MetricPill* pill : { scorePill_, bestPill_, timePill_ })
        pill->setDark(isDark);
    if (card_)
        card_->setDark(isDark);
    if (guide_)
        guide_->setDark(isDark);
    // The game keeps running: its view is told rather than rebuilt.
    if (gameView_)
        gameView_->setProperty(kGameViewDarkProperty, isDark);
    update();
}

void GameScaffold::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), pageColor(dark()));
}

void GameScaffold::fitPictureCache() { fitPictureCacheToWindow(size(), devicePixelRatioF()); }

void GameScaffold::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window moved to a screen of another pixel ratio keeps its size: its pictures change size all the same.
    if (QWindow* handle = window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &GameScaffold::fitPictureCache, Qt::UniqueConnection);
    fitPictureCache();
}

// The narrow bar's second row holds both chips beside three buttons; in a language with long words they
// would run under the buttons, so they turn compact where their full width does not fit.
void GameScaffold::fitChips(bool textsChanged)
{
    if (!levelChip_ || !difficulty_)
        return;
    const QString level = levelChipText(), difficulty = difficultyText();
    bool compact = false;
    if (isNarrow()) {
        const auto full = [](CartoonPressSurface* chip, const QString& icon, const QString& text) {
            const double shown = chip->sizeHint().width() - chip->contentWidth();
            return shown + chipContent(icon, text, frameInk(), false).size.width();
        };
        double row = full(levelChip_, QStringLiteral("round/star"), level) + full(difficulty_, QStringLiteral("round/tune"), difficulty);
        for (QWidget* button : { static_cast<QWidget*>(share_), static_cast<QWidget*>(rulesButton_), static_cast<QWidget*>(restart_) })
            row += button->sizeHint().width();
        // The bar's side margins and the spacing between the row's five controls.
        row += 2 * 8 + 4 * 6;
        compact = row > width();
    }
    if (!textsChanged && compactChips_ == compact)
        return;
    compactChips_ = compact;
    levelChip_->setContent(chipContent(QStringLiteral("round/star"), level, frameInk(), compact));
    difficulty_->setContent(chipContent(QStringLiteral("round/tune"), difficulty, frameInk(), compact));
}

void GameScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitPictureCache();
    arrangeTitleBar();
    fitChips(false);
    for (QWidget* overlay : { static_cast<QWidget*>(levelMap_.data()), static_cast<QWidget*>(rules_.data()),
             static_cast<QWidget*>(difficultyMenu_.data()) })
        if (overlay)
            overlay->setGeometry(rect());
}

void GameScaffold::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        shownLevel_ = 0;
        shownDifficulty_.reset();
        refresh();
    }
}

// The design size is declared by the game view or a widget inside it (a view may wrap the one that lays
// out its board).
void GameScaffold::refreshDesignSize()
{
    QSizeF size;
    bool shrinks = false;
    if (gameView_) {
        QList<QWidget*> widgets { gameView_.data() };
        widgets += gameView_->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            const QVariant value = widget->property(kViewDesignSizeProperty);
            if (value.isValid()) {
                size = value.toSizeF();
                shrinks = widget->property(kViewDesignShrinksProperty).toBool();
                break;
            }
        }
    }
    stage_->setDesignSize(size, shrinks);
}

// Any press over the body may be the gesture the platform needs before music can start. The event is
// only looked at, never taken.
bool GameScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange && gameView_
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kViewDesignSizeProperty) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == gameView_ || gameView_->isAncestorOf(widget)))
            refreshDesignSize();
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == body_ || body_->isAncestorOf(widget)))
            container_.gameAudio().unlockAndStartBgm();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavlorin
