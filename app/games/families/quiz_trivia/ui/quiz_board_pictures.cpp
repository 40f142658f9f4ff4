// The quiz board's pictures over kept memory.
#include "games/families/quiz_trivia/ui/quiz_board_pictures.h"

#include "games/common/ui/device_pictures.h"
#include "shared/rendering/worker_pool.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace tavlorin::families {
namespace {

    using Block = QuizBoardPictures::Block;

    // The blocks no quiz holds now, and how many a pool thread is still writing. As many blocks as a quiz
    // keeps pictures are kept; a quiz of another size makes its own.
    struct Pool {
        std::mutex mutex;
        std::vector<Block> free;
        std::size_t coming = 0;
    };
    constexpr std::size_t keptBlocks = 3;

    // Left to the end of the process: a pool thread may still be writing a block into it while statics go.
    Pool& pool()
    {
        static Pool* blocks = new Pool;
        return *blocks;
    }

    Block newBlock(std::size_t pixels)
    {
        Block block;
        block.pixels.reset(new quint32[pixels]);
        block.size = pixels;
        return block;
    }

    // The smallest free block of at least `pixels`, else one of `size` taken now.
    Block take(std::size_t pixels, std::size_t size)
    {
        {
            Pool& p = pool();
            const std::lock_guard lock(p.mutex);
            auto best = p.free.end();
            for (auto block = p.free.begin(); block != p.free.end(); ++block)
                if (block->size >= pixels && (best == p.free.end() || block->size < best->size))
                    best = block;
            if (best != p.free.end()) {
                Block block = std::move(*best);
                p.free.erase(best);
                return block;
            }
        }
        return newBlock(std::max(pixels, size));
    }

    void give(Block block)
    {
        if (!block.pixels)
            return;
        Pool& p = pool();
        const std::lock_guard lock(p.mutex);
        p.free.push_back(std::move(block));
        if (p.free.size() > keptBlocks) {
            std::sort(p.free.begin(), p.free.end(), [](const Block& a, const Block& b) { return a.size > b.size; });
            p.free.resize(keptBlocks);
        }
    }

    // Has a pool thread write blocks of `pixels` until `count` blocks that large are free or on their way.
    void prepare(std::size_t pixels, std::size_t count)
    {
        std::size_t more = 0;
        {
            Pool& p = pool();
            const std::lock_guard lock(p.mutex);
            const auto large = std::size_t(std::count_if(p.free.begin(), p.free.end(), [&](const Block& b) { return b.size >= pixels; }));
            if (large + p.coming >= count)
                return;
            more = count - large - p.coming;
            p.coming += more;
        }
        workerPool().start([pixels, more] {
            for (std::size_t i = 0; i < more; ++i) {
                Block block = newBlock(pixels);
                std::memset(block.pixels.get(), 0, pixels * sizeof(quint32));
                Pool& p = pool();
                const std::lock_guard lock(p.mutex);
                p.free.push_back(std::move(block));
                --p.coming;
            }
        });
    }

} // namespace

QuizBoardPictures::~QuizBoardPictures()
{
    for (Slot& slot : slots_) {
        slot.picture = QImage();
        give(std::move(slot.memory));
    }
}

void QuizBoardPictures::paint(QPainter& painter, const QRectF& area, quint64 look, QSizeF most, const std::function<void(QPainter&)>& draw)
{
    Slot* kept = nullptr;
    for (Slot& slot : slots_)
        if (slot.lastUse > 0 && slot.look == look && !slot.picture.isNull())
            kept = &slot;
    const QTransform device = painter.deviceTransform();
    const std::optional<AreaPixels> placed = areaPixels(device, area);
    if (!placed) {
        if (kept && kept->area == area)
            painter.drawImage(kept->covered, kept->picture, QRectF(kept->picture.rect()));
        else
            draw(painter);
        return;
    }
    const auto [ratio, corner, phase, pixels] = *placed;
    if (pixels.isEmpty())
        return;
    Slot& slot = kept ? *kept
                      : *std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    slot.lastUse = ++uses_;
    if (slot.picture.size() != pixels || slot.ratio != ratio || slot.look != look || slot.area != area || slot.phase != phase) {
        const std::size_t needed = std::size_t(pixels.width()) * std::size_t(pixels.height());
        const std::size_t largest = std::max(needed, std::size_t(std::ceil(most.width() * ratio) + 2) * std::size_t(std::ceil(most.height() * ratio) + 2));
        slot.picture = QImage();
        if (slot.memory.size < needed) {
            give(std::move(slot.memory));
            slot.memory = take(needed, largest);
        }
        slot.picture = QImage(reinterpret_cast<uchar*>(slot.memory.pixels.get()), pixels.width(), pixels.height(),
            qsizetype(pixels.width()) * 4, QImage::Format_ARGB32_Premultiplied);
        slot.picture.fill(Qt::transparent);
        {
            // A painter takes a picture's pixel ratio under one (a view the stage shows shrunk) as one, so
            // the ratio is set once the picture is painted, and the painter scaled by it.
            QPainter layer(&slot.picture);
            layer.scale(ratio, ratio);
            layer.setRenderHint(QPainter::Antialiasing);
            layer.translate(phase / ratio - area.topLeft());
            draw(layer);
        }
        slot.picture.setDevicePixelRatio(ratio);
        slot.look = look;
        slot.ratio = ratio;
        slot.area = area;
        slot.phase = phase;
        slot.covered = QRectF(area.topLeft() - phase / ratio, QSizeF(pixels) / ratio);
        // The memory the other heights will need is written now, off this thread, rather than when they come.
        prepare(largest, std::size_t(std::count_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.memory.size < largest; })));
    }
    painter.save();
    painter.translate(device.inverted().map(QPointF(corner)));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), slot.picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.restore();
}

} // namespace tavlorin::families
