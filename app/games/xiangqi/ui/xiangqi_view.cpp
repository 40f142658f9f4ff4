// The xiangqi playing view and its catalogue entry.
#include "games/xiangqi/ui/xiangqi_view.h"

#include "games/common/ui/board_game_module.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // discSize caps a piece's diameter; margin and sectionGap space the pill from the top edge and
    // the board from the pill.
    constexpr double margin = 16, sectionGap = 12, discSize = 32;
    constexpr QRgb brown = 0xFF92400E, redInk = 0xFFDC2626, blackInk = 0xFF1E293B;
    // Used both to measure the pill in pillRect and to paint it, so the chip fits its text.
    QFont pillFont() { return cartoonFont(14, QFont::Black); }

    // The same style frames the painted board and gives cellRect its content area, so the cells
    // fall inside the frame's padding.
    BoardStyle woodenFrame()
    {
        BoardStyle style;
        style.frameColor = QColor::fromRgba(0xFFB45309);
        style.surfaceColor = QColor::fromRgba(0xFFFEF3C7);
        style.padding = { 8, 8, 8, 8 };
        style.radius = 18;
        return style;
    }

    // A selected piece stands `selectedLift` higher; its shadow falls `selectedShadow` below its centre, a
    // resting piece's `restingShadow` below.
    constexpr double selectedLift = 3, selectedShadow = 4, restingShadow = 1.5;
    // The outline round each cell.
    constexpr double cellPen = 1;
    // Diameter 32 where a cell allows it, otherwise the cell less 2: a 40 × 38 cell gets 32 and a
    // 28 × 26 cell gets 24.
    double pieceSize(const QRectF& cell) { return std::min({ discSize, cell.width() - 2, cell.height() - 2 }); }
    // At least 1.5, thicker on large discs: a 32 disc gets 32 / 14 ≈ 2.29.
    double piecePen(double size) { return std::max(1.5, size / 14); }

    // Every pixel a cell drawn into `cell` may touch: its outline, half a pen out, and its piece's disc with
    // its outline, lifted when selected, and the disc's shadow.
    QRectF cellBounds(const QRectF& cell)
    {
        const double size = pieceSize(cell), out = piecePen(size) / 2;
        const QRectF disc(cell.center() - QPointF(size, size) / 2, QSizeF(size, size));
        constexpr double edge = cellPen / 2;
        // A selected piece's shadow sits selectedShadow below a centre lifted by selectedLift, 4 −
        // 3 = 1 below the cell centre, so the larger of that and the resting 1.5 covers both
        // cases.
        return paintedBounds(cell.adjusted(-edge, -edge, edge, edge) | disc.adjusted(-out, -selectedLift - out, out, out)
            | disc.translated(0, std::max(restingShadow, selectedShadow - selectedLift)));
    }

} // namespace

// The computer always plays black here, seeded from the session's level.
XiangqiView::XiangqiView(const GameBuildContext& context, GameSessionController& session)
    : GuardedResetGameView(context, session)
    , youLabel_(l10n::toQString(viewTexts(context).hudYou()))
    , aiLabel_(l10n::toQString(viewTexts(context).hudAi()))
    , movesLabel_(l10n::toQString(viewTexts(context).gameMoves()))
    , engine_(std::make_unique<XiangqiEngine>(engineLevelSeed(session), true))
{
    // Runs last, once the labels and engine_ exist.
    start();
}

XiangqiView::~XiangqiView() = default;

QString XiangqiView::pieceText(const XqPiece& piece)
{
    // Both tables follow the order of XqPieceType, one character per type.
    static const char16_t red[] = u"帅仕相马车炮兵";
    static const char16_t black[] = u"将士象马车炮卒";
    const auto index = std::size_t(piece.type);
    return QString(QChar(piece.isRed ? red[index] : black[index]));
}

QString XiangqiView::pillText() const
{
    return QStringLiteral("%1 %2 · %3: %4")
        .arg(engine_->redTurn() ? QStringLiteral("🔴") : QStringLiteral("⚫"),
            engine_->redTurn() ? youLabel_ : aiLabel_, movesLabel_)
        .arg(engine_->moveCount());
}

QRectF XiangqiView::pillRect() const
{
    const QFontMetricsF metrics(pillFont());
    // The pill gets 32 of horizontal and 14 of vertical padding and is centred at the top margin.
    const double w = textWidth(pillFont(), pillText()) + 32, h = metrics.height() + 14;
    return { width() / 2.0 - w / 2, margin, w, h };
}

QRectF XiangqiView::boardRect() const
{
    const double top = pillRect().bottom() + sectionGap;
    double w = std::min(maxBoardWidth, width() - 2 * margin);
    double h = std::min(maxBoardHeight, height() - top - margin);
    // Width to height 0.9, the largest such box that fits.
    w = std::max(0.0, std::min(w, h * 0.9));
    h = w / 0.9;
    return { width() / 2.0 - w / 2, top, w, h };
}

QRectF XiangqiView::cellRect(int row, int col) const
{
    // The drop shadow's strip at the bottom is left out; the rows share the height left after the
    // river, and rows 5 to 9 move down past it. A content height of 420 gives (420 − 20) / 10 = 40
    // per row, and row 5 starts at top + 200 + 20.
    const QRectF content = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), woodenFrame());
    const double cellW = content.width() / XiangqiEngine::cols;
    const double cellH = (content.height() - riverHeight) / XiangqiEngine::rows;
    const double y = content.top() + row * cellH + (row >= 5 ? riverHeight : 0);
    return { content.left() + col * cellW, y, cellW, cellH };
}

