// The settings branch.
#include "features/settings/settings_screen.h"

#include "core/providers/app_container.h"
#include "features/settings/cloud_sync_card.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_grid.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tavlorin {

const std::vector<LanguageChoice>& languageChoices()
{
    // Built once, on the first call, from the included entries, and kept until exit, so every
    // caller gets the same table and the returned reference stays valid. The constructor adds
    // these entries after its own empty-data row, so entry n sits at drop-down index n + 1.
    static const std::vector<LanguageChoice> choices {
#include "languages.inc"
    };
    return choices;
}

const char* const kPublisherLine = "Tavlorin Games · 1 Example Street, 00000 Example City · hello@tavlorin.app";

namespace {

    // A settings card: white with a dark outline, or slate in the dark theme.
    class SettingsCard : public QWidget {
    public:
        // The theme is given at construction; themeChanged later passes every card in cards_
        // through setDark.
        SettingsCard(bool dark, QWidget* parent = nullptr)
            : QWidget(parent)
            , dark_(dark)
        {
        }
        void setDark(bool dark)
        {
            dark_ = dark;
            // Without update() the card keeps its old fill and outline until something else
            // repaints it.
            update();
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The shape covers the whole widget with a corner radius of 20, and its outline is
            // slightly thinner in the dark theme (2.0 against 2.2).
            paintCartoonShape(p, { QRectF(0, 0, width(), height()), 20, QColor::fromRgba(dark_ ? 0xFF1E293B : 0xFFFFFFFF),
                                     dark_ ? 2.0 : 2.2, QColor::fromRgba(dark_ ? 0xFF475569 : 0xFF1E293B), 0, QColor() });
        }

    private:
        bool dark_;
    };

