/*
 * Converts colours between sRGB and hexadecimal, HSB, HSL, XYZ, L*a*b* and Oklab forms, and builds
 * contrast, mixing and gradients on those conversions. Mixing takes both colours into the chosen
 * space, interpolates there and converts back; gradients find the two stops around a position and
 * mix them. Contrast correction moves a colour's Oklab lightness until the luminance ratio
 * suffices. The methods return new values and share no mutable state. Hue units differ by form:
 * HSL components and Oklch use degrees, HSB and the HSL struct use fractions of a turn.
 */
#include "ZVCore/UI/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zv {

namespace {

double round3(double x) { return std::round(x * 1000) / 1000; }

// Undoes the sRGB transfer curve, so that the matrices work on light intensities: 0.5 becomes
// about 0.214.
double linearised(double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }

struct Lms {
  double l, m, s;
};

// The published Oklab transform and its inverse.
std::tuple<double, double, double> oklabToLinear(double L, double a, double b) {
  const double l_ = L + 0.3963377774 * a + 0.2158037573 * b;
  const double m_ = L - 0.1055613458 * a - 0.0638541728 * b;
  const double s_ = L - 0.0894841775 * a - 1.2914855480 * b;
  // Cubing undoes the cube roots taken in toOklabComponents(). The results are left unclamped,
  // because maxOklabChroma() recognises a colour outside sRGB by a channel below 0 or above 1.
  const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  return {+4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

double degrees(double radians) { return radians * 180 / M_PI; }
double radians(double degrees) { return degrees * M_PI / 180; }

}  // namespace

double minimumContrastRatio(ContrastDisplayContext context) {
  switch (context) {
    case ContrastDisplayContext::standard: return 4.5;
    case ContrastDisplayContext::standardLargeText: return 3.0;
    case ContrastDisplayContext::enhanced: return 7.0;
    case ContrastDisplayContext::enhancedLargeText: return 4.5;
  }
  return 4.5;
}

// The argument order matters for a value that is not a number: both comparisons fail and the lower
// bound comes out.
double clamp(double value, double lower, double upper) { return std::max(lower, std::min(value, upper)); }

// fmod keeps the sign of its operand, so the modulus is added and the remainder taken again: -30
// modulo 360 gives 330, and 400 gives 40.
double wrapped(double x, double modulo) { return std::fmod(std::fmod(x, modulo) + modulo, modulo); }

HSL HSL::fromDegrees(double hue, double saturation, double lightness, double alpha) {
  // A negative hue stays negative here, -90 becoming -0.25; fromHSL() wraps it per channel.
  return HSL{std::fmod(hue, 360) / 360, clamp(saturation, 0, 1), clamp(lightness, 0, 1), clamp(alpha, 0, 1)};
}

// ---- Hexadecimal forms ----

Rgba Rgba::fromHexString(std::string_view text) {
  auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  const std::string_view trimmed = text;
  std::string_view digits = trimmed;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  // The prefix is dropped only when a hexadecimal digit follows it.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(digits[2])))
    digits.remove_prefix(2);
  // 64 bits leave room for the multiplication by 16 before the cap is applied, so the sum cannot
  // overflow.
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (char c : digits) {
    // Reading stops at the first other character and keeps what came before it.
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    // An overlong number saturates, as a 32-bit scanner reports it.
    value = std::min<std::uint64_t>(value * 16 + digit, 0xFFFFFFFFull + 1);
    ++count;
  }
  if (count == 0) return fromHex(0, false);
  // The trimmed length, with its '#', decides whether alpha is read: "#ff0000" has 7 characters
  // and is opaque, "#ff000080" has 9 and takes 0x80 as its alpha.
  return fromHex(static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF)), trimmed.size() > 7);
}

Rgba Rgba::fromHex(std::uint32_t hex, bool useAlpha) {
  if (useAlpha) {
    return {((hex >> 24) & 0xFF) / 255.0, ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
  }
  // A number above 0xFFFFFF becomes white instead of losing its high bits.
  hex = std::min<std::uint32_t>(hex, 0xFFFFFF);
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1};
}

std::uint32_t Rgba::toHex() const {
  // Channels outside 0 to 1 are cut to the byte range, and one that is not a number gives 0. 0.5
  // becomes round(127.5) = 128. Alpha is not part of the result.
  auto byte = [](double c) -> std::uint32_t { return c > 0 ? static_cast<std::uint32_t>(std::min(255.0, std::round(c * 255))) : 0; };
  return byte(r) * 65536 + byte(g) * 256 + byte(b);
}

