#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

/// Several kinds of an instrument's data (global settings, banks, ...), each described by a
/// truss of its own under a path of its own, stored, fetched and sent together.
class BackupTruss : public TrussBase<SysexBodyData::MultiSysex, MultiSysexTruss> {
 public:
  using Body = SysexBodyData::MultiSysex;
  using AnyTrussMap = std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>;
  using TrussDict = SynthPathMap<std::shared_ptr<const SysexTruss>>;
  /// The part a message belongs to, read from its bytes; nothing for a message of no part.
  using PathForDataFn = std::function<std::optional<SynthPath>(const Bytes&)>;

  /// Parts with their own parser and builder. Accepted sizes: the sum of the parts' sizes,
  /// then `otherValidSizes`.
  BackupTruss(std::string displayId, AnyTrussMap map, FromMidiFn<Body> fromMidi, ToMidiFn<Body> toMidi,
              std::optional<std::vector<int>> otherValidSizes = std::nullopt);
  /// Parts told apart by `pathForData`; without `toMidi`, each part's messages in the order
  /// the parts are listed.
  BackupTruss(std::string displayId, AnyTrussMap map, PathForDataFn pathForData,
              std::optional<ToMidiFn<Body>> toMidi = std::nullopt);

  /// The checks of a backup whose file is its parts' messages and nothing else: besides the
  /// given sizes, every message belongs to a part by `pathForData`, and the messages of each
  /// part are data of that part's truss (for a fetch, a complete fetch of it). A file of the
  /// backup's length from another instrument is no backup.
  static ValidBundle validByParts(ValidBundle sizes, const AnyTrussMap& map, PathForDataFn pathForData);

  /// Each part of the body, once, in the order the parts are listed, built without an editor.
  /// Throws when a part's body is not of its truss's kind or its builder fails.
  static MidiMessages defaultCreateFileData(const Body& body, const AnyTrussMap& trussMap);
  /// Messages grouped by `pathForData` in arrival order, each group parsed by its part; parts
  /// without messages keep their initial body, messages of no part are dropped.
  static Body defaultParseBodyData(const MidiMessages& messages, const TrussDict& trussDict,
                                   const PathForDataFn& withPathForDataFn);

  /// The parts in declaration order.
  const AnyTrussMap& trussMap() const { return trussMap_; }
  /// The parts by path; of two parts at one path, the later one.
  const TrussDict& trussDict() const { return trussDict_; }
  /// The truss of the first part at exactly this path, or null.
  std::shared_ptr<const SysexTruss> subpatchType(const SynthPath& path) const;

  // ---- The general interface ----

  Body createEmptyBodyData() const override { return initialBody(trussDict_); }
  SysexBodyData sysexBodyData(const Body& body) const override { return SysexBodyData::multiSysex(body); }
  std::optional<Body> typedBody(const SysexBodyData& body) const override {
    const auto* b = body.get<Body>();
    return b ? std::optional<Body>(*b) : std::nullopt;
  }
  const Body* heldBody(const SysexBodyData& body) const override { return body.get<Body>(); }
  std::string bodyTypeName() const override { return "map of path to body"; }

  std::optional<SynthPath> namePath() const override { return std::nullopt; }
  std::string multiDefaultName() const override { return core.defaultName.value_or("Backup"); }
  const std::vector<SynthPath>& trussPaths() const override { return trussPaths_; }
  std::optional<AnyTrussMap> trussMap(const MidiMessages&) const override { return trussMap_; }
  std::optional<AnyTrussMap> trussMap(const SysexBodyData&) const override { return trussMap_; }
  std::optional<AnyTrussMap> trussMapOfParts(const Body&) const override { return trussMap_; }

 private:
  static TrussDict dictOf(const AnyTrussMap& map);
  static Body initialBody(const TrussDict& dict);

  AnyTrussMap trussMap_;
  TrussDict trussDict_;
  std::vector<SynthPath> trussPaths_;
};

}  // namespace zv
