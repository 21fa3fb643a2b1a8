/*
 * Checks the joined voice, whose {extra} part is the ACED and whose {voice} part is the DX7 voice,
 * in files, banks and MIDI messages. Bodies are written with fileData and read back with bodyData,
 * and both the bytes and the bodies are compared, also where one half is absent or other dumps
 * stand between. For single edits, sent() changes a body and runs the voice's transform against a
 * fake editor, which supplies the channel and the operator switches. The trusses are const and
 * shared, while the tests edit copies, so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TX802;
using zv::testing::FakeEditor;

namespace {

const MultiPatchTruss& joined() { return *Voice::patchTruss(); }
// Within this namespace the name bank means this function and hides the path item of the same
// name.
const MultiBankTruss& bank() { return *Voice::bankTruss(); }
const SinglePatchTruss& aced() { return *ACED::patchTruss(); }
const SinglePatchTruss& dx7() { return *Omberly::DX7::Voice::patchTruss(); }

// Both head and from clamp to the buffer, so a message that is too short gives a failed comparison
// and not a read beyond its end.
Bytes head(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(std::min(n, b.size()))); }
Bytes from(const Bytes& b, std::size_t at) { return Bytes(b.begin() + static_cast<long>(std::min(at, b.size())), b.end()); }

/// What the editor sends for a change of the voice, the body already changed.
std::vector<Bytes> sent(const SynthPath& path, int value, const FakeEditor& editor) {
  MultiBody body = joined().core.initBodyData;
  // The value goes into the body first, since the transform is handed the body beside the change
  // and may build its message from it.
  joined().setValue(body, path, value);
  const auto command =
      midiCommand(Voice::midiTransform(), PatchChange::paramsChange(SynthPathInts{{path, value}}), SysexBodyData::multi(body), joined(), editor);
  std::vector<Bytes> out;
  // A change that sends nothing gives an empty list, which a comparison with expected messages
  // reports.
  if (!command) return out;
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) out.push_back(m.bytes());
  return out;
}

// Reads a whole file as raw bytes. One that cannot be opened gives an empty result, which
// RealBanks turns into a message about the package.
Bytes hexter(const char* name) {
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(TX802Voice, WrittenAsBothDumps) {
  const MultiBody& init = joined().core.initBodyData;
  EXPECT_EQ(init.at({extra}), aced().core.initBodyData);
  EXPECT_EQ(init.at({voice}), dx7().core.initBodyData);
  EXPECT_EQ(joined().getName(init), "INIT VOICE");
  const Bytes file = joined().fileData(init);
  ASSERT_EQ(file.size(), 220u);
  // The count 00 31 is 49 data bytes. With 6 bytes in front, a checksum and F7 the ACED dump takes
  // 57.
  EXPECT_EQ(head(file, 6), (Bytes{0xF0, 0x43, 0x00, 0x05, 0x00, 0x31}));
  // The voice dump follows directly. Its count 01 1B is 128 + 27 = 155, and with the same 8 bytes
  // around it the dump takes 163, so both together make 220.
  EXPECT_EQ(head(from(file, 57), 6), (Bytes{0xF0, 0x43, 0x00, 0x00, 0x01, 0x1B}));
  EXPECT_EQ(joined().fileData(joined().bodyData(file)), file);
  EXPECT_TRUE(joined().isValidFileData(file));
}

TEST(TX802Voice, ALoneDX7VoiceOpensWithTheInitialACED) {
  Bytes dx7Body = dx7().core.initBodyData;
  dx7().setName(dx7Body, "LONE VOICE");
  const Bytes file = dx7().fileData(dx7Body);
  // The file holds the 163-byte voice dump alone, so the joined truss has to accept it without an
  // ACED in front.
  ASSERT_TRUE(joined().isValidFileData(file));
  const MultiBody body = joined().bodyData(file);
  EXPECT_EQ(body.at({extra}), aced().core.initBodyData);
  EXPECT_EQ(body.at({voice}), dx7Body);
}

// A body without its ACED is written with the initial one, so that the file opens again.
TEST(TX802Voice, AMissingPartIsWrittenFromItsInitialBody) {
  MultiBody body{{{voice}, dx7().core.initBodyData}};
  const Bytes file = joined().fileData(body);
  ASSERT_EQ(file.size(), 220u);
  EXPECT_EQ(head(file, 57), aced().fileData(aced().core.initBodyData));
  EXPECT_EQ(joined().bodyData(file).at({extra}), aced().core.initBodyData);

  MultiBankBody slots(32, joined().core.initBodyData);
  // Takes the ACED from one slot in the middle, so that a part missing there must neither shorten
  // the bank nor shift the slots behind it.
  slots[4].erase(SynthPath{extra});
  const Bytes bankFile = bank().fileData(slots);
  ASSERT_EQ(bankFile.size(), 5239u);
  EXPECT_EQ(bank().bodyData(bankFile)[4].at({extra}), aced().core.initBodyData);
}

TEST(TX802Voice, BankFlag) {
  // The channel comes first and is added to 0x10, and the bank is the last byte before F7.
  EXPECT_EQ(Voice::bankFlagSetData(3, 1).bytes(), (Bytes{0xF0, 0x43, 0x13, 0x19, 0x4D, 0x01, 0xF7}));
  EXPECT_EQ(Voice::bankFlagSetData(0, 0).bytes(), (Bytes{0xF0, 0x43, 0x10, 0x19, 0x4D, 0x00, 0xF7}));
  // A channel out of range stays a parameter change.
  EXPECT_EQ(Voice::bankFlagSetData(0xF2, 1).bytes(), (Bytes{0xF0, 0x43, 0x12, 0x19, 0x4D, 0x01, 0xF7}));
}

TEST(TX802Voice, BankMessagesOnAChannel) {
  FakeEditor editor;
  editor.channel = 2;
  const MidiMessages messages = Voice::bankToMidi(1).call(bank().core.initBodyData, &editor);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].bytes(), (Bytes{0xF0, 0x43, 0x12, 0x19, 0x4D, 0x01, 0xF7}));
  // The count 08 60 is 8 * 128 + 96 = 1120, which is 35 bytes for each of 32 slots. The 8 bytes
  // around the data bring the dump to 1128.
  EXPECT_EQ(head(messages[1].bytes(), 6), (Bytes{0xF0, 0x43, 0x02, 0x06, 0x08, 0x60}));
  EXPECT_EQ(messages[1].bytes().size(), 1128u);
  // The count 20 00 is 32 * 128 = 4096, and with 8 bytes around it the dump is 4104 long.
  EXPECT_EQ(head(messages[2].bytes(), 6), (Bytes{0xF0, 0x43, 0x02, 0x09, 0x20, 0x00}));
  EXPECT_EQ(messages[2].bytes().size(), 4104u);

  const Bytes file = bank().fileData(bank().core.initBodyData);
  ASSERT_EQ(file.size(), 5239u);
  // A saved bank has no editor to ask, so its flag message is the one for channel 0 and bank 0.
  EXPECT_EQ(head(file, 7), (Bytes{0xF0, 0x43, 0x10, 0x19, 0x4D, 0x00, 0xF7}));
  EXPECT_EQ(bank().displayId(), "Voice.bank");
  // The count is that of the two dumps, 1128 + 4104 = 5232, without the 7 bytes of the flag that
  // bring the file to 5239.
  EXPECT_EQ(bank().fileDataCount(), 5232);
}

TEST(TX802Voice, BankFilesOfEachSize) {
  MultiBankBody slots = bank().core.initBodyData;
  for (std::size_t s = 0; s < 32; ++s) {
    // Names differ from slot to slot and the detune changes from one to the next, so slots that
    // were swapped or shifted in reading show up. The remainder keeps the detune within 0 to 7.
    aced().setValue(slots[s][{extra}], {unison, detune}, static_cast<int>(s % 8));
    dx7().setName(slots[s][{voice}], "SLOT " + std::to_string(s));
  }
  const Bytes withFlag = bank().fileData(slots);
  const Bytes withoutFlag = from(withFlag, 7);
  // Leaves out the flag and the additional dump, so that just the 4104 bytes of the DX7 bank
  // remain.
  const Bytes dx7Only = from(withFlag, 7 + 1128);
  for (const Bytes* file : {&withFlag, &withoutFlag, &dx7Only}) EXPECT_TRUE(bank().isValidFileData(*file)) << file->size();
  // The first 1135 bytes are the flag and the additional dump, 7 + 1128. Without the voices this
  // is not a bank.
  EXPECT_FALSE(bank().isValidFileData(head(withFlag, 1135)));
  EXPECT_EQ(bank().bodyData(withFlag), slots);
  EXPECT_EQ(bank().bodyData(withoutFlag), slots);
  const MultiBankBody dx7Bank = bank().bodyData(dx7Only);
  ASSERT_EQ(dx7Bank.size(), 32u);
  for (std::size_t s = 0; s < 32; ++s) {
    EXPECT_EQ(dx7Bank[s].at({voice}), slots[s].at({voice}));
    EXPECT_EQ(dx7Bank[s].at({extra}), aced().core.initBodyData);
  }
}

TEST(TX802Voice, BankAmongTheInstrumentsOtherDumps) {
  const auto& iiBank = *Omberly::DX7ii::bankTruss();
  const auto& ii = *Omberly::DX7ii::voiceTruss();
  MultiBankBody slots = iiBank.core.initBodyData;
  for (std::size_t s = 0; s < 32; ++s) {
    // Uses the DX7II's truss, as its mono parameter has four choices and the remainder runs
    // through 0 to 3.
    ii.setValue(slots[s], {extra, mono}, static_cast<int>(s % 4));
    dx7().setName(slots[s][{voice}], "II " + std::to_string(s));
  }
  const MidiMessages bankMessages = SysexParser::midiMessages(iiBank.fileData(slots));
  // Pins the order in which a bank is written, flag, additional dump, voices, which the three
  // names below rely on.
  ASSERT_EQ(bankMessages.size(), 3u);
  const Bytes flag = bankMessages[0].bytes();
  const Bytes additional = bankMessages[1].bytes();
  const Bytes voices = bankMessages[2].bytes();
  // A bulk dump of another kind the bank does not keep, as long as the fractional scaling the
  // instrument's librarian saves beside it.
  Bytes scalingData(16165 - 8);
  // The mask keeps the data to seven bits, so no F0 or F7 can occur inside the dump and split it
  // when the file is cut into messages.
  for (std::size_t k = 0; k < scalingData.size(); ++k) scalingData[k] = static_cast<std::uint8_t>((k * 37) & 0x7F);
  const Bytes scaling = Omberly::sysexData(0, {0x7E, 0x7E, 0x1D}, scalingData);
  ASSERT_EQ(scaling.size(), 16165u);
  const auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };

  const Bytes librarianFile = cat({flag, scaling, additional, voices});
  // The file is the sum of its dumps: 7 + 16165 + 1128 + 4104 = 21404.
  ASSERT_EQ(librarianFile.size(), 21404u);
  // The bank has to be found wherever its dumps stand: with another dump in the middle, with the
  // voices in front, and with no additional dump at all.
  for (const Bytes& file : {librarianFile, cat({voices, scaling, additional}), cat({scaling, voices})}) {
    SCOPED_TRACE(file.size());
    EXPECT_TRUE(iiBank.isValidSize(static_cast<int>(file.size())));
    ASSERT_TRUE(iiBank.isValidFileData(file));
    const MultiBankBody read = iiBank.bodyData(file);
    ASSERT_EQ(read.size(), 32u);
    // Compares the voice half alone, because the third file has no additional dump to fill the
    // other half from.
    for (std::size_t s = 0; s < 32; ++s) {
      EXPECT_EQ(read[s].at({voice}), slots[s].at({voice})) << s;
      EXPECT_EQ(dx7().getName(read[s].at({voice})), "II " + std::to_string(s));
    }
    // The TX802's bank, the same reader, takes the same file.
    EXPECT_TRUE(bank().isValidFileData(file));
  }
  // Both halves read as from the bank's own file.
  const MultiBankBody read = iiBank.bodyData(librarianFile);
  EXPECT_EQ(read, iiBank.bodyData(cat({flag, additional, voices})));
  // Slot 3 got 3 % 4 = 3, a value beyond the two mono choices of the TX802, so it shows that the
  // DX7II's additional data was read.
  EXPECT_EQ(ii.getValue(read[3], {extra, mono}), 3);
  // Saved again it is the bank alone: the other dumps are not kept.
  EXPECT_EQ(iiBank.fileData(read), cat({flag, additional, voices}));

  // Not one bank: two of them, a four-operator bank of a DX7 bank's length beside it, another
  // maker's message among them, or no voices at all.
  Bytes fourOp = voices;
  // Byte 3 names the kind of dump. Changing it from 09 to 04 keeps the length, so the length alone
  // cannot decide what a dump is.
  fourOp[3] = 0x04;
  Bytes otherMaker = scaling;
  // Byte 1 of a system exclusive message is the maker's ID, so this dump no longer belongs to the
  // instrument's maker.
  otherMaker[1] = 0x41;
  // The last file has one voices dump but the additional dump twice, and is refused for that: a
  // bank takes at most one of either.
  for (const Bytes& file :
       {cat({flag, additional, voices, flag, additional, voices}), cat({fourOp, voices}), cat({flag, otherMaker, additional, voices}),
        cat({flag, scaling, additional}), cat({voices, additional, additional})}) {
    EXPECT_FALSE(iiBank.isValidFileData(file)) << file.size();
  }
  // What the instrument sends when asked is the bank alone.
  EXPECT_FALSE(iiBank.isCompleteFetch(librarianFile));
}

TEST(TX802Voice, ParameterChangesOfEitherHalf) {
  FakeEditor editor;
  editor.channel = 1;
  // The two halves use different groups, 18 for the ACED and 01 at the front of the voice's
  // parameter number below. The value 50 goes out as 0x32.
  EXPECT_EQ(sent({extra, foot, i(1), pitch}, 50, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x11, 0x18, 0x40, 0x32, 0xF7}}));
  EXPECT_EQ(sent({extra, mono}, 1, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x11, 0x18, 0x0F, 0x01, 0xF7}}));
  // The parameter number is split into seven-bit halves, 1 * 128 + 6 = 134, and the value 31 is
  // sent as stored, 0x1F.
  EXPECT_EQ(sent({voice, algo}, 31, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x11, 0x01, 0x06, 0x1F, 0xF7}}));
  // The operator switches come from the editor, under the voice's own part.
  for (int k = 0; k < 6; ++k) editor.extras[{patch}][{voice, op, i(k), on}] = k == 0 ? 0 : 1;
  // The six switches travel in one byte with operator i(0) in the highest bit. With that one off
  // and the others on, 0x3F - 0x20 leaves 0x1F, which is why the editor has to supply the other
  // five.
  EXPECT_EQ(sent({voice, op, i(0), on}, 0, editor), (std::vector<Bytes>{{0xF0, 0x43, 0x11, 0x01, 0x1B, 0x1F, 0xF7}}));
}

TEST(TX802Voice, WholeVoiceAndName) {
  FakeEditor editor;
  MultiBody body = joined().core.initBodyData;
  // The change names a stand-alone fake patch, while the dumps are built from the body that is
  // passed beside it.
  const auto whole = midiCommand(Voice::midiTransform(), PatchChange::replace(std::make_shared<zv::testing::FakePatch>()), SysexBodyData::multi(body), joined(), editor);
  ASSERT_TRUE(whole);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(whole->kind).messages;
  ASSERT_EQ(messages.size(), 2u);
  // The ACED goes out before the voice, in the same order as in a file: 57 bytes, then 163.
  EXPECT_EQ(messages[0].first.bytes().size(), 57u);
  EXPECT_EQ(messages[1].first.bytes().size(), 163u);
  EXPECT_DOUBLE_EQ(messages[0].second, 0.01);
}

TEST(TX802Voice, DX7IIKeepsItsUnisonModes) {
  const auto& ii = *Omberly::DX7ii::voiceTruss();
  const auto& iiBank = *Omberly::DX7ii::bankTruss();
  MultiBankBody slots = iiBank.core.initBodyData;
  // The value 3 is the highest of the four choices, so it is lost if the packed bank keeps too few
  // bits for it.
  ii.setValue(slots[7], {extra, mono}, 3);
  EXPECT_EQ(ii.getValue(iiBank.bodyData(iiBank.fileData(slots))[7], {extra, mono}), 3);
  EXPECT_EQ(iiBank.fileData(slots).size(), 5239u);

  // One 220-byte file opens the same in both models, and writes back the same.
  MultiBody voiceBody = joined().core.initBodyData;
  joined().setValue(voiceBody, {extra, bend, range}, 12);
  joined().setValue(voiceBody, {voice, algo}, 4);
  const Bytes file = joined().fileData(voiceBody);
  EXPECT_EQ(ii.bodyData(file), joined().bodyData(file));
  EXPECT_EQ(ii.fileData(ii.bodyData(file)), file);
  // The models share the file format but not the descriptions: mono offers four choices here and
  // two on the TX802.
  EXPECT_EQ(ii.parm({extra, mono})->span.options().size(), 4u);
  EXPECT_EQ(joined().parm({extra, mono})->span.options().size(), 2u);
}

TEST(TX802Voice, InitialFiles) {
  for (const char* id : {"tx802-voice", "tx802-voice-bank"}) {
    SCOPED_TRACE(id);
    const auto found = Omberly::Rsrc::find(id, "syx");
    ASSERT_TRUE(found);
    const auto file = std::optional<Bytes>(Bytes(found->begin(), found->end()));
    const bool isBank = std::string(id) == "tx802-voice-bank";
    EXPECT_EQ(file->size(), isBank ? 5239u : 220u);
    // Reading a resource and writing it again must give the same bytes, so the files have to be in
    // the exact form that fileData produces, checksums included.
    EXPECT_EQ(isBank ? bank().fileData(bank().bodyData(*file)) : joined().fileData(joined().bodyData(*file)), *file);
  }
  // The initial bank has to hold the initial voice in every slot, so a change to one of the two
  // resources needs the same change in the other.
  for (const auto& slot : bank().core.initBodyData) EXPECT_EQ(slot, joined().core.initBodyData);
}

// The ROM voices of Debian's hexter package open as banks of joined voices.
TEST(TX802Voice, RealBanks) {
  int banks = 0;
  for (const char* name : {"dx7_roms.dx7", "tx7_roms.dx7", "fb01_roms_converted_12.dx7", "fb01_roms_converted_34.dx7",
                           "fb01_roms_converted_5.dx7"}) {
    SCOPED_TRACE(name);
    const Bytes data = hexter(name);
    ASSERT_FALSE(data.empty()) << "hexter is not installed";
    // Steps through the file in whole banks of 4096 bytes; a shorter rest at the end is not read.
    for (std::size_t at = 0; at + 4096 <= data.size(); at += 4096) {
      // The files hold bare voice data, so each bank is first wrapped as a dump. Its count 20 00
      // is 32 * 128 = 4096.
      const Bytes wrapped = Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + 4096)));
      ASSERT_TRUE(bank().isValidFileData(wrapped));
      const Bytes back = bank().fileData(bank().bodyData(wrapped));
      ASSERT_EQ(back.size(), 5239u);
      // The last 4104 bytes of the saved bank are its voices dump. The 1135 bytes before it are
      // the flag and the additional dump filled from the initial ACED.
      EXPECT_EQ(from(back, 5239 - 4104), wrapped) << at / 4096;
      ++banks;
    }
  }
  // Counts the banks over the five files, so a file that is cut short, and would otherwise just
  // run fewer rounds, is noticed.
  EXPECT_EQ(banks, 13);
}

}  // namespace TX802VoiceTests
