// Games opened in the real frame at the default window, a smaller desktop window and the narrow minimum:
// what the player must see (every tube, every cell of the board, every token row, the game's buttons and
// the view's own widgets) lies inside the stage as shown, or comes into it by the wheel where the column
// scrolls. And every game of the catalogue opened through the program's screens in a window lower than the
// program asks for, with nothing cut.
#include "core/providers/catalog_assembly.h"
#include "core/registry/game_targets.h"
#include "core/router/app_location.h"
#include "core/theme/app_theme.h"
#include "games/chinese_idiom/ui/chinese_idiom_view.h"
#include "games/common/ui/climbing_card_view.h"
#include "games/common/ui/sort_tubes_view.h"
#include "games/families/card_table/ui/card_table_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/families/triple_tile/ui/triple_tile_view.h"
#include "games/families/tube_sort/ui/tube_sort_view.h"
#include "games/hangman/ui/hangman_view.h"
#include "games/ludo/ui/ludo_view.h"
#include "games/number_connect/ui/number_connect_view.h"
#include "games/pong/ui/pong_view.h"
#include "games/solitaire/ui/solitaire_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "l10n/app_localizations.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/guide_and_rules.h"
#include "shared/frame/overlay_card.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/stage/game_3d_stage.h"
#include "shell/game_route_page.h"
#include "shell/shell_views.h"
#include "shell/tavlorin_app.h"

#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <map>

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
    auto& view = as<SortTubesView>(widget);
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

// Every lane stands on the grass, inside the field's frame.
std::vector<Sight> everyLane(QWidget* widget)
{
    auto& view = as<families::TowerDefenseView>(widget);
    std::vector<Sight> sights;
    for (int lane = 0; lane < view.config().lanes; ++lane) {
        sights.push_back({ view.turretRect(lane), view.fieldRect() });
        sights.push_back({ view.cellRect(lane, 6), view.fieldRect() });
    }
    return sights;
}

// Where a widget inside the view lies, in the view's coordinates.
QRectF placeOf(QWidget* child, QWidget* view) { return { QPointF(child->mapTo(view, QPoint(0, 0))), QSizeF(child->size()) }; }

// The chips, the trick and the player's hand lie on the felt, inside the view.
std::vector<Sight> tractorTable(QWidget* widget)
{
    auto& view = as<TractorView>(widget);
    auto* table = view.findChild<CardTable3D*>();
    const QRectF felt = cardTableContent(placeOf(table, widget));
    std::vector<Sight> sights { { placeOf(view.handRow(), widget), felt } };
    for (QLabel* chip : table->findChildren<QLabel*>())
        if (chip->isVisible())
            sights.push_back({ placeOf(chip, widget), felt });
    for (auto* row : table->findChildren<CardRowWidget*>())
        if (row->isVisible())
            sights.push_back({ placeOf(row, widget), felt });
    return sights;
}

std::vector<Sight> climbingHand(QWidget* widget)
{
    return { { placeOf(as<ClimbingCardView>(widget).handWidget(), widget), QRectF(widget->rect()) } };
}

// Every tile of the deal in the board's view at once, each still a target a pointer hits with ease.
std::vector<Sight> everyTile(QWidget* widget)
{
    auto& view = as<families::TripleTileView>(widget);
    std::vector<Sight> sights;
    for (int i = 0; i < int(view.engine().board().size()); ++i)
        sights.push_back({ view.boardCellRect(i), view.boardViewport() });
    EXPECT_GE(view.boardCellRect(0).width(), families::TripleTileView::minimumCell);
    return sights;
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

class FitBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { home_ = new stagetest::TempContainer; }
    static void TearDownTestSuite() { delete home_; }

    static std::unique_ptr<stagetest::StagedGame> open(const char* gameId, QSize window,
        std::optional<GameDifficulty> difficulty = {});

    static stagetest::TempContainer* home_;
};

stagetest::TempContainer* FitBase::home_ = nullptr;

class FitTest : public FitBase, public ::testing::WithParamInterface<FitCase> { };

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

