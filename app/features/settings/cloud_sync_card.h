// The settings screen's card of the cloud copy: this machine's sync code, copy, edit and sync now.
#pragma once

#include "shared/rendering/animation.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavlorin {

class AppContainer;

// The modal dialog that asks for another machine's code; letters become capitals as they are typed.
class SyncCodeDialog : public QDialog {
    Q_OBJECT
public:
    SyncCodeDialog(const QString& code, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* field_;
    QPushButton* save_;
    QPushButton* cancel_;
};

class CloudSyncCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSnackBarMs = 4000;
    static constexpr int kMinCodeLength = 6;

    explicit CloudSyncCard(AppContainer& container, QWidget* parent = nullptr);

    const QString& code() const { return code_; }
    bool isSyncing() const { return syncing_; }
    const std::optional<QString>& status() const { return status_; }
    QString codeLine() const;
    QPushButton* syncButton() const { return sync_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* editButton() const { return edit_; }
    // The clock of the spinner shown while a sync runs.
    void setClock(const Clock& clock);
    void setDark(bool dark);
    void retranslate();

    void syncNow();
    void copyCode();
    // Opens the dialog; a saved code of at least six characters (trimmed) is stored, shown and synced.
    SyncCodeDialog* editSyncCode();

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Below this the title's lines grow too short to read beside the sync button.
    static constexpr int kReadableTitle = 150;

    void arrangeTop();
    void placeSyncButton(bool wide);
    void loadCode();
    void applyCode(const QString& text);
    void showState();

    AppContainer& container_;
    QString code_;
    bool syncing_ = false;
    std::optional<QString> status_;
    bool dark_ = false;
    QGridLayout* top_;
    QLabel* cloud_;
    QLabel* title_;
    std::optional<bool> syncBesideTitle_;
    QLabel* codeLabel_;
    QLabel* statusLabel_;
    QPushButton* sync_;
    QToolButton* copy_;
    QToolButton* edit_;
    QWidget* spinner_;
};

} // namespace tavlorin
