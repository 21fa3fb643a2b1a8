/*
 * Options are drawn as cells, and a press or drag moves the selected cell while the value stays;
 * the release writes the value from that cell and sends the change, or puts the selection back
 * when no cell is selected. The options' values, texts and cells lie in lists with a common index,
 * and the selection is such an index. Geometry is worked out in layout and colours in
 * updateColors, and painting only reads both. The note grid replaces the colouring alone, and the
 * last class puts a caption with a grid.
 */
#include "ZVCore/UI/ZVGridSelectControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVGridSelectControl::ZVGridSelectControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent) {
  ZVGridSelectControl::updateColors();
}

void ZVGridSelectControl::setColumnCount(int count) {
  columnCount_ = std::max(1, count);
  setNeedsLayout();
}

int ZVGridSelectControl::rowCount() const {
  const int n = static_cast<int>(options_.size());
  // Rounded up so that a partly filled last row counts: 10 options in 4 columns give 2 + 1 = 3
  // rows.
  return n / columnCount_ + (n % columnCount_ != 0 ? 1 : 0);
}

void ZVGridSelectControl::setFontSize(double size) {
  fontSize_ = size;
  setNeedsLayout();
}

double ZVGridSelectControl::gridHeight() const {
  const double label = preferredLabelHeight();
  // The label takes its own height and a gap of 5: height 120 with a label of 15 leaves 100. In a
  // very low control the result can fall below 0, which checkTouch tests for.
  return label > 0 ? height() - (label + 5) : height();
}

QSizeF ZVGridSelectControl::optionLabelSize() const {
  const int rows = rowCount();
  return {static_cast<double>(width()) / columnCount_, rows > 0 ? gridHeight() / rows : 0};
}

void ZVGridSelectControl::setOptions(const OptionsMap& options) {
  options_ = options;
  sortedOptionKeys_.clear();
  sortedValues_.clear();
  cells_.clear();
  for (const auto& [v, text] : options_) {
    sortedValues_.push_back(v);
    sortedOptionKeys_.push_back(text);
    cells_.push_back(Cell{.text = text});
  }
  ++cellRebuilds_;
  updateSelectedLabel();
  // Needed although the selection step above may have coloured already: it does so only when the
  // selected index changes, and the new cells have no colours yet.
  updateColors();
  setNeedsLayout();
  updateAccessibility();
}

void ZVGridSelectControl::setValue(int v) {
  ZVLabeledControl::setValue(v);
  updateSelectedLabel();
  updateAccessibility();
}

void ZVGridSelectControl::setSelectedLabelIndex(std::optional<int> index) {
  const bool changed = index != selected_;
  selected_ = index;
  if (changed) updateColors();
}

void ZVGridSelectControl::updateSelectedLabel() {
  // By position of the value itself, so options that share a text keep their own cells.
  const auto it = std::find(sortedValues_.begin(), sortedValues_.end(), value());
  setSelectedLabelIndex(it == sortedValues_.end() ? std::nullopt : std::optional<int>(static_cast<int>(it - sortedValues_.begin())));
}

Rgba ZVGridSelectControl::resolveKnockoutColor() const {
  for (const QWidget* view = this; view; view = view->parentWidget()) {
    // The control's own background is tried first, and any alpha above 0 counts, not only a full
    // one.
    if (const auto color = backgroundColor(view); color && color->a > 0) return *color;
  }
  return activeValueBackgroundColor();
}

void ZVGridSelectControl::updateColors() {
  ZVLabeledControl::updateColors();
  gridLineColor_ = activeValueColor();
  gridBorderColor_ = activeValueColor();
  const std::optional<Rgba> background = controlBackgroundColor();
  for (Cell& cell : cells_) {
    cell.textColor = activeValueColor();
    cell.backgroundColor = background;
  }
  const Rgba k = resolveKnockoutColor();
  knockout_ = k;
  if (selected_ && *selected_ >= 0 && *selected_ < static_cast<int>(cells_.size())) {
    cells_[*selected_].textColor = k;
    cells_[*selected_].backgroundColor = activeValueColor();
  }
  update();
}

void ZVGridSelectControl::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  const Rgba k = resolveKnockoutColor();
  // The background behind the control may have changed since the cells were coloured, so layout
  // compares it with the colour last used and recolours on a difference.
  if (!knockout_ || *knockout_ != k) updateColors();
  const double w = width(), gh = gridHeight();
  gridFrame_ = QRectF(0, height() - gh, w, gh);
  const QSizeF cell = optionLabelSize();
  QPainterPath path;
  if (columnCount_ >= 2) {
    // Only inner lines: 4 columns over a width of 200 give lines at 50, 100 and 150. The outer
    // edge is left to the border.
    for (int i = 1; i < columnCount_; ++i) {
      path.moveTo(i * cell.width(), 0);
      path.lineTo(i * cell.width(), gh);
    }
  }
  if (rowCount() >= 2) {
    for (int j = 1; j < rowCount(); ++j) {
      path.moveTo(0, j * cell.height());
      path.lineTo(w, j * cell.height());
    }
  }
  gridPath_ = path;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const int r = static_cast<int>(i) / columnCount_, c = static_cast<int>(i) % columnCount_;
    cells_[i].background = QRectF(c * cell.width(), r * cell.height(), cell.width(), cell.height());
    cells_[i].textFrame =
        QRectF(c * cell.width(), r * cell.height() + (cell.height() - (fontSize_ + 2)) / 2, cell.width(), fontSize_ + 2);
  }
  update();
}

