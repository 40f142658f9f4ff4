// The level map: a draggable bottom sheet with the 30 levels as a winding path of nodes.
#include "shared/frame/level_map.h"

#include "core/input/game_input_adapter.h"
#include "l10n/app_localizations.h"
#include "shared/icons/material_icon.h"
#include "shared/widgets/frame_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace tavlorin::frame {

namespace {
    constexpr double kNodeHeight = 64;
    constexpr double kLinkWidth = 10;
    constexpr double kRowGap = 16; // the vertical link's length
    constexpr double kHeaderHeight = 84;
    constexpr double kPathTop = 14;
    constexpr double kSheetMargin = 16;
    // A node at most half again as wide as it is high: wider, a row of five reads as bars, not tiles. The
    // sheet is as wide as five such nodes with their links, centred on a wider window.
    constexpr double kNodeMaxWidth = 1.5 * kNodeHeight;
    // With kLevelsPerRow at five this is 5 × 96 + 4 × 10 + 2 × 16 = 552 pixels, the widest the
    // sheet gets.
    constexpr double kSheetMaxWidth = kLevelsPerRow * kNodeMaxWidth + (kLevelsPerRow - 1) * kLinkWidth + 2 * kSheetMargin;
    const QColor linkOn = argb(0xFF22C55E);
    const QColor linkOff = argb(0xFFCBD5E1);
}

// Missing entries in `levelStars` count as zero stars. Levels 5, 10, 15, 20 and 25 are milestones;
// 30 is the final level and not a milestone.
LevelNodeState levelNodeState(const QMap<int, int>& levelStars, int level, int currentLevel, int highestUnlocked)
{
    LevelNodeState node;
    node.level = level;
    node.stars = levelStars.value(level, 0);
    node.unlocked = level <= highestUnlocked;
    node.current = level == currentLevel;
    node.final = level == kLevelCount;
    node.milestone = level % 5 == 0 && level != kLevelCount;
    return node;
}

// The fill is picked by the first matching case: locked, then current, then final, then milestone,
// then starred, then plain white. So the current level shows yellow even when it is the final or a
// milestone level.
LevelNodeLook levelNodeLook(const LevelNodeState& node)
{
    LevelNodeLook look;
    if (!node.unlocked)
        look.fill = argb(0xFFCBD5E1);
    else if (node.current)
        look.fill = argb(kYellow);
    else if (node.final)
        look.fill = argb(0xFFFEF08A);
    else if (node.milestone)
        look.fill = argb(0xFFDDD6FE);
    else if (node.stars > 0)
        look.fill = argb(0xFFBBF7D0);
    else
        look.fill = Qt::white;
    if (!node.unlocked)
        look.outline = argb(0xFF94A3B8);
    else if (node.milestone)
        look.outline = argb(kViolet);
    else
        look.outline = frameInk();
    // The current or final node gets the thicker outline even though its fill may come from an
    // earlier case.
    look.outlineWidth = node.current || node.final ? 2.8 : 2.1;
    // Locked nodes keep `shadow` empty, so the painter draws them flat with no offset.
    if (node.unlocked)
        look.shadow = node.milestone ? argb(kViolet) : frameInk();
    look.radius = node.final || node.milestone ? 18 : 14;
    if (node.final)
        look.badge = QStringLiteral("🏆");
    else if (node.milestone)
        look.badge = QStringLiteral("👑");
    return look;
}

// Each row holds five consecutive levels, and odd rows are reversed so the path snakes. Row 0 is
// [1,2,3,4,5] and row 1 is [10,9,8,7,6], so levels 5 and 6 sit in the same column.
std::array<int, kLevelsPerRow> levelRow(int row)
{
    std::array<int, kLevelsPerRow> levels {};
    for (int i = 0; i < kLevelsPerRow; ++i) {
        const int ascending = kLevelsPerRow * row + i + 1;
        levels[std::size_t(row % 2 == 0 ? i : kLevelsPerRow - 1 - i)] = ascending;
    }
    return levels;
}

