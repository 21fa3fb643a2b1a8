/*
 * Turns the changes that controller effects answer into strings, so that whole lists can be
 * compared and read in a failure. The describe overloads build on each other: small ones write
 * paths, optionals and flags, larger ones visit a variant and put those pieces together. At the
 * top, answer picks the function or the fixed list out of an effect, runs it if needed and passes
 * the result to describeAll. Nothing here keeps state.
 */
#pragma once

// Attribute changes written out as short texts, so a test can state the exact list an effect
// answers in one comparison ("setValue(_cutoff, 5)").

#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv::testing {

inline std::string describe(const SynthPath& path) { return path.layoutKey(); }
// An absent optional becomes "-", so a field keeps its place in the text. A string that is itself
// "-" looks the same.
inline std::string describe(const std::optional<SynthPath>& path) { return path ? describe(*path) : "-"; }
inline std::string describe(const std::optional<std::string>& s) { return s ? *s : "-"; }
// %g drops trailing zeros: 0.5 is written "0.5", where std::to_string would give "0.500000".
inline std::string describe(const std::optional<double>& x) { return x ? formatNumber("%g", *x) : "-"; }
// Take care when adding calls: a plain int, double or string literal converts to bool before it
// converts to an optional or a std::string, and would come out as "true". This is why numbers go
// through std::to_string in this header.
inline std::string describe(bool b) { return b ? "true" : "false"; }

// Only parameter and name changes show their content, for example "params _cutoff=5". Two
// replacements with different data give the same text. The visitor has no catch-all, so a new kind
// of change does not compile until it gets a text here.
inline std::string describe(const PatchChange& change) {
  return std::visit(Overloaded{
                        [](const PatchChange::ParamsChange& c) {
                          std::string out = "params";
                          // The pairs follow the iteration order of the container, and an expected
                          // text has to list them in that order.
                          for (const auto& [path, v] : c.values) out += " " + describe(path) + "=" + std::to_string(v);
                          return out;
                        },
                        [](const PatchChange::NameChange& c) { return "name " + describe(c.path) + " " + c.name; },
                        [](const PatchChange::Replace&) { return std::string("replace"); },
                        [](const PatchChange::Noop&) { return std::string("noop"); },
                        [](const PatchChange::Push&) { return std::string("push"); },
                    },
                    change.kind);
}

inline std::string describe(const PatchControllerConfigParam& p) {
  return std::visit(Overloaded{
                        [](const PatchControllerConfigParam::FullPath& c) { return "full " + describe(c.path); },
                        [](const PatchControllerConfigParam::LocalPath& c) { return "local " + describe(c.path); },
                        [](const PatchControllerConfigParam::Span& c) {
                          // Options are handled before the range is asked for, and their entries
                          // are not written, so two option lists cannot be told apart. A range 0
                          // to 127 with offset -64 gives "span 0...127+-64".
                          if (c.span.isOptions()) return std::string("span options");
                          const auto r = c.span.range();
                          return "span " + std::to_string(r.lo) + "..." + std::to_string(r.hi) + "+" +
                                 std::to_string(c.span.dispOff());
                        },
                    },
                    p.kind);
}

inline std::string describe(const PatchControllerAttrChange& change) {
  using A = PatchControllerAttrChange;
  return std::visit(
      Overloaded{
          [](const A::DimItem& c) { return "dimItem(" + describe(c.dim) + ", " + describe(c.path) + ", " + describe(c.dimAlpha) + ")"; },
          [](const A::EnableItem& c) { return "enableItem(" + describe(c.enabled) + ", " + describe(c.path) + ")"; },
          [](const A::DimPanel& c) { return "dimPanel(" + describe(c.dim) + ", " + describe(c.id) + ", " + describe(c.dimAlpha) + ")"; },
          [](const A::SetCtrlLabel& c) { return "setCtrlLabel(" + describe(c.path) + ", " + describe(c.label) + ")"; },
          [](const A::SetValue& c) {
            // The subpath is added only when there is one; its absence shortens the text and
            // leaves no "-".
            return "setValue(" + describe(c.path) + ", " + std::to_string(c.value) + (c.subpath ? ", " + describe(*c.subpath) : "") + ")";
          },
          [](const A::ConfigCtrl& c) {
            return "configCtrl(" + describe(c.path) + ", " + describe(c.param) + (c.subpath ? ", " + describe(*c.subpath) : "") + ")";
          },
          [](const A::SetIndex& c) { return "setIndex(" + describe(c.id) + ", " + std::to_string(c.index) + ")"; },
          [](const A::SetNavPath& c) { return "setNavPath(" + describe(c.id) + ", " + describe(c.path) + ")"; },
          [](const A::PatchChangeRequest& c) { return "patchChange(" + describe(c.change) + ")"; },
          [](const A::UnprefixedPatchChange& c) { return "unprefixedPatchChange(" + describe(c.change) + ")"; },
          [](const A::MidiNote& c) {
            return "midiNote(" + std::to_string(c.chan) + ", " + std::to_string(c.note) + ", " + std::to_string(c.velo) + ", " +
                   std::to_string(c.len) + ")";
          },
          [](const A::Event& c) { return "event(" + describe(c.path) + ")"; },
          [](const A::ColorItem& c) {
            return "colorItem(" + describe(c.path) + ", " + std::to_string(c.level) + ", " + describe(c.clearBG) + ")";
          },
          [](const A::ColorPanel& c) {
            return "colorPanel(" + describe(c.id) + ", " + std::to_string(c.level) + ", " + describe(c.clearBG) + ")";
          },
      },
      change.kind);
}

// Keeps the order of the changes, so a comparison also fails when the right changes come in the
// wrong order.
inline std::vector<std::string> describeAll(const PatchControllerAttrChanges& changes) {
  std::vector<std::string> out;
  for (const auto& c : changes) out.push_back(describe(c));
  return out;
}

/// Runs a `change` effect (or the function of a control effect) on a state.
inline std::vector<std::string> answer(const PatchControllerEffect& effect, const PatchControllerState& state,
                                    const PatchControllerControls& controls = {}) {
  if (const auto* c = effect.get<PatchControllerEffect::Change>()) return describeAll(c->fn(state, controls));
  if (const auto* c = effect.get<PatchControllerEffect::ControlChange>()) return describeAll(c->fn(state, controls));
  // A setup effect holds its changes ready made, so state and controls play no part in the result.
  if (const auto* c = effect.get<PatchControllerEffect::Setup>()) return describeAll(c->changes);
  // An effect of another kind yields this text and no exception, so the comparison in the test
  // fails and shows why.
  return {"<not a change, control or setup effect>"};
}

}  // namespace zv::testing
