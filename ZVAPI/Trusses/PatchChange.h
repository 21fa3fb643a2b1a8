#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {

/// An edit of a single or multi-part patch.
struct PatchChange {
  struct Replace {
    std::shared_ptr<AnySysexPatch> patch;
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Replace&) const = default;
  };
  struct NameChange {
    SynthPath path;
    std::string name;
    bool operator==(const NameChange&) const = default;
  };
  struct ParamsChange {
    SynthPathInts values;
    bool operator==(const ParamsChange&) const = default;
  };
  struct Noop {
    bool operator==(const Noop&) const = default;
  };
  /// Nothing changes; the current patch is to be sent as it is.
  struct Push {
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnySysexPatch;
  using Kind = std::variant<Replace, NameChange, ParamsChange, Noop, Push>;
  Kind kind;

  PatchChange(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(PatchChange);

  static PatchChange replace(std::shared_ptr<AnySysexPatch> patch, std::uint64_t job = 0);
  static PatchChange nameChange(SynthPath path, std::string name);
  static PatchChange paramsChange(SynthPathInts values);
  static PatchChange paramsChange(const SynthPathMap<int>& values);
  static PatchChange noop();
  static PatchChange push(std::uint64_t job = 0);
  /// The change that replaces the current patch by `patch`, with the patch itself.
  static std::pair<PatchChange, std::shared_ptr<AnySysexPatch>> replacing(std::shared_ptr<AnySysexPatch> patch);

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
    return std::get_if<T>(&kind);
  }
  /// The job of a replace or push that is part of a send, else 0.
  std::uint64_t sendJob() const;
  bool operator==(const PatchChange&) const;
};

/// An edit of a bank.
struct BankChange {
  struct Replace {
    std::shared_ptr<AnySysexPatchBank> bank;
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Replace&) const = default;
  };
  struct PatchChanges {
    std::map<int, std::shared_ptr<AnySysexPatch>> patches;
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const PatchChanges&) const = default;
  };
  struct PatchSwap {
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
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnySysexPatchBank;
  using Kind = std::variant<Replace, PatchChanges, PatchSwap, NameChange, Noop, Push>;
  Kind kind;

  BankChange(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(BankChange);

  static BankChange replace(std::shared_ptr<AnySysexPatchBank> bank, std::uint64_t job = 0);
  static BankChange patchChange(std::map<int, std::shared_ptr<AnySysexPatch>> patches, std::uint64_t job = 0);
  static BankChange patchSwap(int a, int b);
  static BankChange nameChange(std::string name);
  static BankChange noop();
  static BankChange push(std::uint64_t job = 0);
  static std::pair<BankChange, std::shared_ptr<AnySysexPatchBank>> replacing(std::shared_ptr<AnySysexPatchBank> bank);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
  /// The job of a replace, push or change of slots that is part of a send, else 0.
  std::uint64_t sendJob() const;
  bool operator==(const BankChange&) const;
};

/// An edit of a multi-part object such as a backup.
struct MultiSysexChange {
  struct Replace {
    std::shared_ptr<AnyMultiZevudedov> object;
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Replace&) const = default;
  };
  struct Patch {
    SynthPath path;
    PatchChange change;
    bool operator==(const Patch&) const = default;
  };
  struct Bank {
    SynthPath path;
    BankChange change;
    bool operator==(const Bank&) const = default;
  };
  struct PatchSwap {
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
    /// The send this change is one part of (Command::job), 0 for none.
    std::uint64_t job = 0;
    bool operator==(const Push&) const = default;
  };

  using Sysex = AnyMultiZevudedov;
  using Kind = std::variant<Replace, Patch, Bank, PatchSwap, NameChange, Noop, Push>;
  Kind kind;

  MultiSysexChange(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(MultiSysexChange);

  static MultiSysexChange replace(std::shared_ptr<AnyMultiZevudedov> object, std::uint64_t job = 0);
  static MultiSysexChange patch(SynthPath path, PatchChange change);
  static MultiSysexChange bank(SynthPath path, BankChange change);
  static MultiSysexChange patchSwap(SynthPath a, SynthPath b);
  static MultiSysexChange nameChange(std::string name);
  static MultiSysexChange noop();
  static MultiSysexChange push(std::uint64_t job = 0);
  static std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>> replacing(std::shared_ptr<AnyMultiZevudedov> object);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
  /// The job of a replace or push that is part of a send, else 0.
  std::uint64_t sendJob() const;
  bool operator==(const MultiSysexChange&) const;
};

static_assert(Change<PatchChange> && Change<BankChange> && Change<MultiSysexChange>);

}  // namespace zv
