/*
 * Lays out child views from visual-format strings and single constraints, solved as one linear
 * system. Views are registered under keys first; formats, chains and grids then turn into entries
 * of constraints_, and an activate call switches entries on and marks the system dirty. The next
 * setGeometry runs solve, which rebuilds a dirty system or else suggests changed natural sizes and
 * the container's size to the existing one, and then rounds the frames onto the widgets. Adding a
 * constraint does not mark the system dirty, so an activation has to follow before it counts in a
 * system already built.
 */
#include "ZVCore/UI/ShorthandLayout.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>
#include <array>
#include <charconv>
#include <cmath>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/UI/ConstraintSolver.h"

namespace zv {

// ---- Intrinsic size priorities ----

namespace {

const char* priorityProperty(bool hugging, Qt::Orientation orientation) {
  if (hugging) return orientation == Qt::Horizontal ? "zvHuggingH" : "zvHuggingV";
  return orientation == Qt::Horizontal ? "zvCompressionH" : "zvCompressionV";
}

int readPriority(const QWidget* view, bool hugging, Qt::Orientation orientation) {
  const QVariant value = view->property(priorityProperty(hugging, orientation));
  // A view never given a priority hugs at 250 and resists at 750, so it gives way to being
  // stretched sooner than to being cut short.
  return value.isValid() ? value.toInt() : (hugging ? 250 : 750);
}

}  // namespace

// Priorities are read when the system is rebuilt; setting one does not mark a layout dirty, so a
// change after that waits for the next rebuild.
void setContentHuggingPriority(QWidget* view, Qt::Orientation orientation, int priority) {
  view->setProperty(priorityProperty(true, orientation), priority);
}
void setContentCompressionResistancePriority(QWidget* view, Qt::Orientation orientation, int priority) {
  view->setProperty(priorityProperty(false, orientation), priority);
}
int contentHuggingPriority(const QWidget* view, Qt::Orientation orientation) { return readPriority(view, true, orientation); }
int contentCompressionResistancePriority(const QWidget* view, Qt::Orientation orientation) {
  return readPriority(view, false, orientation);
}

// ---- The solved system ----

struct ShorthandLayout::Solved {
  ConstraintSolver solver;
  ConstraintSolver::Variable width = 0, height = 0;
  // x, y, width, height of each view.
  std::map<const QWidget*, std::array<ConstraintSolver::Variable, 4>> views;
  // Each view's natural size along an axis, held by an edit variable so that a changed size
  // hint is a new suggestion, not a new system.
  struct Natural {
    const QWidget* view;
    Qt::Orientation orientation;
    ConstraintSolver::Variable variable;
    int value;
  };
  std::vector<Natural> naturals;
  std::map<const QWidget*, QRectF> frames;
};

// Margins are zeroed because solve gets the whole rectangle; space at the edges comes from the
// constraints' own pins.
ShorthandLayout::ShorthandLayout(QWidget* container) : QLayout(container) { setContentsMargins(0, 0, 0, 0); }

ShorthandLayout::~ShorthandLayout() {
  // The layout owns its items; deleting a QWidgetItem leaves the widget alone.
  for (QLayoutItem* item : items_) delete item;
}

// ---- Registration ----

void ShorthandLayout::addView(QWidget* view, const std::string& layoutKey) {
  // A known key is pointed at the new view. Constraints made earlier keep the view they were
  // resolved to.
  viewDict_[layoutKey] = view;
  bool known = false;
  // One view may stand under several keys but gets one layout item; a second item would make Qt
  // list the widget twice.
  for (QLayoutItem* item : items_) known = known || item->widget() == view;
  if (!known) {
    if (parentWidget() && view->parentWidget() != parentWidget()) addChildWidget(view);
    items_.push_back(new QWidgetItem(view));
  }
}

QWidget* ShorthandLayout::view(const std::string& key) const {
  auto it = viewDict_.find(key);
  return it == viewDict_.end() ? nullptr : it->second.data();
}

const LayoutConstraint* ShorthandLayout::constraint(const std::string& constraintKey) const {
  auto it = constraintDict_.find(constraintKey);
  // The dictionary keeps positions in constraints_, not pointers, so its entries stay right while
  // the list grows.
  return it == constraintDict_.end() ? nullptr : &constraints_[it->second];
}

// ---- Creation ----

void ShorthandLayout::addConstraints(const std::string& visualFormat, unsigned options) { addFormat(visualFormat, options); }

// Parses the format against the keys that still have a view and resolves each key to its view at
// once. A format that fails to parse is printed and dropped whole: it adds no constraint and is
// not recorded in formats_.
void ShorthandLayout::addFormat(const std::string& format, unsigned options) {
  std::vector<std::string> keys;
  for (const auto& [key, view] : viewDict_) {
    if (view) keys.push_back(key);
  }
  VisualFormatResult result = parseVisualFormat(format, options, metrics_, keys);
  if (!result.error.empty()) {
    print("Unable to parse constraint format: " + result.error);
    return;
  }
  formats_.push_back(format);
  for (const KeyedConstraint& k : result.constraints) {
    LayoutConstraint c;
    c.firstIsContainer = k.firstKey.empty();
    if (!c.firstIsContainer) c.firstItem = view(k.firstKey);
    c.firstAttribute = k.firstAttribute;
    c.relation = k.relation;
    if (k.secondKey) {
      c.hasSecondItem = true;
      c.secondIsContainer = k.secondKey->empty();
      if (!c.secondIsContainer) c.secondItem = view(*k.secondKey);
    }
    c.secondAttribute = k.secondAttribute;
    c.multiplier = k.multiplier;
    c.constant = k.constant;
    c.priority = k.priority;
    constraints_.push_back(c);
  }
}

void ShorthandLayout::addConstraint(const std::string& itemKey, LayoutAttribute attribute, LayoutRelation relatedBy,
                                    const std::optional<std::string>& toItemKey, LayoutAttribute toAttribute, double multiplier,
                                    double constant, const std::optional<std::string>& constraintKey, int priority) {
  QWidget* first = view(itemKey);
  if (!first) {
    print("v1 not found!");
    return;
  }
  LayoutConstraint c;
  c.firstItem = first;
  c.firstAttribute = attribute;
  c.relation = relatedBy;
  if (toItemKey) {
    if (QWidget* second = view(*toItemKey)) {
      c.secondItem = second;
      c.hasSecondItem = true;
    }
  }
  c.secondAttribute = c.hasSecondItem ? toAttribute : LayoutAttribute::notAnAttribute;
  c.multiplier = multiplier;
  c.constant = constant;
  c.priority = priority;
  constraints_.push_back(c);
  // Reusing a key redirects it to the newest constraint; the earlier one stays in the list.
  if (constraintKey) constraintDict_[*constraintKey] = constraints_.size() - 1;
}

void ShorthandLayout::addEqualConstraint(const std::string& itemKey, const std::string& toItemKey, LayoutAttribute attribute,
                                         const std::optional<std::string>& constraintKey, int priority) {
  addConstraint(itemKey, attribute, LayoutRelation::equal, toItemKey, attribute, 1, 0, constraintKey, priority);
}

void ShorthandLayout::addProportionalConstraint(const std::string& itemKey, const std::string& toItemKey, LayoutAttribute attribute,
                                                double multiplier, const std::optional<std::string>& constraintKey, int priority) {
  addConstraint(itemKey, attribute, LayoutRelation::equal, toItemKey, attribute, multiplier, 0, constraintKey, priority);
}

void ShorthandLayout::addEqualConstraints(const std::vector<std::string>& itemKeys, LayoutAttribute attribute, int priority) {
  for (std::size_t k = 1; k < itemKeys.size(); ++k) {
    addEqualConstraint(itemKeys.front(), itemKeys[k], attribute, std::nullopt, priority);
  }
}

// Builds one format string for the row or column and, beside it, the size ratios. Items a:2, b:1
// and c:1, pinned and spaced with "-s1-", give "|-s1-[a]-s1-[b]-s1-[c]-s1-|", and a is made 2/1
// times as wide as b and as c. The first weight is divided by each later one, so no later weight
// may be zero.
void ShorthandLayout::addChain(const std::vector<KeyWidth>& items, unsigned options, bool pinned, const std::string& pinMargin,
                               const std::string& spacing, bool vertical) {
  if (items.empty()) return;
  const LayoutAttribute size = vertical ? LayoutAttribute::height : LayoutAttribute::width;
  std::string format = vertical ? "V:" : "";
  if (pinned) format += "|" + pinMargin;
  format += "[" + items.front().first + "]";
  for (std::size_t k = 1; k < items.size(); ++k) {
    addProportionalConstraint(items.front().first, items[k].first, size, items.front().second / items[k].second, std::nullopt, 1000);
    format += spacing + "[" + items[k].first + "]";
  }
  if (pinned) format += pinMargin + "|";
  addConstraints(format, options);
}

// Pins each row across the container as a chain and then stacks the rows through their first views
// alone. That suffices for the others because the row's top and bottom alignment gives them the
// same edges. Row heights 2 and 1 make the first row's lead view 2/1 times as high as the
// second's.
void ShorthandLayout::addGridConstraints(const std::vector<GridRow>& rows, const std::string& pinMargin, const std::string& spacing) {
  std::vector<std::pair<std::string, double>> firsts;
  for (const GridRow& row : rows) {
    // A row left without views ends the grid; the rows are then not stacked.
    if (row.row.empty()) return;
    firsts.emplace_back(row.row.front().first, row.height);
    addChain(row.row, alignAllTop | alignAllBottom, true, pinMargin, spacing, false);
  }
  if (firsts.empty()) return;
  std::string format = "V:|" + pinMargin + "[" + firsts.front().first + "]";
  for (std::size_t r = 1; r < firsts.size(); ++r) {
    addProportionalConstraint(firsts.front().first, firsts[r].first, LayoutAttribute::height,
                              firsts.front().second / firsts[r].second, std::nullopt, 1000);
    format += spacing + "[" + firsts[r].first + "]";
  }
  format += pinMargin + "|";
  addConstraints(format, noFormatOptions);
}

void ShorthandLayout::addGridConstraints(const std::vector<std::vector<KeyWidth>>& rows, const std::string& pinMargin,
                                         const std::string& spacing) {
  std::vector<GridRow> withHeights;
  for (const auto& row : rows) withHeights.push_back(GridRow{row, 1});
  addGridConstraints(withHeights, pinMargin, spacing);
}

void ShorthandLayout::addGridConstraints(const std::vector<KeysRow>& keysAndHeights, const std::string& pinMargin,
                                         const std::string& spacing) {
  std::vector<GridRow> rows;
  for (const KeysRow& keysRow : keysAndHeights) {
    GridRow row{{}, keysRow.height};
    for (const std::string& key : keysRow.keys) {
      QWidget* v = view(key);
      if (!v) {
        print("No view found for key: " + key);
        // The remaining keys close up. When none is left, the empty row is still passed on and
        // stops the grid there.
        continue;
      }
      // Weight of an item that does not ask for its own; a button keeps it too, since the button
      // test comes first and skips wantsGridWidth.
      double width = 2;
      if (qobject_cast<QAbstractButton*>(v)) {
        // A bare button gives way to its neighbours.
        setContentHuggingPriority(v, Qt::Horizontal, 250);
        // For hugging, 250 is already the default, but writing it overrides an earlier value; the
        // 250 below lowers the horizontal resistance from its default of 750.
        setContentHuggingPriority(v, Qt::Vertical, 250);
        setContentCompressionResistancePriority(v, Qt::Horizontal, 250);
      } else if (auto* item = dynamic_cast<ShorthandLayoutItem*>(v)) {
        width = item->wantsGridWidth();
      }
      row.row.emplace_back(key, width);
    }
    rows.push_back(std::move(row));
  }
  addGridConstraints(rows, pinMargin, spacing);
}

void ShorthandLayout::addGridConstraints(const std::vector<std::vector<std::string>>& keys, const std::string& pinMargin,
                                         const std::string& spacing) {
  std::vector<KeysRow> rows;
  for (const auto& row : keys) rows.push_back(KeysRow{row, 1});
  addGridConstraints(rows, pinMargin, spacing);
}

// A count of 3 with prefix "p" gives the keys p0, p1 and p2 at equal weight; those views have to
// be registered already.
void ShorthandLayout::oneRowGrid(int count, const std::string& panelPrefix, const std::string& pinMargin) {
  std::vector<KeyWidth> row;
  for (int k = 0; k < count; ++k) row.emplace_back(panelPrefix + std::to_string(k), 1);
  addGridConstraints(std::vector<std::vector<KeyWidth>>{row}, pinMargin, "-s1-");
}

void ShorthandLayout::panels(const std::vector<std::vector<KeyWidth>>& rows, bool margin) {
  addGridConstraints(rows, margin ? "-s1-" : "", "-s1-");
}

void ShorthandLayout::panels(const std::vector<GridRow>& rows, bool margin) { addGridConstraints(rows, margin ? "-s1-" : "", "-s1-"); }

// Registers the views on the way, so no addView is needed beforehand. An item with neither key nor
// path takes no place in the grid, though it is still moved into the container.
void ShorthandLayout::quickGrid(QWidget* container, const std::string& pinMargin, const std::vector<QuickGridRow>& itemsAndHeights) {
  std::vector<KeysRow> rows;
  for (const QuickGridRow& row : itemsAndHeights) {
    KeysRow keys{{}, row.height};
    for (const QuickGridItem& item : row.items) {
      if (item.key) {
        addView(item.view, *item.key);
        keys.keys.push_back(*item.key);
      } else if (item.path) {
        addView(item.view, *item.path);
        keys.keys.push_back(item.path->layoutKey());
      }
      if (container && item.view->parentWidget() != container) item.view->setParent(container);
    }
    rows.push_back(std::move(keys));
  }
  addGridConstraints(rows, pinMargin, "-");
}

namespace {

// The text a spacing stands for between two views: the metric "s1" or "-N.N-".
std::string spacingText(double spacing) {
  if (spacing == 4) return "-s1-";
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, spacing);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // Numbers without a point get one: 8 becomes "-8.0-", 2.5 stays "-2.5-", and 0 gives "-0.0-".
  // The locale plays no part in to_chars, so the point is never a comma.
  if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
  return "-" + text + "-";
}

unsigned formatOptions(const std::vector<PatchControllerConstraint::FormatOption>& opts) {
  unsigned out = noFormatOptions;
  for (auto opt : opts) {
    switch (opt) {
      case PatchControllerConstraint::FormatOption::alignAllTop: out |= alignAllTop; break;
      case PatchControllerConstraint::FormatOption::alignAllLeading: out |= alignAllLeading; break;
      case PatchControllerConstraint::FormatOption::alignAllBottom: out |= alignAllBottom; break;
      case PatchControllerConstraint::FormatOption::alignAllTrailing: out |= alignAllTrailing; break;
    }
  }
  return out;
}

LayoutAttribute attributeOf(PatchControllerConstraint::Attribute attribute) {
  switch (attribute) {
    case PatchControllerConstraint::Attribute::trailing: return LayoutAttribute::trailing;
    case PatchControllerConstraint::Attribute::bottom: return LayoutAttribute::bottom;
    case PatchControllerConstraint::Attribute::leading: return LayoutAttribute::leading;
    case PatchControllerConstraint::Attribute::top: return LayoutAttribute::top;
  }
  return LayoutAttribute::leading;
}

}  // namespace

