#pragma once

// The controls a Prophecy page description holds, walked without a view under every prefix
// they can take: each index its switcher offers, each copy a children builder places, each page
// of a paged page. So a test can hold the page against the voice's parameters.

#include <optional>
#include <string>
#include <vector>

#include "Omberly/PageEffectsFixture.h"
#include "ZVAPI/Pages/PatchController.h"

namespace ProphecyPageWalk {

/// One control with a parameter path, as the page shows it.
struct Control {
  std::string kind;
  std::string label;
  zv::SynthPath path;
};

inline std::string kindOf(const zv::PatchControllerControl& control) {
  if (control.get<zv::PatchControllerControl::Knob>()) return "knob";
  if (control.get<zv::PatchControllerControl::Select>()) return "select";
  if (control.get<zv::PatchControllerControl::Switsch>()) return "switch";
  if (control.get<zv::PatchControllerControl::Checkbox>()) return "checkbox";
  return "other";
}

/// The indexes the page's own switcher offers; {0} for a page without one.
inline std::vector<int> switcherIndexes(const zv::PatchController& page) {
  for (const auto& b : PageEffects::fields(page).builders) {
    const auto* p = b.get<zv::PatchControllerBuilder::Panel>();
    if (!p) continue;
    for (const auto& row : p->items) {
      for (const auto& item : row.items) {
        if (const auto* s = item.get<zv::PatchControllerPanelItem::Switcher>()) {
          std::vector<int> out;
          for (int k = 0; k < static_cast<int>(s->options.size()); ++k) out.push_back(k);
          return out;
        }
      }
    }
  }
  return {0};
}

inline void walkRows(const std::vector<zv::PatchControllerBuilderRow>& rows, const zv::SynthPath& base, std::vector<Control>& out) {
  for (const auto& row : rows) {
    for (const auto& item : row.items) {
      const auto* basic = item.get<zv::PatchControllerPanelItem::Basic>();
      if (basic && basic->path) out.push_back({kindOf(basic->control), basic->label.value_or(""), base + *basic->path});
    }
  }
}

/// Every control with a path, under `base` and the page's prefix at each of `indexes` (the
/// page's switcher's when absent).
inline void walk(const zv::PatchController& page, const zv::SynthPath& base, std::vector<Control>& out,
                 std::optional<std::vector<int>> indexes = std::nullopt) {
  const zv::PatchController::Patch* plain = page.get<zv::PatchController::Patch>();
  const zv::PatchController::Paged* paged = page.get<zv::PatchController::Paged>();
  const auto& prefix = plain ? plain->prefix : paged->prefix;
  const auto& builders = plain ? plain->builders : paged->builders;
  std::vector<zv::SynthPath> bases;
  if (!prefix) {
    bases.push_back(base);
  } else if (const auto* fixed = prefix->get<zv::PatchControllerPrefix::Fixed>()) {
    bases.push_back(base + fixed->path);
  } else {
    for (int n : indexes ? *indexes : switcherIndexes(page)) bases.push_back(base + prefix->path(n).value_or(zv::SynthPath{}));
  }
  for (const auto& here : bases) {
    for (const auto& b : builders) {
      if (const auto* g = b.get<zv::PatchControllerBuilder::Grid>()) walkRows(g->items, g->prefix ? here + *g->prefix : here, out);
      if (const auto* p = b.get<zv::PatchControllerBuilder::Panel>()) walkRows(p->items, here + p->prefix, out);
      if (const auto* c = b.get<zv::PatchControllerBuilder::Child>()) walk(*c->child, here, out);
      if (const auto* cs = b.get<zv::PatchControllerBuilder::Children>()) {
        for (int k = 0; k < cs->count; ++k) walk(*cs->child, here, out, std::vector<int>{cs->childIndex(0, k)});
      }
    }
    if (paged) {
      for (std::size_t k = 0; k < paged->pages.count(); ++k) walk(*paged->pages.page(static_cast<int>(k)), here, out);
    }
  }
}

inline std::vector<Control> controls(const zv::PatchController& page, const zv::SynthPath& base = {},
                                     std::optional<std::vector<int>> indexes = std::nullopt) {
  std::vector<Control> out;
  walk(page, base, out, std::move(indexes));
  return out;
}

/// "kind label" of each control at the path.
inline std::vector<std::string> at(const std::vector<Control>& list, const zv::SynthPath& path) {
  std::vector<std::string> out;
  for (const auto& c : list) {
    if (c.path == path) out.push_back(c.kind + " " + c.label);
  }
  return out;
}

}  // namespace ProphecyPageWalk
