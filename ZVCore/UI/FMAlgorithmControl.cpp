/*
 * Lays out operator boxes as a graph and routes the lines between them. A layout pass sizes the
 * boxes for a number of columns, stacks them in rows from the output operators upward, straightens
 * them over their neighbours and packs the branches from the left. The lines are then routed from
 * the resulting frames, so frames must be settled before connections. Box widgets and their
 * unrounded frames are parallel lists indexed by operator number. The TG77 variant keeps the box
 * layout but routes a separate link for each of an operator's two inputs, with an opacity taken
 * from its level.
 */
#include "ZVCore/UI/FMAlgorithmControl.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

namespace {

// A box of the diagram: the operator's editor sits 2 px inside it.
class OpContainer : public ZVLayerView {
 public:
  using ZVLayerView::ZVLayerView;

 protected:
  void resizeEvent(QResizeEvent*) override {
    for (QObject* child : children()) {
      if (auto* view = qobject_cast<QWidget*>(child)) view->setGeometry(rect().adjusted(2, 2, -2, -2));
    }
  }
};

QRect rounded(const QRectF& r) {
  const int x = static_cast<int>(std::lround(r.x())), y = static_cast<int>(std::lround(r.y()));
  return {x, y, static_cast<int>(std::lround(r.right())) - x, static_cast<int>(std::lround(r.bottom())) - y};
}

QPen linePen(const Rgba& color) { return QPen(toQColor(color), 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin); }

}  // namespace

FMAlgorithmControl::FMAlgorithmControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent) {}

// The call order sets the operator number: the first view added becomes operator 0. Container and
// frame are appended together because setOpFrame() indexes both lists while hasOp() checks only
// the frames. The 100 by 100 size merely holds until the next layout.
void FMAlgorithmControl::addOpContainer(QWidget* view) {
  auto* container = new OpContainer(this);
  container->setGeometry(0, 0, 100, 100);
  setCornerRadius(container, 4);
  view->setParent(container);
  view->setGeometry(container->rect().adjusted(2, 2, -2, -2));
  view->show();
  container->show();
  opContainers_.push_back(container);
  opFrames_.emplace_back(0, 0, 100, 100);
  updateColors();
}

void FMAlgorithmControl::setOpFrame(int op, const QRectF& frame) {
  // The exact frame is kept beside the rounded geometry, so later centring and line routing do not
  // pile up rounding errors.
  opFrames_[static_cast<std::size_t>(op)] = frame;
  opContainers_[static_cast<std::size_t>(op)]->setGeometry(rounded(frame));
}

void FMAlgorithmControl::setAlgorithm(const std::optional<DXAlgorithm>& algorithm) {
  algorithm_ = algorithm;
  setNeedsLayout();
}

void FMAlgorithmControl::setReverseLayout(bool reverse) {
  reverseLayout_ = reverse;
  setNeedsLayout();
}

void FMAlgorithmControl::setOpBackgroundColor(const Rgba& color) {
  opBackgroundColor_ = color;
  updateColors();
}

void FMAlgorithmControl::colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) {
  ZVLabeledControl::colorItem(colorGuide, level, clearBackground);
  setOpBackgroundColor(colorGuide.panelBackgroundColor(level));
}

void FMAlgorithmControl::setValue(int value) {
  ZVLabeledControl::setValue(value);
  if (value >= 0 && static_cast<std::size_t>(value) < algorithms_.size()) setAlgorithm(algorithms_[static_cast<std::size_t>(value)]);
}

void FMAlgorithmControl::setValueColor(const Rgba& color) {
  ZVLabeledControl::setValueColor(color);
  update();
}

void FMAlgorithmControl::updateColors() {
  ZVLabeledControl::updateColors();
  for (QWidget* container : opContainers_) {
    setBackgroundColor(container, opBackgroundColor_);
    setBorderColor(container, activeValueColor());
  }
}

void FMAlgorithmControl::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  layoutAlgorithm();
}

