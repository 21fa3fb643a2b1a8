#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

class FullRefTruss;

using TrussList = std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>;

/// What an editor needs to run one module, apart from the per-path lists.
struct EditorTrussCore {
  EditorTrussCore(std::string displayId, const TrussList& trusses);

  const std::string& displayId() const { return displayId_; }
  /// Every truss that is not made of other trusses.
  const SynthPathMap<std::shared_ptr<const SysexTruss>>& sysexMap() const { return sysexMap_; }
  /// Every truss made of other trusses (backups, full-reference objects).
  const SynthPathMap<std::shared_ptr<const MultiSysexTruss>>& compositeMap() const { return compositeMap_; }
  const SynthPathMap<std::shared_ptr<const SysexTruss>>& trussMap() const { return trussMap_; }
  const std::vector<SynthPath>& paths() const { return paths_; }

  int compositeSendWaitInterval = 0;
  int compositeFetchWaitInterval = 0;
  SynthPathMap<FetchTransform> fetchTransforms;
  SynthPathMap<MidiChannelTransform> midiChannels;
  std::vector<std::pair<SynthPath, ParamOutTransform>> extraParamsOuts;
  SynthPathMap<MemSlot::Transform> slotTransforms;
  std::vector<EditorCommandEffect> commandEffects;
  SynthPathMap<EditorPathTransform> pathTransforms;
  SynthPathMap<SynthPathMap<int>> extraValues;
  /// Of the extra values, those that are edits of the patch beside them, kept out of it only
  /// because it has no byte for them (an operator's switch): a change of one is undone and redone
  /// with the patch's values. The others (a page's edit mode, the pattern on show) take no step.
  SynthPathMap<std::vector<SynthPath>> undoableExtraValues;

 private:
  std::string displayId_;
  SynthPathMap<std::shared_ptr<const SysexTruss>> sysexMap_;
  SynthPathMap<std::shared_ptr<const MultiSysexTruss>> compositeMap_;
  SynthPathMap<std::shared_ptr<const SysexTruss>> trussMap_;
  std::vector<SynthPath> paths_;
};

/// The description of a module's editor: its trusses by path and how each path is edited,
/// sent, fetched and addressed.
class EditorTruss {
 public:
  virtual ~EditorTruss() = default;
  virtual const EditorTrussCore& core() const = 0;
  virtual EditorTrussCore& core() = 0;
  virtual const std::vector<std::pair<SynthPath, MidiTransform>>& midiOuts() const = 0;
  virtual const std::vector<std::pair<SynthPath, PatchPartTransform>>& patchParts() const = 0;
  virtual const EditorCommands& setupCommands() const = 0;
  virtual const std::vector<MidiInEffect>& midiInEffects() const = 0;

  const std::string& displayId() const { return core().displayId(); }
  const SynthPathMap<std::shared_ptr<const SysexTruss>>& sysexMap() const { return core().sysexMap(); }
  const std::vector<SynthPath>& paths() const { return core().paths(); }
  const SynthPathMap<std::shared_ptr<const MultiSysexTruss>>& compositeMap() const { return core().compositeMap(); }
  int& compositeSendWaitInterval() { return core().compositeSendWaitInterval; }
  int compositeSendWaitInterval() const { return core().compositeSendWaitInterval; }
  int& compositeFetchWaitInterval() { return core().compositeFetchWaitInterval; }
  int compositeFetchWaitInterval() const { return core().compositeFetchWaitInterval; }
  SynthPathMap<FetchTransform>& fetchTransforms() { return core().fetchTransforms; }
  const SynthPathMap<FetchTransform>& fetchTransforms() const { return core().fetchTransforms; }
  SynthPathMap<MidiChannelTransform>& midiChannels() { return core().midiChannels; }
  const SynthPathMap<MidiChannelTransform>& midiChannels() const { return core().midiChannels; }
  std::vector<std::pair<SynthPath, ParamOutTransform>>& extraParamOuts() { return core().extraParamsOuts; }
  const std::vector<std::pair<SynthPath, ParamOutTransform>>& extraParamOuts() const { return core().extraParamsOuts; }
  SynthPathMap<MemSlot::Transform>& slotTransforms() { return core().slotTransforms; }
  const SynthPathMap<MemSlot::Transform>& slotTransforms() const { return core().slotTransforms; }
  std::vector<EditorCommandEffect>& commandEffects() { return core().commandEffects; }
  const std::vector<EditorCommandEffect>& commandEffects() const { return core().commandEffects; }
  SynthPathMap<SynthPathMap<int>>& extraValues() { return core().extraValues; }
  const SynthPathMap<SynthPathMap<int>>& extraValues() const { return core().extraValues; }
  SynthPathMap<std::vector<SynthPath>>& undoableExtraValues() { return core().undoableExtraValues; }
  const SynthPathMap<std::vector<SynthPath>>& undoableExtraValues() const { return core().undoableExtraValues; }
  SynthPathMap<EditorPathTransform>& pathTransforms() { return core().pathTransforms; }
  const SynthPathMap<EditorPathTransform>& pathTransforms() const { return core().pathTransforms; }

