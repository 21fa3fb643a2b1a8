// The Virus TI's global settings, the multi block and the embedded multi with its bank: dumps,
// parsing, requests and what edits send.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Omberly/PageEffectsFixture.h"
#include "VirusTestData.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusTIMultiTests {

using namespace zv;
using namespace zv::sp;
namespace TI = Access::VirusTI;
using zv::testing::FakeEditor;
using zv::testing::parmIn;
using zv::testing::shown;

namespace {

SynthPath p(std::string_view text) { return SynthPath::parsePath(text); }

// The same count and seed give the same bytes on each call, so a test can rebuild the body it
// expects instead of keeping the one it sent. The bytes are seven-bit, unlike those of
// seededAnyBytes.
Bytes seeded(std::size_t count, std::uint32_t seed) { return VirusTestData::seededSevenBit(count, seed); }

// Part k is filled from seed * 100 + k: seed 184 gives the parts seeds 18400 to 18415. No two
// parts of one multi, nor of multis with different seeds, share a seed, so a dump read into the
// wrong part or slot shows as a difference.
MultiBody seededMulti(std::uint32_t seed) {
  MultiBody body{{{common}, seeded(256, seed)}};
  for (int k = 0; k < 16; ++k) body[{part, i(k)}] = seeded(512, seed * 100 + static_cast<std::uint32_t>(k));
  return body;
}

// Skips the six opening bytes, F0 00 20 33 01 and the device id, and takes the next three: the
// kind of dump (10 for a single, 11 for a multi), the bank and the location. The message must hold
// at least nine bytes.
std::string head(const MidiMessage& m) {
  const Bytes b = m.bytes();
  return hexString(Bytes(b.begin() + 6, b.begin() + 9));
}

// A single dump to bank byte `bank`, location `k`, of a seeded body; a multi dump likewise.
MidiMessage singleDump(int bank, int k, std::uint32_t seed) { return TI::bankSlotSyx(bank, k).call(seeded(512, seed), nullptr).front(); }
// Asks the writer for zero parts, so a body with just the common block will do and the first
// message is the multi dump. The slot is passed as a number, which gives bank byte 32: slot 5
// reads 11 32 05.
MidiMessage multiDump(int slot, std::uint32_t seed) {
  return TI::embeddedMultiToMidi(slot, 0).call(MultiBody{{{common}, seeded(256, seed)}}, nullptr).front();
}

using Sent = std::vector<std::string>;

/// `count` bytes of 0-255, so that top bits are set too.
Bytes seededAnyBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(count);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

// Puts the id straight into the global patch, where the dump writers look it up. It is not held to
// the parameter's 0-16, which lets tests try 0x7F, 200 and 300.
FakeEditor editorWithDevice(int id) {
  FakeEditor editor;
  editor.setPatch({global}, SynthPathInts{{{deviceId}, id}});
  return editor;
}

// The embedded multi's dumps are framed and read by hand; these are the writer and readers its
// layout describes, built of the multi block's and the single's own dumps and readers.
ToMidiFn<MultiBody> describedWriter(std::optional<int> location, int parts) {
  // No location and slot 0 both give 0 here and differ in the bank byte alone: 00 for all dumps
  // without a location, 32 for the multi and 20 for its singles at slot 0.
  const int slot = location.value_or(0);
  std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> list{
      {{common},
       Access::virusSyx(
           ByteTransform::const_({0x11, static_cast<std::uint8_t>(location ? 0x32 : 0x00), static_cast<std::uint8_t>(slot)}))}};
  // A single's bank byte carries the slot and its location byte the part: slot 5 makes bank 25,
  // slot 63 bank 5F. The list's order is the order of the dumps, the common block first.
  for (int k = 0; k < parts; ++k) list.emplace_back(SynthPath{part, i(k)}, TI::bankSlotSyx(location ? 0x20 + slot : 0, k));
  return ToMidiFn<MultiBody>::concatFn(std::move(list));
}

MultiBody describedRead(const MidiMessages& messages, const TI::TrussRef& common, const TI::TrussRef& voice, int parts) {
  MultiBody body;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    const int size = static_cast<int>(bytes.size());
    // Size alone tells the dumps apart, 267 bytes for a multi and 524 for a single. A multi dump's
    // location is not looked at, so one written for slot 7 still fills the common block.
    if (common->isValidSize(size)) {
      // Assigns, so that a later dump replaces an earlier one. The parameter common hides the path
      // item of that name, hence sp::common.
      body[{sp::common}] = common->fromMidiFn.call({m});
    } else if (voice->isValidSize(size) && bytes.size() > 8 && bytes[8] < parts) {
      // Byte 8 is unsigned: 0x83 is 131 and falls outside the 16 parts instead of wrapping to part
      // 3. With zero parts no single is taken.
      body[{part, i(bytes[8])}] = voice->fromMidiFn.call({m});
    }
  }
  // Fills in what no dump supplied and leaves entries already read alone. The body thus has parts
  // + 1 entries whatever the messages: 17, 5 or 1 for 16, 4 or no parts.
  body.try_emplace({sp::common}, common->core.initBodyData);
  for (int k = 0; k < parts; ++k) body.try_emplace({part, i(k)}, voice->core.initBodyData);
  return body;
}