std::string Rgba::toHexString() const {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(toHex()));
  return buffer;
}

// ---- Components and simple adjustments ----

Rgba Rgba::inverted() const { return {1 - r, 1 - g, 1 - b, a}; }

double Rgba::luminance() const {
  // The threshold differs from linearised(), but no multiple of 1/255 falls between the two:
  // 10/255 is about 0.0392 and 11/255 about 0.0431.
  auto lin = [](double x) { return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double Rgba::contrastRatio(const Rgba& other) const {
  const double l1 = luminance(), l2 = other.luminance();
  // Symmetric in the two colours, and blind to alpha. For channels in 0 to 1 it runs from 1 for
  // equal luminance to 1.05 / 0.05 = 21 for black on white.
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

bool Rgba::isContrasting(const Rgba& other, ContrastDisplayContext context) const {
  // Strictly greater: a ratio of exactly 4.5 does not meet a minimum of 4.5.
  return contrastRatio(other) > minimumContrastRatio(context);
}

Rgba Rgba::contrasting(const Rgba& background, ContrastDisplayContext context) const {
  if (isContrasting(background, context)) return *this;
  const auto [L, C, h] = toOklabLchComponents();
  // Heads for the end that contrasts more. On #808080, with luminance about 0.216, black reaches
  // 5.3 and white 3.9, so the colour is darkened.
  const bool darker = black().contrastRatio(background) >= white().contrastRatio(background);
  // Keeps the hue and lowers the chroma to what sRGB can show at this lightness; otherwise
  // fromOklab() would cut single channels and shift the hue.
  const auto at = [this, C = C, h = h](double lightness) { return fromOklch(lightness, std::min(C, maxOklabChroma(lightness, h)), h, a); };
  // Between the colour's own lightness and the far end, the least step that is enough.
  double near = L, far = darker ? 0 : 1;
  // If even the far end falls short, no lightness on this side can do better, so plain black or
  // white is returned. A required 7.0 on #808080 ends here.
  if (!at(far).isContrasting(background, context)) return darker ? Rgba{0, 0, 0, a} : Rgba{1, 1, 1, a};
  for (int k = 0; k < 40; ++k) {
    // The far end is kept at a lightness that passes and the near end at one that fails, so the
    // value returned after 40 halvings is one that was tested and passed.
    const double mid = (near + far) / 2;
    (at(mid).isContrasting(background, context) ? far : near) = mid;
  }
  return at(far);
}

std::tuple<double, double, double> Rgba::toHSBComponents() const {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  const double s = mx > 0 ? d / mx : 0;
  double h = 0;
  // A grey has no hue; it keeps 0, which also avoids dividing by zero.
  if (d > 0) {
    if (mx == r) {
      h = (g - b) / d;
    } else if (mx == g) {
      h = 2 + (b - r) / d;
    } else {
      h = 4 + (r - g) / d;
    }
    // When red is largest and blue exceeds green the hue is negative: (1, 0, 0.5) gives -0.5 / 6,
    // wrapped to about 0.917.
    h = wrapped(h / 6, 1);
  }
  return {h, s, mx};
}

Rgba Rgba::fromHSB(double hue, double saturation, double brightness, double alpha) {
  const double h = wrapped(hue, 1) * 6, s = clamp(saturation, 0, 1), v = clamp(brightness, 0, 1);
  // The hue circle has six sectors, in each of which one channel holds the maximum, one the
  // minimum and the third moves between them: t rises with f and q falls.
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

// ---- HSL ----

Rgba Rgba::fromHSL(double hueDegrees, double saturation, double lightness, double alpha) {
  return fromHSL(HSL::fromDegrees(hueDegrees, saturation, lightness, alpha));
}

Rgba Rgba::fromHSL(const HSL& hsl) {
  // m2 is the largest channel and m1 the smallest, and their mean is the lightness. The three
  // channels read one trapezoid curve a third of a turn apart.
  const double m2 = hsl.l <= 0.5 ? hsl.l * (hsl.s + 1) : hsl.l + hsl.s - hsl.l * hsl.s;
  const double m1 = 2 * hsl.l - m2;
  auto channel = [&](double t) {
    t = wrapped(t, 1);
    if (6 * t < 1) return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1) return m2;
    // The bound sits just under 2 so that a position of two thirds lands on m1 exactly despite
    // rounding. Pure red, with m1 = 0 and m2 = 1, thus gets a blue of exactly 0.
    if (3 * t < 1.9999) return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
  };
  return {channel(hsl.h + 1.0 / 3), channel(hsl.h), channel(hsl.h - 1.0 / 3), hsl.a};
}

HSL Rgba::toHSL() const {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  const double l = (mx + mn) / 2;
  // Returns before the divisions below, whose divisors would be zero for greys, black and white.
  if (d == 0) return HSL{0, 0, l, a};
  const double s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  double sextant;
  if (r == mx) {
    sextant = (g - b) / d + (g < b ? 6 : 0);
  } else if (g == mx) {
    sextant = (b - r) / d + 2;
  } else {
    sextant = (r - g) / d + 4;
  }
  return HSL{sextant / 6, s, l, a};
}

std::tuple<double, double, double> Rgba::toHSLComponents() const {
  const HSL hsl = toHSL();
  return {hsl.h * 360, hsl.s, hsl.l};
}

Rgba Rgba::adjustedHue(double amount) const {
  const HSL hsl = toHSL();
  // The sum may leave the circle: 350 + 20 = 370 degrees is reduced to 10 by fromDegrees().
  return fromHSL(HSL::fromDegrees(hsl.h * 360 + amount, hsl.s, hsl.l, hsl.a));
}

Rgba Rgba::lighter(double amount) const {
  const HSL hsl = toHSL();
  // The amount is added to the lightness, not multiplied, and the sum is clamped: 0.9 + 0.2 ends
  // at 1, which is white. A negative amount darkens.
  return fromHSL(HSL::fromDegrees(hsl.h * 360, hsl.s, hsl.l + amount, hsl.a));
}

Rgba Rgba::saturated(double amount) const {
  const HSL hsl = toHSL();
  return fromHSL(HSL::fromDegrees(hsl.h * 360, hsl.s + amount, hsl.l, hsl.a));
}

// ---- Mixing ----

Rgba Rgba::mixed(const Rgba& other, double weight, DynamicColorSpace space) const {
  // Weight 0 stands for this colour and 1 for the other; the helpers below rely on the weight
  // being in that range.
  const double w = clamp(weight, 0, 1);
  switch (space) {
    case DynamicColorSpace::rgb: return mixedRGB(other, w);
    case DynamicColorSpace::hsl: return mixedHSL(other, w);
    case DynamicColorSpace::hsb: return mixedHSB(other, w);
    case DynamicColorSpace::lab: return mixedLab(other, w);
    case DynamicColorSpace::oklab: return mixedOklab(other, w);
  }
  return mixedRGB(other, w);
}

namespace {
double lerp(double own, double other, double weight) { return own + weight * (other - own); }
}  // namespace

Rgba Rgba::mixedRGB(const Rgba& o, double w) const { return {lerp(r, o.r, w), lerp(g, o.g, w), lerp(b, o.b, w), lerp(a, o.a, w)}; }

Rgba Rgba::mixedLab(const Rgba& o, double w) const {
  const auto [l1, a1, b1] = toLabComponents();
  const auto [l2, a2, b2] = o.toLabComponents();
  // The conversions round to three decimals, so even weight 0 need not return this colour bit for
  // bit.
  return fromLab(lerp(l1, l2, w), lerp(a1, a2, w), lerp(b1, b2, w), lerp(a, o.a, w));
}

Rgba Rgba::mixedOklab(const Rgba& o, double w) const {
  const auto [l1, a1, b1] = toOklabComponents();
  const auto [l2, a2, b2] = o.toOklabComponents();
  return fromOklab(lerp(l1, l2, w), lerp(a1, a2, w), lerp(b1, b2, w), lerp(a, o.a, w));
}

Rgba Rgba::mixedHSL(const Rgba& o, double w) const {
  const auto [h1, s1, l1] = toHSLComponents();
  const auto [h2, s2, l2] = o.toHSLComponents();
  // The sum can pass 360 or drop below 0; the conversion from degrees wraps it.
  return fromHSL(h1 + w * mixedHue(h1, h2), lerp(s1, s2, w), lerp(l1, l2, w), lerp(a, o.a, w));
}

Rgba Rgba::mixedHSB(const Rgba& o, double w) const {
  const auto [h1, s1, b1] = toHSBComponents();
  const auto [h2, s2, b2] = o.toHSBComponents();
  return fromHSB(h1 + w * mixedHue(h1, h2), lerp(s1, s2, w), lerp(b1, b2, w), lerp(a, o.a, w));
}

// The signed way from one hue to the other in degrees, along the shorter arc: from 350 to 10 it is
// +20, from 10 to 350 it is -20.
double Rgba::mixedHue(double source, double target) {
  if (target > source && target - source > 180) return target - source - 360;
  if (source > target && source - target > 180) return target - source + 360;
  return target - source;
}

Rgba Rgba::tinted(double amount) const { return mixedRGB(white(), clamp(amount, 0, 1)); }

// ---- CIE XYZ and L*a*b* ----

std::tuple<double, double, double> Rgba::toXYZComponents() const {
  const double R = linearised(r), G = linearised(g), B = linearised(b);
  // Scaled so that white gives (95.05, 100, 108.9), the reference white that fromXYZ() clamps to
  // and the L*a*b* conversions divide or multiply by.
  return {round3((0.4124 * R + 0.3576 * G + 0.1805 * B) * 100), round3((0.2126 * R + 0.7152 * G + 0.0722 * B) * 100),
          round3((0.0193 * R + 0.1192 * G + 0.9505 * B) * 100)};
}

Rgba Rgba::fromXYZ(double x, double y, double z, double alpha) {
  x = clamp(x, 0, 95.05) / 100;
  y = clamp(y, 0, 100) / 100;
  z = clamp(z, 0, 108.9) / 100;
  auto encode = [](double v) {
    // The low end is linear. Rounding absorbs the error of the four-digit matrices: white's red
    // comes out as about 1.00001 and becomes 1.
    const double e = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
    return std::abs(round3(e));
  };
  return {encode(3.2406 * x - 1.5372 * y - 0.4986 * z), encode(-0.9689 * x + 1.8758 * y + 0.0415 * z),
          encode(0.0557 * x - 0.2040 * y + 1.0570 * z), alpha};
}

std::tuple<double, double, double> Rgba::toLabComponents() const {
  const auto [x, y, z] = toXYZComponents();
  // Near zero a straight line replaces the cube root, whose slope grows without limit there. White
  // gives 1 for each ratio, hence L = 116 - 16 = 100 and a = b = 0.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  const double fx = f(x / 95.05), fy = f(y / 100), fz = f(z / 108.9);
  return {round3(116 * fy - 16), round3(500 * (fx - fy)), round3(200 * (fy - fz))};
}

Rgba Rgba::fromLab(double l, double a, double b, double alpha) {
  l = clamp(l, 0, 100);
  a = clamp(a, -128, 127);
  b = clamp(b, -128, 127);
  const double fy = (l + 16) / 116, fx = a / 500 + fy, fz = fy - b / 200;
  // Testing the cube mirrors the threshold of the forward conversion. For L = 0 the input is 16 /
  // 116, which takes the linear branch and gives 0.
  auto inv = [](double t) { return t * t * t > 0.008856 ? t * t * t : (t - 16.0 / 116) / 7.787; };
  return fromXYZ(95.05 * inv(fx), 100 * inv(fy), 108.9 * inv(fz), alpha);
}

// ---- Oklab ----

std::tuple<double, double, double> Rgba::toOklabComponents() const {
  auto lin = [](double x) { return x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
  const double R = lin(r), G = lin(g), B = lin(b);
  // cbrt, unlike pow with a fractional exponent, also accepts a negative sum, which channels
  // outside 0 to 1 can produce.
  const double l = std::cbrt(0.4122214708 * R + 0.5363325363 * G + 0.0514459929 * B);
  const double m = std::cbrt(0.2119034982 * R + 0.6806995451 * G + 0.1073969566 * B);
  const double s = std::cbrt(0.0883024619 * R + 0.2817188376 * G + 0.6299787005 * B);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s, 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgba Rgba::fromOklab(double okL, double a, double b, double alpha) {
  const auto [R, G, B] = oklabToLinear(okL, a, b);
  // Cutting each channel separately can change the hue of a colour outside sRGB; limit the chroma
  // with maxOklabChroma() first where the hue must hold.
  auto encode = [](double v) { return clamp(v >= 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v, 0, 1); };
  return {encode(R), encode(G), encode(B), alpha};
}

std::tuple<double, double, double> Rgba::toOklabLchComponents() const {
  const auto [L, a, b] = toOklabComponents();
  double hue = degrees(std::atan2(b, a));
  // atan2 answers from -180 to 180, so -90 becomes 270. For a near-grey the angle comes from
  // rounding residue and carries no meaning.
  if (hue < 0) hue += 360;
  return {L, std::sqrt(a * a + b * b), hue};
}

Rgba Rgba::fromOklch(double okL, double chroma, double hueDegrees, double alpha) {
  return fromOklab(okL, chroma * std::cos(radians(hueDegrees)), chroma * std::sin(radians(hueDegrees)), alpha);
}

double Rgba::maxOklabChroma(double okL, double hueDegrees) {
  // At these lightnesses only black or white remains, without chroma.
  if (okL <= 0 || okL >= 1) return 0;
  const double ca = std::cos(radians(hueDegrees)), sa = std::sin(radians(hueDegrees));
  // Bisection: lo stays at a chroma that fits sRGB, or 0, and hi at the upper limit or one that
  // does not fit. Twenty halvings narrow 0.4 to under a millionth.
  double lo = 0, hi = 0.4;
  for (int k = 0; k < 20; ++k) {
    const double mid = (lo + hi) / 2;
    const auto [R, G, B] = oklabToLinear(okL, mid * ca, mid * sa);
    // The small tolerance keeps rounding errors in the matrices from rejecting colours on the edge
    // of sRGB.
    auto inside = [](double v) { return v >= -0.0001 && v <= 1.0001; };
    if (inside(R) && inside(G) && inside(B)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

double Rgba::oklabCuspL(double hueDegrees) {
  double best = 0, bestL = 0.5;
  // Samples lightness in steps of 0.02 for the one that allows the most chroma, so the answer is
  // no finer than that. On a tie the darker sample stays, as the comparison is strict.
  for (double L = 0.30; L <= 0.96; L += 0.02) {
    const double c = maxOklabChroma(L, hueDegrees);
    if (c > best) {
      best = c;
      bestL = L;
    }
  }
  return bestL;
}

// ---- Gradient ----

Rgba DynamicGradient::pickColorAt(double scale, DynamicColorSpace space) const {
  const std::size_t n = colors_.size();
  if (n == 0) return Rgba::black();
  if (n == 1) return colors_.front();
  // No stop lies at a position that is not a number.
  if (std::isnan(scale)) return Rgba::black();
  const double s = clamp(scale, 0, 1);
  for (std::size_t i = 0; i < n; ++i) {
    // Stops are evenly spaced from 0 to 1. With three stops and a scale of 0.75, the third is the
    // first at or past it, and (0.75 - 0.5) / 0.5 = 0.5 mixes the second and third equally.
    const double stop = static_cast<double>(i) / static_cast<double>(n - 1);
    if (!(s <= stop)) continue;
    // Position 0 returns here at the first stop, so the index i - 1 below never goes under zero.
    if (s == 0 || s == 1) return colors_[i];
    const double previous = static_cast<double>(i - 1) / static_cast<double>(n - 1);
    return colors_[i - 1].mixed(colors_[i], (s - previous) / (stop - previous), space);
  }
  // Not reached in practice: the last stop is exactly 1 and the position is at most 1.
  return Rgba::black();
}

std::vector<Rgba> DynamicGradient::colorPalette(unsigned amount, DynamicColorSpace space) const {
  if (amount == 0 || colors_.empty()) return {};
  if (colors_.size() == 1) return std::vector<Rgba>(amount, colors_.front());
  // One sample has no step between samples; it is the first stop.
  if (amount == 1) return {colors_.front()};
  std::vector<Rgba> out;
  out.reserve(amount);
  // Both ends are included: 5 samples lie at 0, 0.25, 0.5, 0.75 and 1. pickColorAt() clamps a last
  // product that rounding pushes past 1.
  const double step = 1.0 / (amount - 1);
  for (unsigned i = 0; i < amount; ++i) out.push_back(pickColorAt(i * step, space));
  return out;
}

}  // namespace zv
