#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// Where a reconfigured control takes its value space from.
struct PatchControllerConfigParam {
  /// The parameter description at this full path.
  struct FullPath {
    SynthPath path;
  };
  /// The parameter description at the page's prefix followed by this path.
  struct LocalPath {
    SynthPath path;
  };
  /// This value space itself.
  struct Span {
    ParmSpan span;
  };

  using Kind = std::variant<FullPath, LocalPath, Span>;
  Kind kind;

  PatchControllerConfigParam(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerConfigParam);

  static PatchControllerConfigParam fullPath(SynthPath path);
  static PatchControllerConfigParam localPath(SynthPath path);
  static PatchControllerConfigParam span(ParmSpan span);

  /// The value space this names in a page state; absent when the state has no description
  /// there, in which case the control keeps its value space.
  std::optional<ParmSpan> resolve(const PatchControllerState& state) const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// A request an effect makes of its page; the page carries a list of them out in order.
/// Item paths name items by the key the page files them under (id, else parameter path);
/// panels are named by their builder's text id, an absent id meaning the page itself.
struct PatchControllerAttrChange {
  using ConfigParam = PatchControllerConfigParam;

  /// How a dimmed or hidden item or panel is shown.
  struct Look {
    double opacity;
    bool hidden;
  };

  struct DimItem {
    bool dim;
    SynthPath path;
    std::optional<double> dimAlpha;
    Look look() const;
  };
  struct EnableItem {
    bool enabled;
    SynthPath path;
    /// The segment of the page's switcher that goes along, for a path that begins with
    /// `switcher`: the index in second place, else segment 0.
    std::optional<int> switcherSegment() const;
  };
  struct DimPanel {
    bool dim;
    std::optional<std::string> id;
    std::optional<double> dimAlpha;
    Look look() const;
  };
  struct SetCtrlLabel {
    SynthPath path;
    std::optional<std::string> label;
  };
  struct SetValue {
    SynthPath path;
    int value;
    std::optional<SynthPath> subpath;
    /// Where the page records the value among its control values.
    SynthPath controlPath() const { return subpath ? path + *subpath : path; }
  };
  struct ConfigCtrl {
    SynthPath path;
    ConfigParam param;
    std::optional<SynthPath> subpath;
  };
  /// An absent id sets the page's own index.
  struct SetIndex {
    std::optional<std::string> id;
    int index;
  };
  /// An absent id points the item [nav].
  struct SetNavPath {
    std::optional<SynthPath> id;
    SynthPath path;
  };
  /// A change with local paths: the page puts its prefix in front.
  struct PatchChangeRequest {
    PatchChange change;
    /// The change with the state's prefix before every path.
    PatchChange prefixed(const PatchControllerState& state) const { return change.prefixed(state.prefix); }
  };
  /// A change applied at its paths as they are.
  struct UnprefixedPatchChange {
    PatchChange change;
  };
  struct MidiNote {
    int chan;
    int note;
    int velo;
    /// Milliseconds between the note-on and the note-off.
    int len;
    /// The note-on and note-off to send; nothing when the channel is not 0-15 or the note or
    /// velocity not 0-127, since a larger data byte would read as a status byte on the wire.
    std::optional<std::pair<MidiMessage, MidiMessage>> messages() const;
  };
  /// Runs the action registered under the path (here or on an enclosing page).
  struct Event {
    SynthPath path;
    std::shared_ptr<const PatchControllerState> state;
    PatchControllerControls controls;
  };
  struct ColorItem {
    SynthPath path;
    int level;
    bool clearBG;
  };
  struct ColorPanel {
    std::optional<std::string> id;
    int level;
    bool clearBG;
  };

  using Kind = std::variant<DimItem, EnableItem, DimPanel, SetCtrlLabel, SetValue, ConfigCtrl, SetIndex, SetNavPath, PatchChangeRequest,
                            UnprefixedPatchChange, MidiNote, Event, ColorItem, ColorPanel>;
  Kind kind;

  PatchControllerAttrChange(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerAttrChange);

  static PatchControllerAttrChange dimItem(bool dim, SynthPath path, std::optional<double> dimAlpha = std::nullopt);
  static PatchControllerAttrChange enableItem(bool enabled, SynthPath path);
  static PatchControllerAttrChange dimPanel(bool dim, std::optional<std::string> id, std::optional<double> dimAlpha = std::nullopt);
  static PatchControllerAttrChange setCtrlLabel(SynthPath path, std::optional<std::string> label);
  // The forms without a sub-path build it in place: GCC 12 takes a moved empty optional path
  // for uninitialised memory.
  static PatchControllerAttrChange setValue(SynthPath path, int value);
  static PatchControllerAttrChange setValue(SynthPath path, int value, std::optional<SynthPath> subpath);
  static PatchControllerAttrChange configCtrl(SynthPath path, ConfigParam param);
  static PatchControllerAttrChange configCtrl(SynthPath path, ConfigParam param, std::optional<SynthPath> subpath);
  static PatchControllerAttrChange setIndex(std::optional<std::string> id, int index);
  static PatchControllerAttrChange setNavPath(std::optional<SynthPath> id, SynthPath path);
  static PatchControllerAttrChange patchChange(PatchChange change);
  static PatchControllerAttrChange unprefixedPatchChange(PatchChange change);
  static PatchControllerAttrChange midiNote(int chan, int note, int velo, int len);
  static PatchControllerAttrChange event(SynthPath path, const PatchControllerState& state, PatchControllerControls controls);
  static PatchControllerAttrChange colorItem(SynthPath path, int level, bool clearBG = false);
  static PatchControllerAttrChange colorPanel(std::optional<std::string> id, int level, bool clearBG = false);

  // Shorthands.
  static PatchControllerAttrChange paramsChange(SynthPathInts values);
  static PatchControllerAttrChange hidePanel(bool hide, std::optional<std::string> id);
  static PatchControllerAttrChange hideItem(bool hide, SynthPath path);

  /// The opacity rule shared by items and panels: 1 when not dimmed, else the given opacity
  /// or 0.4; hidden only when dimmed to exactly 0.
  static Look look(bool dim, std::optional<double> dimAlpha);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

using PatchControllerAttrChanges = std::vector<PatchControllerAttrChange>;

}  // namespace zv
