// The party wheel's challenge card as pictures at the screen's scale. On a high-density screen the card's
// text is large enough that Qt fills every glyph as an outline, several milliseconds for one challenge: the
// pictures of every challenge on the card are made on a worker thread once the card is first drawn at a
// scale, so a spin copies its challenge rather than drawing it.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtGui/QFont>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace tavlorin::families {

QFont wheelCardFont();

class WheelCardTexts {
public:
    WheelCardTexts() = default;
    ~WheelCardTexts();
    WheelCardTexts(const WheelCardTexts&) = delete;
    WheelCardTexts& operator=(const WheelCardTexts&) = delete;

    // What `text` covers wrapped and centred in `box`, its glyphs' overhang included, within `reach`.
    static QRectF textReach(const QRectF& box, const QRectF& reach, const QString& text);

    // Draws the card that `paintCard` paints within `reach`, with `text` wrapped and centred in `box` in the
    // card's font and ink, from pictures at the painter's scale and place within a device pixel: the card
    // alone, and the card with the text over it where the text lies. A text whose picture the worker has not
    // made yet is made now. The first draw at a scale and place sets the worker making the pictures of `all`.
    void paint(QPainter& painter, const QRectF& reach, const std::function<void(QPainter&)>& paintCard,
        const QRectF& box, const QString& text, const QStringList& all);
    // Whether the worker has made every picture for the scale and place last drawn at.
    bool ready() const;
    // How many pictures a paint has had to make itself, rather than copy one the worker made.
    int madeWhilePainting() const { return madeWhilePainting_; }

private:
    struct Batch;
    // The pictures for the places last drawn at, the latest first: a stage that leans draws the view into a
    // picture of its own, whose origin may fall elsewhere within a pixel than the screen's.
    std::vector<std::shared_ptr<Batch>> batches_;
    int madeWhilePainting_ = 0;
};

} // namespace tavlorin::families
