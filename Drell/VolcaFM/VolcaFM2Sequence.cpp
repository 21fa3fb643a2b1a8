// The volca FM2 sequence: the 1920-byte body's table made in loops from its layout, the
// display mappings of notes and gates, the sequence and its bank of 16, and how an edited
// sequence is sent, with its voice when the settings ask for it.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Rsrc.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Drell::VolcaFM2::Sequence {

using namespace zv;
using namespace zv::sp;

namespace {

using SeqFn = MidiTransformFn<SinglePatchTruss>;

// One bit of byte b as a value of 0 or 1. Flags that share a byte stay independent through their
// bit number, such as mono in bit 5 and unison in bit 6 of byte 68.
Parm seqFlag(SynthPath path, int b, int bit) {
  return Parm::makeBit(std::nullopt, std::move(path), b, std::nullopt, bit, {}, std::nullopt, ParmSpan::max(1));
}

// Both ends of the bit range belong to the field: a gate takes bits 0 to 6, and bit 7 of the same
// byte is left to its trigger.
Parm seqBits(SynthPath path, int b, int lo, int hi, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, IntRange{lo, hi}, {}, std::nullopt, std::move(span));
}

// Takes the whole byte, so b must not be a byte that also carries flags or a bit field.
Parm seqByte(SynthPath path, int b, ParmSpan span = ParmSpan::rng()) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

}  // namespace

// Chorus and reverb motion live under [chorus, motion] and [reverb, motion]: the kind's on flag
// would otherwise share its path, [chorus, on] or [reverb, on], with the effect's own switch in
// byte 68 or 69, and one of the two bytes could not be edited.
const std::vector<SynthPath>& motionKinds() {
  // The order is part of the byte layout: parms() computes addresses from a kind's index, and
  // motionSpans() and the motion page's names are matched to it by index. [chorus, motion] at
  // index 11 has its on flag in byte 16 + 22 = 38 and its step flags in bytes 64 and 65. Moving an
  // entry here moves its data in the body.
  static const std::vector<SynthPath> kinds{{transpose},       {velo},           {algo},          {mod, attack}, {mod, decay},
                                            {carrier, attack}, {carrier, decay}, {lfo, rate},     {lfo, pitch},  {arp, type},
                                            {arp, divide},     {chorus, motion}, {reverb, motion}};
  return kinds;
}

const ParmSpan& bipolarSpan() {
  static const ParmSpan span = ParmSpan::iso(Voice::bipolarIso(), IntRange{0, 127});
  return span;
}

ParmSpan scaledSpan(int lo, int hi) {
  // Spreads the stored 0 to 127 evenly over lo to hi and rounds to a whole number. For -36 to 36,
  // a stored 0 shows -36, 64 gives -36 + 72 * 64 / 127 = 0.28 and shows 0, and 127 shows 36.
  return ParmSpan::iso(Miso::lerp(127, {static_cast<float>(lo), static_cast<float>(hi)}) >> Miso::round(0), IntRange{0, 127});
}

ParmSpan optionSpan(const std::vector<std::string>& options) {
  // The list must hold at least one entry, because size() - 1 is unsigned and would wrap. With the
  // ten arp types last is 9, so a stored 64 gives 9 * 64 / 127 = 4.54, rounds to 5 and shows "Fall
  // 2".
  const auto last = static_cast<float>(options.size() - 1);
  return ParmSpan::iso(Miso::lerp(127, {0, last}) >> Miso::round(0) >> Miso::options(options), IntRange{0, 127});
}

const std::vector<std::optional<ParmSpan>>& motionSpans() {
  // One entry per kind, in the order of motionKinds(). The last two, chorus and reverb, are empty,
  // so a caller has to test an entry before reading it.
  static const std::vector<std::optional<ParmSpan>> spans{scaledSpan(-36, 36),
                                                          bipolarSpan(),
                                                          scaledSpan(1, 32),
                                                          bipolarSpan(),
                                                          bipolarSpan(),
                                                          bipolarSpan(),
                                                          bipolarSpan(),
                                                          scaledSpan(0, 99),
                                                          scaledSpan(0, 99),
                                                          optionSpan(arpTypeOptions()),
                                                          optionSpan(arpDivideOptions()),
                                                          std::nullopt,
                                                          std::nullopt};
  return spans;
}

