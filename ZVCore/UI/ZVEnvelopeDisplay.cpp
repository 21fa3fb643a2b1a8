/*
 * Numbers stored by parameter path become shapes on screen. Writing one calls redraw, which runs
 * the path function over the whole map in unit coordinates, maps the result into the area below
 * the title and gives it to an AnimatedPath; painting reads only what that currently shows. A
 * layout runs the same redraw, since the area depends on the control's size. Setting a path
 * function or adding a layer computes no path by itself, so a value or a layout has to follow
 * before the new shape appears.
 */
#include "ZVCore/UI/ZVEnvelopeDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

using Display = PatchControllerDisplay;

namespace {

QPointF qp(DisplayPoint p) { return {p.x, p.y}; }

// A path between two paths of the same elements, a fraction t of the way.
QPainterPath between(const QPainterPath& from, const QPainterPath& to, double t) {
  // Element types come from the target and only positions are rewritten, so both paths must have
  // passed sameElements. With t 0.25 a point going from x 10 to x 30 stands at 15.
  QPainterPath out = to;
  for (int k = 0; k < to.elementCount(); ++k) {
    const auto a = from.elementAt(k), b = to.elementAt(k);
    out.setElementPositionAt(k, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  return out;
}

bool sameElements(const QPainterPath& a, const QPainterPath& b) {
  // Two empty paths count as different, which makes setPath jump instead of running an animation
  // with no points to move.
  if (a.elementCount() != b.elementCount() || a.isEmpty()) return false;
  for (int k = 0; k < a.elementCount(); ++k) {
    if (a.elementAt(k).type != b.elementAt(k).type) return false;
  }
  return true;
}

QPen strokePen(const Rgba& color, double width, const std::optional<std::vector<double>>& dashes = std::nullopt) {
  QPen pen(toQColor(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  if (dashes && !dashes->empty() && width > 0) {
    // Qt counts dash lengths in pen widths.
    QList<qreal> pattern;
    // Dashes of 4 and 2 with width 2 become 2 and 1. Qt wants an even number of entries, so with
    // width 1 a lone 3 becomes 3, 3.
    for (double d : *dashes) pattern.push_back(d / width);
    if (pattern.size() % 2) pattern.append(pattern);
    pen.setDashPattern(pattern);
  }
  return pen;
}

void paintShape(QPainter& painter, const QPainterPath& path, const Rgba& stroke, const std::optional<Rgba>& fill,
                double width, const std::optional<std::vector<double>>& dashes = std::nullopt) {
  if (path.isEmpty()) return;
  if (fill) painter.fillPath(path, toQColor(*fill));
  // A Qt pen of width 0 still draws a one-pixel line, so having no stroke is a case of its own.
  if (width > 0) painter.strokePath(path, strokePen(stroke, width, dashes));
}

QPainterPath viewPath(const Display::PathFn& fn, const DisplayValues& values, const QRectF& area) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  if (fn) drawCommands(path, fn(values));
  // The left transform applies first: scale and flip, then the shift below the title. In an area
  // 200 wide and 80 high with its top at 20, the unit point (0.5, 1) goes to (100, 0) and then to
  // (100, 20).
  return (unitToView(area.width(), area.height()) * QTransform::fromTranslate(area.left(), area.top())).map(path);
}

/// Where a display draws its graph: below its title, so that the title stays readable.
QRectF graphArea(const ZVLabeledControl& display) {
  // Limited to the control's height, so a control shorter than its title gets an empty area and
  // not a negative height.
  const double top = std::min(display.preferredLabelHeight(), static_cast<double>(display.height()));
  return QRectF(0, top, display.width(), display.height() - top);
}

}  // namespace

void drawCommands(QPainterPath& path, const std::vector<Display::PathCommand>& commands) {
  for (const auto& command : commands) {
    std::visit(Overloaded{
                   [&](const Display::PathCommand::Move& m) { path.moveTo(qp(m.to)); },
                   [&](const Display::PathCommand::AddLine& l) {
                     // Qt takes the start of an empty path as the origin, so without this move a
                     // stray line would run in from (0, 0).
                     if (path.elementCount() == 0) path.moveTo(qp(l.to));
                     path.lineTo(qp(l.to));
                   },
                   [&](const Display::PathCommand::AddCurve& c) {
                     if (path.elementCount() == 0) path.moveTo(qp(c.to));
                     path.cubicTo(qp(c.controlPoint1), qp(c.controlPoint2), qp(c.to));
                   },
                   [&](const Display::PathCommand::AddWeightedCurve& c) {
                     if (path.elementCount() == 0) path.moveTo(qp(c.to));
                     addCurve(path, qp(c.to), c.weight);
                   },
                   [&](const Display::PathCommand::Apply& a) {
                     // The transform moves everything drawn so far and nothing that later commands
                     // add, so its place in the list matters.
                     if (a.commands.empty()) return;
                     const auto t = Display::AffineTransform::of(a.commands);
                     const QTransform q(t.a, t.b, t.c, t.d, t.tx, t.ty);
                     const Qt::FillRule rule = path.fillRule();
                     path = q.map(path);
                     path.setFillRule(rule);
                   },
               },
               command.kind);
  }
}

QTransform unitToView(double width, double height) { return QTransform(width, 0, 0, -height, 0, height); }

void AnimatedPath::setPath(const QPainterPath& path, QWidget* owner) {
  // Stopped before the shown shape is read below, so a new run starts from the half-way shape now
  // on screen and the old run no longer writes to it.
  if (animation_) animation_->stop();
  if (!animationsEnabled() || !owner || !owner->isVisible() || !sameElements(*shown_, path)) {
    *shown_ = path;
    if (owner) owner->update();
    return;
  }
  auto* animation = new QVariantAnimation(owner);
  animation_ = animation;
  animation->setDuration(250);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  // The start shape is copied because each tick overwrites the shown one. The shared pointer keeps
  // that path alive for the callback even if this AnimatedPath is gone first.
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                   [shown = shown_, from = *shown_, to = path, view = QPointer<QWidget>(owner)](const QVariant& v) {
                     *shown = between(from, to, v.toDouble());
                     if (view) view->update();
                   });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- Values ----

DisplayValueRef::operator double() const { return display_.displayValue(path_); }

DisplayValueRef& DisplayValueRef::operator=(double value) {
  display_.setDisplayValue(path_, value);
  return *this;
}

double ZVDisplayable::displayValue(const SynthPath& path) const {
  // Looked up without inserting, so reading an unknown path adds no entry to the map that the path
  // functions receive.
  auto it = pathValues_.find(path);
  return it == pathValues_.end() ? 0 : it->second;
}

void ZVDisplayable::setDisplayValue(const SynthPath& path, double value) {
  pathValues_[path] = value;
  redraw();
}

// ---- ZVEnvelopeDisplay ----

ZVEnvelopeDisplay::ZVEnvelopeDisplay(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent) {
  setCornerRadius(this, 2);
  setWantsGridWidth(4);
}

void ZVEnvelopeDisplay::setValue(int value, const SynthPath& path) { setDisplayValue(path, value); }

void ZVEnvelopeDisplay::redraw() {
  envelopePath_ = viewPath(pathFn_, pathValues(), graphArea(*this));
  shown_.setPath(envelopePath_, this);
}

void ZVEnvelopeDisplay::updateColors() { ZVLabeledControl::updateColors(); }

void ZVEnvelopeDisplay::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  redraw();
}

void ZVEnvelopeDisplay::paintControl(QPainter& painter) {
  // The clip is the whole control and not the graph area, so a shape with y above 1 runs up into
  // the title strip but not out of the control.
  painter.setClipRect(rect());
  const Rgba color = activeValueColor();
  paintShape(painter, shown_.shown(), color, Rgba{color.r, color.g, color.b, 0.5}, lineWidth());
}

void ZVEnvelopeDisplay::mousePressEvent(QMouseEvent* event) {
  // A display only shows values: a click or a menu is for what it sits in (an operator's tile
  // that opens the operator's page), which would never hear of a press taken here.
  ZVLabeledControl::mousePressEvent(event);
  event->ignore();
}

// ---- ZVFlexDisplay ----

ZVFlexDisplay::ZVFlexDisplay(const std::optional<std::string>& label, QWidget* parent) : ZVLabeledControl(label, parent) {
  setCornerRadius(this, 2);
  setWantsGridWidth(4);
  ZVFlexDisplay::updateColors();
}

void ZVFlexDisplay::addLayer(const SynthPath& key, Display::Color stroke, std::optional<Display::Color> fill,
                             double lineWidth, std::optional<std::vector<double>> dashPattern, Display::PathFn fn) {
  // A replaced layer loses its shown path too. The new one starts empty, so its first redraw jumps
  // into place and later ones can animate.
  std::erase_if(layers_, [&](const Layer& l) { return l.key == key; });
  Layer layer;
  layer.key = key;
  layer.stroke = stroke;
  layer.fill = fill;
  layer.lineWidth = lineWidth;
  layer.dashPattern = std::move(dashPattern);
  layer.pathFn = std::move(fn);
  layers_.push_back(std::move(layer));
  update();
}

const ZVFlexDisplay::Layer* ZVFlexDisplay::layer(const SynthPath& key) const {
  for (const auto& l : layers_) {
    // The pointer leads into the vector, so the next addLayer can make it invalid.
    if (l.key == key) return &l;
  }
  return nullptr;
}

Rgba ZVFlexDisplay::colorOf(Display::Color role) const {
  return role == Display::Color::label ? activeLabelColor() : activeValueColor();
}

void ZVFlexDisplay::redraw() {
  for (auto& l : layers_) {
    l.path = viewPath(l.pathFn, pathValues(), graphArea(*this));
    l.shown->setPath(l.path, this);
  }
  update();
}

void ZVFlexDisplay::mousePressEvent(QMouseEvent* event) {
  // As an envelope display: the press goes on to what the display sits in.
  ZVLabeledControl::mousePressEvent(event);
  event->ignore();
}

void ZVFlexDisplay::updateColors() {
  ZVLabeledControl::updateColors();
  setControlBackgroundColor(activeValueBackgroundColor());
}

void ZVFlexDisplay::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  redraw();
}

void ZVFlexDisplay::paintControl(QPainter& painter) {
  painter.setClipRect(rect());
  for (const auto& l : layers_) {
    std::optional<Rgba> fill;
    if (l.fill) {
      const Rgba c = colorOf(*l.fill);
      fill = Rgba{c.r, c.g, c.b, 0.5};
    }
    paintShape(painter, l.shown->shown(), colorOf(l.stroke), fill, l.lineWidth, l.dashPattern);
  }
}

ZVLabeledControl* displayControl(const PatchControllerDisplay& display, QWidget* parent) {
  if (const auto* env = display.get<Display::Env>()) {
    // The parent owns the new control; with no parent, the caller does.
    auto* control = new ZVEnvelopeDisplay("", parent);
    control->setPathFn(env->fn);
    return control;
  }
  auto* control = new ZVFlexDisplay("", parent);
  for (const auto& l : display.get<Display::Flex>()->layers) {
    control->addLayer(l.key, l.stroke, l.fill, l.lineWidth, l.dashPattern, l.fn);
  }
  return control;
}

}  // namespace zv
