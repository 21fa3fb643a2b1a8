// The MKS-50 chord memory: six notes a chord, sent as one chord message, and 16 chords in
// one bulk message where each note is kept relative to middle C in two nibbles.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/AlphaJuno/MKS50.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Velkor::MKS50 {

using namespace zv;
using namespace zv::sp;
using ChordFn = MidiTransformFn<SinglePatchTruss>;

namespace {

constexpr int chordNoteCount = 6;
constexpr int chordCount = 16;
// A chord inside the bank: two nibbles a note.
constexpr int chordBankChunk = 12;
constexpr int chordBankHeader = 9;
constexpr int chordOff = 127;
/// "Off" as the parameter's value: right after the highest note.
constexpr int chordOffValue = 85;
// Where the notes lie in a chord message, and in a patch message followed by one.
constexpr int chordNotesAt = 7;
constexpr int chordNotesAfterPatchAt = 38;

std::uint8_t chordChannel(const AnySynthEditor* editor) {
  if (!editor) return 0;
  try {
    const int v = EditorValueTransform::basicChannel(0).call(editor);
    return v >= 0 && v <= 15 ? static_cast<std::uint8_t>(v) : 0;
  } catch (...) {
    return 0;
  }
}

/// A note of the bank form: the low nibble first, then three bits of the high one; both 0F
/// for no note.
std::pair<std::uint8_t, std::uint8_t> bankNote(int note) {
  if (note == chordOff) return {0x0F, 0x0F};
  const int s = (note + 68) & 0xFF;
  return {static_cast<std::uint8_t>(s & 0x0F), static_cast<std::uint8_t>((s >> 4) & 0x07)};
}

int noteOfBankBytes(std::uint8_t low, std::uint8_t high) {
  const int d = ((high << 4) | (low & 0x0F)) & 0xFF;
  return d == 0xFF ? chordOff : (d + 60) & 0x7F;
}

Bytes readChord(const Bytes& data) {
  Bytes body(chordNoteCount, 0);
  if (data.size() == static_cast<std::size_t>(chordBankChunk)) {
    for (int n = 0; n < chordNoteCount; ++n) {
      body[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(
          noteOfBankBytes(data[static_cast<std::size_t>(2 * n)], data[static_cast<std::size_t>(2 * n + 1)]));
    }
    return body;
  }
  std::optional<int> at;
  if (data.size() == static_cast<std::size_t>(chordMessageCount)) at = chordNotesAt;
  if (data.size() == static_cast<std::size_t>(patchAndChordCount)) at = chordNotesAfterPatchAt;
  if (!at) {
    // No data at all is how a blank chord is asked for: nothing to report.
    if (!data.empty()) print("MKS-50 Chord: Unknown data count for init");
    return body;
  }
  for (int n = 0; n < chordNoteCount; ++n) body[static_cast<std::size_t>(n)] = data[static_cast<std::size_t>(*at + n)];
  return body;
}

/// The six notes, exactly: a body of another length still makes a whole message.
Bytes chordNotes(const Bytes& body) {
  Bytes out(chordNoteCount, 0);
  for (std::size_t n = 0; n < out.size() && n < body.size(); ++n) out[n] = body[n];
  return out;
}

const ToMidiFn<Bytes>& chordMessage() {
  static const auto fn = (ByteTransform::const_({0x35}) +
                          ByteTransform::fn([](const Bytes&, const AnySynthEditor* editor) { return Bytes{chordChannel(editor)}; }) +
                          ByteTransform::const_({0x23, 0x40, 0x01}) + ByteTransform::b(&chordNotes)) >>
                         AlphaJunoTone::sysexWrapper();
  return fn;
}

const ToMidiFn<BankBody>& chordBankMessage() {
  static const auto fn = ToMidiFn<BankBody>::fn([](const BankBody& chords, const AnySynthEditor* editor) {
    Bytes data{0x37, chordChannel(editor), 0x23, 0x40, 0x01, 0x00, 0x00};
    const Bytes& init = chordTruss()->core.initBodyData;
    for (int c = 0; c < chordCount; ++c) {
      const auto slot = static_cast<std::size_t>(c);
      const Bytes notes = chordNotes(slot < chords.size() ? chords[slot] : init);
      for (const auto n : notes) {
        const auto [low, high] = bankNote(n);
        data.push_back(low);
        data.push_back(high);
      }
    }
    return AlphaJunoTone::sysexWrapper().call(data, editor);
  });
  return fn;
}

const FromMidiFn<BankBody>& chordBankReader() {
  static const auto fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    Bytes joined;
    for (const auto& message : messages) {
      const Bytes bytes = message.bytes();
      joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
    BankBody out;
    for (std::size_t at = chordBankHeader; at + chordBankChunk <= joined.size(); at += chordBankChunk) {
      out.push_back(readChord(
          Bytes(joined.begin() + static_cast<std::ptrdiff_t>(at), joined.begin() + static_cast<std::ptrdiff_t>(at + chordBankChunk))));
    }
    if (out.size() > static_cast<std::size_t>(chordCount)) out.resize(chordCount);
    out.resize(chordCount, chordTruss()->core.initBodyData);
    return out;
  });
  return fn;
}

const SysexMessageShape& chordMessageShape() {
  static const SysexMessageShape shape{.header = {0xF0, 0x41, 0x35, SysexByte::anyData(), 0x23, 0x40, 0x01}, .sizes = {chordMessageCount}};
  return shape;
}

/// A chord message, or a patch message followed by one, or the chord in nibbles.
/// A patch message alone is no chord yet, however many bytes it has, so a reply of it does not
/// end a fetch.
ValidBundle mks50ChordValid() {
  const SysexMessageShape patchMessage{.header = {0xF0, 0x41, 0x35, SysexByte::anyData(), 0x23, 0x30, 0x01},
                                       .sizes = {patchAndChordCount - chordMessageCount}};
  const ValidBundle replies = validBundleOrShape(
      validBundleWithShape(ValidBundle::size(chordMessageCount), {.kinds = {chordMessageShape()}, .messageCounts = {1}}),
      {patchAndChordCount}, {.kinds = {patchMessage, chordMessageShape()}, .messageCounts = {2}});
  const ValidBundle files = AlphaJunoTone::orNibbles(replies, chordBankChunk);
  return {files.validSize, files.validData, replies.completeFetch};
}

/// The one bulk message of the 16 chords.
ValidBundle mks50ChordBankValid() {
  return validBundleWithShape(ValidBundle::size(chordBankCount),
                              sysexFileShape({0xF0, 0x41, 0x37, SysexByte::anyData(), 0x23, 0x40, 0x01, 0x00, 0x00}, {1}));
}

}  // namespace

