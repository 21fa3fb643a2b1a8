#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zv {
class BasicModuleTruss;
class ModuleProvider;
}  // namespace zv

namespace Zorvane {

/// A model's module description, built on first use by its library.
using ModuleTrussAccessor = std::shared_ptr<const zv::BasicModuleTruss> (*)();

/// One supported model: the library that describes it, how to reach its description, and what
/// the module lists and the picker show of it before the description is built. The accessor is
/// null while the library, or the model inside it, is not part of this build; the rest is then
/// empty. The model's maker is its library.
struct ModuleProviderEntry {
  std::string_view library;
  std::string_view model;
  ModuleTrussAccessor accessor;
  /// The description's own name of the model ("DX7II" for the table's "DX7ii").
  std::string_view name;
  std::string_view productId;
  std::span<const std::string_view> colorGuide;
  std::optional<std::string_view> postAddMessage;
};

inline constexpr std::size_t moduleProviderCount = 107;

/// Every supported model, in the order the module manager is given them. The order is fixed:
/// it is neither by library nor by model name, and menus and lists built from the providers
/// follow it.
const std::array<ModuleProviderEntry, moduleProviderCount>& moduleProviderTable();

/// A provider for every model of the table whose library is built, in table order; made on the
/// first call, the same list afterwards. A provider answers what lists and menus show of its
/// model at once and builds the model's description the first time it is asked for it. Safe to
/// call from several threads at once.
const std::vector<std::shared_ptr<const zv::ModuleProvider>>& moduleProviders();

/// How many of the providers have built their model's description so far.
std::size_t moduleDescriptionsBuilt();

/// Lets picture selects find the drawings the built instrument libraries carry; called once at
/// start-up, before any window is made.
void addLibraryImages();

}  // namespace Zorvane
