// The preset map: which preset of which ROM each of the 128 program changes selects, fetched
// and sent whole, and its page of four switchable pages of 32 programs.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/P2K/P2KOptionRecords.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Sablo::P2K::Map {

using namespace zv;

namespace {

// The same value goes out beside dumpToMidi() in both branches of patchTransform(), so one edit
// and a whole send are treated alike.
constexpr int p2kMapPause = 10;
// Programs on one page: the 8 by 4 names that page() lays out, and the step between the first
// programs 0, 32, 64 and 96 given to it. Those places and the switcher's labels spell their
// numbers out, so a change here must be carried to them.
constexpr int p2kMapPageSize = 32;

}  // namespace

const Parms& parms() {
  static const Parms list = [] {
    // The body holds the presets of all programs first and their ROMs after them, two places each.
    // Program 5 has its preset at 2 * 5 = 10 and its ROM at 256 + 10 = 266. The preset's range
    // starts at offValue so that "Off" can be held too.
    const Parms entry{
        Parm::make(std::nullopt, {sp::preset}, 0, std::nullopt, std::nullopt, {}, std::nullopt,
                   ParmSpan::rng(IntRange{offValue, presetMax})),
        Parm::make(std::nullopt, {sp::bank}, programCount * 2, std::nullopt, std::nullopt, {}, std::nullopt, romRecord.span()),
    };
    return Parms::prefix({sp::pgm}, Repeat{programCount, 2, std::nullopt, std::nullopt, std::nullopt}, entry);
  }();
  return list;
}

const ToMidiFn<Bytes>& dumpToMidi() {
  // The command byte and the whole body are joined before the wrapping, which therefore encloses
  // both.
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt(
      (ByteTransform::const_({Cmd::mapDump}) + ByteTransform::bytesRange(0, bodyCount - 1)) >> sysexWrapBytes());
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  // What follows 16 in the map dump up to its F7, zeros where it ends: a short map must not
  // take its F7 for a preset number.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    const MidiMessage* dump = firstMessage(Cmd::mapDump, std::nullopt, messages);
    Bytes body = dump ? payload(*dump, 1) : Bytes{};
    // The resize works both ways: a longer payload is cut, and a shorter one, or the empty one
    // left when no map dump is found, is filled up with zeros. The result has the length that
    // dumpToMidi() reads.
    body.resize(bodyCount, 0);
    return body;
  });
  return fn;
}

SynthPathInts randomValues() {
  // A preset the program's ROM has, or "Off": the page lists no other for that ROM.
  SynthPathInts out;
  for (int p = 0; p < programCount; ++p) {
    // The ROM is drawn first, since the number of presets to draw from depends on it. One extra
    // draw stands for "Off": with 512 presets there are 513 draws, 0 to 512, which an offValue of
    // -1 shifts to -1 to 511.
    const int rom = romRecord.span().randomize();
    out.set({sp::pgm, sp::i(p), sp::bank}, rom);
    out.set({sp::pgm, sp::i(p), sp::preset},
            static_cast<int>(randomUniform(static_cast<std::uint32_t>(Names::presetCount(rom) + 1))) + offValue);
  }
  return out;
}

const TrussRef& patchTruss() {
  // The valid bundle asks for exactly one map dump of dumpCount bytes, which is stricter than
  // fromMidi(), where a short body is padded.
  static const TrussRef truss = std::make_shared<const SinglePatchTruss>(
      "Preset Map", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = dumpToMidi(),
          .initURL = Rsrc::syx("proteus2000-map"),
          .pack = packFn(),
          .unpack = unpackFn(),
          .valid = validBundleWithShape(ValidBundle::size(dumpCount),
                                        {.kinds = {messageShape(Cmd::mapDump, {dumpCount})}, .messageCounts = {1}}),
          .randomize = Randomizer::all(&randomValues),
      });
  return truss;
}

const MidiTransform& patchTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform t = MidiTransform::single(100,
                                                       Fn::patch(programCount, Fn::Param::ppv([](const SynthPath&, const Parm*, int) {
                                                                   // The lambda ignores which parameter changed and its
                                                                   // value: an edit to one program sends the entire
                                                                   // map.
                                                                   return std::make_optional(std::make_pair(dumpToMidi(), p2kMapPause));
                                                                 }),
                                                                 Fn::Whole::patch(dumpToMidi(), p2kMapPause)));
  return t;
}

namespace Controller {

const PatchController& programController() {
  using Item = PatchControllerPanelItem;
  // One panel serves any program: its paths are relative to the program index in the prefix. The
  // last argument of the preset effect puts "Off" in the menu, as the range in parms() and
  // randomValues() allow it.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({sp::pgm}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid({{Item::select("Preset", SynthPath{sp::preset}), Item::select("ROM", SynthPath{sp::bank})}})},
      {PatchControllerEffect::indexChange([](int p) {
         // The index is the program number itself, page offset included, so the sixth panel of the
         // second page reads "Pgm 37".
         return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({sp::preset}, "Pgm " + std::to_string(p))};
       }),
       presetNameOptionsEffect({sp::preset}, {sp::bank}, true)});
  return page;
}

PatchController page(int first) {
  std::vector<PatchControllerConstraint::GridRow> rows;
  for (int r = 0; r < 8; ++r) {
    PatchControllerConstraint::GridRow row;
    // The names restart at "pgm0" on each page and must match the prefix and count given to the
    // children below. Row 2, column 3 is "pgm11", which shows program 64 + 11 = 75 on the page
    // that starts at 64.
    for (int c = 0; c < 4; ++c) row.row.push_back({"pgm" + std::to_string(4 * r + c), 1});
    rows.push_back(std::move(row));
  }
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::children(p2kMapPageSize, "pgm", 1, false, programController(), [first](int, int k) { return first + k; })},
      {}, {PatchControllerConstraint::grid(std::move(rows))});
}

const PatchController& controller() {
  // Labels and controllers are matched by position, so both lists must keep the same order.
  static const PatchController paged = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::switcher(std::nullopt, {"Pgm 0–31", "Pgm 32–63", "Pgm 64–95", "Pgm 96–127"}, std::nullopt, 1)}, {},
      {PatchControllerConstraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 8}})},
      PatchControllerPageSetup::controllers({page(0), page(32), page(64), page(96)}));
  return paged;
}

}  // namespace Controller

}  // namespace Sablo::P2K::Map
