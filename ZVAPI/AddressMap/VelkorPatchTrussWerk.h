#pragma once

#include <optional>

#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

namespace zv {

class AnySynthEditor;

/// A werk of one patch (a single block or a multi of blocks): what containers of patches need
/// to place it, its framing, start and extent.
class VelkorPatchTrussWerk : public AnyVelkorSysexTrussWerk {};

/// The device id byte a message builder asks of the editor each time it builds, by default the
/// editor's value at [deviceId] or 16. A value outside 0-127 would turn into a status byte on
/// the wire, so it fails the builder with an `APIError`.
int velkorDeviceId(const std::optional<EditorValueTransform>& deviceId, const AnySynthEditor* editor);

}  // namespace zv
