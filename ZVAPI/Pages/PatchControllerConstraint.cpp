/*
 * Turns a layout description, held as one alternative of a variant, into a flat list of rules
 * about named views. The factories only store what they are given; rules does the work, filling in
 * default spacing and margins and expanding each alternative. Most alternatives go through
 * addChain, which lays views along an axis and ties their sizes to the first view by weight. Views
 * are known only by their text keys throughout.
 */
#include "ZVAPI/Pages/PatchControllerConstraint.h"

#include <cmath>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

using Constraint = PatchControllerConstraint;
using Rule = Constraint::Rule;
using Axis = Rule::Axis;

// Each row gets height 1, so every vertical proportion comes out as 1 / 1 and the rows are equally
// tall.
PatchControllerConstraint PatchControllerConstraint::simpleGrid(const std::vector<std::vector<LayoutKeyWeight>>& rows) {
  std::vector<GridRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(GridRow{row, 1});
  return grid(std::move(out));
}

// A count of 3 with prefix "k" gives the keys k0, k1 and k2, all of weight 1. A count of zero or
// less gives a grid with one empty row, for which rules returns an empty list.
PatchControllerConstraint PatchControllerConstraint::oneRowGrid(int count, const std::string& keyPrefix) {
  std::vector<LayoutKeyWeight> row;
  for (int k = 0; k < count; ++k) row.emplace_back(keyPrefix + std::to_string(k), 1);
  return simpleGrid({row});
}

