// The mahjong solitaire playing view.
#include "games/mahjong_solitaire/ui/mahjong_solitaire_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tavlorin {
namespace {

    // Pixel spacing around the board and between the board and the row of pills.
    constexpr double margin = 12, buttonGap = 10;

    // One shared style, used both to paint the board and, through cartoonBoardContent, to place
    // tiles, so both agree on the inner area.
    const BoardStyle& boardStyle()
    {
        static const BoardStyle style { QColor::fromRgba(0xFF15803D), QColor::fromRgba(0xFFDCFCE7), { 8, 8, 8, 8 }, 22 };
        return style;
    }

    struct TileSymbol {
        const char* glyph;
        QRgb color;
    };
    // Eighteen entries, matching the largest symbol variety. Painting indexes them by symbolId %
    // 18, so each dealt symbol has its own look.
    constexpr TileSymbol tileSymbols[18] = { { "一", 0xFFDC2626 }, { "二", 0xFF2563EB }, { "三", 0xFF059669 },
        { "四", 0xFFD97706 }, { "五", 0xFF7C3AED }, { "六", 0xFFDB2777 }, { "七", 0xFF0891B2 }, { "八", 0xFF65A30D },
        { "九", 0xFFEA580C }, { "東", 0xFF1D4ED8 }, { "南", 0xFFB91C1C }, { "西", 0xFF047857 }, { "北", 0xFF4338CA },
        { "中", 0xFFDC2626 }, { "發", 0xFF15803D }, { "白", 0xFF475569 }, { "春", 0xFFEC4899 }, { "秋", 0xFFD97706 } };

} // namespace

MahjongSolitaireView::MahjongSolitaireView(const GameBuildContext& context, GameSessionController& session)
    : FreshEngineGameView(context, session)
{
    const auto& texts = viewTexts(context);
    hint_ = compactIconPillButton(l10n::toQString(texts.gameHint()), QStringLiteral("outlined/lightbulb"), 0xFFFDE68A,
        [this] { onHint(); }, this);
    shuffle_ = compactIconPillButton(l10n::toQString(texts.gameShuffle()), QStringLiteral("round/shuffle"), 0xFFBFDBFE,
        [this] { onShuffle(); }, this);
    // Strong focus lets the view receive key presses for H, S and the focus keys.
    setFocusPolicy(Qt::StrongFocus);
    start(false);
}

MahjongSolitaireView::~MahjongSolitaireView() = default;

QWidget* MahjongSolitaireView::hintButton() const { return hint_; }
QWidget* MahjongSolitaireView::shuffleButton() const { return shuffle_; }

void MahjongSolitaireView::initFresh()
{
    // Each fresh game builds a new engine from the session's difficulty and seed. The selection
    // and hints are cleared because their ids belonged to the old board.
    engine_ = std::make_unique<MahjongSolitaireEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    selected_.reset();
    hinted_.clear();
}

QRectF MahjongSolitaireView::boardRect() const
{
    const double buttonHeight = hint_->sizeHint().height();
    // The height left after the top and bottom margins, the gap and the pill row. In an 800×600
    // view with 40-pixel pills that is 600−24−10−40 = 526, so the board is 520×400 at left 140 and
    // top 12+(526−400)/2 = 75.
    const double available = std::max(0.0, height() - 2 * margin - buttonGap - buttonHeight);
    const double w = std::max(0.0, std::min(maxBoardWidth, width() - 2 * margin));
    const double h = std::min(maxBoardHeight, available);
    return { width() / 2.0 - w / 2, margin + (available - h) / 2, w, h };
}

