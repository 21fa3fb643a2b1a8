#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zv {

/// The spaces in which two colours can be mixed.
enum class DynamicColorSpace { rgb, hsl, hsb, lab, oklab };

/// How much contrast a text needs against its background.
enum class ContrastDisplayContext { standard, standardLargeText, enhanced, enhancedLargeText };
double minimumContrastRatio(ContrastDisplayContext context);

double clamp(double value, double lower, double upper);
/// x modulo m, always in 0 ≤ r < m.
double wrapped(double x, double modulo);

/// A hue (fraction of a turn), saturation, lightness and alpha.
struct HSL {
  double h = 0, s = 0, l = 0, a = 1;
  /// From a hue in degrees; the rest clamped to 0…1.
  static HSL fromDegrees(double hue, double saturation, double lightness, double alpha);
};

/// A colour as sRGB components of doubles, 0…1. All colour arithmetic happens here; a QColor,
/// which keeps only 16 bits per channel, is made only for painting.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;

  friend bool operator==(const Rgba&, const Rgba&) = default;

  static Rgba black() { return {0, 0, 0, 1}; }
  static Rgba white() { return {1, 1, 1, 1}; }
  static Rgba clear() { return {0, 0, 0, 0}; }
  /// Grey of that white level.
  static Rgba gray(double white, double alpha = 1) { return {white, white, white, alpha}; }

  // ---- Hexadecimal forms ----
  /// "#4acd7d", "4acd7d", "#4acd7d80", "0xD0A65D": longer than 7 characters means with alpha.
  /// A text that is not hexadecimal is opaque black.
  static Rgba fromHexString(std::string_view text);
  static Rgba fromHex(std::uint32_t hex, bool useAlpha = false);
  std::uint32_t toHex() const;
  /// "#rrggbb" in lower case.
  std::string toHexString() const;
  bool isEqualToHexString(std::string_view text) const { return toHexString() == text; }
  bool isEqualToHex(std::uint32_t hex) const { return toHex() == hex; }

  // ---- Simple adjustments ----
  Rgba inverted() const;
  double luminance() const;
  double contrastRatio(const Rgba& other) const;
  bool isContrasting(const Rgba& other, ContrastDisplayContext context) const;
  /// This colour where it contrasts enough with the background; else the nearest colour of its
  /// hue, darker on a light background and lighter on a dark one, that does (its chroma kept
  /// where the lightness allows it), black or white at the last.
  Rgba contrasting(const Rgba& background, ContrastDisplayContext context = ContrastDisplayContext::standard) const;
  /// Hue as a fraction of a turn, saturation, brightness.
  std::tuple<double, double, double> toHSBComponents() const;
  static Rgba fromHSB(double hue, double saturation, double brightness, double alpha = 1);

  // ---- HSL ----
  static Rgba fromHSL(double hueDegrees, double saturation, double lightness, double alpha = 1);
  static Rgba fromHSL(const HSL& hsl);
  HSL toHSL() const;
  /// Hue in degrees.
  std::tuple<double, double, double> toHSLComponents() const;
  Rgba adjustedHue(double degrees) const;
  Rgba complemented() const { return adjustedHue(180); }
  Rgba lighter(double amount = 0.2) const;
  Rgba darkened(double amount = 0.2) const { return lighter(-amount); }
  Rgba saturated(double amount = 0.2) const;
  Rgba desaturated(double amount = 0.2) const { return saturated(-amount); }
  Rgba grayscaled() const { return desaturated(1); }

  // ---- Mixing ----
  Rgba mixed(const Rgba& other, double weight = 0.5, DynamicColorSpace space = DynamicColorSpace::rgb) const;
  Rgba mixedRGB(const Rgba& other, double weight) const;
  Rgba mixedLab(const Rgba& other, double weight) const;
  Rgba mixedOklab(const Rgba& other, double weight) const;
  Rgba mixedHSL(const Rgba& other, double weight) const;
  Rgba mixedHSB(const Rgba& other, double weight) const;
  /// The step from source to target hue the shorter way round, in degrees.
  static double mixedHue(double source, double target);
  Rgba tinted(double amount = 0.2) const;

  // ---- CIE XYZ and L*a*b* ----
  std::tuple<double, double, double> toXYZComponents() const;
  static Rgba fromXYZ(double x, double y, double z, double alpha = 1);
  std::tuple<double, double, double> toLabComponents() const;
  static Rgba fromLab(double l, double a, double b, double alpha = 1);

  // ---- Oklab ----
  std::tuple<double, double, double> toOklabComponents() const;
  /// Channels outside sRGB are clipped one by one; no gamut mapping.
  static Rgba fromOklab(double okL, double a, double b, double alpha = 1);
  /// Lightness, chroma, hue in degrees (0…360).
  std::tuple<double, double, double> toOklabLchComponents() const;
  static Rgba fromOklch(double okL, double chroma, double hueDegrees, double alpha = 1);
  /// The largest chroma at this lightness and hue inside sRGB; 0 at L ≤ 0 and L ≥ 1.
  static double maxOklabChroma(double okL, double hueDegrees);
  /// The lightness at which the hue reaches its largest chroma inside sRGB.
  static double oklabCuspL(double hueDegrees);
};

/// Colours spread evenly from 0 to 1, sampled anywhere between.
class DynamicGradient {
 public:
  explicit DynamicGradient(std::vector<Rgba> colors) : colors_(std::move(colors)) {}
  const std::vector<Rgba>& colors() const { return colors_; }

  Rgba pickColorAt(double scale, DynamicColorSpace space = DynamicColorSpace::rgb) const;
  /// `amount` evenly spaced samples from the first to the last stop; one sample is the first
  /// stop.
  std::vector<Rgba> colorPalette(unsigned amount, DynamicColorSpace space = DynamicColorSpace::rgb) const;

 private:
  std::vector<Rgba> colors_;
};

}  // namespace zv