// Messages go to the slot the multi's byte 8 or the single's bank byte 7 (from 20) names.
std::vector<MultiBody> describedBankRead(const MidiMessages& messages, const TI::MultiRef& embedded, const TI::TrussRef& common,
                                         const TI::TrussRef& voice, int slots, int parts) {
  std::vector<MidiMessages> bySlot(static_cast<std::size_t>(slots));
  std::vector<bool> named(static_cast<std::size_t>(slots), false);
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    const int size = static_cast<int>(bytes.size());
    // Stays -1 for a message of another size and for a single whose bank byte is under 20; the
    // range check below drops these together with slots past the end.
    int slot = -1;
    if (common->isValidSize(size)) {
      slot = bytes[8];
    } else if (voice->isValidSize(size) && bytes[7] >= 0x20) {
      // Bank 2F is slot 15 and 5F slot 63. A bank byte with its top bit set, such as A2, becomes
      // slot 130 and drops out.
      slot = bytes[7] - 0x20;
    }
    if (slot < 0 || slot >= slots) continue;
    bySlot[static_cast<std::size_t>(slot)].push_back(m);
    named[static_cast<std::size_t>(slot)] = true;
  }
  std::vector<MultiBody> bank;
  for (std::size_t s = 0; s < bySlot.size(); ++s) {
    // The two branches can differ: a slot that some message named is parsed and its gaps are
    // filled from the common and voice trusses, while an untouched slot copies the embedded
    // truss's initial multi, which may even have another number of parts.
    bank.push_back(named[s] ? describedRead(bySlot[s], common, voice, parts) : embedded->core.initBodyData);
  }
  return bank;
}

/// A message of `size` bytes framed like a dump, its bank and location bytes as given, the rest
/// seeded bytes of 0-255.
MidiMessage dumpOfSize(std::size_t size, std::uint8_t bank, std::uint8_t location, std::uint32_t seed) {
  Bytes b = seededAnyBytes(size, seed);
  const Bytes head{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x10, bank, location};
  // Copies no more of the opening than fits. A size of 9 is all opening and gets no closing F7,
  // which would overwrite the location byte.
  std::copy_n(head.begin(), std::min(size, head.size()), b.begin());
  if (size > head.size()) b.back() = 0xF7;
  return MidiMessage::sysex(std::move(b));
}

// Renders each message as the bytes between its six-byte opening and the closing F7, then the
// pause that goes with it, as in 72 03 27 40 +10. One comparison thus checks bytes, order and
// pauses.
Sent sentText(const TimedMessages& messages) {
  Sent out;
  for (const auto& [m, pause] : *messages) {
    const Bytes b = m.bytes();
    out.push_back(hexString(Bytes(b.begin() + 6, b.end() - 1)) + " +" + std::to_string(pause));
  }
  return out;
}

}  // namespace

TEST(VirusTIMulti, GlobalSettings) {
  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  for (const Case& c : {Case{"deviceId", 16, "Omni"}, Case{"deviceId", 0, "1"}, Case{"deviceId", 15, "16"}, Case{"channel", 0, "1"},
                        Case{"channel", 15, "16"}}) {
    EXPECT_EQ(shown(parmIn(TI::globalParms(), c.path).span, c.value), c.text) << c.path << " " << c.value;
  }
  EXPECT_EQ(parmIn(TI::globalParms(), "deviceId").span.range().hi, 16);
  // The initial settings hold what the messages carry when there are none: device id Omni.
  EXPECT_EQ(TI::globalTruss()->getValue(TI::globalTruss()->core.initBodyData, p("deviceId")), 16);
  EXPECT_EQ(TI::globalTruss()->getValue(TI::globalTruss()->core.initBodyData, p("channel")), 0);
  const auto& page = TI::globalController();
  EXPECT_EQ(PageEffects::builderIds(page), (PageEffects::Strings{"glob"}));
  EXPECT_EQ(PageEffects::rowsOf(PageEffects::builder(page, "glob")),
            (std::vector<PageEffects::Strings>{
                {"Global Channel@" + PageEffects::keyOf(p("channel")), "Device ID@" + PageEffects::keyOf(p("deviceId"))}}));
}

