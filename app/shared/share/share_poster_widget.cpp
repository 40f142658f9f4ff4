// Poster painting: frame, card, tag, picture area, score strip, QR box, in portrait or landscape.
#include "shared/share/share_poster_widget.h"

#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/share/share_icons.h"

#include <qrencode.h>

#include <QtCore/QBuffer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace tavlorin {

namespace {

// Paints a share poster: a gradient frame in two accent colours, a white card with an offset
// shadow, and inside it either a portrait stack (tag, picture area, title, score pills, subtitle,
// footer with QR code) or a landscape row of picture, text column and QR column. paintSharePoster
// scales the painter down when the poster is narrower than a least width, so the layout always
// runs at that width or more. PosterPainter lays everything out left to right and mirrors each box
// through place() for right-to-left locales. Text blocks are measured with the same routine that
// draws them, so heights reserved in advance match what is drawn, and every text shortened with an
// ellipsis is returned to the caller.
const QColor kSlate600(0xFF475569);
const QColor kSlate500(0xFF64748B);
const QColor kSnow(0xFFF8FAFC);
const QColor kTagFill(0xFFFEF08A);

using l10n::toQString;

enum class Align { start, center };

// Keeps the painter, payload and picture by reference for one paint, so they must outlive it;
// paintSharePoster keeps it on the stack for just that call. cut_ collects the shortened texts
// over the whole paint.
class PosterPainter {
public:
    PosterPainter(QPainter& p, QSizeF size, const SharePayload& payload, SharePlatformPreset preset,
        const l10n::Locale& locale, const QImage& picture)
        : p_(p)
        , size_(size)
        , payload_(payload)
        , preset_(preset)
        , copy_(ShareCopy::of(locale))
        , rtl_(SharePayload::isRtl(locale))
        , picture_(picture)
        , accent1_(posterFirstAccent(payload))
        , accent2_(posterSecondAccent(payload))
    {
    }

    const QStringList& cutTexts() const { return cut_; }

    // Every painter setting is bracketed by save and restore, so the caller's painter comes back
    // unchanged.
    void paint()
    {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        p_.setLayoutDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);

        QLinearGradient frame(QPointF(0, 0), QPointF(size_.width(), size_.height()));
        frame.setColorAt(0, accent1_);
        frame.setColorAt(1, accent2_);
        p_.fillRect(QRectF(QPointF(0, 0), size_), frame);

        const QRectF card = QRectF(QPointF(0, 0), size_).adjusted(14, 14, -14, -14);
        p_.setPen(Qt::NoPen);
        p_.setBrush(inkQColor);
        // The shadow is the card shifted by (4, 5) in ink, with the white card drawn over it.
        p_.drawRoundedRect(card.translated(4, 5), 22, 22);
        p_.setBrush(Qt::white);
        p_.setPen(QPen(inkQColor, 3));
        // Inset by half the 3 px pen, so the stroke stays inside the card's rectangle.
        p_.drawRoundedRect(card.adjusted(1.5, 1.5, -1.5, -1.5), 20.5, 20.5);

        // The content lies 17 px inside a card that is 14 px inside the poster, so a poster under
        // 2 × (14 + 17) = 62 px wide or high shows only frame and card.
        const QRectF content = card.adjusted(17, 17, -17, -17);
        if (content.width() > 0 && content.height() > 0) {
            // Nothing may leave the card, however small the poster.
            p_.setClipRect(card.adjusted(3, 3, -3, -3));
            if (isLandscape(preset_))
                landscape(content);
            else
                portrait(content);
        }
        p_.restore();
    }

private:
    // Layout is computed left to right; a right-to-left poster mirrors every box around the middle.
    QRectF place(const QRectF& r) const
    {
        // Mirrors horizontally only: a box at x 20, 100 wide, on a 400 wide poster lands at x 280.
        // Text alignment is flipped separately in text().
        return rtl_ ? QRectF(size_.width() - r.right(), r.y(), r.width(), r.height()) : r;
    }

