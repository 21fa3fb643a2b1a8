#pragma once

// Parameter lists and messages as text, for tests that compare an instrument's tables with the
// maker's documented values.

#include <stdexcept>
#include <string>
#include <variant>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"

namespace zv::testing {

/// A parameter's path as "a/b/0", without the leading slash.
inline std::string pathText(const Parm& p) { return p.path.stringPath().substr(1); }

/// The parameter at that path; a missing one fails the test with its path.
inline const Parm& parmIn(const Parms& parms, const std::string& path) {
  for (const auto& p : parms) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

/// What the instrument's display shows for a stored value: its option text ("<none>" when the
/// list has none), its iso text, or the value with its display offset.
inline std::string shown(const ParmSpan& span, int v) {
  if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
    const auto it = o->map->find(v);
    return it == o->map->end() ? "<none>" : it->second;
  }
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&span.kind)) return s->iso.forward(static_cast<float>(v));
  return std::to_string(v + span.dispOff());
}

/// The bytes of the messages one after another, as a file holds them.
inline Bytes concat(const MidiMessages& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace zv::testing
