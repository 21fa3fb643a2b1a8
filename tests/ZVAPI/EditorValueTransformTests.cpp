/*
 * An EditorValueTransform describes where a value comes from: a patch parameter, the basic
 * channel, an extra, a constant or a whole patch. The tests resolve such descriptions through
 * call, which yields an integer, and through the editor's value, which can also yield a patch.
 * They cover the defaults used when the editor or the value is absent, the error for a patch asked
 * for as an integer, and use as a hash map key.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace EditorValueTransformTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;

TEST(EditorValueTransform, DefaultsWithoutAnEditor) {
  // With a null editor each of these falls back to the default it was built with; the constant is
  // its own value.
  EXPECT_EQ(EditorValueTransform::value({global}, {deviceId}, 16).call(nullptr), 16);
  EXPECT_EQ(EditorValueTransform::basicChannel(0).call(nullptr), 0);
  EXPECT_EQ(EditorValueTransform::extra({voice}, {deviceId}, 1).call(nullptr), 1);
  EXPECT_EQ(EditorValueTransform::constant(5).call(nullptr), 5);
}

TEST(EditorValueTransform, ValuesFromTheEditor) {
  FakeEditor editor;
  editor.channel = 9;
  editor.setPatch({global}, {{{deviceId}, 17}});
  editor.extras[{voice}][{channel}] = 4;

  EXPECT_EQ(EditorValueTransform::value({global}, {deviceId}, 16).call(&editor), 17);
  EXPECT_EQ(EditorValueTransform::value({global}, {level}, 3).call(&editor), 3);  // patch lacks the parameter
  EXPECT_EQ(EditorValueTransform::value({perf}, {level}, 2).call(&editor), 2);    // no patch at all
  EXPECT_EQ(EditorValueTransform::basicChannel(0).call(&editor), 9);
  EXPECT_EQ(EditorValueTransform::extra({voice}, {channel}, 1).call(&editor), 4);
  // The voice path has extras, but none for level, so the default 1 is returned.
  EXPECT_EQ(EditorValueTransform::extra({voice}, {level}, 1).call(&editor), 1);
  EXPECT_EQ(EditorValueTransform::constant(5).call(&editor), 5);

  // The editor's own answers: no transform is 0; a basic-channel default is ignored.
  EXPECT_EQ(editor.value(std::nullopt), EditorValue(0));
  EXPECT_EQ(editor.value(EditorValueTransform::basicChannel(5)), EditorValue(9));
  // A patch transform gives the patch object itself. Without a patch at the path the result is
  // empty, as the perf case below shows, since there is no default to fall back on.
  auto live = editor.value(EditorValueTransform::patch({global}));
  ASSERT_TRUE(live.has_value());
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<AnySysexPatch>>(*live));
  EXPECT_FALSE(editor.value(EditorValueTransform::patch({perf})).has_value());
}

TEST(EditorValueTransform, PatchHasNoIntegerValue) {
  FakeEditor editor;
  editor.setPatch({global}, {});
  // The patch exists here, so the error comes from the kind of transform and not from a missing
  // patch; a null editor does not turn it into a default either.
  EXPECT_THROW(EditorValueTransform::patch({global}).call(&editor), APIError);
  EXPECT_THROW(EditorValueTransform::patch({global}).call(nullptr), APIError);
}

TEST(EditorValueTransform, EqualityAndHashing) {
  const auto v1 = EditorValueTransform::value({global}, {deviceId}, 1);
  const auto v2 = EditorValueTransform::value({global}, {deviceId}, 2);
  const auto e1 = EditorValueTransform::extra({global}, {deviceId}, 1);
  EXPECT_EQ(v1, EditorValueTransform::value({global}, {deviceId}, 1));
  // The default takes part in equality, and so does the kind: v1 and e1 have the same paths and
  // default but differ.
  EXPECT_NE(v1, v2);
  EXPECT_NE(v1, e1);
  EXPECT_EQ(v1.hash(), EditorValueTransform::value({global}, {deviceId}, 1).hash());
  // Equal keys must have equal hashes for the map to find them; three entries show that v1, v2 and
  // e1 stay apart.
  std::unordered_map<EditorValueTransform, int> map{{v1, 1}, {v2, 2}, {e1, 3}};
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at(e1), 3);
}

}  // namespace EditorValueTransformTests
