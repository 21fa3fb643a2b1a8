#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVCore/Editor/Zevudedov.h"

namespace zv {

/// One patch: a single patch, a multi-part patch or a settings object, over its patch truss.
///
/// Its name is the one its body holds when the truss keeps a name in the body (an empty one
/// included); otherwise the name the object keeps itself (`ownName()`). Setting the name sets
/// both.
class SysexPatch final : public Zevudedov<AnySysexPatch> {
 public:
  /// The truss, a body of its kind and a name. The given name is used only when the body's name
  /// is empty: a name held in the body wins. Throws `SysexTrussError::incorrectSysexType` for a
  /// body of another kind.
  SysexPatch(std::shared_ptr<const PatchTruss> truss, SysexBodyData bodyData, const std::optional<std::string>& name = std::nullopt);

  /// A patch from the bytes of a `.syx` file, parsed by the truss; from the truss's initial body
  /// when there are no bytes. A name given with bytes (the file's name) names only a patch whose
  /// format keeps no name: a name field read blank stays blank. A parse failure is passed on and
  /// nothing is built.
  static SysexPatch fromFileData(std::shared_ptr<const PatchTruss> truss, const std::optional<Bytes>& fileData,
                                 const std::optional<std::string>& name = std::nullopt);

  const std::shared_ptr<const PatchTruss>& truss() const noexcept { return truss_; }
  const SysexBodyData& bodyData() const noexcept { return body_; }
  /// The name the object keeps itself, used when the body holds none. Starts empty.
  const std::string& ownName() const noexcept { return ownName_; }

  // ---- Stored object ----
  std::shared_ptr<const SysexTruss> anyTruss() const override { return truss_; }
  SysexBodyData anyBodyData() const override { return body_; }
  std::string name() const override;
  /// Keeps the name and writes it into the body where the format holds one.
  void setName(const std::string& name) override;
  std::shared_ptr<AnySysexPatch> clone() const override { return std::make_shared<SysexPatch>(*this); }
  void setAnyBodyData(const SysexBodyData& body) override;

  // ---- Patch ----
  std::shared_ptr<const PatchTruss> patchTruss() const override { return truss_; }
  /// The value at a parameter path, or absent.
  std::optional<int> value(const SynthPath& path) const override;
  /// Writes a value; writing absent changes nothing.
  void setValue(const SynthPath& path, std::optional<int> value) override;
  /// The values of those paths that have one.
  SynthPathInts values(const std::vector<SynthPath>& paths) const override;
  SynthPathInts allValues() const override;
  /// Random values from the truss for its parameters; the name and all other values stay.
  void randomize() override;
  std::optional<std::string> name(const SynthPath& forPath) const override;
  /// Writes the name at a path; at the empty path it is also the patch's own name.
  void setName(const std::string& name, const SynthPath& forPath) override;
  /// The truss's names of the body, or the single entry from the empty path to `name()` when
  /// the truss reports none.
  SynthPathMap<std::string> allNames() const override;

 private:
  std::shared_ptr<const PatchTruss> truss_;
  SysexBodyData body_;
  std::string ownName_;
};

}  // namespace zv
