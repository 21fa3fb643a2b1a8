#include <gtest/gtest.h>

#include <cstdio>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/FullRefTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FullRefTrussTests {

using namespace zv;
using namespace zv::sp;

namespace {

using Body = FullRefTruss::Body;

/// A part of `size` bytes that keeps the bytes of every message it is given, in order, cut or
/// zero-padded to its size; named in its first `nameCount` bytes when asked.
std::shared_ptr<const SinglePatchTruss> keeper(const std::string& id, int size, std::optional<int> nameCount = std::nullopt) {
  std::optional<NamePackIso> name;
  if (nameCount) name = NamePackIso::basic({0, *nameCount});
  return std::make_shared<const SinglePatchTruss>(SinglePatchTruss::compact(id, {}, name, size));
}

MidiMessage msg(std::uint8_t tag, std::uint8_t n) { return MidiMessage::sysex({0xF0, tag, n, 0xF7}); }

/// Tag 1 is the performance, tags 2 and 3 its parts, tag 4 a path with no part.
std::optional<SynthPath> byTag(const Bytes& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  switch (bytes[1]) {
    case 1: return SynthPath{perf};
    case 2: return SynthPath{sp::part, i(0)};
    case 3: return SynthPath{sp::part, i(1)};
    case 4: return SynthPath{voice};
    default: return std::nullopt;
  }
}

FullRefTruss::AnyTrussMap perfParts() {
  return {{{perf}, keeper("perf", 155, 12)}, {{sp::part, i(0)}, keeper("voice", 155)}, {{sp::part, i(1)}, keeper("packed", 128)}};
}

Bytes padded(Bytes b, std::size_t size) {
  b.resize(size, 0);
  return b;
}

}  // namespace

TEST(FullRefTruss, FixedParts) {
  const auto parts = perfParts();
  const FullRefTruss t("perf-full", parts,
                       FullRefTruss::FixedOptions{
                           .refPath = {perf},
                           .sections = FullRefTruss::defaultPerfSections(2, {perf}),
                           .fromMidi = FromMidiFn<Body>::const_({}),
                           .toMidi = FullRefTruss::defaultToMidi(parts),
                       });
  EXPECT_EQ(t.displayId(), "perf-full");
  EXPECT_EQ(t.fileDataCount(), 155 + 155 + 128);
  EXPECT_EQ(t.maxNameCount(), 12);
  EXPECT_EQ(t.defaultName(), std::nullopt);
  EXPECT_EQ(t.multiDefaultName(), "Full Ref");
  EXPECT_EQ(t.namePath(), SynthPath{perf});
  EXPECT_EQ(t.refTruss, parts[0].second);
  EXPECT_EQ(t.trussPaths(), (std::vector<SynthPath>{{perf}, {sp::part, i(0)}, {sp::part, i(1)}}));
  EXPECT_EQ(t.sections.size(), 2u);
  EXPECT_TRUE(t.createEmptyBodyData().empty());

  // A count alone tells nothing: the parts a file holds may vary.
  for (int n : {0, 1, 438, 439, 100000}) EXPECT_TRUE(t.isValidSize(n)) << n;
  EXPECT_TRUE(t.isCompleteFetch({0xF0}));

  // The parts do not depend on the data.
  EXPECT_EQ(t.trussMap(MidiMessages{}), parts);
  EXPECT_EQ(t.trussMap(MidiMessages{msg(9, 9)}), parts);
  EXPECT_EQ(t.trussMap(SysexBodyData::multiSysex({{{perf}, SysexBodyData::single({})}})), parts);
  EXPECT_EQ(t.trussMap(SysexBodyData::single({})), std::nullopt);
  EXPECT_EQ(t.trussMap(SysexBodyData::multiSysex({{{sp::part, i(0)}, SysexBodyData::single({})}})), std::nullopt);

  const FullRefTruss named("named", parts,
                           FullRefTruss::FixedOptions{.refPath = {sp::part, i(1)},
                                                      .defaultName = "Combi",
                                                      .fromMidi = FromMidiFn<Body>::const_({}),
                                                      .toMidi = ToMidiFn<Body>::const_({})});
  EXPECT_EQ(named.multiDefaultName(), "Combi");
  EXPECT_EQ(named.maxNameCount(), 32);
}

