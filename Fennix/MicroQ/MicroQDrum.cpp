// The microQ drum map: 32 instruments (sound, output, pan, key, transposition, volume), two
// effects and an arpeggiator in a 384-byte body carried by a 393-byte dump; the bank of 20; and
// its edits, which always send the whole drum map.

#include <memory>
#include <string>
#include <string_view>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Fennix::MicroQ {

using namespace zv;
using namespace zv::sp;

namespace {

using DrumFn = MidiTransformFn<SinglePatchTruss>;

constexpr std::uint8_t drumDump = 0x12;
constexpr int drumNameStart = 368;
constexpr int drumPause = 10;

constexpr std::string_view drumBankNames[] = {"A", "B", "C"};
constexpr std::string_view drumOutNames[] = {"Main", "Sub1", "Sub2"};

// Instrument 1; the others lie 9 bytes further each. Bytes 7 and 8 carry nothing.
constexpr ParmRecord drumInstrumentRows[] = {
    byteParm({bank}, 0, optsRecord(drumBankNames)),
    byteParm({number}, 1, maxRecord(99, 1)),
    byteParm({out}, 2, optsRecord(drumOutNames)),
    byteParm({pan}, 3, maxRecord(127, -64)),
    byteParm({key}, 4, isoSRecord(&keyNameIso, 127)),
    byteParm({transpose}, 5, rngRecord(4, 124, -64)),
    byteParm({volume}, 6, maxRecord(127)),
};

const ToMidiFn<Bytes>& drumToMidi() {
  static const ToMidiFn<Bytes> fn = dumpMsg(drumDump, 0x20, 0x00);
  return fn;
}

}  // namespace

const OptionMap& drumKeyOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    for (int k = 0; k < 32; ++k) m[k] = std::to_string(k + 1);
    return m;
  }();
  return map;
}

const Parms& drumParms() {
  static const Parms list = Parms::prefix({part}, Repeat{.count = 32, .bx = 9}, parmsFromRecords(drumInstrumentRows))
                            << fxParms(0, 288) << fxParms(1, 288) << arpParms(320);
  return list;
}

namespace {

// As a random sound does, a random drum map keeps the effects it has: their slots mean what the
// effect type makes of them, and a slot drawn over its own span shows none of it.
SynthPathInts drumRandomValues() {
  SynthPathInts out;
  for (const auto& parm : drumParms()) {
    if (!parm.path.starts(SynthPath{fx})) out.set(parm.path, parm.span.randomize());
  }
  return out;
}

}  // namespace

const std::shared_ptr<const SinglePatchTruss>& drumTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Drum", drumParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(7, 7 + drumBodyCount - 1)),
          .toMidi = drumToMidi(),
          .name = NamePackIso::basic({drumNameStart, drumNameStart + 16}),
          .initURL = Rsrc::syx("microq-drum"),
          .valid = dumpBundle(drumDump, drumDumpCount, 1),
          .randomize = Randomizer::custom(drumRandomValues),
      });
  return truss;
}

const std::shared_ptr<const SomeBankTruss<SinglePatchTruss>>& drumBankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(
      drumTruss(), drumBankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int slot) { return dumpMsg(drumDump, 0x40, slot); }),
          .fromMidi = FromMidiFn<BankBody>::basic(drumTruss(), drumBankCount, FromMidiFn<Bytes>::bt(ByteTransform::bytes(6, 1))),
          .initURL = Rsrc::syx("microq-drum-bank"),
          .valid = bankDumpBundle(drumDump, drumDumpCount, drumBankCount),
      });
  return truss;
}

const MidiTransform& drumTransform() {
  // The instrument takes no single drum map value: without a parameter function every change,
  // a rename too, sends the whole map.
  static const MidiTransform transform = MidiTransform::single(
      30, DrumFn::patch(8, std::nullopt, DrumFn::Whole::patch(drumToMidi(), drumPause)));
  return transform;
}

const MidiTransform& drumBankTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, DrumFn::bank(DrumFn::BankPatch::location([](int slot) { return dumpMsg(drumDump, 0x00, slot); }, drumPause)));
  return transform;
}

}  // namespace Fennix::MicroQ
