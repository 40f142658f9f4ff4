// The share sheet: poster preview, format chips, share-image and copy-link buttons.
#pragma once

#include "core/share/share_copy.h"
#include "core/share/share_payload.h"

#include "engine/messenger.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <vector>

class QLabel;
class QAbstractButton;

namespace tavlorin {

class SharePosterWidget;

struct ShareSheetOptions {
    // Reaches the share plug-in; without one every share falls back to copying the link.
    engine::BinaryMessenger* messenger = nullptr;
    l10n::Locale locale;
    bool dark = false;
};

// A modal bottom sheet over a window. It keeps its payload unchanged until it closes.
class ShareSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSnackBarMs = 4000;
    static constexpr qreal kSharePixelRatio = 2.5;
    static constexpr int kMaxCardWidth = 520;

    ShareSheet(SharePayload payload, ShareSheetOptions options, QWidget* window);

    const SharePayload& payload() const { return payload_; }
    SharePlatformPreset selectedPreset() const { return selectedPreset_; }
    void selectPreset(SharePlatformPreset preset);
    // Follows a new interface locale; the chosen format stays.
    void setShareLocale(const l10n::Locale& locale);
    bool isBusy() const { return busy_; }
    SharePosterWidget* poster() const { return poster_; }
    // The message of the snack bar while it shows, empty otherwise.
    QString snackBarMessage() const;

public slots:
    void shareImage();
    void copyLink();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPoster();
    void retranslate();
    void setBusy(bool busy);
    void linkCopied();
    void placeCard();

    const SharePayload payload_;
    ShareSheetOptions options_;
    SharePlatformPreset selectedPreset_;
    bool busy_ = false;
    QWidget* scroll_ = nullptr;
    QWidget* card_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    std::vector<QAbstractButton*> chips_;
    QWidget* posterBox_ = nullptr;
    QPointer<SharePosterWidget> poster_;
    QAbstractButton* shareButton_ = nullptr;
    QAbstractButton* copyButton_ = nullptr;
    QLabel* snackBar_ = nullptr;
    QTimer snackTimer_;
};

// Opens the sheet over the window of `context`; the sheet deletes itself when closed and emits closed().
ShareSheet* showSharePosterSheet(QWidget* context, SharePayload payload, ShareSheetOptions options);

} // namespace tavlorin
