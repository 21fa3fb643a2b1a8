#pragma once

#include <string>
#include <vector>

#include "ZVCore/UI/Color.h"

namespace zv {

/// A module's palette: for each colour its description lists (a level, from 0) an accent,
/// five tints, five shades and the background, panel, value, border and bank-cell colours,
/// for the dark and the light appearance. Everything is computed when the guide is made;
/// `darkMode` only chooses which colours the accessors return.
struct ColorGuide {
  std::vector<Rgba> colors;
  std::vector<std::vector<Rgba>> tints;
  std::vector<std::vector<Rgba>> shades;
  bool darkMode = false;
  std::vector<Rgba> darkBackgrounds;
  std::vector<Rgba> darkPanels;
  std::vector<Rgba> darkValueBackgrounds;
  std::vector<Rgba> lightBackgrounds;
  std::vector<Rgba> lightPanels;
  std::vector<Rgba> lightValueBackgrounds;
  std::vector<Rgba> lightBorders;
  std::vector<Rgba> lightValues;
  std::vector<Rgba> lightBankCells;
  double primaryHue = 0;

  /// The guide of "#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff", light appearance.
  ColorGuide();
  /// An empty list gives the default guide: every accessor then has a level to answer.
  explicit ColorGuide(const std::vector<Rgba>& colors, bool darkMode = false);
  explicit ColorGuide(const std::vector<std::string>& hexColors, bool darkMode = false);

  static const std::vector<std::string>& defaultHexColors();

  int colorCount() const { return static_cast<int>(colors.size()); }

  // A level past the guide's colours reads the nearest one it has.
  Rgba tintColor(int level) const;
  Rgba ctrlValueColor(int level) const;
  Rgba textColor(int level) const;
  Rgba borderColor(int level) const;
  Rgba backgroundColor(int level) const;
  Rgba panelBackgroundColor(int level) const;
  Rgba secondaryBackgroundColor(int level) const { return panelBackgroundColor(level); }
  Rgba tertiaryBackgroundColor(int level) const;
  Rgba ctrlValueBackgroundColor(int level) const { return tertiaryBackgroundColor(level); }
  Rgba bankCellBackgroundColor(int level) const;

 private:
  void derive(const std::vector<Rgba>& given);
  std::size_t at(int level) const;
};

/// The colours of the module windows' own surfaces, from a hue and the appearance.
struct MainWindowColors {
  double hue = 0;
  bool darkMode = false;

  MainWindowColors(double hue, bool darkMode) : hue(hue), darkMode(darkMode) {}
  explicit MainWindowColors(const ColorGuide& guide) : hue(guide.primaryHue), darkMode(guide.darkMode) {}

  Rgba windowBackground() const;
  Rgba titlebarBorder() const;
  Rgba sidebarBackground() const;
  Rgba detailBackground() const;
  Rgba tileFill() const;
  Rgba tileBorder() const;
  Rgba tileHover() const;
  Rgba textPrimary() const;
  Rgba textSecondary() const;
  Rgba textTertiary() const;
  Rgba systemAccent() const;
  Rgba systemAccentText() const;
  Rgba identityDot() const;
  Rgba tileLeftBar() const;
  Rgba sidebarDot() const;
  Rgba catalogDot() const;
  static Rgba selectedRowDot();
};

}  // namespace zv
