#include <gtest/gtest.h>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/StoredObjectFixture.h"

// Names of this file stay its own where test files are compiled together.
namespace SysexPatchTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::settingsTruss;
using zv::testing::smallMessage;
using zv::testing::smallTruss;

namespace {

Bytes smallBody(const std::string& name, std::uint8_t level) {
  const Bytes m = smallMessage(name, level).bytes();
  return Bytes(m.begin() + 2, m.end() - 1);
}

}  // namespace

TEST(SysexPatch, NameFromBodyOrKeptByTheObject) {
  const auto named = smallTruss("named", true);
  const auto nameless = smallTruss("nameless", false);

  // A non-empty name in the body beats the given one, which is dropped.
  SysexPatch held(named, SysexBodyData::single(smallBody("BRAS", 9)), "Other");
  EXPECT_EQ(held.name(), "BRAS");
  EXPECT_EQ(held.ownName(), "");

  // A blank name in the body takes the given one, written into the body.
  SysexPatch blank(named, SysexBodyData::single(smallBody("", 9)), "Lead");
  EXPECT_EQ(blank.name(), "Lead");
  EXPECT_EQ(*blank.bodyData().get<Bytes>(), smallBody("Lead", 9));

  // A format without a name keeps it in the object.
  SysexPatch kept(nameless, SysexBodyData::single(smallBody("", 9)), "Pad");
  EXPECT_EQ(kept.name(), "Pad");
  EXPECT_EQ(kept.ownName(), "Pad");
  EXPECT_EQ(*kept.bodyData().get<Bytes>(), smallBody("", 9));
  kept.setName("Bass", {});
  EXPECT_EQ(kept.name(), "Bass");
  EXPECT_EQ(kept.allNames(), (SynthPathMap<std::string>{{{}, "Bass"}}));
  // A name at another path is the truss's business; it reports none.
  kept.setName("Lost", {tone});
  EXPECT_EQ(kept.name(), "Bass");
  EXPECT_EQ(kept.name(SynthPath{tone}), std::nullopt);

  EXPECT_EQ(SysexPatch(nameless, SysexBodyData::single(smallBody("", 9))).name(), "");

  // A named format lists its own names only.
  EXPECT_EQ(held.allNames(), (SynthPathMap<std::string>{{{}, "BRAS"}}));
  held.setName("Horn", {});
  EXPECT_EQ(held.name(), "Horn");
  EXPECT_EQ(held.name(SynthPath{}), "Horn");

  // A settings object has no name in its body.
  SysexPatch settings(settingsTruss(), SysexBodyData::json({}), "Channel");
  EXPECT_EQ(settings.name(), "Channel");
  EXPECT_EQ(settings.allNames(), (SynthPathMap<std::string>{{{}, "Channel"}}));
}

TEST(SysexPatch, Values) {
  SysexPatch p(smallTruss("named", true), SysexBodyData::single(smallBody("ABCD", 9)));
  EXPECT_EQ(p.value({level}), 9);
  EXPECT_EQ(p.value({voice}), std::nullopt);

  p.setValue({level}, 100);
  EXPECT_EQ(p.value({level}), 100);
  const SysexBodyData before = p.bodyData();
  p.setValue({level}, std::nullopt);
  EXPECT_EQ(p.bodyData(), before);

  // Paths without a value are left out.
  const auto some = p.values({{level}, {voice}});
  EXPECT_EQ(some.count(), 1u);
  EXPECT_EQ(some[{level}], 100);
  EXPECT_EQ(p.allValues()[{level}], 100);
  EXPECT_EQ(p.name(), "ABCD");
}

