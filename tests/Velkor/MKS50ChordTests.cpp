/*
 * Checks how MKS-50 chords turn into parameter values, into a chord message and into the bank's
 * nibble form, and back again. A chord is six note bytes in which 127 means off; the parameters
 * show that byte as 85, so the options run without a gap. The single chord and the bank of 16 have
 * separate trusses, but the single one also reads a chord in the bank's form. Damaged, short or
 * foreign input is tested next to the good forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/AlphaJuno/MKS50Patch.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace MKS50ChordTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& chordT() { return *MKS50::chordTruss(); }
const SingleBankTruss& chordBankT() { return *MKS50::chordBankTruss(); }

// Three notes and three voices off. It is also the initial chord that both trusses are expected to
// start with.
const Bytes cMajor{60, 64, 67, 127, 127, 127};

// Copies n bytes from position at. There is no range check, so at + n must not pass the end.
Bytes part(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

/// 16 different chords over every note the bank can hold and "Off".
BankBody everyNote() {
  // There are 50 values for 96 places, so the list wraps: chord 8 takes 84 and Off and then starts
  // again at 36. Six steps a chord return to the same start only after 25 chords, so the 16 chords
  // all differ.
  std::vector<int> notes;
  for (int n = 36; n <= 84; ++n) notes.push_back(n);
  notes.push_back(127);
  BankBody chords;
  for (int c = 0; c < 16; ++c) {
    Bytes chord;
    for (int k = 0; k < 6; ++k) chord.push_back(static_cast<std::uint8_t>(notes[static_cast<std::size_t>(c * 6 + k) % notes.size()]));
    chords.push_back(chord);
  }
  return chords;
}

}  // namespace

TEST(MKS50Chord, NotesAndTheirOptions) {
  const auto& options = MKS50::chordNoteOptions();
  // 49 notes from 36 to 84, and Off.
  ASSERT_EQ(options.size(), 50u);
  EXPECT_EQ(options.begin()->first, 36);
  EXPECT_EQ(options.at(36), "36");
  EXPECT_EQ(options.at(84), "84");
  // "Off" comes right after the highest note, and its byte is the instrument's 127.
  EXPECT_EQ(options.at(85), "Off");
  EXPECT_FALSE(options.count(127));
  ASSERT_EQ(MKS50::chordParms().size(), 6u);
  for (int n = 0; n < 6; ++n) {
    const auto& p = MKS50::chordParms()[static_cast<std::size_t>(n)];
    EXPECT_EQ(p.path, (SynthPath{note, i(n)}));
    EXPECT_EQ(p.b, n);
    EXPECT_FALSE(p.p);
    EXPECT_EQ(p.span.options(), options);
  }
  // Every byte reads back as itself, a damaged 85 too.
  for (const int byte : {36, 60, 84, 85, 127, 0}) {
    // Reads a byte as a value and writes that value into an empty chord. Since 127 already reads
    // as 85, a stored 85 must read as some other value, or it would come back as 127.
    Bytes body(6, static_cast<std::uint8_t>(byte));
    const auto value = chordT().getValue(body, {note, i(2)});
    ASSERT_TRUE(value) << byte;
    Bytes again(6, 0);
    chordT().setValue(again, {note, i(2)}, *value);
    EXPECT_EQ(again[2], byte) << byte;
  }
  EXPECT_EQ(chordT().getValue(cMajor, {note, i(3)}), 85);
}

TEST(MKS50Chord, ChordMessage) {
  const Bytes file = chordT().fileData(cMajor);
  // Seven header bytes, six notes and the end byte make 14. Notes go out as they are here, with
  // 0x7F for off, unlike in the bank.
  EXPECT_EQ(file, (Bytes{0xF0, 0x41, 0x35, 0x00, 0x23, 0x40, 0x01, 0x3C, 0x40, 0x43, 0x7F, 0x7F, 0x7F, 0xF7}));
  EXPECT_TRUE(chordT().isValidFileData(file));
  EXPECT_EQ(chordT().bodyData(file), cMajor);
  FakeEditor editor;
  editor.channel = 4;
  // Byte 3 carries the channel. The file form above has 0 there, and a live send takes it from the
  // editor.
  EXPECT_EQ(chordT().toMidiFn.call(cMajor, &editor).at(0).bytes()[3], 0x04);

  // Any change sends the whole chord.
  const auto command = midiCommand(MKS50::chordTransform(), PatchChange::paramsChange(SynthPathInts{{{note, i(1)}, 64}}),
                                   SysexBodyData::single(cMajor), chordT(), editor);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  // The change sets note 1 to 64, which cMajor already holds, so the expected message is simply
  // that of cMajor.
  EXPECT_EQ(messages[0].first.bytes(), chordT().toMidiFn.call(cMajor, &editor).at(0).bytes());
}

TEST(MKS50Chord, ChordAfterAPatchAndOtherForms) {
  // The instrument may send the patch, then the chord.
  Bytes both = MKS50Patch::patchTruss()->fileData(MKS50Patch::patchTruss()->core.initBodyData);
  const Bytes patchOnly = both;
  const Bytes chord = chordT().fileData(Bytes{36, 48, 84, 127, 60, 72});
  both.insert(both.end(), chord.begin(), chord.end());
  // 31 bytes of patch and 14 of chord.
  ASSERT_EQ(both.size(), 45u);
  EXPECT_TRUE(chordT().isValidFileData(both));
  EXPECT_EQ(chordT().bodyData(both), (Bytes{36, 48, 84, 127, 60, 72}));
  // A patch alone is no chord.
  EXPECT_FALSE(chordT().isValidFileData(patchOnly));
  EXPECT_FALSE(chordT().isCompleteFetch(patchOnly));
  EXPECT_TRUE(chordT().isCompleteFetch(both));
  EXPECT_TRUE(chordT().isCompleteFetch(chord));

  // A chord in bank form.
  EXPECT_EQ(chordT().fromMidiFn.call({MidiMessage::sysex(Bytes{0, 0, 4, 0, 7, 0, 8, 6, 8, 1, 0x0F, 0x0F})}),
            (Bytes{60, 64, 67, 36, 84, 127}));

  // The capture has to exist before the call below, or the warning would not be collected.
  ConsoleCapture console;
  // Reading a patch as a chord does not throw: it gives six zeros and one console line. The checks
  // on file data and fetches above are what keep such a chord out.
  EXPECT_EQ(chordT().fromMidiFn.call({MidiMessage::sysex(patchOnly)}), Bytes(6, 0));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"MKS-50 Chord: Unknown data count for init"}));
}

TEST(MKS50Chord, ChordBank) {
  BankBody chords(16, cMajor);
  const Bytes file = chordBankT().fileData(chords);
  // 9 header bytes, 16 chords of 12 nibbles and the end byte: 9 + 192 + 1 = 202.
  ASSERT_EQ(file.size(), 202u);
  EXPECT_EQ(chordBankT().fileDataCount(), 202);
  EXPECT_EQ(SysexParser::midiMessages(file).size(), 1u);
  EXPECT_EQ(part(file, 0, 9), (Bytes{0xF0, 0x41, 0x37, 0x00, 0x23, 0x40, 0x01, 0x00, 0x00}));
  // Each note is stored as its distance from 60, low nibble first: 60 is 0 0, 64 is 4 0 and 67 is
  // 7 0. Off is F F.
  EXPECT_EQ(part(file, 9, 12), (Bytes{0x00, 0x00, 0x04, 0x00, 0x07, 0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}));
  EXPECT_EQ(file.back(), 0xF7);
  EXPECT_TRUE(chordBankT().isValidFileData(file));
  EXPECT_FALSE(chordBankT().isValidFileData(Bytes(file.begin(), file.end() - 1)));
  EXPECT_EQ(chordBankT().core.defaultName, "Chord");

  // Every note 36-84 and Off come back through the bank form.
  const BankBody all = everyNote();
  const Bytes allFile = chordBankT().fileData(all);
  EXPECT_TRUE(zv::testing::sevenBitInside(allFile));
  EXPECT_EQ(chordBankT().bodyData(allFile), all);
  // Note 36 is 8, 6 in the bank.
  EXPECT_EQ(part(allFile, 9, 2), (Bytes{0x08, 0x06}));

  // A short bank still goes out whole, the missing chords initial.
  const Bytes shortFile = chordBankT().fileData(BankBody(3, cMajor));
  ASSERT_EQ(shortFile.size(), 202u);
  const BankBody shortRead = chordBankT().bodyData(shortFile);
  for (std::size_t c = 3; c < 16; ++c) EXPECT_EQ(shortRead[c], chordT().core.initBodyData) << c;

  // 100 bytes hold seven whole chords.
  const BankBody seven = chordBankT().fromMidiFn.call({MidiMessage::sysex(Bytes(allFile.begin(), allFile.begin() + 100))});
  // (100 - 9) / 12 leaves seven whole chords and a part of the eighth. The part is dropped, and
  // the result is still filled up to 16.
  ASSERT_EQ(seven.size(), 16u);
  EXPECT_EQ(BankBody(seven.begin(), seven.begin() + 7), BankBody(all.begin(), all.begin() + 7));
  for (std::size_t c = 7; c < 16; ++c) EXPECT_EQ(seven[c], chordT().core.initBodyData) << c;
  // Nothing past the header: sixteen initial chords.
  EXPECT_EQ(chordBankT().fromMidiFn.call({MidiMessage::sysex(Bytes(allFile.begin(), allFile.begin() + 9))}),
            BankBody(16, chordT().core.initBodyData));
}

TEST(MKS50Chord, InitialChord) {
  const auto chordFile = Velkor::Rsrc::find("mks50-chord", "syx");
  ASSERT_TRUE(chordFile);
  const Bytes chordBytes(chordFile->begin(), chordFile->end());
  // The resource is one chord message with its frame, not six bare notes.
  EXPECT_EQ(chordBytes.size(), 14u);
  EXPECT_EQ(chordT().core.initBodyData, cMajor);
  EXPECT_EQ(chordBankT().core.initBodyData, BankBody(16, cMajor));
}

}  // namespace MKS50ChordTests