const std::vector<std::string>& tempoOptions() {
  // The index in this list is the value stored in bits 3 and 4 of byte 68.
  static const std::vector<std::string> list{"1/1", "1/2", "1/4"};
  return list;
}

const std::vector<std::string>& arpTypeOptions() {
  // The index is the value stored in byte 70. The arp type motion spreads the same list over 0 to
  // 127 through optionSpan(), so a longer or shorter list also changes what stored motion values
  // show.
  static const std::vector<std::string> list{"Off",    "Rise 1", "Rise 2", "Rise 3", "Fall 1",
                                             "Fall 2", "Fall 3", "Rand 1", "Rand 2", "Rand 3"};
  return list;
}

const std::vector<std::string>& arpDivideOptions() {
  // Used in the same two ways as the arp types: by index for byte 71, and spread over 0 to 127 for
  // the arp divide motion.
  static const std::vector<std::string> list{"1/12", "1/8", "1/4", "1/3", "1/2", "2/3", "1/1", "3/2", "2/1", "3/1", "4/1"};
  return list;
}

const Iso<float, std::string>& noteIso() {
  // Names count up from C-2 at value 0, twelve to the octave, so 60 reads C3.
  static const auto iso = Miso::noteName("C-2");
  return iso;
}

const Iso<float, std::string>& gateIso() {
  using Check = Miso::SwitcherCheck<std::string>;
  // The factor is 100 / 72: a stored 36 shows 50% and 72 shows 100%. From 73 to 126 the label
  // stays the same, and 127 alone is a tie.
  static const auto iso = Miso::switcher({Check::range({0, 72}, Miso::m(1.3888888f) >> Miso::round(0) >> Miso::unitFormat("%")),
                                          Check::range({73, 126}, Miso::str("100%%")), Check::int_(127, "Tie")});
  return iso;
}

