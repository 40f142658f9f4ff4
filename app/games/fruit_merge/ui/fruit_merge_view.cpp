// The fruit merge playing view and its catalogue entry (one file, to keep the build short).
#include "games/fruit_merge/ui/fruit_merge_view.h"

#include "games/fruit_merge/ui/fruit_merge_module.h"

#include "core/input/game_input_adapter.h"
#include "core/theme/app_theme.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/grid_painting.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Ink for the pill's label and for the outline of its fruit disc.
    const QColor inkColor = QColor::fromRgba(ink::dark);

    // pillSize, pillArea and paintPill all take the pill's look from here, so the measured size,
    // the repainted area and the painted pill agree.
    SurfaceStyle pillStyle() { return counterPillStyle(0xFFFEF9C3, 3, { 12, 5, 12, 5 }); }
    QFont pillFont() { return cartoonFont(14, QFont::ExtraBold); }
    // The space between the label's text and the next fruit's disc; pillSize counts it once,
    // between the two.
    constexpr double discGap = 4;

} // namespace

FruitMergeView::FruitMergeView(const GameBuildContext& context, GameSessionController& session, FrameTiming timing)
    : FreshEngineGameView(context, session)
    , nextLabel_(l10n::toQString(viewTexts(context).gameNext()))
{
    const ColorScheme scheme = AppTheme::forBrightness(context.isDark).scheme;
    // A scheme whose outlineVariant is zero falls back to onSurface for the jar's outline and the
    // calm danger line.
    outline_ = QColor::fromRgba(scheme.outlineVariant ? scheme.outlineVariant : scheme.onSurface);
    setFocusPolicy(Qt::StrongFocus);
    start(false);
    // The loop calls onFrame with each step's seconds, within the engine's own step range, and
    // asks jarMoves whether it should keep ticking.
    loop_ = std::make_unique<FrameLoop>(
        *this, session, [this](double seconds) { onFrame(seconds); },
        FrameLoop::StepRange { FruitMergeEngine::minStep, FruitMergeEngine::maxStep }, std::move(timing));
    loop_->setMoving([this] { return jarMoves(); });
    // After each frame the loop repaints only what changed, through repaintChanged.
    loop_->setRepaint([this] { repaintChanged(); });
}

// A jar rests once its fruits have settled, the next fruit is ready and none stands near the danger line,
// where the line's count would still run on.
bool FruitMergeView::jarMoves() const
{
    // In the engine's velocity units; a fruit slower than this on both axes counts as settled.
    constexpr double settledSpeed = 0.5;
    // A finished game has nothing left to step, so the loop may rest.
    if (engine_->isGameOver())
        return false;
    // A running drop cooldown or danger count must keep ticking even when every fruit is still, or
    // it would never run out.
    if (engine_->cooldown() > 0 || engine_->dangerTime() > 0)
        return true;
    // A fruit whose top (y minus its tier's radius) is above dangerLineY keeps the loop awake even
    // at rest, since the danger count may start.
    return std::any_of(engine_->bodies().begin(), engine_->bodies().end(), [](const FruitBody& body) {
        return std::abs(body.vx) > settledSpeed || std::abs(body.vy) > settledSpeed
            || body.y - FruitMergeEngine::radiusOf(body.tier) < FruitMergeEngine::dangerLineY;
    });
}

// Resetting the loop first stops its callbacks, which reach into the engine and this view, before
// any member or base is destroyed.
FruitMergeView::~FruitMergeView() { loop_.reset(); }

void FruitMergeView::initFresh()
{
    engine_ = std::make_unique<FruitMergeEngine>(engineDifficulty(session().difficulty()), engineSeed(session()));
    aiming_ = false;
    // The aim is taken from the new engine, and shown_ is cleared so the next repaintChanged
    // repaints the whole view.
    aim_ = FruitAim { engine_->aimX(), engine_->currentTier() };
    shown_.reset();
    update();
}

void FruitMergeView::onFrame(double seconds)
{
    const FruitStepResult result = engine_->step(seconds);
    // The score is only reported when fruits merged in this step; a step with none leaves the
    // session's score alone.
    if (result.mergeCount > 0) {
        session().audio().playMerge();
        session().updateScore(engine_->score());
    }
    if (result.gameOver)
        session().finish(engine_->score(), GameSessionStatus::lost);
}

QString FruitMergeView::pillText() const { return nextLabel_ + QStringLiteral(": "); }

