#pragma once

// Reading the JD-990's page descriptions in tests: layout constraints as short texts, the
// controls a page and its children show (by full path under a given prefix), and one effect
// run on a state.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace JD990PagesFixture {

using Strings = std::vector<std::string>;

inline std::string weights(const std::vector<zv::LayoutKeyWeight>& items) {
  std::string out;
  for (const auto& [key, w] : items) out += (out.empty() ? "" : " ") + key + ":" + zv::formatNumber("%g", w);
  return out;
}

inline std::string options(const std::vector<zv::PatchControllerConstraint::FormatOption>& opts) {
  using O = zv::PatchControllerConstraint::FormatOption;
  std::string out;
  for (const auto o : opts) {
    const char* name = o == O::alignAllTop ? "top" : o == O::alignAllBottom ? "bottom" : o == O::alignAllLeading ? "leading" : "trailing";
    out += (out.empty() ? "" : ",") + std::string(name);
  }
  return "[" + out + "]";
}

/// "row a:1 b:2 [top,bottom]", "colPart ...", "eq a b bottom"; spacing and margin, when set,
/// follow as "spacing" and "margin".
inline std::string describe(const zv::PatchControllerConstraint& c) {
  using C = zv::PatchControllerConstraint;
  const auto extra = [](std::optional<double> spacing, std::optional<bool> margin) {
    return std::string(spacing ? " spacing" : "") + (margin ? " margin" : "");
  };
  return std::visit(zv::Overloaded{
                        [&](const C::Row& r) { return "row " + weights(r.items) + " " + options(r.opts) + extra(r.spacing, r.margin); },
                        [&](const C::Col& r) { return "col " + weights(r.items) + " " + options(r.opts) + extra(r.spacing, r.margin); },
                        [&](const C::RowPart& r) { return "rowPart " + weights(r.items) + " " + options(r.opts) + extra(r.spacing, {}); },
                        [&](const C::ColPart& r) { return "colPart " + weights(r.items) + " " + options(r.opts) + extra(r.spacing, {}); },
                        [](const C::Eq& e) {
                          std::string out = "eq";
                          for (const auto& k : e.keys) out += " " + k;
                          return out + (e.attribute == C::Attribute::bottom ? " bottom" : " other");
                        },
                        [](const C::Grid& g) {
                          std::string out = "grid";
                          for (const auto& row : g.rows) out += " [" + weights(row.row) + " h" + zv::formatNumber("%g", row.height) + "]";
                          return out;
                        },
                        [](const C::ColFixed&) { return std::string("colFixed"); },
                    },
                    c.kind);
}

inline Strings describe(const std::vector<zv::PatchControllerConstraint>& layout) {
  Strings out;
  for (const auto& c : layout) out.push_back(describe(c));
  return out;
}

/// How many controls of the page (and, through its children, the pages it embeds) edit each
/// full path, the page's own prefix taken from `index`. An option menu without a path counts
/// under its id: its effects tie it to the parameter of that name.
inline void countControls(const zv::PatchController& page, const zv::SynthPath& outer, int index, std::map<zv::SynthPath, int>& counts) {
  const auto* fields = page.patchFields();
  if (!fields) return;
  zv::SynthPath prefix = outer;
  if (fields->prefix) {
    if (const auto p = fields->prefix->path(index)) prefix = outer + *p;
  }
  const auto countRows = [&](const std::vector<zv::PatchControllerBuilderRow>& rows) {
    for (const auto& row : rows) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<zv::PatchControllerPanelItem::Basic>();
        if (!basic) continue;
        if (basic->path) ++counts[prefix + *basic->path];
        else if (basic->id && basic->control.get<zv::PatchControllerControl::Select>()) ++counts[prefix + *basic->id];
      }
    }
  };
  for (const auto& b : fields->builders) {
    if (const auto* g = b.get<zv::PatchControllerBuilder::Grid>()) countRows(g->items);
    if (const auto* p = b.get<zv::PatchControllerBuilder::Panel>()) countRows(p->items);
    if (const auto* c = b.get<zv::PatchControllerBuilder::Child>()) countControls(*c->child, prefix, index, counts);
    if (const auto* cs = b.get<zv::PatchControllerBuilder::Children>()) {
      for (int k = 0; k < cs->count; ++k) countControls(*cs->child, prefix, cs->childIndex(index, k), counts);
    }
  }
}

inline std::map<zv::SynthPath, int> controlCounts(const zv::PatchController& page, int index = 0) {
  std::map<zv::SynthPath, int> counts;
  countControls(page, {}, index, counts);
  return counts;
}

inline zv::PatchControllerState state(zv::PatchControllerState::Event event, zv::SynthPathInts values,
                                      std::optional<zv::SynthPath> prefix = std::nullopt, int index = 0) {
  zv::PatchControllerState s(std::move(event), std::move(prefix), {}, std::move(values), {}, {});
  s.index = index;
  return s;
}

}  // namespace JD990PagesFixture
