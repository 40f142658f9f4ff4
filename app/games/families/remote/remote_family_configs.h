// The configuration records of remote family games, read from a remote game's record in the served catalogue.
#pragma once

#include "core/remote/remote_catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin::families {

struct BallRallyConfig;
struct BrainGridConfig;
struct CardTableConfig;
struct ClusterPopConfig;
struct DiceBoardConfig;
struct DropMergeConfig;
struct LaneDodgeConfig;
struct LaunchBrickConfig;
struct LightsToggleConfig;
struct LogicGridConfig;
struct MazePathConfig;
struct PartyDuelConfig;
struct QuizTriviaConfig;
struct StrategyBoardConfig;
struct TargetAimConfig;
struct TimingTapConfig;
struct TowerDefenseConfig;
struct TripleTileConfig;
struct TubeSortConfig;
struct WaveShooterConfig;
struct WordGuessConfig;

// What a remote game fixes once for its life: its colours and icon, the mode (or quiz topic) of a family
// that has one, as a position in the family's enumeration, and the maze size.
struct RemoteFixedValues {
    std::uint32_t primary = 0xFF3B82F6;
    std::uint32_t secondary = 0xFFEF4444;
    std::string icon = "star_rounded";
    int choice = 0;
    int mazeSize = 9;
};

RemoteFixedValues remoteFixedValues(const RemoteGameSpec& spec);

// Each reads the family's keys anew from `config`; a value that cannot be used gives the family's default.
ClusterPopConfig remoteClusterPopConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
TripleTileConfig remoteTripleTileConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
TubeSortConfig remoteTubeSortConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
DropMergeConfig remoteDropMergeConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
LaunchBrickConfig remoteLaunchBrickConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
MazePathConfig remoteMazePathConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
LightsToggleConfig remoteLightsToggleConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
LogicGridConfig remoteLogicGridConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
LaneDodgeConfig remoteLaneDodgeConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
TimingTapConfig remoteTimingTapConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
BallRallyConfig remoteBallRallyConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
TargetAimConfig remoteTargetAimConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
DiceBoardConfig remoteDiceBoardConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
StrategyBoardConfig remoteStrategyBoardConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
CardTableConfig remoteCardTableConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
BrainGridConfig remoteBrainGridConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
WaveShooterConfig remoteWaveShooterConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
TowerDefenseConfig remoteTowerDefenseConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
PartyDuelConfig remotePartyDuelConfig(const RemoteJson& config, const RemoteFixedValues& fixed);

// The values of the two word and quiz families, read by their keys, for their records to take over.
struct RemoteQuizTriviaValues {
    int topic = 0; // position in the topic enumeration, fixed once like a mode
    int totalRounds = 8;
};
RemoteQuizTriviaValues remoteQuizTriviaValues(const RemoteJson& config, const RemoteFixedValues& fixed);

struct RemoteWordGuessValues {
    std::vector<std::string> wordBank; // as the catalogue gives it; the game keeps the words it can play
    int maxAttempts = 6;
};
RemoteWordGuessValues remoteWordGuessValues(const RemoteJson& config);

QuizTriviaConfig remoteQuizTriviaConfig(const RemoteJson& config, const RemoteFixedValues& fixed);
// The remote bank keeps only the words the game can play (A to Z, one length: five letters unless its first
// such word has six); with none left the family's own bank of that length serves.
WordGuessConfig remoteWordGuessConfig(const RemoteJson& config, const RemoteFixedValues& fixed);

} // namespace tavlorin::families
