#include "ZVAPI/Trusses/JSONPatchTruss.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

/// "i(12)" → "12"; any other piece unchanged.
std::string migratedPiece(const std::string& piece) {
  if (piece.size() < 3 || piece.compare(0, 2, "i(") != 0 || piece.back() != ')') return piece;
  const std::string inner = piece.substr(2, piece.size() - 3);
  const auto n = parseDecimalInt64(inner);
  return n ? std::to_string(*n) : piece;
}

std::string migratedKey(const std::string& key) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = key.find('/', start);
    out += migratedPiece(key.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

std::optional<int> asInt(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      return static_cast<int>(d);
    }
  }
  return std::nullopt;
}

std::shared_ptr<const JSONPatchTruss> oneSetting(std::string displayId, SynthPath path, IntRange range) {
  Parm parm{.path = path, .span = ParmSpan::rng(range, 1)};
  return std::make_shared<const JSONPatchTruss>(std::move(displayId), SynthPathMap<Parm>{{path, parm}});
}

}  // namespace

JSONPatchTruss::JSONPatchTruss(std::string displayId, SynthPathMap<Parm> parmMap, std::optional<InitURL> initURL)
    : PatchTrussBase(ToMidiFn<JsonBody>::b([](const JsonBody& body) { return MidiMessages{MidiMessage::sysex(write(body))}; }),
                FromMidiFn<JsonBody>::fn([](const MidiMessages& messages) { return read(joinedBytes(messages)); })),
      parms(std::move(parmMap)) {
  JsonBody init;
  if (initURL) {
    if (auto bytes = initURL->read()) init = read(*bytes);
  }
  core = SysexTrussCore<JsonBody>::make(std::move(displayId), std::move(init), 32, 0, std::nullopt, ValidBundle::const_(true));
}

std::string JSONPatchTruss::key(const SynthPath& path) {
  std::string out;
  for (const auto& item : path) {
    if (!out.empty()) out += '/';
    out += item.str();
  }
  return out;
}

Bytes JSONPatchTruss::write(const JsonBody& body) {
  const std::string text = nlohmann::json(body).dump();
  return Bytes(text.begin(), text.end());
}

JsonBody JSONPatchTruss::read(const Bytes& bytes) {
  if (bytes.empty()) return {};
  const auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  JsonBody decoded;
  bool ok = j.is_object();
  if (ok) {
    for (const auto& [k, v] : j.items()) {
      const auto n = asInt(v);
      if (!n) {
        ok = false;
        break;
      }
      decoded.emplace(k, *n);
    }
  }
  if (!ok) {
    print("Settings data is not a JSON object of integers; reading it as empty");
    return {};
  }
  bool old = false;
  for (const auto& [k, v] : decoded) old = old || k.find("i(") != std::string::npos;
  if (!old) return decoded;
  JsonBody migrated;
  for (const auto& [k, v] : decoded) {
    if (migratedKey(k) == k) migrated.insert_or_assign(k, v);
  }
  for (const auto& [k, v] : decoded) {
    if (migratedKey(k) != k) migrated.try_emplace(migratedKey(k), v);
  }
  return migrated;
}

JsonBody JSONPatchTruss::bodyData(const Bytes& fileData) const { return fromMidiFn.call({MidiMessage::sysex(fileData)}); }

std::optional<int> JSONPatchTruss::getValue(const JsonBody& body, const SynthPath& path) const {
  auto it = body.find(key(path));
  if (it == body.end()) return std::nullopt;
  return it->second;
}

SynthPathInts JSONPatchTruss::allValues(const JsonBody& body) const {
  SynthPathInts out;
  for (const auto& [path, parm] : parms) {
    if (auto v = getValue(body, path)) out.set(path, *v);
  }
  return out;
}

const Parm* JSONPatchTruss::parm(const SynthPath& path) const {
  auto it = parms.find(path);
  return it == parms.end() ? nullptr : &it->second;
}

std::vector<SynthPath> JSONPatchTruss::keysOf(const JsonBody*) const {
  std::vector<SynthPath> keys;
  for (const auto& [path, parm] : parms) keys.push_back(path);
  return keys;
}

SynthPathInts JSONPatchTruss::randomize() const {
  SynthPathInts out;
  for (const auto& [path, parm] : parms) out.set(path, parm.span.randomize());
  return out;
}

const std::shared_ptr<const JSONPatchTruss>& ChannelSettingsTruss() {
  static const auto truss = oneSetting("Channel Settings", {sp::channel}, IntRange{0, 15});
  return truss;
}

const std::shared_ptr<const JSONPatchTruss>& VelkorDeviceIdSettingsTruss() {
  static const auto truss = oneSetting("Device ID Settings", {sp::deviceId}, IntRange{16, 31});
  return truss;
}

}  // namespace zv
