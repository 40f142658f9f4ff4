// What the family engines share: the palette and symbols every configurable board draws from, the level
// scaling of targets and the fixed step of the timer-driven families.
#pragma once

#include "core/random/seeded_random.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin::families {

// Colours as 0xAARRGGBB.
inline constexpr std::array<std::uint32_t, 8> familyPalette { 0xFFEF4444, 0xFF3B82F6, 0xFF10B981, 0xFFF59E0B,
    0xFF8B5CF6, 0xFFEC4899, 0xFF06B6D4, 0xFFF97316 };
// Icons by their full names in the icon set, style included.
inline constexpr std::array<const char*, 9> familySymbolIcons { "star_rounded", "favorite_rounded",
    "diamond_rounded", "bolt_rounded", "eco_rounded", "pets_rounded", "cake_rounded", "cookie_rounded",
    "public_rounded" };

std::vector<std::uint32_t> familyPaletteList();
std::vector<std::string> familySymbolIconList();

// base × (1 + factor × (level − 1)), rounded to the nearest integer with halves away from zero. The factor
// is a decimal fraction, so the product is rounded to 1e-9 first: 50 × 1.05 must count as exactly 52.5.
int scaledTarget(int base, double factor, int level);

// Seconds one tick of a 16 ms timer family moves on, whatever time really passed.
inline constexpr double fixedStepSeconds = 0.016;

// The session's effective seed as an engine seed.
inline std::uint64_t engineSeedOf(long long effectiveSeed) { return static_cast<std::uint64_t>(effectiveSeed); }

} // namespace tavlorin::families
