// The module manager's state, its lookups and its reducer.

#include "ZVCore/Modules/SynthModuleManager.h"

#include <algorithm>
#include <set>

#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/Modules/LazyModuleProvider.h"

namespace zv {

namespace {

using Manager = SynthModuleManager;
using Event = Manager::Event;
using ModuleItem = Manager::ModuleItem;
using State = Manager::State;

// Shared by the handlers that find no entry for the uuid an action names; in each such case the
// list stays as it was.
constexpr const char* unknownUUID = "Unknown module UUID";

/// The position of the entry with that uuid.
std::optional<std::size_t> indexOf(const State& state, const std::string& uuid) {
  // The scan stops at the first match, so with duplicate uuids the earliest entry wins. An index
  // is returned because the move and remove handlers need it for their iterator arithmetic and
  // their events.
  for (std::size_t k = 0; k < state.items.size(); ++k) {
    if (state.items[k].uuid == uuid) return k;
  }
  return std::nullopt;
}

/// Changes the entry in place and reports it changed; an error when there is none.
template <class Change>
std::vector<Event> changeItem(State& state, const std::string& uuid, Change change) {
  auto at = indexOf(state, uuid);
  // Returning here means `change` is never called for an unknown uuid. The MIDI handlers rely on
  // that: they touch the running module inside `change`, so it is left alone too.
  if (!at) return {Event::error(unknownUUID)};
  change(state.items[*at]);
  // The event is built after `change` has run and takes its own copy, so it shows the new values
  // and stays valid when the list changes later.
  return {Event::moduleChanged(state.items[*at])};
}

/// Takes the entry's running module out of the running ones: it ends as a cancel ends a send,
/// the object on its way leaving whole and applied, in `endingModules` until then. One switched
/// off writes its state now (a removal that follows then finds nothing waiting) and again once
/// that object is applied; a removed one never writes again. Ended, neither writes its folder
/// any more: that is the next instance's.
void endModule(State& state, const std::string& uuid, bool removed, const Manager::EndedHandler& ended) {
  auto found = state.activeModules.find(uuid);
  // An entry with no running module, such as one already off or one that failed to start, needs no
  // ending, and `ended` is not called for it.
  if (found == state.activeModules.end()) return;
  // The pointer is moved out before the erase, so this local keeps the instance alive between
  // leaving one map and entering the other.
  std::shared_ptr<SynthModule> module = std::move(found->second);
  state.activeModules.erase(found);
  if (removed) {
    module->discardState();
  } else {
    module->flushState();
  }
  // The instance is recorded before `finishMidi` is called, so that a callback running at once
  // would already find it here. From now on `loadModule` refuses this uuid, until `ModuleEnded`
  // takes the entry out.
  state.endingModules.insert_or_assign(uuid, module);
  // The callback holds the module only weakly, so it does not prolong the module's life by itself.
  // If the instance is gone when the callback runs, nothing is written and `ended` is not called.
  module->finishMidi([weak = std::weak_ptr<SynthModule>(module), uuid, removed, ended] {
    auto held = weak.lock();
    if (!held) return;
    // The flush has to come before the discard, since after the discard this instance writes
    // nothing more. `ended` comes last for the same reason: it leads to the next instance being
    // started on the same folder.
    if (!removed) held->flushState();
    held->discardState();
    if (ended) ended(uuid, held);
  });
}

std::vector<Event> reduceAction(State& state, const Manager::Action& action, const Manager::ModuleFactory& makeModule,
                                const Manager::EndedHandler& ended) {
  using Action = Manager::Action;
  // Each handler changes the state in place and returns its events in the order observers should
  // see them. `std::visit` needs a handler for every alternative of `Action::Case`, so a new
  // action without one does not compile.
  return std::visit(
      Overloaded{
          [&](const Action::AddModule& a) -> std::vector<Event> {
            auto provider = state.moduleProvider(a.moduleId);
            if (!provider) return {Event::error("Unknown module provider")};
            ModuleItem item = ModuleItem::init(Manager::newUUID(), provider->model(), a.moduleId);
            // The entry goes into the list before loading, because `loadModule` looks it up there
            // by uuid. If the module cannot start, the entry stays and the error event precedes
            // `moduleAdded`.
            state.items.push_back(item);
            std::vector<Event> events;
            if (auto failed = state.loadModule(item.uuid, makeModule)) events.push_back(std::move(*failed));
            events.push_back(Event::moduleAdded(std::move(item)));
            return events;
          },
          [&](const Action::MoveModule& a) -> std::vector<Event> {
            auto from = indexOf(state, a.uuid);
            if (!from) return {Event::error(unknownUUID)};
            // A drop position past either end would put the entry nowhere in particular.
            if (a.toIndex < 0 || static_cast<std::size_t>(a.toIndex) > state.items.size()) return {Event::error("Invalid module position")};
            ModuleItem item = state.items[*from];
            state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(*from));
            const int fromIndex = static_cast<int>(*from);
            // `toIndex` counts positions before the entry was taken out, so a move towards the end
            // loses one. In [A, B, C], moving A to drop position 2 leaves [B, C] and inserts at 1,
            // giving [B, A, C]; moving C to 0 needs no correction. Dropping an entry at its own
            // index or just after it leaves the order as it was, and `moduleMoved` is still
            // reported with equal positions.
            const int to = fromIndex < a.toIndex ? a.toIndex - 1 : a.toIndex;
            state.items.insert(state.items.begin() + to, item);
            return {Event::moduleMoved(std::move(item), fromIndex, to)};
          },
          [&](const Action::RemoveModule& a) -> std::vector<Event> {
            // The running module goes even when its entry is unknown. Windows may hold it a
            // while longer: what it sends ends now, and it writes nothing more into the folder
            // that goes to the trash once this is reduced; nor does one switched off that still
            // ends.
            endModule(state, a.uuid, true, ended);
            // The lookup comes after `endModule`, so it covers both the instance that has just
            // stopped running and one switched off earlier. The earlier one has a pending callback
            // that would still flush, because it was set up with `removed` false.
            if (auto ending = state.endingModules.find(a.uuid); ending != state.endingModules.end()) ending->second->discardState();
            std::vector<Event> events;
            if (auto at = indexOf(state, a.uuid)) {
              // The event needs the entry and its index, so it is built before the erase below.
              // That erase drops every entry with this uuid, while the event describes the first.
              events.push_back(Event::moduleRemoved(state.items[*at], static_cast<int>(*at)));
            } else {
              events.push_back(Event::error(unknownUUID));
            }
            std::erase_if(state.items, [&](const ModuleItem& item) { return item.uuid == a.uuid; });
            return events;
          },
          [&](const Action::SetEnabled& a) -> std::vector<Event> {
            auto at = indexOf(state, a.uuid);
            if (!at) return {Event::error(unknownUUID)};
            // The flag is set before loading because `loadModule` ignores an entry that is off. If
            // the previous instance is still ending, `loadModule` does nothing now and the
            // `ModuleEnded` handler starts the module later.
            state.items[*at].enabled = a.value;
            if (a.value) {
              if (auto failed = state.loadModule(a.uuid, makeModule)) return {std::move(*failed)};
            } else {
              endModule(state, a.uuid, false, ended);
            }
            return {Event::moduleChanged(state.items[*at])};
          },
          [&](const Action::SetMidiIn& a) {
            return changeItem(state, a.uuid, [&](ModuleItem& item) {
              // A running module takes the new port without a restart. When none is running, only
              // the entry is changed, and `loadModule` applies the stored port at the next start.
              if (auto found = state.activeModules.find(a.uuid); found != state.activeModules.end()) found->second->setMidiIn(a.port);
              item.setMidiIn(a.port, state.deviceId());
            });
          },
          [&](const Action::SetMidiOut& a) {
            return changeItem(state, a.uuid, [&](ModuleItem& item) {
              if (auto found = state.activeModules.find(a.uuid); found != state.activeModules.end()) found->second->setMidiOut(a.port);
              item.setMidiOut(a.port, state.deviceId());
            });
          },
          [&](const Action::SetName& a) {
            return changeItem(state, a.uuid, [&](ModuleItem& item) {
              item.name = a.name && !a.name->empty() ? *a.name : item.moduleId;
            });
          },
          [&](const Action::AddModuleProviders& a) {
            // The providers are added before loading, so entries whose model was unknown until now
            // can start. They go at the end and `moduleProvider` takes the first match, so a later
            // provider with a known product id does not replace the earlier one. Entries already
            // running or still ending are skipped; enabled ones whose provider is still missing
            // report their error again.
            state.providers.insert(state.providers.end(), a.providers.begin(), a.providers.end());
            std::vector<Event> events = state.loadModules(state.items, makeModule);
            events.push_back(Event::providersAdded(a.providers));
            return events;
          },
      },
      action.value);
}

}  // namespace

