#pragma once

// Runs a page description's effects on page states the way the page interpreter would, and
// reads its rows, so a test can state what a page shows and sends without a view.

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace PageEffects {

using Strings = std::vector<std::string>;

inline const zv::PatchController::Patch& fields(const zv::PatchController& page) {
  const auto* p = page.get<zv::PatchController::Patch>();
  if (!p) throw std::logic_error("not a plain page");
  return *p;
}

inline zv::PatchControllerState stateOf(zv::PatchControllerState::Event event, zv::SynthPathInts values,
                                        std::optional<zv::SynthPath> prefix = std::nullopt, int index = 0) {
  zv::PatchControllerState s(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  s.index = index;
  return s;
}

/// The whole patch replaced by these values.
inline zv::PatchControllerState replaced(zv::SynthPathInts values, std::optional<zv::SynthPath> prefix = std::nullopt, int index = 0) {
  return stateOf(zv::PatchControllerState::Event::patchReplace(), std::move(values), std::move(prefix), index);
}

/// Every `change` effect's answer to one state, in effect order.
inline zv::PatchControllerAttrChanges onState(const zv::PatchController& page, const zv::PatchControllerState& state,
                                              const zv::PatchControllerControls& controls = {}) {
  zv::PatchControllerAttrChanges out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<zv::PatchControllerEffect::Change>()) {
      const auto d = c->fn(state, controls);
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

inline Strings onStateText(const zv::PatchController& page, const zv::PatchControllerState& state,
                           const zv::PatchControllerControls& controls = {}) {
  return zv::testing::describeAll(onState(page, state, controls));
}

/// What the page's index effects answer for an index.
inline Strings onIndex(const zv::PatchController& page, int index) {
  Strings out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<zv::PatchControllerEffect::IndexChange>()) {
      const auto d = zv::testing::describeAll(c->fn(index));
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

/// What moving the control at `id` answers.
inline Strings onControl(const zv::PatchController& page, const zv::SynthPath& id, const zv::PatchControllerState& state,
                         const zv::PatchControllerControls& controls) {
  Strings out;
  for (const auto& e : fields(page).effects) {
    const auto* c = e.get<zv::PatchControllerEffect::ControlChange>();
    if (!c || c->path != id) continue;
    const auto d = zv::testing::describeAll(c->fn(state, controls));
    out.insert(out.end(), d.begin(), d.end());
  }
  return out;
}

inline Strings onSetup(const zv::PatchController& page) {
  Strings out;
  for (const auto& e : fields(page).effects) {
    if (const auto* c = e.get<zv::PatchControllerEffect::Setup>()) {
      const auto d = zv::testing::describeAll(c->changes);
      out.insert(out.end(), d.begin(), d.end());
    }
  }
  return out;
}

inline const zv::PatchControllerEffect::EditMenu& menu(const zv::PatchController& page, const std::string& type) {
  for (const auto& e : fields(page).effects) {
    if (const auto* m = e.get<zv::PatchControllerEffect::EditMenu>(); m && m->type == type) return *m;
  }
  throw std::logic_error("no menu " + type);
}

/// Copies with `from`'s menu on its state and pastes with `to`'s menu: the values written.
inline zv::SynthPathInts copyPaste(const zv::PatchControllerEffect::EditMenu& from, const zv::PatchControllerState& state,
                                   const zv::PatchControllerEffect::EditMenu& to, int toIndex = 0) {
  const auto copied = zv::PatchControllerEffect::EditMenu::copyValues(from.pathsFn(state.index), state);
  return zv::PatchControllerEffect::EditMenu::copiedValuesTree(to.pathsFn(toIndex), copied);
}

inline bool contains(const Strings& list, const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); }

inline std::string keyOf(const zv::SynthPath& path) { return zv::testing::describe(path); }

/// The rows of a grid or panel builder as "label@path" ("label#id" for items without a path,
/// "spacer" for spacers, "display" for displays).
inline std::vector<Strings> rowsOf(const zv::PatchControllerBuilder& builder) {
  const std::vector<zv::PatchControllerBuilderRow>* rows = nullptr;
  if (const auto* g = builder.get<zv::PatchControllerBuilder::Grid>()) rows = &g->items;
  if (const auto* p = builder.get<zv::PatchControllerBuilder::Panel>()) rows = &p->items;
  if (!rows) throw std::logic_error("not a grid or panel");
  std::vector<Strings> out;
  for (const auto& row : *rows) {
    Strings r;
    for (const auto& item : row.items) {
      if (item.get<zv::PatchControllerPanelItem::DisplayItem>()) {
        r.push_back("display");
        continue;
      }
      const auto* basic = item.get<zv::PatchControllerPanelItem::Basic>();
      if (!basic) continue;
      if (basic->control.get<zv::PatchControllerControl::Spacer>()) {
        r.push_back("spacer");
        continue;
      }
      r.push_back(basic->label.value_or("") + (basic->path ? "@" + keyOf(*basic->path) : "#" + zv::testing::describe(basic->id)));
    }
    out.push_back(std::move(r));
  }
  return out;
}

/// The builder of a panel by its id, or of the only grid.
inline const zv::PatchControllerBuilder& builder(const zv::PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<zv::PatchControllerBuilder::Panel>(); p && p->id == id) return b;
    if (id.empty() && b.get<zv::PatchControllerBuilder::Grid>()) return b;
  }
  throw std::logic_error("no panel " + id);
}

/// The page embedded under a child key.
inline const zv::PatchController& child(const zv::PatchController& page, const std::string& id) {
  for (const auto& b : fields(page).builders) {
    if (const auto* c = b.get<zv::PatchControllerBuilder::Child>(); c && c->id == id) return *c->child;
  }
  throw std::logic_error("no child " + id);
}

/// Builder ids in order: panels and children by id, grids as "grid", items as "items".
inline Strings builderIds(const zv::PatchController& page) {
  Strings out;
  for (const auto& b : fields(page).builders) {
    if (const auto* p = b.get<zv::PatchControllerBuilder::Panel>()) out.push_back(p->id);
    else if (const auto* c = b.get<zv::PatchControllerBuilder::Child>()) out.push_back(c->id);
    else if (const auto* cs = b.get<zv::PatchControllerBuilder::Children>()) out.push_back(cs->id + "*" + std::to_string(cs->count));
    else if (b.get<zv::PatchControllerBuilder::Grid>()) out.push_back("grid");
    else out.push_back("items");
  }
  return out;
}

}  // namespace PageEffects
