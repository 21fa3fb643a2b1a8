// The three tables of a D-50 patch's 64-byte blocks: patch common, tone common (used for both
// tones) and partial (used for all four partials). Records only; the runtime lists are made
// from them once, on first use. Lists made by loops are set on their rows when a list is built.

#include <span>
#include <string_view>

#include "Velkor/D50/D50.h"
#include "Velkor/PartialLists.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::D50 {
namespace {

namespace sp = zv::sp;
using namespace zv::sp;
using zv::ParmRecord;
using zv::SpanRecord;

// clang-format off
constexpr std::string_view d50KeyModes[] = {"Whole", "Dual", "Split", "Separate", "Whole-S", "Dual-S", "Split-US",
                                            "Split-LS", "Separate-S"};
// Portamento and hold both take this list, so a change to its wording or order shows on both rows.
constexpr std::string_view d50UpperLower[] = {"Upper", "Lower", "U/L"};
// The position in the list is the stored byte, so entries may be reworded but not sorted, removed
// or inserted. The 32 texts take bytes 0-31; "Gate Reverb", for example, is byte 24.
constexpr std::string_view d50Reverbs[] = {
    "Small Hall", "Medium Hall", "Large Hall", "Chapel", "Box", "Small Metal Room", "Small Room", "Medium Room",
    "Medium Large Room", "Large Room", "Single Delay (102ms)", "Cross Delay (180ms)", "Cross Delay (224ms)",
    "Cross Delay (148-296ms)", "Short Gate (200ms)", "Long Gate (480ms)", "Bright Hall", "Large Cave", "Steel Pan",
    "Delay (248ms)", "Delay (338ms)", "Cross Delay (157ms)", "Cross Delay (252ms)", "Cross Delay (274-137ms)",
    "Gate Reverb", "Reverse Gate (360ms)", "Reverse Gate (480ms)", "Slap Back 1", "Slap Back 2", "Slap Back 3",
    "Twisted Space", "Space"};
constexpr std::string_view d50ChaseModes[] = {"UL", "ULL", "ULU"};

constexpr std::string_view d50LfoWaves[] = {"Tri", "Saw", "Squ", "Rnd"};
// For LFO 1 alone, whose sync has a third choice; the other two LFOs take the two-entry list
// below. "Off" and "On" are bytes 0 and 1 in both.
constexpr std::string_view d50LfoSyncKey[] = {"Off", "On", "Key"};
constexpr std::string_view d50LfoSync[] = {"Off", "On"};
// The low and high lists overlap in text but not in byte: "250" is byte 8 here and byte 0 in the
// high list, so neither list can stand in for the other.
constexpr std::string_view d50LowFreqs[] = {"63", "75", "88", "105", "125", "150", "175", "210", "250", "300",
                                            "350", "420", "500", "600", "700", "840"};
// 22 steps, bytes 0-21. The texts are labels only, and "2.0k" is stored as 12.
constexpr std::string_view d50HighFreqs[] = {"250", "300", "350", "420", "500", "600", "700", "840", "1.0k", "1.2k",
                                             "1.4k", "1.7k", "2.0k", "2.4k", "2.8k", "3.4k", "4.0k", "4.8k", "5.7k",
                                             "6.7k", "8.0k", "9.5k"};
constexpr std::string_view d50HighQs[] = {"0.3", "0.5", "0.7", "1.0", "1.4", "2.0", "3.0", "4.2", "6.0"};
constexpr std::string_view d50ChorusTypes[] = {"Chorus 1", "Chorus 2", "Flanger 1", "Flanger 2", "Feedback Chorus",
                                               "Tremolo", "Chorus Tremolo", "Dimension"};

// The LFO has a fourth choice, "A&L" at byte 3, that the pitch envelope lacks, which is why the
// two modes keep separate lists although their first three texts agree.
constexpr std::string_view d50PitchLfoModes[] = {"Off", "(+)", "(-)", "A&L"};
constexpr std::string_view d50PitchEnvModes[] = {"Off", "(+)", "(-)"};
constexpr std::string_view d50BendModes[] = {"Off", "Keyfollow", "Normal"};
constexpr std::string_view d50SynthWaves[] = {"Square", "Saw"};
// LFO and sign are folded into one byte: twice the LFO's index, plus 1 for the minus sign. "LFO 2
// (-)" is 2 × 1 + 1 = 3. Pulse width, filter and amp all choose their LFO from this list.
constexpr std::string_view d50LfoSources[] = {"LFO 1 (+)", "LFO 1 (-)", "LFO 2 (+)", "LFO 2 (-)", "LFO 3 (+)",
                                              "LFO 3 (-)"};
// The last envelope level is a switch, not a level: byte 0 reads "0" and byte 1 reads "100". A row
// with the 0-100 span would show the second choice as 1.
constexpr std::string_view d50EnvEnds[] = {"0", "100"};
// clang-format on

constexpr SpanRecord d50Hundred = zv::maxRecord(100);
// The second argument shifts what is shown, not what is stored: bytes 0-100 read as -50 to +50, so
// byte 50 is the neutral 0. The two spans below work alike, with their middles at bytes 7 and 12.
constexpr SpanRecord d50Bipolar50 = zv::maxRecord(100, -50);
constexpr SpanRecord d50Bipolar7 = zv::maxRecord(14, -7);
constexpr SpanRecord d50Bipolar12 = zv::maxRecord(24, -12);
// No range of its own: the default 0-127.
constexpr SpanRecord d50Full = zv::rngRecord(zv::noValue, zv::noValue);
// Rows whose options are made by a loop or carry the resource folder; set when the list is built.
constexpr SpanRecord d50LaterList = zv::maxRecord(0);

/// A note name over the default range 0-127.
constexpr SpanRecord d50NoteRecord(const TextIso& (*iso)()) {
  // The record keeps a pointer to the function that yields the text conversion, not the conversion
  // itself. That lets the tables stay constexpr while the conversion is still built at run time,
  // on first use.
  SpanRecord s = d50Full;
  s.kind = SpanRecord::Kind::isoS;
  s.isoS = iso;
  return s;
}

// One row a byte, from 18 to 39 without a gap. A path can hold a value and also begin longer
// paths: `porta` is byte 20 while `porta/time` is byte 28, and `reverb` is byte 30 while
// `reverb/balance` is byte 31.
constexpr ParmRecord d50CommonRecords[] = {
    {.path = {key, mode}, .b = 18, .span = zv::optsRecord(d50KeyModes)},
    {.path = {split}, .b = 19, .span = d50NoteRecord(&d50SplitNoteIso)},
    {.path = {porta}, .b = 20, .span = zv::optsRecord(d50UpperLower)},
    {.path = {hold}, .b = 21, .span = zv::optsRecord(d50UpperLower)},
    {.path = {hi, transpose}, .b = 22, .span = zv::maxRecord(48, -24)},
    {.path = {lo, transpose}, .b = 23, .span = zv::maxRecord(48, -24)},
    {.path = {hi, fine}, .b = 24, .span = d50Bipolar50},
    {.path = {lo, fine}, .b = 25, .span = d50Bipolar50},
    {.path = {bend}, .b = 26, .span = zv::maxRecord(12)},
    {.path = {aftertouch, bend}, .b = 27, .span = d50Bipolar12},
    {.path = {porta, sp::time}, .b = 28, .span = d50Hundred},
    {.path = {out, mode}, .b = 29, .span = d50LaterList},
    {.path = {reverb}, .b = 30, .span = zv::optsRecord(d50Reverbs)},
    {.path = {reverb, balance}, .b = 31, .span = d50Hundred},
    {.path = {volume}, .b = 32, .span = d50Hundred},
    {.path = {tone, balance}, .b = 33, .span = zv::isoSRecord(&d50ToneBalanceIso, 100, -50)},
    {.path = {chase, mode}, .b = 34, .span = zv::optsRecord(d50ChaseModes)},
    {.path = {chase, level}, .b = 35, .span = d50Hundred},
    {.path = {chase, sp::time}, .b = 36, .span = d50Hundred},
    {.path = {midi, sp::send}, .b = 37, .span = d50LaterList},
    {.path = {midi, rcv}, .b = 38, .span = d50LaterList},
    {.path = {midi, pgmChange}, .b = 39, .span = d50LaterList},
};

constexpr ParmRecord d50StructureRecord[] = {{.path = {structure}, .b = 10, .span = d50LaterList}};
// The step records have no path, because the repeat in d50Steps supplies the word and the index.
// Their byte is that of step 0.
constexpr ParmRecord d50EnvStep[] = {{.b = 13, .span = zv::maxRecord(50)}};
constexpr ParmRecord d50EnvLevel[] = {{.b = 18, .span = d50Bipolar50}};
constexpr ParmRecord d50PitchEnvHead[] = {
    {.path = {velo}, .b = 11, .span = zv::maxRecord(2)},
    {.path = {sp::time, keyTrk}, .b = 12, .span = zv::maxRecord(4)},
};
// The level the envelope starts from, ahead of the four numbered ones. Index -1 leaves 0-3 to the
// levels that pair with the four times, and byte 17 lies between the last time (16) and level 0
// (18).
constexpr ParmRecord d50PitchEnvStart[] = {{.path = {level, i(-1)}, .b = 17, .span = d50Bipolar50}};
constexpr ParmRecord d50PitchMod[] = {
    {.path = {pitch, lfo}, .b = 22, .span = d50Hundred},
    {.path = {pitch, bend}, .b = 23, .span = d50Hundred},
    {.path = {pitch, aftertouch}, .b = 24, .span = d50Hundred},
};
// These bytes are LFO 1's. The tone table repeats the rows 4 bytes apart, so they must not be
// given the bytes of another LFO here.
constexpr ParmRecord d50LfoRecords[] = {
    {.path = {wave}, .b = 25, .span = zv::optsRecord(d50LfoWaves)},
    {.path = {rate}, .b = 26, .span = d50Hundred},
    {.path = {delay}, .b = 27, .span = d50Hundred},
};
constexpr ParmRecord d50LfoSyncKeyRecord[] = {{.path = {sp::sync}, .b = 28, .span = zv::optsRecord(d50LfoSyncKey)}};
constexpr ParmRecord d50LfoSyncRecord[] = {{.path = {sp::sync}, .b = 28, .span = zv::optsRecord(d50LfoSync)}};
// The low and high EQ rows use `lo` and `hi` inside a tone, where they mean the bands; in the
// patch common table the same words mean the two tones. In byte 46 a value of 2 has partial 2 on
// and partial 1 off, and 3 has both on.
constexpr ParmRecord d50ToneTail[] = {
    {.path = {lo, freq}, .b = 37, .span = zv::optsRecord(d50LowFreqs)},
    {.path = {lo, gain}, .b = 38, .span = d50Bipolar12},
    {.path = {hi, freq}, .b = 39, .span = zv::optsRecord(d50HighFreqs)},
    {.path = {hi, q}, .b = 40, .span = zv::optsRecord(d50HighQs)},
    {.path = {hi, gain}, .b = 41, .span = d50Bipolar12},
    {.path = {chorus, type}, .b = 42, .span = zv::optsRecord(d50ChorusTypes)},
    {.path = {chorus, rate}, .b = 43, .span = d50Hundred},
    {.path = {chorus, depth}, .b = 44, .span = d50Hundred},
    {.path = {chorus, balance}, .b = 45, .span = d50Hundred},
    // The two switches share a byte, one bit each, so one never moves the other.
    {.path = {partial, i(0), on}, .b = 46, .bitLo = 0, .bitHi = 0, .span = zv::maxRecord(1)},
    {.path = {partial, i(1), on}, .b = 46, .bitLo = 1, .bitHi = 1, .span = zv::maxRecord(1)},
    {.path = {partial, balance}, .b = 47, .span = zv::isoSRecord(&d50PartialBalanceIso, 100, -50)},
};

// Paths start inside the block and name neither tone nor partial, so that one table can serve all
// four places. These rows fill bytes 0-17, up to the filter envelope.
constexpr ParmRecord d50PartialHead[] = {
    {.path = {coarse}, .b = 0, .span = d50NoteRecord(&d50CoarseNoteIso)},
    {.path = {fine}, .b = 1, .span = d50Bipolar50},
    {.path = {pitch, keyTrk}, .b = 2, .span = zv::optsRecord(partialPitchKeyFollowTexts)},
    {.path = {pitch, lfo, mode}, .b = 3, .span = zv::optsRecord(d50PitchLfoModes)},
    {.path = {pitch, env, mode}, .b = 4, .span = zv::optsRecord(d50PitchEnvModes)},
    {.path = {bend, mode}, .b = 5, .span = zv::optsRecord(d50BendModes)},
    {.path = {wave}, .b = 6, .span = zv::optsRecord(d50SynthWaves)},
    {.path = {pcm, wave}, .b = 7, .span = d50LaterList},
    {.path = {pw}, .b = 8, .span = d50Hundred},
    {.path = {pw, velo}, .b = 9, .span = d50Bipolar7},
    {.path = {pw, lfo}, .b = 10, .span = zv::optsRecord(d50LfoSources)},
    {.path = {pw, lfo, depth}, .b = 11, .span = d50Hundred},
    {.path = {pw, aftertouch}, .b = 12, .span = d50Bipolar7},
    {.path = {filter, cutoff}, .b = 13, .span = d50Hundred},
    {.path = {filter, reson}, .b = 14, .span = zv::maxRecord(30)},
    {.path = {filter, keyTrk}, .b = 15, .span = zv::optsRecord(partialFilterKeyFollowTexts)},
    {.path = {filter, bias, pt}, .b = 16, .span = d50LaterList},
    {.path = {filter, bias, level}, .b = 17, .span = d50Bipolar7},
};
// Paths here are relative to `filter/env`, which is put in front when the table is joined: `velo`
// ends up as `filter/env/velo`.
constexpr ParmRecord d50FilterEnvHead[] = {
    {.path = {depth}, .b = 18, .span = d50Hundred},
    {.path = {velo}, .b = 19, .span = d50Hundred},
    {.path = {depth, keyTrk}, .b = 20, .span = d50Full},
    {.path = {sp::time, keyTrk}, .b = 21, .span = d50Full},
};
constexpr ParmRecord d50FilterEnvTime[] = {{.b = 22, .span = d50Hundred}};
constexpr ParmRecord d50FilterEnvLevel[] = {{.b = 27, .span = d50Hundred}};
// Level 4 continues the numbering of levels 0-3 (bytes 27-30) but cannot be a fifth repeat, since
// it has two choices where they have a range.
constexpr ParmRecord d50FilterEnvEnd[] = {{.path = {level, i(4)}, .b = 31, .span = zv::optsRecord(d50EnvEnds)}};
// Bytes 32-38 end the filter's rows and begin the amplifier's, between the two envelopes. The
// amplifier's bias level only lowers: bytes 0-12 read as -12 to 0, whereas the filter's bias runs
// from -7 to +7.
constexpr ParmRecord d50PartialMiddle[] = {
    {.path = {filter, lfo}, .b = 32, .span = zv::optsRecord(d50LfoSources)},
    {.path = {filter, lfo, depth}, .b = 33, .span = d50Hundred},
    {.path = {filter, aftertouch}, .b = 34, .span = d50Bipolar7},
    {.path = {amp, level}, .b = 35, .span = d50Hundred},
    {.path = {amp, velo}, .b = 36, .span = d50Bipolar50},
    {.path = {amp, bias, pt}, .b = 37, .span = d50LaterList},
    {.path = {amp, bias, level}, .b = 38, .span = zv::maxRecord(12, -12)},
};
constexpr ParmRecord d50AmpEnvTime[] = {{.b = 39, .span = d50Hundred}};
constexpr ParmRecord d50AmpEnvLevel[] = {{.b = 44, .span = d50Hundred}};
// Follows the amplifier's five times (39-43) and four levels (44-47). Unlike the filter envelope,
// this one keeps its key follow rows at the end of its bytes.
constexpr ParmRecord d50AmpEnvTail[] = {
    {.path = {level, i(4)}, .b = 48, .span = zv::optsRecord(d50EnvEnds)},
    {.path = {velo, keyTrk}, .b = 49, .span = d50Full},
    {.path = {sp::time, keyTrk}, .b = 50, .span = d50Full},
};
constexpr ParmRecord d50PartialTail[] = {
    {.path = {amp, lfo}, .b = 51, .span = zv::optsRecord(d50LfoSources)},
    {.path = {amp, lfo, depth}, .b = 52, .span = d50Hundred},
    {.path = {amp, aftertouch}, .b = 53, .span = d50Bipolar7},
};

/// `count` steps under `word`, one byte apart from the single record's byte.
zv::Parms d50Steps(zv::SynthPathItem word, int count, std::span<const ParmRecord> step) {
  // With `level`, a count of 4 and a record at byte 18, this gives `level/0` at 18 up to `level/3`
  // at 21. The count must stop short of the next record's byte, as nothing here checks for
  // overlap.
  return zv::Parms::prefix({word}, zv::Repeat{.count = count, .bx = 1}, zv::parmsFromRecords(step));
}

/// The rows left open in the records get the lists a loop makes or that carry the folder.
zv::Parms d50WithLaterLists(zv::Parms list) {
  // Each row left with the placeholder span needs a branch in this loop; without one it keeps a
  // range whose maximum is 0. The loop serves all three tables, and branches for paths a table
  // lacks simply never match.
  for (zv::Parm& p : list) {
    const zv::SynthPath& path = p.path;
    if (path == zv::SynthPath{out, mode}) p.span = zv::ParmSpan::options(d50OutModeImageOptions(), rsrcFolder());
    if (path == zv::SynthPath{structure}) p.span = zv::ParmSpan::options(d50StructureImageOptions(), rsrcFolder());
    if (path == zv::SynthPath{midi, sp::send}) p.span = zv::ParmSpan::options(d50MidiSendOptions());
    if (path == zv::SynthPath{midi, rcv}) p.span = zv::ParmSpan::options(d50MidiRcvOptions());
    if (path == zv::SynthPath{midi, pgmChange}) p.span = zv::ParmSpan::options(d50PgmChangeOptions());
    // Paths are compared whole, so the partial's own `wave` at byte 6 and an LFO's `lfo/n/wave`
    // keep their lists.
    if (path == zv::SynthPath{pcm, wave}) p.span = zv::ParmSpan::options(d50PcmWaveOptions());
    if (path == zv::SynthPath{filter, bias, pt} || path == zv::SynthPath{amp, bias, pt}) {
      p.span = zv::ParmSpan::options(partialBiasPointOptions());
    }
  }
  return list;
}

}  // namespace

