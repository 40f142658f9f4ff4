#include "shared/stage/view_proxy.h"

#include "shared/rendering/stage_projection.h"
#include "shared/rendering/worker_pool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cstring>
#include <utility>

namespace tavlorin {

Game3DStage::ViewProxy::ViewProxy()
{
    std::swap(pictureMemory_, keptMemory().picture);
    std::swap(sheetMemory_, keptMemory().sheet);
}

Game3DStage::ViewProxy::~ViewProxy()
{
    picture = {};
    keptMemory().picture = std::move(pictureMemory_);
    keptMemory().sheet = std::move(sheetMemory_);
}

Game3DStage::ViewProxy::KeptMemory& Game3DStage::ViewProxy::keptMemory()
{
    static KeptMemory kept;
    return kept;
}

void Game3DStage::ViewProxy::updateGeometry()
{
    QGraphicsProxyWidget::updateGeometry();
    if (onHintsChanged)
        onHintsChanged();
    if (given.isEmpty())
        return;
    const QSizeF wanted = given.expandedTo(effectiveSizeHint(Qt::MinimumSize));
    if (size() != wanted)
        resize(wanted);
}

void Game3DStage::ViewProxy::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (cacheMode() != ItemCoordinateCache) {
        // The picture is kept for the next press or punch (see KeptMemory). The next item cache asks for
        // the whole view, so nothing of what it holds now is shown again.
        drawn = {};
        QGraphicsProxyWidget::paint(painter, option, widget);
        return;
    }
    // The view paints into the picture at the screen's own pixel ratio, so whatever it keeps of its own at
    // that ratio serves the picture as it serves the screen, and the picture is as sharp as the screen.
    const qreal ratio = deviceRatio;
    const double scale = pictureScale * ratio;
    const QSize size = (boundingRect().size() * scale).toSize();
    if (picture.size() != size || picture.devicePixelRatio() != ratio) {
        const std::size_t pixels = std::size_t(size.width()) * std::size_t(size.height());
        picture = {};
        if (pictureMemory_.size() < pixels)
            pictureMemory_ = std::vector<quint32>(pixels);
        picture = QImage(reinterpret_cast<uchar*>(pictureMemory_.data()), size.width(), size.height(), qsizetype(size.width()) * 4,
            QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        drawn = {};
        prepareSheet(std::size_t(size.width() + 1) * std::size_t(size.height() + 1));
    }
    const QTransform toPicture = QTransform::fromScale(scale, scale);
    const QRect exposed = toPicture.mapRect(option->exposedRect).toAlignedRect() & picture.rect();
    if (exposed == picture.rect()) {
        drawn = {};
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHints(painter->renderHints());
        p.scale(pictureScale, pictureScale);
        QGraphicsProxyWidget::paint(&p, option, widget);
        drawn |= paintedBounds(picture, exposed);
        return;
    }
    // The scene names the box around everything that changed, and clips the painter to the changed parts
    // themselves: a game whose paddles stand at either side changes a few small boxes, not the stage-wide
    // box across them. The clip comes back in the view's units, rounded, so each part is taken a unit
    // wider.
    QRegion parts;
    if (painter->hasClipping()) {
        const QRegion clip = painter->clipRegion();
        if (clip.rectCount() <= 16)
            for (const QRect& rect : clip)
                parts += toPicture.mapRect(QRectF(rect.adjusted(-1, -1, 1, 1))).toAlignedRect();
        parts &= exposed;
    }
    if (parts.isEmpty())
        parts = exposed;
    for (const QRect& part : parts)
        paintPart(part, scale, painter->renderHints(), option, widget);
    // What is painted inside `drawn` cannot widen it: only the pixels outside it are looked at.
    for (const QRect& outside : parts - QRegion(drawn))
        drawn |= paintedBounds(picture, outside);
}

// Paints `exposed` of the picture (its own pixels, `scale` a unit) again. The view repaints whole units of
// its own, and where a unit's edge falls inside a pixel, or a clip goes through the units and back, an
// edge pixel may be left out: a pixel cleared and left so would show the page through the view. So the
// view paints a unit more on every side onto a clear sheet on the picture's own pixel grid, and the
// picture takes the exposed pixels from it.
void Game3DStage::ViewProxy::paintPart(const QRect& exposed, double scale, QPainter::RenderHints hints, const QStyleOptionGraphicsItem* option,
    QWidget* widget)
{
    QStyleOptionGraphicsItem widened = *option;
    const QRect units = QRectF(QPointF(exposed.topLeft()) / scale, QSizeF(exposed.size()) / scale).toAlignedRect();
    widened.exposedRect = QRectF(units.adjusted(-1, -1, 1, 1)) & boundingRect();
    const QRect sheetArea = QTransform::fromScale(scale, scale).mapRect(widened.exposedRect).toAlignedRect() | exposed;
    const qreal ratio = picture.devicePixelRatio();
    growSheet(std::size_t(sheetArea.width()) * std::size_t(sheetArea.height()));
    QImage sheet(reinterpret_cast<uchar*>(sheetMemory_.pixels.get()), sheetArea.width(), sheetArea.height(),
        qsizetype(sheetArea.width()) * 4, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::transparent);
    {
        QPainter p(&sheet);
        p.setRenderHints(hints);
        // Whole pixels off the picture's grid, so every pixel comes out as in a whole repaint.
        p.setWorldTransform(QTransform::fromScale(pictureScale, pictureScale)
            * QTransform::fromTranslate(-sheetArea.x() / ratio, -sheetArea.y() / ratio));
        QGraphicsProxyWidget::paint(&p, &widened, widget);
    }
    const QPoint from = exposed.topLeft() - sheetArea.topLeft();
    const qsizetype bytes = qsizetype(exposed.width()) * 4;
    for (int y = 0; y < exposed.height(); ++y)
        std::memcpy(picture.scanLine(exposed.y() + y) + exposed.x() * 4, sheet.constScanLine(from.y() + y) + from.x() * 4, bytes);
}

// The sheet's memory is kept from one repaint to the next, and is left unfilled: each repaint clears what
// it uses. A page of memory taken new costs a fault the first time it is written (on a virtual machine,
// the host's fault too), and a sheet of megabytes has many: the first large part drawn on a new sheet
// would pay for them all within its frame. So a sheet for the whole picture (the most a part can take, a
// pixel wider each way) is written through by a worker as soon as the picture has its size, and taken
// over once ready; a part that needs more before then grows the sheet itself.
void Game3DStage::ViewProxy::growSheet(std::size_t pixels)
{
    if (sheetMemory_.size >= pixels)
        return;
    sheetMemory_.size = pixels;
    sheetMemory_.pixels.reset(new quint32[pixels]);
}

void Game3DStage::ViewProxy::prepareSheet(std::size_t pixels)
{
    if (sheetMemory_.size >= pixels || preparingSheet_ >= pixels)
        return;
    preparingSheet_ = pixels;
    workerPool().start([proxy = QPointer<QObject>(this), pixels] {
        auto sheet = std::make_shared<Sheet>();
        sheet->pixels.reset(new quint32[pixels]);
        sheet->size = pixels;
        std::memset(sheet->pixels.get(), 0, pixels * sizeof(quint32));
        // Dropped with the memory if the application is gone; checked on the UI thread if the proxy is.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [proxy, sheet] {
            if (auto* self = static_cast<ViewProxy*>(proxy.data()); self && self->sheetMemory_.size < sheet->size)
                self->sheetMemory_ = std::move(*sheet);
        }, Qt::QueuedConnection);
    });
}

} // namespace tavlorin
