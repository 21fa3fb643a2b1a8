#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"

// The only window through which descriptions see live objects. The application library
// implements these; descriptions keep no reference beyond the call that hands them one.

namespace zv {

class SysexTruss;
class PatchTruss;
class BankTruss;
class MultiSysexTruss;
class BasicModuleTruss;
class AnySysexPatch;

/// Any stored object of an instrument: a patch, a bank, a multi-part object, a backup.
class AnyZevudedov {
 public:
  virtual ~AnyZevudedov() = default;
  virtual std::shared_ptr<const SysexTruss> anyTruss() const = 0;
  virtual SysexBodyData anyBodyData() const = 0;
  virtual std::string name() const = 0;
  virtual void setName(const std::string& name) = 0;
  /// The object as the bytes of a `.syx` file; may throw.
  virtual Bytes fileData() const = 0;
};

/// A single or multi-part patch.
class AnySysexPatch : public AnyZevudedov {
 public:
  using AnyZevudedov::name;
  using AnyZevudedov::setName;

  virtual std::shared_ptr<const PatchTruss> patchTruss() const = 0;
  /// The parameter's value, absent (never 0) when the path names no parameter.
  virtual std::optional<int> value(const SynthPath& path) const = 0;
  virtual void setValue(const SynthPath& path, std::optional<int> value) = 0;
  virtual SynthPathInts values(const std::vector<SynthPath>& paths) const = 0;
  virtual SynthPathInts allValues() const = 0;
  virtual void randomize() = 0;
  virtual std::optional<std::string> name(const SynthPath& forPath) const = 0;
  virtual void setName(const std::string& name, const SynthPath& forPath) = 0;
  virtual SynthPathMap<std::string> allNames() const = 0;
};

/// A bank of patches; locations run from 0 to patchCount - 1.
class AnySysexPatchBank : public AnyZevudedov {
 public:
  virtual std::shared_ptr<const BankTruss> bankTruss() const = 0;
  virtual std::shared_ptr<AnySysexPatch> patch(int location) const = 0;
  virtual void setPatch(int location, std::shared_ptr<AnySysexPatch> patch) = 0;
  virtual void swap(int a, int b) = 0;
  /// The bank truss's patch count, for every implementer.
  int patchCount() const;
};

/// An object made of several stored objects at paths (a backup, a full-reference object).
class AnyMultiZevudedov : public AnyZevudedov {
 public:
  virtual std::shared_ptr<const MultiSysexTruss> multiTruss() const = 0;
  virtual std::map<SynthPath, SysexBodyData> bodyData() const = 0;
  /// Replaces the part at a path; may throw.
  virtual void setZevudedov(std::shared_ptr<AnyZevudedov> part, const SynthPath& path) = 0;
  /// The part at a path, or null; may throw.
  virtual std::shared_ptr<AnyZevudedov> getZevudedov(const SynthPath& path) const = 0;
};

/// What an editor answers for an `EditorValueTransform`: an integer, or a live patch for the
/// `patch` case; absent when there is nothing.
using EditorValue = std::optional<std::variant<int, std::shared_ptr<AnySysexPatch>>>;

/// The editor of one module, as descriptions see it.
class AnySynthEditor {
 public:
  virtual ~AnySynthEditor() = default;
  /// The path a request really addresses after the editor's path transforms.
  virtual std::optional<SynthPath> map(const SynthPath& fromPath) const = 0;
  virtual std::shared_ptr<AnySysexPatch> patch(const SynthPath& forPath) const = 0;
  /// No transform: 0; `value`: the parameter or the default; `basicChannel`: the editor's
  /// channel (the default is not used); `constant`: its number; `patch`: the live patch;
  /// `extra`: the extra value or the default.
  virtual EditorValue value(const std::optional<EditorValueTransform>& transform) const;
  /// The value at `param` of the patch at `patchPath`.
  virtual std::optional<int> parameter(const SynthPath& patchPath, const SynthPath& param) const;
  virtual int basicChannel() const = 0;
  virtual std::optional<int> getExtra(const SynthPath& patch, const SynthPath& param) const = 0;
  virtual std::optional<SynthPathMap<int>> getExtra(const SynthPath& patch) const = 0;
  virtual std::shared_ptr<const SysexTruss> truss(const SynthPath& path) const = 0;
};

/// A module instance.
class AnySynthModule {
 public:
  virtual ~AnySynthModule() = default;
  virtual AnySynthEditor& anySynthEditor() const = 0;
  virtual const BasicModuleTruss& truss() const = 0;
};

/// What the module manager needs of a module description before any module exists.
class ModuleProvider {
 public:
  virtual ~ModuleProvider() = default;
  virtual std::string manufacturer() const = 0;
  virtual std::string model() const = 0;
  virtual std::string productId() const = 0;
  virtual std::optional<std::string> postAddMessage() const = 0;
};

/// The change types: each names the live object it replaces and builds the change that
/// replaces the current object by a given one, paired with that object.
template <class C>
concept Change = requires(std::shared_ptr<typename C::Sysex> object) {
  { C::replacing(object) } -> std::same_as<std::pair<C, std::shared_ptr<typename C::Sysex>>>;
};

}  // namespace zv
