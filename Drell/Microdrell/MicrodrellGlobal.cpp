// The microDrell's global settings: 200 bytes carried packed in one 235-byte dump and always sent
// whole, with the controller number of each control slot, and their page.

#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Microdrell::Global {

using namespace zv;
using namespace zv::sp;

namespace {

using MdgFn = MidiTransformFn<SinglePatchTruss>;
using MdgItem = PatchControllerPanelItem;

constexpr std::string_view mdgPostTexts[] = {"Post KBD", "Pre TG"};
constexpr std::string_view mdgCurveTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "Const"};
constexpr std::string_view mdgClockTexts[] = {"Int", "Ext", "Auto"};
// The position of "Const" in mdgCurveTexts, counted from 0, which is also the stored value; the
// page tests against it, so a curve added before "Const" moves this number.
constexpr int mdgConstCurve = 8;

constexpr SpanRecord mdgSwitch = maxRecord(1);

// Bits lo to hi lie within byte b, both ends included, so settings can share a byte: local is bit
// 2 and protect bit 0 of byte 5.
constexpr ParmRecord mdgRecord(PathRecord path, int b, int lo, int hi, SpanRecord span, PackRecord pack = {}) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.bitLo = lo;
  r.bitHi = hi;
  r.span = span;
  r.pack = pack;
  return r;
}

// For the two rows whose ranges go below zero, tune and transpose; the others keep the default,
// empty pack.
constexpr PackRecord mdgSigned() {
  PackRecord r;
  r.kind = PackRecord::Kind::signed_;
  return r;
}

// Gives the constexpr table a function address to hold, because the Iso itself is a static created
// at run time.
const Iso<float, float>& mdgTuneIso() { return tuneIso(); }

/// -100 ... 100, shown as the pitch of A in Hz (430.0 ... 450.0).
constexpr SpanRecord mdgTuneSpan() {
  SpanRecord s = isoFRecord(&mdgTuneIso, 100);
  // isoFRecord is handed 100 alone, so the lower end is set here to let the value run to both
  // sides of 440 Hz.
  s.lo = -100;
  return s;
}

// clang-format off
constexpr ParmRecord mdgRows[] = {
    mdgRecord({tune}, 0, 0, 7, mdgTuneSpan(), mdgSigned()),
    mdgRecord({transpose}, 1, 0, 7, rngRecord(-12, 12), mdgSigned()),
    mdgRecord({post}, 2, 0, 0, optsRecord(mdgPostTexts)),
    mdgRecord({velo}, 3, 0, 7, rngRecord(1, 127)),
    mdgRecord({velo, curve}, 4, 0, 7, optsRecord(mdgCurveTexts)),
    mdgRecord({local}, 5, 2, 2, mdgSwitch),
    mdgRecord({protect}, 5, 0, 0, mdgSwitch),
    mdgRecord({sp::clock}, 8, 0, 1, optsRecord(mdgClockTexts)),
    mdgRecord({channel}, 9, 0, 3, maxRecord(15, 1)),
    mdgRecord({sp::sync, ctrl}, 10, 0, 7, SpanRecord{}),
    mdgRecord({timbre, ctrl}, 11, 0, 7, SpanRecord{}),
    mdgRecord({sysex, on}, 16, 7, 7, mdgSwitch),
    mdgRecord({bend, on}, 17, 6, 6, mdgSwitch),
    mdgRecord({ctrl, on}, 17, 2, 2, mdgSwitch),
    mdgRecord({pgmChange, on}, 17, 0, 0, mdgSwitch),
};
// clang-format on

}  // namespace

// The stored value times 0.1, plus 440: 0 gives 440.0, 25 gives 442.5 and -100 gives 430.0.
const Iso<float, float>& tuneIso() {
  static const Iso<float, float> iso = Miso::m(0.1f) >> Miso::a(440);
  return iso;
}

// The control slots take one byte each from byte 18 on, under ctrl and the slot number, so slot 12
// is byte 30.
const Parms& parms() {
  static const Parms list = parmsFromRecords(mdgRows) << Parms::prefix(
                                {ctrl}, Repeat{.count = controlSlotCount, .bx = 1},
                                Parms{Parm::make(std::nullopt, {}, 18, std::nullopt, IntRange{0, 7}, {}, std::nullopt, ParmSpan::rng())});
  return list;
}

// The 0x51 goes in front of the packed bytes and is not packed itself. The 200 bytes become 229,
// one more for each started group of seven (28 full groups and one of four), and the framing makes
// that 235.
const ToMidiFn<Bytes>& dump() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x51}), ByteTransform::pack78()}) >> sysexHeader();
  return fn;
}

// fromMidi undoes dump(): bytes 5 to 233 are the 229 packed ones, without the five bytes before
// them and the closing one. Both offsets depend on the framing and on the size of the settings.
const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::pipe({ByteTransform::bytesRange(5, 233), ByteTransform::unpack87()})),
          .toMidi = dump(),
          .initURL = Rsrc::syx("microdrell-global"),
          .valid = oneMessageValidity(messageShape({0x58, 0x51}, {dumpCount})),
      });
  return truss;
}

const MidiTransform& midiTransform() {
  static const MidiTransform transform = MidiTransform::single(1000, MdgFn::patch(8, std::nullopt, MdgFn::Whole::patch(dump(), 10)));
  return transform;
}

// The page has no control for sync/ctrl, timbre/ctrl, sysex/on or the control slots, yet their
// values go out with each edit made here, because the dump is sent whole.
const PatchController& controller() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {PatchControllerBuilder::grid(
          std::nullopt, std::nullopt, false,
          {
              {MdgItem::knob("Tune", SynthPath{tune}), MdgItem::knob("Transpose", SynthPath{transpose}),
               MdgItem::switsch("Position", SynthPath{post}), MdgItem::knob("Velo Curve", SynthPath{velo, curve}),
               MdgItem::knob("Velo", SynthPath{velo}), MdgItem::checkbox("Protect", SynthPath{protect})},
              {MdgItem::checkbox("Local", SynthPath{local}), MdgItem::knob("MIDI Chan", SynthPath{channel}),
               MdgItem::switsch("Clock", SynthPath{sp::clock}), MdgItem::checkbox("Bend", SynthPath{bend, on}),
               MdgItem::checkbox("CC", SynthPath{ctrl, on}), MdgItem::checkbox("Pgm Ch", SynthPath{pgmChange, on})},
          })},
      {// The fixed velocity is only used by the "Const" curve.
       PatchControllerEffect::patchChange(SynthPath{velo, curve}, PatchControllerEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                            return {PatchControllerAttrChange::hideItem(v != mdgConstCurve, SynthPath{velo})};
                                          }))});
  return page;
}

}  // namespace Drell::Microdrell::Global
