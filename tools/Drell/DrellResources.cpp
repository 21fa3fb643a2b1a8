// Writes the Drell library's own resource files into a folder (Drell/Resources/):
//   dw8k-voice.syx       a playable voice of our own: two saws at 8', the second a little lower
//       and detuned, through a half-open filter with a short pluck of its envelope, an organ-like
//       amplifier envelope with a short release, a touch of vibrato from aftertouch, bend 2;
//       one data dump (57 bytes)
//   dw8k-voice-bank.syx  64 copies of that voice, each dump followed by the write request for its
//       location (4,096 bytes)
//   m1-global.syx        M1 global data of our own: equal temperament, no transpose, pedals on
//       volume and data entry, and four playable drum kits of 30 keys from C2 up, each kit a
//       different choice of the ROM drum sounds, spread across the stereo field (991 bytes)
//   m1-voice.syx         an M1 program of our own: one piano oscillator (the second, strings, is
//       set up for Double mode) through a half-open filter with a gentle envelope, vibrato on the
//       joystick, a hall on effect 1 and a chorus on effect 2 at their own settings (170 bytes)
//   m1-program-bank.syx  100 copies of that program in one bank message (16,350 bytes)
//   m1-combi.syx         an M1 combination of our own: Single, timbre 1 playing program 0 over the
//       whole keyboard, the other seven muted, with the program's two effects (148 bytes)
//   m1-combi-bank.syx    100 copies of that combination in one bank message (14,179 bytes)
//   minilogue-voice.syx  "Init Program": one saw at 8' through an open filter, a full organ-like
//       amplifier envelope, poly, 120.0 BPM with 16 steps of C4 at velocity 100 and 75% gate, no
//       motion; every value inside its span; the "PROG" and "SEQD" markers of the instrument's
//       programs at bytes 0 and 96; one edit-buffer dump (520 bytes)
//   minilogue-global.syx  minilogue global settings of our own: tune and transpose centred,
//       MIDI channel 1 over USB and MIDI, local on, MIDI received and sent, velocity curve Type 1,
//       knobs jumping, clock Auto(USB), normal parameter display, brightness 10, the oscilloscope
//       on, auto power off off, favourites 1-8 on programs 1-8; one global dump (118 bytes)
//   volcafm-voice.syx    the DX7's initial voice "INIT VOICE" (one sine carrier at full level)
//       with all six operators switched on (163 bytes)
//   prophecy-voice.syx   "Init Voice": oscillator 1 a standard saw at 8' through a wide-open
//       low-pass filter, an organ envelope with a short release, bend 2 up and down, every value
//       the voice plays inside its range, and the other oscillator models' readings of the same
//       bytes inside theirs where the standard oscillator's values leave them room; one
//       current-voice dump (619 bytes)
//   prophecy-voice-bank.syx  64 copies of that voice in one bank dump (39,141 bytes)
//   prophecy-global.syx  Prophecy settings of our own: channel 1, tune 440, local on, program
//       changes, bend, aftertouch and every controller sent and received as themselves, program
//       tables 0-63 in order; one global dump (663 bytes)
//   volcafm2-voice.syx   the same DX7 voice as the volca FM2 reads it: packed, attack and decay
//       at their middle (64), octave 4, every operator on; one current voice dump (168 bytes)
//   volcafm2-sequence.syx  an empty sequence of our own: all 16 steps active and none playing,
//       every note at C3 with velocity 100 and a 50% gate but not triggered, motion, arpeggio
//       and effects off, program 1; one current sequence dump (2203 bytes)
//   microdrell-voice.syx  "Init Program": Single mode, every bipolar value centred, each timbre
//       a saw at full level through an open filter with a full sustain, arpeggiator at 120
//       with all eight steps playing and no swing; the vocoder's reading of timbre 1's bytes
//       inside its spans too, for which timbre 1's filter key tracking is -57; one program dump
//       (297 bytes)
//   microdrell-voice-bank.syx  128 copies of that program in one bank dump (37,163 bytes)
//   ms2k-voice.syx  "Init Program" for the MS2000 family: the microDrell's program (whose
//       motion steps are centred for the MS2000's sake) with both timbres on the global channel;
//       one program dump (297 bytes)
//   microdrell-global.syx  microDrell global settings of our own: A 440, channel 1, internal clock,
//       every message type on; the controller numbers of the 41 control slots are a STAND-IN,
//       distinct numbers among the undefined and general-purpose controllers, not the
//       instrument's own assignments (235 bytes)
//   prophecy-arp.syx     "Init Pattern": eighth notes over the whole keyboard at the played
//       velocity, 24 steps of tone 1, velocity 100 and gate 75%; pattern 0's dump (155 bytes)
//   prophecy-routing-1.png ... -3.png  the voice page's filter-routing pictures, drawn here
//       (209 x 62): filters 1 and 2 in series, in series with the second mixer joining before
//       filter 2, and side by side
// Usage: drell-resources <folder>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Drell/M1/M1.h"
#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "Drell/VolcaFM/VolcaFM2.h"
#include "Omberly/DX7/DX7.h"
#include "PngSketch.h"
#include "ResourceFile.h"
#include "SpanFit.h"
#include "ToolMain.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where the tools are compiled together.
namespace DrellResources {

zv::Bytes dw8kInitVoice() {
  using namespace zv::sp;
  const auto& truss = *Drell::DW8K::voiceTruss();
  // Every other byte is 0: the lowest setting, or nothing at all.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), octave}, 1},
      {{osc, i(0), level}, 31},
      {{osc, i(1), octave}, 1},
      {{osc, i(1), level}, 24},
      {{detune}, 3},
      {{cutoff}, 40},
      {{reson}, 5},
      {{filter, keyTrk}, 2},
      {{filter, env, amt}, 12},
      {{filter, env, decay}, 14},
      {{filter, env, zv::sp::brk}, 16},
      {{filter, env, slop}, 12},
      {{filter, env, sustain}, 12},
      {{filter, env, release}, 8},
      {{filter, velo}, 2},
      {{amp, env, decay}, 20},
      {{amp, env, zv::sp::brk}, 31},
      {{amp, env, slop}, 20},
      {{amp, env, sustain}, 31},
      {{amp, env, release}, 8},
      {{amp, velo}, 2},
      {{lfo, freq}, 18},
      {{lfo, delay}, 8},
      {{bend, pitch}, 2},
      {{aftertouch, vib}, 1},
  };
  zv::Bytes body(Drell::DW8K::bodyCount, 0);
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  return body;
}