// A provider is either the description itself or a lazy one that supplies it through `truss()`. A
// null provider fails both casts and gives null, so callers may pass a lookup result unchecked.
std::shared_ptr<const BasicModuleTruss> moduleTruss(const std::shared_ptr<const ModuleProvider>& provider) {
  if (auto truss = std::dynamic_pointer_cast<const BasicModuleTruss>(provider)) return truss;
  if (const auto* lazy = dynamic_cast<const LazyModuleProvider*>(provider.get())) return lazy->truss();
  return nullptr;
}

// The result is the address of the list `colorGuide` refers to, not a copy, so it must not be used
// after the provider is gone. A lazy provider is asked directly, without a call to `truss()` here.
const std::vector<std::string>* moduleColorGuide(const ModuleProvider& provider) {
  if (const auto* lazy = dynamic_cast<const LazyModuleProvider*>(&provider)) return &lazy->colorGuide();
  if (const auto* truss = dynamic_cast<const ModuleTruss*>(&provider)) return &truss->colorGuide();
  return nullptr;
}

// Errors, provider changes, sync progress and `Loaded` give false. A new event that alters `items`
// has to be added here.
bool Event::changesList() const {
  return as<ModuleAdded>() || as<ModuleRemoved>() || as<ModuleMoved>() || as<ModuleReloaded>() || as<ModuleChanged>();
}

