#include <gtest/gtest.h>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"

// Names of this file stay its own where test files are compiled together.
namespace BackupTrussTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::fixtureVoiceBankTruss;

namespace {

/// A part of `size` body bytes carried as F0 <tag> body F7; the whole messages are kept, so
/// the order in which a part received them shows in its body.
std::shared_ptr<const SinglePatchTruss> taggedPart(std::uint8_t tag, int size) {
  return std::make_shared<const SinglePatchTruss>(
      "tagged" + std::to_string(tag), Parms{},
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::fn([size, tag](const MidiMessages& msgs) {
            Bytes b = joinedBytes(msgs);
            return b.empty() ? Bytes(static_cast<std::size_t>(size), tag) : b;
          }),
          .toMidi = ToMidiFn<Bytes>::b([](const Bytes& body) { return MidiMessages{MidiMessage::sysex(body)}; }),
      });
}

MidiMessage msg(std::uint8_t tag, std::uint8_t n) { return MidiMessage::sysex({0xF0, tag, n, 0xF7}); }

/// Messages of tag 1 belong to [global], of tag 2 to [perf], of tag 3 to [voice] (which has no part).
std::optional<SynthPath> byTag(const Bytes& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  switch (bytes[1]) {
    case 1: return SynthPath{global};
    case 2: return SynthPath{perf};
    case 3: return SynthPath{voice};
    default: return std::nullopt;
  }
}

BackupTruss::AnyTrussMap taggedParts() { return {{{global}, taggedPart(1, 2)}, {{perf}, taggedPart(2, 2)}}; }

std::shared_ptr<const SinglePatchTruss> sizedPart(int size) {
  return std::make_shared<const SinglePatchTruss>(SinglePatchTruss::compact("sized" + std::to_string(size), {}, std::nullopt, size));
}

}  // namespace

TEST(BackupTruss, CoreFromTheParts) {
  const BackupTruss t("x", {{{global}, sizedPart(100)}, {{bank}, sizedPart(2000)}}, FromMidiFn<BackupTruss::Body>::const_({}),
                      ToMidiFn<BackupTruss::Body>::const_({}), std::vector<int>{50, 3000});
  EXPECT_EQ(t.displayId(), "x.backup");
  EXPECT_EQ(t.fileDataCount(), 2100);
  EXPECT_EQ(t.maxNameCount(), 32);
  EXPECT_EQ(t.defaultName(), std::nullopt);
  EXPECT_EQ(t.multiDefaultName(), "Backup");
  EXPECT_EQ(t.namePath(), std::nullopt);
  for (int n : {2100, 50, 3000}) {
    EXPECT_TRUE(t.isValidSize(n)) << n;
    EXPECT_TRUE(t.isValidFileData(Bytes(static_cast<std::size_t>(n)))) << n;
    EXPECT_TRUE(t.isCompleteFetch(Bytes(static_cast<std::size_t>(n)))) << n;
  }
  for (int n : {0, 100, 2000, 2099, 2101}) {
    EXPECT_FALSE(t.isValidSize(n)) << n;
    EXPECT_FALSE(t.isValidFileData(Bytes(static_cast<std::size_t>(n)))) << n;
    EXPECT_FALSE(t.isCompleteFetch(Bytes(static_cast<std::size_t>(n)))) << n;
  }

  // The initial body is every part's initial body, not what the parser makes of nothing.
  const BackupTruss::Body init{{{global}, SysexBodyData::single(Bytes(100, 0))}, {{bank}, SysexBodyData::single(Bytes(2000, 0))}};
  EXPECT_EQ(t.core.initBodyData, init);
  EXPECT_EQ(t.createEmptyBodyData(), init);
  EXPECT_EQ(t.initSysexBodyData(), SysexBodyData::multiSysex(init));

  // Without other sizes, only the sum.
  const BackupTruss plain("y", {{{global}, sizedPart(100)}}, FromMidiFn<BackupTruss::Body>::const_({}),
                          ToMidiFn<BackupTruss::Body>::const_({}));
  EXPECT_TRUE(plain.isValidSize(100));
  EXPECT_FALSE(plain.isValidSize(50));
}