    // Returns true as soon as one character is Han, Hiragana, Katakana or Hangul; an empty name
    // gives false, so it takes the default painting.
    bool hasCjk(const QString& text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            const QChar::Script script = c.script();
            return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
                || script == QChar::Script_Hangul;
        });
    }

    // Draws the CJK language names as outlines. Qt blends the glyphs of stem-darkened (CFF) fonts, which the
    // CJK fonts are, with gamma correction: light on dark they come out bold beside the Latin names, dark on
    // light thin. An outline is blended like every other shape, so each name keeps one weight in both themes.
    class LanguageNameDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;

        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            // A copy is filled from the model, so the caller's option is left unchanged for the
            // default path below.
            QStyleOptionViewItem item(option);
            initStyleOption(&item, index);
            if (!hasCjk(item.text)) {
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
            const QString text = item.text;
            // With the text cleared, drawControl paints the background, selection and focus but no
            // glyphs. The text is put back afterwards because subElementRect needs it to size the
            // text box.
            item.text.clear();
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
            item.text = text;
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
            const QFontMetricsF metrics(item.font);
            const bool rtl = item.direction == Qt::RightToLeft;
            // The name is inset from the leading edge of the text box by the focus frame margin
            // plus one pixel.
            const double margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            const double width = metrics.horizontalAdvance(text);
            // box.right() is inclusive, hence the + 1. With box left 10, right 209, margin 3 and
            // width 60, left to right gives x = 13; right to left gives 209 + 1 - 3 - 60 = 147, so
            // the name ends at 207, three pixels inside the edge.
            const double x = rtl ? box.right() + 1 - margin - width : box.left() + margin;
            // Centres the font's line height in the box. With top 0, height 30, line height 20 and
            // ascent 16, the baseline is 5 + 16 = 21.
            const double baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
            QPainterPath outline;
            outline.addText(QPointF(x, baseline), item.font, text);
            const bool selected = item.state & QStyle::State_Selected;
            // save and restore keep the antialiasing hint from leaking into the other rows the
            // view paints with the same painter.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // Selected rows take HighlightedText, so the name stays readable on the selection
            // fill.
            painter->fillPath(outline, item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->restore();
        }
    };

    // The language drop-down. The style sheet hides Qt's arrow button, which is a square laid over the
    // rounded border, so the box draws its own arrow; the open list gets an outline, as it lies over a card
    // of the same fill.
    class LanguageBox : public QComboBox {
    public:
        explicit LanguageBox(bool dark)
        {
            // The delegate is parented to the view and is deleted with it. setDark sets the first
            // arrow colour and popup outline colour.
            view()->setItemDelegate(new LanguageNameDelegate(view()));
            setDark(dark);
        }
        void setDark(bool dark)
        {
            dark_ = dark;
            // The arrow takes the new colour on this repaint; the popup outline takes it only on
            // the next showPopup.
            update();
        }
        void showPopup() override
        {
            // The list's frame is made on first use, under the sheet in force, and set again on a change of
            // style; a list made under Qt's own popup look would keep its scroll bar off.
            auto* list = static_cast<QFrame*>(view()->parentWidget());
            // A plain 2-pixel box in the WindowText colour set just below.
            list->setFrameStyle(QFrame::Box | QFrame::Plain);
            list->setLineWidth(2);
            QPalette outline = list->palette();
            outline.setColor(QPalette::WindowText, QColor::fromRgba(dark_ ? 0xFF475569 : ink::frame));
            list->setPalette(outline);
            view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            QComboBox::showPopup();
        }

    protected:
        // The name is drawn here too: under a style sheet Qt draws it from the left of its field in either
        // direction, and with a left-to-right paragraph, so right to left it stood beside the arrow.
        void paintEvent(QPaintEvent*) override
        {
            QStylePainter p(this);
            QStyleOptionComboBox option;
            initStyleOption(&option);
            // The current name is taken out, so the frame and label drawn next carry no text; it
            // is then drawn by hand in the edit field.
            const QString name = option.currentText;
            option.currentText.clear();
            p.drawComplexControl(QStyle::CC_ComboBox, option);
            p.drawControl(QStyle::CE_ComboBoxLabel, option);
            const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // The painter takes the widget's direction so the paragraph is laid out in it.
            // AlignAbsolute makes AlignRight mean the physical right edge, so it is not mirrored a
            // second time.
            p.setLayoutDirection(layoutDirection());
            p.setPen(palette().color(QPalette::Text));
            p.drawText(field, Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                fontMetrics().elidedText(name, Qt::ElideRight, field.width()));
            const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
            // A 22×22 icon centred on the arrow area: a centre of (100, 20) gives the rectangle
            // (89, 9, 22, 22).
            paintMaterialIcon(p, QRectF(arrow.center().x() - 11, arrow.center().y() - 11, 22, 22), QStringLiteral("round/arrow_drop_down"),
                QColor::fromRgba(dark_ ? 0xFFE2E8F0 : ink::frame));
        }

    private:
        bool dark_ = false;
    };

    // The icon name is stored in the "icon" property, so themeChanged can find every such label
    // and redraw its 22-pixel pixmap in the new colour.
    QLabel* iconLabel(const char* icon, bool dark)
    {
        auto* label = new QLabel;
        label->setPixmap(materialIcon(QString::fromLatin1(icon), 22, QColor::fromRgba(dark ? 0xFFE2E8F0 : 0xFF1E293B), 2.0));
        label->setProperty("icon", QString::fromLatin1(icon));
        return label;
    }

} // namespace

CartoonSwitch::CartoonSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    // Being checkable makes clicked carry the new state. The fixed size policy holds the switch to
    // its 52×32 size hint.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CartoonSwitch::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void CartoonSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset by one pixel so its 2-pixel outline is not clipped at the widget edge.
    const QRectF track(1, 1, width() - 2, height() - 2);
    const QColor on = QColor::fromRgba(dark_ ? 0xFF2563EB : 0xFFFF6B00);
    const QColor off = QColor::fromRgba(dark_ ? 0xFF334155 : 0xFFE2E8F0);
    paintCartoonShape(p, { track, pillRadius, isChecked() ? on : off, 2, QColor::fromRgba(ink::frame), 0, QColor() });
    // The knob leaves 5 pixels on each side: at the 32-pixel hint the track is 30 high, so d = 20.
    const double d = track.height() - 10;
    // The "on" end is the far end of the reading direction.
    const bool knobRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    // At 52 wide the track runs from 1 to 51, so the knob sits at x = 51 - 5 - 20 = 26 on the
    // right, or at 6 on the left.
    const double x = knobRight ? track.right() - 5 - d : track.left() + 5;
    paintCartoonShape(p, { QRectF(x, track.top() + 5, d, d), pillRadius, QColor(Qt::white), 1.6, QColor::fromRgba(ink::frame), 0, QColor() });
}

