/*
 * Builds layout constraints and compares the rules they expand to, written as short strings. A
 * factory such as row, colFixed or grid returns a Constraint; its rules() gives chains,
 * proportions, sizes and equal edges, and the helper here turns them into text. Both the order of
 * the rules and their priorities count in the comparison. Proportions tie later views to the first
 * one by the ratio of their weights.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerConstraintTests {

using namespace zv;
using Constraint = PatchControllerConstraint;
using Rule = Constraint::Rule;
using Opt = Constraint::FormatOption;
using Strings = std::vector<std::string>;

namespace {

// Six significant digits, so a ratio of 1/3 is written 0.333333.
std::string num(double x) { return formatNumber("%g", x); }

// Rules as short texts: "H[a b] 4 pin 0 (top bottom)", "H a=b*0.5 @1000", "V a=40 @750", "eq top [a b] @1000".
Strings rules(const Constraint& c) {
  auto axis = [](Rule::Axis a) { return a == Rule::Axis::horizontal ? std::string("H") : std::string("V"); };
  Strings out;
  for (const auto& rule : c.rules()) {
    // The visit compiles only if each rule kind has a lambda here, so a new kind needs its own
    // text.
    out.push_back(std::visit(
        Overloaded{
            [&](const Rule::Chain& r) {
              std::string s = axis(r.axis) + "[";
              for (std::size_t k = 0; k < r.keys.size(); ++k) s += (k ? " " : "") + r.keys[k];
              // An absent pinMargin reads "free", which is not the same as a margin of 0.
              s += "] " + num(r.spacing) + (r.pinMargin ? " pin " + num(*r.pinMargin) : " free");
              if (!r.opts.empty()) {
                s += " (";
                for (std::size_t k = 0; k < r.opts.size(); ++k) {
                  // Indexed by the enumerator's number, so the order has to match FormatOption.
                  // The edge names further down follow Attribute, whose order differs.
                  const char* names[] = {"top", "leading", "bottom", "trailing"};
                  s += std::string(k ? " " : "") + names[static_cast<int>(r.opts[k])];
                }
                s += ")";
              }
              return s;
            },
            [&](const Rule::Proportion& r) {
              return axis(r.axis) + " " + r.key + "=" + r.other + "*" + num(r.multiplier) + " @" + std::to_string(r.priority);
            },
            [&](const Rule::Size& r) { return axis(r.axis) + " " + r.key + "=" + num(r.size) + " @" + std::to_string(r.priority); },
            [&](const Rule::EqualEdges& r) {
              const char* names[] = {"trailing", "bottom", "leading", "top"};
              std::string s = std::string("eq ") + names[static_cast<int>(r.attribute)] + " [";
              for (std::size_t k = 0; k < r.keys.size(); ++k) s += (k ? " " : "") + r.keys[k];
              return s + "] @" + std::to_string(r.priority);
            },
        },
        rule.kind));
  }
  return out;
}

}  // namespace

TEST(PatchControllerConstraint, GridShorthands) {
  const auto one = Constraint::oneRowGrid(3, "p");
  const auto* g = one.get<Constraint::Grid>();
  // Stops the test on the wrong kind, since the lines below read through the pointer.
  ASSERT_TRUE(g);
  ASSERT_EQ(g->rows.size(), 1u);
  EXPECT_EQ(g->rows[0].height, 1);
  // Keys are the prefix with a counter from 0, each of weight 1.
  EXPECT_EQ(g->rows[0].row, (std::vector<LayoutKeyWeight>{{"p0", 1}, {"p1", 1}, {"p2", 1}}));

  const auto two = Constraint::simpleGrid({{{"a", 1}, {"b", 2}}, {{"c", 3}, {"d", 1}}});
  ASSERT_EQ(two.get<Constraint::Grid>()->rows.size(), 2u);
  EXPECT_EQ(two.get<Constraint::Grid>()->rows[1].height, 1);
  EXPECT_EQ(two.get<Constraint::Grid>()->rows[1].row, (std::vector<LayoutKeyWeight>{{"c", 3}, {"d", 1}}));

  // No children: one row without keys, which lays out nothing.
  const auto none = Constraint::oneRowGrid(0, "p");
  ASSERT_EQ(none.get<Constraint::Grid>()->rows.size(), 1u);
  EXPECT_TRUE(none.get<Constraint::Grid>()->rows[0].row.empty());
  EXPECT_EQ(rules(none), Strings{});
}

TEST(PatchControllerConstraint, ChainsSpacingMarginsAndProportions) {
  const std::vector<LayoutKeyWeight> keys{{"a", 1}, {"b", 2}, {"c", 1}};
  struct Row {
    Constraint constraint;
    Strings rules;
  };
  // The factor is the first weight over the other one: 1 for a and 2 for b give a=b*0.5. Spacing
  // is 4 when none is given. A true last argument with that default moves the margin from 0 to 4,
  // while false leaves it at 0 even with a spacing of 8. The Part forms have no margin, and a
  // single key has nothing to be compared with. The fixed forms set one size at priority 750,
  // below the 1000 of the proportions.
  const Row rows[] = {
      {Constraint::row(keys), {"H[a b c] 4 pin 0", "H a=b*0.5 @1000", "H a=c*1 @1000"}},
      {Constraint::row(keys, {}, 0.0), {"H[a b c] 0 pin 0", "H a=b*0.5 @1000", "H a=c*1 @1000"}},
      {Constraint::row(keys, {}, std::nullopt, true), {"H[a b c] 4 pin 4", "H a=b*0.5 @1000", "H a=c*1 @1000"}},
      {Constraint::row(keys, {}, 8.0, false), {"H[a b c] 8 pin 0", "H a=b*0.5 @1000", "H a=c*1 @1000"}},
      {Constraint::col({{"a", 2}, {"b", 1}}, {Opt::alignAllLeading}, std::nullopt, true), {"V[a b] 4 pin 4 (leading)", "V a=b*2 @1000"}},
      {Constraint::rowPart(keys, {Opt::alignAllTop}), {"H[a b c] 4 free (top)", "H a=b*0.5 @1000", "H a=c*1 @1000"}},
      {Constraint::colPart({{"a", 1}, {"b", 4}}, {}, 2.0), {"V[a b] 2 free", "V a=b*0.25 @1000"}},
      {Constraint::row({{"solo", 3}}), {"H[solo] 4 pin 0"}},
      {Constraint::colFixed({"a", "b", "c"}, "b", 40, {Opt::alignAllTrailing}), {"V[a b c] 4 pin 0 (trailing)", "V b=40 @750"}},
      {Constraint::colFixed({"a", "b"}, "a", 20, {}, 1.0), {"V[a b] 1 pin 0", "V a=20 @750"}},
      {Constraint::eq({"a", "b"}, Constraint::Attribute::top), {"eq top [a b] @1000"}},
      // A view of weight 0 gets no proportion: none could hold.
      {Constraint::row({{"a", 1}, {"b", 0}, {"c", 2}}), {"H[a b c] 4 pin 0", "H a=c*0.5 @1000"}},
  };
  for (const auto& row : rows) EXPECT_EQ(rules(row.constraint), row.rules);
}

TEST(PatchControllerConstraint, GridsChainRowsThenStackTheirFirstKeys) {
  // Each row becomes a horizontal chain, then the rows' first keys form a vertical chain with the
  // row heights as weights: 14 over 1 gives vc=button*14.
  const auto palette = Constraint::grid({{{{"vc", 1}}, 14}, {{{"button", 1}}, 1}});
  EXPECT_EQ(rules(palette), (Strings{"H[vc] 4 pin 0 (top bottom)", "H[button] 4 pin 0 (top bottom)", "V[vc button] 4 pin 0",
                                     "V vc=button*14 @1000"}));

  const auto rowsOf = Constraint::simpleGrid({{{"a", 1}, {"b", 3}}, {{"c", 1}}});
  // b is absent from the vertical chain; the top and bottom alignment of its row ties it to a.
  EXPECT_EQ(rules(rowsOf), (Strings{"H[a b] 4 pin 0 (top bottom)", "H a=b*0.333333 @1000", "H[c] 4 pin 0 (top bottom)",
                                    "V[a c] 4 pin 0", "V a=c*1 @1000"}));

  // A row without keys ends the grid: earlier rows keep their chains, nothing is stacked.
  const auto broken = Constraint::grid({{{{"a", 1}}, 1}, {{}, 1}, {{{"c", 1}}, 1}});
  // The row with c comes after the empty one and gets no chain either.
  EXPECT_EQ(rules(broken), Strings{"H[a] 4 pin 0 (top bottom)"});
  EXPECT_EQ(rules(Constraint::grid({})), Strings{});
}

}  // namespace PatchControllerConstraintTests
