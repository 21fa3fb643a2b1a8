#include "ZVAPI/AddressMap/VelkorMultiSysexTrussWerk.h"

#include <algorithm>
#include <utility>

#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSingleBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {
namespace {

using VelkorMsMap = VelkorMultiSysexTrussWerk::Map;
using VelkorMsBody = VelkorMultiSysexTrussWerk::Body;
using VelkorMsTrussMap = std::vector<std::pair<SynthPath, std::shared_ptr<const SysexTruss>>>;

VelkorMsTrussMap velkorMultiSysexTrussMap(const VelkorMsMap& map) {
  VelkorMsTrussMap out;
  out.reserve(map.size());
  for (const auto& entry : map) out.emplace_back(entry.path, entry.werk->anyTruss());
  return out;
}

/// A message too short to name an address is no data-set message of any entry; read as
/// address 0 it would pass for the lowest address of a dump and shift every real message.
bool velkorMultiSysexHoldsAddress(const Bytes& bytes, const VelkorSysexTrussWerk& sysexWerk) {
  return bytes.size() >= static_cast<std::size_t>(sysexWerk.dataSetHeaderCount + sysexWerk.addressCount);
}

/// The byte rows gathered per entry index, in arrival order.
std::vector<Bytes> velkorMultiSysexRowsPerEntry(const MidiMessages& messages, const VelkorMsMap& map,
                                                const std::function<std::optional<std::size_t>(const Bytes&)>& indexOf) {
  std::vector<Bytes> rows(map.size());
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    const auto index = indexOf(bytes);
    if (!index) continue;
    rows[*index].insert(rows[*index].end(), bytes.begin(), bytes.end());
  }
  return rows;
}

}  // namespace

std::optional<std::size_t> VelkorMultiSysexTrussWerk::mapIndex(VelkorAddress address, const Bytes& sysex, const Map& map) {
  for (std::size_t i = 0; i < map.size(); ++i) {
    const auto& entry = map[i];
    const auto* werk = entry.werk.get();
    if (const auto* single = dynamic_cast<const VelkorSinglePatchTrussWerk*>(werk)) {
      if (address == entry.address && single->truss()->core.valid.validData.check(sysex)) return i;
    } else if (const auto* multi = dynamic_cast<const VelkorMultiPatchTrussWerk*>(werk)) {
      if (multi->mapIndex(address - entry.address, sysex)) return i;
    } else if (dynamic_cast<const VelkorMultiBankTrussWerk*>(werk) || dynamic_cast<const VelkorSingleBankTrussWerk*>(werk)) {
      // Address subtraction wraps, so a message below the bank lies far beyond its extent.
      // Single banks claim like multi banks: the writer writes them into backups, and a read
      // that dropped them would lose the bank.
      if (address - entry.address < werk->size()) return i;
    }
  }
  return std::nullopt;
}

std::optional<SynthPath> VelkorMultiSysexTrussWerk::path(const Bytes& forData, VelkorAddress start,
                                                         const VelkorSysexTrussWerk& sysexWerk, const Map& map) {
  if (!velkorMultiSysexHoldsAddress(forData, sysexWerk)) return std::nullopt;
  const auto index = mapIndex(sysexWerk.address(forData) - start, forData, map);
  if (!index) return std::nullopt;
  return map[*index].path;
}

std::optional<SynthPathMap<Bytes>> VelkorMultiSysexTrussWerk::partsOfMessages(const MidiMessages& messages,
                                                                              std::optional<VelkorAddress> start,
                                                                              const VelkorSysexTrussWerk& sysexWerk, const Map& map) {
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    if (!velkorMultiSysexHoldsAddress(bytes, sysexWerk)) return std::nullopt;
    const auto a = sysexWerk.address(bytes);
    if (!start || a < *start) start = a;
  }
  if (!start) return std::nullopt;
  SynthPathMap<Bytes> parts;
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    const VelkorAddress at = sysexWerk.address(bytes) - *start;
    auto index = mapIndex(at, bytes, map);
    // A message inside an entry's extent that fits none of its blocks (a value our own files
    // send again after its block) is the entry's: its truss judges whether it belongs there.
    for (std::size_t k = 0; !index && k < map.size(); ++k) {
      if (at - map[k].address < map[k].werk->size()) index = k;
    }
    if (!index) return std::nullopt;
    Bytes& into = parts[map[*index].path];
    into.insert(into.end(), bytes.begin(), bytes.end());
  }
  return parts;
}

VelkorMsBody VelkorMultiSysexTrussWerk::parseMessages(const MidiMessages& messages, VelkorAddress start,
                                                        const VelkorSysexTrussWerk& sysexWerk, const Map& map) {
  SynthPathMap<Bytes> gathered;
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    auto found = path(bytes, start, sysexWerk, map);
    if (!found) continue;
    Bytes& into = gathered[*found];
    into.insert(into.end(), bytes.begin(), bytes.end());
  }
  VelkorMsBody out;
  for (const auto& [p, bytes] : gathered) {
    const auto entry = std::find_if(map.begin(), map.end(), [&p = p](const auto& e) { return e.path == p; });
    // A part that does not parse fails the whole object rather than leaving it without that part.
    out.insert_or_assign(p, entry->werk->anyTruss()->parseAnyBodyData(bytes));
  }
  return out;
}