SettingsScreen::SettingsScreen(AppContainer& container, QWidget* parent)
    : BranchScreen(container, parent)
{
    // The payload is computed on each click, so the shared game count is the one current at that
    // moment.
    share_ = appBarIconButton(QStringLiteral("round/share"), QString(),
        [this] { openSharePoster(this, this->container(), sharePayload()); });
    bar_ = new CartoonAppBar(QString(), false, { share_ });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 28);
    column->setSpacing(10);
    // Each title is kept by its index so refresh can set its text and colour later. Every title
    // except the first gets 8 pixels of space above it.
    const auto sectionTitle = [&](int index) {
        QLabel* label = plainLabel(QString());
        label->setFont(cartoonFont(16, QFont::Black));
        sectionTitles_[std::size_t(index)] = label;
        column->addSpacing(index ? 8 : 0);
        column->addWidget(label);
    };

    sectionTitle(0);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    // segments_ is indexed by the ThemeMode value, which is the same index refresh compares with
    // preferences.themeMode. The exclusive group allows only one segment to be checked at a time.
    for (ThemeMode mode : { ThemeMode::system, ThemeMode::light, ThemeMode::dark }) {
        auto* segment = new QPushButton;
        segment->setCheckable(true);
        segment->setProperty("variant", "segment");
        segment->setCursor(Qt::PointingHandCursor);
        segment->setIconSize(QSize(18, 18));
        group->addButton(segment);
        segments_[std::size_t(mode)] = segment;
        segments->addWidget(segment, 1);
        // The click only writes the preference. The checked state and icons are redrawn by refresh
        // once the preferences report the change.
        connect(segment, &QPushButton::clicked, this, [this, mode] { tellIfUnsaved(this->container().preferences().setThemeMode(mode)); });
    }
    column->addLayout(segments);

    sectionTitle(1);
    auto* languageCard = new SettingsCard(isDark());
    cards_ << languageCard;
    auto* languageRow = new QHBoxLayout(languageCard);
    languageRow->setContentsMargins(16, 10, 12, 10);
    languageRow->setSpacing(16);
    languageRow->addWidget(iconLabel("round/language", isDark()));
    languageLabel_ = plainLabel(QString());
    languageLabel_->setFont(cartoonFont(14, QFont::ExtraBold));
    languageRow->addWidget(languageLabel_, 1);
    language_ = new LanguageBox(isDark());
    language_->setCursor(Qt::PointingHandCursor);
    language_->setMinimumWidth(170);
    // Row 0 carries empty data; the activated handler turns it into nullopt, meaning follow the
    // system.
    language_->addItem(QString(), QString());
    for (const LanguageChoice& choice : languageChoices())
        language_->addItem(uiText(choice.label), uiText(choice.code));
    // activated fires only on a choice made by the user, not on the setCurrentIndex in refresh, so
    // refresh never writes the preference back.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const QString code = language_->itemData(index).toString();
        tellIfUnsaved(
            this->container().preferences().setLocaleCode(code.isEmpty() ? std::nullopt : std::optional<QString>(code)));
    });
    languageRow->addWidget(language_);
    column->addWidget(languageCard);

    sectionTitle(2);
    auto* audioCard = new SettingsCard(isDark());
    cards_ << audioCard;
    auto* audioColumn = new QVBoxLayout(audioCard);
    audioColumn->setContentsMargins(16, 6, 12, 6);
    audioColumn->setSpacing(0);
    // The row order fixes the switches_ index used by the click handler and by refresh: 0 sound
    // effects, 1 music, 2 haptics.
    const char* icons[] = { "round/volume_up", "round/music_note", "round/vibration" };
    for (int i = 0; i < 3; ++i) {
        // A divider goes before every row but the first, so the three rows get two dividers.
        if (i) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: #94a3b8;"));
            audioColumn->addWidget(divider);
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(16);
        row->addWidget(iconLabel(icons[i], isDark()));
        switchLabels_[std::size_t(i)] = plainLabel(QString());
        switchLabels_[std::size_t(i)]->setFont(cartoonFont(14, QFont::ExtraBold));
        row->addWidget(switchLabels_[std::size_t(i)], 1);
        auto* toggle = new CartoonSwitch;
        switches_[std::size_t(i)] = toggle;
        row->addWidget(toggle);
        audioColumn->addLayout(row);
        // clicked passes the switch's new checked state, which is stored as it is.
        connect(toggle, &CartoonSwitch::clicked, this, [this, i](bool on) {
            PreferencesNotifier& preferences = this->container().preferences();
            tellIfUnsaved(i == 0 ? preferences.setSfxEnabled(on)
                    : i == 1   ? preferences.setBgmEnabled(on)
                               : preferences.setHapticsEnabled(on));
        });
    }
    column->addWidget(audioCard);

    column->addSpacing(8);
    // The sync card keeps its own code and sync state. This screen only calls retranslate on it in
    // refresh and setDark in themeChanged.
    syncCard_ = new CloudSyncCard(container);
    column->addWidget(syncCard_);

    column->addSpacing(12);
    about_ = plainLabel(QString());
    about_->setAlignment(Qt::AlignCenter);
    about_->setWordWrap(true);
    about_->setFont(cartoonFont(12.5, QFont::DemiBold));
    column->addWidget(about_);
    // The publisher line is never translated; refresh only sets its colour.
    publisher_ = plainLabel(QString::fromUtf8(kPublisherLine));
    publisher_->setAlignment(Qt::AlignCenter);
    publisher_->setWordWrap(true);
    publisher_->setFont(cartoonFont(11, QFont::Normal));
    column->addWidget(publisher_);
    column->addStretch(1);

    // widgetResizable lets the body follow the viewport width up to its 720-pixel maximum. The
    // horizontal bar stays off, so narrow widths wrap text instead of scrolling sideways.
    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    makeTransparent(scroll);
    body->setMaximumWidth(720);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(bar_);
    page->addWidget(scroll, 1);

    // Every preference change rebuilds texts and states through refresh, including changes made
    // from this screen.
    connect(&container.preferences(), &PreferencesNotifier::changed, this, [this] { refresh(); });
    // The segment ends are set before the first refresh, so the rounding is right when the screen
    // is first shown.
    placeSegmentEnds();
    refresh();
}