// ---- Lookups ----

std::shared_ptr<const ModuleProvider> State::moduleProvider(const std::string& moduleId) const {
  for (const auto& provider : providers) {
    // Null pointers in the list are skipped. The comparison is exact, and null is returned when no
    // provider matches.
    if (provider && provider->productId() == moduleId) return provider;
  }
  return nullptr;
}

const ModuleItem* State::moduleItem(const std::string& forUUID) const {
  for (const auto& item : items) {
    // The pointer leads into `items`, so it is valid only until that vector is next changed or
    // replaced.
    if (item.uuid == forUUID) return &item;
  }
  return nullptr;
}

std::shared_ptr<const BasicModuleTruss> State::moduleProviderForUUID(const std::string& uuid) const {
  const ModuleItem* item = moduleItem(uuid);
  if (!item) return nullptr;
  // The first use of a model's description builds it.
  return moduleTruss(moduleProvider(item->moduleId));
}

bool State::startsOnceEnded(const std::string& forUUID) const {
  const ModuleItem* item = moduleItem(forUUID);
  // These are the conditions under which the `ModuleEnded` handler will start the module: the
  // entry wants to run and only the old instance stands in the way.
  return item && item->enabled && endingModules.contains(forUUID) && !activeModules.contains(forUUID);
}

std::shared_ptr<SynthModule> State::module(const std::string& forUUID) const {
  const ModuleItem* item = moduleItem(forUUID);
  // The entry is checked before the map, so a module is never handed out for an entry that is
  // missing or switched off.
  if (!item || !item->enabled) return nullptr;
  auto found = activeModules.find(forUUID);
  return found == activeModules.end() ? nullptr : found->second;
}

std::optional<std::int32_t> State::midiIn(const std::string& forUUID) const {
  const ModuleItem* item = moduleItem(forUUID);
  // None stands both for an unknown entry and for an entry without a port on this computer.
  return item ? item->midiInFor(deviceId_) : std::nullopt;
}

std::optional<std::int32_t> State::midiOut(const std::string& forUUID) const {
  const ModuleItem* item = moduleItem(forUUID);
  return item ? item->midiOutFor(deviceId_) : std::nullopt;
}

// ---- Running modules ----

std::optional<Event> State::loadModule(const std::string& forUUID, const ModuleFactory& makeModule) {
  const ModuleItem* item = moduleItem(forUUID);
  // None covers both a successful start and having nothing to do; callers learn only of failures.
  // The test of `endingModules` keeps two instances of one entry from overlapping, so whoever
  // clears that map must call this again.
  if (!item || !item->enabled || activeModules.contains(forUUID) || endingModules.contains(forUUID)) return std::nullopt;
  auto truss = moduleProviderForUUID(forUUID);
  if (!truss) return Event::error("Unknown ModuleProvider: " + item->moduleId);
  // The uuid names the module's folder, and a list synced from elsewhere may hold anything.
  if (!SynthModule::isValidUUID(item->uuid)) return Event::error("Invalid module UUID");
  std::shared_ptr<SynthModule> module;
  // Failures become events here, so one bad entry does not stop `loadModules` from trying the
  // rest. An exception that is neither type passes through, with the module not yet registered.
  try {
    module = makeModule(item->uuid, std::move(truss));
  } catch (const ZVError& e) {
    return Event::error(e.msg());
  } catch (const std::exception& e) {
    return Event::error(e.what());
  }
  if (!module) return Event::error("Unknown ModuleProvider: " + item->moduleId);
  // The ports are set before the module enters `activeModules`, so nobody finds it there without
  // its MIDI settings.
  module->setMidiIn(item->midiInFor(deviceId_));
  module->setMidiOut(item->midiOutFor(deviceId_));
  activeModules.emplace(forUUID, std::move(module));
  return std::nullopt;
}

