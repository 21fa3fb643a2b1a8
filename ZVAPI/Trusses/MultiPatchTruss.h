#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

using TrussMap = std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>>;

struct MultiPatchTrussOptions {
  std::function<std::vector<SynthPath>(const MultiBody*)> parmKeys;  // empty: every part's keys
  std::optional<SynthPath> namePath;
  std::optional<FromMidiFn<MultiBody>> fromMidi;  // absent: parts told apart by their data checks
  std::optional<ToMidiFn<MultiBody>> toMidi;      // absent: each part's messages in order
  std::optional<InitURL> initURL;
  std::optional<ValidBundle> valid;
  std::optional<std::string> defaultName;
  /// Accepted sizes instead of `valid`: `fileDataCount` (or the sum of the parts' sizes) when
  /// `includeFileDataCount`, then these.
  std::optional<std::vector<int>> validSizes;
  std::optional<int> fileDataCount;
  bool includeFileDataCount = true;
};

/// A patch made of several single patches, each under a path of its own. Its parameters are
/// addressed by a part's path followed by the parameter's path inside the part.
class MultiPatchTruss : public PatchTrussBase<MultiPatchTruss, MultiBody> {
 public:
  using Body = MultiBody;
  ZV_PATCH_TRUSS_GENERAL_FORMS(PatchTrussBase);

  TrussMap trussMap;
  std::function<std::vector<SynthPath>(const MultiBody*)> parmKeysFn;  // empty: every part's keys
  std::optional<SynthPath> namePath;
  std::vector<SynthPath> trussPaths;
  SynthPathMap<std::shared_ptr<const SinglePatchTruss>> trussDict;

  MultiPatchTruss(std::string displayId, TrussMap trussMap, MultiPatchTrussOptions options = {});

  static ValidBundle fileDataCountBundle(const std::vector<std::shared_ptr<const SinglePatchTruss>>& trusses,
                                         const std::vector<int>& validSizes, bool includeFileDataCount);
  /// Each part present in the body, in map order, through its own builder without an editor.
  static MidiMessages defaultCreateFileData(const MultiBody& body, const TrussMap& trussMap);
  /// Each message to every part whose data check accepts it; parts without one keep their
  /// initial body.
  static MultiBody defaultParseBodyData(const MidiMessages& messages, const TrussMap& trussMap);

  // ---- Typed operations ----

  /// The first part whose path begins the given path, and the rest of the path.
  std::optional<std::pair<SynthPath, SynthPath>> split(const SynthPath& path) const;
  const Parm* parm(const SynthPath& path) const override;
  std::optional<int> getValue(const MultiBody& body, const SynthPath& path) const;
  void setValue(MultiBody& body, const SynthPath& path, int value) const;
  SynthPathInts allValues(const MultiBody& body) const;
  std::optional<std::string> getName(const MultiBody& body) const;
  void setName(MultiBody& body, const std::string& name) const;
  std::optional<std::string> getName(const MultiBody& body, const SynthPath& forPath) const;
  void setName(MultiBody& body, const SynthPath& forPath, const std::string& name) const;
  SynthPathMap<std::string> allNames(const MultiBody& body) const;
  std::vector<SynthPath> keysOf(const MultiBody* body) const;

  // ---- The general interface ----

  MultiBody createEmptyBodyData() const override;
  std::string bodyTypeName() const override { return "map of path to bytes"; }

  std::optional<std::vector<SynthPath>> subpaths(const SynthPath& path) const override;
  SynthPathInts randomize() const override;
  bool drawsRandomValues() const override;

 private:
  const SinglePatchTruss* partTruss(const SynthPath& path) const;
};

extern template class SomeBankTruss<MultiPatchTruss>;
using MultiBankTruss = SomeBankTruss<MultiPatchTruss>;

}  // namespace zv
