// Games played to their end in the real frame over a real database, every move sent as the window sends it
// (a click on the stage's viewport where the view shows the target, a key to the focus widget). The engine
// only chooses the move; what is checked is what the frame shows the player: the result card, its title, the
// score it gives and the level it offers next.
#pragma once

#include "core/session/game_session_controller.h"
#include "games/families/common/ui/family_catalog.h"
#include "shared/frame/game_scaffold.h"
#include "shared/frame/overlay_card.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>
#include <optional>

#include "session_fakes.h"
#include "staged_game.h"

namespace tavlorin::play {

using stagetest::StageInput;

// The enabled entries of `family`, in catalogue order.
inline std::vector<const char*> enabledFamilyIds(std::string_view family)
{
    std::vector<const char*> ids;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries())
        if (entry.family == family && entry.enabled)
            ids.push_back(entry.id.data());
    return ids;
}

class PlayThrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() { home_ = new stagetest::TempContainer; }
    static void TearDownTestSuite()
    {
        delete home_;
        home_ = nullptr;
    }
    void TearDown() override { game_.reset(); }

    // The game `id` in the frame at 1280 × 720 (or `size`) on the hand-driven scheduler, its guide seen.
    template <class View> View* open(const char* id, QSize size = QSize(1280, 720))
    {
        frame::markGuideSeen(home_->store(), QString::fromLatin1(id));
        game_.reset();
        game_ = std::make_unique<stagetest::StagedGame>(home_->container(), QString::fromLatin1(id), size, scheduler_);
        auto* view = game_->viewAs<View>();
        EXPECT_NE(view, nullptr) << id;
        return onHandClock(view);
    }

    // After the session moved to another level, difficulty or deal: the frame's new view, with input aimed
    // at it.
    template <class View> View* replaced(const QWidget* old)
    {
        EXPECT_TRUE(stagetest::waitFor([&] { return frame().gameView() && frame().gameView() != old; }));
        game_->follow();
        auto* view = game_->viewAs<View>();
        EXPECT_NE(view, nullptr);
        return onHandClock(view);
    }
    // A view whose effects run on a clock of their own runs them on the frame's hand clock, which `settle`
    // moves on with the scheduler.
    template <class View> View* onHandClock(View* view)
    {
        if constexpr (requires { view->setClock(game_->clock()); })
            if (view)
                view->setClock(game_->clock());
        return view;
    }
    template <class View> View* atDifficulty(View* view, GameDifficulty difficulty)
    {
        if (session().difficulty() == difficulty)
            return view;
        session().setDifficulty(difficulty);
        return replaced<View>(view);
    }
    template <class View> View* atLevel(View* view, int level)
    {
        session().setLevel(level);
        return replaced<View>(view);
    }

    // Play time on the session's scheduler, which runs the views' animations and the computer's replies.
    void play(qint64 ms)
    {
        scheduler_->advance(ms);
        game_->clock().advance(ms);
        StageInput::flush();
    }
    // Play time until `busy` no longer holds (an animation, a reply on its way), a few seconds at most.
    void settle(const std::function<bool()>& busy, int steps = 40)
    {
        play(50);
        for (int step = 0; step < steps && busy(); ++step)
            play(250);
    }

    // The result card, once it is shown and its entrance is over; fails the test when none comes.
    const frame::OverlayCard* resultCard()
    {
        // Only a hang is bounded: a loaded machine can hold the result's write, which the card waits for, back
        // for seconds.
        EXPECT_TRUE(stagetest::waitFor([&] { return frame().overlayCard() != nullptr; }, 60000)) << "no result card";
        game_->rest();
        const frame::OverlayCard* card = frame().overlayCard();
        if (card)
            card_ = card->config();
        return card;
    }
    // The card says the player won (or not) and gives `score`, the score the rules give this end, which the
    // session stored too.
    void expectEnd(GameSessionStatus status, qint64 score)
    {
        EXPECT_EQ(session().status(), status);
        const frame::OverlayCard* card = resultCard();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card_.title.toStdString(), status == GameSessionStatus::won ? "You Win!" : "Game Over");
        ASSERT_TRUE(card_.subtitle.has_value());
        EXPECT_TRUE(card_.subtitle->contains(QStringLiteral("Score: %1 ").arg(score))) << card_.subtitle->toStdString();
        EXPECT_TRUE(card_.subtitle->startsWith(QStringLiteral("Level %1 ").arg(session().currentLevel())))
            << card_.subtitle->toStdString();
    }
    // A click on one of the card's buttons, where the card shows it.
    void pressCard(frame::OverlayCard::Button button)
    {
        frame::OverlayCard* card = frame().overlayCard();
        ASSERT_NE(card, nullptr);
        const auto rect = card->buttonRect(button);
        ASSERT_TRUE(rect.has_value());
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, rect->center().toPoint());
        StageInput::flush();
    }
    // A won level's card offers the next level; its button brings a fresh board of the next level.
    template <class View> View* nextLevel(View* view)
    {
        const int level = session().currentLevel();
        EXPECT_EQ(card_.primaryLabel.toStdString(), "Next Level");
        pressCard(frame::OverlayCard::Button::primary);
        view = replaced<View>(view);
        EXPECT_EQ(session().currentLevel(), level + 1);
        EXPECT_EQ(session().status(), GameSessionStatus::playing);
        EXPECT_EQ(frame().overlayCard(), nullptr);
        return view;
    }

    // Where a keyboard cursor stands: none before the first arrow, else `centre` of what `at` answers.
    template <class At, class Centre> static std::function<std::optional<QPointF>()> cursorPlace(At at, Centre centre)
    {
        return [at, centre]() -> std::optional<QPointF> {
            const auto cell = at();
            if (!cell)
                return std::nullopt;
            return centre(*cell);
        };
    }
    // Arrow keys until the keyboard cursor, whose place `cursor` tells (none before the first arrow, which
    // only shows it), stands on `target`: up or down while the two differ in height, then left or right.
    void walkCursorTo(const std::function<std::optional<QPointF>()>& cursor, QPointF target)
    {
        if (!cursor())
            input().key(Qt::Key_Right);
        for (int press = 0; press < 60; ++press) {
            const std::optional<QPointF> at = cursor();
            ASSERT_TRUE(at.has_value()) << "no cursor after an arrow";
            const QPointF away = target - *at;
            if (std::abs(away.y()) > 2)
                input().key(away.y() < 0 ? Qt::Key_Up : Qt::Key_Down);
            else if (std::abs(away.x()) > 2)
                input().key(away.x() < 0 ? Qt::Key_Left : Qt::Key_Right);
            else
                return;
        }
        FAIL() << "the cursor never reached " << target.x() << ", " << target.y();
    }
    // The cursor walked onto `target`, then Space.
    void pressAt(const std::function<std::optional<QPointF>()>& cursor, QPointF target)
    {
        walkCursorTo(cursor, target);
        input().key(Qt::Key_Space);
    }

    StageInput& input() { return game_->input(); }
    GameSessionController& session() { return game_->session(); }
    GameScaffold& frame() { return game_->frame(); }
    QWidget* view() { return game_->view(); }

    static stagetest::TempContainer* home_;
    std::shared_ptr<testing::ManualScheduler> scheduler_ = std::make_shared<testing::ManualScheduler>();
    std::unique_ptr<stagetest::StagedGame> game_;
    frame::OverlayCardConfig card_;
};

inline stagetest::TempContainer* PlayThrough::home_ = nullptr;

} // namespace tavlorin::play
