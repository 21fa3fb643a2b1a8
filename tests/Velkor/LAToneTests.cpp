/*
 * Checks the LA tone parameter tables, the single tone's file forms, the 64-tone bank and the PCM
 * partial rules against literal values. Seeded tones pass from the helpers into the trusses'
 * fileData, and the bytes come back through bodyData, which must give the same body. The same
 * tones are also laid out as raw memory and wrapped in data sets by laSysexWerk, to check the dump
 * forms that fileData does not write. Addresses have seven bits to a byte, so the expected ones
 * carry at 128 and not at 256.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/D50/D50.h"
#include "Velkor/LA/LA.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace LAToneTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::LA;
using zv::testing::concat;
using zv::testing::parmIn;
using zv::testing::pathText;
using zv::testing::shown;

namespace {

// Flattens each parameter's 7-bit address to a plain offset, so the tables can be compared with
// ordinary integers. Each parameter must have its b set, since it is dereferenced without a check.
std::vector<int> bytesOf(const Parms& parms) {
  std::vector<int> out;
  for (const auto& p : parms) out.push_back(VelkorAddress(*p.b).intValue());
  return out;
}

/// A tone of seeded bytes: the name printable, every other byte a 7-bit value.
MultiBody seededTone(std::uint32_t seed) {
  // The body gets an entry for each path of the werk's map, sized by that entry, so it has the
  // parts that fileData and toneImage look up.
  const auto& truss = *laToneWerk().truss();
  MultiBody body;
  for (const auto& entry : laToneWerk().map()) {
    // The seed moves on with each part, so no two parts of a tone are filled from the same seed. A
    // tone uses five seeds in a row.
    body.insert_or_assign(entry.path, zv::testing::velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++));
  }
  // The name goes in after the random fill, or the fill would overwrite it. The seed has already
  // moved on by five here: seededTone(41) is named "Tone 46".
  truss.setName(body, "Tone " + std::to_string(seed % 1000));
  return body;
}

/// The tone's 246 bytes as the instrument's memory holds them: common, then the four partials.
Bytes toneImage(const MultiBody& body) {
  // Parts are joined in map order, which has to be address order for the result to match memory:
  // 14 common bytes and then 4 times 58 make 246. A body that lacks a part makes at() throw.
  Bytes out;
  for (const auto& entry : laToneWerk().map()) {
    const Bytes& part = body.at(entry.path);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

// Takes the target address out of a finished message, so a test can check where a data set goes
// without counting frame bytes.
VelkorAddress addressOf(const MidiMessage& m) { return laSysexWerk().address(m.bytes()); }

}  // namespace

// Pins the two parameter tables: which byte each entry lies at, and which text a raw value is
// shown as.
TEST(LATone, TablesBytesAndTexts) {
  const auto& common = laToneCommonParms();
  ASSERT_EQ(common.size(), 7u);
  // Byte 12 comes four times because the four partial switches share it, one bit each. Seven
  // parameters therefore cover only bytes 10 to 13, and the name takes bytes 0 to 9.
  EXPECT_EQ(bytesOf(common), (std::vector<int>{10, 11, 12, 12, 12, 12, 13}));
  const auto& partial = laTonePartialParms();
  ASSERT_EQ(partial.size(), 58u);
  // A partial has one parameter for each of its 58 bytes, in byte order and with no bit fields, so
  // an index into the table is also the byte offset. The path checks below rely on that.
  std::vector<int> every(58);
  for (int b = 0; b < 58; ++b) every[static_cast<std::size_t>(b)] = b;
  EXPECT_EQ(bytesOf(partial), every);
  for (const auto& p : partial) EXPECT_FALSE(p.bits.has_value()) << pathText(p);
  EXPECT_EQ(pathText(partial[15]), "pitch/env/level/-1");
  EXPECT_EQ(pathText(partial[16]), "pitch/env/level/0");
  EXPECT_EQ(pathText(partial[32]), "filter/env/time/0");
  EXPECT_EQ(pathText(partial[40]), "filter/env/level/3");
  EXPECT_EQ(pathText(partial[57]), "amp/env/level/3");

  struct Case {
    const Parms* parms;
    const char* path;
    int value;
    std::string text;
  };
  // Bias points fold two ranges into one byte: 0 to 63 count up from A1 with "<", and 64 to 127
  // start again at A1 with ">". So 3 is "<C2", three semitones above A1, and 63 is "<C7". The
  // signed values are stored with an offset: 50 for fine, 7 for pw/velo and 12 for the amp bias
  // level, where 12 shows as "0".
  const Case cases[] = {
      {&partial, "filter/bias/pt", 0, "<A1"},
      {&partial, "filter/bias/pt", 3, "<C2"},
      {&partial, "filter/bias/pt", 63, "<C7"},
      {&partial, "filter/bias/pt", 64, ">A1"},
      {&partial, "amp/bias/pt/1", 127, ">C7"},
      {&partial, "pitch/keyTrk", 0, "-1"},
      {&partial, "pitch/keyTrk", 16, "s2"},
      {&partial, "filter/keyTrk", 14, "2"},
      {&partial, "fine", 0, "-50"},
      {&partial, "pw/velo", 14, "7"},
      {&partial, "amp/bias/level/0", 0, "-12"},
      {&partial, "amp/bias/level/0", 12, "0"},
      {&partial, "wave", 3, "Saw 2"},
      {&partial, "pitch/env/level/-1", 100, "50"},
      {&common, "env/sustain", 1, "No Sustain"},
      {&common, "structure/0", 0, "d10-struct_1.png"},
      {&common, "structure/1", 12, "d10-struct_13.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(parmIn(*c.parms, c.path).span, c.value), c.text) << c.path << " " << c.value;
  // The pitch list has two entries more than the filter list, so the two keyTrk parameters cannot
  // share one table: value 16 is "s2" for pitch, while the filter's list ends at 14.
  EXPECT_EQ(parmIn(partial, "filter/keyTrk").span.options().size(), 15u);
  EXPECT_EQ(parmIn(partial, "pitch/keyTrk").span.options().size(), 17u);
  EXPECT_EQ(parmIn(partial, "filter/bias/pt").span.options().size(), 128u);
  EXPECT_EQ(parmIn(partial, "pcm/wave").span.range(), (IntRange{0, 127}));
  EXPECT_EQ(parmIn(partial, "coarse").span.range(), (IntRange{0, 96}));
  EXPECT_EQ(parmIn(partial, "reson").span.range(), (IntRange{0, 30}));
  // The pictures are found in the library's own folder.
  const auto* opts = std::get_if<ParmSpan::Options>(&parmIn(common, "structure/0").span.kind);
  // Stops the test here if the span is of another kind, because get_if then gives null and the
  // next line dereferences it.
  ASSERT_TRUE(opts);
  EXPECT_EQ(opts->url, Velkor::rsrcFolder());

  // The D-50's partials read the very same lists.
  for (const char* path : {"filter/bias/pt", "filter/keyTrk", "pitch/keyTrk"}) {
    EXPECT_EQ(parmIn(Velkor::D50::d50TonePartialParms(), path).span.options(), parmIn(partial, path).span.options()) << path;
  }
  // The D-50 has a single amp bias point with no index in its path, so it is compared with the
  // first of the two here.
  EXPECT_EQ(parmIn(Velkor::D50::d50TonePartialParms(), "amp/bias/pt").span.options(), parmIn(partial, "amp/bias/pt/0").span.options());
}

// Follows single edits down to the byte: name padding, one switch bit among four, and the address
// and checksum of a parameter message.
TEST(LATone, NameSwitchesAndWhereAParameterGoes) {
  const auto& commonTruss = *laToneCommonWerk().truss();
  Bytes common(14, 0);
  // The four switches start on, so that a write which cleared more than its own bit would show.
  common[12] = 0x0F;
  commonTruss.setName(common, "Brass");
  // A short name is filled up with spaces to ten characters, and byte 10, right behind it, must
  // stay untouched.
  EXPECT_EQ(std::string(common.begin(), common.begin() + 10), "Brass     ");
  EXPECT_EQ(common[10], 0);
  // Switching partial 3 off clears its bit alone.
  commonTruss.setValue(common, {tone, i(2), on}, 0);
  // Partial 3 is bit 2: 0x0F without 0x04 is 0x0B. Taking out bit 0 then gives 0x0A, and setting
  // bit 2 again gives 0x0E, which still has bit 1 on.
  EXPECT_EQ(common[12], 0x0B);
  commonTruss.setValue(common, {tone, i(0), on}, 0);
  EXPECT_EQ(common[12], 0x0A);
  commonTruss.setValue(common, {tone, i(2), on}, 1);
  EXPECT_EQ(common[12], 0x0E);
  EXPECT_EQ(commonTruss.getValue(common, {tone, i(1), on}), 1);

  // Partial 2's last byte lies at 48 + 57 in 7-bit addresses: 01 01, not 00 81.
  const auto& entry = laToneWerk().dict().at({tone, i(1)});
  Bytes partial(58, 0);
  partial[57] = 0x55;
  // The address is the start of the temporary tone plus the partial's place in it, and
  // paramSetData adds the parameter's own byte 57. The flat sum is 72 + 57 = 129, which is 1 * 128
  // + 1.
  const auto sent = laSysexWerk().paramSetData(partial, 16, laToneStart + entry.address, parmIn(laTonePartialParms(), "amp/env/level/3"));
  ASSERT_EQ(sent.size(), 1u);
  // Device 16 is sent as 0x10. The checksum brings address and data to a multiple of 128: 0x04 +
  // 0x01 + 0x01 + 0x55 is 91, and 128 - 91 is 37, or 0x25.
  EXPECT_EQ(sent[0].bytes(), (Bytes{0xF0, 0x41, 0x10, 0x16, 0x12, 0x04, 0x01, 0x01, 0x55, 0x25, 0xF7}));

  // The eight temporary tones, 246 bytes apart.
  const std::vector<std::int64_t> areas{0x040000, 0x040176, 0x04036C, 0x040562, 0x040758, 0x04094E, 0x040B44, 0x040D3A};
  // 246 is 1 * 128 + 118, so each step adds 01 76 with a carry at 128: 01 76 twice is 03 6C, not
  // 02 EC.
  for (int n = 0; n < 8; ++n) {
    const auto e = d110ToneEntry(n);
    EXPECT_EQ(e.address, VelkorAddress(areas[static_cast<std::size_t>(n)])) << n;
    EXPECT_EQ(e.path, (SynthPath{tone, i(n)}));
    // The eight entries share the truss of the plain tone, so a tone read from one area fits the
    // others without conversion.
    EXPECT_EQ(e.werk->anyTruss(), laToneWerk().anyTruss());
  }
}

TEST(LATone, FilesInFiveDataSetsOrOne) {
  const auto& truss = *laToneWerk().truss();
  EXPECT_EQ(truss.displayId(), "Tone");
  const MultiBody body = seededTone(41);
  const Bytes file = truss.fileData(body);
  // Each of the five data sets adds ten bytes around its data (five of header, three of address,
  // the checksum and the end byte): 246 + 5 * 10 = 296.
  ASSERT_EQ(file.size(), 296u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 5u);
  const std::vector<std::int64_t> starts{0x040000, 0x04000E, 0x040048, 0x040102, 0x04013C};
  // Starts follow from the part sizes 14, 58, 58, 58 and 58. The fourth lies at 14 + 2 * 58 = 130,
  // written 01 02 in 7-bit bytes.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(addressOf(messages[k]), VelkorAddress(starts[k])) << k;
  EXPECT_EQ(truss.bodyData(file), body);
  EXPECT_EQ(truss.getName(body), truss.getName(truss.bodyData(file)));

  // The whole tone as one data set: its 246 bytes, or 256 as the instrument cuts its dumps.
  Bytes image = toneImage(body);
  // This message has to be built before the image is widened. The two sizes are easy to mix up:
  // 246 data bytes make a 256-byte file, and 256 data bytes make one of 266.
  const Bytes one = laSysexWerk().sysexMsg(16, laToneStart, image).bytes();
  image.resize(256, 0);
  const Bytes wide = laSysexWerk().sysexMsg(16, laToneStart, image).bytes();
  ASSERT_EQ(one.size(), 256u);
  ASSERT_EQ(wide.size(), 266u);
  EXPECT_EQ(truss.bodyData(one), body);
  EXPECT_EQ(truss.bodyData(wide), body);
  // Read at the fifth temporary tone just the same.
  EXPECT_EQ(truss.bodyData(laSysexWerk().sysexMsg(16, d110ToneEntry(4).address, toneImage(body)).bytes()), body);

  for (int n : {296, 256, 266}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  // 246 is refused because a bare image without a frame is no file, although it has the right
  // number of data bytes.
  for (int n : {246, 295, 297, 0}) EXPECT_FALSE(truss.isValidSize(n)) << n;

  // Our initial tone: two saws sounding, the other partials off.
  const MultiBody init = truss.core.initBodyData;
  EXPECT_EQ(truss.getName(init), std::optional<std::string>("Warm Saws"));
  EXPECT_EQ(truss.getValue(init, {common, tone, i(0), on}), 1);
  EXPECT_EQ(truss.getValue(init, {common, tone, i(2), on}), 0);
  EXPECT_EQ(truss.getValue(init, {tone, i(1), wave}), 1);
  EXPECT_EQ(truss.getValue(init, {tone, i(0), amp, level}), 90);
}

TEST(LAToneBank, SlotsNamesFilesAndDumps) {
  // A slot takes 256 bytes, which is 02 00 in 7-bit addresses, so slot 63 starts at 126 * 128, or
  // 7E 00.
  EXPECT_EQ(laToneMemoryStart + laToneSlotOffset(63), VelkorAddress(0x087E00));
  EXPECT_EQ(laToneMemoryStart + laToneSlotOffset(1), VelkorAddress(0x080200));
  // An address inside a slot counts for that slot: 41 00 is 65 * 128 = 8320, and 8320 / 256 rounds
  // down to 32. Likewise 01 76 is offset 246, the first spare byte of slot 0.
  EXPECT_EQ(laToneSlotIndex(VelkorAddress(0x084100)), 32);
  EXPECT_EQ(laToneSlotIndex(VelkorAddress(0x087E00)), 63);
  EXPECT_EQ(laToneSlotIndex(VelkorAddress(0x080176)), 0);
  EXPECT_EQ(laToneSlotName(0), "i01");
  EXPECT_EQ(laToneSlotName(9), "i10");
  EXPECT_EQ(laToneSlotName(63), "i64");

  const auto& truss = *laToneBankWerk().truss();
  EXPECT_EQ(truss.displayId(), "Tone.bank");
  MultiBankBody tones;
  // The step of 7 is wider than the five seeds a tone uses, so neighbours share no seed and a
  // swapped slot would be noticed.
  for (int n = 0; n < laToneBankCount; ++n) tones.push_back(seededTone(static_cast<std::uint32_t>(1000 + 7 * n)));
  const Bytes file = truss.fileData(tones);
  // 64 tones of 296 bytes each. The spare bytes of a slot are not written, so this is longer than
  // a dump only by its extra frames.
  ASSERT_EQ(file.size(), 18944u);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 320u);
  // Five messages to a slot, so message 5 * n opens slot n. Message 9 is the last partial of slot
  // 1: 02 00 plus 01 3C gives 03 3C.
  EXPECT_EQ(addressOf(messages[5 * 63]), VelkorAddress(0x087E00));
  EXPECT_EQ(addressOf(messages[5 * 1 + 4]), VelkorAddress(0x08033C));
  EXPECT_EQ(truss.bodyData(file), tones);

  // The memory as the instruments dump it: 256 bytes a data set, each slot's ten spare bytes
  // with whatever the memory holds there; with the last slot's spare bytes left off, or whole
  // (64 data sets of 266 bytes).
  Bytes memory;
  for (const auto& t : tones) {
    Bytes slot = toneImage(t);
    // The filler is not zero, so a reader that took spare bytes for tone data would give a
    // different body.
    slot.resize(256, 0x55);
    memory.insert(memory.end(), slot.begin(), slot.end());
  }
  // Cuts a memory image into data sets of up to 256 bytes. The last piece may be shorter, and
  // fromInt turns the flat offset into a 7-bit address.
  const auto dumpOf = [](const Bytes& image, int deviceId) {
    MidiMessages dump;
    for (std::size_t at = 0; at < image.size(); at += 256) {
      const auto end = std::min(image.size(), at + 256);
      dump.push_back(
          laSysexWerk().sysexMsg(deviceId, laToneMemoryStart + VelkorAddress::fromInt(static_cast<std::int64_t>(at)),
                                 Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(end))));
    }
    return concat(dump);
  };
  // The two dumps use different device ids, 17 and 16, so reading must not depend on the id.
  const Bytes whole = dumpOf(memory, 17);
  ASSERT_EQ(whole.size(), 17024u);
  const Bytes cut = dumpOf(Bytes(memory.begin(), memory.end() - 10), 16);
  ASSERT_EQ(cut.size(), 17014u);
  for (const Bytes* dumpFile : {&whole, &cut}) {
    EXPECT_TRUE(truss.isValidSize(static_cast<int>(dumpFile->size()))) << dumpFile->size();
    EXPECT_TRUE(truss.isValidFileData(*dumpFile)) << dumpFile->size();
    EXPECT_EQ(truss.bodyData(*dumpFile), tones) << dumpFile->size();
  }
  // 17024 bytes of anything else are no tone memory: another model's data sets, data sets to
  // another area, or not 64 messages.
  Bytes otherModel = whole;
  // Byte 3 of each 266-byte message is the model id. The size and the addresses stay as they were,
  // so only the model can cause the refusal.
  for (std::size_t at = 0; at < otherModel.size(); at += 266) otherModel[at + 3] = 0x14;
  Bytes otherArea = whole;
  // Only the first message's top address byte changes, from 0x08 to 0x07; one data set outside the
  // tone memory is enough to refuse the file.
  otherArea[5] = 0x07;
  Bytes twoMerged = whole;
  // Removes the end byte of the first message and the start byte of the second, which joins them
  // into one. Two zeros before the last end byte restore the length, so the size check alone would
  // still pass.
  twoMerged.erase(twoMerged.begin() + 265, twoMerged.begin() + 267);
  twoMerged.insert(twoMerged.end() - 1, {0x00, 0x00});
  ASSERT_EQ(twoMerged.size(), 17024u);
  for (const Bytes* other : {&otherModel, &otherArea, &twoMerged}) EXPECT_FALSE(truss.isValidFileData(*other));
  EXPECT_FALSE(truss.isValidFileData(Bytes(17024, 0)));

  for (int n : {18944, 14407, 16384, 17014, 17024, 17067}) EXPECT_TRUE(truss.isValidSize(n)) << n;
  for (int n : {296, 18943, 16640, 17023}) EXPECT_FALSE(truss.isValidSize(n)) << n;

  // A bank never fetched holds real tones the instrument can play (no zeros sent as 64 tones),
  // each named after its slot in the instrument's characters.
  const MultiBankBody& fresh = truss.core.initBodyData;
  ASSERT_EQ(fresh.size(), static_cast<std::size_t>(laToneBankCount));
  const auto& toneTruss = *laToneWerk().truss();
  EXPECT_EQ(toneTruss.getName(fresh[0]), std::optional<std::string>("Tone i01"));
  EXPECT_EQ(toneTruss.getName(fresh[63]), std::optional<std::string>("Tone i64"));
  // The sp:: is needed: the new variable common already hides the path key of that name inside its
  // own initializer, and in the lines below.
  const Bytes& common = fresh[63].at(SynthPath{sp::common});
  EXPECT_EQ(Bytes(common.begin(), common.begin() + 10), Bytes({'T', 'o', 'n', 'e', ' ', 'i', '6', '4', ' ', ' '}));
  EXPECT_EQ(toneTruss.getValue(fresh[63], {sp::common, sp::tone, i(0), sp::on}), 1);
  // The default patch name is plain and counts from 1 without padding, unlike the slot name "i01"
  // written into the tone's bytes.
  EXPECT_EQ(truss.defaultPatchName(0), "Tone 1");
  EXPECT_EQ(truss.defaultPatchName(63), "Tone 64");
}

// Checks which partials play PCM waves for each structure, and the two wave name lists with their
// gaps and turning points.
TEST(LAPcm, PartialRuleNamesAndPictures) {
  struct Case {
    int structure;
    bool first, second;
  };
  // Structures as the instrument numbers them, less one.
  const Case cases[] = {
      {0, false, false}, {1, false, false}, {2, true, false},  {3, true, false},  {4, false, true},  {5, true, true},  {6, true, true},
      {7, false, false}, {8, true, true},   {9, false, false}, {10, true, false}, {11, false, true}, {12, true, true},
  };
  for (const auto& c : cases) {
    // Both pairs alike: partials 1 and 3 lead their pairs, 2 and 4 follow.
    EXPECT_EQ(laIsPcmPartial(c.structure, 0), c.first) << c.structure;
    EXPECT_EQ(laIsPcmPartial(c.structure, 2), c.first) << c.structure;
    EXPECT_EQ(laIsPcmPartial(c.structure, 1), c.second) << c.structure;
    EXPECT_EQ(laIsPcmPartial(c.structure, 3), c.second) << c.structure;
    // Partials run from 0 to 3. An index outside that range gives false and not a wrapped result,
    // even for structure 5, where both partials of a pair are PCM.
    EXPECT_FALSE(laIsPcmPartial(c.structure, 4)) << c.structure;
  }
  EXPECT_FALSE(laIsPcmPartial(5, -1));
  // Partials 1 and 2 lie on either side of the border between the pairs, so they show that the
  // first pair reads structure 0 and the second reads structure 1.
  EXPECT_EQ(laStructurePath(1), (SynthPath{common, structure, i(0)}));
  EXPECT_EQ(laStructurePath(2), (SynthPath{common, structure, i(1)}));

  struct Name {
    int value;
    std::string_view first, second;
  };
  // The rows sit where the lists change character. In the second list, loops fill 30 to 93 (64 of
  // them) and jams fill 94 to 127 (34 of them), while the first list still has single sounds at 30
  // and 93.
  const Name names[] = {
      {0, "Bass Drum 1", "Bass Drum 1*"}, {10, "High Hat LP", "High Hat* LP"}, {29, "Cabasa", "Cabasa*"},
      {30, "Timpani Attack", "Loop 1"},   {93, "Harpsichord 1 LP", "Loop 64"}, {94, "Harpsichord 2 LP", "Jam 1 LP"},
      {127, "Shot 17", "Jam 34 LP"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(laPcmWaveNames1()[static_cast<std::size_t>(n.value)], n.first) << n.value;
    EXPECT_EQ(laPcmWaveNames2()[static_cast<std::size_t>(n.value)], n.second) << n.value;
  }
  // The keys are the raw values, so the second bank is 2 and not 1.
  EXPECT_EQ(laPcmBankOptions(), (std::map<int, std::string>{{0, "Bank 1"}, {2, "Bank 2"}}));

  // One picture for each of the structures 0 to 12.
  EXPECT_EQ(laStructureImages().size(), 13u);
}

}  // namespace LAToneTests
