#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

/// The body of a settings object: text key to integer.
using JsonBody = SysexBodyData::Json;

/// A settings object kept for a module (its channel, a device ID), carried as JSON text where
/// other trusses carry sysex bytes. It has no name and accepts data of any size.
class JSONPatchTruss : public PatchTrussBase<JSONPatchTruss, JsonBody> {
 public:
  using Body = JsonBody;
  ZV_PATCH_TRUSS_GENERAL_FORMS(PatchTrussBase);

  SynthPathMap<Parm> parms;

  JSONPatchTruss(std::string displayId, SynthPathMap<Parm> parms, std::optional<InitURL> initURL = std::nullopt);

  /// The key of a path: its items joined with "/" ("part/2/channel").
  static std::string key(const SynthPath& path);
  /// The map as compact JSON text.
  static Bytes write(const JsonBody& body);
  /// The map in JSON text; anything else reads as an empty map. Keys of the older form
  /// ("part/i(2)/channel") read as the current form; where both forms are present, the
  /// current one wins.
  static JsonBody read(const Bytes& bytes);

  JsonBody bodyData(const Bytes& fileData) const override;
  JsonBody createEmptyBodyData() const override { return {}; }
  std::string bodyTypeName() const override { return "map of text to integer"; }

  std::optional<int> getValue(const JsonBody& body, const SynthPath& path) const;
  void setValue(JsonBody& body, const SynthPath& path, int value) const { body[key(path)] = value; }
  SynthPathInts allValues(const JsonBody& body) const;

  const Parm* parm(const SynthPath& path) const override;
  /// Every parameter path; the body is not looked at.
  std::vector<SynthPath> keysOf(const JsonBody* body) const;
  std::optional<std::vector<SynthPath>> subpaths(const SynthPath& path) const override { return std::vector<SynthPath>{path}; }
  SynthPathInts randomize() const override;
  // Settings objects have no name.
  std::optional<std::string> getName(const JsonBody&) const { return std::nullopt; }
  void setName(JsonBody&, const std::string&) const {}
  std::optional<std::string> getName(const JsonBody&, const SynthPath&) const { return std::nullopt; }
  void setName(JsonBody&, const SynthPath&, const std::string&) const {}
  SynthPathMap<std::string> allNames(const JsonBody&) const { return {}; }
};

/// "Channel Settings": [channel], stored 0-15, shown 1-16.
const std::shared_ptr<const JSONPatchTruss>& ChannelSettingsTruss();
/// "Device ID Settings": [deviceId], stored 16-31, shown 17-32.
const std::shared_ptr<const JSONPatchTruss>& VelkorDeviceIdSettingsTruss();

}  // namespace zv
