// Drawn glyphs and texts of the game frame: the speaker of the sound button and the time text.
#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>

class QPainter;

namespace tavlorin {

// The speaker glyph in `box`: waves when sounding, a cross and a slash when muted.
struct SpeakerGlyph {
    bool muted = false;
    QColor color;

    void paint(QPainter& painter, const QRectF& box) const;
    // Whether a glyph that showed `previous` must be drawn again.
    bool needsRepaint(const SpeakerGlyph& previous) const
    {
        return muted != previous.muted || color != previous.color;
    }
};

// Whole seconds as "mm:ss"; minutes keep counting past 59 ("100:00").
QString formatDuration(int seconds);

} // namespace tavlorin
