#pragma once

#include <filesystem>

/// Writes the reface DX's resource files into `folder`; false when one cannot be written.
/// Prints what it wrote.
bool writeRefaceDXResources(const std::filesystem::path& folder);
