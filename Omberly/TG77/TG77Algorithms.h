#pragma once

// The SY77/TG77 AFM algorithms: their 45 graphs, each one's default operator routing, and the
// voice randomiser that leans on both. Every table is built once, on first use, and shared.

#include <optional>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct DXAlgorithm;
struct PatchChange;
}  // namespace zv

namespace Omberly {

/// Carries the two algorithm tables; never instantiated.
struct TG77Algorithms {
  TG77Algorithms() = delete;

  /// The 45 graphs; the element's algorithm value k picks entry k (algorithm k + 1).
  static const std::vector<zv::DXAlgorithm>& algorithms();
  /// Per algorithm value, the 36 routing values of the six operators, keyed relative to
  /// `element/E/fm/op`: `n/src/0`, `n/src/1`, `n/dest`, `n/feedback/src/0`,
  /// `n/feedback/src/1`, `n/adjust/level` for n = 0-5.
  static const std::vector<zv::SynthPathMap<int>>& opDefaults();
};

namespace TG77 {

/// The routing defaults of algorithm value `algorithm` for element `element`, as one change
/// of the voice; nothing for a value outside the table.
std::optional<zv::PatchChange> algorithmDefaultsChange(int element, int algorithm);

/// The body of the template voice of algorithm value `algorithm`, or nothing.
using TemplateVoiceFn = const zv::Bytes* (*)(int algorithm);
/// Our own template voices "tg77a-1" ... "tg77a-45", each read once and kept.
const zv::Bytes* bundledTemplateVoice(int algorithm);

/// A random, playable voice: a random voice mode, random values for that mode's parameters,
/// then full levels, open ranges, sounding carriers and, for AFM elements, the routing of the
/// algorithm's template voice.
zv::SynthPathInts randomVoiceValues(TemplateVoiceFn templates = &bundledTemplateVoice);

}  // namespace TG77
}  // namespace Omberly