void ShorthandLayout::apply(const PatchControllerConstraint& constraint) {
  using Rule = PatchControllerConstraint::Rule;
  for (const Rule& rule : constraint.rules()) {
    std::visit(Overloaded{
                   [&](const Rule::Chain& chain) {
                     const bool vertical = chain.axis == Rule::Axis::vertical;
                     std::string format = vertical ? "V:" : "";
                     // An absent pinMargin leaves the chain's ends free; 0 pins them flush, as in
                     // "|[a]"; 4 pins them as in "|-s1-[a]".
                     const std::string margin = chain.pinMargin && *chain.pinMargin != 0 ? spacingText(*chain.pinMargin) : "";
                     if (chain.pinMargin) format += "|" + margin;
                     for (std::size_t k = 0; k < chain.keys.size(); ++k) {
                       format += (k ? spacingText(chain.spacing) : std::string()) + "[" + chain.keys[k] + "]";
                     }
                     if (chain.pinMargin) format += margin + "|";
                     addConstraints(format, formatOptions(chain.opts));
                   },
                   [&](const Rule::Proportion& p) {
                     addProportionalConstraint(p.key, p.other,
                                               p.axis == Rule::Axis::vertical ? LayoutAttribute::height : LayoutAttribute::width,
                                               p.multiplier, std::nullopt, p.priority);
                   },
                   [&](const Rule::Size& s) {
                     addConstraint(s.key, s.axis == Rule::Axis::vertical ? LayoutAttribute::height : LayoutAttribute::width,
                                   LayoutRelation::equal, std::nullopt, LayoutAttribute::notAnAttribute, 1, s.size, std::nullopt,
                                   s.priority);
                   },
                   [&](const Rule::EqualEdges& e) { addEqualConstraints(e.keys, attributeOf(e.attribute), e.priority); },
               },
               rule.kind);
  }
}