TEST(VirusTIMulti, MultiBlock) {
  const auto& truss = *TI::multiCommonTruss();
  // 267 is nine opening bytes, the 256 of the block, a checksum and F7. A single's 524 adds a
  // second page and its checksum, and must be refused because readers tell the two apart by size.
  EXPECT_TRUE(truss.isValidSize(267));
  EXPECT_FALSE(truss.isValidSize(266));
  EXPECT_FALSE(truss.isValidSize(524));
  EXPECT_EQ(truss.displayId(), "Multi");
  EXPECT_EQ(truss.parms.size(), 1u + 16 * 14);
  EXPECT_EQ(TI::multiOutputs().size(), 9u);
  EXPECT_EQ(TI::snowMultiOutputs().size(), 3u);
  EXPECT_EQ(TI::multiParms(TI::snowMultiOutputs()).size(), 225u);

  const Bytes body = seeded(256, 184);
  const Bytes dump = truss.fileData(body);
  ASSERT_EQ(dump.size(), 267u);
  EXPECT_EQ(hexString(Bytes(dump.begin() + 6, dump.begin() + 9)), "11 00 00");
  EXPECT_EQ(truss.bodyData(dump), body);

  Bytes named(256, 0);
  truss.setName(named, "Pad Split");
  const Bytes message = truss.fileData(named);
  // The name fills block bytes 4 to 13, which are message bytes 13 to 22. Its nine letters are
  // padded to ten with a space.
  EXPECT_EQ(std::string(message.begin() + 13, message.begin() + 23), "Pad Split ");
  // b is the byte within the block and p the number an edit sends. Volume's p does not depend on
  // the part: the 39 of part 15 is the 27 in 72 03 27 40, which RequestsAndEdits expects for part
  // 3.
  EXPECT_EQ(*truss.parm(p("part/15/channel"))->b, 79);
  EXPECT_EQ(truss.parm(p("part/15/volume"))->p, 39);

  Bytes zeros(256, 0);
  truss.setValue(zeros, p("part/15/hold"), 1);
  EXPECT_EQ(zeros[255], 0x04);
  EXPECT_EQ(std::count(zeros.begin(), zeros.end(), 0), 255);

  struct Case {
    const char* path;
    int value;
    std::string text;
  };
  // Transpose is stored around 64, so 16 reads as 16 - 64 = -48. Zero can be a word instead of an
  // amount: pan reads Patch there and innit/volume Off. Output 8 is the last of nine.
  for (const Case& c : {Case{"clock", 57, "120"}, Case{"part/0/transpose", 64, "0"}, Case{"part/3/transpose", 16, "-48"},
                        Case{"part/1/pan", 64, "0"}, Case{"part/1/pan", 0, "Patch"}, Case{"part/2/innit/volume", 0, "Off"},
                        Case{"part/2/innit/volume", 100, "100"}, Case{"part/4/key/lo", 0, "C-1"}, Case{"part/5/out", 8, "Out3 R"},
                        Case{"part/6/priority", 1, "High"}, Case{"part/7/channel", 15, "16"}}) {
    EXPECT_EQ(shown(truss.parm(p(c.path))->span, c.value), c.text) << c.path;
  }
}

TEST(VirusTIMulti, EmbeddedMultiWritesAndReads) {
  const auto& truss = *TI::embeddedMultiTruss();
  EXPECT_EQ(truss.displayId(), "Embedded Multi");
  const MultiBody body = seededMulti(184);
  const auto messages = TI::embeddedMultiToMidi(std::nullopt, 16).call(body, nullptr);
  ASSERT_EQ(messages.size(), 17u);
  EXPECT_EQ(head(messages[0]), "11 00 00");
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(head(messages[static_cast<std::size_t>(k + 1)]), hexString(Bytes{0x10, 0x00, static_cast<std::uint8_t>(k)}));
  const Bytes file = truss.fileData(body);
  // 267 + 16 * 524 = 8651, the dumps joined with nothing between them.
  EXPECT_EQ(file.size(), 8651u);
  EXPECT_EQ(truss.bodyData(file), body);

  // The multi puts slot 5 in its location byte, after bank 32. The singles put it in the bank
  // byte, 20 + 5, since their location holds the part; message 16 is part 15, hence 0F.
  const auto slot = TI::embeddedMultiToMidi(5, 16).call(body, nullptr);
  EXPECT_EQ(head(slot[0]), "11 32 05");
  EXPECT_EQ(head(slot[16]), "10 25 0F");

  // What a set of messages makes of the multi.
  const auto& common = TI::multiCommonTruss();
  const auto& voice = TI::voicePatchTruss();
  const auto parse = TI::embeddedMultiFromMidi(common, voice, 16);
  {
    const MultiBody only = parse.call({multiDump(0, 1)});
    EXPECT_EQ(only.at(p("common")), seeded(256, 1));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(only.at({part, i(k)}), voice->core.initBodyData) << k;
  }
  {
    // Part 3 is dumped twice and the later body, seed 8, stands. Location 0x10 is part 16, one
    // past the last, and must add no entry, which the count of 17 checks.
    const MultiBody later = parse.call({singleDump(0, 3, 7), singleDump(0, 3, 8), singleDump(0, 0x10, 9)});
    EXPECT_EQ(later.at(p("part/3")), seeded(512, 8));
    EXPECT_EQ(later.at(p("common")), common->core.initBodyData);
    EXPECT_EQ(later.size(), 17u);
  }
  {
    // Addressed to part 2 with a proper opening, but ten bytes long. That matches neither kind of
    // dump, so the part keeps its initial body.
    MidiMessage odd = MidiMessage::sysex(Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x10, 0x00, 0x02, 0xF7});
    const MultiBody ignored = parse.call({odd});
    EXPECT_EQ(ignored.at(p("part/2")), voice->core.initBodyData);
  }
}