int totalStars(const QMap<int, int>& levelStars)
{
    int total = 0;
    // Values are summed as stored, with no clamp to three per level.
    for (int stars : levelStars)
        total += stars;
    return total;
}

LevelPathView::LevelPathView(LevelMapData data, bool dark, std::function<void(int)> onChoose, QWidget* parent)
    : QWidget(parent)
    , data_(std::move(data))
    , dark_(dark)
    , onChoose_(std::move(onChoose))
{
    // The height is fixed by heightForWidth, so the scroll area scrolls vertically rather than
    // squeezing the rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The height ignores the width: 6 × (64 + 4) + 5 × 16 + 8 = 496. The extra 4 per row leaves room
// under each node for its shadow.
int LevelPathView::heightForWidth(int) const { return int(kLevelRows * (kNodeHeight + 4) + (kLevelRows - 1) * kRowGap + 8); }
QSize LevelPathView::sizeHint() const { return QSize(360, heightForWidth(360)); }

// Right to left the whole path turns round, level 1 at the right: the rects are laid out left to right and
// mirrored here, so painting and taps agree.
QRectF LevelPathView::mirrored(const QRectF& r) const
{
    // The flip is about this view's own width, so nodeRect and the hit test in mouseReleaseEvent
    // see the same mirrored rects.
    return layoutDirection() == Qt::RightToLeft ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r;
}

QRectF LevelPathView::leftToRightNodeRect(int level) const
{
    // This expects `level` in 1..kLevelCount. Example at width 360: node width is (360 − 40) / 5 =
    // 64. Level 7 is in row 1 at slot 3, giving x = 3 × 74 = 222 and y = 84.
    const int row = (level - 1) / kLevelsPerRow;
    const auto levels = levelRow(row);
    const int slot = int(std::find(levels.begin(), levels.end(), level) - levels.begin());
    const double nodeWidth = (width() - (kLevelsPerRow - 1) * kLinkWidth) / kLevelsPerRow;
    const double y = row * (kNodeHeight + 4 + kRowGap);
    return QRectF(slot * (nodeWidth + kLinkWidth), y, nodeWidth, kNodeHeight);
}

QRectF LevelPathView::nodeRect(int level) const { return mirrored(leftToRightNodeRect(level)); }

QRectF LevelPathView::horizontalLinkRect(int row, int slot) const
{
    // `slot` indexes the left-to-right order, so the link always starts at the right edge of the
    // node in that slot. It is then flipped as a whole in right-to-left layouts.
    const QRectF left = leftToRightNodeRect(levelRow(row)[std::size_t(slot)]);
    return mirrored(QRectF(left.right(), left.center().y() - 2, kLinkWidth, 4));
}

QRectF LevelPathView::verticalLinkRect(int row) const
{
    const double top = row * (kNodeHeight + 4 + kRowGap) + kNodeHeight + 4;
    // Even rows end at the right (level 5 sits in slot 4), so their turn goes down on the right
    // side. Odd rows turn on the left, 26 pixels in from that edge.
    const double x = row % 2 == 0 ? width() - 26 - 4 : 26;
    return mirrored(QRectF(x, top, 4, kRowGap));
}

void LevelPathView::moveCursor(int dx, int dy)
{
    // The old rect is captured before the cursor moves so its ring can be erased.
    const QRectF before = cursor_ ? nodeRect(*cursor_) : QRectF();
    if (!cursor_) {
        // The first call only reveals the ring on the current level and ignores dx and dy.
        cursor_ = std::clamp(data_.currentLevel, 1, kLevelCount);
    } else {
        const int row = (*cursor_ - 1) / kLevelsPerRow;
        const auto levels = levelRow(row);
        const int slot = int(std::find(levels.begin(), levels.end(), *cursor_) - levels.begin());
        // The rows are laid out left to right and mirrored on the screen right to left.
        const int nextSlot = slot + (layoutDirection() == Qt::RightToLeft ? -dx : dx);
        // A vertical move keeps the screen column. From level 5 (row 0, slot 4), moving down gives
        // row 1, slot 4, which is level 6.
        const int nextRow = row + dy;
        // A move off the map leaves the cursor where it was and repaints nothing.
        if (nextSlot < 0 || nextSlot >= kLevelsPerRow || nextRow < 0 || nextRow >= kLevelRows)
            return;
        cursor_ = levelRow(nextRow)[std::size_t(nextSlot)];
    }
    // The ring is drawn 2.5 pixels outside the node with a 3-pixel pen, so it reaches 4 pixels
    // out. Only the two affected node areas are repainted.
    constexpr double ring = 4;
    if (!before.isNull())
        update(before.adjusted(-ring, -ring, ring, ring).toAlignedRect());
    update(nodeRect(*cursor_).adjusted(-ring, -ring, ring, ring).toAlignedRect());
}

void LevelPathView::chooseCursor()
{
    if (!cursor_) {
        moveCursor(0, 0);
        return;
    }
    // Locked levels cannot be chosen from the keyboard either.
    if (*cursor_ > data_.highestUnlockedLevel)
        return;
    // The callback is run through a copy, so the callable stays alive even if calling it destroys
    // this view.
    auto choose = onChoose_;
    if (choose)
        choose(*cursor_);
}

void LevelPathView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Every rect is computed from the current direction at paint time, so a direction change only
    // needs a repaint.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

void LevelPathView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // All links are painted first so the nodes are drawn over their ends.
    for (int row = 0; row < kLevelRows; ++row) {
        const auto levels = levelRow(row);
        for (int slot = 0; slot + 1 < kLevelsPerRow; ++slot)
            p.fillRect(horizontalLinkRect(row, slot), horizontalLinkLit(levels[std::size_t(slot)], data_.highestUnlockedLevel) ? linkOn : linkOff);
        if (row + 1 < kLevelRows)
            p.fillRect(verticalLinkRect(row), verticalLinkLit(row, data_.highestUnlockedLevel) ? linkOn : linkOff);
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelNodeState node = levelNodeState(data_.levelStars, level, data_.currentLevel, data_.highestUnlockedLevel);
        const LevelNodeLook look = levelNodeLook(node);
        const QRectF r = nodeRect(level);
        paintCartoonShape(p, { r, look.radius, look.fill, look.outlineWidth, look.outline, look.shadow ? 4.0 : 0.0,
                                 look.shadow.value_or(Qt::transparent) });
        // The badge sits in an 18-pixel box at the node's top-right corner.
        if (!look.badge.isEmpty()) {
            p.setFont(cartoonFont(12));
            p.setPen(frameInk());
            p.drawText(QRectF(r.right() - 20, r.top() + 1, 18, 18), Qt::AlignCenter, look.badge);
        }
        if (cursor_ == level) {
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(argb(kViolet), 3));
            p.drawRoundedRect(r.adjusted(-2.5, -2.5, 2.5, 2.5), look.radius + 2.5, look.radius + 2.5);
            p.restore();
        }
        // Locked nodes show only a centred lock, with no number and no stars.
        if (!node.unlocked) {
            paintMaterialIcon(p, QRectF(r.center() - QPointF(11, 11), QSizeF(22, 22)), QStringLiteral("round/lock"), argb(0xFF64748B));
            continue;
        }
        p.setPen(argb(0xFF0F172A));
        p.setFont(cartoonFont(node.final ? 22 : 18, QFont::Black));
        p.drawText(QRectF(r.left(), r.top() + 6, r.width(), 30), Qt::AlignCenter, QString::number(level));
        for (int i = 1; i <= 3; ++i) {
            // The three stars are centred on the node and spaced 15 pixels apart, with i = 2 in
            // the middle.
            const QRectF star(r.center().x() + (i - 2) * 15 - 7, r.bottom() - 22, 14, 14);
            const bool filled = i <= node.stars;
            paintMaterialIcon(p, star, filled ? QStringLiteral("round/star") : QStringLiteral("round/star_border"),
                filled ? argb(kOrange) : withOpacity(argb(0xFF94A3B8), 0.6));
        }
    }
}