// ---- Activation ----

void ShorthandLayout::activateConstraints() {
  for (auto& c : constraints_) c.active = true;
  dirty_ = true;
  invalidate();
}

void ShorthandLayout::activateConstraints(const std::vector<std::string>& constraintKeys) {
  for (const auto& key : constraintKeys) {
    if (auto it = constraintDict_.find(key); it != constraintDict_.end()) constraints_[it->second].active = true;
  }
  dirty_ = true;
  invalidate();
}

// ---- Solving ----

namespace {

using Expression = ConstraintSolver::Expression;

// Adds k times an attribute, written in the view's x, y, width and height. For x 10 and width 30,
// trailing is 10 + 30 = 40 and centerX is 10 + 15 = 25. Leading and left are one and the same
// here, so nothing is mirrored for right-to-left text.
void addAttribute(Expression& e, double k, const std::array<ConstraintSolver::Variable, 4>& v, LayoutAttribute attribute) {
  auto term = [&](int index, double c) { e.terms.push_back({v[static_cast<std::size_t>(index)], k * c}); };
  switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading: term(0, 1); break;
    case LayoutAttribute::right:
    case LayoutAttribute::trailing: term(0, 1), term(2, 1); break;
    case LayoutAttribute::top: term(1, 1); break;
    case LayoutAttribute::bottom: term(1, 1), term(3, 1); break;
    case LayoutAttribute::width: term(2, 1); break;
    case LayoutAttribute::height: term(3, 1); break;
    case LayoutAttribute::centerX: term(0, 1), term(2, 0.5); break;
    case LayoutAttribute::centerY: term(1, 1), term(3, 0.5); break;
    case LayoutAttribute::notAnAttribute: break;
  }
}

