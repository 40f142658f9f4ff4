// The cloud-sync card.
#include "features/settings/cloud_sync_card.h"

#include "core/cloud/cloud_sync_service.h"
#include "core/providers/app_container.h"
#include "core/theme/app_theme.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/animation_driver.h"
#include "shared/widgets/screen_support.h"

#include <QtCore/QEvent>
#include <QtGui/QClipboard>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tavlorin {
namespace {

    // Turns letters into capitals as they are typed.
    class UpperCaseValidator : public QValidator {
    public:
        using QValidator::QValidator;
        // Upper-cases the whole input in place and always answers Acceptable, so no text is ever
        // refused; the cursor position is left untouched.
        State validate(QString& input, int&) const override
        {
            input = input.toUpper();
            return Acceptable;
        }
    };

    // The small turning arc of a running sync; it only ticks while shown.
    class SyncSpinner : public QWidget {
    public:
        // The driver is given the visibility check, so the spinner's frames are tied to whether it
        // is shown.
        explicit SyncSpinner(QWidget* parent = nullptr)
            : QWidget(parent)
            , driver_(this, [this] { return isVisible(); })
        {
            setFixedSize(16, 16);
        }
        AnimationDriver& driver() { return driver_; }
        void setColor(const QColor& color)
        {
            color_ = color;
            update();
        }

    protected:
        // Each time the spinner is shown, the driver is kicked so the arc starts turning again.
        void showEvent(QShowEvent*) override { driver_.kick(); }
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(color_, 2.2, Qt::SolidLine, Qt::RoundCap));
            // Maps the driver's time onto one full turn per second: at 1250 ms, 1250 % 1000 = 250,
            // and 250 × 360 / 1000 = 90 degrees. Qt measures arcs in sixteenths of a degree and
            // counts negative angles clockwise, so the 270-degree arc turns clockwise with a
            // quarter gap. The 12 px box inside 16 px leaves room for the 2.2 px pen.
            const int start = int((driver_.now() % 1000) * 360 / 1000);
            p.drawArc(QRectF(2, 2, 12, 12), -start * 16, 270 * 16);
        }

    private:
        AnimationDriver driver_;
        QColor color_;
    };

    // Renders the named material icon 20 px wide in the given colour, passing a fixed 2.0 where
    // the card's cloud icon passes its device pixel ratio.
    QIcon tinted(const char* name, const QColor& color) { return QIcon(materialIcon(QString::fromLatin1(name), 20, color, 2.0)); }

    // Qt draws a style-sheet corner radius larger than half the box as no radius at all, so the theme's pill
    // radius would square the button: it takes half its own height instead whenever it is resized.
    class PillCorners : public QObject {
    public:
        // The filter is parented to the button, so it is deleted with it, and callers need not
        // keep the pointer.
        explicit PillCorners(QPushButton* button)
            : QObject(button)
        {
            button->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Resize) {
                auto* button = static_cast<QPushButton*>(watched);
                // A 36 px high button gets an 18 px radius, which is exactly half its height.
                const QString sheet = QStringLiteral("QPushButton { border-radius: %1px; }").arg(button->height() / 2);
                // The sheet is only set when it differs, so a resize that keeps the height does
                // not restyle the button again.
                if (button->styleSheet() != sheet)
                    button->setStyleSheet(sheet);
            }
            // Returning false lets the button handle the resize itself as usual.
            return false;
        }
    };

} // namespace

