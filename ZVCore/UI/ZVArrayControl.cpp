/*
 * Keeps a list of integers, paints the visible ones as a step graph and lets the mouse redraw,
 * smooth, randomize, shift or scale them. A press runs beginEdit, which copies the values and
 * notes the starting point; moves run dragEdit, and the release runs endEdit, which sends the
 * action. One transform maps (index, value) to pixels and its counterpart maps the pointer back,
 * so a change of size, range or visible count must go through updateTransforms. The paths are
 * cached in pixels, so new values show only after updateArrayPath.
 */
#include "ZVCore/UI/ZVArrayControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ZVAPI/Vocabulary/Random.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

namespace {

// Halves away from zero.
int R(double x) { return static_cast<int>(std::round(x)); }
int Rf(float x) { return static_cast<int>(std::round(x)); }

}  // namespace

std::optional<ZVArrayControl::Mode> ZVArrayControl::modeFromRaw(int raw) {
  if (raw < 0 || raw > 6) return std::nullopt;
  return static_cast<Mode>(raw);
}

ZVArrayControl::ZVArrayControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent),
      maxLabel_(new ZVLabel(this)),
      minLabel_(new ZVLabel(this)),
      editLabel_(new ZVLabel(this)) {
  setCornerRadius(this, 2);
  // The labels lie over the graph, so they let the mouse through and a drag can start on top of
  // them.
  for (ZVLabel* l : {maxLabel_, minLabel_, editLabel_}) {
    l->setFont(systemFont(13, true));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  editLabel_->setGeometry(4, 4, 60, 19);
  editLabel_->setTextAlignment(Qt::AlignHCenter);
  editLabel_->hide();
  updateRangeLabels();
  ZVArrayControl::updateColors();
}

void ZVArrayControl::setCount(int n) {
  values_.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  setVisibleCount(count());
}

void ZVArrayControl::setVisibleCount(int n) {
  visibleCount_ = std::clamp(n, 0, count());
  updateTransforms();
  // With none visible nothing is drawn.
  if (visibleCount_ < 1) {
    // updateTransforms returned early without rebuilding the paths, so the old graph would go on
    // being painted.
    gridPath_ = {};
    arrayPath_ = {};
    update();
  }
}

void ZVArrayControl::setRange(ClosedRange<int> range) {
  range_ = range;
  updateRangeLabels();
  // The vertical mapping follows the range at once.
  updateTransforms();
}

void ZVArrayControl::setValueFormatter(ValueFormatter formatter) {
  valueFormatter_ = std::move(formatter);
  updateRangeLabels();
}

int ZVArrayControl::operator[](int index) const {
  return index >= 0 && index < count() ? values_[static_cast<std::size_t>(index)] : 0;
}

// Stores the value as given and redraws, but sends no action; a value outside the range is drawn
// past the edge and clipped.
void ZVArrayControl::setValueAt(int index, int value) {
  if (index < 0 || index >= count()) return;
  values_[static_cast<std::size_t>(index)] = value;
  updateArrayPath();
}

void ZVArrayControl::setValue(int value, const SynthPath& path) {
  if (path != SynthPath{SynthPathItem(SynthPathWord::active)}) return;
  // A number that fits no count shows everything: with 32 values, 16 shows 16, while 0 or 40 shows
  // all 32.
  setVisibleCount(value >= 1 && value <= count() ? value : count());
}

std::string ZVArrayControl::text(int value) const { return valueFormatter_ ? valueFormatter_(value) : std::to_string(value); }

void ZVArrayControl::updateRangeLabels() {
  minLabel_->setText(text(range_.lo));
  maxLabel_->setText(text(range_.hi));
}

int ZVArrayControl::limited(double value) const {
  return static_cast<int>(std::clamp(value, static_cast<double>(range_.lo), static_cast<double>(range_.hi)));
}

void ZVArrayControl::updateTransforms() {
  const int vc = visibleCount_;
  if (vc < 1) return;
  const double W = width(), H = height();
  const double lo = range_.lo, hi = range_.hi;
  // Equal bounds have no height: everything lies on the bottom edge.
  const double sy = hi > lo ? -H / (hi - lo) : 0;
  // The vertical scale is negative because pixels grow downwards: lo lands on y = H and hi on y =
  // 0. With 16 cells in 160 px a cell is 10 px wide.
  toView_ = QTransform(W / vc, 0, 0, sy, 0, H - sy * lo);
  // Without height every point reads as the lower bound.
  fromView_ = hi > lo && W > 0 ? toView_.inverted() : QTransform(W > 0 ? vc / W : 0, 0, 0, 0, 0, lo);
  updateGridPath();
  updateArrayPath();
}

void ZVArrayControl::updateGridPath() {
  const int vc = visibleCount_;
  if (vc <= 0) return;
  QPainterPath path;
  // The spacing rounds up to whole cells: 16 cells give a line every 2, and 20 give one every 3,
  // whose seventh line, at 21, falls outside the view and is clipped.
  const int s = (vc + 7) / 8;
  for (int k = 1; k <= 7; ++k) {
    path.moveTo(k * s, range_.hi);
    path.lineTo(k * s, range_.lo);
  }
  path.moveTo(0, 0);
  path.lineTo(vc, 0);
  gridPath_ = toView_.map(path);
  update();
}

// Each value is a flat step one cell wide. Values 5 and 3 give (-2,0), (0,5), (1,5), (1,3), (2,3),
// (3,0): the slanted ends lie outside the view, and filling closes the shape along value 0.
void ZVArrayControl::updateArrayPath() {
  const int vc = visibleCount_;
  if (vc <= 0) return;
  QPainterPath path;
  path.moveTo(-2, 0);
  path.lineTo(0, values_[0]);
  for (int i = 0; i < vc; ++i) {
    path.lineTo(i + 1, values_[static_cast<std::size_t>(i)]);
    if (i + 1 < vc) path.lineTo(i + 1, values_[static_cast<std::size_t>(i + 1)]);
  }
  path.lineTo(vc + 1, 0);
  arrayPath_ = toView_.map(path);
  update();
}

ZVArrayControl::DataSet ZVArrayControl::dataSet(QPointF p) const {
  const QPointF q = fromView_.map(p);
  // A pointer dragged outside the control still edits the nearest end cell. With 10 px cells, x =
  // 37 gives index 3 and x = -5 gives 0.
  const int index = std::clamp(static_cast<int>(std::trunc(q.x())), 0, std::max(visibleCount_ - 1, 0));
  return {index, limited(R(q.y()))};
}

void ZVArrayControl::showEditValue(int value, QPointF p) {
  const double y = p.y() - 10;
  // The number floats 10 px above the pointer; near the top edge it moves 20 px to the side
  // instead.
  setCenter(editLabel_, y >= 10 ? QPointF(p.x(), y) : QPointF(p.x() + 20, 10));
  editLabel_->setText(text(value));
}

// Sets cell i and fills the cells between it and the last point, so a fast drag leaves no gaps.
// From (2, 10) to (5, 40), cells 3 and 4 become 20 and 30. The point with the lower index comes
// first, so drags to the left work too.
void ZVArrayControl::drawPen(int i, int v) {
  values_[static_cast<std::size_t>(i)] = v;
  const auto [a, va] = lastDataSet_.first <= i ? lastDataSet_ : DataSet{i, v};
  const auto [b, vb] = lastDataSet_.first <= i ? DataSet{i, v} : lastDataSet_;
  const int n = b - a;
  for (int k = 1; k < n; ++k) {
    values_[static_cast<std::size_t>(a + k)] = va + Rf(static_cast<float>(k) / static_cast<float>(n) * static_cast<float>(vb - va));
  }
}

void ZVArrayControl::drawLine(int i, int v) {
  // Starting again from the values at the press removes the line drawn by the previous move.
  // drawPen starts from lastDataSet_, so the line's start stands in for it during the call.
  values_ = undoValues_;
  const DataSet last = lastDataSet_;
  lastDataSet_ = lineStartDataSet_;
  drawPen(i, v);
  lastDataSet_ = last;
}

void ZVArrayControl::smoothValues(int i) {
  const int vc = visibleCount_;
  // Averages read this copy; otherwise a cell would be mixed with its already smoothed neighbour.
  // The ends wrap round, so cell 0 also takes in the last visible cell. Neighbours 10, 40, 10 give
  // 20.
  const std::vector<int> o = values_;
  auto at = [&](int j) { return static_cast<float>(o[static_cast<std::size_t>((j + vc) % vc)]); };
  for (int j = std::min(lastDataSet_.first, i); j <= std::max(lastDataSet_.first, i); ++j) {
    const float w = 0.3333f;
    values_[static_cast<std::size_t>(j)] = Rf(w * at(j - 1) + w * at(j) + w * at(j + 1));
  }
}

void ZVArrayControl::scaleValues(double y) {
  // Dragging up 50 px multiplies by 1.5 and down 100 px gives 0. Scaling the copy made at the
  // press keeps rounding and limiting from adding up over the moves.
  const double f = (scaleStart_ - y) / 100 + 1;
  for (int j = 0; j < visibleCount_; ++j) values_[static_cast<std::size_t>(j)] = limited(R(undoValues_[static_cast<std::size_t>(j)] * f));
}

void ZVArrayControl::beginEdit(QPointF p) {
  editing_ = true;
  const auto [i, v] = dataSet(p);
  // Must come before the switch: with the last point on the pressed cell, drawPen and smoothValues
  // touch only that cell.
  lastDataSet_ = {i, v};
  undoValues_ = values_;
  showEditValue(v, p);
  editLabel_->show();
  // Without visible cells index 0 stands for no shown value. The edit still counts as begun, so
  // the release sends the action.
  if (visibleCount_ < 1) return;
  switch (mode_) {
    case Mode::pen: drawPen(i, v); break;
    case Mode::line: lineStartDataSet_ = {i, v}; break;
    case Mode::smooth: smoothValues(i); break;
    case Mode::randomize: break;
    case Mode::shiftX: shiftStart_ = i; break;
    case Mode::shiftY: shiftStart_ = v; break;
    case Mode::scaleY: scaleStart_ = p.y(); break;
  }
  updateArrayPath();
}

void ZVArrayControl::dragEdit(QPointF p) {
  if (!editing_) return;
  const auto [i, v] = dataSet(p);
  showEditValue(v, p);
  const int vc = visibleCount_;
  if (vc >= 1) {
    switch (mode_) {
      case Mode::pen: drawPen(i, v); break;
      case Mode::line: drawLine(i, v); break;
      case Mode::smooth: smoothValues(i); break;
      case Mode::randomize: {
        // The largest change is 7% of the span: for 0 to 127, u is 9, randomUniform gets 19, and
        // subtracting u centres the result on no change.
        const int u = Rf(0.07f * static_cast<float>(range_.hi - range_.lo));
        for (int j = std::min(lastDataSet_.first, i); j <= std::max(lastDataSet_.first, i); ++j) {
          const int r = static_cast<int>(randomUniform(static_cast<std::uint32_t>(2 * u + 1)));
          values_[static_cast<std::size_t>(j)] = limited(values_[static_cast<std::size_t>(j)] + r - u);
        }
        break;
      }
      case Mode::shiftX:
        for (int j = 0; j < vc; ++j) {
          // The values rotate within the visible cells. Pressed at 3 and dragged to 5, cell 5
          // shows the old cell 3 and cell 0 of 16 the old cell 14; adding vc handles the negative
          // remainder.
          values_[static_cast<std::size_t>(j)] = undoValues_[static_cast<std::size_t>(((j + shiftStart_ - i) % vc + vc) % vc)];
        }
        break;
      case Mode::shiftY:
        // Offsets apply to the values at the press, so those held at a bound regain their shape
        // when the pointer comes back.
        for (int j = 0; j < vc; ++j) values_[static_cast<std::size_t>(j)] = limited(undoValues_[static_cast<std::size_t>(j)] + (v - shiftStart_));
        break;
      case Mode::scaleY: scaleValues(p.y()); break;
    }
    updateArrayPath();
  }
  // Updated last, since the modes above need the previous point to cover the cells between two
  // moves.
  lastDataSet_ = {i, v};
}

void ZVArrayControl::endEdit() {
  // A press in learn mode or while disabled begins no edit, so its release must send nothing.
  if (!editing_) return;
  editing_ = false;
  editLabel_->hide();
  sendAction();
}

void ZVArrayControl::mousePressEvent(QMouseEvent* event) {
  // In learn mode a press chooses the control for a binding and leaves its values alone.
  if (midiLearnOn()) {
    ZVLabeledControl::mousePressEvent(event);
    return;
  }
  if (!isEnabled()) return;
  event->accept();
  beginEdit(event->position());
}

void ZVArrayControl::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) dragEdit(event->position());
}

