#include "ZVCore/Modules/ZVPrefs.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QUrl>
#include <limits>
#include <system_error>
#include <nlohmann/json.hpp>

namespace zv {

namespace {

std::filesystem::path localPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

// A folder as the preferences keep it: ending in a separator.
std::filesystem::path asFolder(std::filesystem::path path) {
  if (!path.empty() && path.has_filename()) path /= "";
  return path;
}

using nlohmann::json;

const json* member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<bool> boolMember(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> intMember(const json& object, const char* key, std::int64_t lo, std::int64_t hi) {
  const json* value = member(object, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto u = value->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  const auto i = value->get<std::int64_t>();
  if (i < lo || i > hi) return std::nullopt;
  return i;
}

std::optional<ZVMidiDestPref> decodeDest(const json& object) {
  if (!object.is_object()) return std::nullopt;
  constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
  auto midiOut = intMember(object, "midiOut", int32Min, int32Max);
  auto chunkSize = intMember(object, "chunkSize", 0, 65535);
  auto bytesPerSecond = intMember(object, "bytesPerSecond", 0, 65535);
  auto throttle = boolMember(object, "throttle");
  if (!midiOut || !chunkSize || !bytesPerSecond || !throttle) return std::nullopt;
  return ZVMidiDestPref{.midiOut = static_cast<std::int32_t>(*midiOut),
                        .chunkSize = static_cast<std::uint16_t>(*chunkSize),
                        .bytesPerSecond = static_cast<std::uint16_t>(*bytesPerSecond),
                        .throttle = *throttle};
}

std::optional<ZVMidiSrcPref> decodeSrc(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto midiIn = intMember(object, "midiIn", std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
  auto isPlay = boolMember(object, "isPlay");
  auto isCtrl = boolMember(object, "isCtrl");
  auto withNRPN = boolMember(object, "withNRPN");
  if (!midiIn || !isPlay || !isCtrl || !withNRPN) return std::nullopt;
  return ZVMidiSrcPref{.midiIn = static_cast<std::int32_t>(*midiIn), .isPlay = *isPlay, .isCtrl = *isCtrl, .withNRPN = *withNRPN};
}

template <class T, class Decode>
std::optional<std::vector<T>> decodeList(const json& object, const char* key, Decode decode) {
  const json* list = member(object, key);
  if (!list || !list->is_array()) return std::nullopt;
  std::vector<T> entries;
  for (const auto& item : *list) {
    auto entry = decode(item);
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
  }
  return entries;
}

}  // namespace

std::filesystem::path ZVPrefs::defaultFileStorageURL() {
  for (const QString& documents : QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation)) {
    if (!documents.isEmpty()) return asFolder(localPath(documents) / "Zorvane");
  }
  return asFolder(localPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "Zorvane" / "Library");
}

ZVPrefs ZVPrefs::init() { return ZVPrefs{.fileStorageURL = defaultFileStorageURL()}; }

std::optional<ZVMidiSrcPref> ZVPrefs::midiSrc(std::int32_t midiIn) const {
  for (const auto& src : midiSrcs) {
    if (src.midiIn == midiIn) return src;
  }
  return std::nullopt;
}

ZVMidiDestPref ZVPrefs::updateMidiDest(std::int32_t midiOut, const std::function<void(ZVMidiDestPref&)>& change) {
  for (auto& dest : midiDests) {
    if (dest.midiOut == midiOut) {
      change(dest);
      return dest;
    }
  }
  ZVMidiDestPref dest{.midiOut = midiOut};
  change(dest);
  midiDests.push_back(dest);
  return dest;
}

ZVMidiSrcPref ZVPrefs::updateMidiSrc(std::int32_t midiIn, const std::function<void(ZVMidiSrcPref&)>& change) {
  for (auto& src : midiSrcs) {
    if (src.midiIn == midiIn) {
      change(src);
      return src;
    }
  }
  ZVMidiSrcPref src{.midiIn = midiIn};
  change(src);
  midiSrcs.push_back(src);
  return src;
}

std::string folderURLText(const std::filesystem::path& folder) {
  // Only absolute folders read back: a relative one is taken from where the program runs.
  std::error_code error;
  auto absolute = folder.is_absolute() ? folder : std::filesystem::absolute(folder, error);
  const QString path = QFile::decodeName(QByteArray::fromStdString(asFolder(error ? folder : absolute).string()));
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

std::optional<std::filesystem::path> folderFromURLText(std::string_view text) {
  const QUrl url(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("file")) return std::nullopt;
  // Another machine's file is no folder of ours.
  if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return std::nullopt;
  const QString path = url.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return std::nullopt;
  return asFolder(localPath(path));
}

std::string encodePrefsFile(const ZVPrefs& prefs) {
  json dests = json::array();
  for (const auto& dest : prefs.midiDests) {
    dests.push_back({{"midiOut", dest.midiOut},
                     {"chunkSize", dest.chunkSize},
                     {"bytesPerSecond", dest.bytesPerSecond},
                     {"throttle", dest.throttle}});
  }
  json srcs = json::array();
  for (const auto& src : prefs.midiSrcs) {
    srcs.push_back({{"midiIn", src.midiIn}, {"isPlay", src.isPlay}, {"isCtrl", src.isCtrl}, {"withNRPN", src.withNRPN}});
  }
  const json file = {{"useICloud", prefs.useICloud},
                     {"fileStorageURL", folderURLText(prefs.fileStorageURL)},
                     {"appearance", rawValue(prefs.appearance)},
                     {"midiDests", std::move(dests)},
                     {"midiSrcs", std::move(srcs)}};
  // Keys come out sorted. A slash can only stand inside a string here, so each one is escaped.
  const std::string plain = file.dump(2);
  std::string text;
  text.reserve(plain.size() + 16);
  for (char c : plain) {
    if (c == '/') text += '\\';
    text += c;
  }
  return text;
}

std::optional<ZVPrefs> decodePrefsFile(std::string_view text) {
  const json file = json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) return std::nullopt;
  auto useICloud = boolMember(file, "useICloud");
  const json* url = member(file, "fileStorageURL");
  const json* appearanceText = member(file, "appearance");
  if (!useICloud || !url || !url->is_string() || !appearanceText || !appearanceText->is_string()) return std::nullopt;
  auto folder = folderFromURLText(url->get_ref<const std::string&>());
  auto appearance = appearanceFromRawValue(appearanceText->get_ref<const std::string&>());
  auto dests = decodeList<ZVMidiDestPref>(file, "midiDests", decodeDest);
  auto srcs = decodeList<ZVMidiSrcPref>(file, "midiSrcs", decodeSrc);
  if (!folder || !appearance || !dests || !srcs) return std::nullopt;
  return ZVPrefs{.useICloud = *useICloud,
                 .fileStorageURL = std::move(*folder),
                 .appearance = *appearance,
                 .midiDests = std::move(*dests),
                 .midiSrcs = std::move(*srcs)};
}

}  // namespace zv
