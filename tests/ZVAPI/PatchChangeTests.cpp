/*
 * Exercises PatchChange, a value that holds one of several kinds of change, among them parameters,
 * a name, a whole patch, a push or nothing. The tests add and remove path prefixes, merge changes
 * and read single values from them. What an operation does depends on the kind held: a filter that
 * matches nothing leaves a parameter change empty but turns a name change into noop.
 */
#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchChangeTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakePatch;

namespace {
// The marker value keeps other kinds apart from an empty parameter change, so a wrong kind fails
// the comparison even where an empty tree is expected.
SynthPathInts tree(const PatchChange& c) {
  const auto* p = c.get<PatchChange::ParamsChange>();
  return p ? p->values : SynthPathInts{{{bank}, -12345}};
}
}  // namespace

TEST(PatchChange, ParamsFromLists) {
  // Paths and values are paired up to the end of the shorter list, so tune gets none. Of two equal
  // paths the later value wins.
  EXPECT_EQ(tree(PatchChange::params({{level}, {pan}, {tune}}, {1, 2})), (SynthPathInts{{{level}, 1}, {{pan}, 2}}));
  EXPECT_EQ(tree(PatchChange::params({}, {1})), SynthPathInts{});
  EXPECT_EQ(tree(PatchChange::params({{level}, {level}}, {1, 2})), (SynthPathInts{{{level}, 2}}));
}

TEST(PatchChange, FilterAndPrefix) {
  const auto ops = PatchChange::paramsChange(SynthPathMap<int>{{{op, i(0), level}, 5}, {{op, i(1), level}, 7}});
  // The matching prefix is cut off, and entries outside it are dropped.
  EXPECT_EQ(tree(ops.filtered(SynthPath{op, i(0)})), (SynthPathInts{{{level}, 5}}));
  const auto none = ops.filtered(SynthPath{lfo});
  ASSERT_TRUE(none.get<PatchChange::ParamsChange>());  // an empty change, not noop
  EXPECT_EQ(tree(none).count(), 0u);
  EXPECT_EQ(ops.filtered(std::nullopt), ops);

  const auto name = PatchChange::nameChange({part, i(1), sp::name}, "Lead");
  EXPECT_EQ(name.filtered(SynthPath{part, i(2)}), PatchChange::noop());
  EXPECT_EQ(name.filtered(SynthPath{part, i(1)}), PatchChange::nameChange({sp::name}, "Lead"));
  EXPECT_EQ(name.prefixed(SynthPath{perf}), PatchChange::nameChange({perf, part, i(1), sp::name}, "Lead"));

  const auto moved = PatchChange::paramsChange(SynthPathMap<int>{{{level}, 5}}).prefixed(SynthPath{op, i(0)});
  EXPECT_EQ(tree(moved), (SynthPathInts{{{op, i(0), level}, 5}}));
  EXPECT_EQ(tree(moved.filtered(SynthPath{op, i(0)})), (SynthPathInts{{{level}, 5}}));

  auto patch = std::make_shared<FakePatch>(SynthPathInts{{{op, i(0), level}, 9}});
  const auto r = PatchChange::replace(patch);
  // Filtering or prefixing a replacement, even with no path, gives a parameter change read from
  // the patch.
  EXPECT_EQ(tree(r.filtered(std::nullopt)), (SynthPathInts{{{op, i(0), level}, 9}}));
  EXPECT_EQ(tree(r.filtered(SynthPath{op, i(0)})), (SynthPathInts{{{level}, 9}}));
  EXPECT_EQ(tree(r.prefixed(std::nullopt)), (SynthPathInts{{{op, i(0), level}, 9}}));
  EXPECT_EQ(PatchChange::push().filtered(SynthPath{op}), PatchChange::push());
}

TEST(PatchChange, ValuesAndMerging) {
  auto patch = std::make_shared<FakePatch>(SynthPathInts{{{level}, 9}});
  EXPECT_EQ(PatchChange::replace(patch).value({level}), 9);
  EXPECT_EQ(PatchChange::replace(patch).value({pan}), std::nullopt);
  EXPECT_EQ(PatchChange::nameChange({sp::name}, "x").value({sp::name}), std::nullopt);

  const auto a = PatchChange::paramsChange(SynthPathMap<int>{{{level}, 1}, {{pan}, 2}});
  const auto b = PatchChange::paramsChange(SynthPathMap<int>{{{pan}, 3}, {{tune}, 4}});
  // On a shared path the argument's value wins, so pan goes from 2 to 3.
  EXPECT_EQ(tree(a.updated(b)), (SynthPathInts{{{level}, 1}, {{pan}, 3}, {{tune}, 4}}));
  // A name change adds nothing to the parameters, and noop takes nothing in.
  EXPECT_EQ(a.updated(PatchChange::nameChange({sp::name}, "x")), a);
  EXPECT_EQ(PatchChange::noop().updated(a), PatchChange::noop());

  auto [change, object] = PatchChange::replacing(patch);
  EXPECT_EQ(object, patch);
  EXPECT_EQ(change, PatchChange::replace(patch));
}

}  // namespace PatchChangeTests
