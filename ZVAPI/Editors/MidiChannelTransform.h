#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// How the MIDI channel of a path is found.
struct MidiChannelTransform {
  using Map = std::function<int(int)>;
  struct Basic {
    Map map;  // may be empty
  };
  struct Patch {
    SynthPath patch;
    SynthPath param;
    Map map;
  };
  struct Custom {
    std::vector<EditorValueTransform> values;
    std::function<int(const std::unordered_map<EditorValueTransform, int>&)> fn;
  };
  struct E {
    EditorValueTransform value;
    Map map;
  };
  struct Perf {};
  using Kind = std::variant<Basic, Patch, Custom, E, Perf>;
  Kind kind;

  MidiChannelTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(MidiChannelTransform);

  /// The parameter [channel] of the patch at [global].
  static MidiChannelTransform basic(Map map = {});
  static MidiChannelTransform patch(SynthPath patch, SynthPath param, Map map = {});
  static MidiChannelTransform custom(std::vector<EditorValueTransform> values,
                                     std::function<int(const std::unordered_map<EditorValueTransform, int>&)> fn);
  static MidiChannelTransform e(EditorValueTransform value, Map map = {});
  static MidiChannelTransform perf();

  /// The channel (0-based) for an editor whose performance channel is `perfChannel`. Throws
  /// "Bad transform to MCT!" when a custom rule's value source is not an integer.
  int evaluate(const AnySynthEditor& editor, int perfChannel) const;
};

/// Incoming MIDI turned into editor commands, at most once per throttle interval.
struct MidiInEffect {
  int throttle = 0;
  std::function<EditorCommands(const MidiMessage&, const AnySynthEditor&)> fn;

  static MidiInEffect make(int throttle, std::function<EditorCommands(const MidiMessage&, const AnySynthEditor&)> fn) {
    return {throttle, std::move(fn)};
  }
};

/// Parameter descriptions that change at run time, such as option lists of a bank's names.
struct ParamOutTransform {
  struct PatchOut {
    SynthPath patch;
    std::function<SynthPathMap<Parm>(const PatchChange&, const std::shared_ptr<AnySysexPatch>&)> fn;
  };
  struct BankOut {
    SynthPath bank;
    std::function<SynthPathMap<Parm>(const BankChange&, const std::shared_ptr<AnySysexPatchBank>&)> fn;
  };
  struct BankNames {
    SynthPath bank;
    SynthPath param;
    std::function<std::string(int, const std::string&)> nameBlock;  // may be empty
  };
  using Kind = std::variant<PatchOut, BankOut, BankNames>;
  Kind kind;

  ParamOutTransform(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(ParamOutTransform);

  static ParamOutTransform patchOut(SynthPath patch,
                                    std::function<SynthPathMap<Parm>(const PatchChange&, const std::shared_ptr<AnySysexPatch>&)> fn);
  static ParamOutTransform bankOut(SynthPath bank,
                                   std::function<SynthPathMap<Parm>(const BankChange&, const std::shared_ptr<AnySysexPatchBank>&)> fn);
  static ParamOutTransform bankNames(SynthPath bank, SynthPath param, std::function<std::string(int, const std::string&)> nameBlock = {});
};

/// The path whose changes a parameter-out transform follows, checked against the states the
/// editor holds: a patch state for `patchOut`, a bank state otherwise. Throws blockNotSet
/// "No patch changes for path: <path>" or "No bank changes for path: <path>".
SynthPath paramOutSource(const ParamOutTransform& transform, const std::function<bool(const SynthPath&)>& hasPatchState,
                         const std::function<bool(const SynthPath&)>& hasBankState);

/// The option texts of a bank's names, one per location: "nameBlock(i, name)", else
/// "<slot text>: name" with a slot transform, else "<i + 1>: name".
OptionMap bankNameOptions(const std::vector<std::string>& names, const std::function<std::string(int, const std::string&)>& nameBlock,
                          const MemSlot::Transform* slotTransform);
/// The parameter a `bankNames` transform publishes at its parameter path.
Parm bankNamesParm(const std::vector<std::string>& names, const std::function<std::string(int, const std::string&)>& nameBlock,
                   const MemSlot::Transform* slotTransform);

class SysexTruss;

/// Parts stored inside the patches of a path that can be browsed on their own.
struct PatchPartTransform {
  std::shared_ptr<const SysexTruss> truss;
  SynthPath path;
  int count = 0;
  std::optional<MemSlot::Transform> slot;

  static PatchPartTransform basic(std::shared_ptr<const SysexTruss> truss, SynthPath path, int count,
                                  std::optional<MemSlot::Transform> slot = std::nullopt) {
    return {std::move(truss), std::move(path), count, std::move(slot)};
  }
};

/// What the editor shows for a memory slot: its slot text and the patch name there. Without a
/// slot transform the text is the location plus 1, and "Off" and "--" where no bank holds the
/// slot; "?" for a name it cannot know. `bankPatchName` gives the name of the patch at a
/// location of the bank the editor holds at a path.
std::pair<std::string, std::string> slotInfo(
    const MemSlot& slot, const SynthPathMap<MemSlot::Transform>& slotTransforms,
    const std::function<std::optional<std::string>(const SynthPath&, int)>& bankPatchName);

}  // namespace zv
