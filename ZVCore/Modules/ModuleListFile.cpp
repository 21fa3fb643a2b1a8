// The entries of the module list, their ports per computer, and the file that holds them.

#include <QByteArray>
#include <QFile>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/QtPath.h"
#include "ZVCore/Modules/SynthModuleManager.h"

namespace zv {

namespace {

using nlohmann::json;
using ModuleItem = SynthModuleManager::ModuleItem;

// Picks one port from the two stores an item has. No device means the plain port; with a device
// only the map counts, and a missing map or entry gives nothing rather than the plain port. With
// plain 3 and map {"a": 7}, no device gives 3, "a" gives 7 and "b" gives nothing.
std::optional<std::int32_t> portFor(const std::optional<std::int32_t>& plain, const std::optional<ModuleItem::PortMap>& byDevice,
                                    const std::optional<std::string>& deviceId) {
  if (!deviceId) return plain;
  if (!byDevice) return std::nullopt;
  auto found = byDevice->find(*deviceId);
  if (found == byDevice->end()) return std::nullopt;
  return found->second;
}

// The counterpart of `portFor`: without a device it replaces the plain port and leaves the map
// alone, with one it changes that device's entry and leaves the plain port and the other devices
// alone.
void setPort(std::optional<std::int32_t>& plain, std::optional<ModuleItem::PortMap>& byDevice, std::optional<std::int32_t> port,
             const std::optional<std::string>& deviceId) {
  if (!deviceId) {
    plain = port;
    return;
  }
  // The map is made when there is none, even if the port is then only erased. An empty map stays
  // set, which `portFor` answers like a missing one and `encodeItems` writes as an empty object.
  ModuleItem::PortMap map = byDevice.value_or(ModuleItem::PortMap{});
  if (port) {
    map.insert_or_assign(*deviceId, *port);
  } else {
    map.erase(*deviceId);
  }
  byDevice = std::move(map);
}

/// A signed 32-bit integer, or nothing for any other value.
std::optional<std::int32_t> port(const json& value) {
  // Unsigned values must be tried first, because `is_number_integer` is true for them too. Read as
  // signed 64-bit, 18446744073709551615 would turn into -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // Compared before the cast: 2147483647 is kept, while 2147483648 gives nothing instead of a
    // negative port.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  // Parsed numbers that get here are negative. A number written with a fraction, such as 3.0, is a
  // float to the library and falls through to nothing.
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  return std::nullopt;
}

/// The map only when every member is a port: a map with holes could hand a computer some
/// other port than the one chosen.
std::optional<ModuleItem::PortMap> portMap(const json& value) {
  if (!value.is_object()) return std::nullopt;
  ModuleItem::PortMap map;
  for (const auto& [key, member] : value.items()) {
    auto p = port(member);
    // One bad member drops the whole map: {"a": 1, "b": "x"} gives nothing, not {"a": 1}.
    if (!p) return std::nullopt;
    map.emplace(key, *p);
  }
  return map;
}

// The pointer leads into `object`, so it is good only while that stays alive and unchanged. A
// member that is present but null gives a pointer to a null value, not a null pointer.
const json* findMember(const json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Throws when the member is missing or not a string; an empty string passes. The index in the
// message counts from 0.
std::string requiredText(const json& object, const char* key, std::size_t index) {
  const json* value = findMember(object, key);
  if (!value || !value->is_string()) {
    throw ZVError::error("Module list entry " + std::to_string(index) + " has no text \"" + key + "\"");
  }
  return value->get<std::string>();
}

json portsJSON(const ModuleItem::PortMap& map) {
  json object = json::object();
  for (const auto& [device, p] : map) object[device] = p;
  return object;
}

}  // namespace

// ---- Entries ----

ModuleItem ModuleItem::init(std::string uuid, std::string name, std::string moduleId) {
  // Only the three texts are set here; the ports, the maps and `enabled` keep the defaults of the
  // type until the caller fills them.
  ModuleItem item;
  item.uuid = std::move(uuid);
  item.name = std::move(name);
  item.moduleId = std::move(moduleId);
  return item;
}

std::optional<std::int32_t> ModuleItem::midiInFor(const std::optional<std::string>& deviceId) const {
  return portFor(midiIn, deviceMidiIns, deviceId);
}

std::optional<std::int32_t> ModuleItem::midiOutFor(const std::optional<std::string>& deviceId) const {
  return portFor(midiOut, deviceMidiOuts, deviceId);
}

void ModuleItem::setMidiIn(std::optional<std::int32_t> port, const std::optional<std::string>& deviceId) {
  setPort(midiIn, deviceMidiIns, port, deviceId);
}

void ModuleItem::setMidiOut(std::optional<std::int32_t> port, const std::optional<std::string>& deviceId) {
  setPort(midiOut, deviceMidiOuts, port, deviceId);
}

// ---- The file ----

std::string SynthModuleManager::encodeItems(const std::vector<ModuleItem>& items) {
  json list = json::array();
  for (const auto& item : items) {
    // An object keeps its keys sorted, at every level.
    json object = json::object();
    object["uuid"] = item.uuid;
    object["name"] = item.name;
    object["moduleId"] = item.moduleId;
    // Unset ports and maps are left out instead of written as null, and `decodeItems` leaves a
    // missing member unset, so the difference between no map and an empty map survives a round
    // trip.
    if (item.midiIn) object["midiIn"] = *item.midiIn;
    if (item.midiOut) object["midiOut"] = *item.midiOut;
    if (item.deviceMidiIns) object["deviceMidiIns"] = portsJSON(*item.deviceMidiIns);
    if (item.deviceMidiOuts) object["deviceMidiOuts"] = portsJSON(*item.deviceMidiOuts);
    object["enabled"] = item.enabled;
    list.push_back(std::move(object));
  }
  // Two spaces of indent and a closing line feed. `dump` throws when a text is not valid UTF-8.
  return list.dump(2) + "\n";
}

// Strict about the shape of the list, lenient about the details. Broken JSON, a list that is no
// array, an entry that is no object or a missing text throws and yields no items at all; an
// unusable port or map only leaves that field unset.
std::vector<ModuleItem> SynthModuleManager::decodeItems(const std::string& text) {
  const json list = json::parse(text);
  if (!list.is_array()) throw ZVError::error("The module list is not an array");
  std::vector<ModuleItem> items;
  items.reserve(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const json& object = list[k];
    if (!object.is_object()) throw ZVError::error("Module list entry " + std::to_string(k) + " is not an object");
    ModuleItem item = ModuleItem::init(requiredText(object, "uuid", k), requiredText(object, "name", k), requiredText(object, "moduleId", k));
    if (const json* v = findMember(object, "midiIn")) item.midiIn = port(*v);
    if (const json* v = findMember(object, "midiOut")) item.midiOut = port(*v);
    if (const json* v = findMember(object, "deviceMidiIns")) item.deviceMidiIns = portMap(*v);
    if (const json* v = findMember(object, "deviceMidiOuts")) item.deviceMidiOuts = portMap(*v);
    const json* enabled = findMember(object, "enabled");
    // Anything but a literal true counts as disabled, so a missing member or the number 1 gives
    // false. The type is checked before `get<bool>`, which throws on other types.
    item.enabled = enabled && enabled->is_boolean() && enabled->get<bool>();
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<ModuleItem> SynthModuleManager::readItems(const std::filesystem::path& from) {
  std::error_code error;
  // The link itself is examined, so a link whose target is gone is not taken for a missing file:
  // it goes on to `open`, which fails, and the caller gets an error instead of an empty list.
  const auto status = std::filesystem::symlink_status(from, error);
  // Tested before the error code, which may be set for a missing file as well. No file is the
  // normal state before the first write and means no entries.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (error) throw ZVError::error(error.message());
  QFile file(qtPath(from));
  if (!file.open(QIODevice::ReadOnly)) throw ZVError::error(file.errorString().toStdString());
  const QByteArray data = file.readAll();
  // `readAll` returns what it got even when reading broke off, so the error is checked before a
  // shortened text can be decoded.
  if (file.error() != QFileDevice::NoError) throw ZVError::error(file.errorString().toStdString());
  return decodeItems(data.toStdString());
}

void SynthModuleManager::writeItems(const std::vector<ModuleItem>& items, const std::filesystem::path& to) {
  // Encoded before the disk is touched: if this throws, neither the folder nor the old file has
  // been changed.
  const std::string text = encodeItems(items);
  std::error_code error;
  std::filesystem::create_directories(to.parent_path(), error);
  if (error) throw ZVError::error("cannot make the folder " + to.parent_path().string() + ": " + error.message());
  if (auto failure = replaceFileAtomically(to, text)) throw ZVError::error(*failure);
}

}  // namespace zv
