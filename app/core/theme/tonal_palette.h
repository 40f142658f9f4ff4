// Tonal palettes generated from one seed colour: the colour scheme's standard roles for light and dark.
#pragma once

#include <cstdint>

namespace tavlorin {

using Argb = std::uint32_t;

// A hue and chroma at any tone from 0 (black) to 100 (white).
class TonalPalette {
public:
    TonalPalette(double hueDegrees, double chroma);
    Argb tone(int tone) const;

private:
    double hue_;
    double chroma_;
};

// The role colours of one brightness. Names follow the colour roles the screens and games read.
struct ColorScheme {
    bool dark = false;
    Argb primary, onPrimary, primaryContainer, onPrimaryContainer;
    Argb secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    Argb tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    Argb error, onError, errorContainer, onErrorContainer;
    Argb surface, onSurface, onSurfaceVariant;
    Argb surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    Argb outline, outlineVariant, shadow, inverseSurface, onInverseSurface, inversePrimary;
};

// The scheme the tonal rules give for a seed: primary at the seed's hue, secondary muted, tertiary turned
// by 60 degrees, neutrals nearly grey.
ColorScheme schemeFromSeed(Argb seed, bool dark);

} // namespace tavlorin
