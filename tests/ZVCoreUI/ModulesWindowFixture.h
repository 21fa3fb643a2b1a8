#pragma once

// The modules window over a real module manager in a temporary home, the real MIDI engine on a
// fake MIDI system, virtual time, and editor windows that record what they are given.

#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/VoiceTrussFixture.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/ModuleManagerFixture.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"

namespace zv::testing {

/// Omberly "DX7": a voice, a bank section whose third row edits the voice again, and a backup.
inline std::shared_ptr<const BasicModuleTruss> dx7LikeProvider() {
  static const auto truss = [] {
    const SynthPath patch{sp::patch}, bank{sp::bank};
    auto editor = std::make_shared<BasicEditorTruss>("dx7-like", TrussList{{patch, fixtureVoiceTruss()}, {bank, fixtureVoiceBankTruss()}});
    const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
    using Item = ModuleTrussSection::Item;
    return std::make_shared<const BasicModuleTruss>(
        editor, Manufacturer::Case::omberly, "DX7", "dx7like",
        BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({Item::voice("Voice", patch, page)}),
                                             ModuleTrussSection::banks({Item::bank("Voice Bank", bank), Item::bank("Bank Again", bank),
                                                                        Item::voice("Voice Again", patch, page)}),
                                             ModuleTrussSection::backup()},
                                .colorGuide = {"#3aa7e8", "#e8a23a"}});
  }();
  return truss;
}

/// A model known only by its names, for the picker.
struct NamedProvider : ModuleProvider {
  std::string maker, name, id;
  NamedProvider(std::string maker, std::string name, std::string id) : maker(std::move(maker)), name(std::move(name)), id(std::move(id)) {}
  std::string manufacturer() const override { return maker; }
  std::string model() const override { return name; }
  std::string productId() const override { return id; }
  std::optional<std::string> postAddMessage() const override { return std::nullopt; }
};

/// An editor window that keeps what it is given.
struct FakeEditorWindow : ModuleEditorWindow {
  std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
  std::shared_ptr<const SysexTruss> windowTruss;
  std::vector<std::shared_ptr<AnyZevudedov>> replaced;
  IndexPath indexPath;

  QWidget* window() override { return widget.get(); }
  std::shared_ptr<const SysexTruss> truss() const override { return windowTruss; }
  void replaceZevudedov(std::shared_ptr<AnyZevudedov> object) override { replaced.push_back(std::move(object)); }
};

struct ModulesWindowFixture : ModuleManagerFixture {
  /// Every window the factory made, in order.
  std::shared_ptr<std::vector<FakeEditorWindow*>> made = std::make_shared<std::vector<FakeEditorWindow*>>();
  ModuleWindows windows{[made = made](const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath) {
    auto window = std::make_unique<FakeEditorWindow>();
    window->windowTruss = module->truss(path);
    window->indexPath = indexPath;
    made->push_back(window.get());
    return std::unique_ptr<ModuleEditorWindow>(std::move(window));
  }};

  ModulesWindowServices services() { return ModulesWindowServices{*manager, *engine, main, windows}; }

  void settle() { clock.advanceBy(std::chrono::milliseconds(0)); }

  /// Registers the DX7-like model and adds one module of it; answers its uuid.
  std::string addDX7() {
    if (!manager->state().moduleProvider(dx7LikeProvider()->productId())) {
      manager->handle(Action::addModuleProviders({dx7LikeProvider()}));
    }
    manager->handle(Action::addModule(dx7LikeProvider()->productId()));
    return manager->state().items.back().uuid;
  }

  /// How many pairs since `from` reported an event whose description starts with the text.
  int eventsSince(std::size_t from, const std::string& start) const {
    int n = 0;
    for (std::size_t k = from; k < outputs.size(); ++k) {
      for (const auto& e : outputs[k].events) n += describe(e).rfind(start, 0) == 0 ? 1 : 0;
    }
    return n;
  }
};

}  // namespace zv::testing
