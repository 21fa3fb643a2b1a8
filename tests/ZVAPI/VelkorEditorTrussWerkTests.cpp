/*
 * Builds an editor from a map of four entries (a named patch, a three-part multi, a bank of 4
 * patches and a bank of 64 multis) and checks its MIDI traffic byte by byte. The first tests
 * follow reads: the framing of a request, the request made per path, and the stepwise fetch of
 * multis and multi banks. The later ones follow writes: midiCommand turns a change, a body and a
 * transform into a command, which sentRows, addressOf and dataOf take apart. Expected addresses
 * are the entry's base plus slot, sub-patch and parameter offsets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "ZVAPI/AddressMap/VelkorEditorTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

namespace VelkorEditorTrussWerkTests {

using namespace zv;
using zv::testing::FakeEditor;
using zv::testing::velkorFixtureFraming;
using zv::testing::velkorSeededBytes;
using AnyWerk = std::shared_ptr<const AnyVelkorSysexTrussWerk>;

namespace {

// The bases lie far enough apart that an address tells which entry it belongs to. The bank's last
// slot starts at 0x10030000, still below the multi bank at 0x11000000.
const VelkorAddress globalAt(0x00000000);
const VelkorAddress perfAt(0x01000000);
const VelkorAddress bankAt(0x10000000);
const VelkorAddress multiBankAt(0x11000000);

SynthPath levelPath(int k) { return {sp::level, sp::i(k)}; }

/// A block with ten one-byte levels at 0x10-0x19, a two-nibble wave number at 0x1A, a value
/// without a place in the block (negative offset) and, when asked, a name in bytes 0-11.
VelkorSinglePatchTrussWerk tenLevelBlock(VelkorAddress size, bool named) {
  // Level k lies at 0x10 + k, so level 3 is at 0x13. The wave number ends at 0x1B, inside the
  // smallest size used here, 0x20. The tests compute expected addresses from these offsets, so
  // moving a parameter means changing them too.
  Parms parms;
  for (int k = 0; k < 10; ++k) parms.push_back(Parm::make("Level", levelPath(k), 0x10 + k));
  parms.push_back(Parm::make("Wave", {sp::wave, sp::number}, 0x1A, 2));
  parms.push_back(Parm::make("Ghost", {sp::extra}, -1));
  return velkorFixtureFraming().singlePatchWerk(
      "Block", parms, {.size = size, .name = named ? std::optional(NamePackIso::basic({0, 12})) : std::nullopt});
}

/// [common] (named) at 0, [part, 0] at 0x1000, [part, 1] at 0x1200.
VelkorMultiPatchTrussWerk perfWerk() {
  return velkorFixtureFraming().multiPatchWerk("Perf",
                                               {{{sp::common}, VelkorAddress(0), tenLevelBlock(VelkorAddress(0x20), true)},
                                                {{sp::part, sp::i(0)}, VelkorAddress(0x1000), tenLevelBlock(VelkorAddress(0x20), false)},
                                                {{sp::part, sp::i(1)}, VelkorAddress(0x1200), tenLevelBlock(VelkorAddress(0x20), false)}},
                                               {.start = perfAt});
}

/// A werk of a kind the editor does not send: only its truss and extent matter.
class OtherWerk : public AnyVelkorSysexTrussWerk {
 public:
  std::shared_ptr<const SysexTruss> anyTruss() const override { return block_.anyTruss(); }
  VelkorAddress start() const override { return VelkorAddress(0x7F000000); }
  VelkorAddress size() const override { return VelkorAddress(0x40); }
  const VelkorSysexTrussWerk& werk() const override { return velkorFixtureFraming(); }
  MidiMessages anySysexData(const SysexBodyData&, int, VelkorAddress) const override { return {}; }

 private:
  VelkorSinglePatchTrussWerk block_ = tenLevelBlock(VelkorAddress(0x40), false);
};

// Members are initialised in declaration order. bank is built from *global and multiBank from
// *perf, so both patches must stay declared above their banks.
struct TestMap {
  std::shared_ptr<const VelkorSinglePatchTrussWerk> global =
      std::make_shared<const VelkorSinglePatchTrussWerk>(tenLevelBlock(VelkorAddress(0x40), true));
  std::shared_ptr<const VelkorMultiPatchTrussWerk> perf = std::make_shared<const VelkorMultiPatchTrussWerk>(perfWerk());
  // No slot layout is passed, so the default one applies. The tests expect it to put slots 0x10000
  // apart, slot 2 thus at 0x10020000.
  std::shared_ptr<const VelkorSingleBankTrussWerk> bank = std::make_shared<const VelkorSingleBankTrussWerk>(
      velkorFixtureFraming().singleBankWerk(*global, 4, {.start = bankAt}));
  std::shared_ptr<const VelkorMultiBankTrussWerk> multiBank = std::make_shared<const VelkorMultiBankTrussWerk>(
      velkorFixtureFraming().multiBankWerk(*perf, 64, {.start = multiBankAt}));

  // The order matters: sysexMap and midiOuts are expected to keep it, and some tests pick
  // transforms by position. The list is returned by value, so a test can append to its copy.
  VelkorEditorTrussWerk::Map entries() const {
    return {{{sp::global}, globalAt, global},
            {{sp::perf}, perfAt, perf},
            {{sp::bank}, bankAt, bank},
            {{sp::perf, sp::bank}, multiBankAt, multiBank}};
  }
  // Without a deviceId the editor reads [deviceId] from the patch at [deviceId] and falls back to
  // 16, which is the 0x10 seen in byte 2 of many messages.
  VelkorEditorTrussWerk editor(std::optional<EditorValueTransform> deviceId = std::nullopt) const {
    return velkorFixtureFraming().editorWerk("Test", std::move(deviceId), entries());
  }
};

// Returns a reference into outs, so the caller has to keep that vector in a variable while it uses
// the transform. Of two entries with the same path the first is returned. An unknown path throws,
// which fails the running test.
const MidiTransform& outAt(const std::vector<std::pair<SynthPath, MidiTransform>>& outs, const SynthPath& path) {
  for (const auto& [p, t] : outs) {
    if (p == path) return t;
  }
  throw std::runtime_error("no MIDI transform at " + path.stringPath());
}

/// The messages of a send command, each checked to be followed by 30 ms.
std::vector<Bytes> sentRows(const std::optional<RxMidi::Command>& command) {
  // No command and a command without messages both give no rows, so .empty() on the result cannot
  // tell them apart. The rename tests therefore check the optional itself.
  if (!command) return {};
  const auto* multi = std::get_if<RxMidi::Command::SendMulti>(&command->kind);
  if (!multi) throw std::runtime_error("not a timed message list");
  std::vector<Bytes> out;
  for (const auto& [message, pause] : multi->messages) {
    // This has to be an EXPECT: the ASSERT macros return without a value and compile only in
    // functions returning void.
    EXPECT_DOUBLE_EQ(pause, 0.030);
    out.push_back(message.bytes());
  }
  return out;
}

VelkorAddress addressOf(const Bytes& row) { return velkorFixtureFraming().address(row); }
/// The data bytes of a data-set message.
Bytes dataOf(const Bytes& row) {
  // The last two bytes, checksum and F7, are left out. The row must have at least parseOffset + 2
  // bytes, or the range would run backwards.
  const auto from = static_cast<std::ptrdiff_t>(velkorFixtureFraming().parseOffset);
  return Bytes(row.begin() + from, row.end() - 2);
}

// A step of another kind makes std::get throw, so the test fails instead of reading a wrong
// message.
Bytes requestOf(const RxMidi::FetchCommand& step) { return std::get<RxMidi::FetchCommand::RequestMsg>(step.kind).message.bytes(); }

}  // namespace

TEST(VelkorEditorTrussWerk, ReadRequestsFrameAddressAndSizeUnderOneChecksum) {
  const TestMap m;
  const auto editor = m.editor();
  // Byte 2 is the device id handed to the returned function, bytes 5-8 are the address and 9-12
  // the size. The checksum covers both: 0x03 + 0x22 = 37, and 128 - 37 = 91 = 0x5B.
  EXPECT_EQ(editor.fetchBytes(VelkorAddress(0x03000000), VelkorAddress(0x22), 4)(0x10),
            (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x11, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x5B, 0xF7}));

  // 6 + m + 2a bytes: the model id and both address widths count.
  const VelkorSysexTrussWerk twoByteModel(Bytes{0x00, 0x6A}, 3);
  const auto narrow = twoByteModel.editorWerk("Narrow", std::nullopt, {});
  // The last argument sets the width of address and size alike: 6 + 2 + 2 * 3 = 14 bytes here, and
  // 6 + 2 + 2 * 4 = 16 on the next line, although the werk was constructed with 3.
  EXPECT_EQ(narrow.fetchBytes(VelkorAddress(0x030000), VelkorAddress(0x22), 3)(0x10).size(), 14u);
  EXPECT_EQ(narrow.fetchBytes(VelkorAddress(0x030000), VelkorAddress(0x22), 4)(0x10).size(), 16u);

  for (const std::int64_t size : {0x22, 0x101, 0x1701, 0x7F1701}) {
    SCOPED_TRACE(size);
    const VelkorAddress address(0x02090000);
    const Bytes row = editor.fetchBytes(address, VelkorAddress(size), 4)(0x11);
    ASSERT_EQ(row.size(), 15u);
    EXPECT_EQ(row[2], 0x11);
    EXPECT_EQ(Bytes(row.begin() + 9, row.begin() + 13), VelkorAddress(size).sysexBytes(4));
    int sum = 0;
    // Positions 5 to 13 hold address, size and checksum, which together must add up to a multiple
    // of 128. For size 0x101 the first two give 2 + 9 + 1 + 1 = 13, so the checksum is 115.
    for (std::size_t k = 5; k <= 13; ++k) sum += row[k];
    EXPECT_EQ(sum % 128, 0);
  }
  // Each byte of the hex value travels as one data byte, and a three-byte size is padded to the
  // width of four with a leading 00.
  const Bytes widest = editor.fetchBytes(VelkorAddress(0), VelkorAddress(0x7F1701), 4)(0x10);
  EXPECT_EQ(Bytes(widest.begin() + 9, widest.begin() + 13), (Bytes{0x00, 0x7F, 0x17, 0x01}));
  // A device id that would be a status byte is refused rather than sent.
  EXPECT_THROW(editor.fetchBytes(VelkorAddress(0), VelkorAddress(0x22), 4)(0x80), APIError);
}

TEST(VelkorEditorTrussWerk, EveryPathIsFetchedWholeAndALaterDuplicateWins) {
  const TestMap m;
  auto entries = m.entries();
  // Repeats the first path at another address. A result keyed by path has room for one of the two,
  // hence 4 fetches from 5 entries.
  entries.push_back({{sp::global}, VelkorAddress(0x00100000), m.global});
  const auto editor = velkorFixtureFraming().editorWerk("Test", std::nullopt, entries);

  const auto fetches = editor.defaultFetchTransforms();
  ASSERT_EQ(fetches.size(), 4u);
  const auto request = [&](const SynthPath& path) {
    const auto& t = std::get<FetchTransform::Truss>(fetches.at(path).kind);
    EXPECT_EQ(t.value, EditorValueTransform::value({sp::deviceId}, {sp::deviceId}, 16));
    return t.fn(0x10);
  };
  EXPECT_EQ(addressOf(request({sp::global})), VelkorAddress(0x00100000));
  // Banks and multis too are one request over their whole extent.
  const Bytes bankRequest = request({sp::perf, sp::bank});
  EXPECT_EQ(Bytes(bankRequest.begin() + 9, bankRequest.begin() + 13), m.multiBank->size().sysexBytes(4));
  // The last slot, 63, starts at 63 * 0x10000 = 0x3F0000, so the extent is that offset plus one
  // multi.
  EXPECT_EQ(m.multiBank->size(), VelkorAddress(0x3F0000) + m.perf->size());

  const auto single = editor.singleFetchTransform({sp::global});
  ASSERT_TRUE(single);
  EXPECT_EQ(addressOf(std::get<FetchTransform::Truss>(single->kind).fn(0x10)), VelkorAddress(0x00100000));
  EXPECT_FALSE(editor.singleFetchTransform({sp::voice}));

  // The trusses and the MIDI transforms keep both entries, in map order.
  std::vector<SynthPath> trussPaths, outPaths;
  for (const auto& [path, truss] : editor.sysexMap()) trussPaths.push_back(path);
  for (const auto& [path, out] : editor.midiOuts()) outPaths.push_back(path);
  const std::vector<SynthPath> expected{{sp::global}, {sp::perf}, {sp::bank}, {sp::perf, sp::bank}, {sp::global}};
  EXPECT_EQ(trussPaths, expected);
  EXPECT_EQ(outPaths, expected);
  EXPECT_EQ(editor.sysexMap()[1].second, m.perf->anyTruss());
}

TEST(VelkorEditorTrussWerk, SubPatchesAreRequestedOneByOneInAddressOrder) {
  const auto block = [](std::int64_t size) { return tenLevelBlock(VelkorAddress(size), false); };
  // [part, 1] comes first in the list although [common] has the lowest address, so a fetch in map
  // order would fail below. The three sizes differ, which ties each request to its own sub-patch.
  const auto multi = velkorFixtureFraming().multiPatchWerk(
      "Shuffled",
      {{{sp::part, sp::i(1)}, VelkorAddress(0x1000), block(0x30)},
       {{sp::common}, VelkorAddress(0x0000), block(0x20)},
       {{sp::part, sp::i(2)}, VelkorAddress(0x2000), block(0x101)}},
      {});
  const TestMap m;
  const auto editor = m.editor();
  const VelkorAddress start(0x03000000);
  const auto transform = editor.multiFetchTransform(multi, start, SynthPathMap<RxMidi::FetchIntent>{
                                                                      {{sp::part, sp::i(2)}, RxMidi::FetchIntent::gtEq(5)}});
  const auto& custom = std::get<FetchTransform::Custom>(transform.kind);
  ASSERT_EQ(custom.values, (std::vector<EditorValueTransform>{editor.deviceId()}));

  // The values are keyed by the transforms listed in custom.values, so fn gets the id 0x11
  // directly and the fallback 16 plays no part.
  const auto steps = custom.fn({{editor.deviceId(), 0x11}}, {sp::perf});
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 3u);
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected{{0x0000, 0x20}, {0x1000, 0x30}, {0x2000, 0x101}};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto& request = std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[k].kind);
    const Bytes row = request.message.bytes();
    EXPECT_EQ(row[2], 0x11);
    EXPECT_EQ(addressOf(row), start + VelkorAddress(expected[k].first));
    EXPECT_EQ(Bytes(row.begin() + 9, row.begin() + 13), VelkorAddress(expected[k].second).sysexBytes(4));
    ASSERT_TRUE(request.intent);
    if (k < 2) {
      EXPECT_TRUE(request.intent->isExact());
      // The default intent counts the whole reply: 11 bytes of framing plus the data, so 11 + 32 =
      // 43 for size 0x20 and 11 + 48 = 59 for 0x30. The intent passed in for [part, 2] replaces
      // that count in the last step.
      EXPECT_EQ(request.intent->count(), 11 + VelkorAddress(expected[k].second).intValue());
    } else {
      EXPECT_FALSE(request.intent->isExact());
      EXPECT_EQ(request.intent->count(), 5);
    }
  }

  // Without a usable device id nothing is requested.
  EXPECT_TRUE(custom.fn({}, {sp::perf})->empty());
  // A null patch is a value but not a number, so it counts as no id, like the absent entry above.
  // Both cases give an empty list, not nullopt.
  EXPECT_TRUE(custom.fn({{editor.deviceId(), std::shared_ptr<AnySysexPatch>()}}, {sp::perf})->empty());
}

TEST(VelkorEditorTrussWerk, AMultiBankIsFetchedSlotBySlotAtItsIsoAddresses) {
  const TestMap m;
  const auto editor = m.editor();
  // Single patches, banks of single patches and unknown paths have no stepwise fetch, so a caller
  // must test the optional before using it.
  EXPECT_FALSE(editor.multiFetchTransform(SynthPath{sp::global}));
  EXPECT_FALSE(editor.multiFetchTransform(SynthPath{sp::bank}));
  EXPECT_FALSE(editor.multiFetchTransform(SynthPath{sp::voice}));
  ASSERT_TRUE(editor.multiFetchTransform(SynthPath{sp::perf}));

  const auto transform = editor.multiFetchTransform(SynthPath{sp::perf, sp::bank});
  ASSERT_TRUE(transform);
  const auto& slots = std::get<FetchTransform::Sequence>(transform->kind).list;
  ASSERT_EQ(slots.size(), 64u);
  FakeEditor fake;
  // fetchSteps flattens the sequence into one list. A slot contributes one request per sub-patch,
  // so slot s begins at index 3 * s.
  const auto steps = fetchSteps(*transform, fake, {sp::perf, sp::bank});
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 64u * 3);
  for (int slot : {0, 1, 37, 63}) {
    SCOPED_TRACE(slot);
    // The shift puts the slot number into the second address byte: slot 37 gives 0x250000, so its
    // requests go to 0x11250000, 0x11251000 and 0x11251200. The highest slot, 63, is 0x3F there
    // and needs no carry past 0x7F.
    const auto slotStart = multiBankAt + VelkorAddress(static_cast<std::int64_t>(slot) << 16);
    EXPECT_EQ(addressOf(requestOf((*steps)[3 * slot])), slotStart);
    EXPECT_EQ(addressOf(requestOf((*steps)[3 * slot + 1])), slotStart + VelkorAddress(0x1000));
    EXPECT_EQ(addressOf(requestOf((*steps)[3 * slot + 2])), slotStart + VelkorAddress(0x1200));
  }
}

TEST(VelkorEditorTrussWerk, OnlyPatchAndBankKindsGetMidiTransformsWithTheirThrottles) {
  TestMap m;
  auto entries = m.entries();
  // The extra entry stands last, so the positions in outs still match those in the map although it
  // gets no transform.
  entries.push_back({{sp::rhythm}, VelkorAddress(0x7F000000), std::make_shared<const OtherWerk>()});
  const auto editor = velkorFixtureFraming().editorWerk("Test", std::nullopt, entries);
  const auto outs = editor.midiOuts();
  ASSERT_EQ(outs.size(), 4u);
  std::vector<int> throttles;
  for (const auto& [path, t] : outs) throttles.push_back(t.throttle());
  // Throttling follows patch against bank, 10 against 0, while the kind checked below follows
  // single against multi. The two are independent.
  EXPECT_EQ(throttles, (std::vector<int>{10, 10, 0, 0}));
  EXPECT_TRUE(std::holds_alternative<MidiTransform::Single>(outs[0].second.kind));
  EXPECT_TRUE(std::holds_alternative<MidiTransform::Multi>(outs[1].second.kind));
  EXPECT_TRUE(std::holds_alternative<MidiTransform::Single>(outs[2].second.kind));
  EXPECT_TRUE(std::holds_alternative<MidiTransform::Multi>(outs[3].second.kind));
  // The other werk still has its truss and its request.
  EXPECT_EQ(editor.sysexMap().size(), 5u);
  EXPECT_TRUE(editor.defaultFetchTransforms().count({sp::rhythm}));
}

TEST(VelkorEditorTrussWerk, ASinglePatchSendsEachChangedParameterAtItsOffset) {
  const TestMap m;
  const auto editor = m.editor();
  const auto outs = editor.midiOuts();
  const auto& out = outAt(outs, {sp::global});
  FakeEditor fake;
  Bytes body = velkorSeededBytes(0x40, 7);
  // These are the two nibbles of 0xC5, high one first. They are written into the body because the
  // messages are cut from it.
  body[0x1A] = 0x0C, body[0x1B] = 0x05;
  const auto& truss = *m.global->truss();
  const auto send = [&](const PatchChange& change) {
    return sentRows(midiCommand(out, change, SysexBodyData::single(body), truss, fake));
  };

  // The 9 does not go out. The change only tells which parameter to send, and the byte comes from
  // the body, which must already hold the new value.
  const auto level = send(PatchChange::paramsChange(SynthPathInts{{levelPath(3), 9}}));
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(addressOf(level[0]), globalAt + VelkorAddress(0x13));
  EXPECT_EQ(dataOf(level[0]), Bytes{body[0x13]});
  EXPECT_EQ(level[0][2], 0x10);

  // A two-nibble value goes out with both its bytes.
  const auto wave = send(PatchChange::paramsChange(SynthPathInts{{{sp::wave, sp::number}, 0xC5}}));
  ASSERT_EQ(wave.size(), 1u);
  EXPECT_EQ(addressOf(wave[0]), globalAt + VelkorAddress(0x1A));
  EXPECT_EQ(dataOf(wave[0]), (Bytes{0x0C, 0x05}));

  EXPECT_TRUE(send(PatchChange::paramsChange(SynthPathInts{{{sp::extra}, 1}})).empty());

  // Eight changes or more send the block whole.
  SynthPathInts many;
  // The limit for a multi's sub-patch is one higher: there eight changes still go out singly and
  // nine send the block.
  for (int k = 0; k < 8; ++k) many.set(levelPath(k), k);
  const auto whole = send(PatchChange::paramsChange(many));
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(dataOf(whole[0]), body);

  // A rename sends the name's bytes.
  const auto renamed = send(PatchChange::nameChange({}, "Anything"));
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(addressOf(renamed[0]), globalAt);
  EXPECT_EQ(dataOf(renamed[0]), Bytes(body.begin(), body.begin() + 12));

  // A block without a name has nothing to send for a rename.
  const auto unnamed = tenLevelBlock(VelkorAddress(0x40), false);
  // The result is no command at all, not one with an empty list. This block is not in the map, so
  // singleBundle makes its transform directly.
  EXPECT_FALSE(midiCommand(editor.singleBundle(unnamed, globalAt), PatchChange::nameChange({}, "X"), SysexBodyData::single(body),
                           *unnamed.truss(), fake));
}

TEST(VelkorEditorTrussWerk, AMultiPatchSendsParametersPerSubPatchOrTheWholeSubPatch) {
  const TestMap m;
  const auto editor = m.editor();
  const auto outs = editor.midiOuts();
  const auto& out = outAt(outs, {sp::perf});
  FakeEditor fake;
  const MultiBody body{{{sp::common}, velkorSeededBytes(0x20, 1)},
                       {{sp::part, sp::i(0)}, velkorSeededBytes(0x20, 2)},
                       {{sp::part, sp::i(1)}, velkorSeededBytes(0x20, 3)}};
  const auto send = [&](const SynthPathInts& changes) {
    return sentRows(midiCommand(out, PatchChange::paramsChange(changes), SysexBodyData::multi(body), *m.perf->truss(), fake));
  };
  const auto changesIn = [](const SynthPath& sub, int count) {
    SynthPathInts out;
    for (int k = 0; k < count; ++k) out.set(sub + levelPath(k), k);
    return out;
  };

  const auto eight = send(changesIn({sp::part, sp::i(1)}, 8));
  ASSERT_EQ(eight.size(), 8u);
  // Level 5 of [part, 1] lies at 0x1200 + 0x15 = 0x1215 above the start of the multi.
  EXPECT_EQ(addressOf(eight[5]), perfAt + VelkorAddress(0x1215));
  EXPECT_EQ(dataOf(eight[5]), Bytes{body.at({sp::part, sp::i(1)})[0x15]});

  const auto nine = send(changesIn({sp::part, sp::i(1)}, 9));
  ASSERT_EQ(nine.size(), 1u);
  EXPECT_EQ(addressOf(nine[0]), perfAt + VelkorAddress(0x1200));
  EXPECT_EQ(dataOf(nine[0]), body.at({sp::part, sp::i(1)}));

  // Counted per sub-patch: 5 + 5 stay parameter messages, [common] first as in the map.
  auto spread = changesIn({sp::part, sp::i(0)}, 5);
  spread.merge(changesIn({sp::common}, 5));
  const auto both = send(spread);
  // Ten changes counted together would pass the limit of eight. Rows 0-4 belong to [common] and
  // rows 5-9 to [part, 0], so row 5 is level 0 there, at 0x1000 + 0x10.
  ASSERT_EQ(both.size(), 10u);
  EXPECT_EQ(addressOf(both[0]), perfAt + VelkorAddress(0x10));
  EXPECT_EQ(addressOf(both[5]), perfAt + VelkorAddress(0x1010));

  // Under no sub-patch, or without a place in its block: nothing.
  EXPECT_TRUE(send(SynthPathInts{{SynthPath{sp::extra} + levelPath(0), 1}}).empty());
  EXPECT_TRUE(send(SynthPathInts{{{sp::common, sp::extra}, 1}}).empty());

  // A rename with no name path writes [common]'s name bytes.
  const auto renamed = sentRows(
      midiCommand(out, PatchChange::nameChange({}, "Any"), SysexBodyData::multi(body), *m.perf->truss(), fake));
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(addressOf(renamed[0]), perfAt);
  EXPECT_EQ(dataOf(renamed[0]), Bytes(body.at({sp::common}).begin(), body.at({sp::common}).begin() + 12));
  // A sub-patch without a name sends nothing.
  EXPECT_FALSE(midiCommand(out, PatchChange::nameChange({sp::part, sp::i(0)}, "Any"), SysexBodyData::multi(body),
                           *m.perf->truss(), fake));

  // A push sends every sub-patch.
  EXPECT_EQ(sentRows(midiCommand(out, PatchChange::push(), SysexBodyData::multi(body), *m.perf->truss(), fake)).size(), 3u);
}

TEST(VelkorEditorTrussWerk, ParametersOfSeveralSubPatchesGoOutInMapOrder) {
  const auto block = tenLevelBlock(VelkorAddress(0x20), false);
  // Listed neither in address nor in path order.
  const auto multi = velkorFixtureFraming().multiPatchWerk("Order",
                                                           {{{sp::part, sp::i(1)}, VelkorAddress(0x1200), block},
                                                            {{sp::common}, VelkorAddress(0), block},
                                                            {{sp::part, sp::i(0)}, VelkorAddress(0x1000), block}},
                                                           {});
  const TestMap m;
  // The editor is a temporary that is gone after this statement, so the transform must hold what
  // it needs without it.
  const auto out = m.editor().multiBundle(multi, perfAt);
  MultiBody body;
  for (const auto& entry : multi.map()) body[entry.path] = Bytes(0x20, 0);
  SynthPathInts changes{{{sp::common, sp::level, sp::i(0)}, 1}, {{sp::part, sp::i(0), sp::level, sp::i(0)}, 1},
                        {{sp::part, sp::i(1), sp::level, sp::i(0)}, 1}};
  FakeEditor fake;
  const auto rows = sentRows(midiCommand(out, PatchChange::paramsChange(changes), SysexBodyData::multi(body), *multi.truss(), fake));
  ASSERT_EQ(rows.size(), 3u);
  // Level 0 sits at 0x10 in each block, so the map order shows as 0x1210, 0x10, 0x1010. Address
  // order would begin with 0x10, and path order would not begin with [part, 1].
  EXPECT_EQ(addressOf(rows[0]), perfAt + VelkorAddress(0x1210));
  EXPECT_EQ(addressOf(rows[1]), perfAt + VelkorAddress(0x10));
  EXPECT_EQ(addressOf(rows[2]), perfAt + VelkorAddress(0x1010));
}

TEST(VelkorEditorTrussWerk, BankSlotsGoToTheirIsoAddressWithTheEditorsDeviceId) {
  const TestMap m;
  FakeEditor fake;
  // The default transform finds this 17 and does not use its fallback, while constant(0x10)
  // ignores it.
  fake.setPatch({sp::deviceId}, SynthPathInts{{{sp::deviceId}, 17}});
  SysexBodyData::Bank singles;
  for (std::uint32_t k = 0; k < 4; ++k) singles.push_back(SysexBodyData::single(velkorSeededBytes(0x40, k)));
  const auto bankBody = SysexBodyData::bank(singles);

  for (const auto& [transform, expectedId] : std::vector<std::pair<std::optional<EditorValueTransform>, int>>{
           {std::nullopt, 17}, {EditorValueTransform::constant(0x10), 0x10}}) {
    SCOPED_TRACE(expectedId);
    const auto outs = m.editor(transform).midiOuts();
    // The change names slot 2 with a null body, and the data sent is slot 2 of bankBody. Its
    // address is 2 * 0x10000 above the bank's start.
    const auto rows = sentRows(midiCommand(outAt(outs, {sp::bank}), BankChange::patchChange({{2, nullptr}}), bankBody, fake));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], expectedId);
    EXPECT_EQ(addressOf(rows[0]), bankAt + VelkorAddress(0x20000));
    EXPECT_EQ(dataOf(rows[0]), *singles[2].get<Bytes>());
  }

  SysexBodyData::Bank multis(64, SysexBodyData::multi({{{sp::common}, Bytes(0x20, 1)},
                                                       {{sp::part, sp::i(0)}, Bytes(0x20, 2)},
                                                       {{sp::part, sp::i(1)}, Bytes(0x20, 3)}}));
  const auto outs = m.editor().midiOuts();
  // A swap rewrites both slots, 2 * 3 = 6 rows with slot 5 first. Row 5 is the last sub-patch of
  // slot 63, at 0x3F0000 + 0x1200.
  const auto rows = sentRows(midiCommand(outAt(outs, {sp::perf, sp::bank}), BankChange::patchSwap(5, 63),
                                         SysexBodyData::bank(multis), fake));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(addressOf(rows[0]), multiBankAt + VelkorAddress(0x050000));
  EXPECT_EQ(addressOf(rows[5]), multiBankAt + VelkorAddress(0x3F1200));
  EXPECT_EQ(rows[5][2], 17);
}

TEST(VelkorEditorTrussWerk, MmPairsEveryRowWithThirtyMilliseconds) {
  // The pauses are whole milliseconds here, while the commands read by sentRows carry the same
  // pause as 0.030 seconds.
  const auto timed = VelkorEditorTrussWerk::mm({{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}});
  ASSERT_EQ(timed.size(), 2u);
  EXPECT_EQ(timed[1].first.bytes(), (Bytes{0xF0, 0x02, 0xF7}));
  EXPECT_EQ(timed[0].second, 30);
  EXPECT_EQ(timed[1].second, 30);
}

}  // namespace VelkorEditorTrussWerkTests
