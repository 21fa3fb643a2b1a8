#pragma once

// What a JV-80/JV-880 page description edits, walked without a view, so a test can hold it
// against the parameters of the block the page shows.

#include <set>

#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

namespace JV80PageFixture {

/// The prefix an index gives a page whose prefix follows its index; empty for other pages.
inline zv::SynthPath indexPrefix(const zv::PatchController& page, int index) {
  const auto& prefix = PageEffects::fields(page).prefix;
  if (!prefix || !(prefix->get<zv::PatchControllerPrefix::Index>() || prefix->get<zv::PatchControllerPrefix::IndexFn>())) return {};
  return prefix->path(index).value_or(zv::SynthPath{});
}

/// Every parameter path the page edits, as full paths under `base`: controls with a path
/// (under their grid's prefix), and the id-only knobs and selects whose ids the page's effects
/// write ([pan], [wave, number], [patch, number], the voice reserves). Fixed prefixes apply;
/// a child under an index prefix is walked at index 0, and repeated children at the index
/// their parent gives each, and
/// a page with a select prefix at every choice. Index prefixes of `page` itself are left to
/// the caller, who knows the index.
inline void editedPaths(const zv::PatchController& page, const zv::SynthPath& base, std::set<zv::SynthPath>& out) {
  using Builder = zv::PatchControllerBuilder;
  using Item = zv::PatchControllerPanelItem;
  const auto& f = PageEffects::fields(page);
  std::vector<zv::SynthPath> bases{base};
  if (f.prefix) {
    if (const auto* s = f.prefix->get<zv::PatchControllerPrefix::Select>()) {
      bases.clear();
      for (const auto& p : s->paths) bases.push_back(base + p);
    }
    if (const auto* fixed = f.prefix->get<zv::PatchControllerPrefix::Fixed>()) bases = {base + fixed->path};
  }
  for (const auto& here : bases) {
    for (const auto& b : f.builders) {
      if (const auto* c = b.get<Builder::Child>()) editedPaths(*c->child, here + indexPrefix(*c->child, 0), out);
      if (const auto* cs = b.get<Builder::Children>()) {
        for (int k = 0; k < cs->count; ++k) editedPaths(*cs->child, here + indexPrefix(*cs->child, cs->childIndex(0, k)), out);
      }
      const std::vector<zv::PatchControllerBuilderRow>* rows = nullptr;
      zv::SynthPath gridBase = here;
      if (const auto* g = b.get<Builder::Grid>()) {
        rows = &g->items;
        if (g->prefix) gridBase = here + *g->prefix;
      }
      if (const auto* p = b.get<Builder::Panel>()) {
        rows = &p->items;
        gridBase = here + p->prefix;
      }
      if (!rows) continue;
      for (const auto& row : *rows) {
        for (const auto& item : row.items) {
          const auto* basic = item.get<Item::Basic>();
          if (!basic) continue;
          const bool written = basic->control.get<zv::PatchControllerControl::Knob>() || basic->control.get<zv::PatchControllerControl::Select>();
          if (basic->path) out.insert(gridBase + *basic->path);
          else if (basic->id && written) out.insert(gridBase + *basic->id);
        }
      }
    }
  }
}

}  // namespace JV80PageFixture
