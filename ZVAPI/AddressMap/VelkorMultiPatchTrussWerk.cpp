#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"

#include <algorithm>
#include <vector>

#include "ZVAPI/AddressMap/VelkorWerkData.h"

namespace zv {

VelkorMultiPatchTrussWerk::VelkorMultiPatchTrussWerk(VelkorSysexTrussWerk werk, std::string displayId, Map map, Options o)
    : werk_(std::move(werk)), start_(o.start), map_(std::move(map)) {
  for (const auto& entry : map_) dict_.insert_or_assign(entry.path, entry);
  // The earliest of the entries at the highest offset decides the extent.
  const VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>* last = nullptr;
  for (const auto& entry : map_) {
    if (!last || entry.address > last->address) last = &entry;
  }
  size_ = last ? last->address + last->werk.size() : VelkorAddress(0);

  sysexDataFn_ = o.sysexDataFn ? std::move(o.sysexDataFn)
                               : SysexDataFn([map = map_](const MultiBody& body, int deviceId, VelkorAddress address) {
                                   return defaultSysexData(body, deviceId, address, map);
                                 });
  parsesByDefault_ = !o.parseBodyFn;
  ParseBodyFn parse = o.parseBodyFn ? std::move(o.parseBodyFn) : ParseBodyFn(&defaultParseBodyData);

  TrussMap trussMap;
  for (const auto& entry : map_) trussMap.emplace_back(entry.path, entry.werk.truss());
  MultiPatchTrussOptions options{
      .namePath = SynthPath{sp::common},
      .fromMidi = FromMidiFn<MultiBody>::fn(
          [parse, werk = werk_, map = map_](const MidiMessages& messages) { return parse(messages, werk, map); }),
      .toMidi = toMidi(sysexDataFn_, start_),
      .initURL = std::move(o.initURL),
      .valid = std::move(o.validBundle),
      .defaultName = std::move(o.defaultName),
  };
  MultiPatchTruss truss(std::move(displayId), std::move(trussMap), std::move(options));
  // Its sizes are known once the truss has measured its own file data.
  truss.core.valid = werk_.validDataSets(std::move(truss.core.valid));
  truss_ = std::make_shared<const MultiPatchTruss>(std::move(truss));
}

ToMidiFn<MultiBody> VelkorMultiPatchTrussWerk::toMidi(VelkorAddress address, std::optional<EditorValueTransform> deviceId) const {
  return toMidi(sysexDataFn_, address, std::move(deviceId));
}

ToMidiFn<MultiBody> VelkorMultiPatchTrussWerk::toMidi(SysexDataFn sysexDataFn, VelkorAddress address,
                                                      std::optional<EditorValueTransform> deviceId) {
  return ToMidiFn<MultiBody>::fn([fn = std::move(sysexDataFn), address, deviceId = std::move(deviceId)](
                                     const MultiBody& body, const AnySynthEditor* editor) {
    return fn(body, velkorDeviceId(deviceId, editor), address);
  });
}

std::optional<std::size_t> VelkorMultiPatchTrussWerk::mapIndex(VelkorAddress address, const Bytes& sysex, const Map& map) {
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (map[i].address == address && map[i].werk.truss()->core.valid.validData.check(sysex)) return i;
  }
  return std::nullopt;
}

MultiBody VelkorMultiPatchTrussWerk::defaultParseBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& werk,
                                                          const Map& map) {
  MultiBody body;
  if (messages.empty()) {
    for (const auto& entry : map) body.insert_or_assign(entry.path, entry.werk.truss()->core.initBodyData);
    return body;
  }
  // A message too short to hold an address has none: taking it as address 0 would make 0 the
  // origin and shift every real message away from its entry.
  const auto headerAndAddress = static_cast<std::size_t>(werk.dataSetHeaderCount + werk.addressCount);
  std::vector<std::pair<VelkorAddress, Bytes>> addressed;
  for (const auto& message : messages) {
    Bytes bytes = message.bytes();
    if (bytes.size() < headerAndAddress) continue;
    addressed.emplace_back(werk.address(bytes), std::move(bytes));
  }
  if (!addressed.empty()) {
    VelkorAddress origin = addressed.front().first;
    for (const auto& [address, bytes] : addressed) origin = std::min(origin, address);
    std::vector<MidiMessages> groups(map.size());
    for (auto& [address, bytes] : addressed) {
      const auto index = mapIndex(address - origin, bytes, map);
      if (index) groups[*index].push_back(MidiMessage::sysex(std::move(bytes)));
    }
    for (std::size_t i = 0; i < map.size(); ++i) {
      if (groups[i].empty()) continue;
      body.insert_or_assign(map[i].path, map[i].werk.truss()->fromMidiFn.call(groups[i]));
    }
  }
  for (const auto& entry : map) {
    if (!body.count(entry.path)) body.emplace(entry.path, entry.werk.truss()->core.initBodyData);
  }
  return body;
}

MultiBody VelkorMultiPatchTrussWerk::defaultParseCompactBodyData(const MidiMessages& messages, const VelkorSysexTrussWerk& werk,
                                                                 const Map& map) {
  std::vector<Bytes> sysexData;
  sysexData.reserve(messages.size());
  for (const auto& message : messages) sysexData.push_back(message.bytes());
  const auto rData = VelkorWerkData::fromSysexData(sysexData, werk);
  MultiBody body;
  for (const auto& entry : map) {
    const Bytes bytes = rData.bytes(entry.address, entry.werk.size());
    body.insert_or_assign(entry.path, entry.werk.truss()->fromMidiFn.call({werk.dummySysex(bytes)}));
  }
  return body;
}

MidiMessages VelkorMultiPatchTrussWerk::defaultSysexData(const MultiBody& body, int deviceId, VelkorAddress address,
                                                         const Map& map) {
  MidiMessages out;
  for (const auto& entry : map) {
    const auto found = body.find(entry.path);
    if (found == body.end()) continue;
    auto part = entry.werk.sysexDataFn()(found->second, deviceId, address + entry.address);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

std::shared_ptr<const SysexTruss> VelkorMultiPatchTrussWerk::anyTruss() const { return truss_; }

MidiMessages VelkorMultiPatchTrussWerk::anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const {
  return sysexDataFn_(bodyDataCheck<MultiBody>(body), deviceId, address);
}

}  // namespace zv
