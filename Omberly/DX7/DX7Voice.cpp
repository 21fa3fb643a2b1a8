/*
 * Defines the single DX7 voice as an editable patch and supplies two helpers that the pages also
 * use. The patch truss ties the parameter table to the dump's layout, name, checksum and
 * randomizer. Randomizing reads the algorithm table to learn which operators are carriers, so the
 * overlay depends on that table having loaded. The frequency text is computed from coarse and fine
 * alone, without touching a patch.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::DX7 {

using namespace zv;
using namespace zv::sp;

namespace {

/// A uniform integer 0 ..< m.
int draw(std::size_t m) { return static_cast<int>(randomUniform(static_cast<std::uint32_t>(m))); }

}  // namespace

namespace Voice {

// The carriers start fast and loud and fall silent on release.
SynthPathInts randomOverlay(const std::vector<DXAlgorithm>& algos) {
  // Holds only the paths constrained below; a parameter that is not set here is absent from the
  // result.
  SynthPathInts v;
  // A short table only offers the algorithms it has; without one, nothing is known of carriers.
  const std::size_t count = algos.empty() ? 32 : std::min<std::size_t>(algos.size(), 32);
  const int a = draw(count);
  v.set({algo}, a);
  // False only when the table is empty, since otherwise the draw is limited to its size. The
  // algorithm is still set then, but no operator is treated as a carrier.
  if (static_cast<std::size_t>(a) < algos.size()) {
    const auto& carriers = algos[static_cast<std::size_t>(a)].outputOps;
    for (int d : carriers) {
      const SynthPath o{op, i(d)};
      v.set(o + SynthPath{level, i(0)}, 90 + draw(10));
      v.set(o + SynthPath{rate, i(0)}, 80 + draw(20));
      v.set(o + SynthPath{level, i(2)}, 80 + draw(20));
      v.set(o + SynthPath{level, i(3)}, 0);
      v.set(o + SynthPath{rate, i(3)}, 30 + draw(70));
      v.set(o + SynthPath{level}, 90 + draw(10));
      v.set(o + SynthPath{level, scale, left, depth}, draw(10));
      v.set(o + SynthPath{level, scale, right, depth}, draw(10));
    }
    // Guards the draw and the indexing against an empty list. One carrier, chosen at random, is
    // put at ratio 1.00.
    if (!carriers.empty()) {
      const SynthPath o{op, i(carriers[static_cast<std::size_t>(draw(carriers.size()))])};
      v.set(o + SynthPath{osc, mode}, 0);
      v.set(o + SynthPath{fine}, 0);
      v.set(o + SynthPath{coarse}, 1);
    }
  }
  // 50 is the centre of the pitch levels, so the envelope stays flat whatever its rates are.
  for (int j = 0; j < 4; ++j) v.set({pitch, env, level, i(j)}, 50);
  for (int k = 0; k < 6; ++k) v.set({op, i(k), on}, 1);
  return v;
}

}  // namespace Voice

const std::vector<DXAlgorithm>& algorithms() {
  static const std::vector<DXAlgorithm> list = [] {
    const auto table = Rsrc::find("dx7-algorithms", "plist");
    // A missing resource is passed on as nullopt. The result is kept either way, so the lookup is
    // not repeated.
    return table ? DXAlgorithm::algorithmsFromPlist("dx7-algorithms", *table) : DXAlgorithm::algorithmsFromPlist("dx7-algorithms", std::nullopt);
  }();
  return list;
}

std::string freqRatio(bool fixedMode, int coarse, int fine) {
  if (fixedMode) {
    // 1, 10, 100 or 1000 Hz, times 10^(fine / 100).
    const int r = coarse % 4;
    // 2.3025851 is ln 10, which makes exp a power of ten. Coarse 5 and fine 50 give 10 * 3.162,
    // shown as "31.62".
    const float hz = std::pow(10.0f, static_cast<float>(r)) * std::exp((static_cast<float>(fine) / 100.0f) * 2.3025851f);
    return formatNumber("%.4g", static_cast<double>(hz));
  }
  const float base = coarse == 0 ? 0.5f : static_cast<float>(coarse);
  // Fine adds hundredths of the base: coarse 2 with fine 50 gives "3.00".
  const float ratio = (static_cast<float>(fine) * base) / 100.0f + base;
  return formatNumber("%.2f", static_cast<double>(ratio));
}

namespace Voice {

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  using T = ByteTransform;
  // The 155 voice bytes lie at 6 to 160 of the 163-byte dump. The name range counts from the
  // voice's first byte and excludes its end: ten characters, 145 to 154.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(6, 160)),
          .toMidi = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x00, 0x01, 0x1B})),
          .name = NamePackIso::basic({145, 155}),
          .initURL = Rsrc::syx("dx7-voice"),
          .valid = bulkDumpValidity(0x00, 163),
          .randomize = Randomizer::all([] { return randomOverlay(algorithms()); }),
          .checksum = ChecksumCheck::omb(6),
      });
  return truss;
}

}  // namespace Voice
}  // namespace Omberly::DX7
