// The quiz board's pictures for the last few board heights, drawn into memory kept from one question and one
// quiz to the next.
#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class QPainter;

namespace tavlorin::families {

// A board of megabytes made for a new height wrote fresh pages, and under a hypervisor each first write to a
// page is a fault of tens of microseconds: the first answer that changed the board's height spent most of its
// frame faulting them in. So the pictures live in blocks that are kept while the program runs, handed from one
// quiz to the next, and the blocks the next heights will need are written once by a pool thread. GUI thread
// only, but for that pool thread's part.
class QuizBoardPictures {
public:
    QuizBoardPictures() = default;
    ~QuizBoardPictures();
    QuizBoardPictures(const QuizBoardPictures&) = delete;
    QuizBoardPictures& operator=(const QuizBoardPictures&) = delete;

    // Draws what `draw` draws within `area` (in the painter's coordinates) from the picture kept for `look`,
    // made on the device pixels a direct paint would touch, as StillArea does. `most` is the largest area the
    // caller may ask for (the board at the tallest the view lets it be), which the memory is made for.
    // Under a perspective the picture made last for `look` is stretched over the area.
    void paint(QPainter& painter, const QRectF& area, quint64 look, QSizeF most, const std::function<void(QPainter&)>& draw);

    struct Block {
        std::unique_ptr<quint32[]> pixels;
        std::size_t size = 0;
    };

private:
    struct Slot {
        quint64 look = 0;
        quint64 lastUse = 0;
        Block memory;
        QImage picture;
        QRectF area;
        QRectF covered; // what the picture covers, in the painter's coordinates
        QPointF phase; // where the area's corner falls within its device pixel
        double ratio = 0;
    };
    std::array<Slot, 3> slots_;
    quint64 uses_ = 0;
};

} // namespace tavlorin::families