// The game opened in the real frame at `window`, in the light theme, its view shown and laid out, the
// stage at rest.
std::unique_ptr<stagetest::StagedGame> FitBase::open(const char* gameId, QSize window, std::optional<GameDifficulty> difficulty)
{
    const QString id = QString::fromLatin1(gameId);
    frame::markGuideSeen(home_->store(), id);
    auto game = std::make_unique<stagetest::StagedGame>(home_->container(), id, window);
    applyTheme(&game->frame(), AppTheme::forBrightness(false));
    if (!game->view())
        return nullptr;
    if (difficulty) {
        game->session().setDifficulty(*difficulty);
        static const char* const names[] = { "_d_easy", "_d_normal", "_d_hard", "_d_expert" };
        const QLatin1String name(names[int(*difficulty)]);
        if (!waitFor([&] { return game->view() && game->frame().gameViewKey().contains(name); }))
            return nullptr;
        game->follow();
    }
    // A change of size inside the view reaches the stage one nested layout per turn of the event loop.
    for (int turn = 0; turn < 10; ++turn)
        stagetest::StageInput::flush();
    return game;
}

TEST_P(FitTest, WhatMustBeSeenLiesInSight)
{
    const FitCase& c = GetParam();
    l10n::setCurrentLocale(l10n::Locale::parse(c.locale ? c.locale : "en"));
    const std::shared_ptr<void> english(nullptr, [](void*) { l10n::setCurrentLocale(l10n::Locale::parse("en")); });
    const auto game = open(c.id, c.window, c.difficulty);
    ASSERT_TRUE(game);
    // Right to left the frame turns round as the window does it, and the view's layouts with it.
    const std::string language = l10n::Locale::parse(c.locale ? c.locale : "en").canonicalLanguage();
    if (language == "ar" || language == "he") {
        game->frame().setLayoutDirection(Qt::RightToLeft);
        for (int turn = 0; turn < 10; ++turn)
            stagetest::StageInput::flush();
    }
    QWidget* view = game->view();
    Game3DStage& stage = game->stage();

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
        FitCase { "FreeCellSmall", "freecell", smallDesktop, tableButtons },
        FitCase { "FreeCellMinimum", "freecell", minimum, tableButtons },
        FitCase { "BlackjackSmall", "blackjack_21", smallDesktop, tableButtons },
        FitCase { "BlackjackMinimum", "blackjack_21", minimum, tableButtons },
        FitCase { "TowerDefenseDesktop", "lane_tower_defense", desktop, everyLane },
        FitCase { "TowerDefenseSmall", "lane_tower_defense", smallDesktop, everyLane },
        FitCase { "TowerDefenseMinimum", "lane_tower_defense", minimum, everyLane },
        FitCase { "TowerDefenseShort", "lane_tower_defense", QSize(1000, 480), everyLane },
        FitCase { "TileTripleMatchDesktop", "tile_triple_match", desktop, everyTile },
        FitCase { "TileTripleMatchMinimum", "tile_triple_match", minimum, everyTile },
        FitCase { "FruitOnetMinimum", "fruit_onet_connect", minimum, everyTile },
        FitCase { "AnimalOnetMinimum", "animal_onet_connect", minimum, everyTile },
        FitCase { "PoetryFillMinimum", "poetry_fill_in", minimum, lastOption },
        FitCase { "IdiomChainMinimum", "idiom_chain", minimum, lastOption },
        FitCase { "IdiomGuessMinimum", "idiom_guess", minimum, lastOption },
        FitCase { "PoetryFillShort", "poetry_fill_in", QSize(1280, 560), lastOption, {}, true },
        FitCase { "TractorDesktop", "tractor_cards", desktop, tractorTable },
        FitCase { "TractorMinimum", "tractor_cards", minimum, tractorTable },
        FitCase { "TractorArabicMinimum", "tractor_cards", minimum, tractorTable, {}, false, "ar" },
        FitCase { "TractorChineseMinimum", "tractor_cards", minimum, tractorTable, {}, false, "zh" },
        FitCase { "DouDizhuArabicMinimum", "dou_dizhu", minimum, climbingHand, {}, false, "ar" }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

std::vector<std::string> catalogueIds()
{
    std::vector<std::string> ids;
    for (const GameModulePtr& module : assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot {}))
        ids.push_back(module->metadata().id.toStdString());
    return ids;
}

