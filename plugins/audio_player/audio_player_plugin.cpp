// Audio playback plug-in over QtMultimedia.
//
// Methods on kAudioPlayerChannel (arguments are QVariantMaps):
//   create -> player id; playAsset {player, path, volume}; playBytes {player, bytes, volume};
//   stop {player}; pause {player}; resume {player}; setVolume {player, volume}; dispose {player};
//   setReleaseMode {player, mode}: only "stop" (the media stays loaded after its end) is known.
// A player that reaches the end of its media sends "completed" {player} on kAudioPlayerEventsChannel;
// a stopped player sends nothing.
#include "audio_player/audio_player_plugin.h"
#include "channels.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#include <map>
#include <memory>

namespace plugins {
namespace {

    struct Player {
        std::unique_ptr<QMediaPlayer> media;
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<QBuffer> buffer;
        bool stoppedByCaller = false;
    };

    class AudioPlayerPlugin {
    public:
        explicit AudioPlayerPlugin(engine::PluginRegistrar* registrar)
            : registrar_(registrar)
            , channel_(registrar->messenger(), QString::fromLatin1(kAudioPlayerChannel))
            , events_(registrar->messenger(), QString::fromLatin1(kAudioPlayerEventsChannel))
        {
            channel_.setMethodCallHandler(
                [this](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
                    handle(method, arguments.toMap(), reply);
                });
        }

    private:
        // Without an output device every call succeeds silently: a machine without sound must play on.
        static bool hasOutputDevice() { return !QMediaDevices::defaultAudioOutput().isNull(); }

        void handle(const QString& method, const QVariantMap& args, const engine::MessageReply& reply)
        {
            const int id = args.value(QStringLiteral("player")).toInt();
            if (method == QLatin1String("create")) {
                reply(nextId_++, {});
                return;
            }
            if (method == QLatin1String("dispose")) {
                players_.erase(id);
                reply({}, {});
                return;
            }
            if (method == QLatin1String("playAsset") || method == QLatin1String("playBytes")) {
                const double volume = args.value(QStringLiteral("volume"), 1.0).toDouble();
                const QString path = args.value(QStringLiteral("path")).toString();
                // Assets are named relative to the assets folder; nothing outside it is played.
                if (method == QLatin1String("playAsset") && (path.contains(QLatin1String("..")) || QDir::isAbsolutePath(path))) {
                    reply({}, QStringLiteral("Invalid asset path"));
                    return;
                }
                if (!hasOutputDevice()) {
                    reply(false, {});
                    return;
                }
                Player& player = ensure(id);
                player.stoppedByCaller = false;
                player.media->stop();
                player.output->setVolume(static_cast<float>(volume));
                if (method == QLatin1String("playAsset")) {
                    const QString absolute = QDir::cleanPath(QDir(registrar_->assetsDirectory()).filePath(path));
                    player.buffer.reset();
                    player.media->setSource(QUrl::fromLocalFile(absolute));
                } else {
                    auto buffer = std::make_unique<QBuffer>();
                    buffer->setData(args.value(QStringLiteral("bytes")).toByteArray());
                    buffer->open(QIODevice::ReadOnly);
                    player.media->setSourceDevice(buffer.get(), QUrl(QStringLiteral("effect.wav")));
                    player.buffer = std::move(buffer);
                }
                player.media->play();
                reply(true, {});
                return;
            }
            auto it = players_.find(id);
            if (method == QLatin1String("stop")) {
                if (it != players_.end()) {
                    it->second.stoppedByCaller = true;
                    it->second.media->stop();
                }
            } else if (method == QLatin1String("pause")) {
                if (it != players_.end())
                    it->second.media->pause();
            } else if (method == QLatin1String("resume")) {
                if (it != players_.end())
                    it->second.media->play();
            } else if (method == QLatin1String("setReleaseMode")) {
                // Stopping at the end with the media kept loaded is what a player always does here.
                if (args.value(QStringLiteral("mode")).toString() != QLatin1String("stop")) {
                    reply({}, QStringLiteral("Unknown release mode"));
                    return;
                }
            } else if (method == QLatin1String("setVolume")) {
                if (it != players_.end())
                    it->second.output->setVolume(args.value(QStringLiteral("volume")).toFloat());
            } else {
                reply({}, QStringLiteral("Unknown method"));
                return;
            }
            reply({}, {});
        }

        Player& ensure(int id)
        {
            Player& player = players_[id];
            if (!player.media) {
                player.media = std::make_unique<QMediaPlayer>();
                player.output = std::make_unique<QAudioOutput>();
                player.media->setAudioOutput(player.output.get());
                QObject::connect(player.media.get(), &QMediaPlayer::mediaStatusChanged, player.media.get(),
                    [this, id](QMediaPlayer::MediaStatus status) {
                        if (status != QMediaPlayer::EndOfMedia)
                            return;
                        auto it = players_.find(id);
                        if (it == players_.end() || it->second.stoppedByCaller)
                            return;
                        events_.invokeMethod(QStringLiteral("completed"), QVariantMap { { QStringLiteral("player"), id } });
                    });
            }
            return player;
        }

        engine::PluginRegistrar* registrar_;
        engine::MethodChannel channel_;
        engine::MethodChannel events_;
        std::map<int, Player> players_;
        int nextId_ = 1;
    };

} // namespace

void registerAudioPlayerPlugin(engine::PluginRegistrar* registrar)
{
    // Lives as long as the process; the engine's channels never outlive it.
    static std::unique_ptr<AudioPlayerPlugin> instance;
    instance = std::make_unique<AudioPlayerPlugin>(registrar);
}

} // namespace plugins
