#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Modules/MidiMapSetup.h"

// What flows down an editor page's controllers: the patch state as the page sees it, and the
// module's MIDI maps. Snapshots are shared and never changed after they are made, so that
// handing one state to every controller of a page copies no tables.

namespace zv {

class ViewController;

struct PatchEditorState {
  std::shared_ptr<const PatchControllerState> ctrlState;
  std::shared_ptr<const MidiMapSetupState> midiMapSetup;

  /// `initialize`, no prefix, nothing known yet; no maps, not enabled.
  static PatchEditorState initial();
  const PatchControllerState& ctrl() const { return *ctrlState; }
};

struct PatchEditorEvent {
  struct MidiMapChanged {
    MidiMapSetup::Event event;
  };
  struct Initialized {};
  struct CtrlStateChanged {};
  using Kind = std::variant<MidiMapChanged, Initialized, CtrlStateChanged>;
  Kind kind = Initialized{};
  PatchEditorEvent(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchEditorEvent);

  static PatchEditorEvent midiMapChanged(MidiMapSetup::Event event);
  static PatchEditorEvent initialized();
  static PatchEditorEvent ctrlStateChanged();
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(kind);
  }
};

using PatchEditorFlowValue = std::pair<PatchEditorState, PatchEditorEvent>;
using PatchEditorFlow = Observable<PatchEditorFlowValue>;

/// A controller fed by a patch-state flow.
class NuRxPatchController {
 public:
  virtual ~NuRxPatchController() = default;
  /// The parameter paths this controller and its children edit, relative to its parent.
  virtual std::vector<SynthPath> controlledPaths() const = 0;
  /// Joins the parent's flow; answers the flow for the children (none without a parent flow).
  virtual std::optional<PatchEditorFlow> connect(const std::optional<PatchEditorFlow>& parentFlow) = 0;
};

/// Connects the controller, then every present and future child that takes a flow, with the
/// flow the controller hands down (the child block "rxPatch").
void addRxPatchChild(NuRxPatchController& controller, const std::optional<PatchEditorFlow>& flow);

/// A controller that shows the window's MIDI-learn mode.
class MidiLearnController {
 public:
  virtual ~MidiLearnController() = default;
  virtual void subscribeToMidiLearn(const Observable<bool>& learn) = 0;
};

/// Hands the learn stream to every present and future child that shows it (child block
/// "midiLearn").
void passMidiLearnToChildren(ViewController& controller, const Observable<bool>& learn);

}  // namespace zv
