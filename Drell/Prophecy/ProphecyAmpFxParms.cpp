// The Prophecy voice's last parameters: the two amplifiers and their envelope, the effects, EQ,
// pan and output, the controller assignments (bytes 348-443; 374, 385, 386, 433 and 434 hold
// nothing), the four performance sets of five knobs, their switches and values and the
// portamento switch (bytes 444-530), and the join of the whole voice list.

#include <string>
#include <string_view>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// The position of a text is the value stored in byte 442, so "Off" is 0 and "Wh3 Hold" is 11. The
// order is therefore voice data: inserting or moving an entry would relabel the foot modes of
// existing voices, and a new entry can only go at the end.
constexpr std::string_view prophecyFootModeTexts[] = {"Off",    "Sustain",  "Oct Up",    "Oct Down",  "Porta",  "Dist Sw",
                                                      "Wah Sw", "Delay Sw", "Chorus Sw", "Reverb Sw", "Arp Sw", "Wh3 Hold"};
// Byte 396 stores the position, so 0 reads "+" and 1 reads "-". It sets the direction of the swing
// whose source is in byte 395.
constexpr std::string_view prophecySwingTexts[] = {"+", "-"};
// Value 0 of byte 401 is the chorus and delay pair, 1 the reverb. The choice hides nothing in the
// list: the rows for all three effects (bytes 402-422) are present whichever is selected, because
// each has bytes of its own.
constexpr std::string_view prophecyFxSelectTexts[] = {"Chorus/Delay", "Reverb"};
// One list serves the curve byte of all twenty performance knobs, 447 for the first knob of the
// first set and 523 for the last knob of the last set.
constexpr std::string_view prophecyKnobCurveTexts[] = {"Linear", "Exp", "Log"};
// clang-format off
constexpr std::string_view prophecyKnobParamTexts[] = {
    "Off", "PEG_StartLevel", "PEG_AttackTime", "PEG_AttackLevel", "PEG_DecayTime", "PEG_BreakLevel",
    "PEG_SlopeTime", "PEG_ReleaseTime", "PEG_ReleasLevel", "PortaFingerMode", "PortamentoTime", "PortaTimeVel",
    "OSC1_Octave", "OSC1_SemiTone", "OSC1_FineTune", "OSC1_FreqOffset", "OSC1PitchLFOInt", "OSC1PitchModInt",
    "OSC2_Octave", "OSC2_SemiTone", "OSC2_FineTune", "OSC2_FreqOffset", "OSC2PitchLFOInt", "OSC2PitchModInt",
    "SUBOSC_SemiTone", "SUBOSC_FineTune", "SUBOSC_Wave", "Noise_LPF_Fc", "Filter1_Fc", "Filter1FcEGInt",
    "Filter1FcLFOInt", "Filter1FcModInt", "Filt1_Resonance", "Filt1ResoModInt", "Filter2_Fc", "Filter2FcEGInt",
    "Filter2FcLFOInt", "Filter2FcModInt", "Filt2_Resonance", "Filt2ResoModInt", "Amp1_Amplitude", "Amp1_ModInt",
    "Amp2_Amplitude", "Amp2_ModInt", "AEG_StartLevel", "AEG_AttackTime", "AEG_AttackLevel", "AEG_DecayTime",
    "AEG_BreakLevel", "AEG_SlopeTime", "AEG_SustanLevel", "AEG_ReleaseTime", "AEG_VelCtlLevel", "AEG_VelAtckTime",
    "AEG_VelDcayTime", "AEG_VelSlopTime", "AEG_VelRlsTime", "Distortion_Gain", "Distortion_Tone", "Distortion_Bal",
    "Wah_Resonance", "Wah_Balance", "Chorus_Feedback", "Chorus_Depth", "Chorus_Balance", "Delay_DelayTime",
    "Delay_Feedback", "Delay_HighDamp", "Delay_Balance", "Reverb_Time", "Reverb_HighDamp", "Reverb_Balance",
    "Panpot", "EG1_StartLevel", "EG1_AttackTime", "EG1_AttackLevel", "EG1_DecayTime", "EG1_BreakLevel",
    "EG1_SlopeTime", "EG1_SustanLevel", "EG1_ReleaseTime", "EG1_ReleasLevel", "EG1_VelCtlLevel", "EG1_VelAtckTime",
    "EG1_VelDcayTime", "EG1_VelSlopTime", "EG1_VelRlsTime", "EG2_StartLevel", "EG2_AttackTime", "EG2_AttackLevel",
    "EG2_DecayTime", "EG2_BreakLevel", "EG2_SlopeTime", "EG2_SustanLevel", "EG2_ReleaseTime", "EG2_ReleasLevel",
    "EG2_VelCtlLevel", "EG2_VelAtckTime", "EG2_VelDcayTime", "EG2_VelSlopTime", "EG2_VelRlsTime", "EG3_StartLevel",
    "EG3_AttackTime", "EG3_AttackLevel", "EG3_DecayTime", "EG3_BreakLevel", "EG3_SlopeTime", "EG3_SustanLevel",
    "EG3_ReleaseTime", "EG3_ReleasLevel", "EG3_VelCtlLevel", "EG3_VelAtckTime", "EG3_VelDcayTime", "EG3_VelSlopTime",
    "EG3_VelRlsTime", "EG4_StartLevel", "EG4_AttackTime", "EG4_AttackLevel", "EG4_DecayTime", "EG4_BreakLevel",
    "EG4_SlopeTime", "EG4_SustanLevel", "EG4_ReleaseTime", "EG4_ReleasLevel", "EG4_VelCtlLevel", "EG4_VelAtckTime",
    "EG4_VelDcayTime", "EG4_VelSlopTime", "EG4_VelRlsTime", "LFO1_WaveForm", "LFO1_Frequency", "LFO1_AmpOffset",
    "LFO1_AmpModInt", "LFO1_Fade_In", "LFO2_WaveForm", "LFO2_Frequency", "LFO2_AmpOffset", "LFO2_AmpModInt",
    "LFO2_Fade_In", "LFO3_WaveForm", "LFO3_Frequency", "LFO3_AmpOffset", "LFO3_AmpModInt", "LFO3_Fade_In",
    "LFO4_WaveForm", "LFO4_Frequency", "LFO4_AmpOffset", "LFO4_AmpModInt", "LFO4_Fade_In", "Mix_OSC1O1Level",
    "MixOSC1O1ModInt", "Mix_OSC1O2Level", "MixOSC1O2ModInt", "Mix_OSC2O1Level", "MixOSC2O1ModInt", "Mix_OSC2O2Level",
    "MixOSC2O2ModInt", "Mix_Sub_O1Level", "Mix_SubO1ModInt", "Mix_Sub_O2Level", "Mix_SubO2ModInt", "Mix_Noi_O1Level",
    "Mix_NoiO1ModInt", "Mix_Noi_O2Level", "Mix_NoiO2ModInt", "Mix_Fbk_O1Level", "Mix_FbkO1ModInt", "Mix_Fbk_O2Level",
    "Mix_FbkO2ModInt", "WS1_InputGain", "WS1InGainModInt", "WS1_ShapeTblSel", "WS1_Shape", "WS1_ShapeModInt",
    "WS1_OutputGain", "WS1_ThruGain", "WS2_InputGain", "WS2InGainModInt", "WS2_ShapeTblSel", "WS2_Shape",
    "WS2_ShapeModInt", "WS2_OutputGain", "WS2_ThruGain", "TriggerMode", "RetrigThresVel", "RetrigAbvBelw",
    "ScaleKey", "ScaleType", "RandomPitchInt", "Std1_Wave", "Std1_WaveLevel", "Std1_RampLevel",
    "Std1_WaveForm", "Std1_WaveLFOInt", "Std1_WaveModInt", "Std2_Wave", "Std2_WaveLevel", "Std2_RampLevel",
    "Std2_WaveForm", "Std2_WaveLFOInt", "Std2_WaveModInt", "Comb1_NoiseLvl", "Comb1_InWaveLvl", "Comb1_Feedback",
    "Comb1_FbkEGInt", "Comb1_FbkModInt", "Comb1_LoopLPF", "Comb2_NoiseLvl", "Comb2_InWaveLvl", "Comb2_Feedback",
    "Comb2_FbkEGInt", "Comb2_FbkModInt", "Comb2_LoopLPF", "VPM1Cr_Wave", "VPM1Cr_Level", "VPM1Cr_LvlEGInt",
    "VPM1CrLvlModInt", "VPM1_WaveShape", "VPM1WavShLFOInt", "VPM1WavShModInt", "VPM1Cr_Feedback", "VPM1MdPitModInt",
    "VPM1Md_Wave", "VPM1Md_Level", "VPM1Md_LvlEGInt", "VPM1MdLvlModInt", "VPM2Cr_Wave", "VPM2Cr_Level",
    "VPM2Cr_LvlEGInt", "VPM2CrLvlModInt", "VPM2_WaveShape", "VPM2WavShLFOInt", "VPM2WavShModInt", "VPM2Cr_Feedback",
    "VPM2MdPitModInt", "VPM2Md_Wave", "VPM2Md_Level", "VPM2Md_LvlEGInt", "VPM2MdLvlModInt", "Mod_RingCarria",
    "Mod_CrosCarria", "Mod_CrosDepth", "Mod_SyncWave", "BrassPressEGInt", "BrassLipCharact", "BrassBellTone",
    "BrassBellReso", "BrassNoiseLevel", "ReedPressEGInt", "ReedReedModInt", "ReedNoiseLevel", "PluckNoiseLevel",
    "PluckNoiseFc", "PluckStringPosi", "PluckStringLoss", "PluckInharmo",
};
// clang-format on

