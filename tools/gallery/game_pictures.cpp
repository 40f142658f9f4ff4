// Every game of the catalogue opened in the real frame, photographed at the default window and at the
// narrow minimum, light and dark, with one contact sheet per size and theme for looking through them fast.
#include "game_pictures.h"

#include "core/providers/app_container.h"
#include "core/theme/app_theme.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/rendering/animation.h"
#include "shared/stage/game_3d_stage.h"
#include "shell/game_catalog.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace tavlorin {
namespace {

    // Runs the event loop for `ms` of real time: the views lay out, load and paint their first frames.
    void spin(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (timer.elapsed() < ms);
    }

    struct Shot {
        QString id;
        QImage image;
    };

    // Thumbnails, as many to a sheet as fit in about 1920 × 1080, each captioned with its id.
    void writeSheets(const std::vector<Shot>& shots, const QString& folder, const QString& name)
    {
        if (shots.empty())
            return;
        // Wide pictures at 0.4, so nine share a sheet; narrow ones at half size.
        const QSize full = shots.front().image.size();
        const QSize thumb = full.width() > 800 ? full * 0.4 : full / 2;
        constexpr int caption = 18, gap = 6;
        const int columns = std::max(1, 1920 / (thumb.width() + gap));
        const int rows = std::max(1, 1080 / (thumb.height() + caption + gap));
        const int perSheet = columns * rows;
        for (size_t first = 0, sheet = 1; first < shots.size(); first += perSheet, ++sheet) {
            const int count = int(std::min(shots.size() - first, size_t(perSheet)));
            const int usedRows = (count + columns - 1) / columns;
            QImage image(columns * (thumb.width() + gap) + gap, usedRows * (thumb.height() + caption + gap) + gap,
                QImage::Format_RGB32);
            image.fill(QColor(0x33, 0x33, 0x33));
            QPainter p(&image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setPen(Qt::white);
            for (int i = 0; i < count; ++i) {
                const Shot& shot = shots[first + i];
                const QPoint at(gap + (i % columns) * (thumb.width() + gap), gap + (i / columns) * (thumb.height() + caption + gap));
                p.drawText(QRect(at, QSize(thumb.width(), caption)), Qt::AlignLeft | Qt::AlignVCenter, shot.id);
                p.drawImage(QRect(at + QPoint(0, caption), thumb), shot.image);
            }
            p.end();
            const QString path = QDir(folder).filePath(QStringLiteral("sheet_%1_%2.png").arg(name).arg(sheet, 2, 10, QLatin1Char('0')));
            if (!image.save(path))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        }
    }

} // namespace

int writeGamePictures(const QString& folder, const QStringList& only)
{
    const l10n::Locale locale = l10n::Locale::parse(qEnvironmentVariable("TAVLORIN_GALLERY_LOCALE", QStringLiteral("en")).toStdString());
    l10n::setCurrentLocale(locale);
    // The program's window mirrors itself for these languages; the frame here stands alone.
    const bool rtl = locale.canonicalLanguage() == "ar" || locale.canonicalLanguage() == "he";
    QTemporaryDir home;
    KeyValueStore store(home.filePath(QStringLiteral("prefs.ini")));
    ContainerOptions options;
    options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
    options.databasePath = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
    options.catalogSources = defaultCatalogSources;
    AppContainer container(&store, nullptr, options);

    QStringList ids;
    for (const GameModulePtr& module : assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot {}))
        if (only.isEmpty() || only.contains(module->metadata().id))
            ids.append(module->metadata().id);
    // The first-time guide would cover every game's first picture.
    for (const QString& id : ids)
        frame::markGuideSeen(store, id);

    const QDir out(folder);
    out.mkpath(QStringLiteral("games"));
    const QSize sizes[] = { { 1280, 720 }, kGalleryMinimumWindow };
    int failures = 0;
    for (const QSize size : sizes) {
        for (const bool dark : { false, true }) {
            container.setDarkTheme(dark);
            const QString name = QStringLiteral("%1x%2_%3").arg(size.width()).arg(size.height()).arg(dark ? "dark" : "light");
            std::vector<Shot> shots;
            for (const QString& id : ids) {
                const GameModulePtr module = container.gameRegistry()->byId(id);
                ManualClock clock;
                auto* frame = new GameScaffold(container, module, std::nullopt, std::nullopt);
                frame->setClock(clock);
                frame->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                applyTheme(frame, AppTheme::forBrightness(dark));
                frame->resize(size);
                frame->show();
                spin(60);
                // Past the stage's entrance (replayed on the picture's clock), at rest. The frame gives the stage
                // its own key again as it settles, which replays the entrance; on a busy machine that may come
                // late, so the clock moves on until the entrance is seen over.
                frame->stage()->setStageKey(QStringLiteral("at rest"));
                for (int tries = 0; tries < 20; ++tries) {
                    spin(30);
                    if (frame->stage()->director().entranceProgress() >= 1 && frame->stage()->director().viewOpacity() >= 1)
                        break;
                    clock.advance(2000);
                    frame->stage()->advanceFrame();
                }
                if (!frame->gameView()) {
                    std::fprintf(stderr, "%s: no game view\n", qPrintable(id));
                    ++failures;
                }
                QImage image = frame->grab().toImage();
                delete frame;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const QString path = out.filePath(QStringLiteral("games/%1_%2.png").arg(id, name));
                if (!image.save(path)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                    ++failures;
                }
                shots.push_back({ id, std::move(image) });
            }
            writeSheets(shots, folder, name);
            std::printf("%s: %d games\n", qPrintable(name), int(shots.size()));
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}

} // namespace tavlorin
