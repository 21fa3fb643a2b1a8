// The settings all five CZ models share in the editor: the channel the voice goes out on, and
// "Tune", "Bend" and "Transpose", each sent to the instrument on its own as it changes.

#include <memory>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Gorran/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Gorran::CZ101 {

using namespace zv;
using namespace zv::sp;

namespace {

using CZGlobalFn = MidiTransformFn<JSONPatchTruss>;

Parm czGlobalParm(SynthPath path, std::optional<int> p, std::optional<int> b, ParmSpan span) {
  Parm out;
  out.path = std::move(path);
  out.p = p;
  out.b = b;
  out.span = std::move(span);
  return out;
}

}  // namespace

const Parms& globalParms() {
  // Keys C up to F# are 0-6, B down to G are 65-69.
  static const Parms list{
      czGlobalParm({channel}, std::nullopt, 0, ParmSpan::max(15, 1)),
      czGlobalParm({tune}, 6, std::nullopt, ParmSpan::max(127, -63)),
      czGlobalParm({bend}, std::nullopt, 64, ParmSpan::max(12)),
      czGlobalParm({transpose}, std::nullopt, 65,
                   ParmSpan::options({{69, "G"},
                                      {68, "A\xE2\x99\xAD"},
                                      {67, "A"},
                                      {66, "B\xE2\x99\xAD"},
                                      {65, "B"},
                                      {0, "C"},
                                      {1, "C#"},
                                      {2, "D"},
                                      {3, "E\xE2\x99\xAD"},
                                      {4, "E"},
                                      {5, "F"},
                                      {6, "F#"}})),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& globalTruss() {
  // A new module starts in tune: read as nothing, "Tune" would show its lowest, and the first
  // step of its knob would send the instrument one above that.
  static const auto truss = std::make_shared<const JSONPatchTruss>("cz101.global", globalParms().parms(), Rsrc::syx("cz101-global"));
  return truss;
}

TimedMessages globalParamMessages(const AnySynthEditor& editor, const Parm* parm, int value) {
  if (!parm) return std::nullopt;
  const int n = editor.basicChannel();
  if (parm->p && *parm->p >= 1) {
    return std::vector<std::pair<MidiMessage, int>>{
        {MidiMessage::cc(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(*parm->p), static_cast<std::uint8_t>(value)), 0}};
  }
  if (parm->b && *parm->b >= 1) {
    const Bytes bytes{
        0xF0, 0x44, 0x00, 0x00, static_cast<std::uint8_t>(0x70 + n), static_cast<std::uint8_t>(*parm->b), static_cast<std::uint8_t>(value),
        0xF7};
    return std::vector<std::pair<MidiMessage, int>>{{MidiMessage::sysex(bytes), 0}};
  }
  return std::nullopt;
}

const MidiTransform& globalTransform() {
  static const auto transform = MidiTransform::json(
      100, CZGlobalFn::patch(8,
                             CZGlobalFn::Param{[](const AnySynthEditor& editor, const JsonBody&, const SynthPath&, const Parm* parm,
                                                  int value) { return globalParamMessages(editor, parm, value); }},
                             // No whole function: loading, replacing or pushing the settings
                             // sends nothing, for the instrument takes them one at a time.
                             CZGlobalFn::Whole{}));
  return transform;
}

const PatchController& globalController() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false,
                                    {{Item::knob("MIDI Channel", SynthPath{channel}), Item::knob("Tune", SynthPath{tune})},
                                     {Item::knob("Bend", SynthPath{bend}), Item::select("Transpose", SynthPath{transpose})}})});
  return page;
}

}  // namespace Gorran::CZ101
