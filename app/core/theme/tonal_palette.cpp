// Tonal palettes in CIE L*C*h (L* is the tone), so every palette has even perceived steps.
#include "core/theme/tonal_palette.h"

#include <algorithm>
#include <cmath>

namespace tavlorin {
namespace {

    // Used to turn the hue from atan2's radians into degrees and back, so hues stay in the 0 to
    // 360 range the palettes work in.
    constexpr double kPi = 3.14159265358979323846;

    // Undoes the sRGB transfer curve for one 0–255 channel, giving linear light from 0 to 1. Dark
    // values below the threshold take the straight-line segment; the rest take the power curve.
    double linearised(int channel)
    {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }

    // Applies the sRGB transfer curve to a linear value and rounds it to a 0–255 channel. The
    // final clamp keeps rounding at either end from leaving the byte range.
    int delinearised(double c)
    {
        const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
        return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
    }

    // Together with labFInverse, this is the CIE Lab companding pair: a cube root above the small
    // threshold and a linear segment below it. Keeping the two matched lets toLch and fromLch
    // round-trip a colour.
    double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }
    double labFInverse(double t) { return t * t * t > 216.0 / 24389.0 ? t * t * t : (116.0 * t - 16.0) / (24389.0 / 27.0); }

    // The reference white that X, Y and Z are divided by. Because Y's entry is 100, fy depends
    // only on relative luminance, so L* is the same for every hue at a given luminance.
    constexpr double kWhite[3] = { 95.047, 100.0, 108.883 };

    struct Lch {
        double l, c, h;
    };

    Lch toLch(Argb argb)
    {
        const double r = linearised((argb >> 16) & 0xFF), g = linearised((argb >> 8) & 0xFF), b = linearised(argb & 0xFF);
        const double x = (0.41233895 * r + 0.35762064 * g + 0.18051042 * b) * 100;
        const double y = (0.2126 * r + 0.7152 * g + 0.0722 * b) * 100;
        const double z = (0.01932141 * r + 0.11916382 * g + 0.95034478 * b) * 100;
        const double fx = labF(x / kWhite[0]), fy = labF(y / kWhite[1]), fz = labF(z / kWhite[2]);
        const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
        // atan2 returns values in (-180, 180] degrees. Negative results are shifted up, so the hue
        // is always in [0, 360).
        double h = std::atan2(bb, a) * 180 / kPi;
        if (h < 0)
            h += 360;
        return { l, std::hypot(a, bb), h };
    }

    // The colour of an L*C*h value, or none when it lies outside sRGB.
    bool fromLch(double l, double c, double h, Argb& out)
    {
        const double a = c * std::cos(h * kPi / 180), bb = c * std::sin(h * kPi / 180);
        const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - bb / 200;
        const double x = labFInverse(fx) * kWhite[0] / 100, y = labFInverse(fy) * kWhite[1] / 100,
                     z = labFInverse(fz) * kWhite[2] / 100;
        const double r = 3.2413774792388685 * x - 1.5376652402851851 * y - 0.49885366846268053 * z;
        const double g = -0.9691452513005321 * x + 1.8758853451067872 * y + 0.04156585616912061 * z;
        const double b = 0.05562093689691305 * x - 0.20395524564742123 * y + 1.0571799111220335 * z;
        // Allows a small overshoot from floating-point error on colours exactly at the gamut edge.
        // Anything within it is accepted and then clamped to 0..1 before conversion.
        constexpr double eps = 1e-4;
        if (r < -eps || r > 1 + eps || g < -eps || g > 1 + eps || b < -eps || b > 1 + eps)
            return false;
        out = 0xFF000000u | (static_cast<Argb>(delinearised(std::clamp(r, 0.0, 1.0))) << 16)
            | (static_cast<Argb>(delinearised(std::clamp(g, 0.0, 1.0))) << 8)
            | static_cast<Argb>(delinearised(std::clamp(b, 0.0, 1.0)));
        return true;
    }

} // namespace

TonalPalette::TonalPalette(double hueDegrees, double chroma)
    : hue_(hueDegrees)
    , chroma_(chroma)
{
}

