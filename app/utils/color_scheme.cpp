/*
 * Builds a light colour scheme from one seed colour through CIE LCh. The seed's sRGB channels are
 * linearized, taken to CIE XYZ with the D65 white, then to Lab and LCh. tone goes the other way,
 * from an LCh triple back to sRGB, lowering the chroma until the colour fits. lightFromSeed keeps
 * the seed's hue and calls tone for each role at a fixed tone and palette chroma.
 */
#include "utils/color_scheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vp {

namespace {

// D65 white point of CIE XYZ.
constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;

// Gamma-expands one sRGB channel (0..255) to linear light on the 0..100 scale the white point
// uses; 255 gives 100.
double linearized(double channel)
{
    const double c = channel / 255.0;
    return (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)) * 100.0;
}

// Inverse of linearized, except that it returns 0..1 rather than 0..255, the range Rgb and inGamut
// work in.
double delinearized(double linear)
{
    const double c = linear / 100.0;
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// Lab's cube-root curve, with the straight segment below e that CIE uses for ratios near black.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double labInverseF(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    const double cube = ft * ft * ft;
    return cube > e ? cube : (116.0 * ft - 16.0) / k;
}

struct Lch
{
    double lightness;
    double chroma;
    double hue;
};

Lch toLch(const QColor &color)
{
    const double r = linearized(color.red());
    const double g = linearized(color.green());
    const double b = linearized(color.blue());
    const double x = 0.41233895 * r + 0.35762064 * g + 0.18051042 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.01932141 * r + 0.11916382 * g + 0.95034478 * b;
    const double fx = labF(x / kWhiteX);
    const double fy = labF(y / kWhiteY);
    const double fz = labF(z / kWhiteZ);
    const double l = 116.0 * fy - 16.0;
    const double a = 500.0 * (fx - fy);
    const double bb = 200.0 * (fy - fz);
    double hue = std::atan2(bb, a) * 180.0 / std::numbers::pi;
    if (hue < 0) hue += 360.0;
    return {l, std::hypot(a, bb), hue};
}

// sRGB channels of an LCh colour, each in 0..1 when the colour is inside the gamut.
struct Rgb
{
    double r, g, b;
    bool inGamut() const
    {
        // The slack lets colours that land on the gamut's edge by rounding count as inside, such
        // as white at tone 100 with chroma 0.
        constexpr double slack = 1e-9;
        return r >= -slack && r <= 1 + slack && g >= -slack && g <= 1 + slack && b >= -slack &&
               b <= 1 + slack;
    }
};

Rgb fromLch(double lightness, double chroma, double hue)
{
    const double radians = hue * std::numbers::pi / 180.0;
    const double a = chroma * std::cos(radians);
    const double bb = chroma * std::sin(radians);
    const double fy = (lightness + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - bb / 200.0;
    const double x = labInverseF(fx) * kWhiteX;
    const double y = labInverseF(fy) * kWhiteY;
    const double z = labInverseF(fz) * kWhiteZ;
    const double r = 3.2413774792388685 * x - 1.5376652402851851 * y - 0.49885366846268053 * z;
    const double g = -0.9691452513005321 * x + 1.8758853451067872 * y + 0.04156585616912061 * z;
    const double b = 0.05562093689691305 * x - 0.20395524564742123 * y + 1.0571799111220335 * z;
    return {delinearized(r), delinearized(g), delinearized(b)};
}

} // namespace

QColor ColorScheme::tone(double hue, double chroma, double tone)
{
    // An out-of-range tone is clamped: 120 is read as 100, and -5 as 0.
    tone = std::clamp(tone, 0.0, 100.0);
    // Lower the chroma until the colour fits in sRGB; the hue and the tone stay exact.
    double low = 0.0;
    double high = std::max(chroma, 0.0);
    // If the asked chroma fits, it is used unchanged; only out-of-gamut colours are searched.
    if (!fromLch(tone, high, hue).inGamut()) {
        // Bisection keeps low inside the gamut and high outside it. Forty halvings leave a gap of
        // chroma/2^40, so a chroma of 100 is pinned to about 1e-10.
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2.0;
            (fromLch(tone, middle, hue).inGamut() ? low : high) = middle;
        }
        // Keeps low, the largest chroma known to fit, since high is still outside the gamut.
        high = low;
    }
    const Rgb rgb = fromLch(tone, high, hue);
    // Clamping absorbs the slack that inGamut allows before rounding to 0..255.
    const auto channel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    return QColor(channel(rgb.r), channel(rgb.g), channel(rgb.b));
}

ColorScheme ColorScheme::lightFromSeed(const QColor &seed)
{
    const Lch lch = toLch(seed);
    const double hue = lch.hue;
    // A floor of 48 keeps the primary palette colourful even for a greyish seed, while a more
    // saturated seed keeps its own chroma.
    const double primaryChroma = std::max(lch.chroma, 48.0);
    const auto primary = [&](double t) { return tone(hue, primaryChroma, t); };
    const auto secondary = [&](double t) { return tone(hue, 16.0, t); };
    // The tertiary hue is turned by 60 degrees and wrapped, so a seed at 330 gives a tertiary at
    // 30.
    const auto tertiary = [&](double t) { return tone(std::fmod(hue + 60.0, 360.0), 24.0, t); };
    const auto neutral = [&](double t) { return tone(hue, 4.0, t); };
    const auto neutralVariant = [&](double t) { return tone(hue, 8.0, t); };

    ColorScheme scheme;
    scheme.primary = primary(40);
    scheme.onPrimary = primary(100);
    scheme.primaryContainer = primary(90);
    scheme.onPrimaryContainer = primary(10);
    scheme.secondary = secondary(40);
    scheme.onSecondary = secondary(100);
    scheme.secondaryContainer = secondary(90);
    scheme.onSecondaryContainer = secondary(10);
    scheme.tertiary = tertiary(40);
    scheme.onTertiary = tertiary(100);
    // The error colours are fixed and do not follow the seed.
    scheme.error = QColor(0xB3, 0x26, 0x1E);
    scheme.onError = QColor(Qt::white);
    scheme.surface = neutral(98);
    scheme.onSurface = neutral(10);
    scheme.surfaceVariant = neutralVariant(90);
    scheme.onSurfaceVariant = neutralVariant(30);
    scheme.surfaceContainerLowest = neutral(100);
    scheme.surfaceContainerLow = neutral(96);
    scheme.surfaceContainer = neutral(94);
    scheme.surfaceContainerHigh = neutral(92);
    scheme.outline = neutralVariant(50);
    scheme.outlineVariant = neutralVariant(80);
    scheme.inverseSurface = neutral(20);
    scheme.inverseOnSurface = neutral(95);
    scheme.inversePrimary = primary(80);
    return scheme;
}

} // namespace vp
