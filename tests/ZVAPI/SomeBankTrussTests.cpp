/*
 * Checks trusses that hold many patches: banks of one patch type, sets of different parts, and
 * banks whose slots hold several parts. Parsers sort incoming messages into slots by a location
 * byte, by order of arrival or by cutting one long message into chunks, and builders write the
 * slots back. Through all of them runs the rule that a slot without data receives its patch
 * truss's initial body, so a bank with a set number of slots keeps that number. The tests combine
 * a full voice bank with a tiny truss whose messages are short enough to follow by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace SomeBankTrussTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::fixturePackedVoiceTruss;
using zv::testing::fixtureVoiceBankTruss;
using zv::testing::fixtureVoiceTruss;

namespace {

MidiMessage syx(Bytes b) { return MidiMessage::sysex(std::move(b)); }

/// A voice body whose every parameter holds a value depending on `seed`.
Bytes voiceBody(int seed) {
  // Each value is wrapped into its parameter's own range. For a range of 0-99, seed 3 and a hash
  // remainder of 10, it is (21 + 10) % 100 = 31. The path's share makes neighbouring parameters
  // differ, so that swapped ones can show up. The seed must not be negative, or the remainder
  // could fall below the range.
  const auto& voice = *fixtureVoiceTruss();
  Bytes body = voice.core.initBodyData;
  for (const auto& [path, parm] : voice.parms) {
    const auto r = parm.span.range();
    voice.setValue(body, path, r.lo + (seed * 7 + static_cast<int>(path.hash() % 97)) % (r.hi - r.lo + 1));
  }
  // At most "VOICE 31" for a bank of 32, which fits the ten characters of the name.
  voice.setName(body, "VOICE " + std::to_string(seed));
  return body;
}

/// A truss of 4-byte patches named in bytes 0-3, one message per patch.
std::shared_ptr<const SinglePatchTruss> tinyTruss(std::optional<std::string> defaultName = std::nullopt) {
  // The parser skips F0 and the byte after it, then takes five bytes: the name in 0-3 and the
  // level in 4. The skipped byte is the slot in `tinyMessage` and 7D in what this truss writes, so
  // the patch itself doesn't know its slot.
  return std::make_shared<const SinglePatchTruss>(
      "tiny", Parms{Parm::make(std::nullopt, {level}, 4)},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(2, 5)),
                              .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0, 0x7D}) + ByteTransform::ident() +
                                                            ByteTransform::const_({0xF7})),
                              .name = NamePackIso::basic({0, 4}),
                              .defaultName = std::move(defaultName)});
}

/// A message of the tiny truss for a slot, with a name and a level.
MidiMessage tinyMessage(std::uint8_t slot, std::string name, std::uint8_t level) {
  Bytes b{0xF0, slot};
  // Pads or cuts the name to exactly four characters, which keeps the level at its place and the
  // message at eight bytes.
  name.resize(4, ' ');
  b.insert(b.end(), name.begin(), name.end());
  b.push_back(level);
  b.push_back(0xF7);
  return syx(b);
}

}  // namespace

TEST(SomeBankTruss, CompactBankWritesAndReadsBack) {
  const auto& bank = *fixtureVoiceBankTruss();
  EXPECT_EQ(bank.displayId(), "fixture-voice.bank");
  // Six header bytes, 32 packed voices of 128 bytes (4096), a checksum and F7 make 4104.
  EXPECT_EQ(bank.fileDataCount(), 4104);
  EXPECT_EQ(bank.patchCount(), 32);
  EXPECT_EQ(bank.maxNameCount(), 32);
  // A bank made from no data still has all its slots.
  EXPECT_EQ(bank.core.initBodyData.size(), 32u);

  BankBody body;
  // A different seed for each slot, so that voices exchanged or repeated by the bank would be
  // noticed.
  for (int k = 0; k < 32; ++k) body.push_back(voiceBody(k));
  const Bytes file = bank.fileData(body);
  ASSERT_EQ(file.size(), 4104u);
  EXPECT_EQ((Bytes(file.begin(), file.begin() + 6)), (Bytes{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00}));
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), body);

  // A dump with one packed voice cut short (4101 bytes): 31 whole voices remain, and the bank
  // keeps its 32 slots, the last one the voice's initial body.
  Bytes cut(file.begin(), file.end() - 5);
  // Cutting five bytes removes F7, the checksum and the last three bytes of voice 31. With two
  // bytes put back, 4093 bytes of voice data remain: 31 * 128 + 125.
  cut.push_back(0x00);
  cut.push_back(0xF7);
  ASSERT_EQ(cut.size(), 4101u);
  const BankBody read = bank.bodyData(cut);
  ASSERT_EQ(read.size(), 32u);
  EXPECT_EQ(BankBody(read.begin(), read.begin() + 31), BankBody(body.begin(), body.begin() + 31));
  EXPECT_EQ(read[31], fixtureVoiceTruss()->core.initBodyData);
  // Such a dump can be read, but it does not count as valid file data, since its size is wrong.
  EXPECT_FALSE(bank.isValidFileData(cut));
}

TEST(SomeBankTruss, RealVoiceDataRoundTripsByteForByte) {
  const auto& bank = *fixtureVoiceBankTruss();
  int banks = 0;
  // The iterator throws if this directory is missing, so the test fails there instead of passing
  // without data.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/hexter")) {
    if (entry.path().extension() != ".dx7") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The files are read as packed banks of 4096 bytes back to back; a shorter rest at the end is
    // left out.
    for (std::size_t start = 0; start + 4096 <= raw.size(); start += 4096) {
      Bytes dump{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
      const Bytes data(raw.begin() + static_cast<std::ptrdiff_t>(start), raw.begin() + static_cast<std::ptrdiff_t>(start + 4096));
      dump.insert(dump.end(), data.begin(), data.end());
      // The checksum covers the voice data without the header. It has to be right here, because
      // the bank computes its own when writing and the two dumps are compared in full.
      dump.push_back(ToMidiFn<Bytes>::ombChecksum(data));
      dump.push_back(0xF7);
      const BankBody voices = bank.bodyData(dump);
      ASSERT_EQ(voices.size(), 32u) << entry.path();
      // Going through the unpacked voices and back must lose no bit, so this also covers values
      // that the generated voices might not reach.
      EXPECT_EQ(bank.fileData(voices), dump) << entry.path() << " bank at " << start;
      ++banks;
    }
  }
  // Without this lower limit the test would pass even if no bank had been found.
  EXPECT_GE(banks, 13);  // the set-up installs the voice data these come from
}

TEST(SomeBankTruss, SizesAndNames) {
  const auto tiny = tinyTruss();
  // The slot number is ignored by this writer, so all eight patches are written in the same way.
  const SingleBankTruss plain(tiny, 8, {.toMidi = ToMidiFn<BankBody>::basic([](int) { return ToMidiFn<Bytes>::bt(ByteTransform::ident()); }),
                                        .fromMidi = FromMidiFn<BankBody>::basicOrdered(tiny, 8)});
  EXPECT_EQ(plain.fileDataCount(), 8 * 8);  // F0 7D, five bytes, F7 per patch
  EXPECT_TRUE(plain.isValidSize(64));
  EXPECT_FALSE(plain.isValidSize(65));
  EXPECT_EQ(plain.createEmptyBodyData(), BankBody(8, tiny->core.initBodyData));

  // The default size is what the writer produces, 8 * 8 = 64 bytes, not the `fileDataCount` given
  // here. The extra sizes are added to it, so 64 and 200 pass while 10 does not.
  const SingleBankTruss sized(tiny, 8, {.toMidi = plain.toMidiFn, .fromMidi = plain.fromMidiFn, .fileDataCount = 10,
                                        .validSizes = std::vector<int>{100, 200}});
  EXPECT_TRUE(sized.isValidSize(64));
  EXPECT_TRUE(sized.isValidSize(200));
  EXPECT_FALSE(sized.isValidSize(10));
  // Leaving out the default size makes the listed sizes the whole set.
  const SingleBankTruss extraOnly(tiny, 8, {.toMidi = plain.toMidiFn, .fromMidi = plain.fromMidiFn, .fileDataCount = 10,
                                            .validSizes = std::vector<int>{100, 200}, .includeDefaultSize = false});
  EXPECT_FALSE(extraOnly.isValidSize(64));
  EXPECT_TRUE(extraOnly.isValidSize(100));

  // A bank of no slots is allowed and gives an empty body.
  const SingleBankTruss none(tiny, 0, {.toMidi = plain.toMidiFn, .fromMidi = plain.fromMidiFn});
  EXPECT_TRUE(none.createEmptyBodyData().empty());

  // Slots whose patches have no name are called by their default names.
  auto nameless = [](std::optional<std::string> defaultName) {
    return std::make_shared<const SinglePatchTruss>(
        "nameless", Parms{}, SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::const_(Bytes(5, 0)),
                                                     .toMidi = ToMidiFn<Bytes>::const_({}), .defaultName = std::move(defaultName)});
  };
  const SingleBankTruss unnamed(nameless(std::nullopt), 8, {.toMidi = ToMidiFn<BankBody>::const_({}), .fromMidi = FromMidiFn<BankBody>::const_({})});
  const auto general = unnamed.sysexBodyData(BankBody(4, Bytes(5, 0)));
  // Slots count from 0 but names from 1, so index 2 is "Patch 3"; the patch truss's default name,
  // if it has one, replaces the word "Patch".
  EXPECT_EQ(unnamed.getName(general, 2), "Patch 3");
  const SingleBankTruss named(nameless("Voice"), 32, {.toMidi = ToMidiFn<BankBody>::const_({}), .fromMidi = FromMidiFn<BankBody>::const_({})});
  EXPECT_EQ(named.getName(general, 2), "Voice 3");
  EXPECT_EQ(named.defaultPatchName(31), "Voice 32");
  EXPECT_EQ(plain.getName(plain.sysexBodyData(BankBody(4, Bytes(5, 0))), 2), "");  // a name field that is blank is a name
  // Index 9 is past the slots, and the next two calls pass something that is not a bank of byte
  // bodies. These cases give no name, not a default one.
  EXPECT_EQ(plain.getName(general, 9), std::nullopt);
  EXPECT_EQ(plain.getName(SysexBodyData::single({}), 0), std::nullopt);
  EXPECT_EQ(plain.getName(SysexBodyData::bank({SysexBodyData::json({})}), 0), std::nullopt);
  // The check looks into the elements too: being a bank is not enough when what it holds is of
  // another kind.
  EXPECT_FALSE(plain.isBodyDataType(SysexBodyData::bank({SysexBodyData::json({})})));
}

TEST(SomeBankTruss, TrailingElementsPastTheSlots) {
  const auto tiny = tinyTruss();
  const Bytes extra{9, 9, 9, 9, 9};
  // Each element written as one message, so the count of messages is the count of elements.
  const auto write = ToMidiFn<BankBody>::b([](const BankBody& body) {
    MidiMessages out;
    for (const auto& b : body) out.push_back(syx(b));
    return out;
  });
  // Gives four elements whatever comes in, more than either bank below wants.
  const auto readFour = FromMidiFn<BankBody>::const_(BankBody(4, extra));
  const SingleBankTruss kept(tiny, 2, {.toMidi = write, .fromMidi = readFour, .trailingElements = 1});
  const SingleBankTruss plain(tiny, 2, {.toMidi = write, .fromMidi = readFour});

  // Two slots plus one trailing element are kept out of the four; without trailing elements the
  // bank stops at its two slots.
  EXPECT_EQ(kept.fromMidiFn.call({}).size(), 3u);
  EXPECT_EQ(plain.fromMidiFn.call({}).size(), 2u);
  struct Case {
    std::size_t elements, keptWritten, plainWritten;
  };
  // Slots are filled in, surplus dropped; a trailing element is kept but never made up.
  for (const Case c : {Case{1, 2, 2}, {2, 2, 2}, {3, 3, 2}, {5, 3, 2}}) {
    // With one element, both banks fill up to two slots and no trailing element is added. With
    // five, one bank writes 2 + 1 = 3 and the other 2.
    const BankBody body(c.elements, extra);
    EXPECT_EQ(kept.toMidiFn.call(body, nullptr).size(), c.keptWritten) << c.elements;
    EXPECT_EQ(plain.toMidiFn.call(body, nullptr).size(), c.plainWritten) << c.elements;
  }
  EXPECT_EQ(kept.createEmptyBodyData().size(), 2u);
  // The element past the slots is no slot of the bank.
  const auto general = kept.sysexBodyData(BankBody(3, extra));
  EXPECT_TRUE(kept.getName(general, 1).has_value());
  EXPECT_EQ(kept.getName(general, 2), std::nullopt);
  // Although it has no name, the trailing element stays in the typed body, so it is not lost on
  // the way to the writer.
  EXPECT_EQ(kept.typedBody(general), BankBody(3, extra));
}

TEST(SomeBankTruss, SlotSorting) {
  // Byte 1 is the slot here: slot 2 comes twice, slot 9 is past the end, and the last message is
  // too short to have a slot.
  const MidiMessages in{syx({0xF0, 2, 0xA, 0xF7}), syx({0xF0, 0, 0xB, 0xF7}), syx({0xF0, 2, 0xC, 0xF7}), syx({0xF0, 9, 0xD, 0xF7}),
                        syx({0xF0})};
  // The later message for slot 2 (0xC) replaces the earlier one (0xA). Slots 1 and 3 received
  // nothing and hold empty messages, so positions in the result still match slot numbers.
  EXPECT_EQ(SingleBankTruss::singleSortedByteArrays(in, 4, 1),
            (MidiMessages{syx({0xF0, 0, 0xB, 0xF7}), syx({}), syx({0xF0, 2, 0xC, 0xF7}), syx({})}));
  // The slot comes from a function instead: 0xA, 0xB and 0xC give 0, 1 and 2. 0xD gives 3, past
  // the three slots, and the short message gives -1; both are dropped.
  const auto byLast = SingleBankTruss::singleSortedByteArrays(in, 3, [](const Bytes& b) { return b.size() > 2 ? b[2] - 0xA : -1; });
  EXPECT_EQ(byLast[0], syx({0xF0, 2, 0xA, 0xF7}));
  EXPECT_EQ(byLast[2], syx({0xF0, 2, 0xC, 0xF7}));
}

TEST(BankParsers, SlotsByLocationAndInOrder) {
  const auto tiny = tinyTruss();
  // Reads the one byte after F0, where `tinyMessage` puts the slot.
  const auto location = FromMidiFn<Bytes>::bt(ByteTransform::bytes(1, 1));
  const auto parser = FromMidiFn<BankBody>::basic(tiny, 4, location);
  // Slot 1 from both of its messages together (the truss reads the first), slot 7 ignored.
  const auto bank = parser.call({tinyMessage(1, "ONE", 5), tinyMessage(1, "TWO", 6), tinyMessage(7, "SEVN", 1), tinyMessage(2, "", 3)});
  ASSERT_EQ(bank.size(), 4u);
  EXPECT_EQ(tiny->getName(bank[1]), "ONE");
  // Slots 0 and 3 had no message and hold the initial body, so a caller can index all four.
  EXPECT_EQ(bank[0], tiny->core.initBodyData);
  EXPECT_EQ(bank[3], tiny->core.initBodyData);
  // A blank name is the patch's own: it stays blank, byte for byte as it came.
  const Bytes blank = tiny->fromMidiFn.call({tinyMessage(2, "", 3)});
  EXPECT_EQ(bank[2], blank);
  EXPECT_EQ(tiny->getName(bank[2]), "");
  EXPECT_EQ(tiny->getValue(bank[2], {level}), 3);

  const auto ordered = FromMidiFn<BankBody>::basicOrdered(tiny, 3);
  // All five carry slot 0, which shows that the ordered parser goes by arrival alone. The third
  // message lands in slot 2, and the last two are dropped.
  const MidiMessages five{tinyMessage(0, "A", 1), tinyMessage(0, "B", 2), tinyMessage(0, "C", 3), tinyMessage(0, "D", 4), tinyMessage(0, "E", 5)};
  EXPECT_EQ(tiny->getName(ordered.call(five)[2]), "C");
  // Too few messages: the blank-named patch in slot 1 is kept as it came, and slot 2 gets the
  // initial body.
  const auto two = ordered.call({five[0], tinyMessage(0, "", 3)});
  EXPECT_EQ(two[1], blank);
  EXPECT_EQ(two[2], tiny->core.initBodyData);

  // Sorts by location like a bank but stores the patches under paths made of the prefix and the
  // slot number. Slot 0 is present although no message named it.
  const auto keyed = FromMidiFn<MultiBody>::bankLike(tiny, 3, location, {key});
  const auto keys = keyed.call({tinyMessage(1, "K", 9), tinyMessage(2, "", 3)});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys.at({key, i(0)}), tiny->core.initBodyData);
  EXPECT_EQ(tiny->getName(keys.at({key, i(1)})), "K");
  EXPECT_EQ(keys.at({key, i(2)}), blank);
}

TEST(BankParsers, CompactChunksWithAndWithoutACount) {
  const auto voice = fixtureVoiceTruss();
  const auto packed = fixturePackedVoiceTruss();
  Bytes data{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  const Bytes chunk = packed->parse(voiceBody(3), *voice);
  // Two voices fewer than a full bank, which is where the two ways of calling the parser differ.
  for (int k = 0; k < 30; ++k) data.insert(data.end(), chunk.begin(), chunk.end());
  data.push_back(0x00);
  data.push_back(0xF7);
  // Voices start at offset 6 and take 128 bytes each. The last argument asks for 32 slots, so two
  // initial bodies follow the 30 voices.
  const auto counted = FromMidiFn<BankBody>::compact(packed, voice, 6, 128, std::nullopt, std::nullopt, 32).call({syx(data)});
  ASSERT_EQ(counted.size(), 32u);
  EXPECT_EQ(counted[29], voiceBody(3));
  EXPECT_EQ(counted[30], voice->core.initBodyData);
  // Without a count, the number of whole chunks found sets the size; the checksum and F7 are too
  // short to make another one.
  EXPECT_EQ(FromMidiFn<BankBody>::compact(packed, voice, 6, 128).call({syx(data)}).size(), 30u);

  // The builder writes each voice into a zero chunk in packed form and wraps the whole.
  const auto builder = ToMidiFn<BankBody>::compact(packed, voice, ToMidiFn<Bytes>::bt(ByteTransform::ident()), 128);
  // The wrapper passes bytes through unchanged, so the message is just the two packed voices end
  // to end, with no header.
  const auto out = builder.call(BankBody{voiceBody(3), voiceBody(3)}, nullptr);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].bytes(), [&] {
    Bytes two = chunk;
    two.insert(two.end(), chunk.begin(), chunk.end());
    return two;
  }());
  // An empty bank still yields one message, with no bytes in it, not an empty list.
  EXPECT_EQ(builder.call({}, nullptr), (MidiMessages{syx({})}));
}

TEST(MultiParsers, PartsByDataCheckAndPathFinder) {
  const auto tiny = tinyTruss();
  // Its messages have ten bytes against eight for the tiny truss, so the two parts can be told
  // apart by size.
  auto wide = std::make_shared<const SinglePatchTruss>(
      "wide", Parms{}, SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(1, 8)),
                                               .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::const_({0xF0}) + ByteTransform::ident() +
                                                                             ByteTransform::const_({0xF7}))});
  const auto parser = FromMidiFn<MultiBody>::from({{{common}, wide}, {{part, i(0)}, tiny}});
  const auto none = parser.call({});
  EXPECT_EQ(none.at({common}), wide->core.initBodyData);
  EXPECT_EQ(none.at({part, i(0)}), tiny->core.initBodyData);
  // Both messages fit the tiny part and the later one wins. Nothing fits the wide part, which
  // keeps its initial body.
  const auto two = parser.call({tinyMessage(0, "AAAA", 1), tinyMessage(0, "BBBB", 2)});
  EXPECT_EQ(tiny->getName(two.at({part, i(0)})), "BBBB");
  EXPECT_EQ(two.at({common}), wide->core.initBodyData);

  // A path finder replaces the check of the data: byte 1 decides the part, and a message it gives
  // no path for, such as "SIX" below, is skipped.
  const auto found = FromMidiFn<MultiBody>::from({{{common}, wide}, {{part, i(0)}, tiny}}, [](const Bytes& b) -> std::optional<SynthPath> {
    if (b.size() > 1 && b[1] == 5) return SynthPath{part, i(0)};
    return std::nullopt;
  });
  const auto got = found.call({tinyMessage(5, "FIVE", 1), tinyMessage(6, "SIX", 1)});
  EXPECT_EQ(tiny->getName(got.at({part, i(0)})), "FIVE");

  // Builders over part trusses: a missing part still asks its truss, with no bytes.
  const auto concat = ToMidiFn<MultiBody>::concat({{{common}, wide}, {{part, i(0)}, tiny}});
  const auto msgs = concat.call(MultiBody{{{part, i(0)}, {1, 2, 3, 4, 5}}}, nullptr);
  // The missing common part is written as a bare F0 F7, in its place before the tiny part.
  EXPECT_EQ(msgs, (MidiMessages{syx({0xF0, 0xF7}), syx({0xF0, 0x7D, 1, 2, 3, 4, 5, 0xF7})}));
  // A builder for a single part differs from `concat`: when the part is missing it writes no
  // message at all.
  EXPECT_TRUE(ToMidiFn<MultiBody>::subpatch({common}, wide->toMidiFn).call(MultiBody{}, nullptr).empty());

  // The sizes of the parts add up, 10 + 8 = 18, and the size listed besides is accepted as well.
  EXPECT_TRUE(ValidBundle::fileDataCount({wide.get(), tiny.get()}, {400}).validSize.check(18));
  EXPECT_TRUE(ValidBundle::fileDataCount({wide.get(), tiny.get()}, {400}).validData.check(Bytes(400, 0)));
}

TEST(MultiBankParsers, RegroupedBySlot) {
  const auto tiny = tinyTruss();
  // The writer inside refers to `tiny` in the enclosing test, so `tiny` has to outlive the banks
  // made here.
  auto bankOf = [&](int count) {
    return std::make_shared<const SingleBankTruss>(
        tiny, count,
        SomeBankTrussOptions<SinglePatchTruss>{.toMidi = ToMidiFn<BankBody>::basic([&](int) { return tiny->toMidiFn; }),
                                               .fromMidi = FromMidiFn<BankBody>::basicOrdered(tiny, count)});
  };
  const auto big = bankOf(32);
  const auto small = bankOf(16);
  MidiMessages messages;
  // Twenty messages are too few for the bank of 32 and too many for the bank of 16, so both ends
  // are tested at once.
  for (int k = 0; k < 20; ++k) messages.push_back(tinyMessage(0, "N" + std::to_string(k), static_cast<std::uint8_t>(k)));
  const auto sorted = FromMidiFn<MultiBankBody>::fromSorting({{{voice}, big}, {{perf}, small}}).call(messages);
  // The result is arranged by slot first and by part second, and the larger bank sets its length.
  ASSERT_EQ(sorted.size(), 32u);
  // Both banks read the same messages from the first one on: slot 15 of the small bank is N15, not
  // the next message left over by the big one.
  EXPECT_EQ(tiny->getName(sorted[19].at({voice})), "N19");
  EXPECT_EQ(tiny->getName(sorted[15].at({perf})), "N15");
  // Slot 16 is past the end of the small bank, and slot 25 of the big one had no message. Both
  // still have an entry, so `at` does not throw.
  EXPECT_EQ(sorted[16].at({perf}), tiny->core.initBodyData);
  EXPECT_EQ(sorted[25].at({voice}), tiny->core.initBodyData);

  // A bank is written with all its slots: the two given, then initial bodies.
  const auto builder = ToMidiFn<MultiBankBody>::concat({{{voice}, big}});
  const auto written = builder.call(MultiBankBody{MultiBody{{{voice}, {1}}}, MultiBody{}}, nullptr);
  ASSERT_EQ(written.size(), 32u);
  // Three cases in one bank: slot 0 is written with the single byte it was given, slot 1 exists
  // but lacks the part and is written with no bytes, and the slots after the given ones are
  // written from the initial body.
  EXPECT_EQ(written[0], syx({0xF0, 0x7D, 1, 0xF7}));
  EXPECT_EQ(written[1], syx({0xF0, 0x7D, 0xF7}));
  EXPECT_EQ(written[31], tiny->toMidiFn.call(tiny->core.initBodyData, nullptr).front());
}

}  // namespace SomeBankTrussTests
