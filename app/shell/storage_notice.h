// The notice that tells the player, once, that progress or settings cannot be kept as they should, and why.
#pragma once

#include "core/storage/app_database.h"

#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;

namespace tavlorin {

// The player's words for a problem of the game database or the settings file, with the file's place; a
// problem of the settings file loses only the settings chosen, and says so.
QString storageNoticeText(const StorageProblem& problem);

// A strip across the top of the window that stays until dismissed; play goes on below it. Problems told
// while it shows are added to it.
class StorageNotice : public QFrame {
    Q_OBJECT
public:
    explicit StorageNotice(QWidget* parent);
    void tell(const StorageProblem& problem);
    QString text() const;
    QPushButton* dismissButton() const { return dismiss_; }

private:
    QLabel* label_;
    QPushButton* dismiss_;
    QStringList told_;
};

} // namespace tavlorin