constexpr SpanRecord prophecyFx99 = maxRecord(99);
// The balances and the two ends of a performance knob's range run to 100, one step further than
// the levels and times that use `prophecyFx99`. Swapping the two records would either cut off the
// top value or offer one the row does not have.
constexpr SpanRecord prophecyFx100 = maxRecord(100);
// The record takes the address of `noteIso`, not the result of calling it. The row tables are
// constexpr, while the conversion is a static made at run time on the first call, so the address
// is all a table can hold. With "C-1" at 0, a key limit of 60 reads as C4.
constexpr SpanRecord prophecyAmpNote = isoSRecord(&noteIso, 127);

// Turns the stored 0-99 into 12 to 1200 ms in steps of 12. It has to stay a plain function without
// arguments, since the row for byte 411 refers to it by address.
const Iso<float, std::string>& prophecyDelayTimeIso() {
  // One is added before the multiplication: 0 gives (0 + 1) x 12 = 12 ms, 49 gives 600 ms and 99
  // gives 1200 ms. With the two steps exchanged, 0 would read 1 ms and 99 would read 1189 ms.
  static const Iso<float, std::string> iso = Miso::a(1) >> Miso::m(12) >> Miso::unitFormat("ms");
  return iso;
}
// The chorus delay has the same offset of one but no factor, so the stored 0-99 reads as 1 to 100
// ms. It is kept apart from the delay time because equal bytes mean different times: 49 is 50 ms
// here and 600 ms there.
const Iso<float, std::string>& prophecyChorusDelayIso() {
  static const Iso<float, std::string> iso = Miso::a(1) >> Miso::unitFormat("ms");
  return iso;
}
// The high band's frequency follows an exponential curve given by three constants, not a table.
// The row for byte 423 stops at 49, so only the fifty points 0-49 of the curve are ever offered.
const Iso<float, std::string>& prophecyEqHiIso() {
  // Rounding comes after the curve and before the unit, because the unit step turns the number
  // into text and nothing numeric can follow it. Two decimals in kHz are steps of 10 Hz, so a
  // result of 1.234 reads as 1.23.
  static const Iso<float, std::string> iso = Miso::exponReg(1.0003158F, 0.057752855F, -0.00016634798F) >> Miso::round(2) >>
                                             Miso::unitFormat("kHz");
  return iso;
}
// The low band has constants of its own and works in Hz, so its rounding differs from the high
// band's: whole numbers here, as against two decimals of a kHz. Its row, byte 426, also covers
// 0-49.
const Iso<float, std::string>& prophecyEqLoIso() {
  static const Iso<float, std::string> iso = Miso::exponReg(50.2963F, 0.09890608F, -0.8994058F) >> Miso::round(0) >> Miso::unitFormat("Hz");
  return iso;
}

