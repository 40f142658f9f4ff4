// The fruit merge playing view and its catalogue entry (one file, to keep the build short).
#include "games/fruit_merge/ui/fruit_merge_view.h"
#include "games/fruit_merge/ui/fruit_merge_module.h"

#include "core/theme/app_theme.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    const QColor inkColor = QColor::fromRgba(ink::dark);

    SurfaceStyle pillStyle() { return counterPillStyle(0xFFFEF9C3, 3, { 12, 5, 12, 5 }); }
    QFont pillFont() { return cartoonFont(14, QFont::ExtraBold); }
    constexpr double discGap = 4;

} // namespace

FruitMergeView::FruitMergeView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : FreshEngineGameView(context, session)
    , nextLabel_(l10n::toQString(viewTexts(context).gameNext()))
{
    const ColorScheme scheme = AppTheme::forBrightness(context.isDark).scheme;
    outline_ = QColor::fromRgba(scheme.outlineVariant ? scheme.outlineVariant : scheme.onSurface);
    setFocusPolicy(Qt::StrongFocus);
    start(false);
    loop_ = std::make_unique<FrameLoop>(
        *this, session, [this](double seconds) { onFrame(seconds); },
        FrameLoop::StepRange { FruitMergeEngine::minStep, FruitMergeEngine::maxStep }, std::move(timing));
    loop_->setMoving([this] { return jarMoves(); });
}

// A jar rests once its fruits have settled, the next fruit is ready and none stands near the danger line,
// where the line's count would still run on.
bool FruitMergeView::jarMoves() const
{
    constexpr double settledSpeed = 0.5;
    if (engine_->isGameOver())
        return false;
    if (engine_->cooldown() > 0 || engine_->dangerTime() > 0)
        return true;
    return std::any_of(engine_->bodies().begin(), engine_->bodies().end(), [](const FruitBody& body) {
        return std::abs(body.vx) > settledSpeed || std::abs(body.vy) > settledSpeed
            || body.y - FruitMergeEngine::radiusOf(body.tier) < FruitMergeEngine::dangerLineY;
    });
}

FruitMergeView::~FruitMergeView() { loop_.reset(); }

void FruitMergeView::initFresh()
{
    engine_ = std::make_unique<FruitMergeEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    aiming_ = false;
}

void FruitMergeView::onFrame(double seconds)
{
    const FruitStepResult result = engine_->step(seconds);
    if (result.mergeCount > 0) {
        session().audio().playMerge();
        session().updateScore(engine_->score());
    }
    if (result.gameOver)
        session().finish(engine_->score(), GameSessionStatus::lost);
}

QString FruitMergeView::pillText() const { return nextLabel_ + QStringLiteral(": "); }

QSizeF FruitMergeView::pillSize() const
{
    const SurfaceStyle style = pillStyle();
    const QFontMetricsF metrics(pillFont());
    return { style.padding.left() + textWidth(pillFont(), pillText()) + discGap + FruitMergeLayout::discSize
            + style.padding.right(),
        std::max(metrics.height(), FruitMergeLayout::discSize) + style.padding.top() + style.padding.bottom() };
}

FruitMergeLayout FruitMergeView::viewLayout() const
{
    const QSizeF pill = pillSize();
    return FruitMergeLayout::at(size(), engine_->world().width, pill.width(), pill.height());
}

void FruitMergeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FruitMergeLayout layout = viewLayout();

    const SurfaceStyle style = pillStyle();
    paintCartoonSurface(painter, layout.pill, style, false);
    const QRectF content = layout.pill.marginsRemoved(style.padding);
    painter.setFont(pillFont());
    painter.setPen(inkColor);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, pillText());
    const QRectF disc(content.right() - FruitMergeLayout::discSize,
        content.center().y() - FruitMergeLayout::discSize / 2, FruitMergeLayout::discSize, FruitMergeLayout::discSize);
    const FruitLook& next = fruitLook(engine_->nextTier());
    painter.setBrush(QColor::fromRgba(next.color));
    painter.setPen(QPen(inkColor, 1.8));
    painter.drawEllipse(disc.adjusted(0.9, 0.9, -0.9, -0.9));
    QFont emoji = painter.font();
    emoji.setPointSizeF(15);
    painter.setFont(emoji);
    painter.drawText(disc, Qt::AlignCenter, QString::fromUtf8(next.emoji));

    const BoardStyle board;
    // The board stands still around the jar; at pixel ratio 2 its fill and outline were a third of a frame.
    const QRectF shape = layout.board.adjusted(0, 0, 0, -boardShadow);
    board_.paint(painter, shape.adjusted(-2, -2, 2, boardShadow + 2), isDark() ? 1 : 0,
        [&](QPainter& p) { paintCartoonBoard(p, shape, board, isDark()); });
    // The board's surface, as paintCartoonBoard picks it for the theme.
    const QColor surface = isDark() && relativeLuminance(board.surfaceColor) > 0.8 ? QColor::fromRgba(0xFF1E293B)
                                                                                     : board.surfaceColor;
    painter_.paint(painter, layout.jar, *engine_, outline_, surface);
}

void FruitMergeView::aimAt(QPointF position)
{
    const FruitMergeLayout layout = viewLayout();
    if (layout.scale() <= 0)
        return;
    engine_->setAimX((position.x() - layout.jar.left()) / layout.scale());
    update();
}

void FruitMergeView::dropFruit()
{
    if (!isPlaying() || !engine_->drop())
        return;
    loop_->wake();
    session().audio().playTap();
    update();
}

void FruitMergeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_A:
        engine_->setAimX(engine_->aimX() - aimStep);
        update();
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        engine_->setAimX(engine_->aimX() + aimStep);
        update();
        break;
    case Qt::Key_Space:
    case Qt::Key_Down:
        dropFruit();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FruitMergeView::mousePressEvent(QMouseEvent* event)
{
    aiming_ = viewLayout().board.contains(event->position());
}

void FruitMergeView::mouseMoveEvent(QMouseEvent* event)
{
    if (aiming_)
        aimAt(event->position());
}

void FruitMergeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(aiming_, false))
        return;
    aimAt(event->position());
    dropFruit();
}

// ---- catalogue entry ---------------------------------------------------------------------------------------

GameMetadata FruitMergeModule::metadata() const
{
    static const GameMetadata metadata {
        .id = QStringLiteral("fruit_merge"),
        .titleKey = QStringLiteral("gameFruitMergeTitle"),
        .descriptionKey = QStringLiteral("gameFruitMergeDesc"),
        .category = GameCategory::casual,
        .engineTier = GameEngineTier::physicsEngineTier,
        .supportedModes = { GameMode::singlePlayer },
        .supportedDifficulties = allDifficulties(),
        .isDailyEligible = true,
        .supportsSaveState = false,
        .isFeatured = true,
        .tags = { QStringLiteral("fruit"), QStringLiteral("merge"), QStringLiteral("suika"), QStringLiteral("physics"),
            QStringLiteral("drop") },
        .playsByKeys = true,
    };
    return metadata;
}

GameModulePtr makeFruitMergeModule(std::string_view) { return std::make_shared<const FruitMergeModule>(); }


} // namespace tavlorin