const Parms& parms() {
  static const Parms list = [] {
    Parms out;
    // Sixteen step flags fill two bytes, the first eight steps in the lower one with step a in bit
    // a. Step index 10 is on by bit 2 of byte 7 and active by bit 2 of byte 13.
    for (int a = 0; a < 8; ++a) {
      out.push_back(seqFlag({i(a), on}, 6, a));
      out.push_back(seqFlag({i(a + 8), on}, 7, a));
      out.push_back(seqFlag({i(a), active}, 12, a));
      out.push_back(seqFlag({i(a + 8), active}, 13, a));
    }
    // The program runs from 0 to 63, one value for each slot of the 64-voice bank.
    out.push_back(seqByte({pgm}, 9, ParmSpan::max(63)));
    const auto& kinds = motionKinds();
    // Each of the 13 kinds has a two-byte cell in two tables: its on flag in bit 0 at 16 + 2k, and
    // its sixteen step flags at 42 + 2k and the byte after. The tables fill bytes 16 to 41 and 42
    // to 67, right up to the shared flags in byte 68.
    for (int k = 0; k < static_cast<int>(kinds.size()); ++k) {
      out.push_back(seqFlag(kinds[k] + SynthPath{on}, 16 + 2 * k, 0));
      for (int a = 0; a < 8; ++a) {
        out.push_back(seqFlag(kinds[k] + SynthPath{i(a)}, 42 + 2 * k, a));
        out.push_back(seqFlag(kinds[k] + SynthPath{i(a + 8)}, 43 + 2 * k, a));
      }
    }
    out.push_back(seqFlag({motion, on}, 68, 0));
    out.push_back(seqFlag({smooth}, 68, 1));
    out.push_back(seqFlag({warp, active}, 68, 2));
    out.push_back(seqBits({tempo}, 68, 3, 4, ParmSpan::opts(tempoOptions())));
    out.push_back(seqFlag({mono}, 68, 5));
    out.push_back(seqFlag({unison}, 68, 6));
    out.push_back(seqFlag({chorus, on}, 68, 7));
    out.push_back(seqFlag({arp, on}, 69, 0));
    out.push_back(seqFlag({transpose, note}, 69, 1));
    out.push_back(seqFlag({reverb, on}, 69, 2));
    out.push_back(seqByte({arp, type}, 70, ParmSpan::opts(arpTypeOptions())));
    out.push_back(seqByte({arp, divide}, 71, ParmSpan::opts(arpDivideOptions())));
    out.push_back(seqByte({chorus, depth}, 72));
    out.push_back(seqByte({reverb, depth}, 73));
    for (int s = 0; s < 16; ++s) {
      // Each step owns a block of 112 bytes. Step index 3 starts at 80 + 336 = 416, where note
      // index 2 has its pitch in byte 420, its velocity in 436 and its gate and trigger in 442.
      // The last block ends at byte 1871.
      const int b = 80 + 112 * s;
      for (int n = 0; n < 6; ++n) {
        // The qualifier is needed because the variable being declared already hides the path
        // element of the same name.
        const SynthPath note{sp::note, i(n)};
        out.push_back(seqByte(note + SynthPath{pitch, i(s)}, b + 2 * n, ParmSpan::iso(noteIso())));
        out.push_back(seqByte(note + SynthPath{velo, i(s)}, b + 18 + n));
        out.push_back(seqBits(note + SynthPath{gate, i(s)}, b + 24 + n, 0, 6, ParmSpan::iso(gateIso())));
        out.push_back(seqFlag(note + SynthPath{trigger, i(s)}, b + 24 + n, 7));
      }
      for (int k = 0; k < static_cast<int>(kinds.size()); ++k) {
        // Five data bytes per kind, so the 13 kinds take offsets 43 to 107 of the block and stay
        // inside its 112 bytes.
        for (int j = 0; j < 5; ++j) out.push_back(seqByte(kinds[k] + SynthPath{step, i(s), data, i(j)}, b + 43 + 5 * k + j));
      }
    }
    // One whole byte per step, directly after the last step block, with the flag in bit 0.
    for (int s = 0; s < 16; ++s) out.push_back(seqFlag({motion, transpose, i(s)}, 1872 + s, 0));
    return out;
  }();
  return list;
}

namespace {

// One byte longer than the dump of the current sequence, for the slot number after the function
// byte. The single sequence and the bank both check against this shape.
SysexMessageShape slotSequenceDump() { return messageShape({0x00, 0x01, 0x2F, 0x4C}, {dumpCount + 1}); }

}  // namespace

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  using SeqBytes = ByteTransform;
  // The 1920 body bytes travel in groups of seven with one extra byte per group, 275 in all, which
  // gives the 2195 packed bytes read here. Counting from the end makes the same read fit both dump
  // lengths, as the slot byte lies in front.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Sequence", parms(),
      SinglePatchTrussOptions{
          // The packed bytes end one byte before the data does, after either dump's head.
          .fromMidi = FromMidiFn<Bytes>::bt(SeqBytes::bytes(-2196, 2195) >> SeqBytes::unpack87()),
          .toMidi = dumpMsg({0x40}, dumpCount),
          .defaultName = "Sequence",
          .initURL = Rsrc::syx("volcafm2-sequence"),
          // The current sequence, or one of a slot.
          .valid = validBundleWithShape(
              ValidBundle::sizes({dumpCount, dumpCount + 1}),
              {.kinds = {messageShape({0x00, 0x01, 0x2F, 0x40}, {dumpCount}), slotSequenceDump()}, .messageCounts = {1}}),
      });
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), sequenceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int s) { return slotDumpMsg(s, 0x4C, dumpCount); }),
          .fromMidi = FromMidiFn<BankBody>::basic(patchTruss(), sequenceCount, FromMidiFn<Bytes>::bt(ByteTransform::byte(7))),
          .fileDataCount = bankFileCount,
          // Placed by the slot each dump names in its byte 7, as the voice bank: a file naming one
          // twice opens, but a fetch is whole only with every slot's own dump.
          .valid =
              [] {
                // Opening a file asks for the right total size and sixteen slot dumps by shape.
                // The stricter slot check then replaces only completeFetch, so the other checks
                // keep accepting a repeated slot.
                ValidBundle valid = validBundleWithShape(ValidBundle::size(bankFileCount),
                                                         {.kinds = {slotSequenceDump()}, .messageCounts = {sequenceCount}});
                valid.completeFetch = validBundleWithSlots(valid, sequenceCount, slotInByte(7)).completeFetch;
                return valid;
              }(),
      });
  return truss;
}