std::vector<Event> State::loadModules(const std::vector<ModuleItem>& list, const ModuleFactory& makeModule) {
  std::vector<Event> events;
  // The list may be the state's own, which loading does not change.
  for (std::size_t k = 0; k < list.size(); ++k) {
    // This tests the flag in the given list, but `loadModule` then looks the uuid up in `items`.
    // The entries must therefore be in the state before this is called, as `LoadItems` ensures.
    if (!list[k].enabled) continue;
    if (auto failed = loadModule(list[k].uuid, makeModule)) events.push_back(std::move(*failed));
  }
  return events;
}

// ---- The reducer ----

std::vector<Event> SynthModuleManager::reduce(State& state, const InternalAction& action, const ModuleFactory& makeModule,
                                              const EndedHandler& ended) {
  return std::visit(Overloaded{
                        [&](const Action& a) { return reduceAction(state, a, makeModule, ended); },
                        [&](const InternalAction::LoadItems& a) {
                          // Entries added while the list was still being read are kept after
                          // it, with their running modules.
                          std::set<std::string> loaded;
                          // On a shared uuid the entry read from the file wins. With [A, B] read
                          // and [B, C] in the state, the result is A and B from the file, then C.
                          for (const auto& item : a.items) loaded.insert(item.uuid);
                          std::vector<ModuleItem> items = a.items;
                          for (const auto& item : state.items) {
                            if (!loaded.contains(item.uuid)) items.push_back(item);
                          }
                          state.items = std::move(items);
                          // Only the entries read are loaded, since the kept ones had their
                          // attempt when they were added. `loaded` comes last, after every start
                          // has been tried.
                          std::vector<Event> events = state.loadModules(a.items, makeModule);
                          events.push_back(Event::loaded());
                          return events;
                        },
                        [&](const InternalAction::SyncChanged& a) -> std::vector<Event> {
                          // Equality includes the download fraction, so progress from 0.5 to 0.6
                          // is reported while a repeated value gives no event.
                          if (a.value == state.iCloudSync) return {};
                          state.iCloudSync = a.value;
                          return {Event::iCloudSyncChanged(a.value)};
                        },
                        [&](const InternalAction::ModuleEnded& a) -> std::vector<Event> {
                          const auto found = state.endingModules.find(a.uuid);
                          // The instance is compared as well as the uuid, so a late or repeated
                          // report cannot remove a different instance that is ending under the
                          // same uuid.
                          if (found == state.endingModules.end() || found->second != a.module) return {};
                          // This must precede `loadModule`, which refuses a uuid still listed
                          // here. The action holds its own reference, so the erase does not
                          // destroy the module.
                          state.endingModules.erase(found);
                          // Switched on again meanwhile, it starts now.
                          const ModuleItem* item = state.moduleItem(a.uuid);
                          if (!item || !item->enabled) return {};
                          if (auto failed = state.loadModule(a.uuid, makeModule)) return {std::move(*failed)};
                          // The entry itself is unchanged; the event tells observers that its
                          // module has been started.
                          return {Event::moduleChanged(*item)};
                        },
                    },
                    action.value);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

SynthModuleManager::Event::Event(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(SynthModuleManager::Event, Event, value);

SynthModuleManager::InternalAction::InternalAction(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(SynthModuleManager::InternalAction, InternalAction, value);

SynthModuleManager::Action::Action(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(SynthModuleManager::Action, Action, value);

SynthModuleManager::ICloudSync::ICloudSync(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(SynthModuleManager::ICloudSync, ICloudSync, value);

// The braces build the `Case` and pass it to the constructor, which works because that constructor
// is not explicit. The other factories below rely on the same conversion.
SynthModuleManager::ICloudSync SynthModuleManager::ICloudSync::downloading(std::optional<double> fraction) {
  return {Downloading{fraction}};
}

SynthModuleManager::ICloudSync SynthModuleManager::ICloudSync::idle() { return {Idle{}}; }

bool SynthModuleManager::ICloudSync::operator==(const SynthModuleManager::ICloudSync&) const = default;

SynthModuleManager::Action SynthModuleManager::Action::addModule(std::string moduleId) { return {AddModule{std::move(moduleId)}}; }

// The position is not checked here; the reducer compares it with the list as it stands when the
// action arrives.
SynthModuleManager::Action SynthModuleManager::Action::moveModule(int toIndex, std::string uuid) {
  return {MoveModule{toIndex, std::move(uuid)}};
}

SynthModuleManager::Action SynthModuleManager::Action::removeModule(std::string uuid) { return {RemoveModule{std::move(uuid)}}; }

SynthModuleManager::Action SynthModuleManager::Action::setEnabled(bool value, std::string uuid) {
  return {SetEnabled{value, std::move(uuid)}};
}

SynthModuleManager::Action SynthModuleManager::Action::setMidiIn(std::optional<std::int32_t> port, std::string uuid) {
  return {SetMidiIn{port, std::move(uuid)}};
}

SynthModuleManager::Action SynthModuleManager::Action::setMidiOut(std::optional<std::int32_t> port, std::string uuid) {
  return {SetMidiOut{port, std::move(uuid)}};
}

SynthModuleManager::Action SynthModuleManager::Action::setName(std::optional<std::string> name, std::string uuid) {
  return {SetName{std::move(name), std::move(uuid)}};
}

SynthModuleManager::Action SynthModuleManager::Action::addModuleProviders(std::vector<std::shared_ptr<const ModuleProvider>> providers) {
  return {AddModuleProviders{std::move(providers)}};
}

SynthModuleManager::InternalAction SynthModuleManager::InternalAction::action(Action action) { return {std::move(action)}; }

SynthModuleManager::InternalAction SynthModuleManager::InternalAction::loadItems(std::vector<ModuleItem> items) {
  return {LoadItems{std::move(items)}};
}

SynthModuleManager::InternalAction SynthModuleManager::InternalAction::iCloudSync(ICloudSync value) {
  return {SyncChanged{std::move(value)}};
}

// The strong reference keeps the instance alive until the action is reduced, so its address cannot
// be reused and the reducer's pointer comparison stays reliable.
SynthModuleManager::InternalAction SynthModuleManager::InternalAction::moduleEnded(std::string uuid, std::shared_ptr<SynthModule> module) {
  return {ModuleEnded{std::move(uuid), std::move(module)}};
}

SynthModuleManager::Event SynthModuleManager::Event::moduleAdded(ModuleItem item) { return {ModuleAdded{std::move(item)}}; }

SynthModuleManager::Event SynthModuleManager::Event::moduleRemoved(ModuleItem item, int index) {
  return {ModuleRemoved{std::move(item), index}};
}

// `from` is the index before the move and `to` the final one, so an observer can erase at `from`
// and insert at `to` without further correction.
SynthModuleManager::Event SynthModuleManager::Event::moduleMoved(ModuleItem item, int from, int to) {
  return {ModuleMoved{std::move(item), from, to}};
}

SynthModuleManager::Event SynthModuleManager::Event::moduleChanged(ModuleItem item) { return {ModuleChanged{std::move(item)}}; }

SynthModuleManager::Event SynthModuleManager::Event::providersAdded(std::vector<std::shared_ptr<const ModuleProvider>> providers) {
  return {ProvidersAdded{std::move(providers)}};
}

SynthModuleManager::Event SynthModuleManager::Event::iCloudSyncChanged(ICloudSync value) { return {ICloudSyncChanged{std::move(value)}}; }

// Only the text is carried, so an observer cannot tell from the event which entry failed.
SynthModuleManager::Event SynthModuleManager::Event::error(std::string message) { return {Error{std::move(message)}}; }

SynthModuleManager::Event SynthModuleManager::Event::initialized() { return {Initialized{}}; }

SynthModuleManager::Event SynthModuleManager::Event::loaded() { return {Loaded{}}; }

// Events are equal when they hold the same alternative with equal fields. Providers are compared
// by pointer, so two separate but identical descriptions count as different.
bool SynthModuleManager::Event::operator==(const SynthModuleManager::Event&) const = default;

}  // namespace zv
