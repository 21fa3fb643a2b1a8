#pragma once

// What the microQ tests share: seeded bodies, dumps as the instrument frames them, and whether
// a value lies in a parameter's span.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace MicroQFixture {

/// `count` 7-bit bytes, the same for the same seed.
inline zv::Bytes seededBody(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  zv::Bytes body(count);
  for (auto& b : body) b = static_cast<std::uint8_t>(rng() & 0x7F);
  return body;
}

/// F0 3E 10 dev, the head, the body, 7F F7.
inline zv::Bytes dump(std::initializer_list<std::uint8_t> head, const zv::Bytes& body, std::uint8_t device = 0x00) {
  zv::Bytes out{0xF0, 0x3E, 0x10, device};
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  out.push_back(0x7F);
  out.push_back(0xF7);
  return out;
}

inline bool inSpan(const zv::Parm& parm, int v) {
  return parm.span.isOptions() ? parm.span.options().contains(v) : parm.span.range().contains(v);
}

/// Every parameter of the truss's initial body lies in its span.
inline void expectInitialValuesInSpan(const zv::SinglePatchTruss& truss, const zv::Parms& parms) {
  const zv::Bytes init = truss.core.initBodyData;
  for (const auto& parm : parms) {
    EXPECT_TRUE(inSpan(parm, truss.getValue(init, parm.path).value_or(-1))) << parm.path.stringPath();
  }
}

/// An editor whose global settings hold device ID 5.
inline zv::testing::FakeEditor deviceFiveEditor() {
  zv::testing::FakeEditor editor;
  editor.setPatch({zv::sp::global}, zv::SynthPathInts{{{zv::sp::deviceId}, 5}});
  return editor;
}

/// Every parameter path a page's controls are bound to (controls reached by id only are left
/// out), under `base`: a paged page's own panels and each of its pages, a page under an index
/// prefix at `index`, children at the index their parent gives them.
inline void controlPaths(const zv::PatchController& page, std::set<zv::SynthPath>& out, const zv::SynthPath& base = {}, int index = 0) {
  using Builder = zv::PatchControllerBuilder;
  const auto* plain = page.patchFields();
  const auto* paged = page.pagedFields();
  if (!plain && !paged) return;
  const auto& prefix = plain ? plain->prefix : paged->prefix;
  const zv::SynthPath at = prefix ? base + prefix->path(index).value_or(zv::SynthPath{}) : base;
  if (paged) {
    for (std::size_t k = 0; k < paged->pages.count(); ++k)
      controlPaths(*paged->pages.page(static_cast<int>(k)), out, at, static_cast<int>(k));
  }
  for (const auto& b : plain ? plain->builders : paged->builders) {
    if (const auto* c = b.get<Builder::Child>()) controlPaths(*c->child, out, at);
    if (const auto* cs = b.get<Builder::Children>()) {
      for (int k = 0; k < cs->count; ++k) controlPaths(*cs->child, out, at, cs->childIndex(index, k));
    }
    const auto* grid = b.get<Builder::Grid>();
    const auto* panel = b.get<Builder::Panel>();
    if (!grid && !panel) continue;
    const zv::SynthPath rowBase = grid ? at + grid->prefix.value_or(zv::SynthPath{}) : at + panel->prefix;
    for (const auto& row : grid ? grid->items : panel->items) {
      for (const auto& item : row.items) {
        const auto* basic = item.get<zv::PatchControllerPanelItem::Basic>();
        if (basic && basic->path) out.insert(rowBase + *basic->path);
      }
    }
  }
}

}  // namespace MicroQFixture
