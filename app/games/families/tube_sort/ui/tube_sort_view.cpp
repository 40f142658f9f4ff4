// The tube sort board.
#include "games/families/tube_sort/ui/tube_sort_view.h"

#include "core/input/game_input_adapter.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QLinearGradient>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin::families {
namespace {
    // Sizes in design pixels at scale 1; layout() multiplies them by its scale.
    constexpr double tubeWidth = 60;
    constexpr double tubeGapX = 12;
    constexpr double tubeGapY = 16;
    constexpr double unitHeight = 27;
    constexpr double unitGap = 4;
    constexpr double selectedLift = 10;
    constexpr double headerGap = 14;
    constexpr int liftMs = 140;

    // Interpolates each colour channel linearly, from `a` at t = 0 to `b` at t = 1; the result is
    // fully opaque.
    QColor blend(const QColor& a, const QColor& b, double t)
    {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
            float(a.blueF() + (b.blueF() - a.blueF()) * t));
    }
    const QMarginsF boardPadding { 14, 18, 14, 18 };

    // For example, capacity 4 gives a 158 px glass.
    double tubeHeight(int capacity) { return capacity * 34 + 22; }

    // What a glass in `glass` draws within at `scale`: its outline's antialiased edge and its shadow below.
    QRectF glassReach(const QRectF& glass, double scale) { return glass.adjusted(-1, -1, 1, 6 * scale + 1); }

    BoardStyle tubeBoardStyle(double scale)
    {
        return { argb(0xFF4F46E5), argb(0xFFE0F2FE), boardPadding * scale, 24 * scale };
    }
}

