#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QTransform>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVCore/UI/ZVLabeledControl.h"

class QVariantAnimation;

namespace zv {

/// Draws path commands into a path in unit coordinates. A list that does not begin with a
/// move starts at the first point it names.
void drawCommands(QPainterPath& path, const std::vector<PatchControllerDisplay::PathCommand>& commands);
/// The unit square onto a view of that size: y 0 at the bottom edge, y 1 at the top.
QTransform unitToView(double width, double height);

/// A path on screen that moves to each new path: points interpolated when both have the same
/// elements, else a jump; a jump always while animations are off.
class AnimatedPath {
 public:
  const QPainterPath& shown() const { return *shown_; }
  void setPath(const QPainterPath& path, QWidget* owner);

 private:
  std::shared_ptr<QPainterPath> shown_ = std::make_shared<QPainterPath>();
  QPointer<QVariantAnimation> animation_;
};

class ZVDisplayable;

/// Reads a display value as a number and writes it back through the display (so it redraws).
class DisplayValueRef {
 public:
  DisplayValueRef(ZVDisplayable& display, SynthPath path) : display_(display), path_(std::move(path)) {}
  operator double() const;
  DisplayValueRef& operator=(double value);
  DisplayValueRef& operator+=(double value) { return *this = double(*this) + value; }
  DisplayValueRef& operator-=(double value) { return *this = double(*this) - value; }

 private:
  ZVDisplayable& display_;
  SynthPath path_;
};

/// A display fed numbers by parameter path.
class ZVDisplayable {
 public:
  virtual ~ZVDisplayable() = default;
  /// 0 for a path never written.
  double displayValue(const SynthPath& path) const;
  /// Stores the number and redraws.
  void setDisplayValue(const SynthPath& path, double value);
  DisplayValueRef operator[](const SynthPath& path) { return {*this, path}; }
  double operator[](const SynthPath& path) const { return displayValue(path); }
  const DisplayValues& pathValues() const { return pathValues_; }

 protected:
  virtual void redraw() = 0;

 private:
  DisplayValues pathValues_;
};

/// One shape drawn from a description's path function.
class ZVEnvelopeDisplay : public ZVLabeledControl, public ZVDisplayable {
 public:
  explicit ZVEnvelopeDisplay(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  const PatchControllerDisplay::PathFn& pathFn() const { return pathFn_; }
  /// Takes effect at the next value or layout.
  void setPathFn(PatchControllerDisplay::PathFn fn) { pathFn_ = std::move(fn); }
  /// The shape in the control's coordinates, as last computed and as on screen now.
  const QPainterPath& envelopePath() const { return envelopePath_; }
  const QPainterPath& shownPath() const { return shown_.shown(); }
  double lineWidth() const { return 1; }

  using ZVLabeledControl::setValue;
  void setValue(int value, const SynthPath& path) override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void redraw() override;
  void paintControl(QPainter& painter) override;
  /// Takes the focus and passes the press on to what the display sits in.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PatchControllerDisplay::PathFn pathFn_;
  QPainterPath envelopePath_;
  AnimatedPath shown_;
};

/// Several shapes over one map of values, each with its own colours and line style.
class ZVFlexDisplay : public ZVLabeledControl, public ZVDisplayable {
 public:
  struct Layer {
    SynthPath key;
    QPainterPath path;
    PatchControllerDisplay::Color stroke = PatchControllerDisplay::Color::value;
    std::optional<PatchControllerDisplay::Color> fill;
    double lineWidth = 1;
    std::optional<std::vector<double>> dashPattern;
    PatchControllerDisplay::PathFn pathFn;
    std::shared_ptr<AnimatedPath> shown = std::make_shared<AnimatedPath>();
  };

  explicit ZVFlexDisplay(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  /// A second layer under a key takes the place of the first, on top of the others. Drawn at
  /// the next value or layout.
  void addLayer(const SynthPath& key, PatchControllerDisplay::Color stroke,
                std::optional<PatchControllerDisplay::Color> fill, double lineWidth,
                std::optional<std::vector<double>> dashPattern, PatchControllerDisplay::PathFn fn);
  /// In drawing order, lowest first.
  const std::vector<Layer>& layers() const { return layers_; }
  const Layer* layer(const SynthPath& key) const;
  Rgba colorOf(PatchControllerDisplay::Color role) const;

  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void redraw() override;
  void paintControl(QPainter& painter) override;
  /// Takes the focus and passes the press on to what the display sits in.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<Layer> layers_;
};

/// An envelope display for `env`, a flex display with the listed layers for `flex`; no caption
/// and no values yet.
ZVLabeledControl* displayControl(const PatchControllerDisplay& display, QWidget* parent = nullptr);

}  // namespace zv
