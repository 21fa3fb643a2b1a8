/*
 * Builds a palette in Oklab lightness, chroma and hue, taking from each given colour only its hue
 * and how vivid it is for that hue. The constructors end in `derive`, which appends one entry per
 * colour to parallel vectors, so one level indexes them all. The accessors then pick the dark or
 * light vector by `darkMode` and clamp the level through `at`. The window colours below are mostly
 * fixed values per appearance, with a few dots and bars tinted by a hue.
 */
#include "ZVCore/UI/ColorGuide.h"

#include <algorithm>

namespace zv {

namespace {

Rgba lch(double L, double C, double h) { return Rgba::fromOklch(L, C, h, 1); }
double maxC(double L, double h) { return Rgba::maxOklabChroma(L, h); }

std::vector<Rgba> fromHexTexts(const std::vector<std::string>& texts) {
  std::vector<Rgba> out;
  out.reserve(texts.size());
  for (const auto& text : texts) out.push_back(Rgba::fromHexString(text));
  return out;
}

}  // namespace

const std::vector<std::string>& ColorGuide::defaultHexColors() {
  static const std::vector<std::string> texts{"#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff"};
  return texts;
}

ColorGuide::ColorGuide() : ColorGuide(defaultHexColors(), false) {}

ColorGuide::ColorGuide(const std::vector<std::string>& hexColors, bool darkMode)
    : ColorGuide(fromHexTexts(hexColors), darkMode) {}

ColorGuide::ColorGuide(const std::vector<Rgba>& given, bool darkMode) : darkMode(darkMode) {
  // Both list constructors pass here, so an empty list ends as the default colours and the guide
  // has at least one level, which `at` relies on.
  derive(given.empty() ? fromHexTexts(defaultHexColors()) : given);
}

void ColorGuide::derive(const std::vector<Rgba>& given) {
  for (std::size_t k = 0; k < given.size(); ++k) {
    const auto [L0, C0, h] = given[k].toOklabLchComponents();
    // Only the first colour sets the hue that `MainWindowColors` takes from a guide.
    if (k == 0) primaryHue = h;
    const double m = maxC(L0, h);
    // Share of the chroma sRGB allows at this lightness and hue. Near black and white that limit
    // approaches 0, so below 0.02 the colour counts as grey instead of dividing by a tiny number.
    const double f = m < 0.02 ? 0 : std::min(1.0, C0 / m);
    // Even a grey keeps 0.6 of the colouring. With C0 = 0.1 and m = 0.2, f is 0.5 and w is 0.8.
    const double w = 0.6 + 0.4 * f;
    const double cusp = Rgba::oklabCuspL(h);
    // Greys get accent lightness 0.88; vivid colours move towards their hue's cusp, held within
    // 0.62 to 0.85. A cusp of 0.70 gives d = -0.18, so L1 is 0.70 at f = 1 and 0.79 at f = 0.5.
    const double d = cusp <= 0.62 ? -0.26 : std::min(cusp, 0.85) - 0.88;
    const double L1 = 0.88 + f * d;
    colors.push_back(lch(L1, 0.95 * w * maxC(L1, h), h));
    // Tints and shades depend on the hue alone. Their order matters: `textColor` reads index 4 of
    // either list and `borderColor` reads shade 1.
    tints.push_back({lch(0.96, 0.3, h), lch(0.97, 0.2, h), lch(0.98, 0.1, h), lch(0.94, 0.06, h), lch(0.95, 0.02, h)});
    shades.push_back({lch(0.5, 0.1, h), lch(0.4, 0.05, h), lch(0.3, 0.025, h), lch(0.2, 0.025, h), lch(0.1, 0.025, h)});
    darkBackgrounds.push_back(lch(0.2, 0.008, h));
    // The cap keeps hues with little room at this low lightness inside sRGB.
    darkPanels.push_back(lch(0.28, std::min(maxC(0.28, h), 0.045 * w), h));
    darkValueBackgrounds.push_back(lch(0.2, std::min(maxC(0.2, h), 0.04 * w), h));
    lightBackgrounds.push_back(lch(0.99, 0.004, h));
    lightPanels.push_back(lch(0.97, 0.012 * w, h));
    lightValueBackgrounds.push_back(lch(0.91, 0.018 * w, h));
    lightBorders.push_back(lch(0.86, 0.024 * w, h));
    lightValues.push_back(lch(0.63, 0.9 * w * maxC(0.63, h), h));
    lightBankCells.push_back(lch(0.94, 0.018 * w, h));
  }
}

// Needs at least one colour, since `std::clamp` requires its lower bound not to exceed the upper.
// With two colours, level 2 reads 1 and level -1 reads 0.
std::size_t ColorGuide::at(int level) const {
  // Pages ask for levels their module may not list (level 2 of a two-colour module).
  return static_cast<std::size_t>(std::clamp(level, 0, colorCount() - 1));
}

Rgba ColorGuide::tintColor(int level) const { return colors[at(level)]; }
// Accents have lightness 0.62 to 0.88, so the light appearance uses a separate set fixed at 0.63.
Rgba ColorGuide::ctrlValueColor(int level) const { return darkMode ? colors[at(level)] : lightValues[at(level)]; }
Rgba ColorGuide::textColor(int level) const { return darkMode ? tints[at(level)][4] : shades[at(level)][4]; }
Rgba ColorGuide::borderColor(int level) const { return darkMode ? shades[at(level)][1] : lightBorders[at(level)]; }
Rgba ColorGuide::backgroundColor(int level) const {
  return darkMode ? darkBackgrounds[at(level)] : lightBackgrounds[at(level)];
}
Rgba ColorGuide::panelBackgroundColor(int level) const { return darkMode ? darkPanels[at(level)] : lightPanels[at(level)]; }
Rgba ColorGuide::tertiaryBackgroundColor(int level) const {
  return darkMode ? darkValueBackgrounds[at(level)] : lightValueBackgrounds[at(level)];
}
// Dark bank cells share the panel colour; light ones have their own step, 0.94, between panel
// (0.97) and value background (0.91).
Rgba ColorGuide::bankCellBackgroundColor(int level) const {
  return darkMode ? darkPanels[at(level)] : lightBankCells[at(level)];
}

// ---- Window colours ----

namespace {
Rgba hex(const char* text) { return Rgba::fromHexString(text); }
}  // namespace

Rgba MainWindowColors::windowBackground() const { return darkMode ? hex("#1e1e1e") : hex("#ececec"); }
// Translucent white, so the result depends on what is painted beneath it.
Rgba MainWindowColors::titlebarBorder() const { return darkMode ? Rgba::gray(1, 0.09) : hex("#d9d9d9"); }
Rgba MainWindowColors::sidebarBackground() const { return darkMode ? hex("#1c1c1e") : hex("#e9e9ec"); }
Rgba MainWindowColors::detailBackground() const { return darkMode ? hex("#1e1e1e") : hex("#ffffff"); }
Rgba MainWindowColors::tileFill() const { return darkMode ? hex("#2a2a2c") : hex("#fbfbfc"); }
Rgba MainWindowColors::tileBorder() const { return darkMode ? Rgba::gray(1, 0.08) : hex("#e6e6e9"); }
Rgba MainWindowColors::tileHover() const { return darkMode ? hex("#424244") : hex("#e5e5e7"); }
Rgba MainWindowColors::textPrimary() const { return darkMode ? hex("#ebebf0") : hex("#1d1d1f"); }
Rgba MainWindowColors::textSecondary() const { return darkMode ? hex("#9a9aa0") : hex("#6e6e73"); }
Rgba MainWindowColors::textTertiary() const { return darkMode ? hex("#6a6a70") : hex("#b0b0b5"); }
Rgba MainWindowColors::systemAccent() const { return darkMode ? hex("#0a84ff") : hex("#0a64f0"); }
Rgba MainWindowColors::systemAccentText() const { return Rgba::white(); }
// The hue-based marks fix lightness and chroma, so modules differ here by hue only.
Rgba MainWindowColors::identityDot() const { return lch(0.62, 0.25, hue); }
Rgba MainWindowColors::tileLeftBar() const { return lch(darkMode ? 0.70 : 0.68, 0.22, hue); }
Rgba MainWindowColors::sidebarDot() const { return darkMode ? lch(0.72, 0.20, hue) : lch(0.70, 0.18, hue); }
Rgba MainWindowColors::catalogDot() const { return lch(0.70, 0.18, hue); }
Rgba MainWindowColors::selectedRowDot() {
  static const Rgba dot = Rgba::gray(1, 0.85);
  return dot;
}

}  // namespace zv