// Connections come second because they read the box frames and sizes that layoutOps() sets.
void FMAlgorithmControl::layoutAlgorithm() {
  if (!algorithm_) return;
  layoutOps(algorithm_->opWidth());
  layoutConnections();
  update();
}

// Fits n columns across and algorithm_->opHeight rows down, with a width of at most half the
// control. For W = 300, H = 200, margin 8, four columns and three rows, t is 5, the width is (300
// - 29) / 4 = 67.75 and the height limit is (200 - 13 - 16) / 3 = 57. At proportion 1 the height
// would be 67.75, so 57 applies.
void FMAlgorithmControl::calcOpSizes(int n) {
  if (!algorithm_) return;
  const double W = width(), H = height(), m = opMargin_, r = algorithm_->opHeight, t = m * 0.5 + 1;
  maxOpWidth_ = W * 0.5;
  maxOpHeight_ = r > 0 ? (H - (t + bottomMargin) - m * (r - 1)) / r : 0;
  const double cw = n > 0 ? (W - (t + m * (n - 1))) / n : 0;
  // Where the gaps alone are wider than the frame the boxes have no size left.
  opWidth_ = std::max(0.0, std::min(maxOpWidth_, cw));
  opHeight_ = std::max(0.0, std::min(maxOpHeight_, opWidth_ / opProportion_));
}

// Collects the operators feeding the given layer in first-seen order. One that feeds several
// members is listed once, so it takes a single slot in the row.
std::vector<int> FMAlgorithmControl::nextLayerUp(const std::vector<int>& layer) const {
  std::vector<int> out;
  if (!algorithm_) return out;
  for (int op : layer) {
    if (op < 0 || static_cast<std::size_t>(op) >= algorithm_->ops.size()) continue;
    for (int in : algorithm_->ops[static_cast<std::size_t>(op)].inputs) {
      if (std::find(out.begin(), out.end(), in) == out.end()) out.push_back(in);
    }
  }
  return out;
}

double FMAlgorithmControl::arrange(int n) {
  const DXAlgorithm& algo = *algorithm_;
  const double H = height(), m = opMargin_;
  calcOpSizes(n);
  for (std::size_t k = 0; k < opFrames_.size(); ++k) {
    // Only the size changes here; boxes the algorithm does not reach keep their old top left
    // corner.
    setOpFrame(static_cast<int>(k), QRectF(opFrames_[k].topLeft(), QSizeF(opWidth_, opHeight_)));
  }
  auto centerOf = [&](int op) { return opFrames_[static_cast<std::size_t>(op)].center(); };
  auto place = [&](int op, QPointF c) {
    if (!hasOp(op)) return;
    QRectF f = opFrames_[static_cast<std::size_t>(op)];
    f.moveCenter(c);
    setOpFrame(op, f);
  };
  // Rows from the carriers up.
  std::vector<std::vector<int>> rows;
  std::vector<int> row = algo.outputOps;
  // Centre of the bottom row: with H = 200 and boxes 57 high it is 163.5. The rows above follow at
  // 98.5 and 33.5, which leaves 5 px over the top box.
  double y = H - (opHeight_ * 0.5 + bottomMargin);
  // The operator count bounds the rows of any graph without loops.
  while (!row.empty() && rows.size() <= algo.ops.size()) {
    double x = opWidth_ * 0.5;
    for (int op : row) {
      // An operator reached at two depths is placed twice, and the later, higher row wins.
      place(op, {x, y});
      x += opWidth_ + m;
    }
    rows.push_back(row);
    row = nextLayerUp(row);
    y -= opHeight_ + m;
  }
  // Each operator between what it joins.
  for (const auto& r : rows) {
    // Runs from the bottom row up and moves boxes at once, so each mean sees the positions that
    // earlier steps have already changed.
    for (int op : r) {
      if (!hasOp(op) || static_cast<std::size_t>(op) >= algo.ops.size()) continue;
      const DXOp& o = algo.ops[static_cast<std::size_t>(op)];
      auto mean = [&](const std::vector<int>& ops) {
        double sum = 0;
        for (int k : ops) sum += hasOp(k) ? centerOf(k).x() : 0;
        return sum / static_cast<double>(ops.size());
      };
      const double cy = centerOf(op).y();
      // Several inputs take precedence over several outputs: inputs centred at 30 and 110 put the
      // box at 70. Only x changes, so the rows stay intact.
      if (o.inputs.size() >= 2) place(op, {mean(o.inputs), cy});
      else if (o.outputs.size() >= 2) place(op, {mean(o.outputs), cy});
      else if (o.outputs.size() == 1 && hasOp(o.outputs[0]) && algo.ops[static_cast<std::size_t>(o.outputs[0])].inputs.size() == 1) {
        // A link that is the sole output of one operator and the sole input of the other is drawn
        // straight, by stacking the two boxes.
        place(op, {centerOf(o.outputs[0]).x(), cy});
      }
    }
  }
  // Branches side by side from the left edge.
  double x0 = 0;
  for (const auto& branch : algo.branches) {
    double left = 99999, right = -99999;
    for (int op : branch) {
      if (!hasOp(op)) continue;
      left = std::min(left, opFrames_[static_cast<std::size_t>(op)].left());
      right = std::max(right, opFrames_[static_cast<std::size_t>(op)].right());
    }
    for (int op : branch) {
      // Shifts the whole branch by one offset, which keeps its inner arrangement. A branch from 20
      // to 100 moves left by 20 when x0 is 0, and with margin 8 the next one starts at 88.
      if (hasOp(op)) setOpFrame(op, opFrames_[static_cast<std::size_t>(op)].translated(x0 - left, 0));
    }
    x0 += (right - left) + m;
  }
  return x0;
}