const std::shared_ptr<const FullRefTruss>& fullRefTruss() {
  static const std::shared_ptr<const FullRefTruss> truss = [] {
    // The sequence is the part that refers: the value at its [pgm] chooses the voice held under
    // [patch].
    const FullRefTruss::AnyTrussMap parts{{{perf}, patchTruss()}, {{patch}, Voice::patchTruss()}};
    return std::make_shared<const FullRefTruss>("Full Sequence", parts,
                                                FullRefTruss::SortedOptions{
                                                    .refPath = {perf},
                                                    .isos = {{{patch}, FullRefTruss::Iso::basic({}, {pgm}, {{bank}})}},
                                                    .sections = {{"Sequence", {{perf}}}, {"Patch", {{patch}}}},
                                                    .toMidi = FullRefTruss::defaultToMidi(parts),
                                                    .pathForData = [](const Bytes& m) -> std::optional<SynthPath> {
                                                      // Byte 6 is the function byte, so a shorter message
                                                      // cannot be told apart. Only the two dumps without a
                                                      // slot number are given a path; a slot dump, 0x4C or
                                                      // 0x4E, gets none.
                                                      if (m.size() < 7) return std::nullopt;
                                                      if (m[6] == 0x40) return SynthPath{perf};
                                                      if (m[6] == 0x42) return SynthPath{patch};
                                                      return std::nullopt;
                                                    },
                                                });
  }();
  return truss;
}

const MidiTransform& midiTransform() {
  static const auto transform = [] {
    const auto sequenceDump = dumpMsg({0x40}, dumpCount);
    const auto voiceDump = dumpMsg({0x42}, Voice::dumpCount);
    const auto syncing = EditorValueTransform::value({global}, {send, patch}, 0);
    // The builders and the setting are captured by value because the function outlives this
    // initializer.
    auto send = ToMidiFn<Bytes>::fn([=](const Bytes& body, const AnySynthEditor* editor) -> MidiMessages {
      MidiMessages out = sequenceDump.call(body, editor);
      // Only a setting of 1 adds the voice; otherwise the sequence dump goes out alone.
      if (syncing.call(editor) != 1) return out;
      // The instrument plays the sequence with the voice the editor holds, sent behind it.
      const auto voicePatch = editor ? editor->patch({patch}) : nullptr;
      // Kept in a named variable because voiceBody points into it and is still read when the voice
      // dump is built.
      const SysexBodyData held = voicePatch ? voicePatch->anyBodyData() : SysexBodyData{};
      const auto* voiceBody = voicePatch ? std::get_if<SysexBodyData::Single>(&held.value) : nullptr;
      // With the setting on but no single voice body at hand, nothing is sent, the sequence built
      // above included.
      if (!voiceBody) return {};
      const auto v = voiceDump.call(*voiceBody, editor);
      out.insert(out.end(), v.begin(), v.end());
      return out;
    });
    return MidiTransform::single(500, SeqFn::patch(8, std::nullopt, SeqFn::Whole::patch(std::move(send), 50)));
  }();
  return transform;
}

}  // namespace Drell::VolcaFM2::Sequence