zv::Bytes m1InitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Drell::M1::m1GlobalTruss();
  zv::Bytes body(Drell::M1::m1GlobalBodyCount, 0);
  truss.setValue(body, {pedal, i(0)}, 5);
  truss.setValue(body, {pedal, i(1)}, 9);
  // Between outputs A and B: "5:5" in the middle, "7:3" to "3:7" around it.
  constexpr int pans[] = {5, 3, 7, 5, 4, 6};
  for (int kit = 0; kit < 4; ++kit) {
    for (int k = 0; k < 30; ++k) {
      const zv::SynthPath keyPath{rhythm, i(kit), key, i(k)};
      // Sounds 1-44 are the ROM drums; each kit starts eleven sounds further on.
      truss.setValue(body, keyPath + zv::SynthPath{number}, 1 + (k + 11 * kit) % 44);
      truss.setValue(body, keyPath + zv::SynthPath{note}, 36 + k);
      truss.setValue(body, keyPath + zv::SynthPath{zv::sp::pan}, pans[k % 6]);
    }
  }
  return body;
}

/// A hall on effect 1 and a chorus on effect 2, each at the values its type brings.
void m1InitEffects(const zv::SinglePatchTruss& truss, zv::Bytes& body) {
  using namespace zv::sp;
  // Stored type bytes: 1 selects the first type (Hall), 12 the twelfth (Stereo Chorus 1).
  const std::pair<int, int> types[] = {{1, 0}, {12, 11}};
  for (int n = 0; n < 2; ++n) {
    truss.setValue(body, {fx, i(n), zv::sp::type}, types[n].first);
    truss.setValue(body, {fx, i(n), on}, 1);
    const auto defaults = Drell::M1::m1FxDefaultValues(n, types[n].second);
    for (const auto& [path, value] : *defaults) truss.setValue(body, path, value);
  }
}

