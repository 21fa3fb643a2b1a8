/*
 * Describes edits as values, in three variant types for a patch, a bank and a multi-part object.
 * The multi-part type nests the other two, pairing each with the path of the part it concerns.
 * Edits are made through the static factories and taken apart with get or a visit on kind.
 * Replacements hold their objects by shared pointer, so copying an edit does not copy the patch or
 * bank behind it.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/SynthPathTree.h"

namespace zv {

/// An edit of a single or multi-part patch.
struct PatchChange {
  // Equality compares the pointers and not the contents: two separate patch objects with the same
  // values make unequal changes.
  struct Replace {
    std::shared_ptr<AnySysexPatch> patch;
    bool operator==(const Replace&) const = default;
  };
  // The path says which part is renamed; filtered and prefixed rewrite it together with the
  // prefix.
  struct NameChange {
    SynthPath path;
    std::string name;
    bool operator==(const NameChange&) const = default;
  };
  // Holds only the values being set, so paths missing from it are not part of the edit.
  struct ParamsChange {
    SynthPathInts values;
    bool operator==(const ParamsChange&) const = default;
  };
  // Tells a caller that there is nothing to do, for example when filtered meets a name outside its
  // prefix. It is distinct from Push, which asks for sending.
  struct Noop {
    bool operator==(const Noop&) const = default;
  };
  /// Nothing changes; the current patch is to be sent as it is.
  struct Push {
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnySysexPatch;
  // Replace comes first, so a default-constructed change is a replacement with a null patch. Code
  // that reads the patch has to allow for that.
  std::variant<Replace, NameChange, ParamsChange, Noop, Push> kind;

  static PatchChange replace(std::shared_ptr<AnySysexPatch> patch) { return {Replace{std::move(patch)}}; }
  static PatchChange nameChange(SynthPath path, std::string name) { return {NameChange{std::move(path), std::move(name)}}; }
  static PatchChange paramsChange(SynthPathInts values) { return {ParamsChange{std::move(values)}}; }
  static PatchChange paramsChange(const SynthPathMap<int>& values) { return paramsChange(SynthPathInts(values)); }
  static PatchChange noop() { return {Noop{}}; }
  static PatchChange push() { return {Push{}}; }
  /// The change that replaces the current patch by `patch`, with the patch itself.
  static std::pair<PatchChange, std::shared_ptr<AnySysexPatch>> replacing(std::shared_ptr<AnySysexPatch> patch) {
    // The pointer is copied into the change and again into the pair, so both halves refer to the
    // same patch object.
    return {replace(patch), patch};
  }

  /// Paths paired with values by position, up to the shorter list.
  static PatchChange params(const std::vector<SynthPath>& paths, const std::vector<int>& values);

  /// The part of the change under `prefix`, with the prefix taken off its paths.
  PatchChange filtered(const std::optional<SynthPath>& prefix) const;
  /// The change moved under `prefix`.
  PatchChange prefixed(const std::optional<SynthPath>& prefix) const;
  /// The value the change gives a path.
  std::optional<int> value(const SynthPath& path) const;
  /// This change followed by a later one, where the two merge (two parameter changes).
  PatchChange updated(const PatchChange& later) const;

  template <class T>
  const T* get() const {
    // Null when another kind is held, so the result doubles as a type test. The pointer leads into
    // this object and is valid only while the object lives and keeps its kind. A type that is not
    // one of the alternatives fails to compile.
    return std::get_if<T>(&kind);
  }
  bool operator==(const PatchChange&) const = default;
};

/// An edit of a bank.
struct BankChange {
  struct Replace {
    std::shared_ptr<AnySysexPatchBank> bank;
    bool operator==(const Replace&) const = default;
  };
  struct PatchChanges {
    // One entry per integer key, visited in ascending order. Comparing two maps compares keys and
    // patch pointers, not patch contents.
    std::map<int, std::shared_ptr<AnySysexPatch>> patches;
    bool operator==(const PatchChanges&) const = default;
  };
  struct PatchSwap {
    // Compared field by field, so swapping 1 with 2 is not equal to swapping 2 with 1, though the
    // pair is the same.
    int a, b;
    bool operator==(const PatchSwap&) const = default;
  };
  struct NameChange {
    std::string name;
    bool operator==(const NameChange&) const = default;
  };
  struct Noop {
    bool operator==(const Noop&) const = default;
  };
  struct Push {
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnySysexPatchBank;
  // As with a patch change, the default is a replacement holding a null pointer.
  std::variant<Replace, PatchChanges, PatchSwap, NameChange, Noop, Push> kind;

  static BankChange replace(std::shared_ptr<AnySysexPatchBank> bank) { return {Replace{std::move(bank)}}; }
  static BankChange patchChange(std::map<int, std::shared_ptr<AnySysexPatch>> patches) { return {PatchChanges{std::move(patches)}}; }
  static BankChange patchSwap(int a, int b) { return {PatchSwap{a, b}}; }
  static BankChange nameChange(std::string name) { return {NameChange{std::move(name)}}; }
  static BankChange noop() { return {Noop{}}; }
  static BankChange push() { return {Push{}}; }
  static std::pair<BankChange, std::shared_ptr<AnySysexPatchBank>> replacing(std::shared_ptr<AnySysexPatchBank> bank) {
    // Returns the caller's bank next to the change, both sharing one object; later edits to that
    // object show through either.
    return {replace(bank), bank};
  }

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
  bool operator==(const BankChange&) const = default;
};

/// An edit of a multi-part object such as a backup.
struct MultiSysexChange {
  struct Replace {
    std::shared_ptr<AnyMultiZevudedov> object;
    bool operator==(const Replace&) const = default;
  };
  struct Patch {
    SynthPath path;
    // A complete patch edit held by value, so any kind of patch change, Noop and Push included,
    // can be aimed at one part.
    PatchChange change;
    bool operator==(const Patch&) const = default;
  };
  struct Bank {
    SynthPath path;
    // The same nesting for a bank: the path finds the bank, and the inner change says what happens
    // in it.
    BankChange change;
    bool operator==(const Bank&) const = default;
  };
  struct PatchSwap {
    // Both ends are paths here, where a bank swap uses two integers.
    SynthPath a, b;
    bool operator==(const PatchSwap&) const = default;
  };
  struct NameChange {
    std::string name;
    bool operator==(const NameChange&) const = default;
  };
  struct Noop {
    bool operator==(const Noop&) const = default;
  };
  struct Push {
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnyMultiZevudedov;
  // Patch, Bank and PatchSwap carry paths; the remaining kinds concern the object as a whole.
  std::variant<Replace, Patch, Bank, PatchSwap, NameChange, Noop, Push> kind;

  static MultiSysexChange replace(std::shared_ptr<AnyMultiZevudedov> object) { return {Replace{std::move(object)}}; }
  static MultiSysexChange patch(SynthPath path, PatchChange change) { return {Patch{std::move(path), std::move(change)}}; }
  static MultiSysexChange bank(SynthPath path, BankChange change) { return {Bank{std::move(path), std::move(change)}}; }
  static MultiSysexChange patchSwap(SynthPath a, SynthPath b) { return {PatchSwap{std::move(a), std::move(b)}}; }
  static MultiSysexChange nameChange(std::string name) { return {NameChange{std::move(name)}}; }
  static MultiSysexChange noop() { return {Noop{}}; }
  static MultiSysexChange push() { return {Push{}}; }
  static std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>> replacing(std::shared_ptr<AnyMultiZevudedov> object) {
    return {replace(object), object};
  }

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
  bool operator==(const MultiSysexChange&) const = default;
};

// Checks all three types against the Change concept while compiling, so an edit that breaks its
// requirements stops here and not at a distant use.
static_assert(Change<PatchChange> && Change<BankChange> && Change<MultiSysexChange>);

}  // namespace zv
