#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// What an editor is asked to do.
struct EditorCommand {
  struct ChangePatch {
    SynthPath path;
    PatchChange change;
    bool transmit;
  };
  struct SetExtra {
    SynthPath patch;
    SynthPath param;
    int value;
  };
  struct SetExtraMulti {
    SynthPath patch;
    SynthPathMap<int> values;
  };
  struct Fetch {
    SynthPath path;
  };
  using Kind = std::variant<ChangePatch, SetExtra, SetExtraMulti, Fetch>;
  Kind kind;

  EditorCommand(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(EditorCommand);

  static EditorCommand changePatch(SynthPath path, PatchChange change, bool transmit);
  static EditorCommand setExtra(SynthPath patch, SynthPath param, int value);
  static EditorCommand setExtraMulti(SynthPath patch, SynthPathMap<int> values);
  static EditorCommand fetch(SynthPath path);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

using EditorCommands = std::vector<EditorCommand>;

/// A rule of an editor description that answers further commands for executed ones.
struct EditorCommandEffect {
  using Multi = std::function<EditorCommands(const EditorCommand&)>;
  using MultiEd = std::function<EditorCommands(const EditorCommand&, const AnySynthEditor&)>;
  std::variant<Multi, MultiEd> fn;

  static EditorCommandEffect multi(Multi f) { return {std::move(f)}; }
  static EditorCommandEffect multiEd(MultiEd f) { return {std::move(f)}; }

  EditorCommands call(const EditorCommand& command, const AnySynthEditor& editor) const;

  /// f's commands for every parameter change, with the command's path, values and flag.
  static EditorCommandEffect crossPatchParamsChange(std::function<EditorCommands(const SynthPath&, const SynthPathInts&, bool)> f);
  static EditorCommandEffect crossPatchParamsChange(
      std::function<EditorCommands(const SynthPath&, const SynthPathInts&, bool, const AnySynthEditor&)> f);
  /// For a parameter change at exactly `patch` holding a value at `param`: one change of f's
  /// values with f's flag.
  static EditorCommandEffect patchParamChange(SynthPath patch, SynthPath param,
                                              std::function<std::pair<SynthPathInts, bool>(int, bool)> f);
  static EditorCommandEffect patchParamChange(SynthPath patch, SynthPath param,
                                              std::function<EditorCommands(int, bool, const AnySynthEditor&)> f);
  /// For a replace or push at exactly `patch`: the values of `values`, not sent.
  static EditorCommandEffect patchPushReplaceChange(SynthPath patch, SynthPathMap<int> values);
};

/// How far command effects may lead from one command before the rest is dropped: effects
/// that answer a command leading back to themselves would otherwise never end.
inline constexpr int maxCommandEffectDepth = 16;

/// Redirects a path by a parameter value of a patch.
struct EditorPathTransform {
  struct PatchParam {
    SynthPath patch;
    SynthPath param;
    std::function<std::optional<SynthPath>(int)> fn;
  };
  PatchParam patchParam;

  static EditorPathTransform make(SynthPath patch, SynthPath param, std::function<std::optional<SynthPath>(int)> fn) {
    return {PatchParam{std::move(patch), std::move(param), std::move(fn)}};
  }
};

/// What a module does for its editor's commands.
struct ModuleCommand {
  struct InvalidateWindow {
    SynthPath path;
    bool operator==(const InvalidateWindow&) const = default;
  };
  using Kind = std::variant<InvalidateWindow>;
  Kind kind;

  ModuleCommand(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ModuleCommand);

  static ModuleCommand invalidateWindow(SynthPath path);
  bool operator==(const ModuleCommand&) const;
};

using ModuleCommands = std::vector<ModuleCommand>;

/// Turns editor commands, or the values a patch takes, into module commands.
struct ModuleCommandEffect {
  std::function<ModuleCommands(const EditorCommand&)> editor;
  /// A value of one patch, followed through every change the patch takes however it comes: an
  /// edit, an undo or a redo, a file put into it, a fetch. `f` hears the value before and after
  /// each change that alters it (none where the patch holds no value there).
  struct Value {
    SynthPath patch;
    SynthPath param;
    std::function<ModuleCommands(std::optional<int> before, std::optional<int> after)> f;
  };
  std::optional<Value> value;

  static ModuleCommandEffect make(std::function<ModuleCommands(const EditorCommand&)> f) { return {std::move(f), std::nullopt}; }
  static ModuleCommandEffect crossPatchParamsChange(std::function<ModuleCommands(const SynthPath&, const SynthPathInts&, bool)> f);
  /// For a change at exactly `patch`: f of the value at `param` that a parameter change or a
  /// replacing patch gives.
  static ModuleCommandEffect patchParamChange(SynthPath patch, SynthPath param, std::function<ModuleCommands(int)> f);
  /// f of the value at `param` of the patch at `patch`, before and after, whenever it changes.
  static ModuleCommandEffect patchValueChange(SynthPath patch, SynthPath param,
                                              std::function<ModuleCommands(std::optional<int>, std::optional<int>)> f) {
    return {nullptr, Value{std::move(patch), std::move(param), std::move(f)}};
  }
};

}  // namespace zv