void LevelPathView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only unlocked nodes are hit-tested, so a tap on a locked node does nothing. Releases that
    // end a drag never arrive here, because LevelMapSheet::eventFilter swallows them.
    for (int level = 1; level <= data_.highestUnlockedLevel && level <= kLevelCount; ++level) {
        if (nodeRect(level).contains(event->position())) {
            auto choose = onChoose_;
            if (choose)
                choose(level);
            return;
        }
    }
}

LevelMapSheet::LevelMapSheet(LevelMapData data, bool dark, std::function<void(int)> onChoose,
    std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , data_(std::move(data))
    , dark_(dark)
    , total_(totalStars(data_.levelStars))
    , onClose_(std::move(onClose))
{
    setFocusPolicy(Qt::StrongFocus);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    // The path view gets its own copy of the data and takes the choose callback. The sheet keeps
    // only the close callback.
    path_ = new LevelPathView(data_, dark_, std::move(onChoose));
    scroll_->setWidget(path_);
    // The filter lets the sheet turn presses on the path into sheet drags and scrolling (see
    // eventFilter).
    path_->installEventFilter(this);
    // The scroll area fills its widget's background by default; the sheet's own fill shows through instead.
    path_->setAutoFillBackground(false);
    closeButton_ = cartoonIconBtn([this] { close(); }, QString(), { Qt::white, std::nullopt, roundIcon(QStringLiteral("close")), frameInk() }, this);
    // The sheet covers the whole parent so its shade can catch presses anywhere. With no parent it
    // starts empty until resized.
    setGeometry(parent ? parent->rect() : QRect());
    place();
}

QString LevelMapSheet::titleText() const
{
    return qtext(l10n::AppLocalizations::of().levelSelectorTitle()) + QStringLiteral(" (1–") + QString::number(kLevelCount) + QStringLiteral(")");
}

QString LevelMapSheet::starText() const
{
    // For example "⭐ 42 / 90".
    return QStringLiteral("⭐ ") + QString::number(total_) + QStringLiteral(" / ") + QString::number(kMaxStars);
}

// For example, 42 stars gives 42 / 90 ≈ 0.47. The clamp keeps the bar inside its track if the
// stored stars exceed the maximum.
double LevelMapSheet::progress() const { return std::clamp(double(total_) / kMaxStars, 0.0, 1.0); }

QRectF LevelMapSheet::sheetRect() const
{
    // The sheet is anchored to the bottom. Example for an 800 × 1000 window at 0.72: h = 720, w =
    // 552, x = 124, y = 280.
    const double h = height() * fraction_;
    const double w = std::min(double(width()), kSheetMaxWidth);
    return QRectF((width() - w) / 2, height() - h, w, h);
}

QRectF LevelMapSheet::headerRect() const
{
    const QRectF sheet = sheetRect();
    // The header starts 20 pixels below the sheet's top, which leaves room for the grab handle
    // painted at top + 8.
    return QRectF(sheet.left() + kSheetMargin, sheet.top() + 20, sheet.width() - 2 * kSheetMargin, kHeaderHeight - 20);
}

QRectF LevelMapSheet::mirrored(const QRectF& r) const
{
    if (layoutDirection() != Qt::RightToLeft)
        return r;
    const QRectF sheet = sheetRect();
    // The flip is about the sheet's centre, not this widget's, because the sheet is centred in a
    // wider window.
    return QRectF(sheet.left() + sheet.right() - r.right(), r.top(), r.width(), r.height());
}

void LevelMapSheet::place()
{
    const QRectF sheet = sheetRect();
    const QRectF header = headerRect();
    const QSize closeSize = closeButton_->sizeHint();
    closeButton_->setGeometry(
        mirrored(QRectF(header.right() - closeSize.width(), header.top() + 4, closeSize.width(), closeSize.height())).toRect());
    // The path starts kPathTop below the header and stops 8 pixels above the sheet's bottom. The
    // height is clamped to zero when the sheet is too short.
    const double top = sheet.top() + kHeaderHeight + kPathTop;
    scroll_->setGeometry(
        QRectF(sheet.left() + kSheetMargin, top, sheet.width() - 2 * kSheetMargin, std::max(0.0, sheet.bottom() - top - 8)).toRect());
    update();
}

void LevelMapSheet::resizeEvent(QResizeEvent*) { place(); }

void LevelMapSheet::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
}

