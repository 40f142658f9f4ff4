// The party wheel's challenge card as pictures made ahead on a worker thread.
#include "games/families/party_duel/ui/wheel_card_texts.h"

#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/worker_pool.h"

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

namespace tavlorin::families {
namespace {
    constexpr int textFlags = Qt::AlignCenter | Qt::TextWordWrap;
    QColor cardInk() { return QColor::fromRgba(0xFF0F172A); }

    // Where the pictures land: the device scale, the reach's place within its top-left device pixel, and the
    // text's box within the reach. Two places within a 1024th of a pixel take the same pictures.
    struct Place {
        double ratio = 0;
        QPointF offset;
        QSizeF reach;
        QRectF box; // from the reach's top-left
        QPainter::RenderHints hints;
        QPointF reachAt; // where the reach was when the pictures were made, in the view

        bool sameAs(const Place& other) const
        {
            const auto ths = [](double v) { return std::lround(v * 1024); };
            return std::lround(ratio * 1000) == std::lround(other.ratio * 1000)
                && ths(offset.x()) == ths(other.offset.x()) && ths(offset.y()) == ths(other.offset.y())
                && reach == other.reach && box == other.box && hints == other.hints;
        }
        // The reach's device pixels, from its top-left one.
        QRect pixels() const
        {
            return { QPoint(0, 0),
                QSize(int(std::ceil(reach.width() * ratio + offset.x())),
                    int(std::ceil(reach.height() * ratio + offset.y()))) };
        }
        // A painter on `image`, a picture of the reach's pixels, in the view's units, set up as drawKeptPicture
        // sets up its own so the card and its text come out as they would there: the picture takes the scale as
        // its pixel ratio, so text is laid out and hinted as on the screen, but a ratio under one (which a
        // painter takes as one) as a plain scale.
        void aim(QPainter& p, QImage& image) const
        {
            image.setDevicePixelRatio(std::max(1.0, ratio));
            p.begin(&image);
            if (ratio < 1)
                p.scale(ratio, ratio);
            p.setRenderHints(hints);
            p.translate(offset / ratio - reachAt);
        }
    };

    // The card with a text over it, where the text lies among the reach's device pixels.
    struct Picture {
        QImage image;
        QPoint at;
    };

    QImage clearImage(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    // Thread-safe: the font is made here, and the pictures are plain images.
    Picture makePicture(const Place& place, const QImage& card, const QString& text)
    {
        const QRectF box = place.box.translated(place.reachAt);
        const QRectF area
            = WheelCardTexts::textReach(box, QRectF(place.reachAt, place.reach), text).translated(-place.reachAt);
        const QRect pixels
            = QRectF(area.topLeft() * place.ratio + place.offset, area.size() * place.ratio).toAlignedRect()
            & place.pixels();
        if (pixels.isEmpty())
            return {};
        QImage whole = card.copy();
        QPainter p;
        place.aim(p, whole);
        p.setFont(wheelCardFont());
        p.setPen(cardInk());
        p.drawText(box, textFlags, text);
        p.end();
        Picture picture { whole.copy(pixels), pixels.topLeft() };
        picture.image.setDevicePixelRatio(place.ratio);
        return picture;
    }
}

QFont wheelCardFont() { return cartoonFont(22, QFont::Black); }

QRectF WheelCardTexts::textReach(const QRectF& box, const QRectF& reach, const QString& text)
{
    const QFontMetricsF metrics(wheelCardFont());
    // Room for what glyphs reach beyond their line boxes: a fifth of the line height on each side.
    const double pad = std::ceil(0.2 * metrics.height()) + 1;
    return metrics.boundingRect(box, textFlags, text).adjusted(-pad, -pad, pad, pad) & reach;
}

struct WheelCardTexts::Batch {
    Place place;
    QImage card; // the card alone over the reach's pixels
    QStringList texts;
    std::atomic<bool> cancelled { false };
    std::atomic<bool> done { false };
    // Held by the worker while it draws: a view that goes waits for the picture in hand (the program may be
    // closing, and text needs the application's fonts).
    std::mutex drawing;
    std::mutex mutex;
    QHash<QString, Picture> pictures;

