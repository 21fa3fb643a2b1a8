// The DX200's system settings: which MIDI channel the synth part and each rhythm part listen
// on, the effect gate length and the loop type. A ten-byte block of the rhythm side, sent and
// edited like the pattern blocks.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/DX200/DX200.h"
#include "Omberly/DX200/DX200Pages.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Omberly::DX200 {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int pause = 10;
constexpr int throttle = 100;
constexpr int coalesce = 8;

Parm byteParm(SynthPath path, int b, ParmSpan span) {
  Parm parm = Parm::make(std::nullopt, std::move(path), b);
  parm.span = std::move(span);
  return parm;
}

}  // namespace

const OptionMap& systemChannelOptions() {
  static const OptionMap options = [] {
    OptionMap map;
    for (int k = 0; k < 16; ++k) map.emplace(k, std::to_string(k + 1));
    map.emplace(16, "Off");
    return map;
  }();
  return options;
}

const OptionMap& systemLoopTypeOptions() {
  static const OptionMap options{{0, "Forward"}, {1, "Backward"}};
  return options;
}

const Parms& systemParms() {
  static const Parms parms = [] {
    const ParmSpan channels = ParmSpan::options(systemChannelOptions());
    // One 7-bit byte holds the gate length: values past 127 would not survive the dump or
    // a parameter change.
    return Parms{{
        byteParm({voice, channel}, 0, channels),
        byteParm({rhythm, i(0), channel}, 1, channels),
        byteParm({rhythm, i(1), channel}, 2, channels),
        byteParm({rhythm, i(2), channel}, 3, channels),
        byteParm({fx, gate}, 7, ParmSpan::rng(IntRange{1, 127})),
        byteParm({loop, type}, 9, ParmSpan::options(systemLoopTypeOptions())),
    }};
  }();
  return parms;
}

const SingleTrussRef& systemTruss() {
  static const SingleTrussRef truss = std::make_shared<const SinglePatchTruss>(
      "System", systemParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(9, 18)),
          .toMidi = bulkToMidi(Werk::Model::rhythm, VelkorAddress{0}),
          .initURL = Rsrc::syx("dx200-system"),
          .pack = werkPack(),
          .unpack = werkUnpack(),
          .valid = oneMessageValidity(bulkDumpShape({0x6D, 0x00, 0x0A, 0x00, 0x00, 0x00}, {21})),
      });
  return truss;
}

// GCC 12, inlining the move of the new message builder into the result, takes the members of
// the builder kinds it does not hold for uninitialised memory (the variant moves only the one it
// holds).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::optional<std::pair<ToMidiFn<Bytes>, int>> systemParamToMidi(const SynthPath&, const Parm* parm, int value) {
  if (!parm || !parm->b) return std::nullopt;
  auto count = parm->extra.find(0);
  const Bytes data = count != parm->extra.end() && count->second > 1
                         ? Bytes{static_cast<std::uint8_t>((value >> 7) & 0x7F), static_cast<std::uint8_t>(value & 0x7F)}
                         : Bytes{static_cast<std::uint8_t>(value & 0x7F)};
  const VelkorAddress address{static_cast<std::uint32_t>(*parm->b & 0xFF)};
  return std::pair{paramToMidi(Werk::Model::rhythm, address, data), pause};
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

const MidiTransform& systemMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, Fn::Param::ppv(systemParamToMidi), Fn::Whole::patch(systemTruss()->toMidiFn, pause), std::nullopt));
  return transform;
}

const PatchController& systemController() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {PatchControllerBuilder::panel(
          "channel", {}, 1, false,
          {{Item::knob("Synth Ch", SynthPath{voice, channel}), Item::knob("Rhythm 1 Ch", SynthPath{rhythm, i(0), channel}),
            Item::knob("Rhythm 2 Ch", SynthPath{rhythm, i(1), channel}), Item::knob("Rhythm 3 Ch", SynthPath{rhythm, i(2), channel}),
            Item::knob("FX Gate Length", SynthPath{fx, gate}), Item::switsch("Loop Type", SynthPath{loop, type})}})},
      {}, {PatchControllerConstraint::simpleGrid({{{"channel", 1.0}}})});
  return page;
}

}  // namespace Omberly::DX200
