// The microQ multi: 16 parts, each playing a sound of the banks on its own channel, key and
// velocity range, in a 384-byte body carried by a 393-byte dump; the bank of 100 multis; and the
// messages an edit sends.

#include <memory>
#include <string_view>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using MultiFn = MidiTransformFn<SinglePatchTruss>;
using MultiTextCheck = Miso::SwitcherCheck<std::string>;

// Marks a whole multi and is used for edit buffer, bank and file dumps alike, as well as for
// checking received ones. The next constant marks the change of a single byte.
constexpr std::uint8_t multiDump = 0x11;
constexpr std::uint8_t multiParam = 0x21;
// The name takes bytes 16 to 31 of the body and ends right before the first part at 32.
constexpr int multiNameStart = 16;
constexpr int multiPause = 10;
constexpr int multiBankPause = 100;

// The stored value for "D" is 4, not 3, so the values are spelled out here instead of following
// from the position, as they do in the two lists below.
constexpr OptionRecord soundBankOptions[] = {{0, "A"}, {1, "B"}, {2, "C"}, {4, "D"}};
constexpr std::string_view partOutOptions[] = {"Main", "Sub1", "Sub2", "FX1", "FX2", "FX3", "FX4", "Aux"};
constexpr std::string_view partRxOptions[] = {"Off", "Midi"};

// clang-format off
constexpr ParmRecord multiCommonRows[] = {
    byteParm({volume}, 0, rngRecord(1, 127)),
    byteParm({ctrl, i(0)}, 1, isoSRecord(&ctrlIso, 121)),
    byteParm({ctrl, i(1)}, 2, isoSRecord(&ctrlIso, 121)),
    byteParm({ctrl, i(2)}, 3, isoSRecord(&ctrlIso, 121)),
    byteParm({ctrl, i(3)}, 4, isoSRecord(&ctrlIso, 121)),
};

// Part 1; the others lie 22 bytes further each. Choosing a part's sound (bank, number) is taken
// only with the whole multi: the number -1 says so.
constexpr ParmRecord partRows[] = {
    byteParm({bank}, 32, optsRecord(soundBankOptions), -1),
    byteParm({number}, 33, maxRecord(99, 1), -1),
    byteParm({channel}, 34, isoSRecord(&partChannelIso, 17)),
    byteParm({volume}, 35),
    byteParm({transpose}, 36, rngRecord(16, 112, -64)),
    byteParm({detune}, 37, maxRecord(127, -64)),
    byteParm({out}, 38, optsRecord(partOutOptions)),
    byteParm({on}, 39, optsRecord(partRxOptions)),
    byteParm({pan}, 40, maxRecord(127, -64)),
    byteParm({velo, lo}, 44, rngRecord(1, 127)),
    byteParm({velo, hi}, 45, rngRecord(1, 127)),
    byteParm({key, lo}, 46, isoSRecord(&keyNameIso, 127)),
    byteParm({key, hi}, 47, isoSRecord(&keyNameIso, 127)),
};
// clang-format on

const ToMidiFn<Bytes>& multiToMidi() {
  // The location bytes 0x20 0x00 are the ones editorTruss uses to fetch the multi being played.
  // Bank slots use other location bytes, in multiBankTruss and multiBankTransform.
  static const ToMidiFn<Bytes> fn = dumpMsg(multiDump, 0x20, 0x00);
  return fn;
}

}  // namespace

// Controllers 0 to 120 read as their number; 121, the top of the range in the rows, reads
// "Global".
const Iso<float, std::string>& ctrlIso() {
  static const auto iso = Miso::switcher({MultiTextCheck::int_(121, "Global")}, Miso::str("%g"));
  return iso;
}

// The two special values push the channels up by one: 2 reads "1" and 17 reads "16". Subtracting 1
// applies only to the fallback, so 0 and 1 keep their texts.
const Iso<float, std::string>& partChannelIso() {
  static const auto iso = Miso::switcher({MultiTextCheck::int_(0, "Global"), MultiTextCheck::int_(1, "Omni")},
                                         Miso::a(-1) >> Miso::str("%g"));
  return iso;
}