zv::Bytes m1InitProgram() {
  using namespace zv::sp;
  const auto& truss = *Drell::M1::m1ProgramTruss();
  zv::Bytes body(Drell::M1::m1ProgramBodyCount, 0);
  truss.setName(body, "Init Prog");
  const std::vector<std::pair<zv::SynthPath, int>> common{
      {{osc, i(1), wave}, 31},        {{pitch, lfo, osc, i(0), on}, 1}, {{pitch, lfo, osc, i(1), on}, 1}, {{pitch, lfo, freq}, 30},
      {{pitch, lfo, delay}, 20},      {{cutoff, lfo, freq}, 30},        {{aftertouch, pitch, lfo}, 10},   {{ctrl, bend}, 2},
      {{ctrl, pitch, lfo, int_}, 20},
  };
  for (const auto& [path, value] : common) truss.setValue(body, path, value);
  const std::vector<std::pair<zv::SynthPath, int>> perOsc{
      {{filter, cutoff}, 70},          {{filter, keyTrk, note}, 60},
      {{filter, keyTrk}, 30},          {{filter, env, int_}, 20},
      {{filter, env, int_, velo}, 20}, {{filter, env, attack, level}, 99},
      {{filter, env, decay}, 40},      {{filter, env, zv::sp::brk}, 50},
      {{filter, env, slop}, 40},       {{filter, env, sustain}, 40},
      {{filter, env, release}, 30},    {{amp, level}, 99},
      {{amp, keyTrk, note}, 60},       {{amp, velo}, 30},
      {{amp, env, attack, level}, 99}, {{amp, env, decay}, 50},
      {{amp, env, zv::sp::brk}, 80},   {{amp, env, slop}, 60},
      {{amp, env, sustain}, 70},       {{amp, env, release}, 40},
  };
  for (int n = 0; n < 2; ++n) {
    for (const auto& [path, value] : perOsc) truss.setValue(body, zv::SynthPath{osc, i(n)} + path, value);
  }
  m1InitEffects(truss, body);
  return body;
}

zv::Bytes m1InitCombi() {
  using namespace zv::sp;
  const auto& truss = *Drell::M1::m1CombiTruss();
  zv::Bytes body(Drell::M1::m1CombiBodyCount, 0);
  truss.setName(body, "Init Combi");
  for (int n = 0; n < 8; ++n) {
    const zv::SynthPath t{part, i(n)};
    const std::vector<std::pair<zv::SynthPath, int>> values{
        {{number}, n},          {{level}, n == 0 ? 99 : 80}, {{pan}, 5},
        {{zone, key, hi}, 127}, {{zone, velo, hi}, 127},     {{zone, velo, lo}, 1},
        {{pgmChange, rcv}, 1},  {{pedal, rcv}, 1},           {{aftertouch, rcv}, 1},
        {{ctrl, rcv}, 1},       {{mute}, n == 0 ? 0 : 1},
    };
    for (const auto& [path, value] : values) truss.setValue(body, t + path, value);
  }
  m1InitEffects(truss, body);
  return body;
}

