// The difficulty drop-down of the game frame: the four difficulties under the difficulty chip.
#include "shared/frame/difficulty_menu.h"

#include "l10n/app_localizations.h"
#include "shared/icons/material_icon.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::frame {

namespace {
    // Width in pixels of the menu panel; each entry is 12 narrower, with 6 on each side.
    constexpr double kMenuWidth = 210;
}

DifficultyMenu::DifficultyMenu(GameDifficulty current, QPoint anchor, bool dark,
    std::function<void(GameDifficulty)> onChoose, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , current_(current)
    , anchor_(anchor)
    , dark_(dark)
    , onChoose_(std::move(onChoose))
    , onDismiss_(std::move(onDismiss))
{
    // Strong focus lets the menu take the Escape key once the frame gives it focus.
    setFocusPolicy(Qt::StrongFocus);
    // Covering the whole parent lets this widget receive releases outside the panel, which dismiss
    // it.
    setGeometry(parent ? parent->rect() : QRect());
}

QString DifficultyMenu::label(GameDifficulty difficulty)
{
    const auto& texts = l10n::AppLocalizations::of();
    switch (difficulty) {
    case GameDifficulty::easy:
        return qtext(texts.difficultyEasy());
    case GameDifficulty::normal:
        return qtext(texts.difficultyNormal());
    case GameDifficulty::hard:
        return qtext(texts.difficultyHard());
    case GameDifficulty::expert:
        return qtext(texts.difficultyExpert());
    }
    // A value outside the four cases gets an empty label.
    return {};
}

QRectF DifficultyMenu::menuRect() const
{
    // Keeps the panel 8 px inside both edges. With width 400 and anchor x 300, the upper bound is
    // 400 - 210 - 8 = 182, so x becomes 182. Below width 226 the bound stays at 8.
    const double x = std::clamp(double(anchor_.x()), 8.0, std::max(8.0, width() - kMenuWidth - 8));
    // Four entries of 48 plus 6 padding above and below give a height of 204. The panel starts 44
    // below the anchor, under the chip.
    return QRectF(x, anchor_.y() + kBelowChip, kMenuWidth, kEntryHeight * double(kDifficulties.size()) + 12);
}

QRectF DifficultyMenu::entryRect(GameDifficulty difficulty) const
{
    const auto it = std::find(kDifficulties.begin(), kDifficulties.end(), difficulty);
    const QRectF menu = menuRect();
    // Entries stack from the panel's top plus 6. For example, hard is index 2, so its top is
    // menu.top + 6 + 96.
    return QRectF(menu.left() + 6, menu.top() + 6 + kEntryHeight * double(it - kDifficulties.begin()), menu.width() - 12, kEntryHeight);
}

void DifficultyMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is painted first so the highlight and entries lie on top of it.
    paintCartoonShape(p, { menuRect(), 18, surfaceColor(dark_), 2.2, frameInk(), 4, frameInk() });
    for (GameDifficulty d : kDifficulties) {
        const QRectF entry = entryRect(d);
        const bool selected = d == current_;
        if (selected)
            paintCartoonShape(p, { entry.adjusted(2, 3, -2, -3), 12, withOpacity(argb(kYellow), 0.35), 2, argb(kYellow), 0, frameInk() });
        const QRectF icon(entry.left() + 12, entry.center().y() - 10, 20, 20);
        paintMaterialIcon(p, icon, selected ? QStringLiteral("round/check") : QStringLiteral("round/radio_button_unchecked"),
            selected ? textColor(dark_) : mutedTextColor(dark_));
        p.setPen(textColor(dark_));
        p.setFont(cartoonFont(15, selected ? QFont::Black : QFont::DemiBold));
        p.drawText(entry.adjusted(44, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, label(d));
    }
}

// Accepting the press makes Qt deliver the matching release here, where the choice is made.
void DifficultyMenu::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DifficultyMenu::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release in the panel's padding, outside every entry, matches nothing and does nothing.
    for (GameDifficulty d : kDifficulties)
        if (entryRect(d).contains(event->position()))
            return finish(d);
    if (!menuRect().contains(event->position()))
        finish(std::nullopt);
}

void DifficultyMenu::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Every key is accepted, so none reaches the frame while the menu is open.
    if (event->key() == Qt::Key_Escape)
        finish(std::nullopt);
}

void DifficultyMenu::finish(std::optional<GameDifficulty> choice)
{
    // Only the first call acts, so a later release or Escape cannot report twice.
    if (done_)
        return;
    done_ = true;
    hide();
    // Local copies keep the callbacks callable even if dismissing tears down this widget's state.
    auto dismiss = onDismiss_;
    auto choose = onChoose_;
    // Dismiss runs before the choice, so the menu is gone before the difficulty changes.
    if (dismiss)
        dismiss();
    if (choice && choose)
        choose(*choice);
}

} // namespace tavlorin::frame