// The program's screens as the host holds them (laid out inside its view), in a window of the size a window
// manager gave it, which may be less than the screens ask for.
class HostedApp {
public:
    explicit HostedApp(AppContainer& container)
        : content_(new QWidget(&window_))
        , app_(new TavlorinApp(container, applicationShellViews(container)))
    {
        auto* layout = new QVBoxLayout(content_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(app_);
        window_.show();
    }

    // The window manager's size, below the window's least size if it likes.
    void give(QSize size)
    {
        window_.setFixedSize(size);
        content_->setGeometry(window_.rect());
        QCoreApplication::processEvents();
    }
    QWidget& window() { return window_; }
    TavlorinApp& app() { return *app_; }
    // The hand clock the games' stages are set to; it outlives every page the router closes.
    ManualClock& clock() { return clock_; }

private:
    ManualClock clock_;
    QWidget window_;
    QWidget* content_;
    TavlorinApp* app_;
};

class FitCatalogue : public FitBase, public ::testing::WithParamInterface<std::string> {
protected:
    static void SetUpTestSuite()
    {
        FitBase::SetUpTestSuite();
        hosted_ = new HostedApp(home_->container());
    }
    static void TearDownTestSuite()
    {
        delete hosted_;
        FitBase::TearDownTestSuite();
    }