QRectF MahjongSolitaireView::tileRect(int id) const
{
    const QRectF inner = cartoonBoardContent(boardRect().adjusted(0, 0, 0, -boardShadow), boardStyle());
    const double W = inner.width(), H = inner.height();
    const int columns = engine_->columns(), rows = engine_->rows();
    // Cells are capped at 62 pixels wide and 1.24 times as tall as they are wide. With an inner
    // area of 500×380 and 8×5 cells, cw = min(480/8, 62) = 60 and ch = min(360/5, 74.4) = 72.
    const double cw = std::min((W - 20) / columns, 62.0);
    const double ch = std::min((H - 20) / rows, 1.24 * cw);
    const MahjongTile& tile = engine_->tiles()[std::size_t(id)];
    // Higher layers sit up and to the left, so the stack reads as a pyramid.
    const double left = tile.x * cw + (W - columns * cw) / 2 - 4 * tile.layer;
    const double top = tile.y * ch + (H - rows * ch) / 2 - 5 * tile.layer;
    // Trimming 4 pixels leaves a gap between neighbouring tiles. A tile two layers up is also
    // shifted 8 pixels left and 10 up.
    return { inner.left() + left, inner.top() + top, std::max(0.0, cw - 4), std::max(0.0, ch - 4) };
}

// Painting follows this order and tileAt walks it backwards, so the tile drawn last under a point
// is the one a tap hits.
std::vector<int> MahjongSolitaireView::drawOrder() const
{
    std::vector<int> ids;
    for (const MahjongTile& tile : engine_->tiles())
        if (!tile.removed)
            ids.push_back(tile.id);
    // Ids already run layer by layer, row by row and column by column.
    return ids;
}

std::optional<int> MahjongSolitaireView::tileAt(QPointF point) const
{
    const std::vector<int> order = drawOrder();
    // The reverse walk returns the last-drawn, upper-layer tile where layer offsets make tiles
    // overlap.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (tileRect(*it).contains(point))
            return *it;
    return std::nullopt;
}

void MahjongSolitaireView::resizeEvent(QResizeEvent*)
{
    const QSize a = hint_->sizeHint(), b = shuffle_->sizeHint();
    const double top = boardRect().bottom() + buttonGap;
    // The two pills are centred as a pair just below the board, separated by the gap.
    const double left = width() / 2.0 - (a.width() + buttonGap + b.width()) / 2;
    // The hint comes first in reading order: on the right in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    hint_->setGeometry(int(rtl ? left + b.width() + buttonGap : left), int(top), a.width(), a.height());
    shuffle_->setGeometry(int(rtl ? left : left + a.width() + buttonGap), int(top), b.width(), b.height());
}

void MahjongSolitaireView::paintTile(QPainter& painter, const MahjongTile& tile) const
{
    const QRectF box = tileRect(tile.id);
    const bool selected = selected_ == tile.id, hinted = hinted_.contains(tile.id), free = engine_->isFree(tile.id);
    // Each tile is a kept picture per symbol, layer and state: a layout of a hundred blocks with a glyph each
    // costs as many copies.
    const QString look = QStringLiteral("mahjong-tile|%1|%2|%3").arg(tile.symbolId % 18).arg(tile.layer).arg(selected ? 0 : hinted ? 1 : free ? 2 : 3);
    BlockStyle style;
    style.color = QColor::fromRgba(selected ? 0xFFFACC15 : hinted ? 0xFFBBF7D0 : !free ? 0xFFD6D3D1 : 0xFFFFFBEB);
    style.radius = 8;
    // A layer-2 tile gets a depth of 3 + 1.6 = 4.6.
    style.depth = 3 + 0.8 * tile.layer;
    style.borderWidth = selected || hinted ? 2.4 : 1.5;
    // The face leaves the depth strip at the bottom, so the glyph is centred on the visible top.
    const QRectF face = box.adjusted(0, 0, 0, -style.depth);
    // The glyph lies on the block's face.
    drawKeptPicture(painter, look, cartoonBlockBounds(face, style), [&](QPainter& p) {
        paintCartoonBlock(p, face, style);
        const TileSymbol& symbol = tileSymbols[tile.symbolId % 18];
        QColor ink = QColor::fromRgba(symbol.color);
        // Blocked tiles draw their glyph at 45% opacity.
        if (!free)
            ink.setAlphaF(0.45);
        p.setFont(cartoonFont(0.52 * std::min(face.width(), face.height()), QFont::Black));
        p.setPen(ink);
        p.drawText(face, Qt::AlignCenter, QString::fromUtf8(symbol.glyph));
    });
}

