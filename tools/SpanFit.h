#pragma once

// Initial bodies whose every value lies inside its span. Some layouts read the same bytes in
// several ways (a vocoder over the timbres, one oscillator model's settings over another's): a
// body made for one reading leaves values of the others outside their spans, which a send
// would hand the instrument as they are. Each such value is moved to one inside its span that
// moves none of the values the body was made for and pushes no other value outside its own.

#include <iostream>
#include <set>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace spanfit {

inline bool holds(const zv::ParmSpan& span, int value) {
  if (span.isOptions()) return span.options().contains(value);
  return span.range().contains(value);
}

/// The parameters whose value in the body lies outside their span.
inline std::set<zv::SynthPath> outside(const zv::SinglePatchTruss& truss, const zv::Bytes& body) {
  std::set<zv::SynthPath> out;
  for (const auto& [path, value] : truss.allValues(body)) {
    const zv::Parm* parm = truss.parm(path);
    if (parm && !holds(parm->span, value)) out.insert(path);
  }
  return out;
}

/// Values of a span, the one shown as its centre first, then from its low end up.
inline std::vector<int> candidates(const zv::ParmSpan& span) {
  std::vector<int> out;
  if (span.isOptions()) {
    for (const auto& [key, text] : span.options()) out.push_back(key);
    return out;
  }
  const auto range = span.range();
  if (span.dispOff() < 0 && range.contains(-span.dispOff())) out.push_back(-span.dispOff());
  for (int v = range.lo; v <= range.hi && out.size() < 512; ++v) out.push_back(v);
  return out;
}

/// A value of one of the readings of a body.
using Place = std::pair<const zv::SinglePatchTruss*, zv::SynthPath>;

inline std::set<Place> outside(const std::vector<const zv::SinglePatchTruss*>& trusses, const zv::Bytes& body) {
  std::set<Place> out;
  for (const auto* truss : trusses)
    for (const auto& path : outside(*truss, body)) out.insert({truss, path});
  return out;
}

/// Moves every value outside its span, in any of the trusses' readings of the body, inside it
/// without changing any value of `kept` (in the first truss's reading) or pushing another value
/// outside; answers the values it could not move, each printed.
inline std::set<Place> fit(const std::vector<const zv::SinglePatchTruss*>& trusses, zv::Bytes& body, const std::set<zv::SynthPath>& kept) {
  const auto& main = *trusses.front();
  const auto keptValues = [&](const zv::Bytes& b) {
    std::vector<std::optional<int>> out;
    for (const auto& path : kept) out.push_back(main.getValue(b, path));
    return out;
  };
  const auto mine = keptValues(body);
  bool moved = true;
  while (moved) {
    moved = false;
    const auto before = outside(trusses, body);
    for (const auto& place : before) {
      const auto& [truss, path] = place;
      for (int value : candidates(truss->parm(path)->span)) {
        zv::Bytes tried = body;
        truss->setValue(tried, path, value);
        if (keptValues(tried) != mine) continue;
        const auto after = outside(trusses, tried);
        if (after.contains(place)) continue;
        bool worse = false;
        for (const auto& p : after) worse = worse || !before.contains(p);
        if (worse) continue;
        body = std::move(tried);
        moved = true;
        break;
      }
      if (moved) break;
    }
  }
  const auto left = outside(trusses, body);
  for (const auto& [truss, path] : left)
    std::cerr << "outside its span still: " << truss->displayId() << " " << path.stringPath() << " = "
              << truss->getValue(body, path).value_or(-1) << "\n";
  return left;
}

}  // namespace spanfit
