// The settings branch: theme, language, the three audio switches, the cloud-sync card and the about text.
#pragma once

#include <QtCore/QFuture>

#include "core/share/share_payload.h"
#include "core/storage/preferences_store.h"
#include "shared/widgets/screen_support.h"

#include <QtWidgets/QAbstractButton>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tavlorin {

class CartoonAppBar;
class CloudSyncCard;

struct LanguageChoice {
    std::string_view code;
    std::string_view label;
};
// The 30 languages of the drop-down, in its order ("Follow System" comes before them).
const std::vector<LanguageChoice>& languageChoices();

// The publisher's company name, postal address and contact address, shown at the end of the settings.
extern const char* const kPublisherLine;

// An on/off switch in the cartoon look.
class CartoonSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit CartoonSwitch(QWidget* parent = nullptr);
    void setDark(bool dark);
    QSize sizeHint() const override { return QSize(52, 32); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool dark_ = false;
};

class SettingsScreen : public BranchScreen {
    Q_OBJECT
public:
    explicit SettingsScreen(AppContainer& container, QWidget* parent = nullptr);

    void refresh() override;

    QPushButton* themeSegment(ThemeMode mode) const { return segments_[std::size_t(mode)]; }
    QComboBox* languageBox() const { return language_; }
    CartoonSwitch* sfxSwitch() const { return switches_[0]; }
    CartoonSwitch* bgmSwitch() const { return switches_[1]; }
    CartoonSwitch* hapticsSwitch() const { return switches_[2]; }
    CloudSyncCard* syncCard() const { return syncCard_; }
    QToolButton* shareButton() const { return share_; }
    SharePayload sharePayload() const;

protected:
    void themeChanged() override;
    void changeEvent(QEvent* event) override;

private:
    void placeSegmentEnds();
    // The choice holds for this run either way; the player is told when it will not outlast it.
    void tellIfUnsaved(QFuture<void> save);

    CartoonAppBar* bar_;
    QToolButton* share_;
    std::array<QLabel*, 3> sectionTitles_ {};
    std::array<QPushButton*, 3> segments_ {};
    QLabel* languageLabel_;
    QComboBox* language_;
    std::array<QLabel*, 3> switchLabels_ {};
    std::array<CartoonSwitch*, 3> switches_ {};
    QList<QWidget*> cards_;
    CloudSyncCard* syncCard_;
    QLabel* about_;
    QLabel* publisher_;
};

} // namespace tavlorin
