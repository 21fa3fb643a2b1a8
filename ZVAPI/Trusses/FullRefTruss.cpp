/*
 * Handles an object made of several parts, one of which, the reference part, can decide what the
 * others are. Incoming messages yield a head body, the head yields the truss map, and the map
 * tells which truss reads which part. The constructors for a known list of parts go through
 * fixedParts() and end in the Options constructor, which also installs a data check that follows
 * the same path over raw bytes. Iso translates between memory slots and parameter values.
 */
#include "ZVAPI/Trusses/FullRefTruss.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace zv {

namespace {

using Body = FullRefTruss::Body;
using AnyTrussMap = FullRefTruss::AnyTrussMap;

/// The reference part of a description with fixed parts: the first part at `refPath`, which
/// must be a patch truss.
std::shared_ptr<const PatchTruss> referencePart(const std::string& displayId, const AnyTrussMap& map, const SynthPath& refPath) {
  // The first part at refPath decides: if it is not a patch truss, a later part at the same path
  // is not tried.
  for (const auto& [path, truss] : map) {
    if (path != refPath) continue;
    auto patch = std::dynamic_pointer_cast<const PatchTruss>(truss);
    if (!patch) fatal("Full-reference truss " + displayId + ": the part at " + refPath.stringPath() + " is not a patch truss");
    return patch;
  }
  fatal("Full-reference truss " + displayId + " has no part at its reference path " + refPath.stringPath());
}

FullRefTruss::Options fixedParts(const std::string& displayId, AnyTrussMap map, SynthPath refPath, SynthPathMap<FullRefTruss::Iso> isos,
                                 FullRefTruss::Sections sections, std::optional<InitURL> initURL, std::optional<std::string> defaultName,
                                 FromMidiFn<Body> fromMidi, ToMidiFn<Body> toMidi, FullRefTruss::PartsOfMessagesFn partsOfMessages) {
  FullRefTruss::Options o{
      .refPath = std::move(refPath),
      .isos = std::move(isos),
      .sections = std::move(sections),
      .initURL = std::move(initURL),
      .defaultName = std::move(defaultName),
      .fromMidi = std::move(fromMidi),
      .toMidi = std::move(toMidi),
      .partsOfMessages = std::move(partsOfMessages),
  };
  // refPath was moved into o above, so from here on o.refPath is the one to read.
  o.refTruss = referencePart(displayId, map, o.refPath);
  for (const auto& [path, truss] : map) {
    o.trussPaths.push_back(path);
    o.fileDataCount += truss->fileDataCount();
  }
  // The parts are known up front, so no head body is needed to find them.
  o.parseMapHeadData = [](const MidiMessages&) -> std::optional<SysexBodyData> { return SysexBodyData::single({}); };
  // Moves map, so it has to come after referencePart() and the loop. The function returns the same
  // parts whatever body it is given.
  o.trussMapFn = [map = std::move(map)](const SysexBodyData&) { return map; };
  return o;
}

/// Whether file data is a full object: nothing but sysex messages, each of a part, the
/// reference part among them, and every part's messages valid data of its own truss. Parsing
/// alone decides nothing: a parser placed by a byte or two reads another instrument's dump as
/// some object, which a send would then write into this instrument's memory.
bool holdsParts(const Bytes& fileData, const SynthPath& refPath, const FullRefTruss::ParseMapHeadDataFn& parseMapHeadData,
                const FullRefTruss::TrussMapFn& trussMapFn, const FullRefTruss::PartsOfMessagesFn& partsOfMessages) {
  // The functions called here may throw on data they cannot read; for a yes-or-no check that
  // simply means no.
  try {
    const SysexParser parser(fileData);
    std::size_t inMessages = 0;
    // The ranges do not overlap, so their lengths add up to the file size just when no byte lies
    // outside a message. Messages of 100 and 198 bytes in a 300-byte file leave 2 over and fail.
    for (const auto& range : parser.messageRanges()) inMessages += range.size();
    if (parser.empty() || inMessages != fileData.size()) return false;
    const MidiMessages messages(parser.begin(), parser.end());
    const auto head = parseMapHeadData(messages);
    if (!head) return false;
    const AnyTrussMap trusses = trussMapFn(*head);
    const auto parts = partsOfMessages(messages, *head);
    // The reference part must be present; other parts of the map may be missing without failing
    // the check.
    if (!parts || !parts->count(refPath)) return false;
    for (const auto& [path, bytes] : *parts) {
      // A path the map lacks, or one listed with a null truss, fails the whole file.
      const auto truss = std::find_if(trusses.begin(), trusses.end(), [&path = path](const auto& t) { return t.first == path; });
      if (truss == trusses.end() || !truss->second) return false;
      if (!truss->second->isValidSize(static_cast<int>(bytes.size())) || !truss->second->isValidFileData(bytes)) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The base takes the two MIDI functions first, and the members take most of o, so the body has to
// read the members and not the moved-from fields. What is still left in o, such as initURL,
// defaultName and fileDataCount, is used further down.
FullRefTruss::FullRefTruss(std::string displayId, Options o)
    : TrussBase(std::move(o.toMidi), std::move(o.fromMidi)),
      parseMapHeadData(std::move(o.parseMapHeadData)),
      trussMapFn(std::move(o.trussMapFn)),
      refPath(std::move(o.refPath)),
      isos(std::move(o.isos)),
      sections(std::move(o.sections)),
      refTruss(std::move(o.refTruss)),
      partsOfMessages(std::move(o.partsOfMessages)),
      trussPaths_(std::move(o.trussPaths)) {
  if (!refTruss) fatal("Full-reference truss " + displayId + " has no reference truss");
  if (!parseMapHeadData || !trussMapFn) fatal("Full-reference truss " + displayId + " cannot tell its parts");
  // The default splitter captures trussMapFn, so it is made after the check that there is one.
  if (!partsOfMessages) partsOfMessages = partsByOwnData(trussMapFn);
  Body init = createInitBodyData(o.initURL, fromMidiFn, displayId);
  // A count alone cannot say whether bytes are a full object, and a fetch of one ends by its
  // parts' own fetches; only the data check looks.
  ValidBundle valid = ValidBundle::const_(true);
  // Captures copies of the members and not this, so the check does not depend on where the truss
  // lives or how long.
  valid.validData = ValidDataFn::fn([refPath = refPath, parseMapHeadData = parseMapHeadData, trussMapFn = trussMapFn,
                                     partsOfMessages = partsOfMessages](const Bytes& data) {
    return holdsParts(data, refPath, parseMapHeadData, trussMapFn, partsOfMessages);
  });
  // The name limit is the reference truss's own. displayId is moved here because this is its last
  // use.
  core = SysexTrussCore<Body>::make(std::move(displayId), std::move(init), refTruss->maxNameCount(), o.fileDataCount,
                                    std::move(o.defaultName), std::move(valid));
}

// displayId is passed on by copy because fixedParts() reads it in the same argument list, where
// evaluation order is not fixed.
FullRefTruss::FullRefTruss(std::string displayId, AnyTrussMap trussMap, FixedOptions o)
    : FullRefTruss(displayId, fixedParts(displayId, std::move(trussMap), std::move(o.refPath), std::move(o.isos), std::move(o.sections),
                                         std::move(o.initURL), std::move(o.defaultName), std::move(o.fromMidi), std::move(o.toMidi),
                                         std::move(o.partsOfMessages))) {}

// Derives both the parser and the splitter used by the data check from one pathForData, so the two
// sort messages by the same rule. trussMap and pathForData are copied, as each is needed twice.
FullRefTruss::FullRefTruss(std::string displayId, AnyTrussMap trussMap, SortedOptions o)
    : FullRefTruss(displayId, fixedParts(displayId, trussMap, std::move(o.refPath), std::move(o.isos), std::move(o.sections),
                                         std::move(o.initURL), std::move(o.defaultName),
                                         FromMidiFn<Body>::fn([trussMap, pathForData = o.pathForData](const MidiMessages& msgs) {
                                           return zevudedovs(msgs, trussMap, pathForData);
                                         }),
                                         std::move(o.toMidi), partsByPath(o.pathForData))) {}

// Collects the bytes of each path in arrival order and then parses each group in one go, so a part
// sent as several messages is parsed whole. Messages without a path are skipped, and parts without
// messages get no entry in the result.
Body FullRefTruss::zevudedovs(const MidiMessages& msgs, const AnyTrussMap& trussMap, const PathForDataFn& pathForData) {
  SynthPathMap<Bytes> gathered;
  for (const auto& m : msgs) {
    Bytes bytes = m.bytes();
    auto path = pathForData(bytes);
    if (!path) continue;
    Bytes& part = gathered[*path];
    part.insert(part.end(), bytes.begin(), bytes.end());
  }
  Body out;
  for (const auto& [path, bytes] : gathered) parseSubBodyData(path, bytes, out, trussMap);
  return out;
}

// The first truss at the path parses the bytes and replaces any body already stored there. An
// unlisted path leaves into unchanged.
void FullRefTruss::parseSubBodyData(const SynthPath& path, const Bytes& msgs, Body& into, const AnyTrussMap& trussMap) {
  for (const auto& [p, truss] : trussMap) {
    if (p != path) continue;
    into.insert_or_assign(path, truss->parseAnyBodyData(msgs));
    return;
  }
}

// Builds messages in listing order and skips parts that have no body. The trusses are handed a
// null editor, so this suits parts whose builders need none.
ToMidiFn<Body> FullRefTruss::defaultToMidi(AnyTrussMap trussMap) {
  return ToMidiFn<Body>::b([trussMap = std::move(trussMap)](const Body& body) {
    MidiMessages out;
    for (const auto& [path, truss] : trussMap) {
      auto entry = body.find(path);
      if (entry == body.end()) continue;
      auto part = truss->toMidi(entry->second, nullptr);
      out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return out;
  });
}

// Stricter than zevudedovs(): a single message without a path refuses the whole input. The head
// goes unused, since the path comes from the message bytes.
FullRefTruss::PartsOfMessagesFn FullRefTruss::partsByPath(PathForDataFn pathForData) {
  return [pathForData = std::move(pathForData)](const MidiMessages& msgs, const SysexBodyData&) -> std::optional<SynthPathMap<Bytes>> {
    SynthPathMap<Bytes> parts;
    for (const auto& m : msgs) {
      const Bytes bytes = m.bytes();
      const auto path = pathForData(bytes);
      if (!path) return std::nullopt;
      Bytes& part = parts[*path];
      part.insert(part.end(), bytes.begin(), bytes.end());
    }
    return parts;
  };
}

// The splitter used when none is given. A message goes to the first listed part that has none yet
// and whose truss accepts it, so a part takes at most one message. With three voice parts of one
// kind, messages one to three go to the first, second and third; a fourth finds no owner and
// refuses the input.
FullRefTruss::PartsOfMessagesFn FullRefTruss::partsByOwnData(TrussMapFn trussMapFn) {
  return [trussMapFn = std::move(trussMapFn)](const MidiMessages& msgs, const SysexBodyData& head) -> std::optional<SynthPathMap<Bytes>> {
    const AnyTrussMap trusses = trussMapFn(head);
    SynthPathMap<Bytes> parts;
    for (const auto& m : msgs) {
      const Bytes bytes = m.bytes();
      // Parts of one kind (the voices of a multi's parts) take their messages in turn.
      const auto owner = std::find_if(trusses.begin(), trusses.end(), [&bytes, &parts](const auto& t) {
        // The null test has to come first, as the later tests call the truss; parts already served
        // are ruled out before the bytes are examined.
        return t.second && !parts.count(t.first) && t.second->isValidSize(static_cast<int>(bytes.size())) &&
               t.second->isValidFileData(bytes);
      });
      if (owner == trusses.end()) return std::nullopt;
      Bytes& part = parts[owner->first];
      part.insert(part.end(), bytes.begin(), bytes.end());
    }
    return parts;
  };
}

// Indices start at zero: a partCount of 2 gives parts 0 and 1, and 0 or less leaves the Parts
// section empty.
FullRefTruss::Sections FullRefTruss::defaultPerfSections(int partCount, const SynthPath& refPath) {
  std::vector<SynthPath> parts;
  for (int k = 0; k < partCount; ++k) parts.push_back(SynthPath{sp::part, sp::i(k)});
  return {{"Performance", {refPath}}, {"Parts", std::move(parts)}};
}

// The head is read from the messages and then picks the map, so messages that yield no head give
// no map.
std::optional<AnyTrussMap> FullRefTruss::trussMap(const MidiMessages& msgs) const {
  auto head = parseMapHeadData(msgs);
  if (!head) return std::nullopt;
  return trussMapFn(*head);
}

std::optional<AnyTrussMap> FullRefTruss::trussMap(const SysexBodyData& body) const {
  const auto* parts = body.get<Body>();
  if (!parts) return std::nullopt;
  return trussMapOfParts(*parts);
}

// The reference part's body plays the role of the head here, so without it the other parts cannot
// be told.
std::optional<AnyTrussMap> FullRefTruss::trussMapOfParts(const Body& parts) const {
  auto ref = parts.find(refPath);
  if (ref == parts.end()) return std::nullopt;
  return trussMapFn(ref->second);
}

// Builds two opposite mappings. With pathMap {A, B}, slot B at location 5 becomes index 1 and
// location 5, and memSlot reads those back as B at 5 before any remap.
FullRefTruss::Iso FullRefTruss::Iso::basic(SynthPath path, SynthPath location, std::vector<SynthPath> pathMap,
                                           std::function<MemSlot(const MemSlot&, const MemSlot&)> remap) {
  Iso iso;
  iso.paramPaths = {path, location};
  iso.values = [path, location, pathMap](const MemSlot& slot) {
    // Stays 0, the first entry, when the slot's path is not in pathMap.
    int index = 0;
    for (std::size_t k = 0; k < pathMap.size(); ++k) {
      if (pathMap[k] == slot.path) {
        index = static_cast<int>(k);
        break;
      }
    }
    SynthPathInts out;
    out.set(path, index);
    out.set(location, slot.location);
    return out;
  };
  // Moves the arguments, so this closure must be made after the one above, which copies them.
  iso.memSlot = [path = std::move(path), location = std::move(location), pathMap = std::move(pathMap),
                 remap = std::move(remap)](const SynthPathInts& values, const MemSlot& slot) -> std::optional<MemSlot> {
    // A missing value reads as 0, so absent parameters mean the first entry of pathMap at location
    // 0.
    const int index = values[path].value_or(0);
    // The bank index comes from patch data, which may hold anything.
    if (index < 0 || static_cast<std::size_t>(index) >= pathMap.size()) return std::nullopt;
    MemSlot found{pathMap[static_cast<std::size_t>(index)], values[location].value_or(0)};
    // remap gets the slot passed in first and the decoded one second, and its result replaces the
    // decoded one.
    if (remap) return remap(slot, found);
    return found;
  };
  return iso;
}

}  // namespace zv