void XiangqiView::paintCell(QPainter& painter, int row, int col) const
{
    // Inset by one pixel so that neighbouring cells' outlines do not touch.
    const QRectF cell = cellRect(row, col).adjusted(1, 1, -1, -1);
    const XqCell here { row, col };
    const bool selected = engine_->selected() == here;
    const auto& targets = engine_->legalTargets();
    const bool target = std::find(targets.begin(), targets.end(), here) != targets.end();
    const auto& piece = engine_->board()[std::size_t(row)][std::size_t(col)];
    // A cell with its piece is kept as a picture per look: ninety outlined cells and their pieces' discs and
    // characters would be drawn again at every paint.
    const QString look = QStringLiteral("xiangqi-cell|%1|%2|%3|%4x%5")
                             .arg(int(selected) + 2 * int(target))
                             .arg(piece ? pieceText(*piece) : QString())
                             .arg(piece && piece->isRed ? 1 : 0)
                             .arg(cell.width())
                             .arg(cell.height());
    // cellBounds gives the kept picture room for the lifted disc, its outline and its shadow.
    drawKeptPicture(painter, look, cellBounds(cell), [&](QPainter& p) {
        QColor fill = QColor::fromRgba(0xFFFDE68A);
        if (selected)
            fill = QColor::fromRgba(0xFFFACC15);
        else if (target)
            fill = QColor::fromRgba(0xFF86EFAC);
        p.setPen(QPen(QColor::fromRgba(brown), cellPen));
        p.setBrush(fill);
        p.drawRoundedRect(cell, 3, 3);
        if (!piece) {
            // An empty target cell shows a dot instead of a piece.
            if (target) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFF16A34A));
                p.drawEllipse(cell.center(), cell.width() * 0.1, cell.width() * 0.1);
            }
            return;
        }
        const double size = pieceSize(cell);
        QPointF centre = cell.center();
        if (selected)
            centre.ry() -= selectedLift;
        const QColor ink = QColor::fromRgba(piece->isRed ? redInk : blackInk);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(centre + QPointF(0, selected ? selectedShadow : restingShadow), size / 2, size / 2);
        p.setPen(QPen(ink, piecePen(size)));
        p.setBrush(QColor::fromRgba(0xFFFFF7E0));
        p.drawEllipse(centre, size / 2, size / 2);
        const QRectF face(centre.x() - size / 2, centre.y() - size / 2, size, size);
        paintFittedText(p, face, pieceText(*piece), size * 0.62, QFont::Black, ink, size * 0.12);
    });
}

void XiangqiView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill's tint follows the side to move.
    paintTextChip(painter, pillRect(), pillText(), pillFont(), engine_->redTurn() ? 0xFFFEE2E2 : 0xFFFEF9C3, ink::dark, isDark());
    // The frame and the river stay one picture per size and theme.
    board_.paint(painter, size(), isDark(), [&](QPainter& p) {
        paintCartoonBoard(p, boardRect().adjusted(0, 0, 0, -boardShadow), woodenFrame(), isDark());
        // The band spans from the bottom of row 4 to the top of row 5, riverHeight tall, across
        // all nine columns.
        const QRectF above = cellRect(4, 0), below = cellRect(5, 0);
        const QRectF river(above.left(), above.bottom(), cellRect(4, 8).right() - above.left(), below.top() - above.bottom());
        // The band keeps the board's light wood in both themes, so its brown text stays readable.
        p.fillRect(river, QColor::fromRgba(0xFFFEF3C7));
        p.setPen(QPen(QColor::fromRgba(brown), 1.5));
        p.drawLine(river.topLeft(), river.topRight());
        p.drawLine(river.bottomLeft(), river.bottomRight());
        p.setFont(cartoonFont(std::max(8.0, river.height() * 0.7), QFont::Bold));
        p.setPen(QColor::fromRgba(brown));
        p.drawText(river, Qt::AlignCenter, QStringLiteral("楚 河        汉 界"));
    });
    for (int row = 0; row < XiangqiEngine::rows; ++row)
        for (int col = 0; col < XiangqiEngine::cols; ++col)
            paintCell(painter, row, col);
    // The cursor ring is drawn last, over the cells, and only while the view has focus.
    if (cursor_ && hasFocus())
        paintCellCursor(painter, cellRect(cursor_->row, cursor_->col), 0);
}

void XiangqiView::mousePressEvent(QMouseEvent* event)
{
    for (int row = 0; row < XiangqiEngine::rows; ++row)
        for (int col = 0; col < XiangqiEngine::cols; ++col)
            if (cellRect(row, col).contains(event->position())) {
                onTapCell(row, col);
                return;
            }
}

void XiangqiView::keyPressEvent(QKeyEvent* event)
{
    // The ring reaches a little outside its cell.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(cellRect(at.row, at.col)); };
    // Keys that playCellKey does not handle go on to the base class.
    if (!playCellKey(*this, cursor_, *event, XiangqiEngine::rows, XiangqiEngine::cols, ring,
            [this](games::GridCell at) { onTapCell(at.row, at.col); }))
        GuardedResetGameView::keyPressEvent(event);
}

void XiangqiView::onTapCell(int row, int col)
{
    // The engine itself refuses every tap once the game is over; a pause still holds the board still.
    if (session().status() == GameSessionStatus::paused)
        return;
    // A refused tap or a cleared selection only repaints and reports nothing.
    if (!engine_->tapCell(row, col)) {
        update();
        return;
    }
    const int winner = engine_->winner();
    // Every accepted tap reports, the computer's reply included: winner 1 is a win, winner 2 a
    // loss, otherwise play continues.
    reportMove(engine_->score(), winner == 1 ? MoveOutcome::won : winner == 2 ? MoveOutcome::lost : MoveOutcome::continues);
}

GameModulePtr makeXiangqiModule(std::string_view gameId)
{
    return makeBoardGameModuleOf<XiangqiView>(gameId);
}

} // namespace tavlorin