zv::Bytes minilogueInitProgram() {
  using namespace zv::sp;
  namespace Voice = Drell::Minilogue::Voice;
  const auto& truss = *Voice::patchTruss();
  zv::Bytes body = truss.blankBody();
  // Zero is outside the span of these, or a poor start: the middle of the pitch, unity level,
  // the usual bend of two semitones, a tempo and a full sequence.
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), pitch}, 512},
      {{osc, i(1), pitch}, 512},
      {{osc, i(0), level}, 1023},
      {{osc, i(0), octave}, 1},
      {{osc, i(1), octave}, 1},
      {{osc, i(0), wave}, 2},
      {{osc, i(1), wave}, 2},
      {{osc, i(1), pitch, env, amt}, 512},
      {{cutoff}, 1023},
      {{cutoff, env, amt}, 512},
      {{amp, velo}, 64},
      {{amp, env, sustain}, 1023},
      {{amp, env, release}, 100},
      {{env, sustain}, 1023},
      {{lfo, rate}, 512},
      {{lfo, wave}, 1},
      {{slider}, 77},
      {{bend, up}, 2},
      {{bend, down}, 2},
      {{pgm, level}, 102},
      {{key, octave}, 2},
      {{tempo}, 1200},
      {{step, length}, 16},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int s = 0; s < 16; ++s) {
    const zv::SynthPath stepPath{seq, i(0), step, i(s)};
    truss.setValue(body, {step, i(s), on}, 1);
    truss.setValue(body, stepPath + zv::SynthPath{note}, 60);
    truss.setValue(body, stepPath + zv::SynthPath{velo}, 100);
    truss.setValue(body, stepPath + zv::SynthPath{gate}, 54);
  }
  // The instrument's own programs carry these markers; it is written in their format.
  std::copy_n("PROG", 4, body.begin());
  std::copy_n("SEQD", 4, body.begin() + 96);
  truss.setName(body, "Init Program");
  return body;
}

zv::Bytes volcaFMInitVoice() {
  zv::Bytes body = Omberly::DX7::Voice::patchTruss()->core.initBodyData;
  body.resize(Drell::VolcaFM::Voice::bodyCount, 0);
  Drell::VolcaFM::Voice::patchTruss()->setName(body, "INIT VOICE");
  body[Drell::VolcaFM::Voice::switchByte] = 0x3F;
  return body;
}

bool prophecyHolds(const zv::ParmSpan& span, int value) {
  if (span.isOptions()) return span.options().contains(value);
  return span.range().contains(value);
}

/// Oscillator parameters of the models other than the standard one read the same bytes in their
/// own ways: an init voice of standard oscillators cannot suit them all.
bool prophecyOtherModel(const zv::SynthPath& path) {
  using namespace zv::sp;
  if (path.size() < 3 || path[0] != osc) return false;
  for (const auto word : {filter, fm, mod, brass, reed, pluck})
    if (path[2] == word) return true;
  return false;
}

