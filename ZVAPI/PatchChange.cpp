/*
 * Cuts, moves, reads and merges patch edits by path. Moving an edit between a whole object and one
 * of its parts is done with filtered, which strips a prefix, and prefixed, which adds one. Both
 * return a new change and leave the original alone.
 */
#include "ZVAPI/PatchChange.h"

#include <algorithm>

#include "ZVAPI/Overloaded.h"

namespace zv {

PatchChange PatchChange::params(const std::vector<SynthPath>& paths, const std::vector<int>& values) {
  SynthPathInts tree;
  // Surplus entries are dropped: three paths with two values set the first two paths.
  const std::size_t n = std::min(paths.size(), values.size());
  for (std::size_t k = 0; k < n; ++k) tree.set(paths[k], values[k]);
  return paramsChange(std::move(tree));
}

PatchChange PatchChange::filtered(const std::optional<SynthPath>& prefix) const {
  return std::visit(Overloaded{
                        [&](const Replace& r) {
                          // A replacement leaves as a parameter change holding all the patch's
                          // values, even without a prefix. A null patch counts as having no
                          // values.
                          SynthPathInts all = r.patch ? r.patch->allValues() : SynthPathInts{};
                          return paramsChange(all.filtered(prefix));
                        },
                        [&](const ParamsChange& p) { return prefix ? paramsChange(p.values.filtered(prefix)) : *this; },
                        [&](const NameChange& n) {
                          if (!prefix) return *this;
                          // The name belongs to something outside the prefix, so nothing of the
                          // edit remains.
                          if (!n.path.starts(*prefix)) return noop();
                          return nameChange(n.path.subpath(static_cast<std::ptrdiff_t>(prefix->size())), n.name);
                        },
                        [&](const auto&) { return *this; },
                    },
                    kind);
}

PatchChange PatchChange::prefixed(const std::optional<SynthPath>& prefix) const {
  return std::visit(Overloaded{
                        [&](const Replace& r) {
                          SynthPathInts all = r.patch ? r.patch->allValues() : SynthPathInts{};
                          return paramsChange(all.prefixed(prefix));
                        },
                        [&](const ParamsChange& p) { return prefix ? paramsChange(p.values.prefixed(*prefix)) : *this; },
                        [&](const NameChange& n) { return prefix ? nameChange(*prefix + n.path, n.name) : *this; },
                        [&](const auto&) { return *this; },
                    },
                    kind);
}

std::optional<int> PatchChange::value(const SynthPath& path) const {
  // A replacement answers from its patch; name changes, Noop and Push end at the empty result
  // below.
  if (const auto* r = get<Replace>()) return r->patch ? r->patch->value(path) : std::nullopt;
  if (const auto* p = get<ParamsChange>()) return p->values[path];
  return std::nullopt;
}

PatchChange PatchChange::updated(const PatchChange& later) const {
  const auto* mine = get<ParamsChange>();
  const auto* theirs = later.get<ParamsChange>();
  // For any other pairing the later change is left out of the result, so a caller that needs it
  // must apply it separately.
  if (!mine || !theirs) return *this;
  return paramsChange(mine->values << theirs->values);
}

}  // namespace zv
