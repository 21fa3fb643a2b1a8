// The preset map both models share: which preset each of the 128 program changes selects, as
// one 262-byte message, an entry edited as its own parameter message.

#include <memory>
#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Sablo::Proteus1::Map {

using namespace zv;
using namespace zv::sp;

namespace {

// The lambda is called on the spot, so the row is a compile-time constant. It has no path, since
// the repeat in parms() adds the entry's index. The limit 191 is the last of the 192 preset
// numbers.
constexpr ParmRecord proteusMapEntry[] = {[] {
  ParmRecord r;
  r.p = firstParm;
  r.span = maxRecord(191);
  return r;
}()};

}  // namespace

const Parms& parms() {
  // Entry n gets the path i(n) and the number firstParm + n, which is what the packing works from.
  static const Parms list = Parms::prefix({}, Repeat{.count = entryCount, .bx = 0, .px = 1}, parmsFromRecords(proteusMapEntry));
  return list;
}

const ToMidiFn<Bytes>& toMidi() {
  // The command byte is put in front of the body before the wrapping, so it ends up inside the
  // message, directly ahead of the first entry.
  static const ToMidiFn<Bytes> fn = ToMidiFn<Bytes>::bt((ByteTransform::const_({dumpCommand}) + ByteTransform::ident()) >>
                                                        Proteus::sysexWrapBytes());
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  // Skips the five bytes before the body, the command being the last of them. With two bytes for
  // each of 128 entries, 5 + 256 + 1 closing byte makes the 262.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytes(5, bodyCount));
  return fn;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  // The map is a single message, so the total length and the frame length are both dumpSize,
  // unlike the global settings with their many short frames.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Map", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(),
          .initURL = Rsrc::syx("proteus1-map"),
          .pack = Proteus::packByNumber(firstParm),
          .unpack = Proteus::unpackByNumber(firstParm),
          .valid = Proteus::framedValidity({dumpSize}, {Proteus::frameShape(dumpCommand, dumpSize)}),
      });
  return truss;
}

const MidiTransform& midiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      100, Fn::patch(8, Fn::Param::ppv(&Proteus::paramValueChange), Fn::Whole::patch(toMidi(), 10)));
  return transform;
}

PatchController Controller::controller() {
  using Item = PatchControllerPanelItem;
  using Builder = PatchControllerBuilder;
  // The product must equal entryCount: 8 * 16 = 128. A larger grid would make knobs for entries
  // that don't exist.
  constexpr int rows = 8, perRow = 16;
  PatchController::Builders builders;
  std::vector<std::vector<LayoutKeyWeight>> grid;
  for (int r = 0; r < rows; ++r) {
    std::vector<Item> knobs;
    for (int j = 0; j < perRow; ++j) {
      // Entries run along the rows, so r = 2 and j = 5 give 16 * 2 + 5 = 37. Label and path both
      // count from 0.
      const int entry = perRow * r + j;
      knobs.push_back(Item::knob(std::to_string(entry), SynthPath{i(entry)}));
    }
    // The same id names the panel and its grid cell, so the two lists have to be filled together.
    const std::string id = "row" + std::to_string(r);
    builders.push_back(Builder::panel(id, {}, std::nullopt, false, {knobs}));
    grid.push_back({{id, 1}});
  }
  return PatchController::patch(std::nullopt, 1, std::nullopt, std::move(builders), {}, {PatchControllerConstraint::simpleGrid(grid)});
}

}  // namespace Sablo::Proteus1::Map