TubeSortView::TubeSortView(const GameBuildContext& context, GameSessionController& session, TubeSortConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
    , driver_(this, [this] { return isAnimating(); })
{
    engine_ = std::make_unique<TubeSortEngine>(config_, seed());
    // One timestamp per tube for the last start of a lift or a settle (0 means it never moved),
    // and one flag per tube for whether the previous frame still had it moving.
    liftChangedAt_.assign(engine_->tubes().size(), 0);
    lifting_.assign(engine_->tubes().size(), false);
    // A frame of a lift repaints the tubes rising or settling, and the one that came to rest since the last.
    driver_.setArea([this] {
        const qint64 now = driver_.now();
        QRegion area;
        for (std::size_t i = 0; i < liftChangedAt_.size(); ++i) {
            // The flag keeps last frame's state, so a tube that has just come to rest is repainted
            // once more in its final place.
            const bool lifting = liftChangedAt_[i] && now - liftChangedAt_[i] < liftMs;
            if (lifting || lifting_[i])
                area += tubeArea(int(i));
            lifting_[i] = lifting;
        }
        return area;
    });
    start();
    // The rack at its widest and full size; the stage scales it up to the game area.
    const double width = 520 + 24;
    // The height is measured with 4000 px of room, so the loop in layout() keeps scale 1 and the
    // design size is the full-size rack plus its shadow.
    setViewDesignSize(this, QSizeF(width, std::ceil(layout(QRectF(0, 0, width, 4000)).board.bottom() + boardShadow + 6)));
}

void TubeSortView::resetEngine()
{
    engine_->reset();
    // reset() drops the engine's selection, and following it here lets a raised tube settle.
    followSelection();
}

bool TubeSortView::isAnimating() const
{
    const qint64 now = driver_.now();
    return std::any_of(liftChangedAt_.begin(), liftChangedAt_.end(),
        [now](qint64 at) { return at && now - at < liftMs; });
}

void TubeSortView::followSelection()
{
    const auto selected = engine_->selected();
    if (selected == shownSelected_)
        return;
    const qint64 now = driver_.now();
    // Both the tube that drops and the one that rises start their animation now.
    for (const auto& index : { shownSelected_, selected })
        if (index)
            liftChangedAt_[std::size_t(*index)] = now;
    shownSelected_ = selected;
    driver_.kick();
}

double TubeSortView::liftOf(int index) const
{
    const bool up = shownSelected_ == index;
    const qint64 at = liftChangedAt_[std::size_t(index)];
    // t runs from 0 to 1 over liftMs; a tube that never moved counts as finished. For example, 70
    // ms after a tube is selected its lift is 0.5, and the tube that was just dropped also stands
    // at 0.5.
    const double t = at ? std::clamp(double(driver_.now() - at) / liftMs, 0.0, 1.0) : 1.0;
    return up ? t : 1 - t;
}

TubeSortView::Layout TubeSortView::layout() const { return layout(rect()); }

TubeSortView::Layout TubeSortView::layout(const QRectF& area) const
{
    Layout result;
    const QRectF content = area.adjusted(12, 6, -12, -6);
    const double width = std::min(content.width(), 520.0);
    const double left = content.center().x() - width / 2;
    // The pill's width follows its text, so the layout depends on the move count.
    const QString text = l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine_->moves());
    result.header = countPillRect(content.center().x(), content.top(), text);
    const double boardTop = result.header.bottom() + headerGap;

    // As many rows as the width needs, filled evenly (never one tube alone below a full row); when the rows
    // are too tall for the height left, everything shrinks by one factor so the tubes keep their shape.
    const int count = int(engine_->tubes().size());
    const double height = tubeHeight(config_.capacity) + selectedLift;
    // Fits as many tubes per row as the inner width allows, then spreads them evenly over the
    // rows. For example, at width 520 and scale 1 the inner width is 492, so 7 tubes fit; 8 tubes
    // give 2 rows of 4, not 7 and 1. Each row is tube height plus lift tall (168 px at capacity
    // 4).
    auto measure = [&](double scale, int& perRow) {
        const double inner = width - (boardPadding.left() + boardPadding.right()) * scale;
        const int fits = std::max(1, int((inner + tubeGapX * scale) / ((tubeWidth + tubeGapX) * scale)));
        const int rows = std::max(1, (count + fits - 1) / fits);
        perRow = std::max(1, (count + rows - 1) / rows);
        return rows * height * scale + (rows - 1) * tubeGapY * scale + (boardPadding.top() + boardPadding.bottom()) * scale;
    };
    const double available = content.bottom() - boardTop - boardShadow;
    double scale = 1;
    int perRow = 1;
    // Shrinks in steps of 0.02 until the board fits the height that is left; when no step fits,
    // the scale the loop stops at is used.
    for (; scale > 0.3; scale -= 0.02)
        if (measure(scale, perRow) <= available)
            break;
    const double boardHeight = measure(scale, perRow);
    const double rowWidth = perRow * tubeWidth * scale + (perRow - 1) * tubeGapX * scale;
    // A narrow rack gives a board no wider than its tubes plus padding, centred in the content.
    const double boardWidth = std::min(width, rowWidth + (boardPadding.left() + boardPadding.right()) * scale);
    result.board = QRectF(left + (width - boardWidth) / 2, boardTop, boardWidth, boardHeight);
    result.scale = scale;
    result.perRow = perRow;
    const QRectF inner = result.board.marginsRemoved(boardPadding * scale);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        // A shorter last row is centred on its own tube count.
        const int inRow = std::min(perRow, count - row * perRow);
        const double rowLeft = inner.center().x() - (inRow * tubeWidth + (inRow - 1) * tubeGapX) * scale / 2;
        // Each tube sits selectedLift below its row's top, so a raised tube stays inside the
        // board.
        result.tubes.push_back(QRectF(rowLeft + col * (tubeWidth + tubeGapX) * scale,
            inner.top() + (row * (height + tubeGapY) + selectedLift) * scale, tubeWidth * scale,
            tubeHeight(config_.capacity) * scale));
    }
    return result;
}

QRectF TubeSortView::tubeRect(int index) const { return layout().tubes.at(std::size_t(index)); }