// clang-format off
// Amplifier 1; amplifier 2 follows 9 bytes and 9 numbers on.
constexpr ParmRecord prophecyAmpRows[] = {
    prophecyParm({level}, 348, 301, prophecyFx99),
    prophecyParm({key, lo}, 349, 302, prophecyAmpNote),
    prophecyParm({key, hi}, 350, 303, prophecyAmpNote),
    prophecyParm({amt, lo}, 351, 304, intensitySpan),
    prophecyParm({amt, hi}, 352, 305, intensitySpan),
    prophecyParm({env}, 353, 306, optsRecord(egOptions)),
    prophecyParm({env, amt}, 354, 307, intensitySpan),
    prophecyParm({mod, src}, 355, 308, modSourceSpan),
    prophecyParm({mod, amt}, 356, 309, intensitySpan),
};

// The amp envelope has no release level: byte 374 (number 327) is free, as are the bytes
// 385-386 (numbers 338-339) inside the distortion.
constexpr ParmRecord prophecyFxRows[] = {
    prophecyParm({amp, env, start, level}, 366, 319, prophecyFx99),
    prophecyParm({amp, env, attack, sp::time}, 367, 320, prophecyFx99),
    prophecyParm({amp, env, attack, level}, 368, 321, prophecyFx99),
    prophecyParm({amp, env, decay, sp::time}, 369, 322, prophecyFx99),
    prophecyParm({amp, env, decay, level}, 370, 323, prophecyFx99),
    prophecyParm({amp, env, sustain, sp::time}, 371, 324, prophecyFx99),
    prophecyParm({amp, env, sustain, level}, 372, 325, prophecyFx99),
    prophecyParm({amp, env, release, sp::time}, 373, 326, prophecyFx99),
    prophecyParm({amp, env, key, attack}, 375, 328, intensitySpan),
    prophecyParm({amp, env, key, decay}, 376, 329, intensitySpan),
    prophecyParm({amp, env, key, slop}, 377, 330, intensitySpan),
    prophecyParm({amp, env, key, release}, 378, 331, intensitySpan),
    prophecyParm({amp, env, velo, level}, 379, 332, intensitySpan),
    prophecyParm({amp, env, velo, attack}, 380, 333, intensitySpan),
    prophecyParm({amp, env, velo, decay}, 381, 334, intensitySpan),
    prophecyParm({amp, env, velo, slop}, 382, 335, intensitySpan),
    prophecyParm({amp, env, velo, release}, 383, 336, intensitySpan),

    prophecyParm({dist, gain}, 384, 337, prophecyFx99),
    prophecyParm({dist, tone}, 387, 340, prophecyFx99),
    prophecyParm({dist, level}, 388, 341, prophecyFx99),
    prophecyParm({dist, balance}, 389, 342, prophecyFx100),
    prophecyParm({dist, balance, mod, src}, 390, 343, modSourceSpan),
    prophecyParm({dist, balance, mod, amt}, 391, 344, intensitySpan),
    prophecyParm({wah, reson}, 392, 345, prophecyFx99),
    prophecyParm({wah, freq, lo}, 393, 346, prophecyFx99),
    prophecyParm({wah, freq, hi}, 394, 347, prophecyFx99),
    prophecyParm({wah, swing, src}, 395, 348, modSourceSpan),
    prophecyParm({wah, swing, direction}, 396, 349, optsRecord(prophecySwingTexts)),
    prophecyParm({wah, level}, 397, 350, prophecyFx99),
    prophecyParm({wah, balance}, 398, 351, prophecyFx100),
    prophecyParm({wah, balance, mod, src}, 399, 352, modSourceSpan),
    prophecyParm({wah, balance, mod, amt}, 400, 353, intensitySpan),

    prophecyParm({fx, sp::select}, 401, 354, optsRecord(prophecyFxSelectTexts)),
    prophecyParm({chorus, delay}, 402, 355, isoSRecord(&prophecyChorusDelayIso, 99)),
    prophecyParm({chorus, feedback}, 403, 356, intensitySpan),
    prophecyParm({chorus, lfo}, 404, 357, optsRecord(lfoOptions)),
    prophecyParm({chorus, lfo, amt}, 405, 358, prophecyFx99),
    prophecyParm({chorus, mod, src}, 406, 359, modSourceSpan),
    prophecyParm({chorus, mod, amt}, 407, 360, prophecyFx99),
    prophecyParm({chorus, balance}, 408, 361, prophecyFx100),
    prophecyParm({chorus, balance, mod, src}, 409, 362, modSourceSpan),
    prophecyParm({chorus, balance, mod, amt}, 410, 363, intensitySpan),
    prophecyParm({delay, sp::time}, 411, 364, isoSRecord(&prophecyDelayTimeIso, 99)),
    prophecyParm({delay, feedback}, 412, 365, prophecyFx99),
    prophecyParm({delay, hi}, 413, 366, prophecyFx99),
    prophecyParm({delay, balance}, 414, 367, prophecyFx100),
    prophecyParm({delay, balance, mod, src}, 415, 368, modSourceSpan),
    prophecyParm({delay, balance, mod, amt}, 416, 369, intensitySpan),
    prophecyParm({reverb, delay}, 417, 370, prophecyFx99),
    prophecyParm({reverb, sp::time}, 418, 371, prophecyFx99),
    prophecyParm({reverb, hi}, 419, 372, prophecyFx99),
    prophecyParm({reverb, balance}, 420, 373, prophecyFx100),
    prophecyParm({reverb, balance, mod, src}, 421, 374, modSourceSpan),
    prophecyParm({reverb, balance, mod, amt}, 422, 375, intensitySpan),

    prophecyParm({eq, hi, freq}, 423, 376, isoSRecord(&prophecyEqHiIso, 49)),
    prophecyParm({eq, hi, q}, 424, 377, maxRecord(29)),
    prophecyParm({eq, hi, gain}, 425, 378, rngRecord(-18, 18)),
    prophecyParm({eq, lo, freq}, 426, 379, isoSRecord(&prophecyEqLoIso, 49)),
    prophecyParm({eq, lo, q}, 427, 380, maxRecord(29)),
    prophecyParm({eq, lo, gain}, 428, 381, rngRecord(-18, 18)),
    prophecyParm({pan}, 429, 382, rngRecord(0, 127, -64)),
    prophecyParm({pan, mod, src}, 430, 383, modSourceSpan),
    prophecyParm({pan, mod, amt}, 431, 384, intensitySpan),
    prophecyParm({out, level}, 432, 385, SpanRecord{}),
};

