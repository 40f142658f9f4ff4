// The application's light and dark themes.
#include "core/theme/app_theme.h"

#include <QtWidgets/QWidget>

namespace tavlorin {
namespace {

    QString css(Argb argb)
    {
        const QColor c = argbColor(argb);
        return c.alpha() == 255 ? c.name(QColor::HexRgb) : QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }

} // namespace

ThemeData AppTheme::light()
{
    ThemeData t;
    t.dark = false;
    t.scheme = schemeFromSeed(kSeed, false);
    ColorScheme& s = t.scheme;
    s.primary = 0xFFFF6B00;
    s.onPrimary = 0xFFFFFFFF;
    s.primaryContainer = 0xFFFACC15;
    s.onPrimaryContainer = 0xFF1E293B;
    s.secondary = 0xFF2563EB;
    s.onSecondary = 0xFFFFFFFF;
    s.secondaryContainer = 0xFFFEF9C3;
    s.onSecondaryContainer = 0xFF1E293B;
    s.tertiary = 0xFF7C3AED;
    s.onTertiary = 0xFFFFFFFF;
    s.surface = 0xFFEEF6FF;
    s.onSurface = 0xFF1E293B;
    s.onSurfaceVariant = 0xFF475569;
    s.surfaceContainerLowest = 0xFFFFFFFF;
    s.surfaceContainerLow = 0xFFFFFFFF;
    s.surfaceContainer = 0xFFFFFFFF;
    s.surfaceContainerHigh = 0xFFE0EEFF;
    s.surfaceContainerHighest = 0xFFD6E8FF;
    s.outline = 0xFF1E293B;
    s.outlineVariant = 0xFF94A3B8;
    t.pageBackground = 0xFFEEF6FF;
    t.cardFill = 0xFFFFFFFF;
    t.cardOutline = 0xFF1E293B;
    t.cardOutlineWidth = 2.2;
    t.appBarBackground = 0xFF2563EB;
    return t;
}

ThemeData AppTheme::dark()
{
    ThemeData t;
    t.dark = true;
    t.scheme = schemeFromSeed(kSeed, true);
    t.scheme.surface = 0xFF0B1120;
    t.pageBackground = 0xFF0B1120;
    t.cardFill = 0xFF1E293B;
    t.cardOutline = 0xFF475569;
    t.cardOutlineWidth = 2.0;
    t.appBarBackground = 0xFF1E1B4B;
    return t;
}

QPalette ThemeData::palette() const
{
    const ColorScheme& s = scheme;
    QPalette p;
    p.setColor(QPalette::Window, argbColor(pageBackground));
    p.setColor(QPalette::WindowText, argbColor(s.onSurface));
    p.setColor(QPalette::Base, argbColor(dark ? 0xFF1E293B : 0xFFFFFFFF));
    p.setColor(QPalette::AlternateBase, argbColor(s.surfaceContainerHigh));
    p.setColor(QPalette::Text, argbColor(s.onSurface));
    p.setColor(QPalette::PlaceholderText, argbColor(s.onSurfaceVariant));
    p.setColor(QPalette::Button, argbColor(s.primary));
    p.setColor(QPalette::ButtonText, argbColor(s.onPrimary));
    p.setColor(QPalette::Highlight, argbColor(s.secondary));
    p.setColor(QPalette::HighlightedText, argbColor(s.onSecondary));
    p.setColor(QPalette::ToolTipBase, argbColor(0xFF1E293B));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, argbColor(s.secondary));
    p.setColor(QPalette::Mid, argbColor(s.outlineVariant));
    p.setColor(QPalette::Dark, argbColor(s.outline));
    return p;
}