    static HostedApp* hosted_;
};

HostedApp* FitCatalogue::hosted_ = nullptr;

// Every game of the catalogue opened as the player opens it, from its first visit on,
// in a window lower than the program asks for, as a tiling window manager may give it (a short laptop screen,
// a wide and low one): the frame lies inside the window, and the view, its widgets and its play targets lie
// inside the stage as shown, so nothing of the game is cut at an edge.
TEST_P(FitCatalogue, NothingIsCutInALowWindow)
{
    const std::string id = GetParam();
    AppRouter& router = home_->container().router();
    for (const QSize window : { QSize(800, 600), QSize(1280, 560) }) {
        SCOPED_TRACE(std::to_string(window.width()) + " × " + std::to_string(window.height()));
        hosted_->give(window);
        router.push(gameLocation(id));
        const std::shared_ptr<void> back(nullptr, [&](void*) {
            router.pop();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        GameRoutePage* page = hosted_->app().topPage();
        ASSERT_NE(page, nullptr);
        auto* frame = qobject_cast<GameScaffold*>(page->frame());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(waitFor([&] { return frame->gameView() != nullptr; }));
        // The stage's entrance over on a hand clock, and what the guide's coming changes laid out.
        ManualClock& clock = hosted_->clock();
        clock.set(QDateTime::currentMSecsSinceEpoch());
        frame->setClock(clock);
        for (int turn = 0; turn < 10; ++turn) {
            clock.advance(300);
            frame->stage()->advanceFrame();
            stagetest::StageInput::flush();
        }
        const QRectF frameShown(QPointF(frame->mapTo(&hosted_->window(), QPoint(0, 0))), QSizeF(frame->size()));
        EXPECT_TRUE(QRectF(hosted_->window().rect()).contains(frameShown)) << "the frame lies at " << describe(frameShown).toStdString();

        Game3DStage& stage = *frame->stage();
        QWidget* view = frame->gameView();
        std::vector<Sight> sights { { QRectF(view->rect()), {} } };
        if (const auto* targets = dynamic_cast<const GameTargets*>(view))
            for (const QPointF target : targets->playTargets())
                // A target beyond the view's own box lies in content the view scrolls to (a quiz's lower
                // options); the view's box itself is checked above.
                if (QRectF(view->rect()).contains(target))
                    sights.push_back({ QRectF(target - QPointF(0.25, 0.25), QSizeF(0.5, 0.5)), {} });
        // The view's own widgets are looked at by outside(); these are the ones inside them.
        for (QWidget* child : view->findChildren<QWidget*>())
            if (child->parentWidget() != view && child->isVisibleTo(view) && !child->size().isEmpty())
                sights.push_back({ placeOf(child, view), {} });
        const QStringList faults = outside(stage, view, sights);
        EXPECT_TRUE(faults.isEmpty()) << "scale " << stage.viewScale() << ", the view " << view->width() << " × "
                                      << view->height() << " in a stage of " << stage.viewport()->width() << " × "
                                      << stage.viewport()->height() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FitCatalogue, ::testing::ValuesIn(catalogueIds()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// No row holds two fewer than another (the rows told apart by their tops).
::testing::AssertionResult rowsAreEven(const std::vector<QRectF>& rects)
{
    std::map<int, int> perRow;
    for (const QRectF& rect : rects)
        ++perRow[int(std::lround(rect.top()))];
    const auto [fewest, most] = std::minmax_element(perRow.begin(), perRow.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    if (perRow.empty() || most->second - fewest->second <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << perRow.size() << " rows, " << most->second << " and " << fewest->second;
}

// Tubes that wrap fill their rows evenly (no row holds two fewer than another), every tube in sight, from
// the default window down to the narrow minimum.
TEST_F(FitTest, TubeRowsAreEvenAndInSight)
{
    struct Case {
        const char* id;
        GameDifficulty difficulty;
    };
    for (const QSize window : { desktop, minimum }) {
        for (const Case& c : { Case { "water_sort", GameDifficulty::normal }, Case { "water_sort", GameDifficulty::hard },
                 Case { "water_sort", GameDifficulty::expert }, Case { "ball_sort", GameDifficulty::hard },
                 Case { "ball_sort", GameDifficulty::expert }, Case { "card_stack_sort", GameDifficulty::normal },
                 Case { "sand_sort", GameDifficulty::normal } }) {
            SCOPED_TRACE(std::string(c.id) + " " + std::to_string(int(c.difficulty)) + " at " + std::to_string(window.width()) + " × "
                + std::to_string(window.height()));
            const auto game = open(c.id, window, c.difficulty);
            ASSERT_TRUE(game);
            QWidget* view = game->view();
            std::vector<Sight> sights;
            if (auto* family = dynamic_cast<families::TubeSortView*>(view)) {
                for (int i = 0; i < int(family->engine().tubes().size()); ++i)
                    sights.push_back({ family->tubeRect(i), {} });
            } else {
                sights = everyTube(view);
            }
            std::vector<QRectF> tubes;
            for (const Sight& sight : sights)
                tubes.push_back(sight.rect);
            EXPECT_TRUE(rowsAreEven(tubes)) << rowsAreEven(tubes).message();
            const QStringList faults = outside(game->stage(), view, sights);
            EXPECT_TRUE(faults.isEmpty()) << "scale " << game->stage().viewScale() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// The enabled games of `family`, in catalogue order.
std::vector<const char*> enabledGamesOf(std::string_view family)
{
    std::vector<const char*> ids;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries())
        if (entry.family == family && entry.enabled)
            ids.push_back(entry.id.data());
    return ids;
}

// Every tower defense of the catalogue, at the default window and the narrow minimum: each lane lies inside
// the field's frame, the last as far above the frame's bottom edge as the first stands below its top.
TEST_F(FitTest, TowerDefenseLanesStandInsideTheFieldsFrame)
{
    const auto ids = enabledGamesOf("tower_defense");
    ASSERT_EQ(ids.size(), 6u);
    for (const char* id : ids)
        for (const QSize window : { desktop, minimum }) {
            SCOPED_TRACE(std::string(id) + " at " + std::to_string(window.width()) + " × " + std::to_string(window.height()));
            const auto game = open(id, window);
            ASSERT_TRUE(game);
            auto& view = as<families::TowerDefenseView>(game->view());
            const QStringList faults = outside(game->stage(), &view, everyLane(&view));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            const int last = view.config().lanes - 1;
            const QRectF field = view.fieldRect();
            const QRectF first = view.turretRect(0) | view.cellRect(0, 6), lowest = view.turretRect(last) | view.cellRect(last, 6);
            EXPECT_NEAR(field.bottom() - lowest.bottom(), first.top() - field.top(), 0.5);
            EXPECT_NEAR(field.right() - lowest.right(), lowest.left() - field.left(), 0.5);
        }
}

// A duel's score pops (the pill that floats up when the bottom player scores) between the pads, clear of
// both, whichever player pressed last and however (a click on a pad, a key), through the pill's whole
// flight, at the default window and the narrow minimum.
TEST_F(FitTest, TheDuelsScorePopsClearOfBothPads)
{
    struct Tap {
        int player;
        bool byKey;
    };
    for (const QSize window : { desktop, minimum }) {
        SCOPED_TRACE(std::to_string(window.width()) + " × " + std::to_string(window.height()));
        const auto game = open("p2_tank_duel", window);
        ASSERT_TRUE(game);
        auto& view = as<families::PartyDuelView>(game->view());
        Game3DStage& stage = game->stage();
        const QRectF pads[] = { shown(stage, &view, view.padRect(1)), shown(stage, &view, view.padRect(2)) };
        int pops = 0;
        for (const Tap tap : { Tap { 1, true }, Tap { 1, false }, Tap { 2, false }, Tap { 1, true }, Tap { 2, true }, Tap { 1, false } }) {
            SCOPED_TRACE(::testing::Message() << "player " << tap.player << (tap.byKey ? " by key" : " by click"));
            game->rest();
            stage.director().effects().clearSparksAndPops();
            if (tap.byKey)
                game->input().key(tap.player == 1 ? Qt::Key_Space : Qt::Key_Return);
            else
                game->input().click(view.padRect(tap.player).center(), &view);
            // The pills as they stand now, painted through their flight.
            StageEffects effects = stage.director().effects();
            pops += int(effects.pops().size());
            for (double age = 0; !effects.pops().empty(); age += 0.04) {
                QImage picture(stage.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::transparent);
                QPainter painter(&picture);
                effects.paintScorePops(painter);
                painter.end();
                for (const QRectF& pad : pads) {
                    const QRect box = pad.toAlignedRect() & picture.rect();
                    int covered = 0;
                    for (int y = box.top(); y <= box.bottom(); ++y)
                        for (int x = box.left(); x <= box.right(); ++x)
                            covered += qAlpha(picture.pixel(x, y)) > 0;
                    ASSERT_EQ(covered, 0) << "pill pixels over the pad at " << describe(pad).toStdString() << ", " << age << " s in";
                }
                effects.step(0.04);
            }
        }
        EXPECT_GE(pops, 3) << "each of the bottom player's points pops";
    }
}

// Hangman in the smallest window on its first visit, the quick guide shown above the stage: every key and
// tile lies in sight, and once the word is lost, its tiles at the top stay clear of the result card.
TEST_F(FitTest, HangmanFitsTheSmallestWindowWithTheGuideAndALostWordStaysClearOfTheCard)
{
    stagetest::TempContainer home;
    stagetest::StagedGame game(home.container(), QStringLiteral("hangman_classic"), minimum);
    ASSERT_TRUE(game.view());
    for (int turn = 0; turn < 10; ++turn)
        stagetest::StageInput::flush();
    ASSERT_TRUE(game.frame().guideBanner() && game.frame().guideBanner()->isVisible());
    auto& view = as<HangmanView>(game.view());
    const auto sights = [&] {
        std::vector<Sight> all;
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            all.push_back({ view.keyRect(letter), {} });
        for (int i = 0; i < int(view.engine().secret().size()); ++i)
            all.push_back({ view.tileRect(i), {} });
        return all;
    };
    QStringList faults = outside(game.stage(), &view, sights());
    EXPECT_TRUE(faults.isEmpty()) << "scale " << game.stage().viewScale() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();

    // Every letter the word lacks, from the keyboard, as the window delivers keys.
    for (char letter = 'Z'; letter >= 'A' && !view.engine().isLost(); --letter)
        if (view.engine().secret().find(letter) == std::string::npos)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(Qt::Key_A + (letter - 'A')));
    ASSERT_TRUE(view.engine().isLost());
    ASSERT_TRUE(stagetest::waitFor([&] { return game.frame().overlayCard() && game.frame().overlayCard()->isVisible(); }));
    for (int turn = 0; turn < 10; ++turn)
        stagetest::StageInput::flush();
    frame::OverlayCard* card = game.frame().overlayCard();
    const QRectF cardShown(QPointF(card->mapTo(&game.frame(), card->cardRect().topLeft().toPoint())), card->cardRect().size());
    const QPoint viewport = game.stage().viewport()->mapTo(&game.frame(), QPoint(0, 0));
    for (int i = 0; i < int(view.engine().secret().size()); ++i) {
        const QRectF tile = shown(game.stage(), &view, view.tileRect(i)).translated(viewport);
        EXPECT_FALSE(tile.intersects(cardShown)) << "tile " << i << " at " << describe(tile).toStdString() << " under the card at "
                                                 << describe(cardShown).toStdString();
    }
}

// Tractor's hand wraps into even lines on the narrow table, in the languages whose chips make it narrower.
TEST_F(FitTest, TractorHandLinesAreEven)
{
    for (const char* locale : { "en", "zh", "ar" }) {
        SCOPED_TRACE(locale);
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        const std::shared_ptr<void> english(nullptr, [](void*) { l10n::setCurrentLocale(l10n::Locale::parse("en")); });
        const auto game = open("tractor_cards", minimum);
        ASSERT_TRUE(game);
        CardRowWidget* hand = as<TractorView>(game->view()).handRow();
        std::vector<QRectF> cards;
        for (int i = 0; i < hand->count(); ++i)
            cards.push_back(hand->cardRect(i));
        EXPECT_TRUE(rowsAreEven(cards));
    }
}

// A deal played on by the keys at the narrow minimum: whatever fills the middle of the table (the bottom
// cards, the last play, the hint's message), the player's hand and the whole table stay in sight.
TEST_F(FitTest, ClimbingTablesKeepTheHandInSightThroughADeal)
{
    for (const char* id : { "dou_dizhu", "big_two", "run_fast_cards" }) {
        SCOPED_TRACE(id);
        const auto game = open(id, minimum);
        ASSERT_TRUE(game);
        stagetest::StageInput& input = game->input();
        auto& view = as<ClimbingCardView>(game->view());
        // Dou dizhu's bidding first: the player calls and becomes the landlord.
        input.key(Qt::Key_C);
        int turns = 0;
        for (; turns < 40 && game->session().status() == GameSessionStatus::playing; ++turns) {
            // The hint's cards and their message, then the play, or a pass where nothing beats the table.
            input.key(Qt::Key_H);
            const bool hinted = !view.selection().empty();
            for (int turn = 0; turn < 10; ++turn)
                stagetest::StageInput::flush();
            QStringList faults = outside(game->stage(), &view, climbingHand(&view));
            ASSERT_TRUE(faults.isEmpty()) << "hinted on turn " << turns << ", scale " << game->stage().viewScale() << ":\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
            input.key(hinted ? Qt::Key_Return : Qt::Key_P);
            for (int turn = 0; turn < 10; ++turn)
                stagetest::StageInput::flush();
            faults = outside(game->stage(), &view, climbingHand(&view));
            ASSERT_TRUE(faults.isEmpty()) << "played on turn " << turns << ", scale " << game->stage().viewScale() << ":\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_GT(turns, 3);
    }
}

// A control that cannot act yet (undo before the first move) is drawn dimmed, not left out: the stage shows
// its pill over the board's background.
TEST_F(FitTest, DimmedControlsAreDrawn)
{
    for (const char* id : { "water_sort", "ball_sort", "game_2048", "sokoban", "tower_of_hanoi" }) {
        SCOPED_TRACE(id);
        const auto game = open(id, desktop);
        ASSERT_TRUE(game);
        Game3DStage& stage = game->stage();
        QImage picture(stage.viewport()->size(), QImage::Format_ARGB32);
        stage.viewport()->render(&picture);
        int dimmed = 0;
        for (auto* button : game->view()->findChildren<CartoonPillButton*>()) {
            if (button->isEnabled() || !button->isVisible())
                continue;
            ++dimmed;
            // The middle row of the pill, against the background just above it.
            const QRect shownRect = shown(stage, button->parentWidget(), QRectF(button->geometry())).toRect();
            const QColor background = picture.pixelColor(shownRect.center().x(), std::max(0, shownRect.top() - 3));
            const int y = shownRect.center().y();
            int differing = 0;
            for (int x = shownRect.left(); x <= shownRect.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                differing += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                        + std::abs(c.blue() - background.blue()) > 30;
            }
            EXPECT_GT(differing, shownRect.width() / 2) << "a dimmed control at " << describe(QRectF(shownRect)).toStdString();
        }
        EXPECT_GT(dimmed, 0);
    }
}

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
        const auto game = open(c.id, c.window);
        ASSERT_TRUE(game);
        Game3DStage& stage = game->stage();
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
        const auto game = open("solitaire", desktop);
        ASSERT_TRUE(game);
        ASSERT_GT(game->stage().viewScale(), 1);
        auto& view = as<SolitaireView>(game->view());
        stagetest::StageInput& input = game->input();
        input.click(view.stockRect().center());
        EXPECT_EQ(view.engine().waste().size(), 1u);
    }
    {
        const auto game = open("subway_lane_runner", QSize(1920, 1080));
        ASSERT_TRUE(game);
        ASSERT_GT(game->stage().viewScale(), 1);
        auto& view = as<families::LaneDodgeView>(game->view());
        stagetest::StageInput& input = game->input();
        for (int lane : { 0, view.config().lanes - 1 }) {
            input.click(view.road().cell(lane, 1).center());
            EXPECT_EQ(view.engine().playerLane(), lane);
        }
    }
    {
        const auto game = open("pong", desktop);
        ASSERT_TRUE(game);
        ASSERT_GT(game->stage().viewScale(), 1);
        auto& view = as<PongView>(game->view());
        stagetest::StageInput& input = game->input();
        const ArcadeField field = view.field();
        const QPointF aim = field.board.topLeft() + QPointF(field.board.width() * 0.1, field.board.height() * 0.3);
        input.press(aim);
        EXPECT_NEAR(view.engine().leftY(), field.toField(aim).y(), 1);
        input.release(aim);
    }
}

} // namespace
} // namespace tavlorin
