// The JD-990 rhythm set: a common block and one tone for each of the 61 keys from C2 to C7,
// sent as the common block and then the tones in 256-byte slices; and its one-set bank.
// Records only; the runtime lists are made from them once, on first use.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Records.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JD990 {

namespace Miso = zv::Miso;

namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// Lays out the rhythm set as constant tables and turns them, on first use, into parameter lists,
// block descriptions, an address map, and finally the set and its bank. The tables give each
// parameter's path, byte and span, and a key's tone adds the voice tone's parameters after its
// own. The map is the hub: the set, its compact sender and its file-size check are built from it.
// The shared results are function-local statics that call the ones they need, so no start-up order
// between source files matters.
constexpr int keyCount = 61;

constexpr std::string_view envModes[] = {"Sustain", "No Sus"};
constexpr std::string_view rhythmFxModes[] = {"EQ:Mix", "EQ+R:Mix", "EQ+C+R:Mix", "EQ+D+R:Mix", "Dir 1", "Dir 2", "Dir 3"};

// Bytes 0x00 to 0x0F hold the set's name, so the first parameter sits at 0x10. Rows marked
// sharedList have no usable range until withSharedOptions fills it in.
constexpr ParmRecord head[] = {
    {.path = {level}, .b = 0x10, .span = bipolar},
    {.path = {pan}, .b = 0x11, .span = bipolar},
    {.path = {analogFeel}, .b = 0x12, .span = hundred},
    {.path = {bend, down}, .b = 0x13, .span = maxRecord(48)},
    {.path = {bend, up}, .b = 0x14, .span = maxRecord(12)},
    {.path = {ctrl, src, i(0)}, .b = 0x15, .span = sharedList},
    {.path = {ctrl, src, i(1)}, .b = 0x16, .span = sharedList},
    {.path = {lo, freq}, .b = 0x17, .span = sharedList},
    {.path = {lo, gain}, .b = 0x18, .span = eqGain},
    {.path = {mid, freq}, .b = 0x19, .span = sharedList},
    {.path = {mid, q}, .b = 0x1A, .span = sharedList},
    {.path = {mid, gain}, .b = 0x1B, .span = eqGain},
    {.path = {hi, freq}, .b = 0x1C, .span = sharedList},
    {.path = {hi, gain}, .b = 0x1D, .span = eqGain},
};
// Paths here and in the three effect tables below are short; jd990RhythmCommonParms puts fx/ctrl,
// chorus, delay or reverb in front. The byte numbers already count from the start of the common
// block.
constexpr ParmRecord fxCtrl[] = {
    {.path = {src, i(0)}, .b = 0x1E, .span = sharedList},
    {.path = {dest, i(0)}, .b = 0x1F, .span = sharedList},
    {.path = {depth, i(0)}, .b = 0x20, .span = bipolar},
    {.path = {src, i(1)}, .b = 0x21, .span = sharedList},
    {.path = {dest, i(1)}, .b = 0x22, .span = sharedList},
    {.path = {depth, i(1)}, .b = 0x23, .span = bipolar},
};
constexpr ParmRecord chorusBlock[] = {
    {.path = {rate}, .b = 0x24, .span = isoSRecord(&jd990ChorusRateIso, 99)},
    {.path = {depth}, .b = 0x25, .span = hundred},
    {.path = {delay}, .b = 0x26, .span = isoSRecord(&jd990ChorusDelayIso, 99)},
    {.path = {feedback}, .b = 0x27, .span = isoSRecord(&jd990FeedbackIso, 98)},
    {.path = {level}, .b = 0x28, .span = hundred},
};
// Each time runs to 255, more than a seven-bit MIDI data byte holds, so it takes two bytes: the
// center time fills 0x2A and 0x2B, and its level follows at 0x2C.
constexpr ParmRecord delayBlock[] = {
    {.path = {mode}, .b = 0x29, .span = sharedList},
    {.path = {mid, sp::time}, .b = 0x2A, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {mid, level}, .b = 0x2C, .span = hundred},
    {.path = {left, sp::time}, .b = 0x2D, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {left, level}, .b = 0x2F, .span = hundred},
    {.path = {right, sp::time}, .b = 0x30, .span = isoSRecord(&jd990DelayTimeIso, 255), .pack = split},
    {.path = {right, level}, .b = 0x32, .span = hundred},
    {.path = {feedback}, .b = 0x33, .span = isoSRecord(&jd990FeedbackIso, 98)},
};
constexpr ParmRecord reverbBlock[] = {
    {.path = {type}, .b = 0x34, .span = sharedList},
    {.path = {pre}, .b = 0x35, .span = maxRecord(120)},
    {.path = {early}, .b = 0x36, .span = hundred},
    {.path = {hi, cutoff}, .b = 0x37, .span = sharedList},
    {.path = {sp::time}, .b = 0x38, .span = isoSRecord(&jd990ReverbTimeIso, 127)},
    {.path = {level}, .b = 0x39, .span = hundred},
};