void FMAlgorithmControl::layoutOps(int n) {
  if (!algorithm_) return;
  const double W = width(), m = opMargin_;
  // One more column while too wide, but never more columns than operators: a frame narrower
  // than that keeps the smallest boxes.
  const int most = std::max(n, static_cast<int>(algorithm_->ops.size()));
  // More columns mean narrower boxes, and each try rebuilds the whole arrangement. The first one
  // that fits is kept, or the last one allowed.
  for (int columns = std::max(n, 1);; ++columns) {
    const double x0 = arrange(columns);
    // x0 still holds the margin after the last branch, so that is taken off, along with 4 px of
    // tolerance. With W = 300 and margin 8, branches ending at 303 give x0 = 311, and 311 - 12 =
    // 299 passes.
    if (x0 - (m + 4) <= W || columns >= most) break;
  }
  if (reverseLayout_) {
    double X = 0;
    for (const QRectF& f : opFrames_) X = std::max(X, f.left());
    for (std::size_t k = 0; k < opFrames_.size(); ++k) {
      QRectF f = opFrames_[k];
      // Mirrors the left edges, which is enough because the boxes are equally wide: 0, 75 and 150
      // become 150, 75 and 0.
      f.moveLeft(X - f.left());
      setOpFrame(static_cast<int>(k), f);
    }
  }
}

// Middle of the box's bottom edge, where lines leave. The at() throws for an operator without a
// box, so the callers check hasOp() or stay within the container count.
QPointF FMAlgorithmControl::outputPoint(int op) const {
  const QPointF c = opFrames_.at(static_cast<std::size_t>(op)).center();
  return {c.x(), c.y() + opHeight_ * 0.5};
}

QPointF FMAlgorithmControl::inputPoint(int op) const {
  const QPointF c = opFrames_.at(static_cast<std::size_t>(op)).center();
  return {c.x(), c.y() - opHeight_ * 0.5};
}

