// The storage notice.
#include "shell/storage_notice.h"

#include "l10n/app_localizations.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"

#include <QtCore/QDir>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tavlorin {

// The text comes from a localized template whose {path} and, for unavailable storage, {reason}
// placeholders are replaced.
QString storageNoticeText(const StorageProblem& problem)
{
    const l10n::AppLocalizations& t = l10n::AppLocalizations::of();
    // A path is left to right whatever the language around it.
    const auto isolated = [](const QString& path) {
        // U+2066 and U+2069 wrap the path in a left-to-right isolate. Native separators show
        // backslashes on Windows.
        return QChar(0x2066) + QDir::toNativeSeparators(path) + QChar(0x2069);
    };
    // No folder at all: there is no place to name, and the reason says enough.
    const QString path = problem.filePath.isEmpty() ? QStringLiteral("-") : isolated(problem.filePath);
    switch (problem.kind) {
    case StorageProblem::Kind::movedAside:
        // A moved-aside file is named by keptAs, not filePath, and it gets no "-" fallback when
        // empty.
        return l10n::toQString(t.storageMovedAside()).replace(QLatin1String("{path}"), isolated(problem.keptAs));
    case StorageProblem::Kind::newerVersion:
        return l10n::toQString(t.storageNewerVersion()).replace(QLatin1String("{path}"), path);
    case StorageProblem::Kind::achievementsNotKept:
        return l10n::toQString(t.storageAchievementsCannotSave()).replace(QLatin1String("{path}"), path);
    // Unavailable storage falls through to the generic message that also names a reason.
    case StorageProblem::Kind::unavailable:
        break;
    }
    // Disk full and read-only have their own reasons; every other cause uses the general one.
    const std::string_view reason = problem.cause == StorageProblem::Cause::diskFull ? t.storageReasonDiskFull()
        : problem.cause == StorageProblem::Cause::readOnly                         ? t.storageReasonReadOnly()
                                                                                   : t.storageReasonOther();
    // For example, the settings store with a readOnly cause and path /x gives the settings
    // template, with the read-only reason and the isolated /x filled in.
    const bool settings = problem.store == StorageProblem::Store::settings;
    return l10n::toQString(settings ? t.storageSettingsCannotSave() : t.storageCannotSave())
        .replace(QLatin1String("{reason}"), l10n::toQString(reason))
        .replace(QLatin1String("{path}"), path);
}

// The style sheet keys on the object name set next, so the background and border apply only to
// this frame.
StorageNotice::StorageNotice(QWidget* parent)
    : QFrame(parent)
    , label_(new QLabel(this))
    , dismiss_(new QPushButton(this))
{
    setObjectName(QStringLiteral("storageNotice"));
    setStyleSheet(QStringLiteral("#storageNotice { background: #1e293b; border-bottom: 2px solid #facc15; }"
                                 "QLabel { color: white; }"
                                 "QPushButton { background: #facc15; color: #1e293b; border: 2px solid #1e293b;"
                                 " border-radius: 12px; padding: 6px 14px; }"));
    label_->setWordWrap(true);
    // Making the text selectable lets the user copy the path out of the message.
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setFont(cartoonFont(14, QFont::Bold));
    dismiss_->setFont(cartoonFont(14, QFont::ExtraBold));
    dismiss_->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(label_, 1);
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    // Dismissing clears the collected messages, so the next tell starts a new list instead of
    // bringing back what was dismissed.
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        told_.clear();
        hide();
    });
    // The notice stays hidden until the first tell.
    hide();
}

void StorageNotice::tell(const StorageProblem& problem)
{
    // Messages accumulate with a blank line between them and are not deduplicated, so the same
    // problem told twice appears twice. The button text is refreshed on each call.
    told_ << storageNoticeText(problem);
    label_->setText(told_.join(QStringLiteral("\n\n")));
    dismiss_->setText(l10n::toQString(l10n::AppLocalizations::of().storageNoticeDismiss()));
    show();
}

// This returns all collected messages as joined in the label, not only the latest one.
QString StorageNotice::text() const { return label_->text(); }

} // namespace tavlorin