void ZVGridSelectControl::checkTouch(QPointF point) {
  const int rows = rowCount();
  // Rows are counted over the grid below the label, where the cells are.
  const double gy = point.y() - gridFrame_.top();
  const double gh = gridHeight();
  if (rows == 0 || width() <= 0 || gh <= 0) {
    setSelectedLabelIndex(std::nullopt);
    return;
  }
  // With width 200 and 4 columns, x 130 gives 2.6 and so column 2; 40 down a grid 100 high with 3
  // rows gives 1.2 and so row 1. The index is then 1 * 4 + 2 = 6.
  const long long column = static_cast<long long>(std::trunc(point.x() / width() * columnCount_));
  const long long row = static_cast<long long>(std::trunc(gy / gh * rows));
  const long long index = row * columnCount_ + column;
  // An index in the empty rest of the last row selects nothing: 11 with 10 options.
  setSelectedLabelIndex(index >= 0 && index < static_cast<long long>(cells_.size()) ? std::optional<int>(static_cast<int>(index))
                                                                                     : std::nullopt);
}

void ZVGridSelectControl::mousePressEvent(QMouseEvent* event) {
  // A disabled grid takes no presses.
  if (!isEnabled()) return;
  pressed_ = true;
  checkTouch(event->position());
}

void ZVGridSelectControl::mouseMoveEvent(QMouseEvent* event) {
  if (!isEnabled() || !pressed_) return;
  checkTouch(event->position());
}

void ZVGridSelectControl::mouseReleaseEvent(QMouseEvent*) {
  if (!pressed_) return;
  pressed_ = false;
  if (selected_ && *selected_ >= 0 && *selected_ < static_cast<int>(sortedValues_.size())) {
    // By position: the cell's own value, whatever other option shares its text.
    const int before = value();
    setValue(sortedValues_[static_cast<std::size_t>(*selected_)]);
    // Compared with what setValue really stored. A release on the cell of the current value still
    // gets here, with false.
    sendChange(value() != before);
    return;
  }
  // Released with no cell selected: the preview goes back to the cell of the unchanged value and
  // nothing is sent.
  updateSelectedLabel();
}

void ZVGridSelectControl::paintControl(QPainter& painter) {
  painter.save();
  painter.translate(gridFrame_.topLeft());
  const QRectF bounds(QPointF(), gridFrame_.size());
  QPainterPath clip;
  clip.addRoundedRect(bounds, 3, 3);
  painter.setClipPath(clip);
  QFont font = systemFont(fontSize_);
  painter.setFont(font);
  for (const Cell& cell : cells_) {
    if (cell.backgroundColor) painter.fillRect(cell.background, toQColor(*cell.backgroundColor));
    painter.setPen(toQColor(cell.textColor));
    painter.drawText(cell.textFrame, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(cell.text));
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.strokePath(gridPath_, QPen(toQColor(gridLineColor_), 1));
  // Half of the border's line lies outside the rounded clip, so the clip goes off before the
  // border is drawn.
  painter.setClipping(false);
  painter.setRenderHint(QPainter::Antialiasing);
  if (gridBorderColor_) painter.strokePath(clip, QPen(toQColor(*gridBorderColor_), 1));
  painter.restore();
  if (outerBorderColor_) {
    painter.setPen(QPen(toQColor(*outerBorderColor_), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

// ---- RURONoteSelectControl ----

void RURONoteSelectControl::updateColors() {
  const Rgba value = activeValueColor();
  const Rgba light = value.tinted(0.85), dark = value.darkened(0.75);
  labelView()->setTextColor(activeLabelColor());
  gridLineColor_ = value;
  outerBorderColor_ = light;
  std::vector<Cell>& all = mutableCells();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Counted by position in the grid, not by the option's value: cell 13 gives 1 and so gets the
    // dark background.
    const int note = static_cast<int>(i % 12);
    const bool sharp = note == 1 || note == 3 || note == 6 || note == 8 || note == 10;
    all[i].textColor = sharp ? light : dark;
    all[i].backgroundColor = sharp ? dark : light;
  }
  const auto selected = selectedLabelIndex();
  if (selected && *selected >= 0 && *selected < static_cast<int>(all.size())) {
    all[*selected].textColor = dark;
    all[*selected].backgroundColor = value;
  }
  // The base's updateColors is not called here, so the colour is recorded by hand; otherwise, once
  // the background had changed, layoutSubviews would recolour at each layout.
  setAppliedKnockoutColor(resolveKnockoutColor());
  update();
}

// ---- LabeledGridSelectControl ----

LabeledGridSelectControl::LabeledGridSelectControl(const std::optional<std::string>& label, QWidget* parent)
    : QWidget(parent), label_(new ZVLabel(this)), gridControl_(new ZVGridSelectControl("", this)) {
  label_->setText(label);
  // No options are set yet, so this selects no cell; a later setOptions selects the cell whose
  // value is 0, if there is one.
  gridControl_->setValue(0);
  initLabeledLayout(*label_, *gridControl_);
}

void LabeledGridSelectControl::resizeEvent(QResizeEvent*) { layoutLabeledView(*this, *label_, *gridControl_); }

}  // namespace zv