TEST(BackupTruss, PartsAndLookups) {
  const auto first = taggedPart(1, 2);
  const auto later = taggedPart(9, 2);
  const BackupTruss t("x", {{{perf}, first}, {{global}, taggedPart(2, 2)}, {{perf}, later}}, byTag);
  EXPECT_EQ(t.trussPaths(), (std::vector<SynthPath>{{perf}, {global}, {perf}}));
  EXPECT_EQ(t.trussMap().size(), 3u);
  EXPECT_EQ(t.trussMap(MidiMessages{}), t.trussMap());
  EXPECT_EQ(t.trussMap(SysexBodyData::single({})), t.trussMap());
  EXPECT_EQ(t.synthPath(1), SynthPath{global});
  EXPECT_EQ(t.synthPath(3), std::nullopt);

  // The parts by path take the later of two; the exact-path lookup the first.
  EXPECT_EQ(t.trussDict().at({perf}), later);
  EXPECT_EQ(t.subpatchType({perf}), first);
  EXPECT_EQ(t.subpatchType({perf, i(0)}), nullptr);
  EXPECT_EQ(t.subpatchType({}), nullptr);
}

TEST(BackupTruss, DefaultParserGroupsMessagesByPath) {
  const BackupTruss t("x", taggedParts(), byTag);
  const auto a1 = msg(1, 1), b1 = msg(2, 1), a2 = msg(1, 2);
  const auto body = t.fromMidiFn.call({a1, b1, a2});
  EXPECT_EQ(body.at({global}), SysexBodyData::single(joinedBytes({a1, a2})));
  EXPECT_EQ(body.at({perf}), SysexBodyData::single(b1.bytes()));

  // A part without messages keeps its initial body; messages of no part, or of a path with
  // no part, are dropped.
  const auto some = t.fromMidiFn.call({a1, msg(3, 1), msg(7, 1), MidiMessage::sysex({})});
  EXPECT_EQ(some.size(), 2u);
  EXPECT_EQ(some.at({global}), SysexBodyData::single(a1.bytes()));
  EXPECT_EQ(some.at({perf}), taggedPart(2, 2)->initSysexBodyData());

  // A part's parse error fails the whole call.
  const auto failing = std::make_shared<const SinglePatchTruss>(
      "failing", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& msgs) {
                                if (!msgs.empty()) throw APIError::error("cannot parse");
                                return Bytes{};
                              }),
                              .toMidi = ToMidiFn<Bytes>::const_({})});
  const BackupTruss broken("x", {{{global}, taggedPart(1, 2)}, {{perf}, failing}}, byTag);
  EXPECT_THROW(broken.fromMidiFn.call({a1, b1}), APIError);
}

TEST(BackupTruss, DefaultBuilderWritesPartsInListOrder) {
  // Listed against the paths' sort order, so a builder that walks the body map shows.
  const BackupTruss t("x", {{{perf}, taggedPart(2, 2)}, {{global}, taggedPart(1, 2)}}, byTag);
  const BackupTruss::Body body{{{global}, SysexBodyData::single({0xF0, 1, 5, 0xF7})},
                               {{perf}, SysexBodyData::single({0xF0, 2, 6, 0xF7})},
                               {{voice}, SysexBodyData::single({0xF0, 3, 7, 0xF7})}};
  EXPECT_EQ(t.toMidiFn.call(body, nullptr), (MidiMessages{msg(2, 6), msg(1, 5)}));
  EXPECT_EQ(t.fileData(body), (Bytes{0xF0, 2, 6, 0xF7, 0xF0, 1, 5, 0xF7}));
  EXPECT_EQ(t.toMidiFn.call({{{global}, SysexBodyData::single({0xF0, 1, 5, 0xF7})}}, nullptr), (MidiMessages{msg(1, 5)}));

  // What was written reads back, part by part.
  const BackupTruss::Body parts{{{global}, body.at({global})}, {{perf}, body.at({perf})}};
  EXPECT_EQ(t.bodyData(t.fileData(parts)), parts);

  // A path listed twice is written once, by the later part.
  const auto loud = std::make_shared<const SinglePatchTruss>(
      "loud", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::const_({}),
                              .toMidi = ToMidiFn<Bytes>::b([](const Bytes&) { return MidiMessages{MidiMessage::sysex({0xF0, 0x7F, 0xF7})}; })});
  const BackupTruss twice("x", {{{global}, taggedPart(1, 2)}, {{global}, loud}}, byTag);
  EXPECT_EQ(twice.toMidiFn.call(parts, nullptr), (MidiMessages{MidiMessage::sysex({0xF0, 0x7F, 0xF7})}));

  // A given builder replaces the default.
  const BackupTruss own("x", taggedParts(), byTag, ToMidiFn<BackupTruss::Body>::const_({msg(9, 9)}));
  EXPECT_EQ(own.toMidiFn.call(parts, nullptr), (MidiMessages{msg(9, 9)}));
}

