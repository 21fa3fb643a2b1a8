#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"

// A module and its root flow for page tests: the module records what the pages hand its
// editor, the flow folds patch changes into page states the way a module does for an open
// window.
namespace PageFixtures {

struct FakeModule : zv::SynthModuleEditing {
  struct Change {
    zv::SynthPath path;
    zv::PatchChange change;
    bool transmit;
  };
  std::vector<Change> changes;
  /// How many changes each edit made as one held, in order.
  std::vector<std::size_t> editsAsOne;
  std::vector<std::pair<zv::SynthPath, zv::RxMidi::Command>> commands;
  zv::SynthPathMap<std::shared_ptr<const zv::SysexTruss>> trusses;
  std::shared_ptr<zv::AnySysexPatch> madePatch;

  void changePatch(const zv::SynthPath& path, const zv::PatchChange& change, bool transmit) override {
    changes.push_back({path, change, transmit});
  }
  void changePatchAsOne(const zv::SynthPath& path, const std::vector<zv::PatchChange>& edits, bool transmit) override {
    editsAsOne.push_back(edits.size());
    SynthModuleEditing::changePatchAsOne(path, edits, transmit);
  }
  void handleMidiCommand(const zv::SynthPath& path, const zv::RxMidi::Command& command) override {
    commands.emplace_back(path, command);
  }
  std::shared_ptr<const zv::SysexTruss> truss(const zv::SynthPath& path) const override {
    auto it = trusses.find(path);
    return it == trusses.end() ? nullptr : it->second;
  }
  std::shared_ptr<zv::AnySysexPatch> createPatch(const std::shared_ptr<const zv::PatchTruss>&) const override { return madePatch; }

  /// The values of the parameter changes, in order.
  std::vector<zv::SynthPathInts> paramValues() const {
    std::vector<zv::SynthPathInts> out;
    for (const auto& c : changes) {
      if (const auto* p = c.change.get<zv::PatchChange::ParamsChange>()) out.push_back(p->values);
    }
    return out;
  }
};

/// The module's flow for one editor path: each change folded into the running state (newer
/// entries win) and emitted.
struct RootFlow {
  using State = zv::PatchControllerState;
  using Event = State::Event;

  std::shared_ptr<zv::BehaviorSubject<zv::PatchEditorFlowValue>> subject =
      std::make_shared<zv::BehaviorSubject<zv::PatchEditorFlowValue>>(
          zv::PatchEditorFlowValue{zv::PatchEditorState::initial(), zv::PatchEditorEvent::initialized()});
  State running;
  std::shared_ptr<const zv::MidiMapSetupState> maps = zv::PatchEditorState::initial().midiMapSetup;

  zv::PatchEditorFlow observable() const { return subject->asObservable(); }

  void push(Event event, const zv::SynthPathInts& values = {}, const zv::SynthPathMap<std::string>& names = {},
            const zv::SynthPathMap<zv::Parm>& params = {}) {
    running.event = std::move(event);
    running.values.merge(values);
    for (const auto& [k, v] : names) running.names.insert_or_assign(k, v);
    for (const auto& [k, v] : params) running.params.insert_or_assign(k, v);
    subject->onNext({zv::PatchEditorState{std::make_shared<const State>(running), maps}, zv::PatchEditorEvent::ctrlStateChanged()});
  }
  void replace(const zv::SynthPathInts& values, const zv::SynthPathMap<std::string>& names = {}) {
    push(Event::patchReplace(), values, names);
  }
  void values(const zv::SynthPathInts& values) { push(Event::valuesChange(values.keys()), values); }
  void params(const zv::SynthPathMap<zv::Parm>& params) {
    std::vector<zv::SynthPath> paths;
    for (const auto& [k, v] : params) paths.push_back(k);
    push(Event::paramsChange(paths), {}, {}, params);
  }
  void midiMaps(zv::MidiMapSetupState state) {
    maps = std::make_shared<const zv::MidiMapSetupState>(std::move(state));
    subject->onNext({zv::PatchEditorState{std::make_shared<const State>(running), maps},
                     zv::PatchEditorEvent::midiMapChanged(zv::MidiMapSetup::Event::loaded())});
  }
};

/// A page of a description, bound to a fake module at [voice] and connected to a root flow.
struct Page {
  zv::VirtualScheduler scheduler;
  std::shared_ptr<FakeModule> module = std::make_shared<FakeModule>();
  std::shared_ptr<zv::DescriptionPageMaker> maker;
  RootFlow flow;
  std::unique_ptr<zv::PatchEditorController> root;

  explicit Page(const zv::PatchController& description, bool connect = true,
                const std::function<void(FakeModule&)>& prepare = nullptr)
      : maker(std::make_shared<zv::DescriptionPageMaker>(module, &scheduler.executor("main"))) {
    if (prepare) prepare(*module);
    root.reset(maker->makeViewController(description));
    root->set(module, zv::SynthPath{zv::sp::voice});
    if (connect) zv::addRxPatchChild(*root, flow.observable());
  }
  template <class T = QWidget>
  T* item(const zv::SynthPath& path, zv::PatchEditorController* on = nullptr) const {
    return dynamic_cast<T*>((on ? on : root.get())->item(path));
  }
};

}  // namespace PageFixtures
