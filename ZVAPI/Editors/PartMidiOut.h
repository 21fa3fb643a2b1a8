#pragma once

#include <memory>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"

namespace zv {

/// How one part of a multi patch reaches an instrument that stores each part on its own: its
/// values one by one, or its own dump.
struct PartMidiOut {
  SynthPath path;
  std::shared_ptr<const SinglePatchTruss> truss;
  MidiTransformFn<SinglePatchTruss>::Param param;
  MidiTransformFn<SinglePatchTruss>::Whole dump;
};

/// The parameter changes of such a multi patch, part by part in list order: a part that gets
/// `coalesce` values or more at once goes out as its own dump, the others value by value, so
/// that a change of one part never rewrites the parts it left alone.
MidiTransformFn<MultiPatchTruss>::Params partParams(std::vector<PartMidiOut> parts, int coalesce);

}  // namespace zv