void ZVArrayControl::mouseReleaseEvent(QMouseEvent*) { endEdit(); }

void ZVArrayControl::updateColors() {
  ZVLabeledControl::updateColors();
  const auto background = controlBackgroundColor();
  // Without a background colour the grid is not painted and the range labels keep the colour they
  // had.
  gridColor_ = background ? std::optional<Rgba>(background->tinted(0.2)) : std::nullopt;
  if (gridColor_) {
    minLabel_->setTextColor(*gridColor_);
    maxLabel_->setTextColor(*gridColor_);
  }
  editLabel_->setTextColor(activeLabelColor());
  update();
}

void ZVArrayControl::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  maxLabel_->setGeometry(4, 4, 60, 19);
  minLabel_->setGeometry(4, height() - 23, 60, 19);
  // The mapping depends on the size, so each layout rebuilds it along with both paths.
  updateTransforms();
}

void ZVArrayControl::paintControl(QPainter& painter) {
  painter.setClipRect(rect());
  if (gridColor_) painter.strokePath(gridPath_, QPen(toQColor(*gridColor_), 1));
  if (arrayPath_.isEmpty()) return;
  const Rgba c = activeValueColor();
  painter.fillPath(arrayPath_, toQColor(Rgba{c.r, c.g, c.b, 0.5}));
  painter.strokePath(arrayPath_, QPen(toQColor(c), 2));
}

}  // namespace zv