// The container's own edges: its origin is 0, its far edges its size.
void addContainerAttribute(Expression& e, double k, ConstraintSolver::Variable width, ConstraintSolver::Variable height,
                           LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
    case LayoutAttribute::width: e.terms.push_back({width, k}); break;
    case LayoutAttribute::bottom:
    case LayoutAttribute::height: e.terms.push_back({height, k}); break;
    case LayoutAttribute::centerX: e.terms.push_back({width, k * 0.5}); break;
    case LayoutAttribute::centerY: e.terms.push_back({height, k * 0.5}); break;
    // Left, top and leading are 0 in the container's own coordinates, so they add no term.
    default: break;
  }
}

ConstraintSolver::Relation relationOf(LayoutRelation r) {
  switch (r) {
    case LayoutRelation::lessOrEqual: return ConstraintSolver::Relation::lessOrEqual;
    case LayoutRelation::greaterOrEqual: return ConstraintSolver::Relation::greaterOrEqual;
    default: return ConstraintSolver::Relation::equal;
  }
}

}  // namespace

// Builds a fresh system from the active constraints whose views still exist, then adds the natural
// sizes, and replaces the old system at the end. The container's size is not suggested here; solve
// does that right after.
void ShorthandLayout::rebuild() {
  auto solved = std::make_unique<Solved>();
  ConstraintSolver& solver = solved->solver;
  solved->width = solver.newVariable();
  solved->height = solver.newVariable();
  // The container's size gives way only to required constraints.
  solver.addEditVariable(solved->width, 1e12);
  solver.addEditVariable(solved->height, 1e12);

  // Variables are made on first use, so a view that no active constraint names gets no frame, and
  // setGeometry leaves it where it is.
  auto varsOf = [&](const QWidget* view) -> const std::array<ConstraintSolver::Variable, 4>& {
    auto it = solved->views.find(view);
    if (it == solved->views.end()) {
      it = solved->views.emplace(view, std::array{solver.newVariable(), solver.newVariable(), solver.newVariable(), solver.newVariable()})
               .first;
    }
    return it->second;
  };

  for (const LayoutConstraint& c : constraints_) {
    if (!c.active) continue;
    if (!c.firstIsContainer && !c.firstItem) continue;
    if (c.hasSecondItem && !c.secondIsContainer && !c.secondItem) continue;
    Expression e;
    if (c.firstIsContainer) {
      addContainerAttribute(e, 1, solved->width, solved->height, c.firstAttribute);
    } else {
      addAttribute(e, 1, varsOf(c.firstItem), c.firstAttribute);
    }
    if (c.hasSecondItem) {
      if (c.secondIsContainer) {
        addContainerAttribute(e, -c.multiplier, solved->width, solved->height, c.secondAttribute);
      } else {
        addAttribute(e, -c.multiplier, varsOf(c.secondItem), c.secondAttribute);
      }
    }
    // The expression is compared with 0, so the right-hand side moves over with its sign turned:
    // first.width = 2 * second.width + 4 becomes first.width - 2 * second.width - 4 = 0.
    e.constant = -c.constant;
    if (!solver.addConstraint(e, relationOf(c.relation), ConstraintSolver::strengthOf(c.priority))) {
      print("Unable to satisfy a layout constraint; it is left out");
    }
  }

  // Natural sizes, held by the views' hugging and compression resistance.
  for (const auto& [view, vars] : solved->views) {
    const QSize hint = view->sizeHint();
    const std::pair<Qt::Orientation, int> axes[] = {{Qt::Horizontal, hint.width()}, {Qt::Vertical, hint.height()}};
    for (const auto& [orientation, natural] : axes) {
      // A negative hint means no natural size on that axis, as this layout's own sizeHint reports;
      // holding the view to -1 would squeeze it.
      if (natural < 0) continue;
      const ConstraintSolver::Variable size = vars[orientation == Qt::Horizontal ? 2 : 3];
      const int hug = contentHuggingPriority(view, orientation), resist = contentCompressionResistancePriority(view, orientation);
      if (hug <= 0 && resist <= 0) continue;
      // Hugging adds size <= n and resistance adds size >= n, each at its own strength, where n is
      // the variable that carries the hint. With a hint of 80, a view forced to 100 breaks hugging
      // alone, and one forced to 60 breaks resistance alone.
      const ConstraintSolver::Variable n = solver.newVariable();
      solver.addEditVariable(n, 1e12);
      solver.suggestValue(n, natural);
      solved->naturals.push_back({view, orientation, n, natural});
      if (hug > 0) {
        solver.addConstraint(Expression{{{size, 1}, {n, -1}}, 0}, ConstraintSolver::Relation::lessOrEqual,
                             ConstraintSolver::strengthOf(hug));
      }
      if (resist > 0) {
        solver.addConstraint(Expression{{{size, 1}, {n, -1}}, 0}, ConstraintSolver::Relation::greaterOrEqual,
                             ConstraintSolver::strengthOf(resist));
      }
    }
  }
  solved_ = std::move(solved);
  dirty_ = false;
  naturalsDirty_ = false;
  // A size no real container has, so that the solve after a rebuild does not skip suggesting the
  // size and updating the variables.
  lastSize_ = QSizeF(-1, -1);
}

