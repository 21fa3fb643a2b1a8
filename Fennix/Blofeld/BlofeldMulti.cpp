// The Blofeld multi: a name, volume, tempo and 16 parts of 24 bytes; its bank of 128; and the
// Full Multi, a multi kept together with the 16 sounds its parts play.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using MultiSpan = ParmSpan;
using MultiTextCheck = Miso::SwitcherCheck<std::string>;

constexpr std::uint8_t blofeldMultiDump = 0x11;
constexpr std::uint8_t blofeldMultiSoundDump = 0x10;
// Part n has its bytes at 32 + 24n within the body: part 0 starts at 32 and part 15 at 392, ending
// at 415.
constexpr int blofeldPartStride = 24;

Parm multiByte(SynthPath path, int b, MultiSpan span = MultiSpan::max(127)) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

// The range names one bit, with the same number as first and last. Several switches share a byte
// this way, so each parameter covers its own bit and not the whole byte.
Parm multiBit(SynthPath path, int b, int bit, MultiSpan span = MultiSpan::max(1)) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, IntRange{bit, bit}, {}, std::nullopt, std::move(span));
}

// The byte numbers are those of the first part; multiParms() moves them on by the stride for the
// others, which is why the part index goes unused here. Volume of part 3 is thus at 34 + 72 = 106.
// Pan and detune store 64 for a shown 0, and transpose stores 16 to 112 for -48 to 48. Bytes 44
// and 45 hold switches, and bits 3 to 5 of byte 44 have no parameter.
Parms multiPartParms(int) {
  return {
      multiByte({bank}, 32, MultiSpan::options(partBankOptions())),
      multiByte({sound}, 33),
      multiByte({volume}, 34),
      multiByte({pan}, 35, MultiSpan::max(127, -64)),
      multiByte({transpose}, 37, MultiSpan::rng(IntRange{16, 112}, -64)),
      multiByte({detune}, 38, MultiSpan::max(127, -64)),
      // Global, Omni and the 16 channels; a value past them names no channel.
      multiByte({sp::channel}, 39, MultiSpan::isoS(partChannelIso(), 17)),
      multiByte({key, lo}, 40, MultiSpan::isoS(noteNameIso(), 127)),
      multiByte({key, hi}, 41, MultiSpan::isoS(noteNameIso(), 127)),
      multiByte({velo, lo}, 42, MultiSpan::rng(IntRange{1, 127})),
      multiByte({velo, hi}, 43),
      multiBit({midi}, 44, 0),
      multiBit({usb}, 44, 1),
      multiBit({local}, 44, 2),
      multiBit({mute}, 44, 6, MultiSpan::options(muteOptions())),
      multiBit({bend}, 45, 0),
      multiBit({modWheel}, 45, 1),
      multiBit({pressure}, 45, 2),
      multiBit({sustain}, 45, 3),
      multiBit({edits}, 45, 4),
      multiBit({pgmChange}, 45, 5),
  };
}

const FromMidiFn<Bytes>& multiFromMidi() {
  // The end of the range is itself included, hence the -1: the result is multiBodyCount bytes
  // long. The start is the one used for sounds, as a multi dump also has two location bytes ahead
  // of its body.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(soundBodyStart, soundBodyStart + multiBodyCount - 1));
  return fn;
}

/// A member of the Full Multi by its dump's command and location bytes.
std::optional<SynthPath> fullMultiPath(const Bytes& message) {
  // Byte 6 is read below, so a message needs at least seven bytes.
  if (message.size() < 7) return std::nullopt;
  if (message[4] == blofeldMultiDump) return SynthPath{perf};
  // The second location byte is the part number, matching what the Full Multi's toMidi writes: a
  // sound dump with 3 there becomes part 3. A value of 16 or more belongs to no part and gives no
  // path.
  if (message[4] == blofeldMultiSoundDump && message[6] < partCount) return SynthPath{part, i(message[6])};
  return std::nullopt;
}

}  // namespace

// The numbered channels start at stored value 2, so one is subtracted before printing: 2 is shown
// as "1" and 17 as "16". partChannel() subtracts two from the same value because it returns
// channels counted from 0.
const Iso<float, std::string>& partChannelIso() {
  static const Iso<float, std::string> iso = Miso::switcher({MultiTextCheck::int_(0, "Global"), MultiTextCheck::int_(1, "Omni")},
                                                            Miso::a(-1) >> Miso::str("%g"));
  return iso;
}

const Iso<float, std::string>& noteNameIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-2");
  return iso;
}

// The position of a letter is the stored bank number, 0 for A up to 7 for H. Taking the list from
// bankLetters() keeps these labels the same as those in slot names.
const OptionMap& partBankOptions() {
  static const OptionMap map = MultiSpan::makeOptions(bankLetters());
  return map;
}

