#pragma once

// The four-operator family's editor pages: the operator pieces every voice page is made of,
// the voice pages of the DX100, DX21, TX81Z and DX11, the performance page and the
// micro-tuning pages. Functions without "()" values build a new description on each call;
// the modules build theirs once. The envelope drawing is shared with the FB-01's pages.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::Op4 {

/// Operator n's full path of a path relative to it: [extra, …] names its ACED parameter
/// ([extra, op, i(n), …]), anything else its VCED one ([voice, op, i(n), …]).
zv::SynthPath opPath(int n, const zv::SynthPath& relative);
std::function<zv::SynthPath(const zv::SynthPath&)> opPath(int n);
std::vector<zv::SynthPath> opPaths(int n, const std::vector<zv::SynthPath>& relative);
/// The rows with operator n's prefix on every plain control's parameter path.
std::vector<std::vector<zv::PatchControllerPanelItem>> opItems(int n, const std::vector<std::vector<zv::PatchControllerPanelItem>>& rows);

/// Operator n's envelope, scaled by its output level, raised by its shift where it has one.
zv::PatchControllerPanelItem envItem(int n);
/// Draws an operator envelope from the display keys [attack], [decay, i(0)], [decay, i(1)],
/// [decay, level], [release], [level] and [shift], each 0-1 (absent: 0).
const zv::PatchControllerDisplay::PathFn& envPathFn();

/// The algorithm diagram over [voice, algo] with `opPage(n)` in operator n's box.
zv::PatchController algoCtrlr(const std::function<zv::PatchController(int)>& opPage);

/// The four operator editors `page(n)` as children "op0" … "op3", and the row they stand in
/// under the diagram and the voice panels.
std::vector<zv::PatchControllerBuilder> operatorChildren(zv::PatchController (*page)(int));
zv::PatchControllerConstraint operatorRow();

/// How a stored detune 0-6 is shown beside a ratio: "", "-3" … "-1", "+1" … "+3".
std::string detuneText(int detune);

namespace MiniOp {
/// The box of operator n in the diagram: its envelope, its number and the label `effect`
/// writes at [osc, mode]; its envelope copies and pastes `paths` under `pasteType`.
zv::PatchController controller(int n, zv::PatchControllerEffect effect, const std::string& pasteType,
                                const std::vector<zv::SynthPath>& paths);
}  // namespace MiniOp

namespace Micro {
/// "C", "C#", … "B", with the octave ("C3" for key 60) when `showOctave`.
std::string keyLabel(int key, bool showOctave);
/// What the Note and Fine controls show for a stored note and fine: a stored fine above 32
/// tunes the next note down.
std::pair<int, int> keyDisplay(int storedNote, int storedFine);
/// What the Note and Fine controls store; the note stays within the instrument's 13-108.
std::pair<int, int> keyChange(int noteShown, int fineShown);
/// Child c of the full page shows key 12 × octave switch + c.
int fullKeyIndex(int switchIndex, int child);
/// One key's Note and Fine, over [i(key)].
zv::PatchController keyController(bool showOctave);
/// The twelve notes of the octave table.
zv::PatchController octaveController();
/// Twelve keys of the 128-key table at a time, chosen by an Octave switch.
zv::PatchController fullController();
}  // namespace Micro

}  // namespace Omberly::Op4

namespace Omberly::DX100::Voice::Controller {
/// What the box's envelope copies: all of an operator's VCED parameters.
const std::vector<zv::SynthPath>& miniOpPaths();
/// A coarse ratio as the shortest text that reads back as the same value ("0.5", "1.0").
std::string ratioText(float ratio);
/// The box's frequency label for a stored coarse and detune ("1.0", "0.5-3").
std::string freqLabel(int coarse, int detune);
zv::PatchController opController(int n);
zv::PatchController miniOpController(int n);
zv::PatchController controller();
}  // namespace Omberly::DX100::Voice::Controller

namespace Omberly::TX81Z::Voice::Controller {
const std::vector<zv::SynthPath>& miniOpPaths();
/// The ratio of coarse × 16 + fine as "%.2f"; "?" past the table.
std::string ratioText(int coarse, int fine);
/// The fixed frequency of coarse, fine and range in hertz as "%.4g".
std::string fixedText(int coarse, int fine, int range);
zv::PatchController opController(int n);
zv::PatchController controller();
namespace MiniOp {
zv::PatchController controller(int n);
}
}  // namespace Omberly::TX81Z::Voice::Controller

namespace Omberly::TX81Z {
/// The bank voices' names the parameter offers (values 0-31) with the presets after them.
zv::PatchControllerConfigParam perfVoiceOptions(const zv::Parm& bankNames, std::span<const std::string_view> presetNames);
zv::PatchController perfPartController(std::span<const std::string_view> presetNames);
zv::PatchController perfController(std::span<const std::string_view> presetNames);
}  // namespace Omberly::TX81Z

namespace Omberly::DX21 {
/// Three rates and three levels under `prefix`, levels around the centre line.
zv::PatchController pitchEnvController(const zv::SynthPath& prefix);
zv::PatchController voiceController();
}  // namespace Omberly::DX21

namespace Omberly::DX11 {
zv::PatchController voiceController();
}  // namespace Omberly::DX11