QRect TubeSortView::tubeArea(int index) const
{
    // The glass at every height of its lift, from its outline to its shadow, and the cursor's ring about it.
    const Layout lay = layout();
    const QRectF rest = lay.tubes.at(std::size_t(index));
    // Covers the glass at rest and fully raised, so one rectangle serves every frame of a lift.
    const QRectF span = rest.united(rest.translated(0, -selectedLift * lay.scale));
    return paintedBox(glassReach(span, lay.scale)) | cellCursorReach(span);
}

void TubeSortView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TubeSortEngine& engine = *engine_;
    const Layout lay = layout();
    const double s = lay.scale;
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    // The pill, the board, the glasses at rest or picked up and each kind of unit are pictures made once
    // per size and device scale; a frame copies them, and draws only a glass that is rising or settling.
    const QString moves = l10n::toQString(texts().gameMoves()) + QStringLiteral(": ") + QString::number(engine.moves());
    const QRectF pill(QPointF(0, 0), lay.header.size());
    // The key holds the text and the size, so a new move count or size makes a new picture instead
    // of reusing a stale one.
    drawSprite(painter, QStringLiteral("tube_sort_moves:%1:%2x%3").arg(moves).arg(pill.width()).arg(pill.height()),
        lay.header.topLeft(), countPillBounds(pill),
        [&](QPainter& p) { paintCountPill(p, pill, moves, argb(0xFFFEF9C3)); }, ratio);
    still_.paint(painter, cartoonBoardBounds(lay.board), qHashMulti(0, isDark(), s),
        [&](QPainter& p) { paintCartoonBoard(p, lay.board, tubeBoardStyle(s), isDark()); });
    const double tubeRadius = (config_.isSquareSlot ? 12 : 26) * s;
    const double unitRadius = (config_.isSquareSlot ? 7 : 14) * s;
    for (int i = 0; i < int(engine.tubes().size()); ++i) {
        const double lift = liftOf(i);
        const QRectF tube = lay.tubes[std::size_t(i)].translated(0, -selectedLift * s * lift);
        const QRectF glassBox(QPointF(0, 0), tube.size());
        const auto paintGlass = [&](QPainter& p) {
            QLinearGradient glass(glassBox.topLeft(), glassBox.bottomRight());
            glass.setColorAt(0, withOpacity(Qt::white, 0.85));
            glass.setColorAt(1, withOpacity(argb(0xFFBAE6FD), 0.55));
            const double outline = 2.2 + 0.8 * lift;
            paintCartoonShape(p,
                { glassBox.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2), tubeRadius, glass, outline,
                    blend(argb(0xFF0F172A), argb(0xFFFACC15), lift), (3.5 + 2.5 * lift) * s, argb(0xFF0F172A) });
        };
        // Only the rest and fully raised glasses are cached: in between, the outline's width and
        // colour change with every frame, so they are painted directly.
        if (lift == 0 || lift == 1) {
            drawSprite(painter, QStringLiteral("tube_sort_glass:%1:%2:%3x%4").arg(lift).arg(tubeRadius).arg(tube.width()).arg(tube.height()),
                tube.topLeft(), glassReach(glassBox, s), paintGlass, ratio);
        } else {
            painter.save();
            painter.translate(tube.topLeft());
            paintGlass(painter);
            painter.restore();
        }
        const QRectF inner = tube.adjusted(6 * s, 8 * s, -6 * s, -7 * s);
        const auto& units = engine.tubes()[std::size_t(i)];
        const double depth = 2.5 * s;
        const QRectF face(0, 0, inner.width(), unitHeight * s - depth);
        for (int u = 0; u < int(units.size()); ++u) {
            // Unit 0 is the bottom one, and each next unit sits one unit height plus gap higher.
            const double bottom = inner.bottom() - u * (unitHeight + unitGap) * s;
            // The colour index wraps around the palette size, so any index picks an entry.
            const QColor color = argb(familyPalette[std::size_t(units[std::size_t(u)]) % familyPalette.size()]);
            drawSprite(painter,
                QStringLiteral("tube_sort_unit:%1:%2:%3:%4x%5").arg(color.rgba()).arg(QString::fromStdString(config_.icon)).arg(unitRadius).arg(face.width()).arg(face.height()),
                QPointF(inner.left(), bottom - unitHeight * s), face.adjusted(-1, -1, 1, depth + 1),
                [&](QPainter& p) {
                    paintCartoonBlock(p, face, { color, unitRadius, depth, 1.8 });
                    const double icon = std::min(16 * s, face.height() - 4);
                    paintFamilySymbol(p, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                        config_.icon, Qt::white);
                },
                ratio);
        }
        // The ring follows the glass's current lift.
        if (cursor_ == i)
            paintCellCursor(painter, tube, tubeRadius);
    }
}

