#pragma once

// The XV rhythm set: a common block, the three effect blocks and 88 rhythm tones of up to four
// waves each, and the user bank of four sets. Every model builds its set and bank from these
// pieces over its own output lists; the XV-5080's are built here. Every value is built once,
// on first use, and shared; any thread may read it.

#include "Velkor/XV/XV.h"

namespace zv {
template <class W>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::XV {

using RhythmMapEntry = zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>;

/// Level, clock source, two-nibble tempo and one-shot; the output is the model's.
const zv::Parms& xvRhythmCommonParms();
/// One wave of a rhythm tone, as wave 0 lies in the tone block (0x21-0x3D).
const zv::Parms& xvRhythmWaveParms();
/// The tone's own 20, pitch envelope 13, filter 20, amp 11 and four waves of 20; the output
/// is the model's.
const zv::Parms& xvRhythmToneParms();

/// "Rhythm Common": 18 bytes, named in bytes 0-11, with `out/assign` at 0x11 over `outOptions`.
SingleWerkRef xvRhythmCommonWerk(const OptionMap& outOptions);
/// "Rhythm Tone": 193 bytes at 10 00, named in bytes 0-11, `out/assign` at 0x1B.
SingleWerkRef xvRhythmToneWerk(const OptionMap& outOptions);
/// `tone/n` at 10 00 + n × 02 00 (seven-bit: tone 56 at 01 00 00), over a tone block already
/// made, which the entries of one set then share.
RhythmMapEntry xvRhythmToneEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);
/// Four sets at 40 00 00 00 + n × 00 10 00 00 of a model's rhythm-set map.
MultiBankWerkRef xvRhythmBankWerk(const zv::VelkorMultiPatchTrussWerk& werk);

/// The fixed part of a randomized common block: full level, every tone to its own output.
SynthPathInts xvRhythmCommonRandomize();
/// The fixed part of a randomized tone: one or two sounding waves from the upper wave list,
/// full level and velocity range, a percussive amp envelope.
SynthPathInts xvRhythmToneRandomize();

/// "Rhythm" at 1F 10 00 00 over the given blocks: common, effects at 02 00, 04 00, 06 00 and
/// the 88 tones.
MultiWerkRef xvRhythmWerk(const zv::VelkorSinglePatchTrussWerk& common, const zv::VelkorSinglePatchTrussWerk& fx,
                          const zv::VelkorSinglePatchTrussWerk& chorus, const zv::VelkorSinglePatchTrussWerk& reverb,
                          const OptionMap& toneOutOptions);

// ---- The XV-5080 ----

const MultiWerkRef& xv5080RhythmWerk();
const MultiBankWerkRef& xv5080RhythmBankWerk();

}  // namespace Velkor::XV