// Given the controller assignments by `prophecyWithCtrlAssigns`.
constexpr ParmRecord prophecyCtrlRows[] = {
    prophecyParm({modWheel, i(0)}, 435, 542, SpanRecord{}),
    prophecyParm({modWheel, i(1)}, 436, 543, SpanRecord{}),
    prophecyParm({modWheel, i(2), up}, 437, 544, SpanRecord{}),
    prophecyParm({modWheel, i(2), down}, 438, 545, SpanRecord{}),
    prophecyParm({ctrl, x}, 439, 546, SpanRecord{}),
    prophecyParm({ctrl, z}, 440, 547, SpanRecord{}),
    prophecyParm({foot, pedal}, 441, 548, SpanRecord{}),
};
// These two rows follow the controller bytes directly but stay in a table of their own, because
// `prophecyWithCtrlAssigns` replaces the span of every row it is given. Inside `prophecyCtrlRows`,
// the foot mode would lose its twelve texts and the 0/1 switch in byte 443 would be offered 101
// controllers.
constexpr ParmRecord prophecyFootRows[] = {
    prophecyParm({foot, mode}, 442, 549, optsRecord(prophecyFootModeTexts)),
    prophecyParm({ctrl, x, sp::brk}, 443, 550, maxRecord(1)),
};