TEST(SysexPatch, RandomizeWritesTheTrussValuesOnly) {
  using namespace zv::testing;
  auto options = fixtureVoiceOptions();
  options.randomize = Randomizer::custom([] { return SynthPathInts{{{algo}, 17}, {{op, i(2), level}, 42}}; });
  const auto truss = std::make_shared<const SinglePatchTruss>("custom-random", fixtureVoiceParms(), options);
  auto p = createPatch(truss, std::nullopt, "RANDOM");
  const auto before = p->allValues();
  p->randomize();
  EXPECT_EQ(p->name(), "RANDOM");
  const auto after = p->allValues();
  for (const auto& [path, v] : before) {
    if (path == SynthPath{algo}) {
      EXPECT_EQ(after[path], 17);
    } else if (path == SynthPath{op, i(2), level}) {
      EXPECT_EQ(after[path], 42);
    } else {
      EXPECT_EQ(after[path], v) << path.stringPath();
    }
  }
}

TEST(SysexPatch, CopiesAreValues) {
  const auto voice = zv::testing::fixtureVoiceTruss();
  SysexPatch original = SysexPatch::fromFileData(voice, std::nullopt, "FIRST");
  const SysexBodyData body = original.bodyData();

  SysexPatch copy = original;
  copy.setValue({algo}, 5);
  copy.setName("COPY");
  const auto cloned = original.clone();
  cloned->setValue({algo}, 7);
  cloned->setName("CLONE");
  EXPECT_EQ(original.bodyData(), body);
  EXPECT_EQ(original.name(), "FIRST");
  EXPECT_EQ(copy.value({algo}), 5);
  EXPECT_EQ(cloned->value({algo}), 7);

  // Through the interface.
  const std::shared_ptr<AnySysexPatch> any = cloned;
  const auto again = clone(*any);
  again->setName("AGAIN");
  EXPECT_EQ(cloned->name(), "CLONE");
  const auto anyObject = clone(static_cast<const AnyZevudedov&>(*any));
  EXPECT_EQ(anyObject->name(), "CLONE");
  EXPECT_NE(anyObject.get(), any.get());

  // A patch some other code made is rebuilt from its truss, body and name.
  zv::testing::FakePatch foreign({}, "FOREIGN");
  foreign.patchTruss_ = voice;
  foreign.body_ = body;
  const auto rebuilt = clone(foreign);
  ASSERT_NE(dynamic_cast<SysexPatch*>(rebuilt.get()), nullptr);
  EXPECT_EQ(rebuilt->anyBodyData(), body);
  EXPECT_EQ(rebuilt->name(), "FIRST");  // the voice keeps its name in the body
}

TEST(SysexPatch, BodiesOfAnotherKindAreRefused) {
  const auto voice = zv::testing::fixtureVoiceTruss();
  try {
    SysexPatch(voice, SysexBodyData::json({}));
    FAIL() << "a settings body made a voice";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
  }
  SysexPatch p = SysexPatch::fromFileData(voice, std::nullopt);
  const auto body = p.bodyData();
  EXPECT_THROW(p.setAnyBodyData(SysexBodyData::json({})), SysexTrussError);
  EXPECT_EQ(p.bodyData(), body);
  Bytes other = *body.get<Bytes>();
  other[0] = 12;
  p.setAnyBodyData(SysexBodyData::single(other));
  EXPECT_EQ(p.value({op, i(0), rate, i(0)}), 12);
}

TEST(SysexPatch, FileDataIsTheTrussMessages) {
  const auto voice = zv::testing::fixtureVoiceTruss();
  SysexPatch p = SysexPatch::fromFileData(voice, std::nullopt, "ROUND");
  p.setValue({algo}, 21);
  const Bytes file = p.fileData();
  ASSERT_EQ(file.size(), 163u);
  const auto back = createPatch(voice, file);
  EXPECT_EQ(back->name(), "ROUND");
  EXPECT_EQ(back->value({algo}), 21);
  EXPECT_EQ(back->fileData(), file);

  // A parse failure reaches the caller.
  const auto picky = std::make_shared<const SinglePatchTruss>(
      "picky", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& m) {
                                if (!m.empty()) throw APIError::error("not mine");
                                return Bytes(4, 0);
                              }),
                              .toMidi = ToMidiFn<Bytes>::const_({})});
  EXPECT_THROW(createPatch(picky, Bytes{0xF0, 0x01, 0xF7}), APIError);
}

}  // namespace SysexPatchTests