    // Sizes are given in pixels and turned into points through the device's logical DPI, so a 17
    // px title is 12.75 pt at 96 dpi; with no device, 96 is assumed.
    QFont font(qreal px, QFont::Weight weight) const
    {
        QFont f;
        const qreal dpi = p_.device() ? p_.device()->logicalDpiY() : 96.0;
        f.setPointSizeF(px * 72.0 / dpi);
        f.setWeight(weight);
        return f;
    }

    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, p_.device()); }

    // Breaks `text` into at most `maxLines` lines of `width`; the last kept line ends in an
    // ellipsis when text is left over.
    QStringList lines(QString text, const QFont& f, qreal width, int maxLines, bool* cut = nullptr) const
    {
        // Newlines become spaces, so the text wraps as one paragraph.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QStringList out;
        if (text.isEmpty() || width <= 0)
            return out;
        QTextLayout layout(text, f, p_.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            // When the line that would be the last one allowed still leaves text after it,
            // everything from that line's start is elided into it instead: with maxLines 2 and a
            // text of three lines, line one is kept and lines two and three become one elided
            // line. With maxLines 1 this already happens on the first line.
            if (out.size() == maxLines - 1 && end < text.size()) {
                out << metrics(f).elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
                if (cut)
                    *cut = true;
                break;
            }
            out << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out;
    }

    qreal lineHeight(const QFont& f, qreal px, qreal factor) const
    {
        // A positive factor fixes the line pitch as a multiple of the pixel size (17 × 1.15 =
        // 19.55 px); zero falls back to the font's own height.
        return factor > 0 ? px * factor : metrics(f).height();
    }

    // Measures (draw = false) or draws a text block; returns its height.
    qreal text(const QString& s, QRectF area, qreal px, QFont::Weight weight, const QColor& color,
        int maxLines, qreal factor = 0, Align align = Align::start, bool draw = true)
    {
        // The rows and their height come from the same call whether drawing or not, so a measured
        // height equals the drawn one; only drawn texts are recorded as cut.
        const QFont f = font(px, weight);
        bool cut = false;
        const QStringList rows = lines(s, f, area.width(), maxLines, &cut);
        const qreal lh = lineHeight(f, px, factor);
        if (draw && cut)
            cut_ << s;
        if (draw) {
            p_.setFont(f);
            p_.setPen(color);
            // Qt::AlignAbsolute keeps left and right from being flipped again by the painter's
            // layout direction, since rtl_ has already chosen the side and place() has mirrored
            // the box.
            const Qt::Alignment h
                = align == Align::center ? Qt::AlignHCenter : (rtl_ ? Qt::AlignRight : Qt::AlignLeft);
            for (int i = 0; i < rows.size(); ++i)
                p_.drawText(place(QRectF(area.x(), area.y() + i * lh, area.width(), lh)),
                    int(h | Qt::AlignVCenter | Qt::AlignAbsolute | Qt::TextSingleLine), rows[i]);
        }
        return rows.size() * lh;
    }

    qreal measure(
        const QString& s, qreal width, qreal px, QFont::Weight weight, int maxLines, qreal factor = 0)
    {
        // Nothing is drawn here, so the colour and the area's position play no part.
        return text(s, QRectF(0, 0, width, 0), px, weight, Qt::black, maxLines, factor, Align::start, false);
    }

    QSizeF pillSize(const PosterPill& pill, qreal maxWidth) const
    {
        const QFontMetricsF m = metrics(font(10, QFont::Black));
        // The width is the text's advance plus 16 + 3 px, capped at maxWidth, so a long text is
        // elided in drawPill rather than overflowing.
        return { std::min(maxWidth, m.horizontalAdvance(pill.text) + 16 + 3), m.height() + 6 + 3 };
    }

    void drawPill(const PosterPill& pill, const QRectF& r)
    {
        const QRectF box = place(r);
        p_.setPen(QPen(inkQColor, 1.5));
        p_.setBrush(pill.fill);
        // The outline is inset by half the 1.5 px pen, and a radius of half the height makes the
        // ends fully round.
        const qreal radius = box.height() / 2 - 0.75;
        p_.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
        const QFont f = font(10, QFont::Black);
        p_.setFont(f);
        p_.setPen(inkQColor);
        const QRectF inner = box.adjusted(9.5, 0, -9.5, 0);
        p_.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
            metrics(f).elidedText(pill.text, Qt::ElideRight, inner.width()));
    }

    // Lays pills out in wrapped runs; returns the height taken. Runs are start-aligned or centred.
    qreal wrapPills(const std::vector<PosterPill>& pills, QRectF area, qreal spacing, qreal runSpacing,
        Align align, bool draw, const std::function<QSizeF(const PosterPill&, qreal)>& sizeOf,
        const std::function<void(const PosterPill&, const QRectF&)>& paintOne)
    {
        struct Item {
            const PosterPill* pill;
            QSizeF size;
        };
        std::vector<std::vector<Item>> runs;
        qreal runWidth = 0;
        // First pass: a pill opens a new run when adding it with the spacing would pass the area's
        // width, with 0.01 of slack for rounding. runWidth starts at -spacing, so the first pill
        // adds no gap: with spacing 6 and width 100, pills of 40, 40 and 30 give runs {40, 40} at
        // 86 and {30}, since 86 + 6 + 30 = 122.
        for (const auto& pill : pills) {
            const QSizeF s = sizeOf(pill, area.width());
            if (runs.empty() || runWidth + spacing + s.width() > area.width() + 0.01) {
                runs.push_back({});
                runWidth = -spacing;
            }
            runs.back().push_back({ &pill, s });
            runWidth += spacing + s.width();
        }
        // Second pass: each run is as tall as its tallest pill, shorter pills are centred in it,
        // and runSpacing goes only between runs, so the returned height has no trailing gap. With
        // draw false the height is the same and nothing is painted.
        qreal y = area.y();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            qreal width = -spacing, height = 0;
            for (const auto& item : runs[r]) {
                width += spacing + item.size.width();
                height = std::max(height, item.size.height());
            }
            qreal x = area.x() + (align == Align::center ? (area.width() - width) / 2 : 0);
            for (const auto& item : runs[r]) {
                if (draw)
                    paintOne(*item.pill,
                        QRectF(
                            x, y + (height - item.size.height()) / 2, item.size.width(), item.size.height()));
                x += item.size.width() + spacing;
            }
            y += height + (r + 1 < runs.size() ? runSpacing : 0);
        }
        return y - area.y();
    }

    qreal pills(const std::vector<PosterPill>& list, QRectF area, qreal runSpacing, Align align, bool draw)
    {
        return wrapPills(
            list, area, 6, runSpacing, align, draw,
            [this](const PosterPill& p, qreal w) { return pillSize(p, w); },
            [this](const PosterPill& p, const QRectF& r) { drawPill(p, r); });
    }

    PosterPill tag() const { return { posterTagText(payload_, copy_), kTagFill }; }

    // Height of the strip including its gap below the title; zero without pills.
    qreal strip(QRectF area, bool draw)
    {
        const auto list = posterScoreStrip(payload_, copy_);
        if (list.empty())
            return 0;
        // adjusted(0, 6, 0, 6) moves the area down by 6 rather than shrinking it, and that 6 is
        // counted in the returned height.
        return 6 + pills(list, area.adjusted(0, 6, 0, 6), 4, Align::start, draw);
    }

    void tagPill(const QPointF& at, qreal maxWidth)
    {
        const PosterPill t = tag();
        drawPill(t, QRectF(at, pillSize(t, maxWidth)));
    }

    qreal tagHeight(qreal maxWidth) const { return pillSize(tag(), maxWidth).height(); }

    void visualHero(const QRectF& area)
    {
        if (area.height() <= 0 || area.width() <= 0)
            return;
        // Inset by half the 2.5 px outline, so the stroke stays within the area.
        const QRectF box = place(area).adjusted(1.25, 1.25, -1.25, -1.25);
        QPainterPath shape;
        shape.addRoundedRect(box, 12.75, 12.75);
        if (!picture_.isNull()) {
            // The capture fills the area and is cut to it, keeping its proportions.
            p_.save();
            p_.setClipPath(shape, Qt::IntersectClip);
            const QSizeF scaled = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p_.setRenderHint(QPainter::SmoothPixmapTransform);
            p_.drawImage(
                QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture_);
            p_.restore();
            p_.setBrush(Qt::NoBrush);
            p_.setPen(QPen(inkQColor, 2.5));
            p_.drawPath(shape);
            return;
        }
        // Without a picture, a gradient runs from the first accent at 16 % opacity to snow, and
        // the content inside is clipped to the same rounded shape.
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        QColor faint = accent1_;
        faint.setAlphaF(0.16f);
        fill.setColorAt(0, faint);
        fill.setColorAt(1, kSnow);
        p_.setBrush(fill);
        p_.setPen(QPen(inkQColor, 2.5));
        p_.drawPath(shape);

        p_.save();
        p_.setClipPath(shape, Qt::IntersectClip);
        // The inner box stays in left-to-right coordinates, because itemChips and
        // iconAndHighlights mirror through place() themselves.
        const QRectF inner = area.adjusted(12, 12, -12, -12);
        // Item titles take precedence; the icon and highlights appear only when there are none.
        if (!payload_.itemTitles.empty())
            itemChips(inner);
        else
            iconAndHighlights(inner);
        p_.restore();
    }

    void itemChips(const QRectF& inner)
    {
        std::vector<PosterPill> chips;
        // At most eight titles become chips.
        for (std::size_t i = 0; i < payload_.itemTitles.size() && i < 8; ++i)
            chips.push_back({ toQString(payload_.itemTitles[i]), Qt::white });
        const QFont f = font(10, QFont::ExtraBold);
        const auto sizeOf = [&](const PosterPill& chip, qreal maxWidth) {
            return QSizeF(std::min(maxWidth, metrics(f).horizontalAdvance(chip.text) + 16 + 3),
                metrics(f).height() + 8 + 3);
        };
        const auto paintOne = [&](const PosterPill& chip, const QRectF& r) {
            const QRectF box = place(r);
            p_.setPen(QPen(inkQColor, 1.5));
            p_.setBrush(chip.fill);
            p_.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 9.25, 9.25);
            p_.setFont(f);
            p_.setPen(inkQColor);
            const QRectF textBox = box.adjusted(9.5, 0, -9.5, 0);
            p_.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine,
                metrics(f).elidedText(chip.text, Qt::ElideRight, textBox.width()));
        };
        // Laid out twice: first unpainted to learn the height, then drawn in a box of that height,
        // centred vertically. Where the chips are taller than the area they start at its top, and
        // the clip cuts the rest.
        const qreal h = wrapPills(chips, inner, 6, 6, Align::center, false, sizeOf, paintOne);
        wrapPills(chips,
            QRectF(inner.x(), inner.y() + std::max(0.0, (inner.height() - h) / 2), inner.width(), h), 6, 6,
            Align::center, true, sizeOf, paintOne);
    }

    void iconAndHighlights(const QRectF& inner)
    {
        std::vector<PosterPill> list;
        // At most three highlights are shown.
        for (std::size_t i = 0; i < payload_.highlights.size() && i < 3; ++i)
            list.push_back({ toQString(payload_.highlights[i]), kTagFill });
        qreal below = list.empty() ? 0 : 8 + pills(list, inner, 4, Align::center, false);
        // A low picture area shrinks the disc; where disc and highlights do not both fit the disc
        // stays, and one too low to be recognisable is left out.
        if (inner.height() - below < 24) {
            list.clear();
            below = 0;
        }
        // With an inner height of 60 and highlights taking 30, the disc is min(56, 30) = 30. With
        // 50 and 30, only 20 would remain, so the highlights are dropped and the disc becomes
        // min(56, 50) = 50.
        const qreal disc = std::min(56.0, inner.height() - below);
        if (disc < 16)
            return;
        const qreal top = inner.y() + std::max(0.0, (inner.height() - disc - below) / 2);
        const QRectF discRect = place(QRectF(inner.center().x() - disc / 2, top, disc, disc));
        p_.setBrush(accent1_);
        p_.setPen(QPen(inkQColor, 2.5));
        p_.drawEllipse(discRect.adjusted(1.25, 1.25, -1.25, -1.25));
        // The controller icon is half the disc, up to 28 px.
        const qreal icon = std::min(28.0, disc * 0.5);
        paintShareIcon(p_, ShareIcon::gameController,
            QRectF(discRect.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), Qt::white);
        if (!list.empty())
            pills(list, QRectF(inner.x(), top + disc + 8, inner.width(), inner.bottom() - top - disc - 8), 4,
                Align::center, true);
    }

    void qrBox(const QRectF& area)
    {
        const QRectF box = place(area);
        p_.setBrush(Qt::white);
        p_.setPen(QPen(inkQColor, 2));
        // The white box is drawn even when encoding fails, leaving it empty.
        p_.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
        const auto qr = encodeQr(payload_.link);
        if (!qr || qr->size <= 0)
            return;
        const QRectF codeArea = box.adjusted(7, 7, -7, -7);
        // The module size comes from the width alone, so the area is taken as square, as both
        // callers pass it. A 66 px box gives a 52 px code area, so each of 25 modules is 2.08 px.
        const qreal module = codeArea.width() / qr->size;
        p_.save();
        // Crisp module edges read better than smoothed ones, for scanners as well.
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(Qt::NoPen);
        p_.setBrush(inkQColor);
        for (int y = 0; y < qr->size; ++y)
            for (int x = 0; x < qr->size; ++x)
                if (qr->at(x, y))
                    p_.drawRect(QRectF(codeArea.x() + x * module, codeArea.y() + y * module, module, module));
        p_.restore();
    }

    void portrait(const QRectF& c)
    {
        // Every height except the picture's is measured first. The picture area takes what remains
        // after the fixed parts and gaps, and becomes zero rather than negative, in which case
        // visualHero draws nothing.
        const qreal w = c.width();
        const QString title = toQString(payload_.title), subtitle = toQString(payload_.subtitle);
        const qreal tagH = tagHeight(w);
        const qreal titleH = measure(title, w, 17, QFont::Black, 2, 1.15);
        const qreal stripH = strip(QRectF(0, 0, w, 0), false);
        const qreal subtitleH = measure(subtitle, w, 11, QFont::DemiBold, 2, 1.25);

        const qreal qrSide = 66;
        // The footer's text column is its inner width, 10 px padding each side, less the QR side
        // and an 8 px gap: content 238 wide leaves 238 − 20 − 8 − 66 = 144.
        const qreal footerTextW = w - 2 * 10 - 8 - qrSide;
        const QString scan = toQString(copy_.scanToPlay), tagline = toQString(copy_.tagline), domain = toQString(webSiteDomain());
        const qreal columnH = measure(scan, footerTextW, 11, QFont::Black, 2) + 3
            + measure(tagline, footerTextW, 9.5, QFont::ExtraBold, 2)
            + measure(domain, footerTextW, 9, QFont::Bold, 1);
        // The taller of the QR code and the text column, plus 10 px padding above and below.
        const qreal footerH = std::max(qrSide, columnH) + 2 * 10;

        // The gaps are the 8 under the tag, 10 under the picture, 4 above the subtitle and 10
        // above the footer.
        const qreal fixed = tagH + 8 + 10 + titleH + stripH + 4 + subtitleH + 10 + footerH;
        const qreal heroH = std::max(0.0, c.height() - fixed);

        // The footer with the QR code keeps its place at the bottom; on a narrow poster with many
        // pills the rows above it are cut off rather than pushing it out of the card.
        const QRectF footer(c.x(), c.bottom() - footerH, w, footerH);
        p_.save();
        // The clip ends 10 px above the footer, the gap counted in fixed, and reaches 2 px beyond
        // the content's sides and top so outlines are not shaved.
        p_.setClipRect(
            place(QRectF(c.x() - 2, c.y() - 2, w + 4, footer.y() - 10 - c.y() + 2)), Qt::IntersectClip);
        qreal y = c.y();
        tagPill(QPointF(c.x(), y), w);
        y += tagH + 8;
        visualHero(QRectF(c.x(), y, w, heroH));
        y += heroH + 10;
        y += text(title, QRectF(c.x(), y, w, 0), 17, QFont::Black, inkQColor, 2, 1.15);
        y += strip(QRectF(c.x(), y, w, 0), true);
        y += 4;
        text(subtitle, QRectF(c.x(), y, w, 0), 11, QFont::DemiBold, kSlate600, 2, 1.25);
        p_.restore();

        p_.setBrush(kSnow);
        p_.setPen(QPen(inkQColor, 2));
        p_.drawRoundedRect(place(footer).adjusted(1, 1, -1, -1), 13, 13);
        const QRectF inner = footer.adjusted(10, 10, -10, -10);
        // The text column is centred vertically in the footer's inner box.
        qreal ty = inner.y() + (inner.height() - columnH) / 2;
        ty += text(scan, QRectF(inner.x(), ty, footerTextW, 0), 11, QFont::Black, inkQColor, 2);
        ty += 3;
        ty += text(tagline, QRectF(inner.x(), ty, footerTextW, 0), 9.5, QFont::ExtraBold, accent1_, 2);
        text(domain, QRectF(inner.x(), ty, footerTextW, 0), 9, QFont::Bold, kSlate500, 1);
        qrBox(QRectF(inner.right() - qrSide, inner.y() + (inner.height() - qrSide) / 2, qrSide, qrSide));
    }

    void landscape(const QRectF& c)
    {
        const qreal qrColumn = 86, qrSide = 82;
        // The QR column has a fixed width of 86 for an 82 px code. What remains, less the 12 and
        // 10 px gaps, is split 4 : 5 between picture and text: content 600 wide gives 492, so
        // 218.67 for the picture and 273.33 for the column.
        const qreal flexible = std::max(0.0, c.width() - 12 - 10 - qrColumn);
        const QRectF hero(c.x(), c.y(), flexible * 4 / 9, c.height());
        const QRectF column(hero.right() + 12, c.y(), flexible * 5 / 9, c.height());
        const QRectF qrCol(column.right() + 10, c.y(), qrColumn, c.height());

        visualHero(hero);

        const qreal w = column.width();
        const QString tagline = toQString(copy_.tagline);
        // The tagline is pinned to the column's bottom first, so the clip for everything above it
        // can stop at its top.
        const qreal taglineH = measure(tagline, w, 9.5, QFont::ExtraBold, 1);
        text(tagline, QRectF(column.x(), column.bottom() - taglineH, w, 0), 9.5, QFont::ExtraBold, accent1_,
            1);
        // Many pills on a narrow column would run into the tagline; what does not fit is cut off.
        p_.save();
        p_.setClipRect(place(QRectF(column.x() - 2, column.y() - 2, w + 4, column.height() - taglineH - 2)),
            Qt::IntersectClip);
        qreal y = column.y();
        tagPill(QPointF(column.x(), y), w);
        y += tagHeight(w) + 6;
        y += text(toQString(payload_.title), QRectF(column.x(), y, w, 0), 15, QFont::Black, inkQColor, 2, 1.15);
        y += strip(QRectF(column.x(), y, w, 0), true);
        y += 4;
        text(toQString(payload_.subtitle), QRectF(column.x(), y, w, 0), 10, QFont::DemiBold, kSlate600, 2);
        p_.restore();

        const QString scan = toQString(copy_.scanToPlay);
        const qreal scanH = measure(scan, qrColumn, 8.5, QFont::ExtraBold, 2);
        // The code and the scan text below it are centred together vertically in their column, and
        // start at the top when they do not fit.
        const qreal top = qrCol.y() + std::max(0.0, (qrCol.height() - qrSide - 6 - scanH) / 2);
        qrBox(QRectF(qrCol.x() + (qrColumn - qrSide) / 2, top, qrSide, qrSide));
        text(scan, QRectF(qrCol.x(), top + qrSide + 6, qrColumn, 0), 8.5, QFont::ExtraBold, inkQColor, 2, 0,
            Align::center);
    }

    QPainter& p_;
    const QSizeF size_;
    const SharePayload& payload_;
    const SharePlatformPreset preset_;
    const ShareCopy& copy_;
    const bool rtl_;
    const QImage& picture_;
    const QColor accent1_;
    const QColor accent2_;
    QStringList cut_;
};

} // namespace