MidiMessages VelkorMultiSysexTrussWerk::defaultSysexData(const Body& values, int deviceId, VelkorAddress address, const Map& map) {
  MidiMessages out;
  for (const auto& entry : map) {
    const auto value = values.find(entry.path);
    if (value == values.end()) continue;
    auto part = entry.werk->anySysexData(value->second, deviceId, address + entry.address);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

MidiMessages VelkorMultiSysexTrussWerk::fileData(const Body& body, VelkorAddress start, const Map& map) {
  return defaultSysexData(body, fileDeviceId, start, map);
}

VelkorMsBody VelkorMultiSysexTrussWerk::defaultParseBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& sysexWerk,
                                                               const Map& map) {
  VelkorMsBody out;
  if (messages.empty()) {
    for (const auto& entry : map) out.insert_or_assign(entry.path, entry.werk->anyTruss()->initSysexBodyData());
    return out;
  }
  std::optional<VelkorAddress> start;
  for (const auto& message : messages) {
    const Bytes bytes = message.bytes();
    if (!velkorMultiSysexHoldsAddress(bytes, sysexWerk)) continue;
    const auto a = sysexWerk.address(bytes);
    if (!start || a < *start) start = a;
  }
  if (!start) return out;
  const auto rows = velkorMultiSysexRowsPerEntry(messages, map, [&](const Bytes& bytes) -> std::optional<std::size_t> {
    if (!velkorMultiSysexHoldsAddress(bytes, sysexWerk)) return std::nullopt;
    return mapIndex(sysexWerk.address(bytes) - *start, bytes, map);
  });
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (rows[i].empty()) continue;
    out.insert_or_assign(map[i].path, map[i].werk->anyTruss()->parseAnyBodyData(rows[i]));
  }
  return out;
}

std::shared_ptr<const BackupTruss> VelkorMultiSysexTrussWerk::createBackupTruss(const VelkorSysexTrussWerk& sysexWerk,
                                                                                const std::string& displayId, Map map,
                                                                                VelkorAddress start, std::optional<std::string>,
                                                                                std::optional<std::vector<int>> otherValidSizes) {
  auto parse = FromMidiFn<Body>::fn([sysexWerk, start, map](const MidiMessages& messages) {
    return parseMessages(messages, start, sysexWerk, map);
  });
  auto write = ToMidiFn<Body>::b([start, map](const Body& body) { return fileData(body, start, map); });
  BackupTruss truss(displayId, velkorMultiSysexTrussMap(map), std::move(parse), std::move(write), std::move(otherValidSizes));
  // Its banks are placed by their addresses as they are alone: a fetch writes no address twice.
  truss.core.valid = sysexWerk.distinctDataSets(sysexWerk.validDataSets(std::move(truss.core.valid)));
  return std::make_shared<const BackupTruss>(std::move(truss));
}

std::shared_ptr<const FullRefTruss> VelkorMultiSysexTrussWerk::createFullRefTruss(const VelkorSysexTrussWerk& sysexWerk,
                                                                                  const std::string& displayId, Map map,
                                                                                  VelkorAddress start, FullRefOptions o) {
  auto trussMap = velkorMultiSysexTrussMap(map);
  FullRefTruss::Options options{
      .isos = std::move(o.isos),
      .sections = std::move(o.sections),
      .initURL = std::move(o.initURL),
      .fromMidi = FromMidiFn<Body>::fn(
          [sysexWerk, start, map](const MidiMessages& messages) { return parseMessages(messages, start, sysexWerk, map); }),
      .toMidi = ToMidiFn<Body>::b([start, map](const Body& body) { return fileData(body, start, map); }),
      .partsOfMessages = [sysexWerk, start, map](const MidiMessages& messages,
                                                 const SysexBodyData&) { return partsOfMessages(messages, start, sysexWerk, map); },
  };
  for (const auto& [p, truss] : trussMap) {
    options.trussPaths.push_back(p);
    options.fileDataCount += truss->fileDataCount();
    if (!options.refTruss && p == o.refPath) {
      options.refTruss = std::dynamic_pointer_cast<const PatchTruss>(truss);
      if (!options.refTruss) fatal("Full-reference truss " + displayId + ": the part at " + p.stringPath() + " is not a patch truss");
    }
  }
  if (!options.refTruss) fatal("Full-reference truss " + displayId + " has no part at " + o.refPath.stringPath());
  options.refPath = std::move(o.refPath);
  // The parts are fixed, so no head is needed to tell them.
  options.parseMapHeadData = [](const MidiMessages&) -> std::optional<SysexBodyData> { return SysexBodyData::single({}); };
  options.trussMapFn = [trussMap](const SysexBodyData&) { return trussMap; };
  return std::make_shared<const FullRefTruss>(displayId, std::move(options));
}

}  // namespace zv
