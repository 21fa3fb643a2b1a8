#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>

namespace zv {

/// A file system path as Qt's file classes take it: the bytes of the name decoded as Qt decodes
/// names it reads from the disk, so that a name reaches the same file both ways.
inline QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

}  // namespace zv