const zv::Parms& d50VoiceCommonParms() {
  static const zv::Parms list = d50WithLaterLists(zv::parmsFromRecords(d50CommonRecords));
  return list;
}

// `n` counts from 0 and selects nothing but the sync list. The bytes are the same for every `n`,
// since the caller's repeat does the moving; adding an offset here as well would shift LFOs 2 and
// 3 twice.
zv::Parms d50LFOParms(int n) {
  return zv::parmsFromRecords(d50LfoRecords) << zv::parmsFromRecords(n == 0 ? d50LfoSyncKeyRecord : d50LfoSyncRecord);
}

const zv::Parms& d50ToneCommonParms() {
  static const zv::Parms list = [] {
    // Joined in byte order: velocity and key follow (11-12), times (13-16), starting level (17),
    // levels (18-21).
    const zv::Parms pitchEnv = zv::parmsFromRecords(d50PitchEnvHead)
                               << d50Steps(sp::time, 4, d50EnvStep) << zv::parmsFromRecords(d50PitchEnvStart)
                               << d50Steps(level, 4, d50EnvLevel);
    // The repeat puts LFO n at 25 + 4n, so the third LFO's rate is at 26 + 8 = 34 and its sync at
    // 36, just before the low EQ frequency at 37. The parts add up to 1 + 11 + 3 + 12 + 12 = 39
    // parameters.
    zv::Parms out = zv::parmsFromRecords(d50StructureRecord)
                    << zv::Parms::prefix({pitch, env}, pitchEnv) << zv::parmsFromRecords(d50PitchMod)
                    << zv::Parms::prefix({lfo}, zv::Repeat{.count = 3, .bx = 4}, &d50LFOParms) << zv::parmsFromRecords(d50ToneTail);
    return d50WithLaterLists(std::move(out));
  }();
  return list;
}