// Gives the existing system the views' present size hints. False means it no longer fits and has
// to be rebuilt; hints already suggested by then do not matter, as the rebuild reads them afresh.
bool ShorthandLayout::updateNaturalSizes() {
  for (auto& natural : solved_->naturals) {
    const QSize hint = natural.view->sizeHint();
    const int value = natural.orientation == Qt::Horizontal ? hint.width() : hint.height();
    // A view that lost its natural size (or gained one) needs the system made again.
    if (value < 0) return false;
    if (value != natural.value) {
      natural.value = value;
      solved_->solver.suggestValue(natural.variable, value);
      // Forces solve past its size check: with an unchanged container size it would otherwise skip
      // updateVariables and the new hint would not show.
      lastSize_ = QSizeF(-1, -1);
    }
  }
  naturalsDirty_ = false;
  return true;
}

void ShorthandLayout::solve(QSizeF size) {
  // The cheap way comes first: hints are refreshed in place, and the system is rebuilt only when
  // that fails. The dirty test stands in front because a system about to be replaced needs no
  // refresh, and its raw view pointers may belong to views already taken out.
  if (!dirty_ && solved_ && naturalsDirty_ && !updateNaturalSizes()) dirty_ = true;
  if (dirty_ || !solved_) rebuild();
  if (size != lastSize_) {
    solved_->solver.suggestValue(solved_->width, size.width());
    solved_->solver.suggestValue(solved_->height, size.height());
    solved_->solver.updateVariables();
    lastSize_ = size;
  }
  solved_->frames.clear();
  const ConstraintSolver& solver = solved_->solver;
  for (const auto& [view, v] : solved_->views) {
    solved_->frames[view] = QRectF(solver.value(v[0]), solver.value(v[1]), solver.value(v[2]), solver.value(v[3]));
  }
}

