#pragma once

// Every control path of a Virus editor page, with the prefixes of its children applied, so a
// test can check that each control edits a parameter of the voice.

#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

namespace VirusPagePaths {

inline void controlPaths(const zv::PatchController& page, const zv::SynthPath& outer, int index, std::vector<zv::SynthPath>& out) {
  const auto& fields = PageEffects::fields(page);
  zv::SynthPath prefix = outer;
  if (fields.prefix) {
    if (const auto own = fields.prefix->path(index)) prefix = outer + *own;
  }
  const auto addRows = [&](const std::vector<zv::PatchControllerBuilderRow>& rows, const zv::SynthPath& under) {
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        if (const auto* basic = item.get<zv::PatchControllerPanelItem::Basic>(); basic && basic->path) out.push_back(under + *basic->path);
      }
    }
  };
  for (const auto& b : fields.builders) {
    if (const auto* g = b.get<zv::PatchControllerBuilder::Grid>()) addRows(g->items, prefix + g->prefix.value_or(zv::SynthPath{}));
    if (const auto* panel = b.get<zv::PatchControllerBuilder::Panel>()) addRows(panel->items, prefix + panel->prefix);
    if (const auto* c = b.get<zv::PatchControllerBuilder::Child>()) controlPaths(*c->child, prefix, 0, out);
    if (const auto* cs = b.get<zv::PatchControllerBuilder::Children>()) {
      for (int k = 0; k < cs->count; ++k) controlPaths(*cs->child, prefix, cs->childIndex(index, k), out);
    }
  }
}

}  // namespace VirusPagePaths