TEST(VirusTIMulti, BankBySlot) {
  const auto& bank = *TI::embeddedMultiBankTruss();
  const auto& embedded = *TI::embeddedMultiTruss();
  // Bank byte 1F lies just under the multis' range and is dropped; 2F is slot 0x2F - 0x20 = 15.
  // Slot 5 is named by a multi dump alone and slot 0 by nothing, so slot 0 stays the initial
  // multi.
  const auto parsed = bank.bodyData(joinedBytes({singleDump(0x1F, 2, 1), singleDump(0x2F, 4, 2), multiDump(5, 3)}));
  ASSERT_EQ(parsed.size(), 16u);
  EXPECT_EQ(parsed[15].at(p("part/4")), seeded(512, 2));
  EXPECT_EQ(parsed[5].at(p("common")), seeded(256, 3));
  EXPECT_EQ(parsed[0], embedded.core.initBodyData);
  EXPECT_EQ(parsed[15].at(p("part/2")), TI::voicePatchTruss()->core.initBodyData);

  std::vector<MultiBody> multis;
  for (std::uint32_t s = 0; s < 16; ++s) multis.push_back(seededMulti(s + 1));
  const Bytes file = bank.fileData(multis);
  EXPECT_EQ(file.size(), 138416u);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), multis);
}