QString posterTagText(const SharePayload& payload, const ShareCopy& copy)
{
    // Game and page fall through to a fixed tag, as does any value outside the listed cases.
    switch (payload.contentType) {
    case ShareContentType::liveBattle:
        return toQString(copy.liveMatchTag);
    case ShareContentType::result:
        // A result without a known outcome counts as not won.
        return toQString(payload.won.value_or(false) ? copy.victoryTag : copy.matchResultTag);
    case ShareContentType::favorites:
        return toQString(copy.favoritesTag);
    case ShareContentType::achievements:
        return toQString(copy.achievementsTag);
    case ShareContentType::game:
    case ShareContentType::page:
        break;
    }
    return QStringLiteral("⚡ TavLorin · 3D");
}

std::vector<PosterPill> posterScoreStrip(const SharePayload& payload, const ShareCopy& copy)
{
    std::vector<PosterPill> out;
    // Pills come in the order stars, level, score, new best, each only when present. Stars are
    // clamped to 1 .. 3, so 5 shows three stars, and zero or fewer shows none.
    if (payload.stars && *payload.stars > 0)
        out.push_back({ QString(std::clamp(*payload.stars, 1, 3), QChar(0x2605)), QColor(0xFFFACC15) });
    if (payload.level)
        out.push_back(
            { toQString(copy.levelLabel) + QLatin1Char(' ') + QString::number(*payload.level), QColor(0xFFE0F2FE) });
    if (payload.score)
        out.push_back(
            { toQString(copy.scoreLabel) + QLatin1Char(' ') + QString::number(*payload.score), QColor(0xFFDCFCE7) });
    if (payload.isNewBest)
        out.push_back({ QStringLiteral("🔥 ") + toQString(copy.newBestLabel), QColor(0xFFFECDD3) });
    return out;
}