void SettingsScreen::changeEvent(QEvent* event)
{
    BranchScreen::changeEvent(event);
    // A change of direction swaps which outer segment needs the left rounding and which the right.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeSegmentEnds();
}

void SettingsScreen::tellIfUnsaved(QFuture<void> save)
{
    // The handler runs only on failure. Because it is tied to this object, it is dropped if the
    // screen is destroyed before the save ends.
    save.onFailed(this, [this] { container().tellPreferencesUnsaved(); });
}

void SettingsScreen::placeSegmentEnds()
{
    // The sheet rounds a left or a right end, while the row of segments turns round right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (ThemeMode mode : { ThemeMode::system, ThemeMode::light, ThemeMode::dark }) {
        QPushButton* segment = segments_[std::size_t(mode)];
        // Left to right: system → left, dark → right. Right to left: system → right, dark → left.
        // light is always middle.
        const char* edge = mode == ThemeMode::light ? "middle" : (mode == ThemeMode::system) != rtl ? "left" : "right";
        // Skips the costly restyle when the edge is unchanged.
        if (segment->property("edge").toString() == QLatin1String(edge))
            continue;
        segment->setProperty("edge", edge);
        // The style sheet rereads property selectors only on repolish; setting the property alone
        // leaves the old look.
        segment->style()->unpolish(segment);
        segment->style()->polish(segment);
        segment->update();
    }
}