void LevelMapSheet::dragBy(double dy)
{
    // A zero-height sheet has no fraction to move, and the division below would fail.
    if (height() <= 0)
        return;
    // A positive dy shrinks the sheet. For a 1000-pixel window at 0.72, dy = 100 gives 0.62.
    const double next = fraction_ - dy / height();
    // Reaching the minimum closes the sheet instead of clamping, so no lower bound is stored.
    if (next <= kMinFraction) {
        close();
        return;
    }
    fraction_ = std::min(next, kMaxFraction);
    place();
}

void LevelMapSheet::dragPathBy(double dy)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    if (dy < 0) {
        // Dragging up first grows the sheet up to kMaxFraction, and scrolls only the remainder.
        // Example: height 1000, fraction 0.72, dy −250 gives grow 180 (the sheet reaches 0.9) and
        // a 70-pixel scroll.
        const double grow = std::min(-dy, std::max(0.0, (kMaxFraction - fraction_) * height()));
        if (grow > 0)
            dragBy(-grow);
        const int rest = int(std::lround(-dy - grow));
        if (rest > 0)
            bar->setValue(bar->value() + rest);
        return;
    }
    // Dragging down first scrolls back toward the top, and shrinks the sheet only with the
    // remainder. Example: scroll value 30, dy 50 gives back 30 and a 20-pixel dragBy, which may
    // close the sheet.
    const int back = std::min(bar->value(), int(std::lround(dy)));
    if (back > 0)
        bar->setValue(bar->value() - back);
    const double rest = dy - back;
    if (rest > 0)
        dragBy(rest);
}

