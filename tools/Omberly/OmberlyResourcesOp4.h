#pragma once

#include <filesystem>

/// Writes the four-operator family's resource files into `folder`; false when one cannot be
/// written. Prints what it wrote.
bool writeOp4Resources(const std::filesystem::path& folder);
