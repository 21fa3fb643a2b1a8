#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/SysexTruss.h"

namespace zv {

/// The body of a settings object: text key to integer.
using JsonBody = SysexBodyData::Json;

/// A settings object kept for a module (its channel, a device ID), carried as JSON text where
/// other trusses carry sysex bytes. It has no name and accepts data of any size.
class JSONPatchTruss : public TrussBase<JsonBody, PatchTruss> {
 public:
  using Body = JsonBody;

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
  SysexBodyData sysexBodyData(const JsonBody& body) const override { return SysexBodyData::json(body); }
  std::optional<JsonBody> typedBody(const SysexBodyData& body) const override {
    const auto* b = body.get<JsonBody>();
    return b ? std::optional<JsonBody>(*b) : std::nullopt;
  }
  std::string bodyTypeName() const override { return "map of text to integer"; }

  std::optional<int> getValue(const JsonBody& body, const SynthPath& path) const;
  void setValue(JsonBody& body, const SynthPath& path, int value) const { body[key(path)] = value; }
  SynthPathInts allValues(const JsonBody& body) const;

  const Parm* parm(const SynthPath& path) const override;
  std::vector<SynthPath> parmKeys(const SysexBodyData* body) const override;
  std::optional<std::vector<SynthPath>> subpaths(const SynthPath& path) const override { return std::vector<SynthPath>{path}; }
  SynthPathInts randomize() const override;
  std::optional<int> getValue(const SysexBodyData& body, const SynthPath& path) const override;
  void setValue(SysexBodyData& body, const SynthPath& path, int value) const override;
  SynthPathInts allValues(const SysexBodyData& body) const override;
  std::optional<std::string> getName(const SysexBodyData&) const override { return std::nullopt; }
  void setName(SysexBodyData&, const std::string&) const override {}
  std::optional<std::string> getName(const SysexBodyData&, const SynthPath&) const override { return std::nullopt; }
  void setName(SysexBodyData&, const SynthPath&, const std::string&) const override {}
  SynthPathMap<std::string> allNames(const SysexBodyData&) const override { return {}; }
};

/// "Channel Settings": [channel], stored 0-15, shown 1-16.
const std::shared_ptr<const JSONPatchTruss>& ChannelSettingsTruss();
/// "Device ID Settings": [deviceId], stored 16-31, shown 17-32.
const std::shared_ptr<const JSONPatchTruss>& VelkorDeviceIdSettingsTruss();

}  // namespace zv
