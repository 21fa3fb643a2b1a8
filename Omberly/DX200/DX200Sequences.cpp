// The 16-step sequences: the synth voice's "Voice Seq" and the rhythm tracks' "Rhythm Seq",
// with "Rhythm Part", a rhythm track's mix settings. Each kind of step value lies in a run of
// 16 bytes, step n at the run's start + n.

#include <string_view>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Omberly::DX200 {
namespace {

using namespace zv;
using namespace zv::sp;

// The stored voice number is the position here. Three basses with twelve notes each fill 0 to 35,
// and the drums begin at 36.
constexpr std::string_view rhythmVoices[] = {
    "PulseBass C", "PulseBass C#", "PulseBass D", "PulseBass D#", "PulseBass E", "PulseBass F", "PulseBass F#", "PulseBass G",
    "PulseBass G#", "PulseBass A", "PulseBass A#", "PulseBass B", "SineBass C", "SineBass C#", "SineBass D", "SineBass D#",
    "SineBass E", "SineBass F", "SineBass F#", "SineBass G", "SineBass G#", "SineBass A", "SineBass A#", "SineBass B",
    "PickBass C", "PickBass C#", "PickBass D", "PickBass D#", "PickBass E", "PickBass F", "PickBass F#", "PickBass G",
    "PickBass G#", "PickBass A", "PickBass A#", "PickBass B", "BD Analog", "BD R&B 1", "BD R&B 2", "BD Lo-Fi",
    "BD Jungle", "BD Hip 1", "BD Hip 2", "BD Tech", "BD Dist 1", "BD Dist 2", "BD Human 1", "BD Human 2",
    "BD Elec 1", "BD Elec 2", "BD Elec 3", "SD Live", "SD R&B 1", "SD R&B 2", "SD Analog", "SD Hip 1",
    "SD Hip 2", "SD Hip 3", "SD Cut", "SD Dodge", "SD Timbre", "SD D&B", "SD Dist", "SD Elec 1",
    "SD Elec 2", "SD Rim 1", "SD Rim 2", "HH D&B Cls", "HH D&B Opn", "HH Ana Cls 1", "HH Ana Opn 1", "HH Syn Cls",
    "HH Syn Opn", "HH Ana Cls 2", "HH Ana Opn 2", "Tom Dist", "Tom Ana 1", "Tom Ana 2", "Tom Synth", "Tom Sine",
    "Crush Cym", "Ride Cym", "Ride Bell", "Tambourine", "Tabla Open", "Tabla Mute", "Tabla Nah", "Udu Low",
    "Udu High", "Udu Finger", "Clave", "Maracas", "Shaker", "Clap", "Scratch 1", "Scratch 2",
    "Scratch 3", "Scratch 4", "Ripper", "Zap 1", "Zap 2", "Rev Low", "Synth Vibra", "Metal",
    "Click", "Gt Attack", "Gt Power", "Stab Organ", "SlowBass", "FingerBass", "SynthBass 1", "SynthBass 2",
    "SynthBass 3", "SynthBass 4", "Digi Wave 1", "Digi Wave 2", "Digi Wave 3", "Digi Wave 4", "Digi Wave 5", "Digi Wave 6",
    "Digi Wave 7",
};
static_assert(std::size(rhythmVoices) == 121);

constexpr SpanRecord seqFullRange = rngRecord(noValue, noValue);
// For values with a middle: 64 counts as zero, 54 as -10.
constexpr SpanRecord seqCentred = rngRecord(noValue, noValue, -64);

// These belong to the whole sequence and are not repeated; the step runs start at 6.
constexpr ParmRecord seqSettings[] = {
    {.path = {step, scale}, .b = 0, .span = seqFullRange},
    {.path = {length}, .b = 1, .span = seqFullRange},
};

// Step 0 of the synth sequence; the note names are made at first use.
constexpr ParmRecord seqStep[] = {
    {.path = {note}, .b = 6},
    {.path = {velo}, .b = 22, .span = seqFullRange},
    {.path = {gate, lo}, .b = 38, .span = seqFullRange},
    {.path = {ctrl}, .b = 54, .span = seqFullRange},
    {.path = {gate, hi}, .b = 70, .span = seqFullRange},
    {.path = {mute}, .b = 86, .span = maxRecord(1)},
};

// Step 0 of a rhythm track, with the same byte layout as the synth sequence. A voice takes the
// place of the note, and a pitch that of the control value.
constexpr ParmRecord rhythmStep[] = {
    {.path = {voice}, .b = 6, .span = optsRecord(rhythmVoices)},
    {.path = {velo}, .b = 22, .span = seqFullRange},
    {.path = {gate, lo}, .b = 38, .span = seqFullRange},
    {.path = {pitch}, .b = 54, .span = seqCentred},
    {.path = {gate, hi}, .b = 70, .span = seqFullRange},
    {.path = {mute}, .b = 86, .span = maxRecord(1)},
};

// The indexes are not contiguous: 8 and 9 have no parameter, nor do the bytes before 5 or after
// 11.
constexpr ParmRecord rhythmPart[] = {
    {.path = {volume}, .b = 5, .span = seqFullRange},
    {.path = {pan}, .b = 6, .span = seqFullRange},
    {.path = {fx, sp::send}, .b = 7, .span = seqFullRange},
    {.path = {cutoff}, .b = 10, .span = seqCentred},
    {.path = {reson}, .b = 11, .span = seqCentred},
};

constexpr int stepCount = 16;
// The last run, the mutes, starts at 86 and takes 16 bytes, which makes 102.
constexpr int seqSize = 102;

// Repeats step 0 sixteen times, moving each byte index on by one per step. The velocity of step 3
// thus lies at 22 + 3 = 25. The step number becomes the first item of the path.
Parms stepParms(const Parms& block) { return Parms::prefix({}, Repeat{.count = stepCount, .bx = 1}, block); }

}  // namespace