  /// The setting that chooses a multi-part object's path (a memory mode choosing a backup): the
  /// patch and parameter whose path rule leads there, and the value of it that does.
  struct PathSelector {
    SynthPath patch;
    SynthPath param;
    int value = 0;
  };
  /// Absent when no path rule leads to the path.
  std::optional<PathSelector> selectorOf(const SynthPath& composite) const;

  /// Every full-reference truss among the editor's trusses.
  std::vector<std::shared_ptr<const FullRefTruss>> refTrusses() const;
  /// The full-reference truss whose reference part is of this patch truss's kind.
  std::shared_ptr<const FullRefTruss> refTruss(const PatchTruss& basedOn) const;

  // ---- What the editor does with its description ----

  /// The fetch steps of an already mapped path, or absent.
  std::optional<FetchSteps> fetchSteps(const SynthPath& path, const AnySynthEditor& editor) const;
  /// The fetch command of a path: part by part for a composite path, with the composite wait
  /// between parts; absent when the path cannot be fetched.
  std::optional<RxMidi::Command> fetchCommand(const SynthPath& path, const AnySynthEditor& editor) const;
  /// The MIDI channel of a path (0 when it has no channel rule).
  int channel(const SynthPath& path, const AnySynthEditor& editor, int perfChannel) const;
};

/// The editor description every instrument library builds: trusses by path, then the fields
/// assigned one by one while it is built.
class BasicEditorTruss : public EditorTruss {
 public:
  BasicEditorTruss(std::string displayId, const TrussList& trusses) : core_(std::move(displayId), trusses) {}

  const EditorTrussCore& core() const override { return core_; }
  EditorTrussCore& core() override { return core_; }
  const std::vector<std::pair<SynthPath, MidiTransform>>& midiOuts() const override { return midiOuts_; }
  const std::vector<std::pair<SynthPath, PatchPartTransform>>& patchParts() const override { return patchParts_; }
  const EditorCommands& setupCommands() const override { return setupCommands_; }
  const std::vector<MidiInEffect>& midiInEffects() const override { return midiInEffects_; }

  std::vector<std::pair<SynthPath, MidiTransform>>& midiOuts() { return midiOuts_; }
  std::vector<std::pair<SynthPath, PatchPartTransform>>& patchParts() { return patchParts_; }
  EditorCommands& setupCommands() { return setupCommands_; }
  std::vector<MidiInEffect>& midiInEffects() { return midiInEffects_; }

 private:
  EditorTrussCore core_;
  std::vector<std::pair<SynthPath, MidiTransform>> midiOuts_;
  std::vector<std::pair<SynthPath, PatchPartTransform>> patchParts_;
  EditorCommands setupCommands_;
  std::vector<MidiInEffect> midiInEffects_;
};

}  // namespace zv
