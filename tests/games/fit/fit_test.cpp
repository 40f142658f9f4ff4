// Games opened in the real frame at the default window, a smaller desktop window and the narrow minimum:
// what the player must see (every tube, every cell of the board, every token row, the game's buttons and
// the view's own widgets) lies inside the stage as shown, or comes into it by the wheel where the column
// scrolls.
#include "core/providers/app_container.h"
#include "core/theme/app_theme.h"
#include "games/chinese_idiom/ui/chinese_idiom_view.h"
#include "games/common/ui/climbing_card_view.h"
#include "games/common/ui/tube_sort_view.h"
#include "games/families/card_table/ui/card_table_view.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/ludo/ui/ludo_view.h"
#include "games/number_connect/ui/number_connect_view.h"
#include "games/pong/ui/pong_view.h"
#include "games/solitaire/ui/solitaire_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/rendering/animation.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/game_3d_stage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "staged_game.h"

namespace tavlorin {
namespace {

constexpr QSize desktop { 1280, 720 }, smallDesktop { 1000, 600 }, minimum { 420, 640 };

using stagetest::waitFor;

// What must be in sight, in the game view's coordinates: each rect inside the part of the view that shows
// it (a board's content, a felt), or anywhere in the view when that is empty.
struct Sight {
    QRectF rect;
    QRectF within;
};
using Probe = std::function<std::vector<Sight>(QWidget* view)>;

template <typename View>
View& as(QWidget* view)
{
    auto* typed = dynamic_cast<View*>(view);
    if (!typed)
        throw std::runtime_error("the game view is not of the expected type");
    return *typed;
}

// A tube scrolled out of the board is as good as cut: the board shows every row at once.
std::vector<Sight> everyTube(QWidget* widget)
{
    auto& view = as<TubeSortView>(widget);
    std::vector<Sight> sights;
    for (int i = 0; i < view.tubeCount(); ++i)
        sights.push_back({ view.glassRect(i), view.boardRect() });
    return sights;
}

std::vector<Sight> everyCell(QWidget* widget)
{
    auto& view = as<NumberConnectView>(widget);
    const QRectF content = view.boardContent();
    const int size = int(std::lround(content.width() / (view.cellCentre(0, 1).x() - view.cellCentre(0, 0).x())));
    const double side = content.width() / size;
    std::vector<Sight> sights;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            sights.push_back({ QRectF(view.cellCentre(row, col) - QPointF(side / 2, side / 2), QSizeF(side, side)), content });
    return sights;
}

std::vector<Sight> everyTokenRow(QWidget* widget)
{
    auto& view = as<LudoView>(widget);
    std::vector<Sight> sights;
    for (int side = 0; side < 2; ++side)
        for (int token = 0; token < 4; ++token)
            sights.push_back({ view.rowRect(side, token), {} });
    return sights;
}

// The buttons and the open card stay on the felt.
std::vector<Sight> tableButtons(QWidget* widget)
{
    const auto layout = as<families::CardTableView>(widget).layout();
    const QRectF felt = cardTableContent(layout.table);
    std::vector<Sight> sights { { layout.first, felt } };
    if (!layout.second.isNull())
        sights.push_back({ layout.second, felt });
    if (!layout.open.isNull())
        sights.push_back({ layout.open, felt });
    return sights;
}

std::vector<Sight> everyLane(QWidget* widget)
{
    auto& view = as<families::TowerDefenseView>(widget);
    std::vector<Sight> sights;
    for (int lane = 0; lane < view.config().lanes; ++lane) {
        sights.push_back({ view.turretRect(lane), {} });
        sights.push_back({ view.cellRect(lane, 6), {} });
    }
    return sights;
}

// The player's hand lies on the table, inside the view.
std::vector<Sight> tractorHand(QWidget* widget)
{
    QWidget* hand = as<TractorView>(widget).handRow();
    return { { QRectF(hand->mapTo(widget, QPoint(0, 0)), QSizeF(hand->size())), QRectF(widget->rect()) } };
}

std::vector<Sight> climbingHand(QWidget* widget)
{
    QWidget* hand = as<ClimbingCardView>(widget).handWidget();
    return { { QRectF(hand->mapTo(widget, QPoint(0, 0)), QSizeF(hand->size())), QRectF(widget->rect()) } };
}

std::vector<Sight> lastOption(QWidget* widget) { return { { as<ChineseIdiomView>(widget).optionRect(3), {} } }; }

struct FitCase {
    const char* name;
    const char* id;
    QSize window;
    Probe probe;
    std::optional<GameDifficulty> difficulty = {};
    // The column scrolls: what must be seen may come into sight by the wheel.
    bool scrolls = false;
    // The language the frame speaks (English when not given).
    const char* locale = nullptr;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTest : public ::testing::TestWithParam<FitCase> {
protected:
    static void SetUpTestSuite() { home_ = new stagetest::TempContainer; }
    static void TearDownTestSuite() { delete home_; }

    static std::unique_ptr<GameScaffold> open(const char* gameId, QSize window, ManualClock& clock,
        std::optional<GameDifficulty> difficulty = {});

    static stagetest::TempContainer* home_;
};

stagetest::TempContainer* FitTest::home_ = nullptr;

// Where a rect of the game view is shown, in the stage viewport's coordinates.
QRectF shown(Game3DStage& stage, QWidget* view, const QRectF& rect)
{
    const QPointF offset = view->mapTo(stage.child(), QPoint(0, 0));
    return stage.childTransform().mapRect(rect.translated(offset));
}

QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 × %4)").arg(r.x(), 0, 'f', 1).arg(r.y(), 0, 'f', 1).arg(r.width(), 0, 'f', 1).arg(r.height(), 0, 'f', 1);
}

// The rects (and the view's visible widgets) that lie outside the stage, or outside their part of the view.
QStringList outside(Game3DStage& stage, QWidget* view, const std::vector<Sight>& sights)
{
    const QRectF sight = QRectF(stage.viewport()->rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList faults;
    for (const auto& [rect, within] : sights) {
        if (!sight.contains(shown(stage, view, rect)))
            faults << QStringLiteral("%1 shown at %2").arg(describe(rect), describe(shown(stage, view, rect)));
        if (!within.isEmpty() && !within.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
            faults << QStringLiteral("%1 outside %2").arg(describe(rect), describe(within));
    }
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !sight.contains(shown(stage, view, QRectF(child->geometry()))))
            faults << QStringLiteral("%1 at %2").arg(QString::fromUtf8(child->metaObject()->className()), describe(shown(stage, view, QRectF(child->geometry()))));
    return faults;
}

// The game opened in the real frame at `window`, its view shown and the stage past its entrance, at rest.
std::unique_ptr<GameScaffold> FitTest::open(const char* gameId, QSize window, ManualClock& clock, std::optional<GameDifficulty> difficulty)
{
    const QString id = QString::fromLatin1(gameId);
    frame::markGuideSeen(home_->store(), id);
    auto frame = std::make_unique<GameScaffold>(home_->container(), home_->container().gameRegistry()->byId(id), std::nullopt, std::nullopt);
    frame->setClock(clock);
    applyTheme(frame.get(), AppTheme::forBrightness(false));
    frame->resize(window);
    frame->show();
    if (!waitFor([&] { return frame->gameView() != nullptr; }))
        return nullptr;
    if (difficulty) {
        frame->session().setDifficulty(*difficulty);
        static const char* const names[] = { "_d_easy", "_d_normal", "_d_hard", "_d_expert" };
        const QLatin1String name(names[int(*difficulty)]);
        if (!waitFor([&] { return frame->gameView() && frame->gameViewKey().contains(name); }))
            return nullptr;
    }
    // Past the stage's entrance (replayed on the test's clock), at rest.
    frame->stage()->setStageKey(QStringLiteral("at rest"));
    clock.advance(2000);
    frame->stage()->advanceFrame();
    QCoreApplication::processEvents();
    return frame;
}

TEST_P(FitTest, WhatMustBeSeenLiesInSight)
{
    const FitCase& c = GetParam();
    l10n::setCurrentLocale(l10n::Locale::parse(c.locale ? c.locale : "en"));
    const std::shared_ptr<void> english(nullptr, [](void*) { l10n::setCurrentLocale(l10n::Locale::parse("en")); });
    ManualClock clock;
    const auto opened = open(c.id, c.window, clock, c.difficulty);
    ASSERT_TRUE(opened);
    GameScaffold& frame = *opened;
    QWidget* view = frame.gameView();
    Game3DStage& stage = *frame.stage();

    QStringList faults = outside(stage, view, c.probe(view));
    // A column that scrolls is turned by the wheel over the stage, as the window delivers it, until
    // everything has been in sight once.
    if (c.scrolls) {
        for (int turn = 0; turn < 40 && !faults.isEmpty(); ++turn) {
            const QPointF at = QRectF(stage.viewport()->rect()).center();
            QWheelEvent wheel(at, stage.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(stage.viewport(), &wheel);
            QCoreApplication::processEvents();
            faults = outside(stage, view, c.probe(view));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << "at " << c.window.width() << " × " << c.window.height() << ", scale "
                                  << stage.viewScale() << ":\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Games, FitTest,
    ::testing::Values(FitCase { "WaterSortNormalDesktop", "water_sort", desktop, everyTube, GameDifficulty::normal },
        FitCase { "WaterSortExpertDesktop", "water_sort", desktop, everyTube, GameDifficulty::expert },
        FitCase { "BallSortExpertDesktop", "ball_sort", desktop, everyTube, GameDifficulty::expert },
        FitCase { "BallSortNormalSmall", "ball_sort", smallDesktop, everyTube, GameDifficulty::normal },
        FitCase { "WaterSortExpertShort", "water_sort", QSize(1280, 560), everyTube, GameDifficulty::expert },
        FitCase { "NumberConnectDesktop", "number_connect", desktop, everyCell },
        FitCase { "NumberConnectMinimum", "number_connect", minimum, everyCell },
        FitCase { "LudoDesktop", "ludo", desktop, everyTokenRow },
        FitCase { "LudoSmall", "ludo", smallDesktop, everyTokenRow },
        FitCase { "FreeCellSmall", "freecell", smallDesktop, tableButtons, {}, true },
        FitCase { "FreeCellMinimum", "freecell", minimum, tableButtons, {}, true },
        FitCase { "BlackjackSmall", "blackjack_21", smallDesktop, tableButtons },
        FitCase { "BlackjackMinimum", "blackjack_21", minimum, tableButtons, {}, true },
        FitCase { "TowerDefenseDesktop", "lane_tower_defense", desktop, everyLane },
        FitCase { "TowerDefenseSmall", "lane_tower_defense", smallDesktop, everyLane },
        FitCase { "TowerDefenseMinimum", "lane_tower_defense", minimum, everyLane },
        FitCase { "TowerDefenseShort", "lane_tower_defense", QSize(1000, 480), everyLane },
        FitCase { "PoetryFillShort", "poetry_fill_in", QSize(1280, 560), lastOption, {}, true },
        FitCase { "TractorDesktop", "tractor_cards", desktop, tractorHand },
        FitCase { "TractorMinimum", "tractor_cards", minimum, tractorHand },
        FitCase { "DouDizhuArabicMinimum", "dou_dizhu", minimum, climbingHand, {}, false, "ar" }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A view laid out for a capped width fills the game area one way, uniformly scaled, where the window has the
// room; at the narrow minimum it lays itself out at its own size.
TEST_F(FitTest, CappedViewsAreScaledUpToTheGameArea)
{
    struct Case {
        const char* id;
        QSize window;
        double atLeast;
    };
    // The lane road is as tall as its layout allows at the default window; a taller one scales it up.
    for (const Case& c : { Case { "solitaire", desktop, 1.2 }, Case { "spider_solitaire", desktop, 1.2 },
             Case { "pong", desktop, 1.3 }, Case { "subway_lane_runner", QSize(1920, 1080), 1.4 },
             Case { "solitaire", minimum, 1 }, Case { "pong", minimum, 1 } }) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.window.width()) + " × " + std::to_string(c.window.height()));
        ManualClock clock;
        const auto frame = open(c.id, c.window, clock);
        ASSERT_TRUE(frame);
        Game3DStage& stage = *frame->stage();
        EXPECT_GE(stage.viewScale(), c.atLeast);
        if (c.atLeast == 1) {
            EXPECT_EQ(stage.viewScale(), 1);
        }
        // Filled one way, to the pixel the whole logical size allows.
        const QSizeF shown = QSizeF(stage.child()->size()) * stage.viewScale(), area = stage.viewport()->size();
        EXPECT_TRUE(area.width() - shown.width() < stage.viewScale() + 0.01 || area.height() - shown.height() < stage.viewScale() + 0.01)
            << shown.width() << " × " << shown.height() << " in " << area.width() << " × " << area.height();
    }
}

// Taps reach what the player sees on a scaled view: the stock turns, the lane is taken, the paddle follows.
TEST_F(FitTest, ScaledViewsTakeInputWhereDrawn)
{
    {
        ManualClock clock;
        const auto frame = open("solitaire", desktop, clock);
        ASSERT_TRUE(frame);
        ASSERT_GT(frame->stage()->viewScale(), 1);
        auto& view = as<SolitaireView>(frame->gameView());
        stagetest::StageInput input(*frame->stage());
        input.setGameView(&view);
        input.click(view.stockRect().center());
        EXPECT_EQ(view.engine().waste().size(), 1u);
    }
    {
        ManualClock clock;
        const auto frame = open("subway_lane_runner", QSize(1920, 1080), clock);
        ASSERT_TRUE(frame);
        ASSERT_GT(frame->stage()->viewScale(), 1);
        auto& view = as<families::LaneDodgeView>(frame->gameView());
        stagetest::StageInput input(*frame->stage());
        input.setGameView(&view);
        for (int lane : { 0, view.config().lanes - 1 }) {
            input.click(view.road().cell(lane, 1).center());
            EXPECT_EQ(view.engine().playerLane(), lane);
        }
    }
    {
        ManualClock clock;
        const auto frame = open("pong", desktop, clock);
        ASSERT_TRUE(frame);
        ASSERT_GT(frame->stage()->viewScale(), 1);
        auto& view = as<PongView>(frame->gameView());
        stagetest::StageInput input(*frame->stage());
        input.setGameView(&view);
        const ArcadeField field = view.field();
        const QPointF aim = field.board.topLeft() + QPointF(field.board.width() * 0.1, field.board.height() * 0.3);
        input.press(aim);
        EXPECT_NEAR(view.engine().leftY(), field.toField(aim).y(), 1);
        input.release(aim);
    }
}

} // namespace
} // namespace tavlorin