namespace {

/// One message of `size` bytes, F0 and F7 included, whose first data byte is `tag`.
Bytes dump(std::uint8_t tag, std::size_t size) {
  Bytes b(size, 0x01);
  b.front() = 0xF0;
  b[1] = tag;
  b.back() = 0xF7;
  return b;
}

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(FullRefTruss, TakesOnlyDataWhosePartsAreTheirOwn) {
  // Whatever a parser would make of them, bytes are a full object only when every message is
  // a part's own data and the reference part is there: otherwise a send would write another
  // instrument's bytes into this one's memory.
  const auto parts = perfParts();
  const FullRefTruss t("sorted", parts, FullRefTruss::SortedOptions{.refPath = {perf}, .pathForData = byTag});
  const Bytes perfDump = dump(1, 155), voiceDump = dump(2, 155), packedDump = dump(3, 128);
  const std::pair<const char*, Bytes> taken[] = {
      {"the performance and both parts", joined({perfDump, voiceDump, packedDump})},
      {"the performance alone: parts that play what the file does not hold", perfDump},
  };
  for (const auto& [what, data] : taken) EXPECT_TRUE(t.isValidFileData(data)) << what;
  const std::pair<const char*, Bytes> refused[] = {
      {"parts without their performance", joined({voiceDump, packedDump})},
      {"a message of a path with no part", joined({perfDump, dump(4, 155)})},
      {"a message of no path", joined({perfDump, dump(9, 128)})},
      {"a part of a size its truss refuses", joined({perfDump, dump(2, 154)})},
      {"a part given twice", joined({perfDump, voiceDump, voiceDump})},
      {"a byte outside the messages", joined({perfDump, {0x42}, voiceDump})},
      {"nothing", {}},
      {"no sysex at all", Bytes(5000, 0x42)},
  };
  for (const auto& [what, data] : refused) EXPECT_FALSE(t.isValidFileData(data)) << what;

  // Without a sort of its own, each message goes to the first part still without one whose
  // truss takes it alone.
  const FullRefTruss byOwnData(
      "by own data", parts,
      FullRefTruss::FixedOptions{
          .refPath = {perf}, .fromMidi = FromMidiFn<Body>::const_({}), .toMidi = FullRefTruss::defaultToMidi(parts)});
  EXPECT_TRUE(byOwnData.isValidFileData(joined({perfDump, voiceDump, packedDump})));
  EXPECT_TRUE(byOwnData.isValidFileData(joined({perfDump, packedDump})));
  EXPECT_FALSE(byOwnData.isValidFileData(packedDump));
  EXPECT_FALSE(byOwnData.isValidFileData(joined({perfDump, packedDump, packedDump})));
  EXPECT_FALSE(byOwnData.isValidFileData(joined({perfDump, dump(1, 100)})));
}

TEST(FullRefTruss, PartsDecidedByAHeadBody) {
  // The head body is the first message's bytes; a long one brings a second part.
  const auto perfTruss = keeper("perf", 4, 2);
  const auto extra = keeper("extra", 4);
  FullRefTruss::Options o{
      .trussMapFn =
          [perfTruss, extra](const SysexBodyData& head) {
            FullRefTruss::AnyTrussMap map{{{perf}, perfTruss}};
            const auto* bytes = head.get<Bytes>();
            if (bytes && bytes->size() > 4) map.push_back({{sp::part, i(0)}, extra});
            return map;
          },
      .trussPaths = {{perf}, {sp::part, i(0)}},
      .parseMapHeadData = [](const MidiMessages& msgs) -> std::optional<SysexBodyData> {
        if (msgs.empty()) return std::nullopt;
        return SysexBodyData::single(msgs.front().bytes());
      },
      .refPath = {perf},
      .refTruss = perfTruss,
      .fromMidi = FromMidiFn<Body>::fn([](const MidiMessages& msgs) {
        Body body;
        if (!msgs.empty()) body.emplace(SynthPath{perf}, SysexBodyData::single(msgs.front().bytes()));
        return body;
      }),
      .toMidi = ToMidiFn<Body>::const_({}),
      .fileDataCount = 77,
  };
  const FullRefTruss t("dynamic", o);
  EXPECT_EQ(t.fileDataCount(), 77);
  EXPECT_EQ(t.maxNameCount(), 2);
  EXPECT_TRUE(t.core.initBodyData.empty());
  EXPECT_EQ(t.trussMap(MidiMessages{}), std::nullopt);
  EXPECT_EQ(t.trussMap(MidiMessages{msg(1, 1)})->size(), 1u);
  EXPECT_EQ(t.trussMap(MidiMessages{MidiMessage::sysex({0xF0, 1, 2, 3, 0xF7})})->size(), 2u);
  // From a body, the head is the entry at the reference path.
  EXPECT_EQ(t.trussMap(SysexBodyData::multiSysex({{{perf}, SysexBodyData::single({1, 2, 3, 4, 5})}}))->size(), 2u);

  // The initial data goes through the given parser.
  static const std::uint8_t data[] = {0xF0, 1, 7, 0xF7};
  o.initURL = InitURL::resource(data);
  const FullRefTruss loaded("loaded", o);
  EXPECT_EQ(loaded.core.initBodyData.at({perf}), SysexBodyData::single({0xF0, 1, 7, 0xF7}));
}

TEST(FullRefTruss, ZevudedovsGathersBytesPerPath) {
  const auto parts = perfParts();
  const auto body = FullRefTruss::zevudedovs(
      {msg(2, 1), msg(0x7E, 0), msg(4, 1), msg(1, 5), msg(2, 2), MidiMessage::sysex({})}, parts, byTag);
  // Two messages at one path are parsed as one body, joined in arrival order; messages of no
  // path or of a path without a part are dropped; parts without messages are left out.
  EXPECT_EQ(body.size(), 2u);
  EXPECT_EQ(body.at({sp::part, i(0)}), SysexBodyData::single(padded({0xF0, 2, 1, 0xF7, 0xF0, 2, 2, 0xF7}, 155)));
  EXPECT_EQ(body.at({perf}), SysexBodyData::single(padded({0xF0, 1, 5, 0xF7}, 155)));
  EXPECT_TRUE(FullRefTruss::zevudedovs({}, parts, byTag).empty());

  // A part that cannot parse its bytes fails the whole call.
  const auto failing = std::make_shared<const SinglePatchTruss>(
      "failing", Parms{},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& msgs) {
                                if (!msgs.empty()) throw APIError::error("cannot parse");
                                return Bytes{};
                              }),
                              .toMidi = ToMidiFn<Bytes>::const_({})});
  FullRefTruss::AnyTrussMap broken{{{perf}, keeper("perf", 4)}, {{sp::part, i(0)}, failing}};
  EXPECT_THROW(FullRefTruss::zevudedovs({msg(1, 1), msg(2, 1)}, broken, byTag), APIError);
}