bool LevelMapSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != path_)
        return QWidget::eventFilter(watched, event);
    // The path moves under the pointer while it drags, so the drag is measured on the screen.
    constexpr double slop = 6;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // The press is passed on (returns false), so the path view still sees a normal press.
            pathDragY_ = press->globalPosition().y();
            pathDragged_ = false;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (!pathDragY_ || !(move->buttons() & Qt::LeftButton))
            return false;
        const double dy = move->globalPosition().y() - *pathDragY_;
        // Moves within 6 pixels of the press are swallowed without dragging. The first real drag
        // step then carries the whole distance since the press.
        if (!pathDragged_ && std::abs(dy) < slop)
            return true;
        pathDragged_ = true;
        // The anchor is reset each step, so every later dy is only the movement since the previous
        // event.
        pathDragY_ = move->globalPosition().y();
        dragPathBy(dy);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = pathDragged_;
        pathDragY_.reset();
        pathDragged_ = false;
        // A drag is no tap: the node under the finger at its end is not chosen.
        return dragged;
    }
    default:
        return false;
    }
}

void LevelMapSheet::keyPressEvent(QKeyEvent* event)
{
    // Every key is accepted, including ones not handled below, so none propagate to the game.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        path_->chooseCursor();
        return;
    default:
        break;
    }
    const auto direction = GameInputAdapter::directionFromKey(event->key());
    if (!direction)
        return;
    // Only left/right set dx and only up/down set dy. LevelPathView::moveCursor applies the
    // right-to-left flip itself.
    const int dx = *direction == GameDirection::left ? -1 : *direction == GameDirection::right ? 1 : 0;
    const int dy = *direction == GameDirection::up ? -1 : *direction == GameDirection::down ? 1 : 0;
    path_->moveCursor(dx, dy);
    if (const auto level = path_->cursorLevel()) {
        const QPointF centre = path_->nodeRect(*level).center();
        // The node's height is used as the vertical margin, so the whole node scrolls into view
        // and not just its centre.
        scroll_->ensureVisible(int(centre.x()), int(centre.y()), 0, int(kNodeHeight));
    }
}

