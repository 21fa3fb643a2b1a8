/*
 * Builds the table that ties each sound parameter's path to its byte in the sound body, to a bit
 * range where a byte is shared, and to the span of values it shows. Groups that occur several
 * times are written once with the bytes of block 0 and repeated at a fixed stride under a numbered
 * path. soundParms joins these groups with the single parameters and takes in commonParms,
 * lfoParms and envParms, which can also be had alone. The byte matters beyond the dump, since
 * paramChange addresses a single edit by it. Each public list is built on first use and then
 * shared.
 */
#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/MicroQ/MicroQ.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using BlofeldSpan = ParmSpan;

// Without a span the parameter runs 0 to 127, and without bits it takes the whole byte. Bit ranges
// include both ends, so 4 to 6 is three bits.
Parm blofeldParm(SynthPath path, int b, BlofeldSpan span = BlofeldSpan::max(127), std::optional<IntRange> bits = std::nullopt) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, bits, {}, std::nullopt, std::move(span));
}

// The byte stays 0 to 127 and only the shown value is shifted: 0 reads -64, 64 reads 0, 127 reads
// 63.
BlofeldSpan centred() { return BlofeldSpan::max(127, -64); }
BlofeldSpan modSources() { return BlofeldSpan::opts(modSourceList()); }
BlofeldSpan keyTrack() { return BlofeldSpan::isoS(keyTrackIso(), 127); }
// Within this namespace a plain `balance` names this function, which is why the paths below spell
// the item `sp::balance`.
BlofeldSpan balance() { return BlofeldSpan::isoS(balanceIso(), 127); }

/// `count` copies of block 0 under item / k, byte k × stride further on.
Parms blofeldRepeat(SynthPathItem item, int count, int stride, const std::function<Parms(int)>& block) {
  // A block must give the bytes of block 0 and leave the stride to the repeat: the LFO shape at
  // 160 with stride 12 lands on 160, 172 and 184. The block receives k for groups whose copies
  // differ in more than position, as oscParms and fxParms do.
  return Parms::prefix({item}, Repeat{.count = count, .bx = stride}, block);
}

// Semitones are stored as 52 to 76 and read -12 to 12; bend is stored as 40 to 88 and reads -24 to
// 24. The third oscillator has a shorter list of shapes of its own, hence the test on n.
Parms oscParms(int n) {
  return {
      blofeldParm({octave}, 1, BlofeldSpan::options(octaveOptions())),
      blofeldParm({coarse}, 2, BlofeldSpan::rng(IntRange{52, 76}, -64)),
      blofeldParm({fine}, 3, centred()),
      blofeldParm({bend}, 4, BlofeldSpan::rng(IntRange{40, 88}, -64)),
      blofeldParm({keyTrk}, 5, keyTrack()),
      blofeldParm({fm, src}, 6, BlofeldSpan::options(fmSourceOptions())),
      blofeldParm({fm, amt}, 7),
      blofeldParm({shape}, 8, BlofeldSpan::options(n < 2 ? waveOptions() : osc3ShapeOptions())),
      blofeldParm({pw}, 9),
      blofeldParm({pw, src}, 10, modSources()),
      blofeldParm({pw, amt}, 11, centred()),
  };
}

// Type, mix and 14 slots fill bytes 128 to 143, exactly the stride of 16, so the second effect
// starts at 144. The slots keep the plain 0 to 127 span because their meaning depends on the
// effect type. The two effects have separate type lists.
Parms fxParms(int n) {
  Parms list{blofeldParm({type}, 128, BlofeldSpan::options(n == 0 ? fx1TypeOptions() : fx2TypeOptions())), blofeldParm({mix}, 129)};
  for (int j = 0; j < 14; ++j) list.push_back(blofeldParm({param, i(j)}, 130 + j));
  return list;
}

}  // namespace

// Mono and unison share byte 58, as bit 0 and bits 4 to 6, so both need their bit range to leave
// the other intact.
const Parms& commonParms() {
  static const Parms list = [] {
    Parms l{
        blofeldParm({glide, on}, 53, BlofeldSpan::max(1)),
        blofeldParm({glide, mode}, 56, BlofeldSpan::options(glideModeOptions())),
        blofeldParm({glide, rate}, 57),
        blofeldParm({mono}, 58, BlofeldSpan::max(1), IntRange{0, 0}),
        blofeldParm({unison}, 58, BlofeldSpan::options(unisonOptions()), IntRange{4, 6}),
        blofeldParm({unison, detune}, 59),
    };
    // Level and balance alternate: 61 and 62, 63 and 64, 65 and 66. The noise level follows at 67.
    for (int n = 0; n < 3; ++n) {
      l.push_back(blofeldParm({osc, i(n), level}, 61 + 2 * n));
      l.push_back(blofeldParm({osc, i(n), sp::balance}, 62 + 2 * n, balance()));
    }
    return l;
  }();
  return list;
}

