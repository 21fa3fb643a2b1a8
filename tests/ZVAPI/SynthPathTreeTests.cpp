/*
 * Exercises a tree addressed by paths, in which a node may hold a value, children or both,
 * together with merge and removal operators for plain maps. Values go in through set or pair lists
 * and are read back by subscript, by the keys and values lists, or by iteration, and these last
 * two visit parents and children in opposite order. Clearing a value leaves its node in place, so
 * the tests look at the value count and the node dictionary separately.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthPathTreeTests {

using namespace zv;
using namespace zv::sp;

namespace {
// Flattens the tree in its iteration order, so that tests can search it and compare positions.
std::vector<std::pair<SynthPath, int>> iterate(const SynthPathInts& t) {
  std::vector<std::pair<SynthPath, int>> out;
  for (const auto& pair : t) out.push_back(pair);
  return out;
}
}  // namespace

TEST(SynthPathTree, SetGetClearAndNodes) {
  SynthPathInts t;
  t.set({amp, env, i(0)}, 5);
  EXPECT_EQ((t[{amp, env, i(0)}]), 5);
  // The node for {amp, env} exists without a value, and {lfo} has no node at all; the subscript
  // answers both the same way. The count covers values, not nodes.
  EXPECT_EQ((t[{amp, env}]), std::nullopt);
  EXPECT_EQ((t[{lfo}]), std::nullopt);
  EXPECT_EQ(t.count(), 1u);

  t.set({amp, env, i(0)}, std::nullopt);
  EXPECT_EQ(t.count(), 0u);
  EXPECT_EQ(t.first(), std::nullopt);
  EXPECT_TRUE(iterate(t).empty());
  ASSERT_NE(t.dict(), nullptr);  // nodes are never pruned
  EXPECT_EQ(t.dict()->count(amp), 1u);

  // Removing a path that was never set creates nothing; assigning nothing does.
  SynthPathInts r;
  r.removeValue({osc, i(1)});
  // An untouched tree has a null dict, so null here shows that the removal built no nodes along
  // the path.
  EXPECT_EQ(r.dict(), nullptr);
  r.set({osc, i(1)}, std::nullopt);
  // Stops the test on null, because the next line dereferences the pointer.
  ASSERT_NE(r.dict(), nullptr);
  EXPECT_EQ(r.dict()->count(osc), 1u);

  SynthPathInts kept{{{amp}, 1}, {{amp, env}, 2}};
  kept.removeValue({amp});
  EXPECT_EQ((kept[{amp}]), std::nullopt);
  EXPECT_EQ((kept[{amp, env}]), 2);  // children stay
  kept.removeAll();
  EXPECT_EQ(kept.count(), 0u);
}

TEST(SynthPathTree, LiteralsAndRoot) {
  SynthPathInts t{{{amp}, 1}, {{amp}, 2}, {{}, 9}};
  EXPECT_EQ((t[{amp}]), 2);  // later pair wins
  // The empty path addresses the root node.
  EXPECT_EQ((t[{}]), 9);
  EXPECT_EQ(t.count(), 2u);
  // The root's value is first in iteration and last in keys/values.
  EXPECT_EQ(t.first(), std::make_pair(SynthPath(), 9));
  EXPECT_EQ(iterate(t).front(), std::make_pair(SynthPath(), 9));
  EXPECT_EQ(t.keys().back(), SynthPath());
  EXPECT_EQ(t.values().back(), 9);
}

TEST(SynthPathTree, OrderOfKeysValuesAndIteration) {
  SynthPathInts t{{{amp}, 1}, {{amp, env}, 2}, {{amp, env, level}, 3}, {{osc, i(0)}, 4}};
  const auto keys = t.keys();
  const auto values = t.values();
  ASSERT_EQ(keys.size(), 4u);
  ASSERT_EQ(values.size(), 4u);
  // The two lists run in step, so entry k of one belongs to entry k of the other.
  for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(t[keys[k]], values[k]);
  // A node's own value comes after its descendants in keys...
  auto pos = [&](const SynthPath& p) { return std::find(keys.begin(), keys.end(), p) - keys.begin(); };
  // Just ancestor against descendant is compared; where the osc branch falls among its siblings is
  // left open.
  EXPECT_LT(pos({amp, env, level}), pos({amp, env}));
  EXPECT_LT(pos({amp, env}), pos({amp}));
  // ...and before them in iteration.
  const auto it = iterate(t);
  ASSERT_EQ(it.size(), 4u);
  auto ipos = [&](const SynthPath& p) {
    return std::find_if(it.begin(), it.end(), [&](auto& e) { return e.first == p; }) - it.begin();
  };
  EXPECT_LT(ipos({amp}), ipos({amp, env}));
  EXPECT_LT(ipos({amp, env}), ipos({amp, env, level}));
  for (const auto& [p, v] : it) EXPECT_EQ(t[p], v);
}

TEST(SynthPathTree, FilteredAndPrefixed) {
  SynthPathInts t{{{amp, env, level}, 3}, {{amp, env, rate}, 4}, {{osc}, 1}};
  // The subtree becomes a tree of its own with shorter keys: {amp, env, level} is now {level}.
  EXPECT_EQ(t.filtered(SynthPath{amp, env}), (SynthPathInts{{{level}, 3}, {{rate}, 4}}));
  EXPECT_EQ(t.filtered(SynthPath{amp}).count(), 2u);  // node without value, with children
  EXPECT_EQ(t.filtered(SynthPath{lfo}).count(), 0u);
  EXPECT_EQ(t.filtered(std::nullopt), t);

  SynthPathInts s{{{}, 5}, {{level}, 6}};
  // The root's value 5 moves to {amp, env}. The amp node passed on the way gets no value, so the
  // count stays 2.
  auto p = s.prefixed(SynthPath{amp, env});
  EXPECT_EQ((p[{amp, env}]), 5);
  EXPECT_EQ((p[{amp, env, level}]), 6);
  EXPECT_EQ((p[{amp}]), std::nullopt);
  EXPECT_EQ((p[{}]), std::nullopt);
  EXPECT_EQ(p.count(), 2u);
  EXPECT_EQ(s.prefixed(SynthPath()), s);
  // A single item works like a path of one item.
  EXPECT_EQ((s.prefixed(SynthPathItem(lfo))[{lfo, level}]), 6);
}

TEST(SynthPathTree, MergeNewerWinsAndCopiesAreIndependent) {
  SynthPathInts a{{{amp}, 1}, {{osc}, 2}};
  SynthPathInts b{{{osc}, 20}, {{lfo}, 30}};
  // The right side wins on a shared key: osc becomes 20.
  auto c = a << b;
  EXPECT_EQ(c, (SynthPathInts{{{amp}, 1}, {{osc}, 20}, {{lfo}, 30}}));
  EXPECT_EQ((a[{osc}]), 2);  // operands unchanged
  // A flat map keyed by paths can be merged in just like a tree.
  auto d = a << SynthPathMap<int>{{{amp}, 7}};
  EXPECT_EQ((d[{amp}]), 7);
  EXPECT_EQ((a[{amp}]), 1);

  // The copy must own its nodes: it overwrites an existing value and then adds a child under amp,
  // and neither may show in the source. Shared child nodes would fail here.
  auto copy = a;
  copy.set({osc}, 99);
  copy.set({amp, env}, 5);
  EXPECT_EQ((a[{osc}]), 2);
  EXPECT_EQ((a[{amp, env}]), std::nullopt);
  // Merging a tree into itself reads and writes the same nodes and must leave both values in
  // place.
  a.merge(a);
  EXPECT_EQ(a.count(), 2u);
}

TEST(SynthPathTree, DebugOutput) {
  // Must exist before debugOutput runs, or the lines wouldn't be captured.
  ConsoleCapture capture;
  SynthPathInts t{{{amp, i(1)}, 7}};
  t.debugOutput(0);
  // Each level indents by two spaces, and a value sits one level below its node. The quotes are
  // part of the captured lines.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"\"amp:\"", "\"  i(1):\"", "\"    -> 7\""}));
}

TEST(PlainMaps, MergeOperatorsAndRemoval) {
  std::map<std::string, int> a{{"x", 1}, {"y", 2}};
  std::map<std::string, int> b{{"y", 3}, {"z", 4}};
  EXPECT_EQ(a << b, (std::map<std::string, int>{{"x", 1}, {"y", 3}, {"z", 4}}));
  EXPECT_EQ(merged(std::vector<std::map<std::string, int>>{}), (std::map<std::string, int>{}));
  // Maps apply from left to right, so the last one holding a key decides: x goes from 1 to 9.
  EXPECT_EQ(merged(std::vector<std::map<std::string, int>>{a, b, {{"x", 9}}}).at("x"), 9);
  // Removal is by key, and a key that isn't there, such as "q", is ignored.
  EXPECT_EQ((a - std::vector<std::string>{"x", "q"}), (std::map<std::string, int>{{"y", 2}}));
  EXPECT_EQ(a - std::vector<std::string>{"q"}, a);
}

}  // namespace SynthPathTreeTests