std::optional<QrMatrix> encodeQr(std::string_view text)
{
    // The copy supplies the terminated string that the C interface reads.
    const std::string data(text);
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(static_cast<std::size_t>(code->width * code->width));
    for (std::size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QColor posterFirstAccent(const SharePayload& payload)
{
    // Payload colours are read as ARGB; the fixed accents stand in when fewer than one (or two)
    // are given.
    return payload.gradientColors.empty() ? QColor(0xFF6366F1) : QColor::fromRgba(payload.gradientColors[0]);
}

QColor posterSecondAccent(const SharePayload& payload)
{
    return payload.gradientColors.size() < 2 ? QColor(0xFFEC4899)
                                             : QColor::fromRgba(payload.gradientColors[1]);
}

QStringList paintSharePoster(QPainter& painter, QSizeF size, const SharePayload& payload, SharePlatformPreset preset,
    const l10n::Locale& locale, const QImage& picture)
{
    // The texts keep their sizes on the poster, and a narrow preview (the tall format above all) has no room for
    // them beside the QR code: below the least width the poster is laid out at that width and drawn smaller.
    const double leastWidth = isLandscape(preset) ? 520 : 300;
    // A 180 wide portrait preview gets a scale of 180 / 300 = 0.6, so it is laid out at 300 by its
    // height / 0.6. Wider posters keep scale 1, and a zero or negative width also keeps 1, so the
    // division below stays finite.
    const double scale = size.width() > 0 ? std::min(1.0, size.width() / leastWidth) : 1.0;
    painter.save();
    painter.scale(scale, scale);
    PosterPainter poster(painter, size / scale, payload, preset, locale, picture);
    poster.paint();
    painter.restore();
    // The shortened texts are returned after the painter is restored, for the caller to use as it
    // sees fit.
    return poster.cutTexts();
}

SharePosterWidget::SharePosterWidget(
    SharePayload payload, SharePlatformPreset preset, l10n::Locale locale, QWidget* parent)
    : QWidget(parent)
    , payload_(std::move(payload))
    , preset_(preset)
    , locale_(std::move(locale))
{
    // The PNG is decoded once here. A failed decode leaves picture_ null, and the picture area
    // falls back to its drawn fill.
    if (payload_.imageBytes && !payload_.imageBytes->empty())
        picture_ = QImage::fromData(
            payload_.imageBytes->data(), static_cast<int>(payload_.imageBytes->size()), "PNG");
}

void SharePosterWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painted at the widget's current size on every paint event.
    paintSharePoster(painter, size(), payload_, preset_, locale_, picture_);
}

std::optional<QByteArray> captureRepaintBoundaryPng(QWidget* boundary, qreal pixelRatio)
{
    // Any empty widget, missing widget, or pixel ratio that is not positive, NaN included, gives
    // nullopt.
    if (!boundary || boundary->width() <= 0 || boundary->height() <= 0 || !(pixelRatio > 0))
        return std::nullopt;
    QByteArray bytes;
    {
        // The image is sized in device pixels and rounded up, with 1e-6 of slack so an exact
        // product such as 100 × 1.5 = 150 stays 150 despite floating-point error; the pixel ratio
        // set below lets the widget render at its logical size.
        QImage image(QSize(int(std::ceil(boundary->width() * pixelRatio - 1e-6)),
                         int(std::ceil(boundary->height() * pixelRatio - 1e-6))),
            QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        // The image starts transparent, and only DrawChildren is passed, without
        // DrawWindowBackground, so the widget's window background is not filled in.
        boundary->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QBuffer buffer(&bytes);
        // Any failure to open the buffer or to write the PNG gives nullopt, as does an empty
        // result below.
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace tavlorin