const Parms& voiceSeqParms() {
  static const Parms list = [] {
    Parms block = parmsFromRecords(seqStep);
    OptionMap notes;
    for (int k = 0; k < 128; ++k) notes.emplace(k, ParmSpan::noteName(k));
    // The names go into step 0 before it is repeated, so that the sixteen copies carry them. Done
    // afterwards, this would reach no more than one step.
    parmAt(block, {note}).span = ParmSpan::options(std::move(notes));
    // The two settings keep paths without a step number and stand ahead of the steps.
    return parmsFromRecords(seqSettings) << stepParms(block);
  }();
  return list;
}

// A step's gate is one 14-bit number over two values.
void randomizeSeqStep(int n, Values& into) {
  // The low seven bits and the rest are stored apart: a gate of 200 gives 72 in the low part and 1
  // in the high part. Both must come from the same draw.
  const int g = randomGate();
  into.set({i(n), gate, lo}, g & 0x7F);
  into.set({i(n), note}, randomIn(35, 90));
  into.set({i(n), gate, hi}, g >> 7);
}

Values voiceSeqRandomize() {
  // Fills in the whole sequence first; the loop then replaces the notes and gates with narrower
  // choices. In the other order the general values would overwrite them.
  Values v = randomValues(voiceSeqParms());
  for (int n = 0; n < stepCount; ++n) randomizeSeqStep(n, v);
  return v;
}

const Werk& voiceSeqWerk() {
  // The randomizer is handed over as a function, so a random command can draw new values at each
  // call.
  static const Werk werk{"Voice Seq", voiceSeqParms, seqSize, VelkorAddress(0x104000), voiceSeqRandomize, Werk::Model::synth};
  return werk;
}

const SingleTrussRef& voiceSeqTruss() {
  static const SingleTrussRef truss = voiceSeqWerk().truss();
  return truss;
}

const Parms& rhythmPartParms() {
  static const Parms list = parmsFromRecords(rhythmPart);
  return list;
}

// Lists the steps alone; unlike the synth sequence, bytes 0 to 5 of this block have no parameters.
const Parms& rhythmSeqParms() {
  static const Parms list = stepParms(parmsFromRecords(rhythmStep));
  return list;
}

Values rhythmPartRandomize() {
  // A random mix stays near the centre.
  Values v;
  // Kept in the upper part of the range, so that a random mix does not silence a track.
  v.set({volume}, randomIn(100, 127));
  // Ten to either side of 64, as for the cutoff and the resonance below.
  v.set({pan}, randomIn(54, 74));
  // The one mix value that is free to take the whole range.
  v.set({fx, sp::send}, randomIn(0, 127));
  v.set({cutoff}, randomIn(54, 74));
  v.set({reson}, randomIn(54, 74));
  return v;
}

void randomizeRhythmStep(int n, Values& into) {
  const int g = randomGate();
  into.set({i(n), gate, lo}, g & 0x7F);
  // Around the middle value 64 this is -10 to +26, so random pitches lean upwards.
  into.set({i(n), pitch}, randomIn(54, 90));
  into.set({i(n), gate, hi}, g >> 7);
}

Values rhythmSeqRandomize() {
  // Voice, velocity and mute keep these general values; the loop below replaces the pitch and the
  // two gate parts.
  Values v = randomValues(rhythmSeqParms());
  for (int n = 0; n < stepCount; ++n) randomizeRhythmStep(n, v);
  return v;
}

const Werk& rhythmPartWerk() {
  // The block is 15 bytes long although the last parameter lies at 11, so its size cannot be taken
  // from the records.
  static const Werk werk{"Rhythm Part", rhythmPartParms, 15, VelkorAddress(0x080000), rhythmPartRandomize, Werk::Model::rhythm};
  return werk;
}

const Werk& rhythmSeqWerk() {
  // Shares the size of the synth sequence, because both use the same six runs of steps.
  static const Werk werk{"Rhythm Seq", rhythmSeqParms, seqSize, VelkorAddress(0x100000), rhythmSeqRandomize, Werk::Model::rhythm};
  return werk;
}

const SingleTrussRef& rhythmPartTruss() {
  static const SingleTrussRef truss = rhythmPartWerk().truss();
  return truss;
}

const SingleTrussRef& rhythmSeqTruss() {
  static const SingleTrussRef truss = rhythmSeqWerk().truss();
  return truss;
}

}  // namespace Omberly::DX200
