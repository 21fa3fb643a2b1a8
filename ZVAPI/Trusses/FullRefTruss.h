#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

/// A reference part (such as a performance) kept, stored and sent together with the patches it
/// points at through memory slots. Data is taken only when every message of it belongs to a
/// part, the reference part is among them, and each part's messages are that part's own data;
/// a byte count alone tells nothing, since the parts a file holds may vary.
class FullRefTruss : public TrussBase<SysexBodyData::MultiSysex, MultiSysexTruss> {
 public:
  using Body = SysexBodyData::MultiSysex;
  using AnyTrussMap = std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>;
  /// Titled groups of part paths, in display order.
  using Sections = std::vector<std::pair<std::string, std::vector<SynthPath>>>;
  /// The part a message belongs to, read from its bytes; nothing for a message of no part.
  using PathForDataFn = std::function<std::optional<SynthPath>(const Bytes&)>;
  using ParseMapHeadDataFn = std::function<std::optional<SysexBodyData>(const MidiMessages&)>;
  using TrussMapFn = std::function<AnyTrussMap(const SysexBodyData&)>;
  /// The bytes of each part that messages hold (a part's messages joined in arrival order),
  /// given the head body `parseMapHeadData` read from them; none when a message belongs to no
  /// part.
  using PartsOfMessagesFn = std::function<std::optional<SynthPathMap<Bytes>>(const MidiMessages&, const SysexBodyData& head)>;

  /// How the reference part's values at one referring position name a memory slot.
  struct Iso {
    /// The reference-part values that point at a slot; may throw.
    std::function<SynthPathInts(const MemSlot&)> values;
    /// The slot that reference-part values point at, or none; the second argument is a slot of
    /// the caller's, for remapping. May throw.
    std::function<std::optional<MemSlot>(const SynthPathInts&, const MemSlot&)> memSlot;
    /// The reference-part parameters `values` sets and `memSlot` reads.
    std::vector<SynthPath> paramPaths;

    /// A slot named by two parameters: `path` picks the bank as an index into `pathMap`,
    /// `location` gives the location. `remap` gets the caller's slot and the slot found.
    static Iso basic(SynthPath path, SynthPath location, std::vector<SynthPath> pathMap,
                     std::function<MemSlot(const MemSlot&, const MemSlot&)> remap = {});
  };

  /// Parts decided by a head body read from the messages.
  struct Options {
    TrussMapFn trussMapFn;
    std::vector<SynthPath> trussPaths;
    ParseMapHeadDataFn parseMapHeadData;
    SynthPath refPath;
    std::shared_ptr<const PatchTruss> refTruss;
    SynthPathMap<Iso> isos;
    Sections sections;
    std::optional<InitURL> initURL;
    std::optional<std::string> defaultName;
    FromMidiFn<Body> fromMidi;
    ToMidiFn<Body> toMidi;
    int fileDataCount = 0;
    /// Where each message belongs; without it, see `partsByOwnData`.
    PartsOfMessagesFn partsOfMessages;
  };
  /// Fixed parts with a parser of their own.
  struct FixedOptions {
    SynthPath refPath;
    SynthPathMap<Iso> isos;
    Sections sections;
    std::optional<InitURL> initURL;
    std::optional<std::string> defaultName;
    FromMidiFn<Body> fromMidi;
    ToMidiFn<Body> toMidi;
    /// As in `Options`.
    PartsOfMessagesFn partsOfMessages;
  };
  /// Fixed parts, messages sorted to them by `pathForData` (see `zevudedovs`).
  struct SortedOptions {
    SynthPath refPath;
    SynthPathMap<Iso> isos;
    Sections sections;
    std::optional<InitURL> initURL;
    std::optional<std::string> defaultName;
    ToMidiFn<Body> toMidi;
    PathForDataFn pathForData;
  };

  ParseMapHeadDataFn parseMapHeadData;
  TrussMapFn trussMapFn;
  SynthPath refPath;
  SynthPathMap<Iso> isos;
  Sections sections;
  std::shared_ptr<const PatchTruss> refTruss;
  PartsOfMessagesFn partsOfMessages;

  FullRefTruss(std::string displayId, Options o);
  FullRefTruss(std::string displayId, AnyTrussMap trussMap, FixedOptions o);
  FullRefTruss(std::string displayId, AnyTrussMap trussMap, SortedOptions o);

  /// Messages gathered per part by `pathForData` (their bytes joined in arrival order), each
  /// part's bytes parsed by its truss; one entry per part that got any message. Messages of no
  /// part are dropped; a part that cannot parse its bytes fails the whole call.
  static Body zevudedovs(const MidiMessages& msgs, const AnyTrussMap& trussMap, const PathForDataFn& pathForData);
  /// One part's gathered bytes parsed by the first truss at `path` and stored there in `into`;
  /// a path without a truss adds nothing. The part's parse error is passed on.
  static void parseSubBodyData(const SynthPath& path, const Bytes& msgs, Body& into, const AnyTrussMap& trussMap);
  /// Each part present in the body, in list order, built without an editor.
  static ToMidiFn<Body> defaultToMidi(AnyTrussMap trussMap);
  /// "Performance" with the reference path, then "Parts" with [part, 0] ... [part, n-1].
  static Sections defaultPerfSections(int partCount, const SynthPath& refPath);
  /// Messages sorted to parts by `pathForData`; none when it places a message nowhere.
  static PartsOfMessagesFn partsByPath(PathForDataFn pathForData);
  /// Each message at the first part (of those the messages decide) still without one whose
  /// truss takes it alone.
  static PartsOfMessagesFn partsByOwnData(TrussMapFn trussMapFn);

  // ---- The general interface ----

  Body createEmptyBodyData() const override { return {}; }
  SysexBodyData sysexBodyData(const Body& body) const override { return SysexBodyData::multiSysex(body); }
  std::optional<Body> typedBody(const SysexBodyData& body) const override {
    const auto* b = body.get<Body>();
    return b ? std::optional<Body>(*b) : std::nullopt;
  }
  const Body* heldBody(const SysexBodyData& body) const override { return body.get<Body>(); }
  std::string bodyTypeName() const override { return "map of path to body"; }

  /// The object's name is its reference part's.
  std::optional<SynthPath> namePath() const override { return refPath; }
  std::string multiDefaultName() const override { return core.defaultName.value_or("Full Ref"); }
  const std::vector<SynthPath>& trussPaths() const override { return trussPaths_; }
  std::optional<AnyTrussMap> trussMap(const MidiMessages& msgs) const override;
  std::optional<AnyTrussMap> trussMap(const SysexBodyData& body) const override;
  std::optional<AnyTrussMap> trussMapOfParts(const Body& parts) const override;

 private:
  std::vector<SynthPath> trussPaths_;
};

}  // namespace zv