// Names the lowest note C-2, so a stored 60, five octaves up, reads as C3.
const Iso<float, std::string>& keyNameIso() {
  static const auto iso = Miso::noteName("C-2");
  return iso;
}

// Repeats the rows with a stride of 22 bytes. The bank of the last part lies at 32 + 15 * 22 = 362
// and its upper key at 377, inside the 384-byte body. The paths become {part, n, ...} with n from
// 0 to 15.
const Parms& multiPartParms() {
  static const Parms list = Parms::prefix({part}, Repeat{.count = 16, .bx = 22}, parmsFromRecords(partRows));
  return list;
}

// Puts the settings common to the whole multi in front of those of the parts. The name is not
// among the parameters; multiTruss reads it separately.
const Parms& multiParms() {
  static const Parms list = parmsFromRecords(multiCommonRows) << multiPartParms();
  return list;
}

namespace {

// Chooses bank and number together, because the valid numbers depend on the bank. Drawn
// independently, a part could point past the 20 drum maps.
SynthPathInts randomMultiSounds() {
  // A part plays a sound of one of the three sound banks, or one of the 20 drum maps as bank
  // "D": its number stays among those the chosen bank has.
  SynthPathInts out;
  for (int n = 0; n < 16; ++n) {
    // Yields a stored value, one of 0, 1, 2 and 4, not a position in the list. The comparison with
    // 4 below depends on that.
    const int bankValue = optsRecord(soundBankOptions).span().randomize();
    out.set({part, i(n), bank}, bankValue);
    // The number is stored from 0 and displayed from 1, so a drum map drawn as 19 reads as 20.
    out.set({part, i(n), number}, static_cast<int>(randomUniform(bankValue == 4 ? drumBankCount : soundBankCount)));
  }
  return out;
}

}  // namespace

// The body starts at 7, two bytes later than in the global dump, because of the two location
// bytes; 7 + 384 + 2 makes 393. The name range 16 to 32 excludes its end, whereas bytesRange
// includes it and so needs the - 1.
const std::shared_ptr<const SinglePatchTruss>& multiTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Multi", multiParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(7, 7 + multiBodyCount - 1)),
          .toMidi = multiToMidi(),
          .name = NamePackIso::basic({multiNameStart, multiNameStart + 16}),
          .initURL = Rsrc::syx("microq-multi"),
          .valid = dumpBundle(multiDump, multiDumpCount, 1),
          .randomize = Randomizer::all(&randomMultiSounds),
      });
  return truss;
}

// Byte 6 of a dump is the second location byte and holds the slot, which is how a received multi
// finds its place in the bank. The dumps written here carry 0x40 before the slot, while those that
// multiBankTransform sends carry 0x00.
const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& multiBankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      multiTruss(), multiBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return dumpMsg(multiDump, 0x40, slot); }),
          .fromMidi = FromMidiFn<BankBody>::basic(multiTruss(), multiBankCount, FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, 1))),
          .initURL = Rsrc::syx("microq-multi-bank"),
          .valid = bankDumpBundle(multiDump, multiDumpCount, multiBankCount),
      });
  return truss;
}

const MidiTransform& multiTransform() {
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> nameBytes;
    // Renaming sends one parameter message for each of the 16 characters, to bytes 16 to 31, so
    // the rest of the multi need not be sent again.
    for (int k = 0; k < 16; ++k) nameBytes.push_back(paramMsg({multiParam}, multiNameStart + k));
    return MidiTransform::single(
        30, MultiFn::patch(8, MultiFn::Param::ppv(paramChange({multiParam}, multiToMidi())),
                           MultiFn::Whole::patch(multiToMidi(), multiPause), MultiFn::Name::nameParms(std::move(nameBytes), multiPause)));
  }();
  return transform;
}

// Sends a stored multi to its own slot, under the same location byte 0x00 that the bank fetch in
// editorTruss asks for, with the longer multiBankPause after each one.
const MidiTransform& multiBankTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, MultiFn::bank(MultiFn::BankPatch::location([](int slot) { return dumpMsg(multiDump, 0x00, slot); }, multiBankPause)));
  return transform;
}

}  // namespace Fennix::MicroQ