// Wherever a single travels (alone, in a bank slot, as a multi's part, in either bank of
// multis) it carries the instrument's checksums: one running sum from the device id, taken after
// page A and again after checksum 1 and page B. A file read and written again keeps them, and a
// file whose singles were summed the older way (checksum 1 over both pages, checksum 2 over
// checksum 1 and page B) still reads the same.
TEST(VirusTIMulti, EverySingleDumpCarriesTheInstrumentsChecksums) {
  // Sums from lo up to but not including hi and leaves the result unmasked, so the callers can add
  // partial sums before they cut to seven bits.
  const auto sum7 = [](const Bytes& d, std::size_t lo, std::size_t hi) {
    unsigned sum = 0;
    for (std::size_t k = lo; k < hi; ++k) sum += d[k];
    return sum;
  };
  std::vector<MultiBody> multis;
  for (std::uint32_t s = 0; s < 64; ++s) multis.push_back(seededMulti(s + 20));
  std::vector<MultiBody> snowMultis;
  for (const auto& multi : multis) {
    // The Snow's multi keeps the common block and parts 0 to 3. Both banks then hold 256 singles,
    // 16 * 16 and 64 * 4.
    MultiBody four{{{common}, multi.at({common})}};
    for (int k = 0; k < 4; ++k) four[{part, i(k)}] = multi.at({part, i(k)});
    snowMultis.push_back(std::move(four));
  }
  BankBody voices;
  for (std::uint32_t k = 0; k < 128; ++k) voices.push_back(seeded(512, 500 + k));
  struct Case {
    std::string name;
    const SysexTruss* truss;
    SysexBodyData body;
    std::size_t singles;
  };
  const Case cases[] = {
      {"single", TI::voicePatchTruss().get(), TI::voicePatchTruss()->sysexBodyData(voices[0]), 1},
      {"bank of singles", TI::voiceBankTruss().get(), TI::voiceBankTruss()->sysexBodyData(voices), 128},
      {"multi", TI::embeddedMultiTruss().get(), TI::embeddedMultiTruss()->sysexBodyData(multis[0]), 16},
      {"bank of multis", TI::embeddedMultiBankTruss().get(),
       TI::embeddedMultiBankTruss()->sysexBodyData(std::vector<MultiBody>(multis.begin(), multis.begin() + 16)), 256},
      {"Snow bank of multis", Access::VirusTISnow::multiBankTruss().get(), Access::VirusTISnow::multiBankTruss()->sysexBodyData(snowMultis),
       256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = c.truss->fileData(c.body);
    Bytes older = file;
    std::size_t singles = 0;
    // Offset of the current message in the file. The older variant is patched in place at file
    // offsets, so the loop must advance past the 267-byte multi dumps as well as the singles.
    std::size_t at = 0;
    for (const auto& m : SysexParser::midiMessages(file)) {
      const Bytes d = m.bytes();
      if (d.size() == 524) {
        ++singles;
        // In a single, byte 5 is the device id, page A fills 9 to 264, checksum 1 is at 265, page
        // B fills 266 to 521 and checksum 2 is at 522. The first sum therefore takes in the dump's
        // kind, bank and location too.
        const unsigned pageA = sum7(d, 5, 265);
        const unsigned pageB = sum7(d, 266, 522);
        ASSERT_EQ(d[265], (pageA & 0x7F)) << "single " << singles;
        ASSERT_EQ(d[522], ((pageA + d[265] + pageB) & 0x7F)) << "single " << singles;
        older[at + 265] = static_cast<std::uint8_t>((pageA + pageB) & 0x7F);
        // Depends on the line before: this checksum 2 is taken over the older checksum 1, not over
        // the one in the file.
        older[at + 522] = static_cast<std::uint8_t>((older[at + 265] + pageB) & 0x7F);
      }
      at += d.size();
    }
    EXPECT_EQ(singles, c.singles);
    // Guards the last check below, which would prove nothing if the two files were equal.
    ASSERT_NE(older, file);
    EXPECT_EQ(c.truss->fileData(c.truss->parseAnyBodyData(file)), file);
    EXPECT_EQ(c.truss->fileData(c.truss->parseAnyBodyData(older)), file);
  }
}

// The instrument's export of all its multis: the bank of 16 (each multi with its singles), then
// its other 112 multis as plain multi dumps, which the bank has no slots for and does not keep.
TEST(VirusTIMulti, TheExportOfAllMultisOpensAsTheBank) {
  const auto& bank = *TI::embeddedMultiBankTruss();
  std::vector<MultiBody> multis;
  for (std::uint32_t s = 0; s < 16; ++s) multis.push_back(seededMulti(s + 40));
  const Bytes bankFile = bank.fileData(multis);
  ASSERT_EQ(bankFile.size(), 138416u);
  Bytes file = bankFile;
  // Slots 16 to 127 make 112 plain multis: 112 * 267 = 29904 bytes, which with the bank's 138416
  // come to 168320.
  for (int s = 16; s < 128; ++s) {
    const Bytes plain = joinedBytes({multiDump(s, 1000 + static_cast<std::uint32_t>(s))});
    ASSERT_EQ(hexString(Bytes(plain.begin() + 6, plain.begin() + 9)), hexString(Bytes{0x11, 0x32, static_cast<std::uint8_t>(s)}));
    file.insert(file.end(), plain.begin(), plain.end());
  }
  ASSERT_EQ(file.size(), 168320u);
  EXPECT_TRUE(bank.isValidSize(168320));
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_EQ(bank.bodyData(file), multis);
  // Written again it is the bank alone.
  EXPECT_EQ(bank.fileData(bank.bodyData(file)), bankFile);
  // A multi after the bank that names one of its slots does not take that slot's place.
  Bytes renamed = file;
  // Byte 8 of the 21st dump after the bank, where slot 36 stood, now says slot 5. The dump's
  // checksum is left as it was, and the file is still accepted.
  renamed[138416 + 20 * 267 + 8] = 0x05;
  EXPECT_TRUE(bank.isValidFileData(renamed));
  EXPECT_EQ(bank.bodyData(renamed), multis);
  // Of that size, only the instrument's dumps laid out so.
  Bytes foreign = file;
  // Byte 6 is the kind of dump; 12 in place of 11 in one trailing multi is enough to refuse the
  // file.
  foreign[138416 + 7 * 267 + 6] = 0x12;
  Bytes single = file;
  // The offset skips five whole multis and the 267 bytes of slot 5's multi dump, landing on its
  // first single. Kind 11 there puts a multi where a single must stand.
  single[5 * 8651 + 267 + 6] = 0x11;
  for (const Bytes* refused : {&foreign, &single}) EXPECT_FALSE(bank.isValidFileData(*refused));
  EXPECT_FALSE(bank.isValidFileData(Bytes(168320, 0)));
  // The bank's own size is taken only as the bank's own dumps, and a fetch is the bank alone.
  EXPECT_TRUE(bank.isValidFileData(bankFile));
  EXPECT_FALSE(bank.isValidFileData(Bytes(138416, 0)));
  EXPECT_TRUE(bank.isCompleteFetch(bankFile));
  EXPECT_FALSE(bank.isCompleteFetch(file));
}

TEST(VirusTIMulti, HandFramedDumpsAreTheWriterTheLayoutDescribes) {
  std::vector<MultiBody> bodies{seededMulti(3), MultiBody{}};
  // Every entry of another size, top bits set.
  const std::size_t sizes[] = {0, 1, 255, 256, 257, 511, 512, 513, 600};
  // Body j gives its common block sizes[j] and part k sizes[(j + k) % 9], so over the nine bodies
  // each part meets every size, from nothing to one byte either side of the right 512.
  for (std::uint32_t j = 0; j < std::size(sizes); ++j) {
    MultiBody body{{{common}, seededAnyBytes(sizes[j], j)}};
    for (std::uint32_t k = 0; k < 16; ++k) body[{part, i(k)}] = seededAnyBytes(sizes[(j + k) % std::size(sizes)], 100 * j + k);
    bodies.push_back(std::move(body));
  }
  // Entries missing, and paths the multi has no dump for.
  MultiBody gaps = seededMulti(5);
  // Removes the common block, two neighbouring parts and the last one. The paths added next lie
  // just past the parts at 16 and -1, below a part, and at another top-level name; writing by
  // walking the body's entries would turn them into dumps.
  for (const auto& path : {p("common"), p("part/1"), p("part/2"), p("part/15")}) gaps.erase(path);
  gaps[p("part/16")] = seeded(512, 1);
  gaps[{part, i(-1)}] = seeded(512, 2);
  gaps[p("part/3/volume")] = seeded(512, 3);
  gaps[p("voice")] = seeded(512, 4);
  bodies.push_back(std::move(gaps));

  const FakeEditor devices[] = {editorWithDevice(0), editorWithDevice(0x10), editorWithDevice(0x7F), editorWithDevice(200)};
  // The null entry is a call without an editor. 200 fits a byte but has its top bit set; 300,
  // tried further down, does not fit, and both writers must throw for it.
  const std::vector<const AnySynthEditor*> editors{nullptr, &devices[0], &devices[1], &devices[2], &devices[3]};
  for (const int parts : {16, 4, 0}) {
    // Slot 0 stands beside no slot at all because testing the number for zero would confuse them:
    // the multi's bank byte is 32 for one and 00 for the other.
    for (const std::optional<int> location : {std::optional<int>(), std::optional<int>(0), std::optional<int>(5), std::optional<int>(63)}) {
      const auto written = TI::embeddedMultiToMidi(location, parts);
      const auto described = describedWriter(location, parts);
      for (std::size_t b = 0; b < bodies.size(); ++b) {
        for (const auto* editor : editors) {
          SCOPED_TRACE(::testing::Message() << parts << " parts, slot " << location.value_or(-1) << ", body " << b
                                            << (editor ? "" : ", no editor"));
          EXPECT_EQ(written.call(bodies[b], editor), described.call(bodies[b], editor));
        }
      }
    }
  }
  const FakeEditor tooLarge = editorWithDevice(300);
  EXPECT_THROW(TI::embeddedMultiToMidi(std::nullopt, 16).call(bodies[0], &tooLarge), std::exception);
  EXPECT_THROW(describedWriter(std::nullopt, 16).call(bodies[0], &tooLarge), std::exception);

  // A bank is each multi's dumps at its slot; a bank short of slots is filled with the initial multi.
  for (const auto* bankTruss : {TI::embeddedMultiBankTruss().get(), Access::VirusTISnow::multiBankTruss().get()}) {
    const int parts = bankTruss == TI::embeddedMultiBankTruss().get() ? 16 : 4;
    std::vector<MultiBody> bank;
    for (std::size_t s = 0; s < static_cast<std::size_t>(bankTruss->patchCount()); ++s) bank.push_back(bodies[s % bodies.size()]);
    for (const auto* editor : editors) {
      SCOPED_TRACE(::testing::Message() << parts << " parts" << (editor ? "" : ", no editor"));
      MidiMessages described;
      for (std::size_t s = 0; s < bank.size(); ++s) {
        const auto slot = describedWriter(static_cast<int>(s), parts).call(bank[s], editor);
        described.insert(described.end(), slot.begin(), slot.end());
      }
      EXPECT_EQ(bankTruss->toMidiFn.call(bank, editor), described);
      bank.pop_back();
      const auto padded = bankTruss->toMidiFn.call(bank, editor);
      // Fills the slot that pop_back emptied, so the bank is whole again for the next editor. From
      // then on its last slot is the initial multi; the described messages follow, being rebuilt
      // from the bank in each round.
      bank.push_back(bankTruss->patchTruss->core.initBodyData);
      EXPECT_EQ(padded, bankTruss->toMidiFn.call(bank, editor));
    }
  }
}

TEST(VirusTIMulti, ReadsTheDumpsAsTheTrussesReadThem) {
  const MidiMessages whole = TI::embeddedMultiToMidi(std::nullopt, 16).call(seededMulti(9), nullptr);
  std::vector<MidiMessages> lists{{}, whole, MidiMessages(whole.rbegin(), whole.rend())};
  // Later dumps of a part over earlier ones, parts out of order, parts past the multi's.
  lists.push_back({singleDump(0, 3, 1), multiDump(0, 2), singleDump(0, 1, 3), singleDump(0, 3, 4), multiDump(7, 5), singleDump(0, 16, 6),
                   singleDump(0, 0x7F, 7), singleDump(0x25, 2, 8)});
  // Dumps one byte short or long, an empty and a cut one, top bits inside the pages and in the
  // part byte, a message that is no sysex.
  lists.push_back({dumpOfSize(523, 0, 1, 1), dumpOfSize(525, 0, 2, 2), dumpOfSize(266, 0, 0, 3), dumpOfSize(268, 0, 0, 4),
                   MidiMessage::sysex({}), dumpOfSize(9, 0, 3, 5), MidiMessage::cc(0, 7, 100)});
  // Bank bytes 80 and FF have no effect when a lone multi is read. The single at location 83 is
  // for part 131 and is dropped, which leaves parts 2 and 3 to the first and last dump.
  lists.push_back({dumpOfSize(524, 0x80, 2, 6), dumpOfSize(267, 0xFF, 0x80, 7), dumpOfSize(524, 0, 0x83, 8), dumpOfSize(524, 0xFF, 3, 9)});

  struct Model {
    TI::TrussRef common, voice;
    int parts;
    const MultiPatchTruss* truss;
  };
  const Model models[] = {
      {TI::multiCommonTruss(), TI::voicePatchTruss(), 16, TI::embeddedMultiTruss().get()},
      {Access::VirusTISnow::commonTruss(), Access::VirusTISnow::partTruss(), 4, Access::VirusTISnow::embeddedMultiTruss().get()},
      {TI::multiCommonTruss(), TI::voicePatchTruss(), 0, nullptr}};
  for (const auto& model : models) {
    const auto read = TI::embeddedMultiFromMidi(model.common, model.voice, model.parts);
    for (std::size_t n = 0; n < lists.size(); ++n) {
      SCOPED_TRACE(::testing::Message() << model.parts << " parts, list " << n);
      const MultiBody described = describedRead(lists[n], model.common, model.voice, model.parts);
      EXPECT_EQ(read.call(lists[n]), described);
      if (model.truss) {
        EXPECT_EQ(model.truss->fromMidiFn.call(lists[n]), described);
      }
    }
  }
  // The last dump of a part is the one read, and the pages are taken as they came.
  const MultiBody later = TI::embeddedMultiTruss()->fromMidiFn.call(lists[3]);
  EXPECT_EQ(later.at(p("part/3")), seeded(512, 4));
  EXPECT_EQ(later.at(p("common")), seeded(256, 5));
  const Bytes dump = lists[5][0].bytes();
  // Joins page A with page B and leaves out the checksum at 265. Both checksum bytes of this dump
  // are seeded like the rest, not computed, and the read has to succeed regardless.
  Bytes pages(dump.begin() + 9, dump.begin() + 265);
  pages.insert(pages.end(), dump.begin() + 266, dump.begin() + 522);
  ASSERT_TRUE(std::any_of(pages.begin(), pages.end(), [](std::uint8_t b) { return b > 0x7F; }));
  EXPECT_EQ(TI::embeddedMultiTruss()->fromMidiFn.call(lists[5]).at(p("part/2")), pages);
}

TEST(VirusTIMulti, BankReadsEachSlotAsTheTrussesReadIt) {
  std::vector<MidiMessages> lists{{}};
  MidiMessages filled;
  for (const int slot : {0, 5, 15}) {
    const auto multi = TI::embeddedMultiToMidi(slot, 16).call(seededMulti(static_cast<std::uint32_t>(slot) + 1), nullptr);
    filled.insert(filled.end(), multi.begin(), multi.end());
  }
  lists.push_back(filled);
  lists.push_back(MidiMessages(filled.rbegin(), filled.rend()));
  // Slots past the bank's, bank bytes below the multis' and with the top bit set, a slot named
  // only by a single of no part, and by a multi alone.
  lists.push_back({multiDump(16, 1), multiDump(63, 2), multiDump(64, 3), dumpOfSize(267, 0, 0x85, 4), singleDump(0x1F, 2, 5),
                   singleDump(0x30, 1, 6), singleDump(0x5F, 3, 7), singleDump(0x60, 0, 8), dumpOfSize(524, 0xA2, 1, 9),
                   singleDump(0x23, 0x10, 10), singleDump(0x24, 0x7F, 11), multiDump(6, 12), singleDump(0x22, 3, 13),
                   singleDump(0x22, 3, 14), dumpOfSize(523, 0x21, 0, 15), dumpOfSize(525, 0x21, 1, 16), MidiMessage::cc(1, 2, 3)});

  namespace Snow = Access::VirusTISnow;
  struct Model {
    const TI::MultiBankRef& bank;
    const TI::MultiRef& embedded;
    TI::TrussRef common, voice;
    int slots, parts;
  };
  // The same lists run against 16 slots and 64, so some messages count for one bank alone: slots
  // 16 and 63 are past the TI's end and inside the Snow's. Bank byte 60 is slot 64, one past both.
  const Model models[] = {{TI::embeddedMultiBankTruss(), TI::embeddedMultiTruss(), TI::multiCommonTruss(), TI::voicePatchTruss(), 16, 16},
                          {Snow::multiBankTruss(), Snow::embeddedMultiTruss(), Snow::commonTruss(), Snow::partTruss(), 64, 4}};
  for (const auto& model : models) {
    for (std::size_t n = 0; n < lists.size(); ++n) {
      SCOPED_TRACE(::testing::Message() << model.slots << " slots, list " << n);
      const auto described = describedBankRead(lists[n], model.embedded, model.common, model.voice, model.slots, model.parts);
      EXPECT_EQ(model.bank->fromMidiFn.call(lists[n]), described);
      EXPECT_EQ(TI::embeddedMultiBankFromMidi(model.embedded, model.common, model.voice, model.slots, model.parts).call(lists[n]),
                described);
    }
  }
  // A slot a message names is read from its dumps, even when none of them lands in a part: it
  // holds the trusses' initial bodies, not the initial multi, here the Snow's of four parts.
  const auto bank = TI::embeddedMultiBankFromMidi(Snow::embeddedMultiTruss(), TI::multiCommonTruss(), TI::voicePatchTruss(), 16, 16)
                        .call(lists[3]);
  EXPECT_EQ(bank, describedBankRead(lists[3], Snow::embeddedMultiTruss(), TI::multiCommonTruss(), TI::voicePatchTruss(), 16, 16));
  // Slot 3 was named just by a single for part 16, so its dumps land nowhere and it equals a read
  // of no messages.
  EXPECT_EQ(bank[3], describedRead({}, TI::multiCommonTruss(), TI::voicePatchTruss(), 16));
  EXPECT_EQ(bank[4].size(), 17u);
  EXPECT_EQ(bank[2].at(p("part/3")), seeded(512, 14));
  EXPECT_EQ(bank[6].at(p("common")), seeded(256, 12));
  // No message names slot 7, so it takes the initial multi of the truss passed in: five entries,
  // the common block and four parts, where parsed slots have 17.
  EXPECT_EQ(bank[7], Snow::embeddedMultiTruss()->core.initBodyData);
  EXPECT_EQ(bank[7].size(), 5u);
}

TEST(VirusTIMulti, RequestsAndEdits) {
  FakeEditor editor;
  // The second argument goes out as the bank byte of each request. The first step asks for the
  // multi with kind 31, the other 16 for the singles with kind 30 and the part number last.
  const auto steps = TI::embeddedMultiRequests(&editor, 0x25, 16);
  ASSERT_EQ(steps.size(), 17u);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    const auto& request = std::get<RxMidi::FetchCommand::RequestMsg>(steps[n].kind);
    const Bytes b = request.message.bytes();
    const Bytes expected = n == 0 ? Bytes{0x31, 0x25, 0x00} : Bytes{0x30, 0x25, static_cast<std::uint8_t>(n - 1)};
    EXPECT_EQ(hexString(Bytes(b.begin() + 6, b.end() - 1)), hexString(expected)) << n;
    ASSERT_TRUE(request.intent);
    EXPECT_EQ(std::get<RxMidi::FetchIntent::Eq>(request.intent->kind).count, n == 0 ? 267 : 524) << n;
  }

  const auto params = TI::embeddedMultiParamMessages(TI::multiCommonTruss(), TI::voicePatchTruss());
  const MultiBody body = TI::embeddedMultiTruss()->core.initBodyData;
  // Sends one edit against the initial body. The path's first item, common or part, decides
  // whether the rest names a parameter of the multi block or of the voice.
  const auto send = [&](std::string_view path, int value) { return sentText(params.fn(editor, body, SynthPathInts{{p(path), value}})); };
  // After the kind byte come part, parameter and value: part 3, 27 for volume's 39, 40 for 64. The
  // clock belongs to no part and sends 00 there. A path that names no parameter sends nothing.
  EXPECT_EQ(send("common/part/3/volume", 64), (Sent{"72 03 27 40 +10"}));
  EXPECT_EQ(send("common/clock", 57), (Sent{"72 00 0F 39 +10"}));
  EXPECT_EQ(send("part/5/arp/pattern", 10), (Sent{"71 05 02 0A +10"}));
  EXPECT_EQ(send("part/5/unison/mode", 3), (Sent{"6F 05 78 03 +10"}));
  EXPECT_EQ(send("part/5/arp/0/length", 3), (Sent{"6F 05 00 03 +10"}));
  EXPECT_EQ(send("common/nothing", 3), Sent{});
  EXPECT_EQ(send("part/2/nothing", 3), Sent{});

  const auto names = TI::embeddedMultiNameMessages();
  // An empty path renames the multi itself. Ten messages go out whatever the length, one per
  // character of the field: P, a, d, then spaces up to parameter 0D, which overwrite the rest of a
  // longer name.
  const Sent multi = sentText(names.fn(editor, body, {}, "Pad"));
  ASSERT_EQ(multi.size(), 10u);
  EXPECT_EQ(multi[0], "72 00 04 50 +10");
  EXPECT_EQ(multi[1], "72 00 05 61 +10");
  EXPECT_EQ(multi[2], "72 00 06 64 +10");
  for (int c = 3; c < 10; ++c)
    EXPECT_EQ(multi[static_cast<std::size_t>(c)], "72 00 " + hexString(Bytes{static_cast<std::uint8_t>(4 + c)}) + " 20 +10");
  const Sent single = sentText(names.fn(editor, body, p("part/2"), "Lead"));
  ASSERT_EQ(single.size(), 10u);
  EXPECT_EQ(single[0], "71 02 70 4C +10");
  EXPECT_EQ(single[9], "71 02 79 20 +10");
  // A character the name field does not keep is not sent either: what goes out is what is stored.
  const Sent accented = sentText(names.fn(editor, body, {}, "Caf\xC3\xA9"));
  ASSERT_EQ(accented.size(), 10u);
  EXPECT_EQ(accented[3], "72 00 07 20 +10");
  MultiBody renamed = body;
  TI::embeddedMultiTruss()->setName(renamed, "Caf\xC3\xA9");
  EXPECT_EQ(TI::embeddedMultiTruss()->getName(renamed), "Caf");
}