// Matched by whole path, so the entries name fx, delay and reverb although the tables above do
// not. A sharedList row with no entry here would keep 0 as its highest value.
constexpr SharedOptions sharedOptions[] = {
    {{ctrl, src, i(0)}, &jd990CtrlSrcOptions},
    {{ctrl, src, i(1)}, &jd990CtrlSrcOptions},
    {{lo, freq}, &JD800::eqLowFreqOptions},
    {{mid, freq}, &JD800::eqMidFreqOptions},
    {{mid, q}, &JD800::eqMidQOptions},
    {{hi, freq}, &JD800::eqHighFreqOptions},
    {{fx, ctrl, src, i(0)}, &jd990CtrlSrcOptions},
    {{fx, ctrl, dest, i(0)}, &jd990FxCtrlDestOptions},
    {{fx, ctrl, src, i(1)}, &jd990CtrlSrcOptions},
    {{fx, ctrl, dest, i(1)}, &jd990FxCtrlDestOptions},
    {{delay, mode}, &jd990DelayModeOptions},
    {{reverb, type}, &JD800::reverbTypeOptions},
    {{reverb, hi, cutoff}, &JD800::reverbHFCutoffOptions},
};

// Must run after the prefixes are on: with bare paths, delay/mode would match nothing.
Parms withSharedOptions(Parms list) {
  for (Parm& p : list) {
    applySharedOptions(p, sharedOptions);
  }
  return list;
}

// A key's first 10 bytes are its name, so its own settings take 0x0A to 0x0D and the voice tone's
// bytes start at 14.
constexpr ParmRecord toneOwn[] = {
    {.path = {env, mode}, .b = 0x0A, .span = optsRecord(envModes)},
    {.path = {mute, group}, .b = 0x0B, .span = isoSRecord(&jd990MuteGroupIso, 26)},
    {.path = {fx, mode}, .b = 0x0C, .span = optsRecord(rhythmFxModes)},
    {.path = {fx, level}, .b = 0x0D, .span = hundred},
};

/// The voice tone's bytes follow the key name and the four settings of the key.
constexpr int toneShift = 14;

}  // namespace

// Stored 0 reads Off. Other values add 64 to give a character code, so 1 becomes 65, A, and 26
// becomes 90, Z.
const TextIso& jd990MuteGroupIso() {
  static const TextIso iso = Miso::switcher({Miso::SwitcherCheck<std::string>::int_(0, "Off")}, Miso::a(64) >> Miso::letter());
  return iso;
}

const Parms& jd990RhythmCommonParms() {
  static const Parms list = withSharedOptions(parmsFromRecords(head) << Parms::prefix({fx, ctrl}, parmsFromRecords(fxCtrl))
                                                                     << Parms::prefix({chorus}, parmsFromRecords(chorusBlock))
                                                                     << Parms::prefix({delay}, parmsFromRecords(delayBlock))
                                                                     << Parms::prefix({reverb}, parmsFromRecords(reverbBlock)));
  return list;
}