const Parms& lfoParms() {
  static const Parms list = blofeldRepeat(lfo, 3, 12, [](int) {
    return Parms{
        blofeldParm({shape}, 160, BlofeldSpan::options(lfoShapeOptions())),
        blofeldParm({speed}, 161),
        blofeldParm({sp::sync}, 163, BlofeldSpan::max(1)),
        blofeldParm({sp::clock}, 164, BlofeldSpan::max(1)),
        blofeldParm({phase}, 165, BlofeldSpan::isoS(MicroQ::lfoPhaseIso(), 127)),
        blofeldParm({delay}, 166),
        blofeldParm({fade}, 167, centred()),
        blofeldParm({keyTrk}, 170, keyTrack()),
    };
  });
  return list;
}

// Mode and trigger share the first byte of each envelope: a byte of 33 is mode 1 with trigger 1.
// With stride 12 the fourth envelope starts at 232.
const Parms& envParms() {
  static const Parms list = blofeldRepeat(env, 4, 12, [](int) {
    // The trigger has no number of its own: where numbers address parameters, it goes out with
    // the whole sound.
    Parm trigger = Parm::make(std::nullopt, {sp::trigger}, 196, -1, IntRange{5, 5}, {}, std::nullopt,
                              BlofeldSpan::options(envTriggerOptions()));
    return Parms{
        blofeldParm({mode}, 196, BlofeldSpan::options(envModeOptions()), IntRange{0, 2}),
        std::move(trigger),
        blofeldParm({attack}, 199),
        blofeldParm({attack, level}, 200),
        blofeldParm({decay}, 201),
        blofeldParm({sustain}, 202),
        blofeldParm({decay2}, 203),
        blofeldParm({sustain2}, 204),
        blofeldParm({release}, 205),
    };
  });
  return list;
}