// The pieces follow the block's bytes: 18 rows, 14 for the filter envelope, 7, 12 for the
// amplifier envelope and 3, which makes 54 for bytes 0-53. A row added or moved must keep that run
// free of gaps and overlaps.
const zv::Parms& d50TonePartialParms() {
  static const zv::Parms list = [] {
    const zv::Parms filterEnv = zv::parmsFromRecords(d50FilterEnvHead)
                                << d50Steps(sp::time, 5, d50FilterEnvTime) << d50Steps(level, 4, d50FilterEnvLevel)
                                << zv::parmsFromRecords(d50FilterEnvEnd);
    const zv::Parms ampEnv = d50Steps(sp::time, 5, d50AmpEnvTime)
                             << d50Steps(level, 4, d50AmpEnvLevel) << zv::parmsFromRecords(d50AmpEnvTail);
    zv::Parms out = zv::parmsFromRecords(d50PartialHead)
                    << zv::Parms::prefix({filter, env}, filterEnv) << zv::parmsFromRecords(d50PartialMiddle)
                    << zv::Parms::prefix({amp, env}, ampEnv) << zv::parmsFromRecords(d50PartialTail);
    // The open rows are filled before the static is set, so callers never see a placeholder span.
    return d50WithLaterLists(std::move(out));
  }();
  return list;
}

}  // namespace Velkor::D50
