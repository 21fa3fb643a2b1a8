#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Pages/PatchControllerAttrChange.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

// Effects keep no state: each reads the page state and the control values it is handed and
// answers attribute changes. Optional callables are empty std::function values.

namespace zv {

/// An extra entry of an effect's edit menu.
struct PatchControllerMenuItem {
  using Changes = PatchControllerAttrChanges;

  /// Opens the library's patch browser for the editor's truss at the path.
  struct FilePopover {
    std::string title;
    SynthPath path;
    /// Set, at the menu's paths, with every file loaded, over what the file gives: what the
    /// part must be for the loaded file to be heard.
    SynthPathInts loaded;
  };
  /// Runs the function with the pasteboard values of the menu's type laid over the menu's
  /// paths; does nothing when the pasteboard holds none.
  struct Custom {
    std::string title;
    std::function<Changes(const SynthPathInts&, const PatchControllerState&, const PatchControllerControls&)> fn;
  };

  using Kind = std::variant<FilePopover, Custom>;
  Kind kind;

  PatchControllerMenuItem(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerMenuItem);

  static PatchControllerMenuItem filePopover(std::string title, SynthPath path, SynthPathInts loaded = {});
  static PatchControllerMenuItem custom(std::string title, decltype(Custom::fn) fn);

  const std::string& title() const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// One behaviour of a page beyond each control showing and setting its own parameter.
struct PatchControllerEffect {
  using State = PatchControllerState;
  using Controls = PatchControllerControls;
  using AttrChange = PatchControllerAttrChange;
  using Changes = PatchControllerAttrChanges;
  using MenuItem = PatchControllerMenuItem;
  using ChangeFn = std::function<Changes(const State&, const Controls&)>;
  using IndexFn = std::function<Changes(int)>;

  /// Run with every new state.
  struct Change {
    ChangeFn fn;
  };
  /// Run with the index on `initialize` and `prefixChange` states only.
  struct IndexChange {
    IndexFn fn;
  };
  /// Run when the user changes the control at `path`; `controlledPaths` are the local
  /// parameter paths the control drives.
  struct ControlChange {
    SynthPath path;
    ChangeFn fn;
    std::optional<std::vector<SynthPath>> controlledPaths;
  };
  /// Run when the control at `path` is operated, with its value, the values at
  /// `latestValues` and the page's index.
  struct ControlCommand {
    SynthPath path;
    std::vector<SynthPath> latestValues;
    std::function<Changes(int, const SynthPathInts&, int)> fn;
  };
  /// What a paste writes, made from the pasted values (keyed by local path).
  using PasteTransform = std::function<SynthPathInts(const SynthPathInts&, const State&, const Controls&)>;
  /// A context menu on the item at `path` (the whole page when absent) working on the local
  /// paths `pathsFn` gives for the index (the page's controlled paths when empty).
  struct EditMenu {
    std::optional<SynthPath> path;
    std::function<std::vector<SynthPath>(int)> pathsFn;
    std::string type;
    std::function<std::vector<int>(int)> init;
    std::function<std::vector<int>(int)> rand;
    PasteTransform pasteTransform;
    std::vector<MenuItem> items;

    /// The menu's entries in order: "Copy" and "Paste" when it has a type, "Init",
    /// "Randomize", then the first five extra items (see `editMenuEntries`).
    std::vector<std::string> entries() const;
    /// The pasteboard type of copied values.
    std::string pasteboardType() const { return "com.mrkwl." + type; }
    /// What Copy puts on the pasteboard: the value at each local path, absent where the page
    /// knows none (a paste then leaves that parameter alone).
    static std::vector<std::optional<int>> copyValues(const std::vector<SynthPath>& paths, const State& state);
    /// Values laid over paths by position, as far as both lists reach.
    static SynthPathInts valuesTree(const std::vector<SynthPath>& paths, const std::vector<int>& values);
    /// Copied values laid over paths the same way, leaving out paths whose value is absent.
    static SynthPathInts copiedValuesTree(const std::vector<SynthPath>& paths, const std::vector<std::optional<int>>& values);
    /// What Paste writes: the pasted tree through the paste transform, if any.
    SynthPathInts pasted(const SynthPathInts& values, const State& state, const Controls& controls) const;
  };
  /// Applied once when the page installs its effects.
  struct Setup {
    Changes changes;
  };
  /// A single click on the item at `path` (the whole page when absent).
  struct Click {
    std::optional<SynthPath> path;
    ChangeFn fn;
  };
  /// A named action that an `event` attribute change runs.
  struct Listen {
    SynthPath path;
    ChangeFn fn;
  };
  /// The page's map from its index to a MIDI note number.
  struct MidiNoteForIndex {
    std::function<int(int)> fn;
  };

