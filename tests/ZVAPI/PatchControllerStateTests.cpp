#include <gtest/gtest.h>

#include <algorithm>

#include "ZVAPI/Pages/PatchControllerState.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerStateTests {

using namespace zv;
using namespace zv::sp;
using Event = PatchControllerState::Event;

namespace {

// [a] and [b] hold values, [r] does not.
const SynthPath a{amp}, b{bend}, r{reverb};

PatchControllerState stateWith(Event event, std::optional<SynthPath> prefix = std::nullopt,
                               SynthPathInts values = SynthPathInts{{a, 1}, {b, 2}}) {
  return PatchControllerState(std::move(event), std::move(prefix), {}, std::move(values), {{a, "Amp"}}, {});
}

std::vector<SynthPath> sorted(std::vector<SynthPath> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

TEST(PatchControllerState, StartsAsAnEmptyInitializeState) {
  const PatchControllerState s;
  EXPECT_TRUE(s.event.is<Event::Initialize>());
  EXPECT_EQ(s.index, 0);
  EXPECT_FALSE(s.prefix);
  EXPECT_TRUE(s.params.empty() && s.names.empty() && s.controls.empty());
  EXPECT_EQ(s.values.count(), 0u);
  EXPECT_EQ(stateWith(Event::patchReplace()).index, 0);
}

// Every operation that depends on the event, under every event. The `valuesChange` names [a]
// and [r]; [r] holds no value.
TEST(PatchControllerState, OperationsUnderEveryEvent) {
  struct Row {
    const char* name;
    Event event;
    std::vector<SynthPath> changed;  // sorted
    bool aUpdated, bUpdated;
  };
  const Row rows[] = {
      {"nameChange", Event::nameChange(a), {}, false, false},
      {"valuesChange", Event::valuesChange({a, r}), {a, r}, true, false},
      {"paramsChange", Event::paramsChange({a}), {}, false, false},
      {"initialize", Event::initialize(), {}, true, true},
      {"prefixChange", Event::prefixChange(), {a, b}, true, true},
      {"patchReplace", Event::patchReplace(), {a, b}, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto s = stateWith(row.event);
    EXPECT_EQ(sorted(s.changedValuePaths()), sorted(row.changed));

    EXPECT_EQ(s.updatedValueForFullPath(a), row.aUpdated ? std::optional(1) : std::nullopt);
    EXPECT_EQ(s.updatedValueForFullPath(b), row.bUpdated ? std::optional(2) : std::nullopt);
    EXPECT_EQ(s.updatedValue(a), s.updatedValueForFullPath(a));
    // A path named by the event but without a value never counts as updated.
    EXPECT_EQ(s.updatedValueForFullPath(r), std::nullopt);

    // Watchers see every watched value once any of them counts as updated.
    const auto expected = (row.aUpdated || row.bUpdated) ? std::optional(SynthPathInts{{a, 1}, {b, 2}}) : std::nullopt;
    EXPECT_EQ(s.updatedValuesForFullPaths({a, b, r}), expected);
    EXPECT_EQ(s.updatedValues({a, b, r}), expected);
    EXPECT_EQ(s.updatedValues({b}), row.bUpdated ? std::optional(SynthPathInts{{b, 2}}) : std::nullopt);

    EXPECT_EQ(s.updatedValuesForFullPaths({}), std::nullopt);
    EXPECT_EQ(s.updatedValues({}), std::nullopt);

    // Plain reads do not depend on the event.
    EXPECT_EQ(s.valuesForPaths({a, r}), (SynthPathInts{{a, 1}}));
    EXPECT_EQ(s.valuesForFullPaths({b, b}), (SynthPathInts{{b, 2}}));
    EXPECT_EQ(s.prefixedValue(b), 2);
    EXPECT_EQ(s.name(a), "Amp");
    EXPECT_EQ(s.name(b), std::nullopt);
  }
}

TEST(PatchControllerState, ValuesChangeOfAnUnwatchedPathUpdatesNothing) {
  const auto s = stateWith(Event::valuesChange({r}));
  EXPECT_EQ(s.updatedValues({a, b}), std::nullopt);
  EXPECT_EQ(s.changedValuePaths(), std::vector<SynthPath>{r});
}

TEST(PatchControllerState, PrefixMakesLocalPathsFull) {
  const SynthPath prefix{part, i(2)};
  const SynthPathInts values{{{part, i(2), level}, 5}, {{part, i(2), pan}, 64}, {{part, i(3), level}, 9}, {{level}, 1}};
  const auto s = stateWith(Event::valuesChange({{part, i(2), pan}}), prefix, values);

  EXPECT_EQ(s.prefixTransform({level}), (SynthPath{part, i(2), level}));
  EXPECT_EQ(s.prefixedValue({level}), 5);
  EXPECT_EQ(s.valuesForPaths({{level}, {pan}, {tune}}), (SynthPathInts{{{level}, 5}, {{pan}, 64}}));
  // Full-path reads take the list as it is.
  EXPECT_EQ(s.valuesForFullPaths({{level}}), (SynthPathInts{{{level}, 1}}));
  EXPECT_EQ(s.valuesForFullPaths({{tune}}).count(), 0u);

  EXPECT_EQ(s.updatedValue({pan}), 64);
  EXPECT_EQ(s.updatedValue({level}), std::nullopt);
  EXPECT_EQ(s.updatedValues({{level}, {pan}}), (SynthPathInts{{{level}, 5}, {{pan}, 64}}));
  EXPECT_EQ(s.updatedValuesForFullPaths({{part, i(2), pan}}), (SynthPathInts{{{part, i(2), pan}, 64}}));

  // A present but empty prefix leaves paths as they are.
  const auto flat = stateWith(Event::initialize(), SynthPath{});
  EXPECT_EQ(flat.prefixTransform(a), a);
  EXPECT_EQ(flat.updatedValues({a}), flat.updatedValuesForFullPaths({a}));
}

TEST(PatchControllerState, WithoutPrefixLocalAndFullFormsAgree) {
  for (const auto& event : {Event::initialize(), Event::valuesChange({b}), Event::nameChange(b)}) {
    const auto s = stateWith(event);
    EXPECT_EQ(s.updatedValues({a, b}), s.updatedValuesForFullPaths({a, b}));
    EXPECT_EQ(s.valuesForPaths({a, b}), s.valuesForFullPaths({a, b}));
  }
}

TEST(PatchControllerState, ReplaceByAnEmptyPatchUpdatesNothing) {
  const auto s = stateWith(Event::patchReplace(), std::nullopt, SynthPathInts{});
  EXPECT_TRUE(s.changedValuePaths().empty());
  EXPECT_EQ(s.updatedValueForFullPath(a), std::nullopt);
  EXPECT_EQ(s.updatedValues({a, b}), std::nullopt);
}

TEST(PatchControllerState, AValueIsOnlyAtItsExactPath) {
  // A value below a path is not the path's value.
  const auto s = stateWith(Event::initialize(), std::nullopt, SynthPathInts{{{amp, level}, 3}});
  EXPECT_EQ(s.prefixedValue(a), std::nullopt);
  EXPECT_EQ(s.updatedValues({a}), std::nullopt);
  EXPECT_EQ(s.updatedValues({{amp, level}}), (SynthPathInts{{{amp, level}, 3}}));
}

}  // namespace PatchControllerStateTests