TEST(FullRefTruss, ParseSubBodyDataUsesTheFirstPartAtThePath) {
  const FullRefTruss::AnyTrussMap parts{{{perf}, keeper("short", 2)}, {{perf}, keeper("long", 6)}};
  Body into{{{voice}, SysexBodyData::single({9})}};
  FullRefTruss::parseSubBodyData({perf}, {0xF0, 1, 2, 0xF7}, into, parts);
  EXPECT_EQ(into.at({perf}), SysexBodyData::single({0xF0, 1}));
  FullRefTruss::parseSubBodyData({sp::part, i(0)}, {0xF0, 1, 2, 0xF7}, into, parts);
  EXPECT_EQ(into, (Body{{{voice}, SysexBodyData::single({9})}, {{perf}, SysexBodyData::single({0xF0, 1})}}));
}

TEST(FullRefTruss, SortedPartsReadTheirInitialData) {
  const auto parts = perfParts();
  static const std::uint8_t data[] = {0xF0, 3, 8, 0xF7, 0x00, 0xF0, 1, 4, 0xF7};
  const FullRefTruss t("sorted", parts,
                       FullRefTruss::SortedOptions{.refPath = {perf},
                                                   .initURL = InitURL::resource(data),
                                                   .toMidi = FullRefTruss::defaultToMidi(parts),
                                                   .pathForData = byTag});
  EXPECT_EQ(t.core.initBodyData,
            (Body{{{perf}, SysexBodyData::single(padded({0xF0, 1, 4, 0xF7}, 155))},
                  {{sp::part, i(1)}, SysexBodyData::single(padded({0xF0, 3, 8, 0xF7}, 128))}}));
  EXPECT_EQ(t.fromMidiFn.call({msg(2, 6)}).size(), 1u);
  EXPECT_EQ(t.trussMap(MidiMessages{}), parts);

  const FullRefTruss missing("missing", parts,
                             FullRefTruss::SortedOptions{.refPath = {perf},
                                                         .initURL = InitURL::file("/nonexistent/full-ref.syx"),
                                                         .toMidi = ToMidiFn<Body>::const_({}),
                                                         .pathForData = byTag});
  EXPECT_TRUE(missing.core.initBodyData.empty());
}