Argb TonalPalette::tone(int tone) const
{
    // Tones at or below 0 are pure black and tones at or above 100 are pure white, whatever the
    // hue and chroma. This is why every on-colour picked at tone 100 is exact white.
    if (tone <= 0)
        return 0xFF000000u;
    if (tone >= 100)
        return 0xFFFFFFFFu;
    // Lower the chroma until the colour fits in sRGB; the tone stays exact.
    Argb out = 0xFF000000u;
    // Chroma drops in whole steps from the palette's value. For example, chroma 48.3 tries 48.3,
    // 47.3, and so on down to 0.3, stopping at the first colour inside sRGB.
    for (double c = chroma_; c > 0; c -= 1.0) {
        if (fromLch(tone, c, hue_, out))
            return out;
    }
    // When no positive chroma fits, this tries chroma 0, a grey at the same tone. If even that
    // fails the check, out keeps the last value written, which is the black it started as.
    fromLch(tone, 0, hue_, out);
    return out;
}

ColorScheme schemeFromSeed(Argb seed, bool dark)
{
    const Lch lch = toLch(seed);
    // The primary palette gets at least chroma 48, so a greyish seed still yields a coloured
    // primary. A seed with chroma above 48 keeps its own chroma.
    const TonalPalette primary(lch.h, std::max(lch.c, 48.0));
    const TonalPalette secondary(lch.h, 16);
    // fmod wraps the shifted hue back into range. For example, a seed hue of 330 gives a tertiary
    // hue of 30.
    const TonalPalette tertiary(std::fmod(lch.h + 60, 360), 24);
    const TonalPalette neutral(lch.h, 4);
    const TonalPalette neutralVariant(lch.h, 8);
    // The error palette uses a fixed hue and chroma, so it does not change with the seed.
    const TonalPalette error(25, 84);
    ColorScheme s;
    s.dark = dark;
    // Each role has a light tone and a dark tone. Dark schemes swap to light tones for accents and
    // dark tones for surfaces: primary is tone 40 in light mode and 80 in dark mode.
    auto pick = [dark](const TonalPalette& p, int lightTone, int darkTone) { return p.tone(dark ? darkTone : lightTone); };
    s.primary = pick(primary, 40, 80);
    s.onPrimary = pick(primary, 100, 20);
    s.primaryContainer = pick(primary, 90, 30);
    s.onPrimaryContainer = pick(primary, 10, 90);
    s.secondary = pick(secondary, 40, 80);
    s.onSecondary = pick(secondary, 100, 20);
    s.secondaryContainer = pick(secondary, 90, 30);
    s.onSecondaryContainer = pick(secondary, 10, 90);
    s.tertiary = pick(tertiary, 40, 80);
    s.onTertiary = pick(tertiary, 100, 20);
    s.tertiaryContainer = pick(tertiary, 90, 30);
    s.onTertiaryContainer = pick(tertiary, 10, 90);
    s.error = pick(error, 40, 80);
    s.onError = pick(error, 100, 20);
    s.errorContainer = pick(error, 90, 30);
    s.onErrorContainer = pick(error, 10, 90);
    s.surface = pick(neutral, 98, 6);
    s.onSurface = pick(neutral, 10, 90);
    s.onSurfaceVariant = pick(neutralVariant, 30, 80);
    s.surfaceContainerLowest = pick(neutral, 100, 4);
    s.surfaceContainerLow = pick(neutral, 96, 10);
    s.surfaceContainer = pick(neutral, 94, 12);
    s.surfaceContainerHigh = pick(neutral, 92, 17);
    s.surfaceContainerHighest = pick(neutral, 90, 22);
    s.outline = pick(neutralVariant, 50, 60);
    s.outlineVariant = pick(neutralVariant, 80, 30);
    s.shadow = 0xFF000000u;
    s.inverseSurface = pick(neutral, 20, 90);
    s.onInverseSurface = pick(neutral, 95, 20);
    s.inversePrimary = pick(primary, 80, 40);
    return s;
}

} // namespace tavlorin