void FMAlgorithmControl::layoutConnections() {
  if (!algorithm_) return;
  const double W = width(), H = height(), m = opMargin_;
  connectionsPath_ = {};
  feedbackPath_ = {};
  for (std::size_t i = 0; i < opContainers_.size() && i < algorithm_->ops.size(); ++i) {
    const DXOp& o = algorithm_->ops[i];
    const QPointF out = outputPoint(static_cast<int>(i));
    // Goes down to half way between the two points, across, then down to the target, so the level
    // stretch runs midway between them.
    auto route = [&](QPointF in) {
      const double y = (out.y() + in.y()) * 0.5;
      connectionsPath_.moveTo(out);
      connectionsPath_.lineTo(out.x(), y);
      connectionsPath_.lineTo(in.x(), y);
      connectionsPath_.lineTo(in);
    };
    for (int j : o.outputs) {
      if (hasOp(j)) route(inputPoint(j));
    }
    // An operator without outputs is a carrier, and its line runs to the middle of the bottom
    // edge.
    if (o.outputs.empty()) route({W * 0.5, H});
    if (!o.feedbackOutputs.empty() && hasOp(o.feedbackOutputs.front())) {
      const QPointF f = inputPoint(o.feedbackOutputs.front());
      // Feedback climbs through the middle of the gap right of the box: at width 60 and margin 8
      // that is 34 from the centre, between the box edge at 30 and the next box at 38. Only the
      // first feedback output is drawn.
      const double gx = out.x() + (opWidth_ + m) * 0.5;
      feedbackPath_.moveTo(out);
      feedbackPath_.lineTo(out.x(), out.y() + m * 0.5);
      feedbackPath_.lineTo(gx, out.y() + m * 0.5);
      feedbackPath_.lineTo(gx, f.y() - m * 0.5);
      feedbackPath_.lineTo(f.x(), f.y() - m * 0.5);
      feedbackPath_.lineTo(f);
    }
  }
  update();
}

void FMAlgorithmControl::paintControl(QPainter& painter) {
  // The lines keep the enabled value colour when the control is disabled.
  painter.strokePath(connectionsPath_, linePen(valueColor()));
  painter.strokePath(feedbackPath_, linePen(valueColor()));
}

// ---- TG77AlgorithmControl ----

TG77AlgorithmControl::TG77AlgorithmControl(const std::optional<std::string>& label, QWidget* parent)
    : FMAlgorithmControl(label, parent) {}

void TG77AlgorithmControl::setFeedbackSource(int bus, int op) {
  if (bus < 0 || bus > 2 || op < 0 || op >= opCount) return;
  feedbackSources_[static_cast<std::size_t>(bus)] = op;
  for (int a = 0; a < opCount; ++a) {
    for (int n = 0; n < 2; ++n) {
      // Input codes 6 to 8 stand for buses 0 to 2, so only the links that read this bus need a new
      // path.
      if (input(a, n) == bus + 6) updateInputPath(a, n);
    }
  }
}

void TG77AlgorithmControl::setInput(int op, int n, int source) {
  if (!inTable(op, n)) return;
  // The code is stored unchecked; updateInputPath() hides the link for a code it does not route.
  inputs_[static_cast<std::size_t>(op)][static_cast<std::size_t>(n)] = source;
  updateInputPath(op, n);
}

void TG77AlgorithmControl::setLevel(int level, int op, int n) {
  if (!inTable(op, n)) return;
  levels_[static_cast<std::size_t>(op)][static_cast<std::size_t>(n)] = std::clamp(level, 0, 7);
  // A level affects only the opacity at paint time, so the path stays as it is.
  update();
}

// The two inputs enter a quarter of the width either side of the centre, so a box 60 wide takes
// them 15 px left and right of it.
QPointF TG77AlgorithmControl::inputPoint(int op, int n) const {
  const QPointF c = opFrame(op).center();
  return {c.x() + (n == 0 ? -0.25 : 0.25) * opWidth(), c.y() - opHeight() * 0.5};
}

