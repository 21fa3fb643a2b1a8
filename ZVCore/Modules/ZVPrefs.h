#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZVCore/Midi/ZVMidiDestPref.h"
#include "ZVCore/Midi/ZVMidiSrcPref.h"
#include "ZVCore/Modules/ZVAppearance.h"

namespace zv {

/// The user's preferences for the whole program, a plain value. Folders are paths that end in
/// a separator.
struct ZVPrefs {
  /// The library lives in the synced folder instead of the local one.
  bool useICloud = false;
  /// The local library folder; kept while the synced folder is in use, for when the user
  /// returns to it.
  std::filesystem::path fileStorageURL;
  ZVAppearance appearance = ZVAppearance::system;
  /// One per destination that ever received a setting, in the order of their first setting.
  std::vector<ZVMidiDestPref> midiDests;
  /// One per source that ever received a setting, in the order of their first setting.
  std::vector<ZVMidiSrcPref> midiSrcs;

  /// The defaults: the library in `defaultFileStorageURL()`, nothing else set.
  static ZVPrefs init();
  /// "Zorvane" in the user's documents folder; without one, "Zorvane/Library" in the user's
  /// data folder.
  static std::filesystem::path defaultFileStorageURL();

  /// The first entry for that source, or nothing.
  std::optional<ZVMidiSrcPref> midiSrc(std::int32_t midiIn) const;
  /// Applies `change` to the first entry for that destination, appending a new entry with the
  /// default pace first when there is none; answers the entry as changed.
  ZVMidiDestPref updateMidiDest(std::int32_t midiOut, const std::function<void(ZVMidiDestPref&)>& change);
  /// The same for a source; a new entry has every role off.
  ZVMidiSrcPref updateMidiSrc(std::int32_t midiIn, const std::function<void(ZVMidiSrcPref&)>& change);

  bool operator==(const ZVPrefs&) const = default;
};

/// The text of "preferences.json": indented, keys sorted, every slash written "\/".
std::string encodePrefsFile(const ZVPrefs& prefs);
/// The preferences of a whole, valid file, or nothing: every member must be there with its
/// type and range, and the folder must be an absolute file URL. Unknown members are ignored.
std::optional<ZVPrefs> decodePrefsFile(std::string_view text);

/// A folder's file URL text ("file:///…/", percent-encoded).
std::string folderURLText(const std::filesystem::path& folder);
/// The folder of an absolute local file URL, ending in a separator; nothing for anything else.
std::optional<std::filesystem::path> folderFromURLText(std::string_view text);

}  // namespace zv