const Parms& soundParms() {
  static const Parms list = [] {
    Parms l = blofeldRepeat(osc, 3, 16, oscParms);
    const auto add = [&l](const Parms& more) { l.insert(l.end(), more.begin(), more.end()); };
    // These three exist as a group for the first two oscillators only, the second having them at
    // 30 to 32. "On" comes first in its list, so a stored 0 means the limit is on. The third
    // oscillator's brilliance and sync are added singly below.
    add(blofeldRepeat(osc, 2, 16, [](int) {
      return Parms{blofeldParm({limitWT}, 14, BlofeldSpan::opts({"On", "Off"})),
                   blofeldParm({sample}, 15, BlofeldSpan::opts({"WT", "Sample"})), blofeldParm({brilliance}, 16)};
    }));
    add({blofeldParm({osc, i(2), brilliance}, 48), blofeldParm({osc, i(2), sp::sync}, 49, BlofeldSpan::max(1)),
         blofeldParm({pitch, src}, 50, modSources()), blofeldParm({pitch, amt}, 51, centred())});
    add(commonParms());
    add({blofeldParm({noise, level}, 67), blofeldParm({noise, sp::balance}, 68, balance()), blofeldParm({noise, color}, 69, centred()),
         blofeldParm({ringMod, level}, 71), blofeldParm({ringMod, sp::balance}, 72, balance())});
    // Stride 20 puts the second filter's type at 97 and its pan amount at 115, just short of the
    // routing at 117, which belongs to both filters.
    add(blofeldRepeat(filter, 2, 20, [](int) {
      return Parms{
          blofeldParm({type}, 77, BlofeldSpan::options(filterTypeOptions())),
          blofeldParm({cutoff}, 78),
          blofeldParm({reson}, 80),
          blofeldParm({drive}, 81),
          blofeldParm({drive, curve}, 82, BlofeldSpan::options(driveCurveOptions())),
          blofeldParm({keyTrk}, 86, keyTrack()),
          blofeldParm({env, amt}, 87, centred()),
          blofeldParm({velo}, 88, centred()),
          blofeldParm({cutoff, src}, 89, modSources()),
          blofeldParm({cutoff, amt}, 90, centred()),
          blofeldParm({fm, src}, 91, BlofeldSpan::options(fmSourceOptions())),
          blofeldParm({fm, amt}, 92),
          blofeldParm({pan}, 93, centred()),
          blofeldParm({pan, src}, 94, modSources()),
          blofeldParm({pan, amt}, 95, centred()),
      };
    }));
    add({blofeldParm({filter, routing}, 117, BlofeldSpan::opts({"Para", "Serial"})), blofeldParm({volume}, 121),
         blofeldParm({amp, velo}, 122, centred()), blofeldParm({amp, mod, src}, 123, modSources()),
         blofeldParm({amp, mod, amt}, 124, centred())});
    add(blofeldRepeat(fx, 2, 16, fxParms));
    add(lfoParms());
    add(envParms());
    // "Const" takes the place of the first modulation source, so the list keeps its length and
    // every other source has the same number in `src/0` and `src/1`. The source list must hold at
    // least one entry for the `+ 1`.
    add(blofeldRepeat(modif, 4, 4, [](int) {
      std::vector<std::string> withConst{"Const"};
      withConst.insert(withConst.end(), modSourceList().begin() + 1, modSourceList().end());
      return Parms{blofeldParm({src, i(0)}, 245, modSources()), blofeldParm({src, i(1)}, 246, BlofeldSpan::opts(withConst)),
                   blofeldParm({op}, 247, BlofeldSpan::options(modifOpOptions())), blofeldParm({const_}, 248, centred())};
    }));
    add(blofeldRepeat(mod, 16, 3, [](int) {
      return Parms{blofeldParm({src}, 261, modSources()), blofeldParm({dest}, 262, BlofeldSpan::options(modDestOptions())),
                   blofeldParm({amt}, 263, centred())};
    }));
    // Paths here are still without `arp`, which is added once the steps have joined. Octave and
    // pattern length are shown one higher than stored: an octave byte of 0 reads 1, and a length
    // byte of 15 reads 16.
    Parms arpeggiator{
        blofeldParm({mode}, 311, BlofeldSpan::options(arpModeOptions())),
        blofeldParm({pattern}, 312, BlofeldSpan::isoS(arpPatternIso(), 16)),
        blofeldParm({sp::clock}, 314, BlofeldSpan::options(arpClockOptions())),
        blofeldParm({length}, 315, BlofeldSpan::options(arpLengthOptions())),
        blofeldParm({octave}, 316, BlofeldSpan::max(9, 1)),
        blofeldParm({direction}, 317, BlofeldSpan::options(arpDirectionOptions())),
        blofeldParm({sortOrder}, 318, BlofeldSpan::options(arpSortOptions())),
        blofeldParm({velo}, 319, BlofeldSpan::options(arpVeloOptions())),
        blofeldParm({timingFactor}, 320),
        blofeldParm({pattern, reset}, 322, BlofeldSpan::max(1)),
        blofeldParm({pattern, length}, 323, BlofeldSpan::max(15, 1)),
        blofeldParm({tempo}, 326, BlofeldSpan::isoF(MicroQ::arpTempoIso(), 127)),
    };
    // Each step k spreads over two bytes, 327 + k and 343 + k, so the 16 steps fill 327 to 358. A
    // first byte of 45 is step 2, glide 1, accent 5.
    const Parms steps = Parms::prefix({}, Repeat{.count = 16, .bx = 1}, [](int) {
      return Parms{blofeldParm({step}, 327, BlofeldSpan::options(arpStepOptions()), IntRange{4, 6}),
                   blofeldParm({glide}, 327, BlofeldSpan::max(1), IntRange{3, 3}),
                   blofeldParm({accent}, 327, BlofeldSpan::isoS(MicroQ::arpAccentIso(), 7), IntRange{0, 2}),
                   blofeldParm({length}, 343, BlofeldSpan::isoS(MicroQ::arpLengthIso(), 7), IntRange{4, 6}),
                   blofeldParm({timing}, 343, BlofeldSpan::isoS(MicroQ::arpTimingIso(), 7), IntRange{0, 2})};
    });
    // The steps have to join before the prefix goes on, or they would end up at `0/step` instead
    // of `arp/0/step`.
    arpeggiator.insert(arpeggiator.end(), steps.begin(), steps.end());
    add(Parms::prefix({arp}, arpeggiator));
    // Bytes 363 to 378 just before this hold the name, which soundTruss handles as text, so they
    // have no parameters here.
    add({blofeldParm({category}, 379, BlofeldSpan::options(categoryOptions()))});
    return l;
  }();
  return list;
}

}  // namespace Fennix::Blofeld