zv::Bytes prophecyInitVoice() {
  using namespace zv::sp;
  namespace V = Drell::Prophecy::Voice;
  const auto& truss = *V::patchTruss();
  zv::Bytes body(V::bodyCount, 0);
  // Zero where zero is a value, else the lowest value (the first envelope or LFO, step 1, ...).
  for (const auto& parm : V::parms()) {
    if (prophecyOtherModel(parm.path) || prophecyHolds(parm.span, 0)) continue;
    const int lowest = parm.span.isOptions() ? parm.span.options().begin()->first : parm.span.range().lo;
    truss.setValue(body, parm.path, lowest);
  }
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{osc, i(0), octave}, 2},
      {{osc, i(1), octave}, 2},
      {{osc, i(0), key, hi}, 127},
      {{osc, i(1), key, hi}, 127},
      {{osc, i(0), normal, wave, level}, 99},
      {{osc, i(0), input, gain}, 99},
      {{osc, i(0), thru, gain}, 99},
      {{mix, i(0), osc, i(0), level}, 99},
      {{filter, i(0), type}, 1},
      {{filter, i(0), input, gain}, 99},
      {{filter, i(0), cutoff}, 99},
      {{filter, i(0), cutoff, key, hi}, 127},
      {{filter, i(1), cutoff, key, hi}, 127},
      {{amp, i(0), level}, 99},
      {{amp, i(0), key, hi}, 127},
      {{amp, i(1), key, hi}, 127},
      {{amp, i(0), env}, 6},
      {{amp, env, attack, level}, 99},
      {{amp, env, decay, level}, 99},
      {{amp, env, sustain, level}, 99},
      {{amp, env, release, zv::sp::time}, 20},
      {{bend, up}, 2},
      {{bend, down}, -2},
      {{retrigger, threshold, velo}, 127},
      {{zv::sp::pan}, 64},
      {{out, level}, 100},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int set = 0; set < 4; ++set)
    for (int k = 0; k < 5; ++k) truss.setValue(body, {perf, i(set), knob, i(k), hi}, 100);
  truss.setName(body, "Init Voice");
  {
    std::set<zv::SynthPath> kept;
    for (const auto& p : V::parms())
      if (!prophecyOtherModel(p.path)) kept.insert(p.path);
    spanfit::fit({&truss}, body, kept);
  }
  return body;
}

zv::Bytes prophecyInitGlobal() {
  using namespace zv::sp;
  const auto& truss = *Drell::Prophecy::Global::patchTruss();
  zv::Bytes body(Drell::Prophecy::Global::bodyCount, 0);
  for (const auto& path : {zv::SynthPath{local}, {zv::sp::sysex, rcv}, {pgm, send}, {pgm, rcv}, {bend, send}, {aftertouch, send}})
    truss.setValue(body, path, 1);
  // "Ena": received as themselves, each translated into itself.
  truss.setValue(body, {bend, rcv}, 1);
  truss.setValue(body, {aftertouch, rcv}, 1);
  truss.setValue(body, {aftertouch, transpose}, 1);
  for (int n = 0; n < 96; ++n) {
    truss.setValue(body, {ctrl, i(n), send}, 1);
    truss.setValue(body, {ctrl, i(n), rcv}, 1);
    truss.setValue(body, {ctrl, i(n), transpose}, n + 2);
  }
  for (int m = 0; m < 3; ++m)
    for (int n = 0; n < 64; ++n) truss.setValue(body, {bank, i(m), pgm, i(n)}, n);
  return body;
}

zv::Bytes volcaFM2InitVoice() {
  const auto& dx7 = *Omberly::DX7::Voice::patchTruss();
  return Drell::VolcaFM2::Voice::fromMidi().call({zv::MidiMessage::sysex(dx7.fileData(dx7.core.initBodyData))});
}

zv::Bytes volcaFM2InitSequence() {
  using namespace zv::sp;
  const auto& truss = *Drell::VolcaFM2::Sequence::patchTruss();
  zv::Bytes body(Drell::VolcaFM2::Sequence::bodyCount, 0);
  for (int s = 0; s < 16; ++s) {
    truss.setValue(body, {i(s), active}, 1);
    for (int n = 0; n < 6; ++n) {
      truss.setValue(body, {note, i(n), pitch, i(s)}, 60);
      truss.setValue(body, {note, i(n), velo, i(s)}, 100);
      truss.setValue(body, {note, i(n), gate, i(s)}, 36);
    }
  }
  return body;
}

zv::Bytes minilogueInitGlobal() {
  using namespace zv::sp;
  namespace Global = Drell::Minilogue::Global;
  const auto& truss = *Global::patchTruss();
  zv::Bytes body(Global::bodyCount, 0);
  // An edit before the instrument's settings are fetched sends these whole: zero would turn the
  // keyboard and MIDI off, and no parameter display has the value 0.
  const std::vector<std::pair<zv::SynthPath, int>> values{{{local}, 1},      {{rcv}, 1},   {{zv::sp::send}, 1},
                                                          {{brilliance}, 9}, {{param}, 1}, {{osc}, 1}};
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int k = 0; k < 8; ++k) truss.setValue(body, {user, i(k)}, k);
  return body;
}