FruitMergeView::Scene FruitMergeView::scene() const
{
    // The danger line's colour is kept as an RGBA value, so any change in danger progress that
    // changes the colour counts as a change of the scene.
    Scene scene { size(), {}, aim_, FruitMergePainter::dangerLineColor(outline_, engine_->dangerProgress()).rgba(),
        engine_->nextTier() };
    scene.fruits.reserve(engine_->bodies().size());
    for (const FruitBody& body : engine_->bodies())
        scene.fruits.emplace_back(body.tier, body.x, body.y);
    return scene;
}

void FruitMergeView::repaintChanged()
{
    aim_.reset();
    // The aim guide shows only while the engine can take a drop; otherwise aim_ stays empty and
    // the guide is erased.
    if (engine_->canDrop())
        aim_ = FruitAim { engine_->aimX(), engine_->currentTier() };
    // With no recorded paint there is nothing to compare against, so the whole view repaints.
    if (!shown_) {
        update();
        return;
    }
    const Scene now = scene();
    // A resize moves the whole layout, so every part must repaint.
    if (now.size != shown_->size) {
        update();
        return;
    }
    const FruitMergeLayout layout = viewLayout();
    const double worldWidth = engine_->world().width;
    QRegion area;
    // A fruit that moved, came or went, where it was and where it is; the fruits at rest are left alone.
    const auto addFruits = [&](const Scene& from, const Scene& to) {
        // Fruits compare as exact (tier, x, y) tuples, so any movement at all counts. A fruit
        // going from (100, 200) to (100, 201) is missing from the other scene in both passes: the
        // first pass adds its old spot and the second its new one.
        for (const auto& fruit : from.fruits)
            if (std::find(to.fruits.begin(), to.fruits.end(), fruit) == to.fruits.end()) {
                const auto [tier, x, y] = fruit;
                area += FruitMergePainter::fruitArea(layout.jar, worldWidth, tier, x, y).toAlignedRect();
            }
    };
    addFruits(*shown_, now);
    addFruits(now, *shown_);
    // When the aim changes, both the old guide and the new one repaint, so the old one is erased.
    if (now.aim != shown_->aim)
        for (const auto& aim : { shown_->aim, now.aim })
            if (aim)
                area += FruitMergePainter::aimArea(layout.jar, worldWidth, *aim).toAlignedRect();
    if (now.danger != shown_->danger)
        area += FruitMergePainter::dangerLineArea(layout.jar).toAlignedRect();
    if (now.next != shown_->next)
        area += pillArea(layout);
    // A frame where nothing changed asks for no paint at all.
    if (!area.isEmpty())
        update(area);
}

QSizeF FruitMergeView::pillSize() const
{
    const SurfaceStyle style = pillStyle();
    const QFontMetricsF metrics(pillFont());
    // Width is left padding, label text, gap, disc and right padding; height is the taller of the
    // text line and the 28-pixel disc, plus vertical padding. With text 19 pixels tall, the disc's
    // 28 sets the height.
    return { style.padding.left() + textWidth(pillFont(), pillText()) + discGap + FruitMergeLayout::discSize
            + style.padding.right(),
        std::max(metrics.height(), FruitMergeLayout::discSize) + style.padding.top() + style.padding.bottom() };
}

FruitMergeLayout FruitMergeView::viewLayout() const
{
    const QSizeF pill = pillSize();
    // The jar's layout depends on the pill's measured size, so it is recomputed from the current
    // label and font on each call.
    return FruitMergeLayout::at(size(), engine_->world().width, pill.width(), pill.height());
}

void FruitMergeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FruitMergeLayout layout = viewLayout();
    // A frame's repaint of the jar leaves the pill and its emoji alone.
    if (event->region().intersects(pillArea(layout)))
        paintPill(painter, layout);


    const BoardStyle board;
    // The board stands still around the jar: a frame copies its picture rather than fill and outline it again.
    const QRectF shape = layout.board.adjusted(0, 0, 0, -boardShadow);
    board_.paint(painter, paintedBoardReach(layout.board), isDark() ? 1 : 0,
        [&](QPainter& p) { paintCartoonBoard(p, shape, board, isDark()); });
    // The board's surface, as paintCartoonBoard picks it for the theme.
    const QColor surface = isDark() && relativeLuminance(board.surfaceColor) > 0.8 ? QColor::fromRgba(0xFF1E293B)
                                                                                     : board.surfaceColor;
    // The exposed region lets the painter skip the danger line's dashes that this paint does not
    // reach.
    painter_.paint(painter, layout.jar, *engine_, aim_, outline_, surface, event->region());
    // What was painted is recorded after every paint, whole or partial; repaintChanged compares
    // the next state against it.
    shown_ = scene();
}

