/*
 * Joins the parts of an instrument's data into one backup and splits them again. A function that
 * reads a path from a message's bytes sorts incoming messages into groups, which the trusses of
 * the parts then parse; building walks the listed parts and concatenates their messages. The list
 * keeps the declared order, while the dictionary made from it serves lookup by path.
 */
#include "ZVAPI/Trusses/BackupTruss.h"

#include <iterator>
#include <set>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace zv {

namespace {

using Body = BackupTruss::Body;

FromMidiFn<Body> pathSortingParser(const BackupTruss::AnyTrussMap& map, BackupTruss::PathForDataFn pathForData) {
  BackupTruss::TrussDict dict;
  for (const auto& [path, truss] : map) dict.insert_or_assign(path, truss);
  // The parser owns its dictionary and path function, so it does not depend on the constructor's
  // arguments staying alive.
  return FromMidiFn<Body>::fn([dict = std::move(dict), pathForData = std::move(pathForData)](const MidiMessages& messages) {
    return BackupTruss::defaultParseBodyData(messages, dict, pathForData);
  });
}

ToMidiFn<Body> partsInOrderBuilder(BackupTruss::AnyTrussMap map) {
  return ToMidiFn<Body>::b([map = std::move(map)](const Body& body) { return BackupTruss::defaultCreateFileData(body, map); });
}

}  // namespace

// trussDict_ is built from trussMap_ and not from the map parameter, which has been moved from by
// then. This relies on trussMap_ being declared before trussDict_.
BackupTruss::BackupTruss(std::string displayId, AnyTrussMap map, FromMidiFn<Body> fromMidi, ToMidiFn<Body> toMidi,
                         std::optional<std::vector<int>> otherValidSizes)
    : TrussBase(std::move(toMidi), std::move(fromMidi)), trussMap_(std::move(map)), trussDict_(dictOf(trussMap_)) {
  int sum = 0;
  for (const auto& [path, truss] : trussMap_) {
    trussPaths_.push_back(path);
    sum += truss->fileDataCount();
  }
  // The sum comes first, then the extras: parts of 100 and 4000 bytes with a further size of 5000
  // accept 4100 and 5000.
  std::vector<int> sizes{sum};
  if (otherValidSizes) sizes.insert(sizes.end(), otherValidSizes->begin(), otherValidSizes->end());
  core = SysexTrussCore<Body>::make(displayId + ".backup", initialBody(trussDict_), 32, sum, std::nullopt,
                                    ValidBundle::sizes(sizes));
}

// map is not moved here: several arguments read it, and the order in which they are evaluated is
// not fixed.
BackupTruss::BackupTruss(std::string displayId, AnyTrussMap map, PathForDataFn pathForData, std::optional<ToMidiFn<Body>> toMidi)
    : BackupTruss(std::move(displayId), map, pathSortingParser(map, std::move(pathForData)),
                  toMidi ? std::move(*toMidi) : partsInOrderBuilder(map)) {}

// The given checks run first, and the parts are examined only if those pass; validSize goes
// through untouched. A part without messages is not looked for, so noticing its absence is left to
// the given checks.
ValidBundle BackupTruss::validByParts(ValidBundle sizes, const AnyTrussMap& map, PathForDataFn pathForData) {
  // A fetched backup's parts are each as a fetch of the part alone would have them: a bank
  // fetched slot by slot is complete only with every slot's own answer.
  auto partsHold = [dict = dictOf(map), pathForData = std::move(pathForData)](const Bytes& data, bool fetched) {
    static const SysexFileShape onlySysex{.kinds = {{.header = {0xF0}}}};
    if (!onlySysex.matches(data)) return false;
    SynthPathMap<Bytes> groups;
    for (const ByteSpan view : sysexMessageViews(data)) {
      const Bytes message(view.begin(), view.end());
      const auto path = pathForData(message);
      // One message of no part refuses the whole file, unlike in defaultParseBodyData(), which
      // drops such a message.
      if (!path) return false;
      // Joined in arrival order, because the part's truss judges its data as a whole.
      auto& group = groups[*path];
      group.insert(group.end(), message.begin(), message.end());
    }
    for (const auto& [path, group] : groups) {
      const auto part = dict.find(path);
      if (part == dict.end()) return false;
      if (!(fetched ? part->second->isCompleteFetch(group) : part->second->isValidFileData(group))) return false;
    }
    return true;
  };
  auto both = [partsHold](ValidDataFn check, bool fetched) {
    return ValidDataFn::fn(
        [check = std::move(check), partsHold, fetched](const Bytes& data) { return check.check(data) && partsHold(data, fetched); });
  };
  return {std::move(sizes.validSize), both(std::move(sizes.validData), false), both(std::move(sizes.completeFetch), true)};
}

BackupTruss::TrussDict BackupTruss::dictOf(const AnyTrussMap& map) {
  TrussDict dict;
  for (const auto& [path, truss] : map) dict.insert_or_assign(path, truss);
  return dict;
}

BackupTruss::Body BackupTruss::initialBody(const TrussDict& dict) {
  Body body;
  for (const auto& [path, truss] : dict) body.emplace(path, truss->initSysexBodyData());
  return body;
}

MidiMessages BackupTruss::defaultCreateFileData(const Body& body, const AnyTrussMap& trussMap) {
  // A fixed order keeps the files of one body byte-for-byte the same from one save to the
  // next; readers sort messages by their content, so files written in any order still read.
  const TrussDict dict = dictOf(trussMap);
  // A path listed twice is written once, at its first place, but with the truss the dictionary
  // kept, which is the later one.
  std::set<SynthPath> written;
  MidiMessages out;
  for (const auto& [path, listed] : trussMap) {
    if (!written.insert(path).second) continue;
    auto entry = body.find(path);
    if (entry == body.end()) continue;
    auto part = dict.at(path)->toMidi(entry->second, nullptr);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

BackupTruss::Body BackupTruss::defaultParseBodyData(const MidiMessages& messages, const TrussDict& trussDict,
                                                    const PathForDataFn& withPathForDataFn) {
  SynthPathMap<MidiMessages> groups;
  for (const auto& m : messages) {
    if (auto path = withPathForDataFn(m.bytes())) groups[*path].push_back(m);
  }
  Body body;
  for (const auto& [path, group] : groups) {
    auto truss = trussDict.find(path);
    if (truss == trussDict.end()) continue;
    body.insert_or_assign(path, truss->second->fromMidi(group));
  }
  // Runs after parsing, so that initial bodies fill just the gaps and the result has an entry for
  // each path of the dictionary.
  for (const auto& [path, truss] : trussDict) {
    if (!body.contains(path)) body.emplace(path, truss->initSysexBodyData());
  }
  return body;
}

// Takes the first match where trussDict_ holds the last, so for a repeated path the two can
// differ.
std::shared_ptr<const SysexTruss> BackupTruss::subpatchType(const SynthPath& path) const {
  for (const auto& [p, truss] : trussMap_) {
    if (p == path) return truss;
  }
  return nullptr;
}

}  // namespace zv