zv::Bytes microdrellInitProgram() {
  using namespace zv::sp;
  namespace Voice = Drell::Microdrell::Voice;
  const auto& truss = *Voice::patchTruss();
  zv::Bytes body(Voice::bodyCount, 0);
  // The vocoder shares the timbres' bytes: only the common block and the timbres are set.
  for (const auto* list : {&Voice::commonParms(), &Voice::timbreParms()}) {
    for (const auto& p : *list) {
      const auto options = p.span.options();
      const int plain = p.span.dispOff() == -64 ? 64 : (options.empty() ? p.span.range().lo : options.begin()->first);
      truss.setValue(body, p.path, plain);
    }
  }
  // Every arpeggiator step plays: a step's bit is 1 when it is silent, so the eight stay 0.
  // Swing is signed: its range's low end would be -100, so it is set straight.
  const std::vector<std::pair<zv::SynthPath, int>> values{{{trigger, length}, 7}, {{arp, tempo}, 120}, {{arp, swing}, 0}};
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  for (int t = 0; t < 2; ++t) {
    for (const zv::SynthPath& path : {zv::SynthPath{osc, i(0), level}, zv::SynthPath{cutoff}, zv::SynthPath{amp, level},
                                      zv::SynthPath{env, i(0), sustain}, zv::SynthPath{env, i(1), sustain}}) {
      truss.setValue(body, zv::SynthPath{tone, i(t)} + path, 127);
    }
    truss.setValue(body, {tone, i(t), voice, assign}, 1);
  }
  // The MS2000 reads the same program and bank: what it places beyond the microDrell's bytes
  // (the motion steps above all) gets its plain value there too.
  const auto& ms2k = *Drell::MS2K::Voice::patchTruss();
  for (const auto& p : Drell::MS2K::Voice::timbreParms()) {
    const int v = ms2k.getValue(body, p.path).value_or(0);
    const auto options = p.span.options();
    const bool inside = options.empty() ? v >= p.span.range().lo && v <= p.span.range().hi : options.count(v) > 0;
    if (!inside) ms2k.setValue(body, p.path, p.span.dispOff() == -64 ? 64 : p.span.range().lo);
  }
  truss.setName(body, "Init Program");
  // The vocoder reads timbre 1's bytes in its own way. Its modulation source (1-7) is timbre 1's
  // filter key tracking: the tracking goes to the nearest value both can hold (-57), which the
  // open filter hardly shows. Its amplifier's velocity and key tracking are timbre 1's filter
  // envelope attack and decay, which the centred envelope amount leaves unheard: they go to
  // the vocoder's centre. The vocoder's channel pans lie on bytes no timbre uses.
  truss.setValue(body, {tone, i(0), filter, key, trk}, 7);
  std::set<zv::SynthPath> kept;
  for (const auto* list : {&Voice::commonParms(), &Voice::timbreParms()})
    for (const auto& p : *list) kept.insert(p.path);
  kept.erase({tone, i(0), env, i(0), attack});
  kept.erase({tone, i(0), env, i(0), decay});
  spanfit::fit({&truss, Drell::MS2K::Voice::patchTruss().get()}, body, kept);
  return body;
}

zv::Bytes ms2kInitProgram() {
  using namespace zv::sp;
  zv::Bytes body = microdrellInitProgram();
  // Both timbres on the global channel, as the instrument's own initial program.
  for (int t = 0; t < 2; ++t) Drell::MS2K::Voice::patchTruss()->setValue(body, {tone, i(t), channel}, -1);
  return body;
}