TEST(VirusTIMulti, ResourcesParse) {
  // A resource that is not found becomes empty bytes, so the size assertion after each call
  // reports it.
  const auto find = [](std::string_view name) {
    const auto bytes = Access::Rsrc::find(name, "syx");
    return bytes ? Bytes(bytes->begin(), bytes->end()) : Bytes{};
  };
  const Bytes multi = find("virusti-multi");
  ASSERT_EQ(multi.size(), 267u);
  const auto& common = *TI::multiCommonTruss();
  const Bytes block = common.bodyData(multi);
  EXPECT_EQ(common.getName(block), "Init Multi");
  for (int k = 0; k < 16; ++k) EXPECT_EQ(common.getValue(block, {part, i(k), channel}), k);
  EXPECT_EQ(common.getValue(block, p("part/3/innit/volume")), 0);

  const Bytes embedded = find("virusti-embedded-multi");
  ASSERT_EQ(embedded.size(), 8651u);
  const auto& truss = *TI::embeddedMultiTruss();
  EXPECT_EQ(truss.bodyData(embedded), truss.core.initBodyData);
  EXPECT_EQ(truss.fileData(truss.core.initBodyData), embedded);
  EXPECT_EQ(truss.getName(truss.core.initBodyData), "Init Multi");

  const Bytes bankFile = find("virusti-embedded-multi-bank");
  ASSERT_EQ(bankFile.size(), 138416u);
  const auto& bank = *TI::embeddedMultiBankTruss();
  EXPECT_EQ(bank.bodyData(bankFile), std::vector<MultiBody>(16, truss.core.initBodyData));
  EXPECT_EQ(bank.fileData(bank.core.initBodyData), bankFile);
}

}  // namespace VirusTIMultiTests