TEST(BackupTruss, ChecksByPartsHoldEveryMessageToItsPart) {
  // Each part takes one four-byte message of its own tag.
  const auto part = [](std::uint8_t tag) {
    return std::make_shared<const SinglePatchTruss>(
        "part" + std::to_string(tag), Parms{},
        SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::const_({}),
                                .toMidi = ToMidiFn<Bytes>::const_({}),
                                .valid = validBundleWithShape(ValidBundle::size(4), sysexFileShape({0xF0, tag}, {1}))});
  };
  const BackupTruss::AnyTrussMap map{{{global}, part(1)}, {{perf}, part(2)}};
  const auto valid = BackupTruss::validByParts(ValidBundle::size(8), map, byTag);
  const auto file = [](std::initializer_list<MidiMessage> messages) { return joinedBytes(MidiMessages(messages)); };
  struct Case {
    const char* what;
    Bytes data;
    bool taken;
  };
  const Case cases[] = {
      {"both parts", file({msg(1, 5), msg(2, 6)}), true},
      {"both parts, the other way round", file({msg(2, 6), msg(1, 5)}), true},
      {"one part twice: not its data", file({msg(1, 5), msg(1, 6)}), false},
      {"a message of a path with no part", file({msg(1, 5), msg(3, 6)}), false},
      {"a message of no part", file({msg(1, 5), msg(7, 6)}), false},
      {"stray bytes beside the messages", Bytes{0xF0, 1, 5, 0xF7, 0x00, 0x00, 0x00, 0x00}, false},
      {"no sysex at all", Bytes(8, 0x00), false},
      {"one part alone, short of the size", file({msg(1, 5)}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valid.validData.check(c.data), c.taken) << c.what;
    EXPECT_EQ(valid.completeFetch.check(c.data), c.taken) << c.what;
  }
  // The size check still only counts.
  EXPECT_TRUE(valid.validSize.check(8));
  EXPECT_FALSE(valid.validSize.check(4));
}

TEST(BackupTruss, BodiesOfTheWrongKindAreRefused) {
  const BackupTruss t("x", {{{bank}, fixtureVoiceBankTruss()}}, byTag);
  const BackupTruss::Body wrong{{{bank}, SysexBodyData::single(Bytes(4104, 0))}};
  try {
    t.toMidiFn.call(wrong, nullptr);
    FAIL() << "a single body under a bank part was written";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
  }
  EXPECT_THROW(t.toMidi(SysexBodyData::single({}), nullptr), SysexTrussError);
  EXPECT_FALSE(t.isBodyDataType(SysexBodyData::single({})));
  EXPECT_TRUE(t.isBodyDataType(t.initSysexBodyData()));

  // The bank's own initial body goes out as one bank dump.
  EXPECT_EQ(t.fileData(t.core.initBodyData).size(), 4104u);
}

}  // namespace BackupTrussTests