void TG77AlgorithmControl::addLink(QPainterPath& path, int from, int to, int n) const {
  const double m = opMargin();
  const QPointF o = outputPoint(from), i = inputPoint(to, n);
  path.moveTo(o);
  path.lineTo(o.x(), o.y() + m * 0.5);
  // y grows downward, so a target below is reached directly. Any other target, the source itself
  // included, is reached by going up through the gap at the source's right and entering from
  // above.
  if (i.y() > o.y()) {
    path.lineTo(i.x(), o.y() + m * 0.5);
  } else {
    const double gx = o.x() + (opWidth() + m) * 0.5;
    path.lineTo(gx, o.y() + m * 0.5);
    path.lineTo(gx, i.y() - m * 0.5);
    path.lineTo(i.x(), i.y() - m * 0.5);
  }
  path.lineTo(i);
}

// Rebuilds one link from its source code, the algorithm and the box frames, so it must run again
// whenever one of these changes. Codes 6 to 8 take their operator from a feedback bus; a bus still
// at -1 fails hasOp() and leaves the link hidden.
void TG77AlgorithmControl::updateInputPath(int a, int n) {
  if (!algorithm() || !inTable(a, n)) return;
  Link& link = links_[static_cast<std::size_t>(a)][static_cast<std::size_t>(n)];
  ++link.redraws;
  link.path = {};
  const int k = input(a, n);
  const auto& ops = algorithm()->ops;
  if ((k == 1 || k == 3 || k == 4 || k == 5 || k == 9) && static_cast<std::size_t>(a) < ops.size()) {
    const DXOp& o = ops[static_cast<std::size_t>(a)];
    if (n == 0) {
      if (auto from = o.input(0); from && hasOp(*from)) addLink(link.path, *from, a, 0);
    } else {
      // The second input gathers all the algorithm's inputs after the first, up to the first index
      // that yields none, so one link may hold several lines.
      for (int p = 1; auto from = o.input(p); ++p) {
        if (hasOp(*from)) addLink(link.path, *from, a, 1);
      }
    }
  } else if (k >= 6 && k <= 8) {
    const int s = feedbackSources_[static_cast<std::size_t>(k - 6)];
    if (hasOp(s)) addLink(link.path, s, a, n);
  }
  // A link with nothing to draw shows nothing, rather than what it showed before.
  link.hidden = link.path.isEmpty();
  update();
}

void TG77AlgorithmControl::layoutConnections() {
  if (!algorithm()) return;
  const double W = width(), H = height();
  connectionsPath_ = {};
  // Stays empty here, since feedback is drawn as input links; the base paintControl() still
  // strokes it.
  feedbackPath_ = {};
  const auto& ops = algorithm()->ops;
  for (std::size_t i = 0; i < opContainers().size() && i < ops.size(); ++i) {
    if (!ops[i].outputs.empty()) continue;
    const QPointF o = outputPoint(static_cast<int>(i));
    const double y = (o.y() + H) * 0.5;
    connectionsPath_.moveTo(o);
    connectionsPath_.lineTo(o.x(), y);
    connectionsPath_.lineTo(W * 0.5, y);
    connectionsPath_.lineTo(W * 0.5, H);
  }
  // The boxes may have moved, so all twelve links are routed again.
  for (int a = 0; a < opCount; ++a) {
    for (int n = 0; n < 2; ++n) updateInputPath(a, n);
  }
  update();
}

void TG77AlgorithmControl::paintControl(QPainter& painter) {
  FMAlgorithmControl::paintControl(painter);
  const Rgba tint = valueColor().tinted(0.2);
  for (int a = 0; a < opCount; ++a) {
    for (int n = 0; n < 2; ++n) {
      const Link& link = links_[static_cast<std::size_t>(a)][static_cast<std::size_t>(n)];
      if (link.hidden) continue;
      // Level 7 draws the link at full strength and level 0 makes it invisible, though it is not
      // marked hidden.
      painter.setOpacity(inputOpacity(a, n));
      painter.strokePath(link.path, linePen(tint));
    }
  }
  // The painter keeps its opacity, so it is reset for whatever is drawn next.
  painter.setOpacity(1);
}

}  // namespace zv