const OptionMap& muteOptions() {
  static const OptionMap map = MultiSpan::makeOptions({"Play", "Mute"});
  return map;
}

const Parms& multiParms() {
  static const Parms list = [] {
    // These two bytes belong to the whole multi and occur once, so they stay outside the repeated
    // part parameters. The name lies before them, from byte 0.
    Parms l{multiByte({volume}, 17), multiByte({tempo}, 18, MultiSpan::isoF(MicroQ::arpTempoIso(), 127))};
    const Parms parts = Parms::prefix({part}, Repeat{.count = partCount, .bx = blofeldPartStride}, multiPartParms);
    l.insert(l.end(), parts.begin(), parts.end());
    return l;
  }();
  return list;
}

const std::shared_ptr<const SinglePatchTruss>& multiTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("blofeld.Multi", multiParms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = multiFromMidi(),
                                                                         .toMidi = sysexData(blofeldMultiDump, true),
                                                                         .name = NamePackIso::basic({0, 16}),
                                                                         .initURL = Rsrc::syx("blofeld-multi"),
                                                                         .valid = dumpBundle(blofeldMultiDump, multiDumpCount, 1),
                                                                     });
  return truss;
}

// Each dump carries its slot in byte 6, and that byte decides where it lands when a bank is read.
// Writing puts bank 0 and the slot number in the location bytes, so a written bank can be read
// back into the same slots.
const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& multiBankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      multiTruss(), multiBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return sysexData(blofeldMultiDump, 0, slot); }),
          .fromMidi = FromMidiFn<BankBody>::basic(multiTruss(), multiBankCount, FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, 1))),
          .initURL = Rsrc::syx("blofeld-multi-bank"),
          .fileDataCount = multiBankFileCount,
          .valid = bankDumpBundle(blofeldMultiDump, multiDumpCount, multiBankCount),
      });
  return truss;
}

// The multi holds only a bank and a sound number for each part. The references built here connect
// those two values to a slot in the sound banks, while the members hold the sounds themselves.
const std::shared_ptr<const FullRefTruss>& fullMultiTruss() {
  static const std::shared_ptr<const FullRefTruss> truss = [] {
    FullRefTruss::AnyTrussMap members{{{perf}, multiTruss()}};
    std::vector<SynthPath> soundBanks;
    // The order matters, because a part's bank byte selects from this list by position: bank 2
    // must be the third entry. The count has to agree with the letters offered by
    // partBankOptions().
    for (int b = 0; b < 8; ++b) soundBanks.push_back({bank, i(b)});
    SynthPathMap<FullRefTruss::Iso> isos;
    std::vector<SynthPath> parts;
    for (int n = 0; n < partCount; ++n) {
      members.push_back({{part, i(n)}, soundTruss()});
      parts.push_back({part, i(n)});
      // Part n's reference is made of its own bank and sound parameters. With bank 1 and sound 4
      // it points at slot 4, counted from 0, of the second sound bank.
      isos.insert_or_assign(SynthPath{part, i(n)}, FullRefTruss::Iso::basic({part, i(n), bank}, {part, i(n), sound}, soundBanks));
    }
    // Each sound goes to the edit buffer of its own part, not to the first.
    const auto toMidi = ToMidiFn<FullRefTruss::Body>::b([](const FullRefTruss::Body& body) {
      MidiMessages out;
      // A member that is absent, or whose body is not plain bytes, is passed over without a
      // message, so an incomplete Full Multi still sends the rest. Only the body reaches this
      // function, so the inner calls get a null editor.
      const auto add = [&out](const SynthPath& path, const ToMidiFn<Bytes>& fn, const FullRefTruss::Body& from) {
        const auto found = from.find(path);
        if (found == from.end()) return;
        const auto* bytes = found->second.get<Bytes>();
        if (!bytes) return;
        const auto messages = fn.call(*bytes, nullptr);
        out.insert(out.end(), messages.begin(), messages.end());
      };
      // The multi goes out ahead of the sounds, in the same edit-buffer form that multiTruss()
      // uses.
      add({perf}, sysexData(blofeldMultiDump, true), body);
      // The location bytes are 7F and the part number, and fullMultiPath() relies on the second of
      // them to find the part again when the data is read.
      for (int n = 0; n < partCount; ++n) add({part, i(n)}, sysexData(blofeldMultiSoundDump, 0x7F, n), body);
      return out;
    });
    return std::make_shared<const FullRefTruss>("Full Multi", members,
                                                FullRefTruss::SortedOptions{
                                                    .refPath = {perf},
                                                    .isos = std::move(isos),
                                                    .sections = {{"Performance", {{perf}}}, {"Parts", parts}},
                                                    .toMidi = toMidi,
                                                    .pathForData = &fullMultiPath,
                                                });
  }();
  return truss;
}

}  // namespace Fennix::Blofeld