  using Kind = std::variant<Change, IndexChange, ControlChange, ControlCommand, EditMenu, Setup, Click, Listen, MidiNoteForIndex>;
  Kind kind;

  PatchControllerEffect(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerEffect);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }

  // ---- The cases ----

  static PatchControllerEffect change(ChangeFn fn);
  static PatchControllerEffect indexChange(IndexFn fn);
  static PatchControllerEffect controlChange(SynthPath path, ChangeFn fn,
                                             std::optional<std::vector<SynthPath>> controlledPaths = std::nullopt);
  static PatchControllerEffect controlCommand(SynthPath path, std::vector<SynthPath> latestValues, decltype(ControlCommand::fn) fn);
  static PatchControllerEffect editMenu(std::optional<SynthPath> path, decltype(EditMenu::pathsFn) pathsFn, std::string type,
                                        decltype(EditMenu::init) init, decltype(EditMenu::rand) rand,
                                        decltype(EditMenu::pasteTransform) pasteTransform, std::vector<MenuItem> items);
  static PatchControllerEffect setup(Changes changes);
  static PatchControllerEffect click(std::optional<SynthPath> path, ChangeFn fn);
  static PatchControllerEffect listen(SynthPath path, ChangeFn fn);
  static PatchControllerEffect midiNoteForIndex(std::function<int(int)> fn);

  // ---- Watching values: `change` effects that run when watched values count as updated ----
  // Local forms take local paths and see trees keyed by local path; full forms take and see
  // full paths.

  using TreeFn = std::function<Changes(const SynthPathInts&)>;
  using TreeContextFn = std::function<Changes(const SynthPathInts&, const State&, const Controls&)>;
  using ValueFn = std::function<Changes(int)>;
  using ValueContextFn = std::function<Changes(int, const State&, const Controls&)>;

  static PatchControllerEffect patchChange(std::vector<SynthPath> paths, TreeContextFn fn);
  static PatchControllerEffect patchChange(std::vector<SynthPath> paths, TreeFn fn);
  static PatchControllerEffect patchChange(SynthPath path, ValueFn fn);
  static PatchControllerEffect patchChangeWithContext(SynthPath path, ValueContextFn fn);
  /// The control at the path follows the parameter at the path.
  static PatchControllerEffect basicPatchChange(SynthPath path);
  static PatchControllerEffect patchChangeFullPaths(std::vector<SynthPath> fullPaths, TreeContextFn fn);
  static PatchControllerEffect patchChangeFullPaths(std::vector<SynthPath> fullPaths, TreeFn fn);
  static PatchControllerEffect patchChangeFullPath(SynthPath fullPath, ValueFn fn);
  static PatchControllerEffect patchChangeFullPath(SynthPath fullPath, ValueContextFn fn);

  /// Follows the full path computed from the page's index, on states that change it (never
  /// on `initialize`); a changed path without a value passes 0.
  static PatchControllerEffect valueChange(std::function<SynthPath(int)> fullPath, ValueFn fn);
  /// A `change` effect run only on `prefixChange` states. (Taking an index instead makes the
  /// `indexChange` case.)
  static PatchControllerEffect indexChange(ChangeFn fn);

  // ---- Parameter descriptions: run on `paramsChange` naming the path, and on `prefixChange` ----

  using ParmFn = std::function<Changes(const Parm&)>;
  using ParmContextFn = std::function<Changes(const Parm&, const State&, const Controls&)>;

  static PatchControllerEffect paramChange(SynthPath fullPath, ParmFn fn);
  static PatchControllerEffect paramChange(SynthPath fullPath, ParmContextFn fnWithContext);
  static PatchControllerEffect paramChangeLocalPath(SynthPath localPath, ParmFn fn);
  static PatchControllerEffect paramChangeLocalPath(SynthPath localPath, ParmContextFn fnWithContext);

  // ---- Dimming and hiding; without a test, a value of 0 dims ----

  using DimWhen = std::function<bool(int)>;