void LevelMapSheet::close()
{
    // The sheet hides itself before the callback runs, and the callback runs last through a copy,
    // because it may delete this sheet.
    hide();
    auto onClose = onClose_;
    if (onClose)
        onClose();
}

void LevelMapSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A shade over the whole widget dims the game outside the sheet.
    p.fillRect(rect(), withOpacity(frameInk(), 0.45));
    const QRectF sheet = sheetRect();
    QPainterPath shape;
    // The shape extends 30 pixels past the widget's bottom, so only the top corners appear
    // rounded.
    shape.addRoundedRect(sheet.adjusted(0, 0, 0, 30), 28, 28);
    p.fillPath(shape, surfaceColor(dark_));
    p.setPen(QPen(frameInk(), 3));
    p.drawPath(shape);
    p.fillRect(QRectF(sheet.center().x() - 22, sheet.top() + 8, 44, 5), mutedTextColor(dark_));

    // Laid out left to right and mirrored within the sheet right to left, with the texts in their own direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.setLayoutDirection(layoutDirection());
    // AlignAbsolute keeps Left and Right literal under the painter's direction. The text is
    // therefore anchored to the start side of each mirrored rect.
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QRectF header = headerRect();
    const QRectF badge(header.left(), header.top() + 4, 44, 44);
    paintCartoonShape(p, { mirrored(badge), pillRadius, argb(kYellow), 2.2, frameInk(), 3, frameInk() });
    paintMaterialIcon(p, mirrored(badge).adjusted(11, 11, -11, -11), QStringLiteral("round/map"), frameInk());
    const double textLeft = badge.right() + 12;
    const double textRight = header.right() - closeButton_->width() - 8;
    p.setPen(textColor(dark_));
    p.setFont(cartoonFont(18, QFont::Black));
    p.drawText(mirrored(QRectF(textLeft, header.top(), textRight - textLeft, 26)), start | Qt::AlignVCenter, titleText());
    const QString stars = starText();
    p.setFont(cartoonFont(13, QFont::Bold));
    const double starWidth = p.fontMetrics().horizontalAdvance(stars) + 4;
    // The bar takes whatever width is left after the star text, with a 20-pixel minimum on narrow
    // sheets.
    const QRectF bar(textLeft, header.top() + 34, std::max(20.0, textRight - textLeft - starWidth - 10), 8);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFFE2E8F0));
    p.drawRoundedRect(mirrored(bar), 4, 4);
    p.setBrush(argb(kOrange));
    // The orange fill is sized in left-to-right coordinates before mirroring, so in right-to-left
    // layouts it grows from the right.
    p.drawRoundedRect(mirrored(QRectF(bar.left(), bar.top(), bar.width() * progress(), bar.height())), 4, 4);
    p.setPen(textColor(dark_));
    p.drawText(mirrored(QRectF(bar.right() + 10, bar.center().y() - 10, starWidth, 20)), start | Qt::AlignVCenter, stars);
}

// A press outside the sheet closes it on release; a press on the sheet's top drags it.
void LevelMapSheet::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QRectF sheet = sheetRect();
    pressOutside_ = !sheet.contains(event->position());
    // Only a press within the top kHeaderHeight pixels of the sheet starts a drag. Presses on the
    // rest of the sheet are accepted but do nothing here.
    if (!pressOutside_ && event->position().y() < sheet.top() + kHeaderHeight)
        dragY_ = event->position().y();
}

void LevelMapSheet::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragY_)
        return;
    const double y = event->position().y();
    const double dy = y - *dragY_;
    // The anchor moves with each event, so dragBy receives incremental steps.
    dragY_ = y;
    dragBy(dy);
}

void LevelMapSheet::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    dragY_.reset();
    // The sheet closes only if both the press and the release fall outside it. Pressing outside
    // and releasing on the sheet does not close it.
    if (pressOutside_ && !sheetRect().contains(event->position()))
        close();
    pressOutside_ = false;
}

} // namespace tavlorin::frame
