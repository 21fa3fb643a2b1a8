#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace zv {
class BasicModuleTruss;
class ModuleProvider;
}  // namespace zv

namespace Zorvane {

/// A model's module description, built on first use by its library.
using ModuleTrussAccessor = std::shared_ptr<const zv::BasicModuleTruss> (*)();

/// One supported model: the library that describes it and how to reach its description. The
/// accessor is null while the library, or the model inside it, is not part of this build.
struct ModuleProviderEntry {
  std::string_view library;
  std::string_view model;
  ModuleTrussAccessor accessor;
};

inline constexpr std::size_t moduleProviderCount = 107;

/// Every supported model, in the order the module manager is given them. The order is fixed:
/// it is neither by library nor by model name, and menus and lists built from the providers
/// follow it.
const std::array<ModuleProviderEntry, moduleProviderCount>& moduleProviderTable();

/// The descriptions of every model of the table whose library is built, in table order; built
/// on the first call (every library builds its descriptions then), the same list afterwards.
/// Safe to call from several threads at once.
const std::vector<std::shared_ptr<const zv::ModuleProvider>>& moduleProviders();

/// Lets picture selects find the drawings the built instrument libraries carry; called once at
/// start-up, before any window is made.
void addLibraryImages();

}  // namespace Zorvane