// Set 1 knob 1; the knobs follow 4 bytes and numbers apart, the sets 20.
constexpr ParmRecord prophecyKnobRows[] = {
    prophecyParm({param}, 444, 551, optsRecord(prophecyKnobParamTexts)),
    prophecyParm({lo}, 445, 552, prophecyFx100),
    prophecyParm({hi}, 446, 553, prophecyFx100),
    prophecyParm({curve}, 447, 554, optsRecord(prophecyKnobCurveTexts)),
};
// The four set switches are bits 0-3 of byte 524.
constexpr ParmRecord prophecyPerfSwitchRows[] = {
    prophecyParm({perf, i(0), on}, 524, 631, maxRecord(1), 0, 0),
    prophecyParm({perf, i(1), on}, 524, 632, maxRecord(1), 1, 1),
    prophecyParm({perf, i(2), on}, 524, 633, maxRecord(1), 2, 2),
    prophecyParm({perf, i(3), on}, 524, 634, maxRecord(1), 3, 3),
    prophecyParm({knob, i(0), amt}, 525, 635, SpanRecord{}),
    prophecyParm({knob, i(1), amt}, 526, 636, SpanRecord{}),
    prophecyParm({knob, i(2), amt}, 527, 637, SpanRecord{}),
    prophecyParm({knob, i(3), amt}, 528, 638, SpanRecord{}),
    prophecyParm({knob, i(4), amt}, 529, 639, SpanRecord{}),
    prophecyParm({porta, on}, 530, 640, maxRecord(1)),
};
// clang-format on

