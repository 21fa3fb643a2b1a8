/*
 * Checks how a JD-Xi program, a bank of programs and a full program (the program with the tones of
 * its four parts) turn into sysex messages and back. Bodies filled with seeded bytes go out
 * through toMidiFn, and the messages are joined into files and read back, once as this code sends
 * them and once without the repeated switch message. Other tests pin the block map, the values of
 * a new program, and the mapping between a part's bank select and program number and a tone's
 * memory slot. The expected numbers depend on one another, so a change to a block's size also
 * moves the file sizes.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorPrinters.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiProgramTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using zv::testing::concat;
using zv::testing::velkorSeededBytes;
using zv::testing::velkorSizes;
using MultiSysex = SysexBodyData::MultiSysex;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

/// Every block of a multi werk holding its own seeded 7-bit bytes.
MultiBody seeded(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map())
    body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++ * 7919u);
  return body;
}

// Reads the address out of the message bytes themselves, so the tests compare what is really sent
// and not what the map promises.
std::vector<VelkorAddress> addressesOf(const MidiMessages& messages) {
  std::vector<VelkorAddress> out;
  for (const auto& m : messages) out.push_back(jdxiSysexWerk().address(m.bytes()));
  return out;
}

/// Whether a message is the vocal effect switch a program of ours sends again after its common
/// block: one byte at 00 00 00 16 of the program (the one-byte spare blocks lie at 00 00 1n 00).
bool isRepeatedSwitch(const Bytes& m) { return m.size() == 15 && m[10] == 0x00 && m[11] == 0x16; }

/// The messages the instrument itself sends for the same data: ours without the repeats.
MidiMessages withoutRepeats(const MidiMessages& ours) {
  MidiMessages out;
  for (const auto& m : ours) {
    if (!isRepeatedSwitch(m.bytes())) out.push_back(m);
  }
  return out;
}

}  // namespace

TEST(JDXiProgram, FiftyFiveBlocksInTheirOrderUpTo40_0C) {
  const auto& werk = *jdxiProgramWerk();
  EXPECT_EQ(werk.truss()->displayId(), "Program");
  EXPECT_EQ(werk.start(), VelkorAddress(0x18000000));
  // The size is where the highest block ends, not the last one in the map: the controller block is
  // seventh in order but lies at 0x4000 with 12 bytes, which gives 0x400C.
  EXPECT_EQ(werk.size(), VelkorAddress(0x400C));
  const auto& map = werk.map();
  ASSERT_EQ(map.size(), 55u);
  int dataBytes = 0;
  for (const auto& entry : map) dataBytes += static_cast<int>(entry.werk.size().intValue());
  // 561 bytes for the seven blocks up to the controller, 304 for the four parts, 140 for their
  // zones, 12 x 111 for the spare parts with their zones, and 16 one-byte blocks: 2353.
  EXPECT_EQ(dataBytes, 2353);

  // One expected map entry. The offset counts from the program's start, and the size is the number
  // of data bytes without the message framing.
  struct Row {
    std::size_t index;
    const char* path;
    std::int64_t offset;
    int size;
    const char* block;
  };
  // Map order is also sending order and does not follow the addresses. An effect block of 145
  // bytes runs past the 128 that one page of 7-bit addresses holds, which is why the second effect
  // starts two pages after the first.
  const Row rows[] = {
      {0, "common", 0x0000, 36, "Program Common"},        {1, "voice/fx", 0x0100, 24, "Program Vocal"},
      {2, "fx/0", 0x0200, 145, "Program Effect 1"},       {3, "fx/1", 0x0400, 145, "Program Effect 2"},
      {4, "delay", 0x0600, 100, "Program Delay"},         {5, "reverb", 0x0800, 99, "Program Reverb"},
      {6, "ctrl", 0x4000, 12, "Program Controller"},      {7, "digital/0", 0x2000, 76, "Program Digital 1"},
      {8, "digital/1", 0x2100, 76, "Program Digital 2"},  {9, "analog", 0x2200, 76, "Program Analog"},
      {10, "rhythm", 0x2300, 76, "Program Drums"},        {11, "zone/digital/0", 0x3000, 35, "Program Zone"},
      {12, "zone/digital/1", 0x3100, 35, "Program Zone"}, {13, "zone/analog", 0x3200, 35, "Program Zone"},
      {14, "zone/rhythm", 0x3300, 35, "Program Zone"},    {15, "part/4", 0x2400, 76, "Program Extra"},
      {16, "zone/4", 0x3400, 35, "Program Zone"},         {37, "part/15", 0x2F00, 76, "Program Extra"},
      {38, "zone/15", 0x3F00, 35, "Program Zone"},        {39, "extra/0/0", 0x1000, 1, "Program Extra1"},
      {54, "extra/0/15", 0x1F00, 1, "Program Extra1"},
  };
  for (const auto& r : rows) {
    const auto& entry = map[r.index];
    EXPECT_EQ(entry.path, at(r.path)) << r.index;
    EXPECT_EQ(entry.address, VelkorAddress(r.offset)) << r.path;
    EXPECT_EQ(entry.werk.size().intValue(), r.size) << r.path;
    EXPECT_EQ(entry.werk.truss()->displayId(), r.block) << r.path;
  }
  // The spare parts and their zones alternate.
  for (std::size_t k = 15; k < 39; k += 2) {
    EXPECT_EQ(map[k].path[0], part) << k;
    EXPECT_EQ(map[k + 1].path[0], zone) << k;
    EXPECT_EQ(map[k].path[1], map[k + 1].path[1]) << k;
  }
  EXPECT_EQ(jdxiProgramPartPaths(), (std::vector<SynthPath>{at("digital/0"), at("digital/1"), {analog}, {rhythm}}));
  // A program is named by its common block.
  MultiBody body = werk.truss()->core.initBodyData;
  werk.truss()->setName(body, "Night Bus");
  EXPECT_EQ(werk.truss()->getName(body), "Night Bus");
}

TEST(JDXiProgram, OursIsFiftySixMessagesTheInstrumentsFiftyFiveAndBothReadAlike) {
  const auto& truss = *jdxiProgramWerk()->truss();
  const MultiBody program = seeded(*jdxiProgramWerk(), 5);
  const MidiMessages ours = truss.toMidiFn.call(program, nullptr);
  // One message per block plus the repeated switch, which comes second, straight after the common
  // block and before the vocal block. The common block's 36 data bytes make a message of 50.
  ASSERT_EQ(ours.size(), 56u);
  EXPECT_EQ(ours[0].bytes().size(), 50u);
  EXPECT_EQ(ours[1].bytes().size(), 15u);
  const auto addresses = addressesOf(ours);
  EXPECT_EQ(addresses[0], VelkorAddress(0x18000000));
  EXPECT_EQ(addresses[1], VelkorAddress(0x18000016));
  EXPECT_EQ(addresses[2], VelkorAddress(0x18000100));
  // The last message is the last block of the map, extra/0/15, although the controller block has a
  // higher address.
  EXPECT_EQ(addresses.back(), VelkorAddress(0x18001F00));
  const auto sent = [&](std::int64_t address) {
    for (const auto& a : addresses) {
      if (a == VelkorAddress(address)) return true;
    }
    return false;
  };
  EXPECT_TRUE(sent(0x18003200));  // zone/analog
  EXPECT_TRUE(sent(0x18002F00));  // part/15
  for (const auto& m : ours) EXPECT_EQ(m.bytes()[2], 0x10);

  const Bytes file = truss.fileData(program);
  // 2353 data bytes + 55 x 14 framing bytes = 3123, and the 15 bytes of the repeated switch bring
  // it to 3138.
  ASSERT_EQ(file.size(), 3138u);
  EXPECT_EQ(truss.bodyData(file), program);

  const MidiMessages dump = withoutRepeats(ours);
  ASSERT_EQ(dump.size(), 55u);
  const Bytes dumpFile = concat(dump);
  ASSERT_EQ(dumpFile.size(), 3123u);
  EXPECT_TRUE(truss.isValidFileData(dumpFile));
  EXPECT_TRUE(truss.isCompleteFetch(dumpFile));
  EXPECT_EQ(truss.bodyData(dumpFile), program);

  // Just the two whole sizes are accepted. The refused ones are a byte away from them, or the bare
  // data count without framing.
  for (const auto& [size, valid] :
       std::vector<std::pair<int, bool>>{{3123, true}, {3138, true}, {3124, false}, {2353, false}, {3137, false}}) {
    EXPECT_EQ(truss.isValidSize(size), valid) << size;
  }
  // Of the two valid sizes, the count given is that of the file written here, repeat included.
  EXPECT_EQ(truss.fileDataCount(), 3138);
}

TEST(JDXiProgramBank, ProgramsAPageApartAndBothFileSizesRead) {
  const auto& bank = *jdxiProgramBankWerk();
  EXPECT_EQ(bank.start(), VelkorAddress(0x30000000));
  // The location goes into the second address byte: 70 is 0x46, hence 00 46 00 00 from the bank's
  // start. Reading a location back gives 70 even under a first byte of 0x31, which is not the
  // bank's own 0x30.
  EXPECT_EQ(VelkorAddress(0x31000000) + bank.iso().address(70), VelkorAddress(0x31460000));
  EXPECT_EQ(bank.iso().location(VelkorAddress(0x31460000)), 70);

  MultiBankBody programs;
  // Starting seeds lie 60 apart while a program uses 55, so no two blocks in the bank share a
  // seed: program 0 takes 1000 to 1054 and program 1 begins at 1060. A program read into the wrong
  // place would therefore show up.
  for (std::uint32_t n = 0; n < 128; ++n) programs.push_back(seeded(*jdxiProgramWerk(), 1000 + n * 60));
  const MidiMessages ours = bank.truss()->toMidiFn.call(programs, nullptr);
  ASSERT_EQ(ours.size(), 128u * 56);
  // Programs are sent one after another with 56 messages each, so message 56 x 70 is the common
  // block of program 70.
  EXPECT_EQ(addressesOf(ours)[56 * 70], VelkorAddress(0x30460000));
  const Bytes file = concat(ours);
  // 128 x 3138 bytes. Without the repeats it is 128 x 3123 = 399744, which is 128 x 15 less.
  ASSERT_EQ(file.size(), 401664u);
  EXPECT_EQ(bank.truss()->bodyData(file), programs);

  const Bytes dumpFile = concat(withoutRepeats(ours));
  ASSERT_EQ(dumpFile.size(), 399744u);
  EXPECT_EQ(bank.truss()->bodyData(dumpFile), programs);
  for (const auto& [size, valid] : std::vector<std::pair<int, bool>>{{399744, true}, {401664, true}, {399745, false}, {3138, false}}) {
    EXPECT_EQ(bank.truss()->isValidSize(size), valid) << size;
  }
}

TEST(JDXiFullProgram, ProgramThenItsFourTonesAtTheirAddresses) {
  const auto& truss = *jdxiFullProgramTruss();
  EXPECT_EQ(truss.displayId(), "Full Program");
  EXPECT_EQ(truss.refPath, SynthPath{perf});
  EXPECT_EQ(truss.refTruss, jdxiProgramWerk()->truss());
  // The program comes first and the tones follow in part order. The message positions checked
  // further down rest on this order.
  const std::vector<SynthPath> members{{perf}, at("digital/0"), at("digital/1"), {analog}, {rhythm}};
  EXPECT_EQ(truss.trussPaths(), members);
  const FullRefTruss::Sections sections{
      {"Program", {{perf}}}, {"Digital", {at("digital/0"), at("digital/1")}}, {"Analog", {{analog}}}, {"Drums", {{rhythm}}}};
  EXPECT_EQ(truss.sections, sections);
  // Only the four tones have an iso; the program itself is what refers to them and needs none.
  EXPECT_EQ(truss.isos.size(), 4u);

  // The two digital tones share one layout, so they get different seeds; otherwise a swap of the
  // two would go unnoticed.
  MultiSysex body{{{perf}, SysexBodyData::multi(seeded(*jdxiProgramWerk(), 3))}};
  body[at("digital/0")] = SysexBodyData::multi(seeded(*jdxiDigitalWerk(), 300));
  body[at("digital/1")] = SysexBodyData::multi(seeded(*jdxiDigitalWerk(), 400));
  body[{analog}] = SysexBodyData::multi(seeded(*jdxiAnalogWerk(), 500));
  body[{rhythm}] = SysexBodyData::multi(seeded(*jdxiDrumKitWerk(), 600));
  const MidiMessages messages = truss.toMidiFn.call(body, nullptr);
  // The program's 56 messages, then 6 for each digital tone, 2 for the analog tone and 38 for the
  // drum kit. The tones therefore start at messages 56, 62, 68 and 70.
  ASSERT_EQ(messages.size(), 56u + 6 + 6 + 2 + 38);
  const auto addresses = addressesOf(messages);
  EXPECT_EQ(addresses[0], VelkorAddress(0x18000000));
  EXPECT_EQ(addresses[56], VelkorAddress(0x19010000));
  EXPECT_EQ(addresses[62], VelkorAddress(0x19210000));
  EXPECT_EQ(addresses[68], VelkorAddress(0x19420000));
  EXPECT_EQ(addresses[70], VelkorAddress(0x19700000));
  EXPECT_EQ(addresses.back(), VelkorAddress(0x19707600));
  for (const auto& m : messages) EXPECT_EQ(m.bytes()[2], 0x10);
  EXPECT_EQ(concat(messages).size(), static_cast<std::size_t>(truss.fileDataCount()));
  EXPECT_EQ(truss.fromMidiFn.call(messages), body);
  // The instrument's own program dump among the tones reads the same.
  EXPECT_EQ(truss.fromMidiFn.call(withoutRepeats(messages)), body);
}

// A part's bank select and program number name its tone's slot. Bank select 127 (and every
// value that is neither a user nor a preset bank) means the tones stored with the program, which
// lie where the program's own slot puts them.
TEST(JDXiFullProgram, PartsReferToTheirTonesSlots) {
  const auto& isos = jdxiFullProgramTruss()->isos;
  // The part, the program's own place, the two values stored for the part, and the slot they
  // should name. An empty slot means that no tone in memory can be named.
  struct Case {
    const char* part;
    const char* own;
    int ownLocation;
    std::optional<int> bankSelect;
    std::optional<int> program;
    std::optional<std::pair<const char*, int>> slot;
  };
  using Slot = std::pair<const char*, int>;
  // Two digital tones are stored per program, so a digital location is twice the program's plus
  // the part index, and one program bank fills two digital banks. Program 70 of bank 0 with
  // digital/1 gives 2 x 70 + 1 = 141, which is location 13 of digital bank 1. Analog and drum
  // tones keep the program's bank and location. In these cases the stored program number plays no
  // part; values outside 0 to 127, such as 128 and -1, name nothing.
  const Case cases[] = {
      {"digital/1", "bank/perf/0", 70, 127, 3, Slot{"bank/digital/1", 13}},
      {"digital/0", "bank/perf/0", 70, 127, 3, Slot{"bank/digital/1", 12}},
      {"digital/0", "bank/perf/1", 127, 127, 0, Slot{"bank/digital/3", 126}},
      {"digital/1", "bank/perf/1", 0, 100, 0, Slot{"bank/digital/2", 1}},
      {"analog", "bank/perf/1", 9, 5, 40, Slot{"bank/analog/1", 9}},
      {"rhythm", "bank/perf/0", 127, 127, 0, Slot{"bank/rhythm/0", 127}},
      {"digital/0", "bank/perf/0", 0, 64, 10, Slot{"preset/digital/0", 10}},
      {"digital/0", "bank/perf/0", 0, 65, 11, Slot{"preset/digital/1", 11}},
      {"digital/0", "bank/perf/0", 0, 2, 12, Slot{"bank/digital/2", 12}},
      {"analog", "bank/perf/0", 0, 64, 7, Slot{"preset/analog/0", 7}},
      {"rhythm", "bank/perf/0", 0, 1, 20, Slot{"bank/rhythm/1", 20}},
      {"digital/0", "bank/perf/0", 0, std::nullopt, std::nullopt, Slot{"bank/digital/0", 0}},
      {"digital/0", "bank/perf/0", 0, 128, 0, std::nullopt},
      {"digital/0", "bank/perf/0", 0, -1, 0, std::nullopt},
      // A program in no program bank (opened from a file) has no tones of its own in memory.
      {"digital/0", "", 0, 127, 5, std::nullopt},
      {"analog", "bank/analog/0", 5, 127, 5, std::nullopt},
      {"rhythm", "bank/perf/2", 5, 127, 5, std::nullopt},
      {"digital/1", "", 0, 3, 9, Slot{"bank/digital/3", 9}},
  };
  for (const auto& c : cases) {
    const SynthPath partPath = at(c.part);
    const auto& iso = isos.at(partPath);
    EXPECT_EQ(iso.paramPaths, (std::vector<SynthPath>{partPath + SynthPath{bank, lo}, partPath + SynthPath{pgm}}));
    // A value missing from the case is left unset instead of being written as zero, so the iso has
    // to cope with its absence.
    SynthPathInts values;
    if (c.bankSelect) values.set(partPath + SynthPath{bank, lo}, *c.bankSelect);
    if (c.program) values.set(partPath + SynthPath{pgm}, *c.program);
    const MemSlot own{std::string(c.own).empty() ? SynthPath{} : at(c.own), c.ownLocation};
    const auto slot = iso.memSlot(values, own);
    const std::string label = std::string(c.part) + " in " + c.own + " " + std::to_string(c.ownLocation) + " bank select " +
                              std::to_string(c.bankSelect.value_or(-99));
    // Must stop the test on a mismatch, because the lines below read the expected slot whenever an
    // actual one is present.
    ASSERT_EQ(slot.has_value(), c.slot.has_value()) << label;
    if (slot) {
      EXPECT_EQ(*slot, (MemSlot{at(c.slot->first), c.slot->second})) << label;
    }
    // The free function and the iso have to agree, including where there is no slot.
    EXPECT_EQ(jdxiPartToneSlot(partPath, c.bankSelect, c.program, own), slot) << label;
  }
}

TEST(JDXiFullProgram, ChoosingASlotWritesTheBankSelectThatNamesIt) {
  const auto& isos = jdxiFullProgramTruss()->isos;
  struct Case {
    const char* part;
    MemSlot slot;
    int bankSelect;
  };
  // User banks are written as their own index and preset banks as 64 plus their index, so
  // preset/digital/1 becomes 65. The path pgm stands for the tone stored with the program and
  // becomes 127.
  const Case cases[] = {
      {"digital/0", {at("bank/digital/3"), 7}, 3},
      {"digital/1", {at("preset/digital/1"), 5}, 65},
      {"digital/0", {at("preset/digital/0"), 0}, 64},
      {"analog", {at("bank/analog/1"), 90}, 1},
      {"rhythm", {at("preset/rhythm/0"), 2}, 64},
      {"digital/0", {{pgm}, 4}, 127},
      {"analog", {{pgm}, 0}, 127},
      {"rhythm", {{pgm}, 0}, 127},
  };
  for (const auto& c : cases) {
    const SynthPath partPath = at(c.part);
    const auto& iso = isos.at(partPath);
    const SynthPathInts values = iso.values(c.slot);
    const SynthPath bankSelectPath = partPath + SynthPath{bank, lo};
    EXPECT_EQ(values[bankSelectPath], c.bankSelect) << c.part << " " << c.slot.path.stringPath();
    EXPECT_EQ(values[partPath + SynthPath{pgm}], c.slot.location) << c.part << " " << c.slot.path.stringPath();
    // What was written names the slot again; the program's own tone needs the program's place.
    if (c.slot.path != SynthPath{pgm}) {
      // Passing no place for the program shows that user and preset slots are found from the two
      // written values alone.
      EXPECT_EQ(iso.memSlot(values, MemSlot::off()), c.slot) << c.part;
    }
  }
  // The program's own tone chosen for a part of program G3 reads back as the tone stored there.
  const auto& analogIso = isos.at({analog});
  EXPECT_EQ(analogIso.memSlot(analogIso.values({{pgm}, 2}), {at("bank/perf/1"), 2}), (MemSlot{at("bank/analog/1"), 2}));
}

// A new program plays its four parts on the instrument's channels at tempo 120, each over the
// whole velocity range and leaving its sound to the tone; the further parts are off.
TEST(JDXiProgram, ANewProgramPlaysItsFourPartsOnTheirChannels) {
  const auto& truss = *jdxiProgramWerk()->truss();
  const MultiBody& init = truss.core.initBodyData;
  // A value that cannot be read becomes -1, which fails the comparisons below, the one for a level
  // above zero included.
  const auto value = [&](const SynthPath& path) { return truss.getValue(init, path).value_or(-1); };
  // Tempo is held in hundredths: 12000 is 120.00.
  EXPECT_EQ(value({common, tempo}), 12000);
  // Channels count from zero, so the drums' 9 is MIDI channel 10.
  const std::pair<SynthPath, int> parts[] = {{{digital, i(0)}, 0}, {{digital, i(1)}, 1}, {{analog}, 2}, {{rhythm}, 9}};
  for (const auto& [part, channelIndex] : parts) {
    EXPECT_EQ(value(part + SynthPath{channel}), channelIndex) << part.stringPath();
    EXPECT_EQ(value(part + SynthPath{on}), 1) << part.stringPath();
    EXPECT_GT(value(part + SynthPath{level}), 0) << part.stringPath();
    EXPECT_EQ(value(part + SynthPath{velo, range, hi}), 127) << part.stringPath();
    // These are stored as offsets around 64, so 64 means no panning, tuning or octave shift on top
    // of the tone.
    for (const SynthPath& centred : {SynthPath{pan}, SynthPath{coarse}, SynthPath{fine}, SynthPath{octave, shift}}) {
      EXPECT_EQ(value(part + centred), 64) << (part + centred).stringPath();
    }
  }
  for (int n = 4; n < 16; ++n) EXPECT_EQ(value({part, i(n), on}), 0) << n;
  // A new bank starts with this same program in its slots.
  for (const auto& slot : jdxiProgramBankWerk()->truss()->core.initBodyData) EXPECT_EQ(slot, init);
}

}  // namespace JDXiProgramTests