    std::optional<Picture> find(const QString& text)
    {
        const std::lock_guard lock(mutex);
        const auto it = pictures.constFind(text);
        return it == pictures.cend() ? std::nullopt : std::optional<Picture>(*it);
    }
    void keep(const QString& text, const Picture& picture)
    {
        const std::lock_guard lock(mutex);
        pictures.insert(text, picture);
    }
};

WheelCardTexts::~WheelCardTexts()
{
    for (const auto& batch : batches_) {
        batch->cancelled = true;
        const std::lock_guard wait(batch->drawing);
    }
}

bool WheelCardTexts::ready() const { return !batches_.empty() && batches_.front()->done; }

void WheelCardTexts::paint(QPainter& painter, const QRectF& reach,
    const std::function<void(QPainter&)>& paintCard, const QRectF& box, const QString& text,
    const QStringList& all)
{
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    if (reach.isEmpty() || device.type() > QTransform::TxScale || ratio <= 0
        || !qFuzzyCompare(ratio, device.m22())) {
        painter.save();
        paintCard(painter);
        painter.setFont(wheelCardFont());
        painter.setPen(cardInk());
        painter.drawText(box, textFlags, text);
        painter.restore();
        return;
    }
    const QPointF at = device.map(reach.topLeft());
    const QPointF corner(std::floor(at.x()), std::floor(at.y()));
    const Place place { ratio, at - corner, reach.size(), box.translated(-reach.topLeft()),
        painter.renderHints(), reach.topLeft() };
    const auto kept = std::find_if(
        batches_.begin(), batches_.end(), [&](const auto& batch) { return batch->place.sameAs(place); });
    if (kept != batches_.end()) {
        std::rotate(batches_.begin(), kept, kept + 1);
    } else {
        constexpr std::size_t placesKept = 2;
        if (batches_.size() == placesKept) {
            // Its worker stops at its next text, the one in hand finished (as when the view goes).
            batches_.back()->cancelled = true;
            {
                const std::lock_guard wait(batches_.back()->drawing);
            }
            batches_.pop_back();
        }
        auto batch = std::make_shared<Batch>();
        batch->place = place;
        batch->card = clearImage(place.pixels().size());
        QPainter p;
        place.aim(p, batch->card);
        paintCard(p);
        p.end();
        batch->card.setDevicePixelRatio(1);
        batch->texts = all;
        batches_.insert(batches_.begin(), batch);
        workerPool().start([batch] {
            for (const QString& each : std::as_const(batch->texts)) {
                const std::lock_guard drawing(batch->drawing);
                if (batch->cancelled)
                    return;
                if (!batch->find(each))
                    batch->keep(each, makePicture(batch->place, batch->card, each));
            }
            batch->done = true;
        });
    }
    Batch& batch = *batches_.front();
    std::optional<Picture> picture = batch.find(text);
    if (!picture) {
        ++madeWhilePainting_;
        picture = makePicture(batch.place, batch.card, text);
        batch.keep(text, *picture);
    }
    // Each pixel is copied once, one to one onto whole device pixels: the card alone around the text, the
    // card with the text where the text lies.
    painter.save();
    painter.translate(device.inverted().map(corner));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect textPixels = picture->image.isNull() ? QRect() : QRect(picture->at, picture->image.size());
    for (const QRect& part : QRegion(batch.card.rect()).subtracted(textPixels))
        painter.drawImage(
            QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio), batch.card, part);
    if (!textPixels.isEmpty())
        painter.drawImage(QPointF(textPixels.topLeft()) / ratio, picture->image);
    painter.restore();
}

} // namespace tavlorin::families
