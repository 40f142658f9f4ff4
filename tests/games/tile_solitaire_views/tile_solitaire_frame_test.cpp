// The three tile and patience games inside the real game frame over a real game database: one accepted move
// by mouse in each, and a mahjong board played to its end, which brings up the frame's result card.
#include "frame_fixture.h"
#include "games/dominoes/ui/dominoes_module.h"
#include "games/dominoes/ui/dominoes_view.h"
#include "games/mahjong_solitaire/ui/mahjong_solitaire_module.h"
#include "games/mahjong_solitaire/ui/mahjong_solitaire_view.h"
#include "games/spider_solitaire/ui/spider_solitaire_view.h"
#include "shared/frame/overlay_card.h"
#include "spider_player.h"

#include <QtCore/QDir>

using namespace tavlorin;

namespace {

class TileGamesInTheFrame : public fixtures::FrameFixture {
protected:
    // The games open as the challenge of one day, so their deals are the same at every run.
    QWidget* openGame(const GameModulePtr& module) { return openDailyGame(module, QStringLiteral("2026-12-14"), 31); }
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            frame_->grab().save(dir + '/' + name + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(TileGamesInTheFrame, EachGameTakesAMoveByMouseAndMahjongPlaysToItsResultCard)
{
    {
        auto* view = static_cast<SpiderSolitaireView*>(openGame(makeSpiderSolitaireModule("spider_solitaire")));
        players::SpiderPlayer player(view->engine());
        const auto move = player.nextMove(view->engine());
        if (move) {
            click(view, view->cardRect(move->first, move->second).center());
            EXPECT_EQ(view->engine().tableau()[std::size_t(move->first)].size(), std::size_t(move->second));
        } else {
            click(view, view->drawPillRect().center());
            EXPECT_EQ(view->engine().dealsLeft(), 4);
        }
        shot("frame_spider");
        close();
    }
    {
        auto* view = static_cast<DominoesView*>(openGame(makeDominoesModule("dominoes")));
        click(view, view->handTileRect(0).center());
        EXPECT_EQ(view->engine().playerHand().size(), 6u);
        EXPECT_EQ(frame_->session().score(), 50);
        shot("frame_dominoes");
        close();
    }
    auto* view = static_cast<MahjongSolitaireView*>(openGame(makeMahjongSolitaireModule("mahjong_solitaire")));
    for (int step = 0; step < 200 && frame_->session().status() == GameSessionStatus::playing; ++step) {
        const auto hint = view->engine().findHint();
        if (!hint) {
            click(view->shuffleButton());
            continue;
        }
        click(view, view->tileRect(hint->first).center());
        click(view, view->tileRect(hint->second).center());
    }
    const GameSessionStatus status = frame_->session().status();
    ASSERT_TRUE(status == GameSessionStatus::won || status == GameSessionStatus::lost);
    EXPECT_EQ(frame_->session().score(), view->engine().score());
    waitFor([&] { return frame_->overlayCard() != nullptr && frame_->overlayCard()->isVisible(); });
    clock_.advance(1000);
    shot("frame_mahjong_end");
}
