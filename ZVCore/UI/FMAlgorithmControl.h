#pragma once

#include <QPainterPath>
#include <QRectF>
#include <array>
#include <optional>
#include <vector>

#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

/// An FM algorithm as rows of operator boxes, carriers at the bottom, each box holding its
/// operator's editor; modulation, carrier and feedback lines run under the boxes.
class FMAlgorithmControl : public ZVLabeledControl {
 public:
  explicit FMAlgorithmControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  /// The boxes, by operator number.
  const std::vector<QWidget*>& opContainers() const { return opContainers_; }
  /// Puts the view 2 px inside a new box.
  void addOpContainer(QWidget* view);
  /// A box's frame as the diagram computed it (the widget's geometry is this, rounded).
  QRectF opFrame(int op) const { return opFrames_.at(static_cast<std::size_t>(op)); }

  const std::vector<DXAlgorithm>& algorithms() const { return algorithms_; }
  /// Takes effect when the value is set next.
  void setAlgorithms(std::vector<DXAlgorithm> algorithms) { algorithms_ = std::move(algorithms); }
  const std::optional<DXAlgorithm>& algorithm() const { return algorithm_; }
  void setAlgorithm(const std::optional<DXAlgorithm>& algorithm);
  bool reverseLayout() const { return reverseLayout_; }
  void setReverseLayout(bool reverse);
  const Rgba& opBackgroundColor() const { return opBackgroundColor_; }
  void setOpBackgroundColor(const Rgba& color);
  /// As any control, and the boxes take the panel's background (never clear).
  void colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) override;
  double opWidth() const { return opWidth_; }
  double opHeight() const { return opHeight_; }
  double opMargin() const { return opMargin_; }
  void setOpMargin(double margin) { opMargin_ = margin; }
  double opProportion() const { return opProportion_; }
  void setOpProportion(double proportion) { opProportion_ = proportion; }
  double maxOpWidth() const { return maxOpWidth_; }
  double maxOpHeight() const { return maxOpHeight_; }
  static constexpr double bottomMargin = 8;

  using ZVLabeledControl::setValue;
  /// A number in the list selects that algorithm; any other changes nothing.
  void setValue(int value) override;
  void setValueColor(const Rgba& color) override;
  void updateColors() override;
  void layoutSubviews() override;

  void layoutAlgorithm();
  void calcOpSizes(int algoOpWidth);
  void layoutOps(int algoOpWidth);
  std::vector<int> nextLayerUp(const std::vector<int>& layer) const;
  virtual void layoutConnections();
  QPointF outputPoint(int op) const;
  QPointF inputPoint(int op) const;

  const QPainterPath& connectionsPath() const { return connectionsPath_; }
  const QPainterPath& feedbackPath() const { return feedbackPath_; }

 protected:
  void paintControl(QPainter& painter) override;
  /// Arranges the boxes for n columns; answers the width the branches take.
  double arrange(int algoOpWidth);
  void setOpFrame(int op, const QRectF& frame);
  bool hasOp(int op) const { return op >= 0 && static_cast<std::size_t>(op) < opFrames_.size(); }

  QPainterPath connectionsPath_;
  QPainterPath feedbackPath_;

 private:
  std::vector<QWidget*> opContainers_;
  std::vector<QRectF> opFrames_;
  std::vector<DXAlgorithm> algorithms_;
  std::optional<DXAlgorithm> algorithm_;
  double opWidth_ = 0, opHeight_ = 0, opMargin_ = 8, opProportion_ = 1, maxOpWidth_ = 0, maxOpHeight_ = 0;
  bool reverseLayout_ = false;
  Rgba opBackgroundColor_{0, 0, 1, 1};
};

/// The diagram of an instrument whose operators have two inputs, each with its own source and
/// level, and three feedback buses any operator can feed.
class TG77AlgorithmControl : public FMAlgorithmControl {
 public:
  static constexpr int opCount = 6;
  explicit TG77AlgorithmControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  const std::array<int, 3>& feedbackSources() const { return feedbackSources_; }
  int input(int op, int input) const { return inputs_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)]; }
  int level(int op, int input) const { return levels_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)]; }
  const QPainterPath& inputPath(int op, int input) const { return links_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)].path; }
  bool inputHidden(int op, int input) const { return links_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)].hidden; }
  double inputOpacity(int op, int input) const { return levels_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)] / 7.0; }
  /// How many times an input's link was redrawn.
  int redrawCount(int op, int input) const { return links_[static_cast<std::size_t>(op)][static_cast<std::size_t>(input)].redraws; }

  /// Numbers outside the tables (six operators, two inputs, three buses) are ignored.
  void setFeedbackSource(int bus, int op);
  void setInput(int op, int input, int source);
  void setLevel(int level, int op, int input);
  void updateInputPath(int op, int input);
  void addLink(QPainterPath& path, int from, int to, int input) const;
  QPointF inputPoint(int op, int input) const;
  using FMAlgorithmControl::inputPoint;

  void layoutConnections() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  struct Link {
    QPainterPath path;
    bool hidden = true;
    int redraws = 0;
  };
  static bool inTable(int op, int input) { return op >= 0 && op < opCount && input >= 0 && input < 2; }
  std::array<int, 3> feedbackSources_{-1, -1, -1};
  std::array<std::array<int, 2>, opCount> inputs_{};
  std::array<std::array<int, 2>, opCount> levels_{};
  std::array<std::array<Link, 2>, opCount> links_{};
};

}  // namespace zv
