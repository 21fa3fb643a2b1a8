#pragma once

// Measures of the texts a page draws, as drawn: a caption or a value reads when it keeps at
// least three quarters of its size and every line of it lies within its room (a knob's value
// inside its ring).

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ZVDragControl.h"
#include "ZVCore/UI/ZVGridSelectControl.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVSelect.h"
#include "ZVCore/UI/ZVSwitch.h"

namespace TextChecks {

/// The room an editor window opening at its first size (1280 by 800) gives its page beside the
/// sidebar; the window test of the texts holds the windows to it.
inline const QSize windowPageRoom{968, 737};

/// Whether lines drawn in a font fit a width, each whole.
inline bool linesFit(const std::vector<QString>& lines, const QFont& font, double width) {
  const QFontMetricsF metrics(font);
  return std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return metrics.horizontalAdvance(line) <= width + 0.01; });
}

inline std::string sized(double used, double nominal) {
  return std::to_string(static_cast<int>(used)) + " of " + std::to_string(static_cast<int>(nominal)) + " px";
}

/// What one shown caption or value text does wrong, if anything.
struct Faults {
  std::set<std::string> lines;
  void add(const std::string& where, const std::string& what) { lines.insert(where + ": " + what); }
  std::string text() const {
    std::ostringstream out;
    for (const auto& line : lines) out << "\n  " << line;
    return out.str();
  }
};

inline void checkLabel(const zv::ZVLabel& label, const std::string& where, Faults& faults) {
  if (!label.text() || label.text()->empty()) return;
  const double nominal = label.font().pixelSize();
  if (label.usedFontSize() < zv::readableFontSize(nominal)) {
    faults.add(where, "caption \"" + *label.text() + "\" at " + sized(label.usedFontSize(), nominal));
  } else if (!linesFit(label.lines(), label.drawnFont(), label.width())) {
    faults.add(where, "caption \"" + *label.text() + "\" cut in " + std::to_string(label.width()) + " px");
  }
}

/// The value a drag control shows now: its font never below three quarters of the field's
/// size, its lines within the room the line edit leaves them.
inline void checkField(const zv::ZVDragControl& control, const std::string& where, Faults& faults) {
  const zv::ScalingTextField& field = *control.textField();
  if (field.text().isEmpty()) return;
  const std::string what = "\"" + control.label().value_or("") + "\" value \"" + field.text().toStdString() + "\"";
  if (field.font().pixelSize() < zv::readableFontSize(field.maxFontSize())) {
    faults.add(where, what + " at " + sized(field.font().pixelSize(), field.maxFontSize()));
  } else if (!linesFit(field.lines(), field.font(), field.width() - 4)) {
    faults.add(where, what + " cut in " + std::to_string(field.width()) + " px");
  } else if (const auto* knob = dynamic_cast<const zv::ZVKnob*>(&control); knob && !knob->valueInsideRing()) {
    faults.add(where, what + " over its ring of " + std::to_string(static_cast<int>(2 * knob->knobRadius())) + " px");
  }
}

/// The option a select or switch shows now.
inline void checkOption(const zv::ZVLabeledControl& control, const zv::ZVAutoTextLayer& value, const std::string& where, Faults& faults) {
  if (value.string.empty() || value.frame.width() <= 0) return;
  const std::vector<QString> lines = value.linesFor == value.string ? value.lines
                                                                    : std::vector<QString>{QString::fromStdString(value.string)};
  const std::string what = "\"" + control.label().value_or("") + "\" option \"" + value.string + "\"";
  if (value.usedFontSize < zv::readableFontSize(value.font.pixelSize())) {
    faults.add(where, what + " at " + sized(value.usedFontSize, value.font.pixelSize()));
  } else if (!linesFit(lines, value.drawnFont(), value.frame.width())) {
    faults.add(where, what + " cut in " + std::to_string(static_cast<int>(value.frame.width())) + " px");
  }
}

inline const zv::ZVAutoTextLayer* optionLayer(QWidget* w) {
  if (auto* s = dynamic_cast<zv::ZVSwitch*>(w)) return &s->valueLabelLayer();
  if (auto* s = dynamic_cast<zv::ZVSelect*>(w)) return &s->valueLabelLayer();
  return nullptr;
}

