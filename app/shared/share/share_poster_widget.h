// The share poster view, its painter, the QR code and the capture of a view to PNG bytes.
#pragma once

#include "core/share/share_copy.h"
#include "core/share/share_payload.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QPainter;

namespace tavlorin {

// Modules of a QR code at error-correction level M in the smallest version that holds the text,
// without a quiet zone; row-major, true = dark.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};
std::optional<QrMatrix> encodeQr(std::string_view text);

// A fully rounded label of the poster.
struct PosterPill {
    QString text;
    QColor fill;
};
// The tag pill's text for the payload's kind.
QString posterTagText(const SharePayload& payload, const ShareCopy& copy);
// Stars, level, score and new-best pills, each only when the payload has its value.
std::vector<PosterPill> posterScoreStrip(const SharePayload& payload, const ShareCopy& copy);

QColor posterFirstAccent(const SharePayload& payload);
QColor posterSecondAccent(const SharePayload& payload);

// Draws the poster into `size` logical pixels; `picture` is the decoded imageBytes (null for none). Answers the
// texts that did not fit their lines and were cut short with an ellipsis.
QStringList paintSharePoster(QPainter& painter, QSizeF size, const SharePayload& payload, SharePlatformPreset preset,
    const l10n::Locale& locale, const QImage& picture);

// Stateless poster view: it only paints what it was built with.
class SharePosterWidget : public QWidget {
    Q_OBJECT
public:
    SharePosterWidget(
        SharePayload payload, SharePlatformPreset preset, l10n::Locale locale, QWidget* parent = nullptr);

    const SharePayload& payload() const { return payload_; }
    SharePlatformPreset preset() const { return preset_; }
    const l10n::Locale& locale() const { return locale_; }
    bool isLandscapeLayout() const { return isLandscape(preset_); }
    bool isRightToLeft() const { return SharePayload::isRtl(locale_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SharePayload payload_;
    const SharePlatformPreset preset_;
    const l10n::Locale locale_;
    QImage picture_;
};

// Renders the view and its children at `pixelRatio` device pixels per logical pixel and encodes the
// result as PNG. None when there is no view, it has no size, or the encoding gives nothing.
std::optional<QByteArray> captureRepaintBoundaryPng(QWidget* boundary, qreal pixelRatio = 2.0);

} // namespace tavlorin
