// A scripted gold miner player, written apart from the engine so that it checks it: a pull plays out, and
// the richest pull within one full swing is found by trying every launch moment on a copy.
#pragma once

#include "games/gold_miner/logic/gold_miner_engine.h"

namespace tavlorin::players {

// Steps until the claw swings again; the number of steps it took.
inline int pull(GoldMinerEngine& engine)
{
    engine.launchClaw();
    int steps = 0;
    do {
        engine.step();
        ++steps;
    } while (engine.clawState() != GoldMinerEngine::swinging && steps < 10000);
    return steps;
}

// The richest pull within one full swing: every launch moment tried on a copy.
inline void bestPull(GoldMinerEngine& engine)
{
    int bestWait = 0, bestGain = -1;
    GoldMinerEngine probe = engine;
    for (int wait = 0; wait < 200; ++wait) {
        GoldMinerEngine trial = probe;
        const int before = trial.score();
        pull(trial);
        if (trial.score() - before > bestGain) {
            bestGain = trial.score() - before;
            bestWait = wait;
        }
        probe.step();
    }
    for (int i = 0; i < bestWait; ++i)
        engine.step();
    pull(engine);
}

} // namespace tavlorin::players