Parms prophecyWithCtrlAssigns(Parms parms) {
  // The assignment names are a vector built at run time, which the constexpr rows cannot hold.
  // Those rows therefore carry an empty `SpanRecord`, and the real span is made here once and
  // given to each.
  const ParmSpan assigns = ParmSpan::opts(ctrlAssignOptions());
  // The old span is overwritten without a look at what it was, so only rows that store a
  // controller assignment may be passed in.
  for (auto& parm : parms) parm.span = assigns;
  return parms;
}

}  // namespace

// The position in the list is the stored value: the five fixed entries take 0-4 and controller n
// sits at 5 + n, so CC1 is 6 and CC95 is 100. The modulation sources number their controllers
// differently, with CC0 at 16, so one list cannot stand in for the other.
const std::vector<std::string>& ctrlAssignOptions() {
  // A function-local static is initialised under the language's own guard: the first caller runs
  // the lambda, a thread arriving meanwhile waits, and later calls return the same vector. The
  // returned reference stays valid until the program ends.
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"Off", "PBend+/-", "PBend+", "PBend-", "After Touch"};
    // The upper bound is included, which gives 96 controllers and, with the five entries before
    // them, 101 choices.
    for (int k = 0; k <= 95; ++k) out.push_back("CC" + std::to_string(k));
    return out;
  }();
  return list;
}

// Joins four tables in byte order: 18 amplifier rows, 64 for the envelope, effects, EQ, pan and
// output, 7 controller assignments and 2 foot and switch rows, 91 in all.
const Parms& ampFxParms() {
  // The nine amplifier rows are laid out twice, the second time 9 bytes and 9 numbers on: the
  // modulation source at byte 355, number 308, becomes byte 364, number 317. Copy 2 ends at byte
  // 365, just before the envelope. The parentheses matter: `withModSources` has to receive both
  // the amplifiers and the effects, as both hold source rows that need the names. The controller
  // rows take their names from `prophecyWithCtrlAssigns` instead and are joined outside.
  static const Parms list = withModSources(Parms::prefix({amp}, Repeat{.count = 2, .bx = 9, .px = 9}, parmsFromRecords(prophecyAmpRows))
                                           << parmsFromRecords(prophecyFxRows))
                            << prophecyWithCtrlAssigns(parmsFromRecords(prophecyCtrlRows)) << parmsFromRecords(prophecyFootRows);
  return list;
}

// Knob k of set s, both counted from 0, starts at byte 444 + 20s + 4k and number 551 + 20s + 4k.
// The last knob (s = 3, k = 4) starts at byte 520 and ends at 523, right before the switches in
// byte 524. That makes 80 knob rows, and 10 more follow.
const Parms& perfParms() {
  // The inner prefix spreads one knob's four rows over five knobs, and the outer one repeats that
  // block for four sets. The outer step of 20 is the inner 5 x 4, so a change to a knob's size
  // must change both or the sets would overlap. The switch rows are joined outside the prefixes
  // because they already carry full paths and final byte positions.
  static const Parms list = Parms::prefix({perf}, Repeat{.count = 4, .bx = 20, .px = 20},
                                          Parms::prefix({knob}, Repeat{.count = 5, .bx = 4, .px = 4}, parmsFromRecords(prophecyKnobRows)))
                            << parmsFromRecords(prophecyPerfSwitchRows);
  return list;
}

// The six groups are joined in the order of their bytes, and the counts add up as 154 + 2 x 129 +
// 60 + 33 + 91 + 90 = 686. Being a function-local static, the list calls the other groups'
// functions as it is built, so it does not depend on the order in which source files are
// initialised.
const Parms& parms() {
  // The oscillators repeat with steps of 0 because their rows come from `oscParms`, which is given
  // the oscillator's index, and not from one fixed table. The prefix adds only the path, so
  // `oscParms` itself must return the right bytes and numbers for each oscillator; a step other
  // than 0 would shift the second one again.
  static const Parms list = commonParms() << Parms::prefix({osc}, Repeat{.count = 2, .bx = 0, .px = 0}, &oscParms) << mixParms()
                                          << filterParms() << ampFxParms() << perfParms();
  return list;
}

}  // namespace Drell::Prophecy::Voice