// Builds a modal dialog whose field starts with the given code and upper-cases letters as they are
// typed. Save is the default button, so Enter accepts; Cancel rejects. The caller reads the
// field's text once the dialog is accepted.
SyncCodeDialog::SyncCodeDialog(const QString& code, QWidget* parent)
    : QDialog(parent)
{
    const QString label = uiText(uiTexts().hudSyncCode());
    setWindowTitle(label);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    QLabel* title = plainLabel(label);
    title->setFont(cartoonFont(20, QFont::Black));
    column->addWidget(title);
    field_ = new QLineEdit(code);
    field_->setPlaceholderText(label);
    field_->setValidator(new UpperCaseValidator(field_));
    column->addWidget(field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(uiText(uiTexts().hudCancel()));
    cancel_->setProperty("variant", "outlined");
    save_ = new QPushButton(uiText(uiTexts().hudSave()));
    save_->setDefault(true);
    new PillCorners(cancel_);
    new PillCorners(save_);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds the title row, the code row and the status line, then fills in texts and colours before
// asking for the sync code. The dark flag is taken from the container once here; setDark changes
// it later.
CloudSyncCard::CloudSyncCard(AppContainer& container, QWidget* parent)
    : QWidget(parent)
    , container_(container)
    , dark_(container.isDarkTheme())
{
    title_ = plainLabel(QString());
    title_->setFont(cartoonFont(15, QFont::Black));
    title_->setWordWrap(true);
    sync_ = new QPushButton;
    sync_->setProperty("variant", "tonal");
    new PillCorners(sync_);
    sync_->setCursor(Qt::PointingHandCursor);
    sync_->setIconSize(QSize(18, 18));
    // The spinner is a child of the sync button, so it is drawn on the button's face. It stays
    // hidden until a sync runs.
    auto* spinner = new SyncSpinner(sync_);
    spinner_ = spinner;
    spinner_->hide();
    connect(sync_, &QPushButton::clicked, this, [this] { syncNow(); });

    top_ = new QGridLayout;
    top_->setVerticalSpacing(8);
    // The title column takes all spare width, which pushes a sync button in column 2 to the far
    // edge.
    top_->setColumnStretch(1, 1);
    cloud_ = new QLabel;
    cloud_->setPixmap(materialIcon(QStringLiteral("round/cloud_sync"), 24, QColor::fromRgba(0xFF2563EB), devicePixelRatioF()));
    top_->addWidget(cloud_, 0, 0);
    top_->addWidget(title_, 0, 1);
    // Asks for the wide arrangement to start with. arrangeTop, which runs from retranslate and on
    // every resize, moves the button under the title when the width does not fit.
    placeSyncButton(true);

    codeLabel_ = plainLabel(QString());
    // A fixed-width font keeps the characters of the code evenly spaced.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(14);
    mono.setWeight(QFont::Bold);
    codeLabel_->setFont(mono);
    codeLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // In a long language the words "sync code" alone fill a narrow window: the code then goes under them,
    // instead of the card growing past the page's right edge.
    codeLabel_->setWordWrap(true);
    // Makes a flat tool button whose icon is tinted by the dark flag at creation time; setDark
    // tints it again later.
    const auto smallButton = [this](const char* icon, auto onTap) {
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(tinted(icon, QColor::fromRgba(dark_ ? 0xFFE2E8F0 : ink::frame)));
        button->setIconSize(QSize(18, 18));
        connect(button, &QToolButton::clicked, this, onTap);
        return button;
    };
    copy_ = smallButton("round/content_copy", [this] { copyCode(); });
    edit_ = smallButton("round/edit", [this] { editSyncCode(); });
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(codeLabel_, 1);
    codeRow->addWidget(copy_);
    codeRow->addWidget(edit_);

    statusLabel_ = plainLabel(QString());
    statusLabel_->setFont(cartoonFont(12, QFont::DemiBold));
    statusLabel_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    column->addLayout(top_);
    column->addLayout(codeRow);
    column->addWidget(statusLabel_);

    // retranslate calls showState and arrangeTop, so it needs every widget above. loadCode comes
    // last because its reply calls showState.
    retranslate();
    loadCode();
}

// The width is the widest of three parts: the title row, the code row plus 12 px, and the sync
// button alone. The height is the base widget's.
QSize CloudSyncCard::minimumSizeHint() const
{
    // The narrow arrangement's, the button under the title: the wide one is taken only where it fits.
    const QMargins margins = layout()->contentsMargins();
    const int title = cloud_->sizeHint().width() + top_->horizontalSpacing() + title_->minimumSizeHint().width();
    const int code = codeLabel_->minimumSizeHint().width() + copy_->sizeHint().width() + edit_->sizeHint().width() + 12;
    const int widest = std::max({ title, code, sync_->sizeHint().width() });
    return QSize(margins.left() + widest + margins.right(), QWidget::minimumSizeHint().height());
}

void CloudSyncCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each new width may move the sync button beside the title or under it.
    arrangeTop();
}

void CloudSyncCard::arrangeTop()
{
    // The title keeps a readable width beside the button, or the button goes under it at the trailing end.
    const QMargins margins = layout()->contentsMargins();
    // A long title counts only as kReadableTitle, so it wraps beside the button rather than always
    // forcing the button down. With 18 px margins, a 24 px icon, a spacing of 6, a 150 px title
    // and a 120 px button, the wide layout needs 342 px.
    const int title = std::min(title_->fontMetrics().horizontalAdvance(title_->text()), kReadableTitle);
    const int wide = margins.left() + cloud_->sizeHint().width() + 2 * top_->horizontalSpacing() + title
        + sync_->sizeHint().width() + margins.right();
    placeSyncButton(width() >= wide);
}

void CloudSyncCard::placeSyncButton(bool wide)
{
    // Nothing changes when the arrangement is already the requested one, so repeated resizes do
    // not rebuild the grid.
    if (wide == syncBesideTitle_)
        return;
    syncBesideTitle_ = wide;
    // The button is taken out and added back. When wide, it sits in column 2 of the title row;
    // when narrow, it spans all three columns of a second row, aligned to the trailing edge.
    top_->removeWidget(sync_);
    if (wide)
        top_->addWidget(sync_, 0, 2);
    else
        top_->addWidget(sync_, 1, 0, 1, 3, Qt::AlignTrailing);
}

void CloudSyncCard::setClock(const Clock& clock)
{
    // spinner_ is always the SyncSpinner built in the constructor, which makes this cast hold.
    static_cast<SyncSpinner*>(spinner_)->driver().setClock(clock);
}

// Tints the two tool icons again, recolours text through showState, and repaints the card's fill
// and border.
void CloudSyncCard::setDark(bool dark)
{
    dark_ = dark;
    copy_->setIcon(tinted("round/content_copy", QColor::fromRgba(dark_ ? 0xFFE2E8F0 : ink::frame)));
    edit_->setIcon(tinted("round/edit", QColor::fromRgba(dark_ ? 0xFFE2E8F0 : ink::frame)));
    showState();
    update();
}

void CloudSyncCard::retranslate()
{
    title_->setText(uiText(uiTexts().hudSyncTitle()));
    copy_->setToolTip(uiText(uiTexts().hudSyncCode()));
    edit_->setToolTip(uiText(uiTexts().hudSyncCode()));
    showState();
    // New text changes the title's width, so the arrangement and the size hint are recomputed.
    arrangeTop();
    updateGeometry();
}

QString CloudSyncCard::codeLine() const
{
    // While no code is known, the line shows "..." alone. A code of AB12 shows as the translated
    // sync-code label, a colon, then AB12.
    return code_.isEmpty() ? QStringLiteral("...") : uiText(uiTexts().hudSyncCode()) + QStringLiteral(": ") + code_;
}

// Copies code_, syncing_, status_ and dark_ onto the widgets. Every change of those fields goes
// through this method.
void CloudSyncCard::showState()
{
    const QString ink = dark_ ? QStringLiteral("#f1f5f9") : QStringLiteral("#1e293b");
    title_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink));
    codeLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink));
    codeLabel_->setText(codeLine());
    copy_->setEnabled(!code_.isEmpty());
    sync_->setEnabled(!syncing_);
    // The label's own colour: the button is disabled meanwhile, and its palette would grey the arc out on the
    // pale tonal fill.
    const QColor onTonal = argbColor(AppTheme::forBrightness(dark_).scheme.onSecondaryContainer);
    if (syncing_) {
        sync_->setIcon(QIcon());
        // The leading spaces leave room for the spinner placed 14 px in from the button's left
        // side.
        sync_->setText(QStringLiteral("   ..."));
        static_cast<SyncSpinner*>(spinner_)->setColor(onTonal);
        // Centres the spinner vertically: a 40 px button gives (40 − 16) / 2 = 12.
        spinner_->move(14, (sync_->height() - spinner_->height()) / 2);
        spinner_->show();
    } else {
        spinner_->hide();
        sync_->setIcon(tinted("round/sync", onTonal));
        sync_->setText(uiText(uiTexts().hudSyncNow()));
    }
    // An empty status hides the line entirely rather than leaving a blank row.
    statusLabel_->setVisible(status_.has_value());
    statusLabel_->setText(status_.value_or(QString()));
    statusLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(dark_ ? "#38bdf8" : "#ff6b00"));
}

