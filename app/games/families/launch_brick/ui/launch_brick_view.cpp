// The launch brick board.
#include "games/families/launch_brick/ui/launch_brick_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/grid_painting.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace tavlorin::families {
namespace {
    // The space between the last brick row and the row of launch buttons.
    constexpr double buttonGap = 6;

    // Built from the accent colour on each call, so the board painted and the cell rects worked
    // out share one style and padding.
    BoardStyle boardStyle(const LaunchBrickConfig& config)
    {
        return { argb(config.accentColor), argb(0xFFEFF6FF), { 6, 6, 6, 6 }, 20 };
    }
}

LaunchBrickView::LaunchBrickView(const GameBuildContext& context, GameSessionController& session, LaunchBrickConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // The engine plays the level-scaled copy. With a reach share its target may end below the
    // scaled one, so the goal chip reads the engine's config, not config_.
    engine_ = std::make_unique<LaunchBrickEngine>(launchBrickForLevel(config_, sessionLevel()), seed());
    start();
}

// Margins 12 left, 8 top, 12 right and 12 bottom, with the content capped at 420 × 520.
QRectF LaunchBrickView::contentRect() const { return boundedContent(rect(), 12, 8, 12, 12, 420, 520); }

QRectF LaunchBrickView::boardRect() const
{
    const QRectF area = contentRect().adjusted(0, chipRowHeight() + 10, 0, -boardShadow);
    const double pad = 6;
    // The board holds rows + 1 cell rows, the extra bottom one for the launch buttons: 6 columns
    // and 7 rows fit a 6 × 8 aspect.
    return fitAspect(area.adjusted(pad, pad, -pad, -pad), config_.cols, config_.rows + 1).adjusted(-pad, -pad, pad, pad);
}

QRectF LaunchBrickView::cellRect(int row, int col) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), boardStyle(config_));
    const double width = inner.width() / config_.cols;
    const double height = inner.height() / (config_.rows + 1);
    return QRectF(inner.left() + col * width, inner.top() + row * height, width, height);
}

QRectF LaunchBrickView::launchButtonRect(int col) const
{
    const QRectF last = cellRect(config_.rows - 1, col);
    // A button fills the extra row under row rows - 1, inset 2 at the sides and starting buttonGap
    // below that cell, so it is a cell's height less the gap.
    return QRectF(last.left() + 2, last.bottom() + buttonGap, last.width() - 4, last.height() - buttonGap);
}

void LaunchBrickView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LaunchBrickEngine& engine = *engine_;
    const QRectF content = contentRect();
    const double ratio = plainScale_.of(painter, devicePixelRatioF());
    const QStringList chips { QStringLiteral("×") + QString::number(engine.power()),
        l10n::toQString(texts().hudGoal()) + QStringLiteral(": ") + QString::number(engine.config().targetScore) };
    const QRectF chipBox(content.left(), content.top(), content.width(), chipRowHeight());
    drawSprite(painter,
        QStringLiteral("launch_brick_chips:%1:%2:%3x%4").arg(chips.join(QChar(1))).arg(isDark()).arg(chipBox.width()).arg(chipBox.height()),
        chipBox.topLeft(), QRectF(QPointF(0, 0), chipBox.size()).adjusted(-1, -1, 1, 1),
        [&](QPainter& p) { paintChipRow(p, chipBox.width() / 2, 0, chips, 8, isDark()); }, ratio);
    const QColor accent = argb(config_.accentColor);
    // The board with every cell empty and the launch buttons stay one picture per size and theme; the bricks
    // are copies of one picture per hit count and size over it.
    const QRectF board = boardRect();
    // The hash covers only the theme and the accent colour.
    still_.paint(painter, cartoonBoardBounds(board), qHashMulti(0, isDark(), config_.accentColor),
        [&](QPainter& p) {
            paintCartoonBoard(p, board, boardStyle(config_), isDark());
            for (int row = 0; row < config_.rows; ++row)
                for (int col = 0; col < config_.cols; ++col)
                    paintCartoonShape(p, { cellRect(row, col).adjusted(2.5, 2.5, -2.5, -2.5), 10,
                                             withOpacity(argb(0xFFDBEAFE), 0.45), 1, withOpacity(argb(0xFF94A3B8), 0.35) });
            for (int col = 0; col < config_.cols; ++col) {
                // Each button is trimmed 3 at the bottom. Its symbol is 18 square, or 12 less than
                // the button's height when that is smaller.
                const QRectF button = launchButtonRect(col).adjusted(0, 0, 0, -3);
                paintCartoonBlock(p, button, { accent, 10, 3, 1.8 });
                const double icon = std::min(18.0, button.height() - 12);
                paintFamilySymbol(p, QRectF(button.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)), config_.icon,
                    Qt::white);
            }
        });
    for (int row = 0; row < config_.rows; ++row) {
        for (int col = 0; col < config_.cols; ++col) {
            // A cell with 0 hit points is empty and keeps the still picture's empty slot.
            const int hp = engine.hpGrid()[row][col];
            if (hp == 0)
                continue;
            const QRectF cell = cellRect(row, col).adjusted(2.5, 2.5, -2.5, -2.5);
            const QRectF face(0, 0, cell.width(), cell.height() - 3.5);
            const QString text = QString::number(hp);
            // The key depends on the accent colour, the hit points shown and the face's size, so
            // every brick with the same count looks alike.
            drawSprite(painter,
                QStringLiteral("launch_brick_brick:%1:%2:%3x%4").arg(accent.rgba()).arg(text).arg(face.width()).arg(face.height()),
                cell.topLeft(), QRectF(QPointF(0, 0), cell.size()).adjusted(-1, -1, 1, 1),
                [&](QPainter& p) {
                    paintCartoonBlock(p, face, { accent, 10, 3.5, 1.8 });
                    // The dark copy 1.5 lower is painted first, so the white number lands on top
                    // of it as a shadow.
                    paintFittedText(p, face.translated(0, 1.5), text, 18, QFont::Black, QColor(0, 0, 0, 0x66), 3);
                    paintFittedText(p, face, text, 18, QFont::Black, Qt::white, 3);
                },
                ratio);
        }
    }
    // cursor_ is set only by the keys, so after taps alone no ring is drawn.
    if (cursor_)
        paintCellCursor(painter, launchButtonRect(cursor_->col), 10);
}

int LaunchBrickView::buttonAt(QPointF point) const
{
    // Answers the first button containing the point, or -1 when none does.
    for (int col = 0; col < config_.cols; ++col)
        if (launchButtonRect(col).contains(point))
            return col;
    return -1;
}

QRect LaunchBrickView::ringArea(int col) const { return cellCursorReach(launchButtonRect(col)); }

void LaunchBrickView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside every button are ignored.
    if (const int col = buttonAt(event->position()); col >= 0)
        launch(col);
}

void LaunchBrickView::keyPressEvent(QKeyEvent* event)
{
    // One row of buttons: Left and Right move the cursor, Up and Down only show it.
    if (!playCellKey(*this, cursor_, *event, 1, config_.cols, [this](games::GridCell at) { return ringArea(at.col); },
            [this](games::GridCell at) { launch(at.col); }))
        FamilyView::keyPressEvent(event);
}

void LaunchBrickView::launch(int col)
{
    // fireColumn answers false after a win or loss or for a column outside the board, so then no
    // move is reported.
    if (engine_->fireColumn(col))
        reportMove(engine_->score(), engine_->won(), engine_->lost());
}

} // namespace tavlorin::families