zv::Bytes microdrellInitGlobal() {
  using namespace zv::sp;
  namespace Global = Drell::Microdrell::Global;
  const auto& truss = *Global::patchTruss();
  zv::Bytes body(Global::bodyCount, 0);
  const std::vector<std::pair<zv::SynthPath, int>> values{
      {{velo}, 100}, {{local}, 1}, {{sysex, on}, 1}, {{bend, on}, 1}, {{ctrl, on}, 1}, {{pgmChange, on}, 1},
  };
  for (const auto& [path, value] : values) truss.setValue(body, path, value);
  // STAND-IN controller assignments: the instrument's own are not at hand. Distinct numbers
  // that no data entry, parameter number or timbre select uses, until the user fetches the
  // instrument's global.
  constexpr int standIn[Global::controlSlotCount] = {3,   9,   14,  15,  16,  17,  20,  21,  22,  23,  24,  25,  26,  27,
                                                     28,  29,  30,  31,  85,  86,  87,  89,  90,  102, 103, 104, 105, 106,
                                                     107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119};
  for (int k = 0; k < Global::controlSlotCount; ++k) truss.setValue(body, {ctrl, i(k)}, standIn[k]);
  return body;
}

zv::Bytes prophecyInitPattern() {
  using namespace zv::sp;
  const auto& truss = *Drell::Prophecy::Arp::patchTruss();
  zv::Bytes body(Drell::Prophecy::Arp::bodyCount, 0);
  truss.setValue(body, {step, zv::sp::time}, 2);
  truss.setValue(body, {key, hi}, 127);
  truss.setValue(body, {velo}, 128);
  truss.setValue(body, {gate}, 75);
  for (int k = 0; k < 24; ++k) {
    truss.setValue(body, {step, i(k), tone}, 1);
    truss.setValue(body, {step, i(k), velo}, 100);
    truss.setValue(body, {step, i(k), gate}, 75);
  }
  truss.setName(body, "Init Pattern");
  return body;
}

/// A filter's box with its number, centred on (x, y).
void prophecyFilterBox(PngSketch::Canvas& canvas, int x, int y, int n) {
  canvas.rect(x - 15, y - 8, 30, 17);
  canvas.text(std::to_string(n), x - 2, y - 5, 2);
}

/// An output arrow ending at (x, y).
void prophecyArrow(PngSketch::Canvas& canvas, int x, int y) {
  canvas.line(x - 5, y - 5, x, y);
  canvas.line(x - 5, y + 5, x, y);
}