  /// Dims the item `id` while the value at the local path passes the test.
  static PatchControllerEffect dimsOn(SynthPath path, SynthPath id, std::optional<double> dimAlpha = std::nullopt,
                                      DimWhen dimWhen = nullptr);
  /// Dims the panel `id` (the page itself when absent).
  static PatchControllerEffect dimsOn(SynthPath path, std::optional<std::string> id = std::nullopt,
                                      std::optional<double> dimAlpha = std::nullopt, DimWhen dimWhen = nullptr);
  /// Dims the panel while the watched values add up to 0.
  static PatchControllerEffect dimsOn(std::vector<SynthPath> paths, std::optional<std::string> id = std::nullopt,
                                      std::optional<double> dimAlpha = std::nullopt);
  /// A braced list of paths ({{a}, {b}}) would read as one path of items as well; this form
  /// takes it as the list.
  static PatchControllerEffect dimsOn(std::initializer_list<SynthPath> paths, std::optional<std::string> id = std::nullopt,
                                      std::optional<double> dimAlpha = std::nullopt);
  static PatchControllerEffect dimsOnFullPath(std::function<SynthPath(int)> fullPath, std::optional<std::string> id = std::nullopt,
                                              std::optional<double> dimAlpha = std::nullopt, DimWhen dimWhen = nullptr);
  static PatchControllerEffect hidesOn(SynthPath path, SynthPath id, DimWhen dimWhen = nullptr);
  static PatchControllerEffect hidesOn(SynthPath path, std::optional<std::string> id = std::nullopt, DimWhen dimWhen = nullptr);

  // ---- Controls ----

  using PatchChangeFn = std::function<std::optional<PatchChange>(const State&, const Controls&)>;

  /// Moving the control sends the change the function gives, if any.
  static PatchControllerEffect controlChange(SynthPath path, PatchChangeFn fn,
                                             std::optional<std::vector<SynthPath>> controlledPaths = std::nullopt);
  /// Moving the control sends its value (0 when it has none) to the parameter at its path.
  static PatchControllerEffect basicControlChange(SynthPath path);
  /// Moving the control sends the function of its value to `dest`, or to its own path.
  static PatchControllerEffect ccXform(SynthPath path, std::optional<SynthPath> dest, std::function<int(int)> fn);

  /// An edit menu over fixed paths and fixed initial values; `rand` is asked afresh each time.
  static PatchControllerEffect editMenu(std::optional<SynthPath> path, std::optional<std::vector<SynthPath>> paths,
                                        std::string type, std::optional<std::vector<int>> init,
                                        std::function<std::vector<int>()> rand, std::vector<MenuItem> items = {});
};

/// A page's list of effects, with the ready-made groups of effects for recurring control
/// patterns. Each group is appended to a page's effects with `<<`.
struct PatchControllerEffects : std::vector<PatchControllerEffect> {
  using Effect = PatchControllerEffect;
  using State = PatchControllerState;
  using Controls = PatchControllerControls;
  using ConfigParam = PatchControllerConfigParam;

  using std::vector<PatchControllerEffect>::vector;
  PatchControllerEffects() = default;
  PatchControllerEffects(std::vector<PatchControllerEffect> list) : std::vector<PatchControllerEffect>(std::move(list)) {}

  /// One control at `id` standing for whichever of `paths` `bound` names now; settings at
  /// `on` choose, and `labels` relabel the control for its bound parameter.
  static PatchControllerEffects rebind(SynthPath id, std::vector<SynthPath> paths, std::vector<SynthPath> on,
                                       std::optional<SynthPathMap<std::string>> labels,
                                       std::function<SynthPath(const State&)> bound);

  /// A selector whose value space follows one or more bank settings.
  static PatchControllerEffects patchSelector(SynthPath id, SynthPath bankValue, std::function<ConfigParam(int)> paramMap);
  static PatchControllerEffects patchSelector(SynthPath id, std::vector<SynthPath> bankValues,
                                              std::function<ConfigParam(const SynthPathInts&)> paramMap);
  static PatchControllerEffects patchSelector(
      SynthPath id, std::vector<SynthPath> bankValues,
      std::function<ConfigParam(const SynthPathInts&, const State&, const Controls&)> paramMapWithContext);

  /// A control that shows its parameter through `value` and sends through `cc` (each the
  /// identity when empty), configured from `param` (its own local path when absent).
  static PatchControllerEffects ctrlBlocks(SynthPath id, std::function<int(int)> value = nullptr,
                                           std::function<int(int)> cc = nullptr,
                                           std::optional<ConfigParam> param = std::nullopt);

  /// Voice-reserve controls of parts sharing `total` voices: each may go only as high as what
  /// the other parts leave. `paths` are the full paths of every part's reserve; `ctrls` the
  /// item paths (and local parameter paths) of the reserve controls on this page.
  static PatchControllerEffects voiceReserve(std::vector<SynthPath> paths, int total, std::vector<SynthPath> ctrls);

  /// Several controls sharing one change function.
  static PatchControllerEffects controlChange(const std::vector<SynthPath>& ids, Effect::PatchChangeFn fn);
};

/// The left list followed by the right one.
PatchControllerEffects operator<<(PatchControllerEffects a, const std::vector<PatchControllerEffect>& b);
inline PatchControllerEffects merged(PatchControllerEffects a, const std::vector<PatchControllerEffect>& b) {
  return std::move(a) << b;
}

}  // namespace zv