void CloudSyncCard::loadCode()
{
    // The QPointer check makes the reply do nothing if the card no longer exists when it arrives.
    QPointer<CloudSyncCard> self(this);
    container_.cloudSyncService().getOrCreateSyncCode().then(this, [self](QFuture<QString> future) {
        if (!self)
            return;
        try {
            // result() rethrows any error stored in the future, which the empty catch swallows.
            self->code_ = future.result();
        } catch (...) {
            // The code line stays at "..." and the copy button disabled.
        }
        self->showState();
    });
}

namespace {

    // What the player is told of a failed sync: no answer at all, the server's own fault (an error status or
    // an answer that cannot be read), a refusal of the exchange, or this device's storage, which could not
    // keep or give the copy.
    QString failureText(const CloudSyncError* error)
    {
        // Checks are made in order. Storage gives "not saved" and parse gives "server error". An
        // HTTP status of 500 or above, such as 503, gives "server error", while a lower one, such
        // as 403, gives "refused". A null error or any other kind reads as offline.
        if (error && error->kind() == CloudSyncError::Kind::storage)
            return uiText(uiTexts().hudSyncNotSaved());
        if (error && error->kind() == CloudSyncError::Kind::parse)
            return uiText(uiTexts().hudSyncServerError());
        if (error && error->kind() == CloudSyncError::Kind::http)
            return uiText(error->httpStatus() >= 500 ? uiTexts().hudSyncServerError() : uiTexts().hudSyncRefused());
        return uiText(uiTexts().hudSyncOffline());
    }

} // namespace