TEST(FullRefTruss, DefaultToMidiWritesPresentPartsInListOrder) {
  // [perf] is listed before [part, 1] although it sorts after it.
  const FullRefTruss::AnyTrussMap parts{
      {{sp::part, i(0)}, keeper("a", 4)}, {{perf}, keeper("c", 2)}, {{sp::part, i(1)}, keeper("b", 3)}};
  ASSERT_LT((SynthPath{sp::part, i(1)}), SynthPath{perf});
  const auto toMidi = FullRefTruss::defaultToMidi(parts);
  const Body body{{{perf}, SysexBodyData::single({7, 7})}, {{sp::part, i(1)}, SysexBodyData::single({5, 5, 5})},
                  {{voice}, SysexBodyData::single({1})}};
  EXPECT_EQ(toMidi.call(body, nullptr), (MidiMessages{MidiMessage::sysex({7, 7}), MidiMessage::sysex({5, 5, 5})}));

  const Body wrong{{{sp::part, i(0)}, SysexBodyData::json({})}};
  try {
    toMidi.call(wrong, nullptr);
    FAIL() << "a settings body under a patch part was written";
  } catch (const SysexTrussError& e) {
    EXPECT_EQ(e.kind(), SysexTrussError::Kind::incorrectSysexType);
  }
}

TEST(FullRefTruss, DefaultPerfSections) {
  const auto two = FullRefTruss::defaultPerfSections(2, {perf});
  const FullRefTruss::Sections expected{{"Performance", {{perf}}}, {"Parts", {{sp::part, i(0)}, {sp::part, i(1)}}}};
  EXPECT_EQ(two, expected);
  const auto none = FullRefTruss::defaultPerfSections(0, {perf});
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[1].first, "Parts");
  EXPECT_TRUE(none[1].second.empty());
}

TEST(FullRefTruss, BasicIsoBetweenValuesAndSlots) {
  const SynthPath P{bank}, L{patch};
  const SynthPath A{bank, i(0)}, B{bank, i(1)};
  const auto iso = FullRefTruss::Iso::basic(P, L, {A, B});
  EXPECT_EQ(iso.paramPaths, (std::vector<SynthPath>{P, L}));

  const SynthPathInts values = iso.values(MemSlot{B, 5});
  EXPECT_EQ(values, (SynthPathInts{{P, 1}, {L, 5}}));
  EXPECT_EQ(iso.memSlot(values, MemSlot::off()), (MemSlot{B, 5}));
  EXPECT_EQ(iso.values(MemSlot{{voice}, 3}), (SynthPathInts{{P, 0}, {L, 3}}));

  const struct {
    SynthPathInts values;
    std::optional<MemSlot> slot;
  } cases[] = {
      {{}, MemSlot{A, 0}},
      {{{P, 2}}, std::nullopt},
      {{{P, -1}, {L, 4}}, std::nullopt},  // a bank index from data below the list
      {{{P, 1}}, MemSlot{B, 0}},
      {{{L, 9}}, MemSlot{A, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(iso.memSlot(c.values, MemSlot::off()), c.slot);

  // The remapping gets the caller's slot first.
  const auto remapped = FullRefTruss::Iso::basic(P, L, {A, B}, [](const MemSlot& given, const MemSlot& found) {
    return MemSlot{given.path, found.location + given.location};
  });
  EXPECT_EQ(remapped.memSlot(values, MemSlot{{voice}, 100}), (MemSlot{{voice}, 105}));
  EXPECT_EQ(remapped.memSlot({{P, 7}}, MemSlot{{voice}, 100}), std::nullopt);
}

namespace {

// A death test only sees the standard error stream.
void printToStandardError() {
  setConsoleSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  });
}

}  // namespace

TEST(FullRefTrussDeathTest, BrokenReferencePartStopsTheProgram) {
  const auto fixed = [](FullRefTruss::AnyTrussMap parts) {
    printToStandardError();
    FullRefTruss t("broken", std::move(parts),
                   FullRefTruss::FixedOptions{.refPath = {perf}, .fromMidi = FromMidiFn<Body>::const_({}),
                                              .toMidi = ToMidiFn<Body>::const_({})});
  };
  EXPECT_DEATH(fixed({{{sp::part, i(0)}, keeper("voice", 4)}}), "has no part at its reference path /perf");
  EXPECT_DEATH(fixed({{{perf}, zv::testing::fixtureVoiceBankTruss()}}), "the part at /perf is not a patch truss");
}

}  // namespace FullRefTrussTests
