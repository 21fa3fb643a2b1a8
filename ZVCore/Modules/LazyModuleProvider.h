#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace zv {

class BasicModuleTruss;

/// A model as the module lists and the picker show it, before anyone works with one: its maker,
/// name, product id, message after adding and colours are known up front, while its
/// description, which costs most of the time and memory a start would otherwise take, is built
/// the first time it is asked for. Any thread may ask; the description is built once however
/// many ask at the same time.
class LazyModuleProvider final : public ModuleProvider {
 public:
  /// What is known of the model without its description; it must say what the description
  /// says.
  struct Info {
    std::string manufacturer;
    std::string model;
    std::string productId;
    std::optional<std::string> postAddMessage;
    std::vector<std::string> colorGuide;
  };
  using Build = std::function<std::shared_ptr<const BasicModuleTruss>()>;

  LazyModuleProvider(Info info, Build build) : info_(std::move(info)), build_(std::move(build)) {}

  std::string manufacturer() const override { return info_.manufacturer; }
  std::string model() const override { return info_.model; }
  std::string productId() const override { return info_.productId; }
  std::optional<std::string> postAddMessage() const override { return info_.postAddMessage; }
  const std::vector<std::string>& colorGuide() const { return info_.colorGuide; }

  /// The description, built on the first call; null when the model has none after all.
  std::shared_ptr<const BasicModuleTruss> truss() const {
    std::call_once(once_, [this] {
      truss_ = build_();
      built_.store(true, std::memory_order_release);
    });
    return truss_;
  }
  /// Whether the description has been built.
  bool isBuilt() const { return built_.load(std::memory_order_acquire); }

 private:
  const Info info_;
  const Build build_;
  mutable std::once_flag once_;
  mutable std::shared_ptr<const BasicModuleTruss> truss_;
  mutable std::atomic<bool> built_{false};
};

// Defined with the module manager's lookups.

/// The description behind a provider: the provider itself when it is one, a lazy provider's own
/// (built now when it is not yet); null for any other provider.
std::shared_ptr<const BasicModuleTruss> moduleTruss(const std::shared_ptr<const ModuleProvider>& provider);
/// The colours lists show for the provider's model, without building its description; null
/// when the provider has none.
const std::vector<std::string>* moduleColorGuide(const ModuleProvider& provider);

}  // namespace zv