// A second tap while a sync is running is ignored. The old status is cleared and the spinner shown
// before the request, and every outcome resets syncing_ and shows the state again.
void CloudSyncCard::syncNow()
{
    if (syncing_)
        return;
    syncing_ = true;
    status_.reset();
    showState();
    QPointer<CloudSyncCard> self(this);
    container_.cloudSyncService().syncNow().then(this, [self](QFuture<QDateTime> future) {
        if (!self)
            return;
        try {
            const QDateTime done = future.result();
            // A success reads as the sync title, a dot, then the hour and minute of the returned
            // time, such as 14:05.
            self->status_ = uiText(uiTexts().hudSyncTitle()) + QStringLiteral(" · ") + done.toString(QStringLiteral("HH:mm"));
        } catch (const CloudSyncError& error) {
            self->status_ = failureText(&error);
        } catch (const StorageError&) {
            // A StorageError thrown outside CloudSyncError gets the same "not saved" text as the
            // storage kind.
            self->status_ = uiText(uiTexts().hudSyncNotSaved());
        } catch (...) {
            self->status_ = failureText(nullptr);
        }
        self->syncing_ = false;
        self->showState();
    });
}

void CloudSyncCard::copyCode()
{
    // Nothing is copied while the code is still unknown, matching the disabled copy button.
    if (code_.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(code_);
    showSnackBar(this, uiText(uiTexts().hudSyncCopied()), kSnackBarMs);
}

SyncCodeDialog* CloudSyncCard::editSyncCode()
{
    // The dialog deletes itself when closed. open() shows it modally without blocking, and the
    // code is applied only on accept.
    auto* dialog = new SyncCodeDialog(code_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { applyCode(dialog->field()->text()); });
    dialog->open();
    return dialog;
}

void CloudSyncCard::applyCode(const QString& text)
{
    // Whitespace at either end does not count toward kMinCodeLength; shorter input is dropped
    // without a request.
    if (text.trimmed().size() < kMinCodeLength)
        return;
    QPointer<CloudSyncCard> self(this);
    container_.cloudSyncService().setSyncCode(text).then(this, [self](QFuture<void> stored) {
        if (!self)
            return;
        try {
            // waitForFinished rethrows a failed store. The handler then stops there, so neither
            // the shown code nor the sync changes.
            stored.waitForFinished();
        } catch (...) {
            return;
        }
        // The new code is shown first, then used: the sync reads the stored code itself.
        self->container_.cloudSyncService().getOrCreateSyncCode().then(self, [self](QFuture<QString> future) {
            if (!self)
                return;
            try {
                self->code_ = future.result();
            } catch (...) {
            }
            self->showState();
            // The sync starts only after the code the service now holds has been read back and
            // shown.
            self->syncNow();
        });
    });
}

void CloudSyncCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = dark_ ? 2.0 : 2.2;
    // Draws the card as a shape with a 20 px corner radius over the whole widget, using a dark
    // slate or white fill and a slightly thinner border in the dark theme.
    paintCartoonShape(p, { QRectF(0, 0, width(), height()), 20, QColor::fromRgba(dark_ ? 0xFF1E293B : 0xFFFFFFFF), border,
                             QColor::fromRgba(dark_ ? 0xFF475569 : 0xFF1E293B), 0, QColor() });
}

} // namespace tavlorin