/// How a control's values are tried: every one of them, or the few whose texts are the
/// widest (the widest of all, and the widest that could not wrap).
enum class Values { all, widest };

template <class Texts>
std::vector<int> valuesToTry(const Texts& texts, Values which) {
  std::vector<int> out;
  if (which == Values::all) {
    for (const auto& [v, t] : texts) out.push_back(v);
    return out;
  }
  // Pages repeat their texts (numbers, notes, wave names): each is measured once.
  static std::unordered_map<std::string, double> widths;
  static const QFontMetricsF metrics(zv::systemFont(13));
  const auto width = [](const std::string& t) {
    auto it = widths.find(t);
    if (it == widths.end()) it = widths.emplace(t, metrics.horizontalAdvance(QString::fromStdString(t))).first;
    return it->second;
  };
  const auto breaks = [](const std::string& t) { return t.find_first_of(" /-+") != std::string::npos; };
  std::optional<std::pair<double, int>> widest, widestWhole;
  for (const auto& [v, t] : texts) {
    const double w = width(t);
    if (!widest || w > widest->first) widest = std::pair{w, v};
    if (!breaks(t) && (!widestWhole || w > widestWhole->first)) widestWhole = std::pair{w, v};
  }
  if (widest) out.push_back(widest->second);
  if (widestWhole && widestWhole->second != widest->second) out.push_back(widestWhole->second);
  return out;
}

/// Every shown caption and value of the page as it is laid out now; a control's values are
/// set on it in turn, as the patch would, and put back.
inline void checkTexts(QWidget* page, const std::string& where, Values which, Faults& faults, int& looked) {
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page)) continue;
    if (auto* label = dynamic_cast<zv::ZVLabel*>(w)) {
      ++looked;
      checkLabel(*label, where, faults);
    }
    if (auto* drag = dynamic_cast<zv::ZVDragControl*>(w)) {
      ++looked;
      std::vector<std::pair<int, std::string>> texts;
      // A plain number is widest at an end of its range.
      const bool plain = !drag->valueFormatter() && !drag->valueMap() && which == Values::widest;
      for (int v = drag->minimumValue(); v <= drag->maximumValue(); v = plain && v < drag->maximumValue() ? drag->maximumValue() : v + 1) {
        texts.emplace_back(v, drag->valueText(v));
      }
      const int kept = drag->value();
      for (const int v : valuesToTry(texts, which)) {
        drag->setValue(v);
        checkField(*drag, where, faults);
      }
      drag->setValue(kept);
    }
    if (const zv::ZVAutoTextLayer* layer = optionLayer(w)) {
      ++looked;
      auto* control = dynamic_cast<zv::ZVLabeledControl*>(w);
      const auto& options = dynamic_cast<zv::OptionsControl*>(w)->options();
      const int kept = control->value();
      for (const int v : valuesToTry(options, which)) {
        control->setValue(v);
        checkOption(*control, *layer, where, faults);
      }
      control->setValue(kept);
    }
    if (auto* grid = dynamic_cast<zv::ZVGridSelectControl*>(w)) {
      ++looked;
      for (const auto& cell : grid->cells()) {
        if (!linesFit({QString::fromStdString(cell.text)}, zv::systemFont(grid->fontSize()), cell.textFrame.width())) {
          faults.add(where, "grid \"" + grid->label().value_or("") + "\" cell \"" + cell.text + "\" cut");
        }
      }
    }
  }
}

inline double luminance(const QColor& c) {
  const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

/// How far the strongest stroke of a caption stands out from its ground, as the screen shows
/// it: the ratio of the lighter to the darker luminance, each plus 0.05 (21 at most, 1 none).
inline double drawnContrast(const QImage& shot, const QRect& box) {
  std::map<QRgb, int> counts;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) ++counts[shot.pixel(x, y)];
  }
  if (counts.empty()) return 1;
  const QColor ground(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  const double g = luminance(ground);
  double best = 1;
  for (const auto& [rgb, n] : counts) {
    const double l = luminance(QColor(rgb));
    best = std::max(best, (std::max(l, g) + 0.05) / (std::min(l, g) + 0.05));
  }
  return best;
}

}  // namespace TextChecks
