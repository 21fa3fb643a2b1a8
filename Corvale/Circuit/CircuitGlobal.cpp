// The Circuit's own settings: the MIDI channels of Synth 1 and Synth 2, kept by the editor.

#include <memory>

#include "Corvale/Circuit/Circuit.h"
#include "Corvale/Rsrc.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Corvale::Circuit::Global {

using namespace zv;
using namespace zv::sp;

// Holds the two MIDI channels that the editor keeps for the synth parts: the parameter list feeds
// the JSON patch, and the channel lookup reads the same paths back.
const Parms& parms() {
  static const Parms list = [] {
    Parms out;
    for (int part = 0; part < 2; ++part) {
      Parm p = Parm::make(std::nullopt, {sp::channel, i(part)}, part);
      // The added 1 is for display only: macroKnobInput compares the stored number directly with a
      // message's channel.
      p.span = ParmSpan::max(14, 1);
      out.push_back(std::move(p));
    }
    return out;
  }();
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const JSONPatchTruss>("Global", parms().parms(), Rsrc::syx("circuit-global"));
  return truss;
}

EditorValueTransform channel(int part) { return EditorValueTransform::value({global}, {sp::channel, i(part)}, 0); }

}  // namespace Corvale::Circuit::Global