void SettingsScreen::themeChanged()
{
    for (QWidget* card : cards_)
        static_cast<SettingsCard*>(card)->setDark(isDark());
    // Searches recursively, so every descendant label with a non-empty "icon" property is redrawn,
    // including those inside the cards.
    for (QLabel* icon : findChildren<QLabel*>())
        if (const QString name = icon->property("icon").toString(); !name.isEmpty())
            icon->setPixmap(materialIcon(name, 22, QColor::fromRgba(isDark() ? 0xFFE2E8F0 : 0xFF1E293B), 2.0));
    for (CartoonSwitch* toggle : switches_)
        toggle->setDark(isDark());
    // The cast holds because the constructor always creates language_ as a LanguageBox.
    static_cast<LanguageBox*>(language_)->setDark(isDark());
    syncCard_->setDark(isDark());
}

void SettingsScreen::refresh()
{
    const l10n::AppLocalizations& t = uiTexts();
    const AppPreferences& preferences = container().preferences().state();
    bar_->setTitle(QStringLiteral("⚙️ ") + uiText(t.settingsTitle()));
    share_->setToolTip(shareSheetTitle());

    const QString ink = isDark() ? QStringLiteral("#f1f5f9") : QStringLiteral("#1e293b");
    const QString muted = isDark() ? QStringLiteral("#94a3b8") : QStringLiteral("#64748b");
    const std::string_view titles[] = { t.settingsTheme(), t.settingsLanguage(), t.settingsAudio() };
    for (int i = 0; i < 3; ++i) {
        sectionTitles_[std::size_t(i)]->setText(uiText(titles[i]));
        sectionTitles_[std::size_t(i)]->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
    }

    const std::string_view segmentTexts[] = { t.settingsThemeSystem(), t.settingsThemeLight(), t.settingsThemeDark() };
    const char* segmentIcons[] = { "round/brightness_auto", "round/light_mode", "round/dark_mode" };
    for (int i = 0; i < 3; ++i) {
        QPushButton* segment = segments_[std::size_t(i)];
        // segments_[i] is the segment for ThemeMode i, so the cast value lines up with the index.
        // The selected segment shows a check instead of its own icon.
        const bool selected = int(preferences.themeMode) == i;
        segment->setChecked(selected);
        segment->setText(uiText(segmentTexts[i]));
        const QColor iconColor = QColor::fromRgba(isDark() ? (selected ? 0xFFFFFFFF : 0xFFE2E8F0) : 0xFF1E293B);
        segment->setIcon(QIcon(materialIcon(QString::fromLatin1(selected ? "round/check" : segmentIcons[i]), 18, iconColor, 2.0)));
    }

    languageLabel_->setText(uiText(t.settingsLanguage()));
    languageLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
    language_->setItemText(0, uiText(t.settingsLanguageSystem()));
    // A stored code outside the list is ignored by the root view, which then follows the system: show that.
    const int index = language_->findData(preferences.localeCode.value_or(QString()));
    language_->setCurrentIndex(index < 0 ? 0 : index);

    const std::string_view switchTexts[] = { t.settingsSfx(), t.settingsBgm(), t.settingsHaptics() };
    const bool values[] = { preferences.sfxEnabled, preferences.bgmEnabled, preferences.hapticsEnabled };
    for (int i = 0; i < 3; ++i) {
        switchLabels_[std::size_t(i)]->setText(uiText(switchTexts[i]));
        switchLabels_[std::size_t(i)]->setStyleSheet(QStringLiteral("color: %1;").arg(ink));
        // setChecked does not emit clicked, so restoring the state here saves nothing.
        switches_[std::size_t(i)]->setChecked(values[i]);
    }

    syncCard_->retranslate();
    about_->setText(uiText(t.settingsAbout()));
    about_->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
    publisher_->setStyleSheet(QStringLiteral("color: %1;").arg(muted));
}

SharePayload SettingsScreen::sharePayload() const
{
    const auto registry = container().gameRegistry();
    // With no registry the payload is built with a count of 0.
    return appPageSharePayload(registry ? registry->count() : 0);
}

} // namespace tavlorin