namespace {

// Keeps the order of the items, which is the order of the views in the chain, and drops the
// weights, which addChain uses separately.
std::vector<std::string> keysOf(const std::vector<LayoutKeyWeight>& items) {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  for (const auto& [key, weight] : items) keys.push_back(key);
  return keys;
}

// A chain and the sizes of its views relative to its first view. GCC 12 at -O2, inlining the
// move of each new rule into the list, takes the members of the rule kinds it does not hold for
// uninitialised memory (the variant moves only the one it holds).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void addChain(std::vector<Rule>& rules, Axis axis, const std::vector<LayoutKeyWeight>& items, double spacing,
              std::optional<double> pinMargin, std::vector<Constraint::FormatOption> opts) {
  rules.push_back(Rule{Rule::Chain{axis, keysOf(items), spacing, pinMargin, std::move(opts)}});
  // Starts at 1 because the first view is the reference for the others. With no items the loop
  // does not run, so front is never called on an empty list, though the chain above has still been
  // added.
  for (std::size_t k = 1; k < items.size(); ++k) {
    // The multiplier is the first view's size as a share of this one's: weights 2 and 4 give 0.5,
    // so the first view is half as large as the second. A first weight of 0 gives 0 against a
    // nonzero weight, which is finite and kept; 0 against 0 is not a number and is skipped.
    const double multiplier = items.front().second / items[k].second;
    // A view of weight 0 has no size a proportion could give it.
    if (!std::isfinite(multiplier)) continue;
    rules.push_back(Rule{Rule::Proportion{axis, items.front().first, items[k].first, multiplier, Constraint::requiredPriority}});
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// An absent margin counts as false and gives 0.0, not an empty result. The optional return type
// only matches the parameter of addChain, where the part layouts pass an absent margin instead.
std::optional<double> pinMarginOf(std::optional<bool> margin) {
  return margin.value_or(false) ? Constraint::standardSpacing : 0.0;
}

}  // namespace

// Builds the list afresh on each call from the stored alternative and leaves the object unchanged.
// The order of the rules follows the order of the rows and items.
std::vector<Rule> PatchControllerConstraint::rules() const {
  std::vector<Rule> out;
  std::visit(Overloaded{
                 [&](const Grid& g) {
                   std::vector<LayoutKeyWeight> firsts;
                   for (const auto& row : g.rows) {
                     // A row without keys ends the grid, and the rows are not stacked.
                     if (row.row.empty()) return;
                     // The two alignment options tie the tops and bottoms of a row's views
                     // together. That is why the vertical chain below needs just one view from
                     // each row.
                     addChain(out, Axis::horizontal, row.row, standardSpacing, 0.0,
                              {FormatOption::alignAllTop, FormatOption::alignAllBottom});
                     // The row's first key stands for the whole row, with the row's height as its
                     // weight. Heights 1 and 2 give a vertical multiplier of 0.5, making the first
                     // row half as tall as the second.
                     firsts.emplace_back(row.row.front().first, row.height);
                   }
                   // The test is needed because addChain adds a chain even for an empty list, and
                   // a grid without rows should yield no rules.
                   if (!firsts.empty()) addChain(out, Axis::vertical, firsts, standardSpacing, 0.0, {});
                 },
                 [&](const Row& r) {
                   addChain(out, Axis::horizontal, r.items, r.spacing.value_or(standardSpacing), pinMarginOf(r.margin), r.opts);
                 },
                 [&](const Col& c) {
                   addChain(out, Axis::vertical, c.items, c.spacing.value_or(standardSpacing), pinMarginOf(c.margin), c.opts);
                 },
                 [&](const ColFixed& c) {
                   // Built directly and not through addChain, because these keys carry no weights
                   // and so no proportions are wanted between them.
                   out.push_back(Rule{Rule::Chain{Axis::vertical, c.keys, c.spacing.value_or(standardSpacing), 0.0, c.opts}});
                   // Gives the one named view a set height at its own priority constant, separate
                   // from the required one used for proportions and equal edges.
                   out.push_back(Rule{Rule::Size{Axis::vertical, c.fixed, c.height, fixedHeightPriority}});
                 },
                 [&](const RowPart& r) {
                   // Passes an absent margin where Row passes a number, even when that number is
                   // 0.0. The spacing default and the proportions are the same as for Row.
                   addChain(out, Axis::horizontal, r.items, r.spacing.value_or(standardSpacing), std::nullopt, r.opts);
                 },
                 [&](const ColPart& c) {
                   addChain(out, Axis::vertical, c.items, c.spacing.value_or(standardSpacing), std::nullopt, c.opts);
                 },
                 [&](const Eq& e) { out.push_back(Rule{Rule::EqualEdges{e.keys, e.attribute, requiredPriority}}); },
             },
             kind);
  return out;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchControllerConstraint::Rule::Rule(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerConstraint::Rule, Rule, kind);

PatchControllerConstraint::PatchControllerConstraint(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerConstraint, PatchControllerConstraint, kind);

PatchControllerConstraint PatchControllerConstraint::grid(std::vector<GridRow> rows) { return {Grid{std::move(rows)}}; }

// An absent spacing or margin is stored as absent; rules puts in the standard spacing and the zero
// margin when it runs.
PatchControllerConstraint PatchControllerConstraint::row(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts,
                                                         std::optional<double> spacing, std::optional<bool> margin) {
  return {Row{std::move(items), std::move(opts), spacing, margin}};
}

PatchControllerConstraint PatchControllerConstraint::col(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts,
                                                         std::optional<double> spacing, std::optional<bool> margin) {
  return {Col{std::move(items), std::move(opts), spacing, margin}};
}

// Takes plain keys instead of weighted ones, since the height applies to the view named by fixed
// alone.
PatchControllerConstraint PatchControllerConstraint::colFixed(std::vector<std::string> keys, std::string fixed, double height,
                                                              std::vector<FormatOption> opts, std::optional<double> spacing) {
  return {ColFixed{std::move(keys), std::move(fixed), height, std::move(opts), spacing}};
}

PatchControllerConstraint PatchControllerConstraint::rowPart(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts,
                                                             std::optional<double> spacing) {
  return {RowPart{std::move(items), std::move(opts), spacing}};
}

PatchControllerConstraint PatchControllerConstraint::colPart(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts,
                                                             std::optional<double> spacing) {
  return {ColPart{std::move(items), std::move(opts), spacing}};
}

PatchControllerConstraint PatchControllerConstraint::eq(std::vector<std::string> keys, Attribute attribute) {
  return {Eq{std::move(keys), attribute}};
}

}  // namespace zv
