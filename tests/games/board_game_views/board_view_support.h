// What the board view tests share beyond the grid puzzle views' helpers: waiting for the chess search and
// tapping the sides of the two-player switch.
#pragma once

#include "games/chess/ui/chess_view.h"
#include "shared/rendering/worker_pool.h"
#include "view_test_support.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

namespace tavlorin::viewtest {

// Runs the event loop until the view's search answered (or `limitMs` passed); true when it did.
inline bool waitForSearch(ChessView* view, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (view->isThinking() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    settle();
    return !view->isThinking();
}

// Lets every search still running finish and delivers whatever it sends back.
inline void drainSearches()
{
    workerPool().waitForDone();
    settle();
}

inline void tapMode(TwoPlayerGameView* view, bool vsAi)
{
    click(view->modeSwitch(), view->modeSwitch()->sideRect(vsAi).center());
}

inline int square(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

inline void tapSquare(ChessView* view, const char* name) { click(view, view->squareRect(square(name)).center()); }

} // namespace tavlorin::viewtest
