#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

class AnySysexPatch;
class FullRefTruss;
class ModuleTruss;
class SynthEditor;

/// What the save sheet is told about other stored objects' use of a bank.
struct InfoSaveOption {
  /// The paths each location of the bank uses.
  struct UsedPaths {
    SynthPath bank;
    std::vector<std::vector<SynthPath>> paths;
    bool operator==(const UsedPaths&) const = default;
  };
  /// The memory slots each location of the bank refers to.
  struct UsedSlots {
    SynthPath bank;
    std::vector<std::vector<MemSlot>> slots;
    bool operator==(const UsedSlots&) const = default;
  };
  struct NoSave {
    bool operator==(const NoSave&) const = default;
  };
  std::variant<UsedPaths, UsedSlots, NoSave> value;

  static InfoSaveOption usedPaths(SynthPath bank, std::vector<std::vector<SynthPath>> paths) {
    return {UsedPaths{std::move(bank), std::move(paths)}};
  }
  static InfoSaveOption usedSlots(SynthPath bank, std::vector<std::vector<MemSlot>> slots) {
    return {UsedSlots{std::move(bank), std::move(slots)}};
  }
  static InfoSaveOption noSave() { return {NoSave{}}; }

  template <class Case>
  const Case* as() const {
    return std::get_if<Case>(&value);
  }
  bool operator==(const InfoSaveOption&) const = default;
};

/// One row of the save-to-instrument sheet: what is saved, from where, into which slot by
/// default, and which slots full-reference data uses.
struct SaveRow {
  std::string title;
  SynthPath srcPath;
  std::shared_ptr<AnySysexPatch> patch;
  MemSlot dest;
  int saveOrder = 0;
  std::vector<InfoSaveOption> options;
};

/// For each sidebar bank of the full reference's kind that the editor holds, the slots each of
/// its locations refers to; throws what a slot function throws.
std::vector<InfoSaveOption> pathsUsedByRefs(const ModuleTruss& truss, const SynthEditor& editor, const FullRefTruss& refTruss);

}  // namespace zv