// Moves the voice tone's parameters up 14 bytes, so its byte 0 lands at 0x0E. A change to the
// voice tone's list therefore reaches every key here too.
const Parms& jd990RhythmToneParms() {
  static const Parms list = parmsFromRecords(toneOwn) << Parms::offset(toneShift, std::nullopt, jd990VoiceToneParms());
  return list;
}

// The size 0x3A is one past the last parameter, reverb level at 0x39. It is also where the first
// tone starts, so a longer block means moving the tones.
const SingleWerkRef& jd990RhythmCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      jd990SysexWerk().singlePatchWerk("Rhythm Common", jd990RhythmCommonParms(),
                                       {.size = VelkorAddress(0x3A), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 16})}));
  return werk;
}

// One description serves all 61 keys. Its start is that of key 0; the map gives each key its own
// address.
const SingleWerkRef& jd990RhythmToneWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      jd990SysexWerk().singlePatchWerk("Rhythm Tone", jd990RhythmToneParms(),
                                       {.size = VelkorAddress(0x6A),
                                        .start = VelkorAddress(0x3A),
                                        .name = NamePackIso::basic({0, 10}),
                                        .initURL = Rsrc::syx("jd990-rhythm-tone"),
                                        .randomize = &jd990ToneRandomize}));
  return werk;
}

// Tone n starts 58 + 106 * n bytes into the set: tone 0 at 58, tone 1 at 164, tone 60 at 6418. The
// tones touch without gaps, which lets the compact sender join them.
BlockMap::value_type jd990RhythmToneEntry(int n) {
  return {{tone, i(n)}, VelkorAddress(0x3A) + VelkorAddress(0x6A) * n, *jd990RhythmToneWerk()};
}

const BlockMap& jd990RhythmMap() {
  static const BlockMap map = [] {
    // The common block has to come first: jd990CompactSysexData sends the front entry by itself
    // and joins only the rest.
    BlockMap out{{{common}, VelkorAddress(0), *jd990RhythmCommonWerk()}};
    for (int n = 0; n < keyCount; ++n) out.push_back(jd990RhythmToneEntry(n));
    return out;
  }();
  return map;
}

const ValidBundle& jd990RhythmValid() {
  static const ValidBundle bundle = [] {
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : jd990RhythmMap()) trusses.push_back(entry.werk.truss());
    // The map covers 58 + 61 * 106 = 6524 data bytes. At 11 framing bytes a message, 62 messages,
    // one for each block, make 7206; the common block and 26 slices of tones make 6821. Changing a
    // block's size or the slice size changes these figures.
    return MultiPatchTruss::fileDataCountBundle(trusses, {7206, 6821}, true);
  }();
  return bundle;
}

// The sender is given the same map as the set, so both place the blocks at the same addresses.
const MultiWerkRef& jd990RhythmWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(jd990SysexWerk().compactMultiPatchWerk(
      "Rhythm", jd990RhythmMap(),
      {.start = VelkorAddress(0x04000000),
       .initURL = Rsrc::syx("jd990-rhythm"),
       .sysexDataFn = jd990CompactSysexDataFn(jd990RhythmMap()),
       .valid = jd990RhythmValid()}));
  return werk;
}

// A bank of one set is as long as the set, so the same two sizes apply.
const ValidBundle& jd990RhythmBankValid() {
  static const ValidBundle bundle = MultiBankTruss::fileDataCountBundle(*jd990RhythmWerk()->truss(), 1, {7206, 6821}, true);
  return bundle;
}

const MultiBankWerkRef& jd990RhythmBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jd990SysexWerk().compactMultiBankWerk(
      *jd990RhythmWerk(), 1,
      {.start = VelkorAddress(0x07000000), .initURL = Rsrc::syx("jd990-rhythm-bank"), .valid = jd990RhythmBankValid()}));
  return werk;
}

}  // namespace Velkor::JD990

namespace Velkor {

// Parts count from 0 in code and from 1 on screen: 0 gives "Part 1".
std::string partNumberLabel(int n) { return "Part " + std::to_string(n + 1); }

std::string jvPartText(int n) { return partNumberLabel(n); }

}  // namespace Velkor