void MahjongSolitaireView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF board = boardRect();
    const QRectF boardShape = board.adjusted(0, 0, 0, -boardShadow);
    drawKeptPicture(painter, QStringLiteral("mahjong-board|%1").arg(isDark()), cartoonBoardBounds(boardShape),
        [&](QPainter& p) { paintCartoonBoard(p, boardShape, boardStyle(), isDark()); });
    for (int id : drawOrder())
        paintTile(painter, engine_->tiles()[std::size_t(id)]);
    // The targets are rebuilt before the focus is painted, so the focus ring sits on a tile that
    // is still on the board.
    relayout();
    targets_.paintFocus(painter);
}

void MahjongSolitaireView::mousePressEvent(QMouseEvent* event)
{
    // A press on an empty area hits no tile and is ignored.
    if (const auto id = tileAt(event->position()))
        tapTile(*id);
}

void MahjongSolitaireView::relayout()
{
    targets_.clear();
    // Target index i corresponds to drawOrder()[i]. focusedTileId maps the focus back through that
    // correspondence.
    for (int id : drawOrder())
        targets_.add(tileRect(id), [this, id] { tapTile(id); });
}

std::optional<int> MahjongSolitaireView::focusedTileId()
{
    // Rebuilding first keeps the index-to-id mapping current; that is why this method is not
    // const.
    relayout();
    const std::vector<int> order = drawOrder();
    const int focus = targets_.focus();
    // A negative or out-of-range focus gives no tile.
    return focus >= 0 && focus < int(order.size()) ? std::optional(order[std::size_t(focus)]) : std::nullopt;
}

void MahjongSolitaireView::keyPressEvent(QKeyEvent* event)
{
    // The targets are rebuilt first so focus keys move over the tiles that are on the board now.
    relayout();
    if (event->key() == Qt::Key_H)
        onHint();
    else if (event->key() == Qt::Key_S)
        onShuffle();
    else if (!targets_.handleKey(event->key())) {
        // Keys this view does not use go to the base widget and cause no repaint.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

void MahjongSolitaireView::tapTile(int id)
{
    if (!isPlaying())
        return;
    // A blocked tile only plays the error sound and leaves the current selection as it was.
    if (!engine_->isFree(id)) {
        session().audio().playError();
        return;
    }
    if (!selected_) {
        session().audio().playTap();
        selected_ = id;
        update();
        return;
    }
    if (*selected_ == id) {
        selected_.reset();
        update();
        return;
    }
    // A refused match, such as a different symbol, moves the selection to the new tile instead of
    // clearing it.
    if (!engine_->tryMatch(*selected_, id)) {
        session().audio().playTap();
        selected_ = id;
        update();
        return;
    }
    session().audio().playMerge();
    selected_.reset();
    hinted_.clear();
    // With tiles left but fewer than two of them free, no shuffle can give a pair: the game is lost.
    const MoveOutcome outcome = engine_->isWon() ? MoveOutcome::won
        : engine_->isDeadEnd()                   ? MoveOutcome::lost
                                                 : MoveOutcome::continues;
    // The engine's running score, 100 per pair, is reported with every match.
    reportMove(engine_->score(), outcome);
}

void MahjongSolitaireView::onHint()
{
    const auto pair = engine_->findHint();
    // Without a matching free pair nothing plays and the old hint stays.
    if (!pair)
        return;
    session().audio().playTap();
    hinted_ = { pair->first, pair->second };
    update();
}

void MahjongSolitaireView::onShuffle()
{
    session().audio().playTap();
    engine_->shuffleRemaining();
    // The symbols have just moved, so a kept selection or hint could point at tiles that no longer
    // match.
    selected_.reset();
    hinted_.clear();
    update();
}

} // namespace tavlorin