QRect FruitMergeView::pillArea(const FruitMergeLayout& layout) const { return paintedSurfaceReach(layout.pill, pillStyle()); }

void FruitMergeView::paintPill(QPainter& painter, const FruitMergeLayout& layout) const
{
    const SurfaceStyle style = pillStyle();
    paintCartoonSurface(painter, layout.pill, style, false);
    const QRectF content = layout.pill.marginsRemoved(style.padding);
    painter.setFont(pillFont());
    painter.setPen(inkColor);
    painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, pillText());
    // The disc sits at the right edge of the padded content, vertically centred, while the label
    // is left-aligned.
    const QRectF disc(content.right() - FruitMergeLayout::discSize,
        content.center().y() - FruitMergeLayout::discSize / 2, FruitMergeLayout::discSize, FruitMergeLayout::discSize);
    const FruitLook& next = fruitLook(engine_->nextTier());
    painter.setBrush(QColor::fromRgba(next.color));
    painter.setPen(QPen(inkColor, 1.8));
    // Insetting by 0.9, half of the 1.8-pixel pen, keeps the outline inside the disc's square.
    painter.drawEllipse(disc.adjusted(0.9, 0.9, -0.9, -0.9));
    QFont emoji = painter.font();
    emoji.setPointSizeF(15);
    painter.setFont(emoji);
    painter.drawText(disc, Qt::AlignCenter, QString::fromUtf8(next.emoji));
}

void FruitMergeView::aimAt(QPointF position)
{
    const FruitMergeLayout layout = viewLayout();
    // A view too small for a jar gives no scale; converting would divide by zero or less.
    if (layout.scale() <= 0)
        return;
    // View x to world x: with the jar's left edge at 40 pixels and a scale of 2, a pointer at 140
    // aims at world x 50.
    engine_->setAimX((position.x() - layout.jar.left()) / layout.scale());
    aimMoved();
}

// The aim shows at the next frame; with none coming (the jar at rest, the game paused), now.
void FruitMergeView::aimMoved()
{
    // While the loop ticks, the next frame picks up the aim, so input between two frames costs no
    // paint of its own.
    if (!loop_->isTicking())
        repaintChanged();
}

void FruitMergeView::dropFruit()
{
    // Nothing happens unless the game is playing and the engine accepts the drop.
    if (!isPlaying() || !engine_->drop())
        return;
    // The jar may be at rest with the loop stopped, so the new fruit needs the loop woken to fall.
    loop_->wake();
    session().audio().playTap();
    // Repaints now, so the drop shows at once rather than at the next frame.
    repaintChanged();
}

void FruitMergeView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_A:
        // aimStep is in world units, so a key press moves the aim the same distance in the jar
        // whatever the view's size.
        engine_->setAimX(engine_->aimX() - aimStep);
        aimMoved();
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        engine_->setAimX(engine_->aimX() + aimStep);
        aimMoved();
        break;
    case Qt::Key_Down:
        dropFruit();
        break;
    default:
        // Keys this view does not use go on to QWidget, unaccepted, so other widgets can handle
        // them.
        if (!GameInputAdapter::isActKey(event->key())) {
            QWidget::keyPressEvent(event);
            return;
        }
        dropFruit();
        break;
    }
    event->accept();
}

void FruitMergeView::mousePressEvent(QMouseEvent* event)
{
    // A drag aims only if it began on the board, its shadow included; a press elsewhere leaves
    // aiming_ false.
    aiming_ = viewLayout().board.contains(event->position());
}

void FruitMergeView::mouseMoveEvent(QMouseEvent* event)
{
    if (aiming_)
        aimAt(event->position());
}

void FruitMergeView::mouseReleaseEvent(QMouseEvent* event)
{
    // Clears aiming_ and tests its old value, so a release after a press off the board neither
    // aims nor drops.
    if (!std::exchange(aiming_, false))
        return;
    aimAt(event->position());
    dropFruit();
}

// ---- catalogue entry ---------------------------------------------------------------------------------------

GameMetadata FruitMergeModule::metadata() const
{
    // Built once on first call and shared by every later call.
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

// The game id is unused; every call makes a new module.
GameModulePtr makeFruitMergeModule(std::string_view) { return std::make_shared<const FruitMergeModule>(); }


} // namespace tavlorin
