// The logic grid board.
#include "games/families/logic_grid/ui/logic_grid_view.h"

#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin::families {
namespace {
    constexpr double logicGap = 10;
    constexpr double clueBand = 28;
    constexpr double logicCellInset = 2.5;
    constexpr double padWidth = 44;
    constexpr double padHeight = 40;
    constexpr double padGap = 8;
    constexpr double logicBoardPad = 8;

    BoardStyle logicBoardStyle(const LogicGridConfig& config, bool dark)
    {
        return { argb(config.accentColor), dark ? argb(0xFF1E293B) : argb(0xFFEFF6FF),
            { logicBoardPad, logicBoardPad, logicBoardPad, logicBoardPad }, 20 };
    }

    QString movesText(const l10n::AppLocalizations& texts, int moves)
    {
        return l10n::toQString(texts.gameMoves()) + QStringLiteral(": ") + QString::number(moves);
    }
}

LogicGridView::LogicGridView(const GameBuildContext& context, GameSessionController& session, LogicGridConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<LogicGridEngine>(config_, seed());
    hint_ = compactIconPillButton(l10n::toQString(texts().gameHint()), QStringLiteral("outlined/lightbulb"),
        config_.accentColor, [this] {
            if (engine_->applyHint())
                reportChange();
        },
        this);
    start();
}

QRectF LogicGridView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 460, 580); }

QRectF LogicGridView::headerRect() const
{
    const QRectF content = contentRect();
    const double height = std::max(chipRowHeight(), double(hint_->sizeHint().height()));
    return QRectF(content.left(), content.top(), content.width(), height);
}

QRectF LogicGridView::boardRect() const
{
    const QRectF content = contentRect();
    const double top = headerRect().bottom() + logicGap;
    const double pad = isLatin() ? logicGap + padHeight : 0;
    const double side = std::max(60.0, std::min(content.width(), content.bottom() - top - pad - boardShadow));
    return QRectF(content.center().x() - side / 2, top, side, side);
}

QRectF LogicGridView::cellRect(int row, int col) const
{
    QRectF inner = cartoonBoardContent(boardRect(), logicBoardStyle(config_, isDark()));
    if (!isLatin())
        inner.adjust(clueBand, clueBand, 0, 0);
    const int n = config_.size;
    const double w = inner.width() / n, h = inner.height() / n;
    return QRectF(inner.left() + col * w, inner.top() + row * h, w, h);
}

QRectF LogicGridView::padRect(int number) const
{
    const int n = config_.size;
    const QRectF board = boardRect();
    const double scale = std::min(1.0, board.width() / (n * padWidth + (n - 1) * padGap));
    const double total = (n * padWidth + (n - 1) * padGap) * scale;
    const double left = board.center().x() - total / 2;
    return QRectF(left + (number - 1) * (padWidth + padGap) * scale, board.bottom() + boardShadow + logicGap,
        padWidth * scale, padHeight);
}

void LogicGridView::resizeEvent(QResizeEvent*)
{
    // The chip and the hint button share the header row, centred together.
    const QRectF header = headerRect();
    const QSize button = hint_->sizeHint();
    const double chipWidth = textWidth(cartoonFont(13, QFont::Black), movesText(texts(), 999)) + 24;
    const double total = chipWidth + 8 + button.width();
    const double left = header.center().x() - total / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? left : left + chipWidth + 8;
    hint_->setGeometry(int(x), int(header.top()), button.width(), button.height());
}

void LogicGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LogicGridEngine& engine = *engine_;
    const QRectF header = headerRect();
    const QRect button = hint_->geometry();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The chip sits beside the button, on the side away from it.
    const double chipCentre = rtl ? header.center().x() + (header.center().x() - button.center().x()) + 0
                                  : header.center().x() - (button.center().x() - header.center().x());
    paintChipRow(painter, chipCentre, header.top() + (header.height() - chipRowHeight()) / 2,
        { movesText(texts(), engine.moves()) }, 8, isDark());

    paintCartoonBoard(painter, boardRect(), logicBoardStyle(config_, isDark()), isDark());
    const int n = config_.size;
    const QColor accent = argb(config_.accentColor);
    if (!isLatin()) {
        // Clues: one above each column, one before each row.
        for (int i = 0; i < n; ++i) {
            const QRectF top = cellRect(0, i), side = cellRect(i, 0);
            const QRectF colBox(top.left() + logicCellInset, top.top() - clueBand + 3, top.width() - 2 * logicCellInset, clueBand - 6);
            const QRectF rowBox(side.left() - clueBand + 3, side.top() + logicCellInset, clueBand - 6, side.height() - 2 * logicCellInset);
            for (const auto& [box, value] : { std::pair { colBox, engine.colClues()[std::size_t(i)] },
                     std::pair { rowBox, engine.rowClues()[std::size_t(i)] } }) {
                paintCartoonShape(painter, { box, 6, QColor(Qt::white), 1, argb(0xFF0F172A) });
                paintFittedText(painter, box, QString::number(value), 13, QFont::Bold, readableOn(accent, Qt::white), 2);
            }
        }
    }
    const auto selected = engine.selected();
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const QRectF cell = cellRect(row, col).adjusted(logicCellInset, logicCellInset, -logicCellInset, -logicCellInset);
            const int value = engine.board()[row][col];
            if (!isLatin()) {
                const bool filled = value == 1;
                const double depth = filled ? 4 : 1.5;
                const QRectF face = cell.adjusted(0, 4 - depth, 0, -depth);
                paintCartoonBlock(painter, face, { filled ? accent : argb(0xFFE2E8F0), 10, depth, 1.8 });
                if (filled) {
                    const double icon = std::min({ 22.0, face.width() - 8, face.height() - 8 });
                    paintFamilySymbol(painter, QRectF(face.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                        config_.icon, Qt::white);
                }
                continue;
            }
            const bool isSelected = selected && *selected == LogicGridEngine::Cell { row, col };
            const bool fixed = engine.isFixed(row, col);
            const bool diagonal = config_.showDiagonalHighlight && (row == col || row + col + 1 == n);
            const QColor color = isSelected ? argb(0xFFFACC15) : fixed ? argb(0xFFDBEAFE) : diagonal ? argb(0xFFFEF9C3) : QColor(Qt::white);
            const double depth = isSelected ? 4 : 2;
            const QRectF face = cell.adjusted(0, 4 - depth, 0, -depth);
            paintCartoonBlock(painter, face, { color, 10, depth, isSelected ? 2.8 : 1.8 });
            if (value > 0)
                paintFittedText(painter, face, QString::number(value), 24, QFont::Bold, fixed ? argb(0xFF0F172A) : readableOn(accent, color), 4);
        }
    }
    if (isLatin()) {
        painter.save();
        painter.setOpacity(selected ? 1.0 : 0.55);
        for (int number = 1; number <= n; ++number) {
            const QRectF face = padRect(number).adjusted(0, 0, 0, -3);
            paintCartoonBlock(painter, face, { accent, 10, 3, 1.8 });
            paintFittedText(painter, face, QString::number(number), 18, QFont::Black, Qt::white, 3);
        }
        painter.restore();
    }
}

std::optional<LogicGridEngine::Cell> LogicGridView::cellAt(QPointF point) const
{
    for (int row = 0; row < config_.size; ++row)
        for (int col = 0; col < config_.size; ++col)
            if (cellRect(row, col).contains(point))
                return LogicGridEngine::Cell { row, col };
    return std::nullopt;
}

int LogicGridView::padAt(QPointF point) const
{
    if (!isLatin() || !engine_->selected())
        return 0;
    for (int number = 1; number <= config_.size; ++number)
        if (padRect(number).contains(point))
            return number;
    return 0;
}

bool LogicGridView::tapTargetAt(QPointF point) const { return cellAt(point).has_value() || padAt(point) > 0; }

void LogicGridView::mousePressEvent(QMouseEvent* event)
{
    if (const auto cell = cellAt(event->position())) {
        if (isLatin()) {
            engine_->select(cell->first, cell->second);
            update();
        } else if (engine_->toggleBinary(cell->first, cell->second)) {
            reportChange();
        }
        return;
    }
    if (const int number = padAt(event->position())) {
        const auto [row, col] = *engine_->selected();
        if (engine_->setCell(row, col, number))
            reportChange();
    }
}

void LogicGridView::reportChange() { reportMove(engine_->score(), engine_->won(), false); }

} // namespace tavlorin::families
