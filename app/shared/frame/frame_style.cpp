// Colours, icons and the painted buttons shared by the game frame's bar, cards, sheet and dialog.
#include "shared/frame/frame_style.h"

#include "shared/icons/material_icon.h"

#include <QtGui/QPainter>

namespace tavlorin::frame {

// Each colour is fully opaque ARGB, with a dark and a light variant chosen by the theme flag.
QColor pageColor(bool dark) { return argb(dark ? 0xFF0B1120 : 0xFFE0F2FE); }
QColor surfaceColor(bool dark) { return argb(dark ? 0xFF1E293B : 0xFFFFFFFF); }
QColor textColor(bool dark) { return argb(dark ? 0xFFF8FAFC : 0xFF0F172A); }
QColor mutedTextColor(bool dark) { return argb(dark ? 0xFF94A3B8 : 0xFF64748B); }

QIcon roundIcon(const QString& name)
{
    // Rendered at 48 px in black at pixel ratio 1, so the controls can tint it themselves.
    return QIcon(materialIcon(QStringLiteral("round/") + name, 48, Qt::black, 1.0));
}

// Uses the explicit size, so the view need not be null-terminated.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void paintFrameButton(QPainter& painter, const QRectF& rect, ButtonKind kind, const QString& label, bool pressed,
    bool dark)
{
    // Only the outlined button in the dark theme swaps the ink border for a muted grey 2 px one.
    QColor fill, text, border = frameInk();
    double borderWidth = 2.2;
    switch (kind) {
    case ButtonKind::filled:
        fill = argb(0xFF6366F1);
        text = Qt::white;
        break;
    case ButtonKind::outlined:
        fill = dark ? argb(0xFF0F172A) : Qt::white;
        text = dark ? Qt::white : argb(0xFF0F172A);
        if (dark) {
            border = argb(0xFF94A3B8);
            borderWidth = 2;
        }
        break;
    case ButtonKind::tonal:
        fill = dark ? argb(0xFF312E81) : argb(0xFFE0E7FF);
        text = dark ? argb(0xFFE0E7FF) : argb(0xFF3730A3);
        break;
    }
    // Not pressed, a 48 px rect gives a 45 px shape leaving 3 px for a 3 px shadow. Pressed, the
    // shape moves 2 down and the shadow shrinks to 1, so it seems to sink.
    const double sink = pressed ? 2 : 0;
    const QRectF shape = rect.adjusted(0, sink, 0, sink - 3);
    paintCartoonShape(painter, { shape, 16, fill, borderWidth, border, pressed ? 1.0 : 3.0, frameInk() });
    painter.setPen(text);
    painter.setFont(cartoonFont(15, QFont::Bold));
    // Text is centred in the shifted shape, so it sinks with the button.
    painter.drawText(shape, Qt::AlignCenter | Qt::TextSingleLine, label);
}

} // namespace tavlorin::frame
