// The game view's place in the stage's scene, and the picture of it a moving frame draws.
#pragma once

#include "shared/stage/game_3d_stage.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsProxyWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tavlorin {

// The game view's proxy. Whatever the scene asks it to paint into its item cache it paints into `picture`
// instead, a plain image of the view in the screen's device pixels (`deviceRatio`) at `pictureScale` (the
// stage's view scale), so a moving frame can draw that picture through its transform in one pass. The item
// cache itself is never shown (see drawItems): it only tells which parts of the view to paint again.
class Game3DStage::ViewProxy : public QGraphicsProxyWidget {
public:
    ViewProxy();
    ~ViewProxy() override;

    QImage picture;
    double pictureScale = 1;
    double deviceRatio = 1;
    // The part of the picture that is not transparent (the view's page shows through the rest); it only
    // grows until the picture is painted whole again.
    QRect drawn;
    // The size the stage gives the view. A proxy only ever grows to the view's minimum size; once the view
    // needs less again (a row that wrapped at a narrow first width and unwraps), it goes back to this size
    // rather than stay as tall as it once had to be.
    QSizeF given;
    // Called when the view's size hints change, so the stage can fit it again.
    std::function<void()> onHintsChanged;

    void updateGeometry() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The memory of the picture and of the sheet outlives the stage: the next game's stage takes it over.
    // Taken new, its megabytes of fresh pages would each fault on their first write, within a frame.
    struct Sheet {
        std::unique_ptr<quint32[]> pixels;
        std::size_t size = 0;
    };
    struct KeptMemory {
        std::vector<quint32> picture;
        Sheet sheet;
    };
    static KeptMemory& keptMemory();

    void paintPart(const QRect& exposed, double scale, QPainter::RenderHints hints, const QStyleOptionGraphicsItem* option,
        QWidget* widget);
    void growSheet(std::size_t pixels);
    void prepareSheet(std::size_t pixels);

    std::vector<quint32> pictureMemory_;
    Sheet sheetMemory_;
    std::size_t preparingSheet_ = 0;
};

} // namespace tavlorin