// Empty before the first solve and for a view that no active constraint names; through the
// overload below, for an unknown key as well.
QRectF ShorthandLayout::frame(const QWidget* view) const {
  if (!solved_) return {};
  auto it = solved_->frames.find(view);
  return it == solved_->frames.end() ? QRectF() : it->second;
}

QRectF ShorthandLayout::frame(const std::string& key) const { return frame(view(key)); }

// ---- QLayout ----

void ShorthandLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

int ShorthandLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* ShorthandLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// Hands the item over to the caller, as QLayout requires; the view's key stays in viewDict_.
QLayoutItem* ShorthandLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  // Without this, the next solve could call sizeHint through the raw pointer of a widget that has
  // since been deleted.
  dirty_ = true;
  return item;
}

void ShorthandLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  solve(rect.size());
  for (const auto& [view, f] : solved_->frames) {
    // The edges are rounded, not the size, so views that share an edge still share it on whole
    // pixels. With left 10.4 and width 20.3 the right edge 30.7 becomes 31 and the width 21;
    // rounding the width to 20 would leave a gap of one pixel before a neighbour that starts at
    // 30.7.
    const int x0 = static_cast<int>(std::lround(f.left())), x1 = static_cast<int>(std::lround(f.right()));
    const int y0 = static_cast<int>(std::lround(f.top())), y1 = static_cast<int>(std::lround(f.bottom()));
    const_cast<QWidget*>(view)->setGeometry(rect.x() + x0, rect.y() + y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
}

// A laid-out container has no natural size of its own: the layout around it decides, and no
// hugging pulls it towards nothing.
QSize ShorthandLayout::sizeHint() const { return QSize(-1, -1); }

// No minimum is passed on to Qt, so the container may be made smaller than its views need; the
// priorities then decide which of them give way.
QSize ShorthandLayout::minimumSize() const { return QSize(0, 0); }

// Qt invalidates a layout when a view's size hint changes: the system stays, the natural
// sizes are suggested anew at the next solve.
void ShorthandLayout::invalidate() {
  naturalsDirty_ = true;
  QLayout::invalidate();
}

}  // namespace zv
