#include "ZVCore/UI/Windows/SectionControllers.h"

#include <QPointer>
#include <algorithm>
#include <vector>

#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/SynthPathParamController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

namespace zv {

namespace {

using CtrlState = PatchControllerState;
using CtrlEvent = PatchControllerState::Event;

CtrlState pageState(CtrlEvent event, SynthPathInts values, SynthPathMap<std::string> names, SynthPathMap<Parm> params = {}) {
  return CtrlState(std::move(event), std::nullopt, std::move(params), std::move(values), std::move(names), {});
}

/// What a page shows of a whole patch. A settings object holds a setting only once it has been
/// edited (an initialised one holds none); the program reads one it does not hold as the value
/// nearest 0 in its span (channel 1, the first device ID), and the page shows that value, not
/// the one it showed before.
SynthPathInts shownValues(const AnySysexPatch& patch) {
  SynthPathInts values = patch.allValues();
  if (const auto* settings = dynamic_cast<const JSONPatchTruss*>(patch.patchTruss().get())) {
    for (const auto& [path, parm] : settings->parms) {
      if (values[path]) continue;
      const auto range = parm.span.range();
      int shown = std::clamp(0, range.lo, range.hi);
      if (const auto* options = std::get_if<Parm::Span::Options>(&parm.span.kind);
          options && options->map && !options->map->empty() && !options->map->count(shown)) {
        shown = options->map->begin()->first;
      }
      values.set(path, shown);
    }
  }
  return values;
}

std::optional<CtrlState> stateOfChange(const SynthEditor::PatchChangeOutput& output) {
  const PatchChange& change = output.first;
  if (const auto* replace = change.get<PatchChange::Replace>()) {
    if (!replace->patch) return std::nullopt;
    return pageState(CtrlEvent::patchReplace(), shownValues(*replace->patch), replace->patch->allNames());
  }
  if (const auto* name = change.get<PatchChange::NameChange>()) {
    // One name can stand at two paths (a pattern's own and its voice's): both are renewed, with
    // what the patch kept of the name (cut to its field, in its characters), not what was typed.
    SynthPathMap<std::string> names = output.second ? output.second->allNames() : SynthPathMap<std::string>{};
    const auto kept = output.second ? output.second->name(name->path) : std::nullopt;
    names.insert_or_assign(name->path, kept.value_or(name->name));
    return pageState(CtrlEvent::nameChange(name->path), {}, std::move(names));
  }
  if (const auto* params = change.get<PatchChange::ParamsChange>()) {
    return pageState(CtrlEvent::valuesChange(params->values.keys()), params->values, {});
  }
  return std::nullopt;
}

CtrlState stateOfParams(const ParmMap& params) {
  std::vector<SynthPath> paths;
  for (const auto& [path, parm] : params) paths.push_back(path);
  return pageState(CtrlEvent::paramsChange(std::move(paths)), {}, {}, params);
}

}  // namespace

CtrlState foldedPageState(const CtrlState& soFar, const CtrlState& next) {
  CtrlState out = soFar;
  out.event = next.event;
  for (const auto& [path, name] : next.names) out.names.insert_or_assign(path, name);
  // The first table a page gets is shared as it is, not copied entry by entry.
  if (out.params.empty()) {
    out.params = next.params;
  } else {
    for (const auto& [path, parm] : next.params) out.params.insert_or_assign(path, parm);
  }
  out.values.merge(next.values);
  return out;
}

namespace {

struct PageItem {
  std::shared_ptr<const CtrlState> pc;
  std::optional<MidiMapSetupState> mm;
  PatchEditorEvent evt;
};

// Hands `flow` to the controller, or to the children of it that take one.
template <class T, class F>
void handToTyped(ViewController& controller, F give) {
  if (auto* typed = dynamic_cast<T*>(&controller)) {
    give(*typed);
    return;
  }
  for (T* child : controller.firstTypedChildren<T>()) give(*child);
}

void wirePatch(const std::shared_ptr<SynthModule>& module, const SynthPath& path, ViewController& controller) {
  const auto flow = patchPageStates(module, path);
  if (!flow) return;
  handToTyped<NuRxPatchController>(controller, [&flow](NuRxPatchController& page) { addRxPatchChild(page, *flow); });
}

void wireBank(const std::shared_ptr<SynthModule>& module, const SynthPath& path, ViewController& controller) {
  auto changes = module->synthEditor()->bankChangesOutput(path);
  if (!changes) return;
  handToTyped<BankController>(controller, [&changes](BankController& bank) { bank.subscribe(*changes); });
}

void wireMulti(const std::shared_ptr<SynthModule>& module, const SynthPath& path, ViewController& controller) {
  auto changes = multiSysexChanges(module.get(), path);
  if (!changes) return;
  handToTyped<NuRxMultiSysexController>(controller, [&changes](NuRxMultiSysexController& multi) { multi.subscribe(*changes); });
}

ViewController* buildController(const std::shared_ptr<SynthModule>& module, const ModuleTrussController& kind,
                                const SectionControllerOptions& options) {
  auto page = [&](const PatchController& description) -> ViewController* {
    Executor* main = &options.main;
    auto maker = std::make_shared<DescriptionPageMaker>(
        module, main, [main, events = options.storageEvents]() -> NuPopoverPatchBrowserController* {
          auto* popover = new PopoverPatchBrowserController({.computerKeyboardOption = ZVOptions::computerMIDIKeyboardObservable()});
          if (events) popover->browser().followStorageEvents(*events, *main);
          return popover;
        });
    return maker->makeViewController(description);
  };
  auto played = [&](const PatchController& description, ViewController* keys) -> ViewController* {
    ViewController* main = page(description);
    if (!main) main = new ViewController;
    return new PlayAdornedController(main, keys, options.engine);
  };
  return std::visit(Overloaded{
                        [&](const ModuleTrussController::Custom& c) { return page(c.page); },
                        [&](const ModuleTrussController::Voice& c) { return played(c.page, new BasicKeysViewController); },
                        [&](const ModuleTrussController::Perf& c) { return played(c.page, new BasicKeysMIDIViewController); },
                        [&](const ModuleTrussController::Drum& c) { return played(c.page, new DrumKeysController(options.main)); },
                        [&](const ModuleTrussController::StartStop& c) { return played(c.page, new StartStopKeysController); },
                        [&](const ModuleTrussController::Bank&) -> ViewController* { return new BankEditorController; },
                        [&](const ModuleTrussController::FullRef&) -> ViewController* {
                          return options.fullRefEditor ? options.fullRefEditor() : nullptr;
                        },
                        [&](const ModuleTrussController::Backup&) -> ViewController* {
                          return options.backupEditor ? options.backupEditor() : nullptr;
                        },
                    },
                    kind.kind);
}

}  // namespace

std::optional<PatchEditorFlow> patchPageStates(const std::shared_ptr<SynthModule>& module, const SynthPath& path) {
  if (!module) return std::nullopt;
  const auto& editor = module->synthEditor();
  const auto changes = editor->patchChangesOutput(path);
  const auto params = editor->paramsOutput(path);
  if (!changes || !params) return std::nullopt;
  const auto setup = module->midiMapSetup(path);
  if (!setup) fatal("A patch path has no MIDI map setup: " + path.stringPath());

  // Each page that subscribes gets the whole current patch, its extra values winning.
  std::weak_ptr<SynthModule> weak = module;
  const auto initial = Observable<CtrlState>::create([weak, path](Observer<CtrlState> observer) {
    auto m = weak.lock();
    auto patch = m ? m->synthEditor()->patch(path) : nullptr;
    if (!patch) return Disposable();
    SynthPathInts values = shownValues(*patch);
    if (const auto extra = m->synthEditor()->getExtra(path)) {
      for (const auto& [param, value] : *extra) values.set(param, value);
    }
    observer(pageState(CtrlEvent::patchReplace(), std::move(values), patch->allNames()));
    return Disposable();
  });
  // A page opens with the extra values over the patch's; an open page shows them as a command
  // sets them, too (a voice that came whole switching every operator on again, as the instrument
  // does), not only once it is opened again. The edits of single values reach it as changes of
  // the patch.
  const auto extraSets = editor->commands().compactMap([weak, path](const EditorCommand& command) -> std::optional<CtrlState> {
    std::vector<SynthPath> set;
    if (const auto* one = command.get<EditorCommand::SetExtra>(); one && one->patch == path) set.push_back(one->param);
    if (const auto* many = command.get<EditorCommand::SetExtraMulti>(); many && many->patch == path) {
      for (const auto& [param, value] : many->values) set.push_back(param);
    }
    auto m = set.empty() ? nullptr : weak.lock();
    if (!m) return std::nullopt;
    SynthPathInts values;
    for (const auto& param : set) {
      if (const auto kept = m->synthEditor()->getExtra(path, param)) values.set(param, *kept);
    }
    if (values.empty()) return std::nullopt;
    return pageState(CtrlEvent::valuesChange(values.keys()), values, {});
  });
  // Each state is made once and then shared by the page's controllers, who never change it: a
  // patch's state holds every value, and changes come at the pace of a dragged knob.
  using Shared = std::shared_ptr<const CtrlState>;
  const auto running = merge(changes->compactMap(stateOfChange), params->map(stateOfParams), initial, extraSets)
                           .scan(std::make_shared<const CtrlState>(pageState(CtrlEvent::initialize(), {}, {})),
                                 [](const Shared& soFar, const CtrlState& next) -> Shared {
                                   return std::make_shared<const CtrlState>(foldedPageState(*soFar, next));
                                 });
  const auto pcItems = running.map([](const Shared& state) { return PageItem{state, std::nullopt, PatchEditorEvent::ctrlStateChanged()}; });
  const auto setupOutput = setup->output();
  const auto mmItems = Observable<PageItem>::create([setupOutput](Observer<PageItem> observer) {
    return setupOutput.subscribe([observer](const MidiMapSetup::Output& output) {
      for (const auto& event : output.events) observer(PageItem{nullptr, output.state, PatchEditorEvent::midiMapChanged(event)});
    });
  });
  return merge(pcItems, mmItems)
      .scan(PatchEditorFlowValue{PatchEditorState::initial(), PatchEditorEvent::initialized()},
            [](const PatchEditorFlowValue& soFar, const PageItem& item) {
              PatchEditorFlowValue out = soFar;
              out.second = item.evt;
              if (item.pc) out.first.ctrlState = item.pc;
              if (item.mm) out.first.midiMapSetup = std::make_shared<const MidiMapSetupState>(*item.mm);
              return out;
            });
}

ViewController* sectionViewController(const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath,
                                      const SectionControllerOptions& options) {
  if (!module) return nullptr;
  ViewController* controller = buildController(module, module->truss().viewController(*module, indexPath), options);
  if (!controller) return nullptr;

  const auto truss = module->synthEditor()->truss(path);
  void (*wiring)(const std::shared_ptr<SynthModule>&, const SynthPath&, ViewController&) = nullptr;
  if (std::dynamic_pointer_cast<const PatchTruss>(truss)) wiring = wirePatch;
  else if (std::dynamic_pointer_cast<const BankTruss>(truss)) wiring = wireBank;
  else if (truss) wiring = wireMulti;
  if (wiring) {
    std::weak_ptr<SynthModule> weak = module;
    QPointer<ViewController> target(controller);
    module->synthEditor()->load([weak, path, target, wiring] {
      auto m = weak.lock();
      if (m && target) wiring(m, path, *target);
    });
  }
  // A play container is no module controller itself: the page inside it is.
  handToTyped<SynthModuleController>(*controller, [&](SynthModuleController& bound) { bound.set(module, path); });
  setBackgroundColor(controller->view(), ColorGuide(module->truss().colorGuide(), false).backgroundColor(1));
  return controller;
}

}  // namespace zv