const OptionMap& chordNoteOptions() {
  static const OptionMap options = [] {
    OptionMap out;
    for (int n = 36; n <= 84; ++n) out[n] = std::to_string(n);
    out[chordOffValue] = "Off";
    return out;
  }();
  return options;
}

const Parms& chordParms() {
  static const Parms list = [] {
    // A knob steps through every value from the lowest to the highest: "Off" right after the
    // highest note leaves no value between them that the instrument has no note for. The byte
    // keeps the instrument's 127, and the two values swap, so every byte reads back as itself.
    const auto swapped = [](int v) { return v == chordOffValue ? chordOff : v == chordOff ? chordOffValue : v; };
    const PackIso offLast = Iso<int, int>{swapped, swapped} >> PackIso::basic();
    Parms out;
    for (int n = 0; n < chordNoteCount; ++n) {
      Parm p;
      p.path = SynthPath{note, i(n)};
      p.b = n;
      p.packIso = offLast;
      p.span = ParmSpan::options(chordNoteOptions());
      out.push_back(std::move(p));
    }
    return out;
  }();
  return list;
}

const std::shared_ptr<const SinglePatchTruss>& chordTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Chord", chordParms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::b(&readChord)),
                                                                         .toMidi = chordMessage(),
                                                                         .initURL = Rsrc::syx("mks50-chord"),
                                                                         .valid = mks50ChordValid(),
                                                                     });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& chordBankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(chordTruss(), chordCount,
                                                                    SomeBankTrussOptions<SinglePatchTruss>{
                                                                        .toMidi = chordBankMessage(),
                                                                        .fromMidi = chordBankReader(),
                                                                        .fileDataCount = chordBankCount,
                                                                        .defaultName = "Chord",
                                                                        .valid = mks50ChordBankValid(),
                                                                    });
  return truss;
}

const MidiTransform& chordTransform() {
  static const auto transform = MidiTransform::single(30, ChordFn::patch(8, std::nullopt, ChordFn::Whole::patch(chordMessage(), 0)));
  return transform;
}

const MidiTransform& chordBankTransform() {
  static const auto transform = MidiTransform::single(30, ChordFn::wholeBank(ChordFn::WholeBank::bank(chordBankMessage(), 0)));
  return transform;
}

}  // namespace Velkor::MKS50