/// Routing 0 "Seri1", 1 "Seri2", 2 "Para".
zv::Bytes prophecyRoutingPicture(int routing) {
  PngSketch::Canvas canvas(209, 62);
  canvas.text(routing == 0 ? "SER 1" : routing == 1 ? "SER 2" : "PARA", 3, 3);
  if (routing < 2) {
    canvas.line(8, 34, 50, 34);
    prophecyFilterBox(canvas, 65, 34, 1);
    canvas.line(80, 34, 110, 34);
    prophecyFilterBox(canvas, 125, 34, 2);
    canvas.line(140, 34, 200, 34);
    prophecyArrow(canvas, 200, 34);
    // The second mixer joins between the filters.
    if (routing == 1) {
      canvas.line(8, 55, 95, 55);
      canvas.line(95, 55, 95, 34);
    }
    return PngSketch::png(canvas);
  }
  for (const auto& [y, n] : {std::pair{20, 1}, std::pair{48, 2}}) {
    canvas.line(8, y, 80, y);
    prophecyFilterBox(canvas, 95, y, n);
    canvas.line(110, y, 160, y);
  }
  canvas.line(160, 20, 160, 48);
  canvas.line(160, 34, 200, 34);
  prophecyArrow(canvas, 200, 34);
  return PngSketch::png(canvas);
}

}  // namespace DrellResources

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace DrellResources;
  if (argc != 2) {
    std::cerr << "usage: drell-resources <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const zv::Bytes voice = dw8kInitVoice();
  const bool written = writeResourceFile(folder / "dw8k-voice.syx", Drell::DW8K::voiceTruss()->fileData(voice)) &&
                       writeResourceFile(folder / "dw8k-voice-bank.syx",
                                         Drell::DW8K::voiceBankTruss()->fileData(zv::BankBody(Drell::DW8K::voiceCount, voice))) &&
                       writeResourceFile(folder / "m1-global.syx", Drell::M1::m1GlobalTruss()->fileData(m1InitGlobal()));
  const zv::Bytes program = m1InitProgram();
  const zv::Bytes combi = m1InitCombi();
  bool ok = written;
  ok = ok && writeResourceFile(folder / "m1-voice.syx", Drell::M1::m1ProgramTruss()->fileData(program));
  ok = ok && writeResourceFile(folder / "m1-program-bank.syx",
                               Drell::M1::m1ProgramBankTruss()->fileData(zv::BankBody(Drell::M1::m1ProgramCount, program)));
  ok = ok && writeResourceFile(folder / "m1-combi.syx", Drell::M1::m1CombiTruss()->fileData(combi));
  ok = ok && writeResourceFile(folder / "m1-combi-bank.syx",
                               Drell::M1::m1CombiBankTruss()->fileData(zv::BankBody(Drell::M1::m1CombiCount, combi)));
  ok = ok && writeResourceFile(folder / "minilogue-voice.syx", Drell::Minilogue::Voice::patchTruss()->fileData(minilogueInitProgram()));
  ok = ok && writeResourceFile(folder / "minilogue-global.syx", Drell::Minilogue::Global::patchTruss()->fileData(minilogueInitGlobal()));
  ok = ok && writeResourceFile(folder / "volcafm-voice.syx", Drell::VolcaFM::Voice::patchTruss()->fileData(volcaFMInitVoice()));
  ok = ok && writeResourceFile(folder / "prophecy-voice.syx", Drell::Prophecy::Voice::patchTruss()->fileData(prophecyInitVoice()));
  ok = ok && writeResourceFile(folder / "prophecy-voice-bank.syx", Drell::Prophecy::Voice::bankTruss()->fileData(zv::BankBody(
                                                                       Drell::Prophecy::Voice::voiceCount, prophecyInitVoice())));
  ok = ok && writeResourceFile(folder / "prophecy-global.syx", Drell::Prophecy::Global::patchTruss()->fileData(prophecyInitGlobal()));
  ok = ok && writeResourceFile(folder / "volcafm2-voice.syx", Drell::VolcaFM2::Voice::patchTruss()->fileData(volcaFM2InitVoice()));
  ok = ok && writeResourceFile(folder / "volcafm2-sequence.syx", Drell::VolcaFM2::Sequence::patchTruss()->fileData(volcaFM2InitSequence()));
  ok = ok && writeResourceFile(folder / "microdrell-voice.syx", Drell::Microdrell::Voice::patchTruss()->fileData(microdrellInitProgram()));
  ok = ok && writeResourceFile(folder / "microdrell-voice-bank.syx", Drell::Microdrell::Voice::bankTruss()->fileData(zv::BankBody(
                                                                         Drell::Microdrell::Voice::programCount, microdrellInitProgram())));
  ok = ok && writeResourceFile(folder / "microdrell-global.syx", Drell::Microdrell::Global::patchTruss()->fileData(microdrellInitGlobal()));
  ok = ok && writeResourceFile(folder / "prophecy-arp.syx", Drell::Prophecy::Arp::patchTruss()->fileData(prophecyInitPattern()));
  for (int r = 0; r < 3; ++r) {
    ok = ok && writeResourceFile(folder / ("prophecy-routing-" + std::to_string(r + 1) + ".png"), prophecyRoutingPicture(r));
  }
  ok = ok && writeResourceFile(folder / "ms2k-voice.syx", Drell::MS2K::Voice::patchTruss()->fileData(ms2kInitProgram()));
  return ok ? 0 : 1;
}