int TubeSortView::tubeAt(QPointF point) const
{
    const Layout lay = layout();
    for (int i = 0; i < int(lay.tubes.size()); ++i)
        if (lay.tubes[std::size_t(i)].adjusted(0, -selectedLift * lay.scale, 0, 0).contains(point))
            return i;
    return -1;
}

void TubeSortView::mousePressEvent(QMouseEvent* event)
{
    if (const int index = tubeAt(event->position()); index >= 0)
        tapTube(index);
}

void TubeSortView::keyPressEvent(QKeyEvent* event)
{
    const int count = int(engine_->tubes().size());
    if (const auto direction = GameInputAdapter::directionFromKey(event->key()); direction && count > 0) {
        // The first key only shows the cursor, on the tube picked up if there is one.
        const std::optional<int> before = cursor_;
        const int perRow = layout().perRow;
        // The first key puts the cursor on the selected tube, or on tube 0, without moving it.
        int at = cursor_.value_or(engine_->selected().value_or(0));
        if (cursor_) {
            switch (*direction) {
            case GameDirection::left:
                // Left and Right step through the tubes in order and wrap across rows, stopping at
                // the ends.
                at = std::max(0, at - 1);
                break;
            case GameDirection::right:
                at = std::min(count - 1, at + 1);
                break;
            case GameDirection::up:
                at = at >= perRow ? at - perRow : at;
                break;
            case GameDirection::down:
                // Down goes to the same column one row lower; when the lower row is too short for
                // that, it goes to the last tube, and on the last row it stays. For example, with
                // 4 per row and 7 tubes, Down from 2 gives 6 and Down from 3 also gives 6.
                at = at + perRow < count ? at + perRow : at / perRow < (count - 1) / perRow ? count - 1 : at;
                break;
            }
        }
        cursor_ = at;
        // Repaints only the old and the new cursor's areas.
        for (const auto& index : { before, cursor_ })
            if (index)
                update(tubeArea(*index));
        return;
    }
    const int key = event->key();
    if (cursor_ && GameInputAdapter::isActKey(key)) {
        // A held key taps once.
        if (!event->isAutoRepeat())
            tapTube(*cursor_);
        return;
    }
    FamilyView::keyPressEvent(event);
}

void TubeSortView::tapTube(int index)
{
    // A copy of the tubes before the tap, so that only the tubes that changed are repainted.
    const auto tubes = engine_->tubes();
    // The pill is taken before and after the move, because its width follows the move count.
    const QRectF pill = layout().header;
    const bool accepted = engine_->tapTube(index);
    followSelection(); // a refused pour has dropped the selection too
    if (!accepted)
        return;
    // The tubes poured from and into, and the moves pill.
    QRegion changed = QRegion(countPillReach(pill)) + countPillReach(layout().header);
    for (std::size_t i = 0; i < tubes.size() && i < engine_->tubes().size(); ++i)
        if (tubes[i] != engine_->tubes()[i])
            changed += tubeArea(int(i));
    // Passes the score, the win and the region that needs repainting on to the family view.
    reportMove(engine_->score(), engine_->won(), false, changed);
}

} // namespace tavlorin::families
