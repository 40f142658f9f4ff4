// The life cycle shared by the game views that build a fresh engine per restart.
#include "games/common/ui/fresh_engine_game_view.h"

#include "core/storage/future_continuations.h"

#include <QtCore/QEvent>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <map>

namespace tavlorin {

games::Difficulty engineDifficulty(GameDifficulty difficulty)
{
    switch (difficulty) {
    case GameDifficulty::easy:
        return games::Difficulty::easy;
    case GameDifficulty::normal:
        return games::Difficulty::normal;
    case GameDifficulty::hard:
        return games::Difficulty::hard;
    case GameDifficulty::expert:
        break;
    }
    return games::Difficulty::expert;
}

games::Direction engineDirection(GameDirection direction)
{
    switch (direction) {
    case GameDirection::up:
        return games::Direction::up;
    case GameDirection::down:
        return games::Direction::down;
    case GameDirection::left:
        return games::Direction::left;
    case GameDirection::right:
        break;
    }
    return games::Direction::right;
}

std::optional<std::uint64_t> engineSeed(const GameSessionController& session)
{
    if (!session.dailySeed())
        return std::nullopt;
    return static_cast<std::uint64_t>(*session.dailySeed());
}

QStringList ruleKeysOf(const QString& titleKey)
{
    QStringList keys;
    for (const char* rule : { "Rule1", "Rule2", "Rule3" })
        keys << QString(titleKey).replace(QStringLiteral("Title"), QString::fromLatin1(rule));
    return keys;
}

const l10n::AppLocalizations& viewTexts(const GameBuildContext& context)
{
    // Tables are small constant views; one per locale is kept for the run.
    static std::map<QString, std::unique_ptr<l10n::AppLocalizations>> tables;
    auto& table = tables[context.localeCode];
    if (!table) {
        try {
            table = l10n::lookupAppLocalizations(l10n::Locale::parse(context.localeCode.toStdString()));
        } catch (const l10n::UnsupportedLocaleError&) {
            table = l10n::lookupAppLocalizations(l10n::Locale::parse("en"));
        }
    }
    return *table;
}

std::uint64_t engineLevelSeed(const GameSessionController& session)
{
    return static_cast<std::uint64_t>(session.effectiveSeed());
}

FreshEngineGameView::FreshEngineGameView(const GameBuildContext& context, GameSessionController& session)
    : SessionGameView(context, session)
    , lastRestartNonce_(session.restartNonce())
{
}

FreshEngineGameView::~FreshEngineGameView() = default;

void FreshEngineGameView::start(bool resumable)
{
    lastRestartNonce_ = session().restartNonce();
    initFresh();
    autoSaveRequested_ = false;
    listenToSession();
    if (!resumable || session().isDaily())
        return;
    // The answer always comes back through the event queue and is dropped once this view is gone.
    QPointer<FreshEngineGameView> self(this);
    const int nonce = lastRestartNonce_;
    continueWith(session().storage().loadGameState(session().gameId()), [self, nonce](std::optional<nlohmann::json> loaded) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, nonce, loaded = std::move(loaded)] {
                if (self)
                    self->applyLoadedSave(loaded, nonce);
            },
            Qt::QueuedConnection);
    });
}

void FreshEngineGameView::applyLoadedSave(const std::optional<nlohmann::json>& loaded, int nonceAtLoad)
{
    // A restart while the load was under way cleared the save; what was read belongs to the game before it.
    if (!loaded || !loaded->is_object() || nonceAtLoad != lastRestartNonce_)
        return;
    const auto restored = restoreSave(*loaded);
    if (!restored)
        return;
    update();
    // Moves made in the fresh game meanwhile may have queued (or written) a save of it; the restored game
    // replaces it, and the session keeps only the newest request.
    if (autoSaveRequested_)
        session().scheduleAutoSave(*restored);
}

void FreshEngineGameView::onSessionChanged()
{
    if (session().restartNonce() == lastRestartNonce_) {
        onSessionNotified();
        return;
    }
    lastRestartNonce_ = session().restartNonce();
    startFreshInView();
}

void FreshEngineGameView::startFreshInView()
{
    initFresh();
    autoSaveRequested_ = false;
    update();
}

void FreshEngineGameView::scheduleAutoSave(nlohmann::ordered_json save)
{
    autoSaveRequested_ = true;
    SessionGameView::scheduleAutoSave(std::move(save));
}

} // namespace tavlorin
