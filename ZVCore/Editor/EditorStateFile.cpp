#include "ZVCore/Editor/EditorStateFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <nlohmann/json.hpp>
#include <system_error>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Kernel/Qt/AtomicFile.h"
#include "ZVCore/Kernel/Qt/QtPath.h"

namespace zv {

EditorStateEntries decodeEditorState(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw ZVError::error(std::string("not JSON: ") + e.what());
  }
  if (!json.is_object()) throw ZVError::error("not a JSON object");
  EditorStateEntries entries;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) throw ZVError::error("the value of " + key + " is not a string");
    const auto& base64 = value.get_ref<const std::string&>();
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(base64.data(), static_cast<qsizetype>(base64.size())),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw ZVError::error("the value of " + key + " is not Base64");
    const QByteArray& bytes = *decoded;
    entries.emplace(key, Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()));
  }
  return entries;
}

std::string encodeEditorState(const EditorStateEntries& entries) {
  // The text the library's compact form gives, written directly: a state holds whole banks,
  // and the library escapes its long strings a character at a time. Base64 needs no escaping;
  // the keys are escaped by the library.
  std::string text = "{";
  for (const auto& [key, bytes] : entries) {
    if (text.size() > 1) text += ',';
    text += nlohmann::json(key).dump();
    text += ":\"";
    const QByteArray base64 =
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toBase64();
    text.append(base64.constData(), static_cast<std::size_t>(base64.size()));
    text += '"';
  }
  text += '}';
  return text;
}

std::optional<EditorStateEntries> readEditorState(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
  QFile in(qtPath(file));
  if (!in.open(QIODevice::ReadOnly)) throw ZVError::error(in.errorString().toStdString());
  const QByteArray data = in.readAll();
  if (in.error() != QFileDevice::NoError) throw ZVError::error(in.errorString().toStdString());
  return decodeEditorState(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
}

void writeEditorState(const std::filesystem::path& file, const EditorStateEntries& entries) {
  if (auto failure = replaceFileAtomically(file, encodeEditorState(entries))) throw ZVError::error(*failure);
}

}  // namespace zv