QString ThemeData::styleSheet() const
{
    const ColorScheme& s = scheme;
    QString sheet;
    if (!dark) {
        sheet += QStringLiteral(
            "QPushButton { background: %1; color: %2; border: 2.2px solid #1e293b; border-radius: 999px;"
            " padding: 11px 18px; font-size: 15px; font-weight: 800; }"
            "QPushButton[variant=\"outlined\"] { background: white; color: #1e293b; }"
            "QPushButton[variant=\"tonal\"] { background: %4; color: %5; }"
            "QPushButton[variant=\"chip\"] { background: white; color: #1e293b; padding: 6px 22px; font-size: 13.5px; }"
            "QPushButton[variant=\"chip\"]:checked { background: #facc15; }"
            "QLineEdit { background: white; color: #1e293b; border: 2px solid #1e293b; border-radius: 22px; padding: 0 16px;"
            " min-height: 40px; max-height: 40px; }"
            "QLineEdit:focus { border: 2px solid #2563eb; }"
            "QMenu { background: white; color: #1e293b; border: 2.5px solid #1e293b; border-radius: 18px; font-size: 14px; font-weight: 800; }"
            "QToolTip { background: #1e293b; color: white; border: 1px solid #facc15; border-radius: 13px;"
            " padding: 4px 12px; font-size: 12px; font-weight: 800; min-height: 18px; }"
            "QPushButton[variant=\"segment\"] { background: white; color: #1e293b; border: 1px solid %3;"
            " border-radius: 0; padding: 10px 12px; font-size: 14px; font-weight: 700; }"
            "QPushButton[variant=\"segment\"]:checked { background: %4; color: %5; }"
            "QDialog { background: white; }")
                     .arg(css(s.primary), css(s.onPrimary), css(s.outline), css(s.secondaryContainer), css(s.onSecondaryContainer));
    } else {
        sheet += QStringLiteral(
            "QPushButton { background: %1; color: %2; border: 2px solid #475569; border-radius: 999px;"
            " padding: 12px 20px; font-size: 15px; font-weight: 900; }"
            "QPushButton[variant=\"outlined\"] { background: #1e293b; color: white; padding: 11px 18px; font-size: 14px; font-weight: 800; }"
            "QPushButton[variant=\"tonal\"] { background: %3; color: %4; }"
            "QPushButton[variant=\"chip\"] { background: #1e293b; color: white; padding: 6px 22px; font-size: 13.5px; font-weight: 800; }"
            "QPushButton[variant=\"chip\"]:checked { background: #facc15; color: #1e293b; font-weight: 900; }"
            // The light theme's measure: the buttons' larger padding and type would widen the row past a narrow page.
            "QPushButton[variant=\"segment\"] { background: #1e293b; color: #e2e8f0; border: 1.8px solid #475569; border-radius: 0;"
            " padding: 10px 12px; font-size: 14px; font-weight: 700; }"
            "QPushButton[variant=\"segment\"]:checked { background: #2563eb; color: white; }"
            "QLineEdit { background: #1e293b; color: white; border: 2px solid #475569; border-radius: 22px; padding: 0 16px;"
            " min-height: 40px; max-height: 40px; }"
            "QLineEdit:focus { border: 2px solid #2563eb; }")
                     .arg(css(s.primary), css(s.onPrimary), css(s.secondaryContainer), css(s.onSecondaryContainer));
    }
    sheet += QStringLiteral(
        "QPushButton[variant=\"segment\"][edge=\"left\"] { border-top-left-radius: 20px; border-bottom-left-radius: 20px; }"
        "QPushButton[variant=\"segment\"][edge=\"right\"] { border-top-right-radius: 20px; border-bottom-right-radius: 20px; }");
    // Qt's own scroll bar is a light grey band with arrow buttons whatever the palette says; every scrolling
    // page, list and sheet gets a slim rounded handle instead, on a track that lets the surface behind it
    // show, so a bar over a card or a dialog needs no colours of its own.
    sheet += QStringLiteral(
        "QScrollBar { background: transparent; border: none; margin: 0; }"
        "QScrollBar:vertical { width: 12px; }"
        "QScrollBar:horizontal { height: 12px; }"
        "QScrollBar::handle { background: %1; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 28px; }"
        "QScrollBar::handle:horizontal { min-width: 28px; }"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                 .arg(css(scrollHandle()), css(dark ? 0xFF94A3B8 : 0xFF64748B));
    // A plain drop-down list: Qt's own popup lays the list over the box, in a window of its own that draws
    // light scroll bands above and below the items whatever the sheet says. The box draws its own arrow, as
    // Qt's drop-down button is a square laid over the rounded border.
    sheet += QStringLiteral(
        "QComboBox { background: %1; color: %2; border: 2px solid %3; border-radius: 12px; padding: 6px 12px;"
        " combobox-popup: 0; }"
        "QComboBox:focus { border-color: #2563eb; }"
        "QComboBox::drop-down { border: none; background: transparent; width: 28px; }"
        "QComboBox QAbstractItemView { background: %1; color: %2; border: 2px solid %3;"
        " selection-background-color: %4; selection-color: %5; }"
        "QComboBox QAbstractItemView::item { min-height: 26px; }"
        "QComboBox QAbstractItemView::item:selected { background: %4; color: %5; }")
                 .arg(dark ? QStringLiteral("#1e293b") : QStringLiteral("white"), dark ? QStringLiteral("white") : QStringLiteral("#1e293b"),
                     dark ? QStringLiteral("#475569") : QStringLiteral("#1e293b"), dark ? QStringLiteral("#2563eb") : QStringLiteral("#dbeafe"),
                     dark ? QStringLiteral("white") : QStringLiteral("#1e293b"));
    return sheet;
}

void applyTheme(QWidget* root, const ThemeData& theme)
{
    if (!root)
        return;
    root->setPalette(theme.palette());
    // Setting a style sheet polishes every widget under the root again, even when the sheet is the same (as
    // when the system's answer about dark mode repeats what is already in force).
    const QString sheet = theme.styleSheet();
    if (root->styleSheet() != sheet)
        root->setStyleSheet(sheet);
}

} // namespace tavlorin
