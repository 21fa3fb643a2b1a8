// The JD-990 tone block: 92 bytes, one per parameter except the wave number, whose top bit
// sits in the byte before its low seven. Records only; the runtime list is made from them once,
// on first use.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Records.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD990 {
namespace {

using namespace zv;
using namespace zv::sp;

// The order is relied on elsewhere: jd990WaveOptionsParam takes 0 as the internal waves, 1 as the
// card and anything else as the expansion board, and jd990ToneRandomize writes 0 to stay with
// "Int".
constexpr std::string_view waveGroups[] = {"Int", "Card", "Exp"};
constexpr std::string_view toneDelayModes[] = {"Normal", "Hold", "K-Off N", "K-Off D", "Playmate"};
// The steps are uneven, so the stored value is an index and not an amount. Index 5 reads 0, and
// indices 10 to 14 read 98 to 102, the stretch around normal tracking that jd990ToneRandomize
// draws from.
constexpr std::string_view pitchKeyfollows[] = {"-100", "-50", "-20", "-10", "-5", "0",   "5",   "10", "20",
                                                "50",   "98",  "99",  "100", "101", "102", "150", "200"};
constexpr std::string_view filterTypes[] = {"HPF", "BPF", "LPF"};
constexpr std::string_view biasDirections[] = {"Upper", "Lower", "Up & Low"};
// Also an index into uneven steps; the centre, 0, is index 7.
constexpr std::string_view panKeyfollows[] = {"-100", "-70", "-50", "-40", "-30", "-20", "-10", "0",
                                              "10",   "20",  "30",  "40",  "50",  "70",  "100"};
constexpr std::string_view lfoWaves[] = {"Tri", "Sin", "Saw", "Squ", "Trp", "S&H", "Rnd", "CHS"};
// The middle entry is the neutral one: a stored 1 reads "0", while a stored 0 reads "+".
constexpr std::string_view lfoOffsets[] = {"+", "0", "-"};

// A name lost from or added to either list would shift the meaning of every later index without
// any other sign, so the build stops instead.
static_assert(std::size(pitchKeyfollows) == 17 && std::size(panKeyfollows) == 15);

// Gives no limits of its own and leaves them to the span's defaults; used for the cutoff key
// follow and the bias point.
constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord toneOnOff = maxRecord(1);
constexpr SpanRecord toneHundred = maxRecord(100);
// The centre is stored as 50: 0 reads -50, 50 reads 0 and 100 reads 50. Code that handles raw
// values, such as the randomizer and the dimming of control destinations, has to use 50 for
// "none".
constexpr SpanRecord bipolar50 = maxRecord(100, -50);
// The centre is stored as 10. The bias level shares this span, which is why the randomizer writes
// 10 to make it neutral.
constexpr SpanRecord timeKeyfollow = maxRecord(20, -10);

// Covers bytes 0x00 to 0x39. The wave number takes two bytes, so nothing is listed at 0x02: wave
// 194 is 128 + 66 and is held as 1 at 0x01 and 66 at 0x02. The pitch envelope's start level has
// index -1, which lets its later levels share the indices of the times before them. The sp:: in
// front of time, random and sync keeps them apart from the C library functions of those names.
constexpr ParmRecord toneHead[] = {
    {.path = {wave, group}, .b = 0x00, .span = optsRecord(waveGroups)},
    // Its names are set when the list is built: they live with the other shared lists.
    {.path = {wave, number}, .b = 0x01, .span = maxRecord(194), .pack = records::split},
    {.path = {fxm, color}, .b = 0x03, .span = maxRecord(7, 1)},
    {.path = {fxm, depth}, .b = 0x04, .span = toneHundred},
    {.path = {sp::sync, on}, .b = 0x05, .span = toneOnOff},
    {.path = {tone, delay, mode}, .b = 0x06, .span = optsRecord(toneDelayModes)},
    {.path = {tone, delay, sp::time}, .b = 0x07, .span = maxRecord(127)},
    {.path = {pitch, coarse}, .b = 0x08, .span = maxRecord(96, -48)},
    {.path = {pitch, fine}, .b = 0x09, .span = bipolar50},
    {.path = {pitch, sp::random}, .b = 0x0A, .span = toneHundred},
    {.path = {pitch, keyTrk}, .b = 0x0B, .span = optsRecord(pitchKeyfollows)},
    {.path = {pitch, env, depth}, .b = 0x0C, .span = maxRecord(24, -12)},
    {.path = {bend, on}, .b = 0x0D, .span = toneOnOff},
    {.path = {pitch, env, velo}, .b = 0x0E, .span = bipolar50},
    {.path = {pitch, env, sp::time, velo}, .b = 0x0F, .span = bipolar50},
    {.path = {pitch, env, sp::time, keyTrk}, .b = 0x10, .span = timeKeyfollow},
    {.path = {pitch, env, level, i(-1)}, .b = 0x11, .span = bipolar50},
    {.path = {pitch, env, sp::time, i(0)}, .b = 0x12, .span = toneHundred},
    {.path = {pitch, env, level, i(0)}, .b = 0x13, .span = bipolar50},
    {.path = {pitch, env, sp::time, i(1)}, .b = 0x14, .span = toneHundred},
    {.path = {pitch, env, level, i(1)}, .b = 0x15, .span = bipolar50},
    {.path = {pitch, env, sp::time, i(2)}, .b = 0x16, .span = toneHundred},
    {.path = {pitch, env, level, i(2)}, .b = 0x17, .span = bipolar50},
    {.path = {filter, type}, .b = 0x18, .span = optsRecord(filterTypes)},
    {.path = {cutoff}, .b = 0x19, .span = toneHundred},
    {.path = {reson}, .b = 0x1A, .span = toneHundred},
    {.path = {cutoff, keyTrk}, .b = 0x1B, .span = full},
    {.path = {filter, env, depth}, .b = 0x1C, .span = bipolar50},
    {.path = {filter, env, velo}, .b = 0x1D, .span = bipolar50},
    {.path = {filter, env, sp::time, velo}, .b = 0x1E, .span = bipolar50},
    {.path = {filter, env, sp::time, keyTrk}, .b = 0x1F, .span = timeKeyfollow},
    {.path = {filter, env, sp::time, i(0)}, .b = 0x20, .span = toneHundred},
    {.path = {filter, env, level, i(0)}, .b = 0x21, .span = toneHundred},
    {.path = {filter, env, sp::time, i(1)}, .b = 0x22, .span = toneHundred},
    {.path = {filter, env, level, i(1)}, .b = 0x23, .span = toneHundred},
    {.path = {filter, env, sp::time, i(2)}, .b = 0x24, .span = toneHundred},
    {.path = {filter, env, level, i(2)}, .b = 0x25, .span = toneHundred},
    {.path = {filter, env, sp::time, i(3)}, .b = 0x26, .span = toneHundred},
    {.path = {filter, env, level, i(3)}, .b = 0x27, .span = toneHundred},
    {.path = {level}, .b = 0x28, .span = toneHundred},
    {.path = {bias, direction}, .b = 0x29, .span = optsRecord(biasDirections)},
    {.path = {bias, pt}, .b = 0x2A, .span = full},
    {.path = {bias, level}, .b = 0x2B, .span = timeKeyfollow},
    {.path = {pan}, .b = 0x2C, .span = isoSRecord(&jd990TonePanIso, 103)},
    {.path = {pan, keyTrk}, .b = 0x2D, .span = optsRecord(panKeyfollows)},
    {.path = {amp, env, velo}, .b = 0x2E, .span = bipolar50},
    {.path = {amp, env, sp::time, velo}, .b = 0x2F, .span = bipolar50},
    {.path = {amp, env, sp::time, keyTrk}, .b = 0x30, .span = timeKeyfollow},
    {.path = {amp, env, sp::time, i(0)}, .b = 0x31, .span = toneHundred},
    {.path = {amp, env, level, i(0)}, .b = 0x32, .span = toneHundred},
    {.path = {amp, env, sp::time, i(1)}, .b = 0x33, .span = toneHundred},
    {.path = {amp, env, level, i(1)}, .b = 0x34, .span = toneHundred},
    {.path = {amp, env, sp::time, i(2)}, .b = 0x35, .span = toneHundred},
    {.path = {amp, env, level, i(2)}, .b = 0x36, .span = toneHundred},
    {.path = {amp, env, sp::time, i(3)}, .b = 0x37, .span = toneHundred},
    // Its pictures are set when the list is built, with the folder they are found in.
    {.path = {velo, curve}, .b = 0x38, .span = maxRecord(5)},
    {.path = {hold, ctrl}, .b = 0x39, .span = toneOnOff},
};
// The first LFO only, at 0x3A to 0x42. These nine bytes are repeated for the second one, so the
// offsets here must stay those of the first copy.
constexpr ParmRecord lfoBlock[] = {
    {.path = {wave}, .b = 0x3A, .span = optsRecord(lfoWaves)},
    {.path = {rate}, .b = 0x3B, .span = toneHundred},
    {.path = {delay}, .b = 0x3C, .span = isoSRecord(&jd990LfoDelayIso, 101)},
    {.path = {fade}, .b = 0x3D, .span = bipolar50},
    {.path = {offset}, .b = 0x3E, .span = optsRecord(lfoOffsets)},
    {.path = {key, trigger}, .b = 0x3F, .span = toneOnOff},
    {.path = {pitch}, .b = 0x40, .span = bipolar50},
    {.path = {filter}, .b = 0x41, .span = bipolar50},
    {.path = {amp}, .b = 0x42, .span = bipolar50},
};
// The path is left out because the prefix added later supplies all of it, giving dest and a
// number. The maximum of 11 is replaced when the list is built, by the named destinations.
constexpr ParmRecord ctrlDest[] = {{.b = 0x4C, .span = maxRecord(11)}};
// Sits one byte after its destination, as the two alternate through the control block.
constexpr ParmRecord ctrlDepth[] = {{.b = 0x4D, .span = bipolar50}};

}  // namespace

// Builds the list in byte order: head, two LFOs, two controls. The tables can only hold constants,
// so the spans that need run-time names or pictures are put in here.
const Parms& jd990VoiceToneParms() {
  static const Parms list = [] {
    Parms out = parmsFromRecords(toneHead);
    // The span takes strings, so the shared names are copied once. The two calls must refer to the
    // same sequence, as one gives its start and the other its end.
    const std::vector<std::string> waveTexts(jd990WaveNames().begin(), jd990WaveNames().end());
    for (Parm& p : out) {
      // Whole paths are compared, so the wave group, which also begins with wave, keeps its own
      // span. A path changed in the table but not here would leave that parameter with its plain
      // number range.
      if (p.path == SynthPath{wave, number}) p.span = ParmSpan::opts(waveTexts);
      if (p.path == SynthPath{velo, curve}) p.span = ParmSpan::options(jd990VeloImageOptions(), rsrcFolder());
    }
    // The second LFO lies 9 bytes after the first, at 0x43 to 0x4B, so the control block can begin
    // at 0x4C.
    out = std::move(out) << Parms::prefix({lfo}, Repeat{.count = 2, .bx = 9}, parmsFromRecords(lfoBlock));
    Parms dests = parmsFromRecords(ctrlDest);
    for (Parm& p : dests) p.span = ParmSpan::options(jd990ToneCtrlDestOptions());
    // Destinations and depths are each repeated four times, two bytes apart, which interleaves
    // them: destinations at 0x4C, 0x4E, 0x50 and 0x52, depths at 0x4D, 0x4F, 0x51 and 0x53.
    const Parms ctrlBlock = Parms::prefix({dest}, Repeat{.count = 4, .bx = 2}, dests) <<
                            Parms::prefix({depth}, Repeat{.count = 4, .bx = 2}, parmsFromRecords(ctrlDepth));
    // The second control lies 8 bytes on and ends at 0x53 + 8 = 0x5B, the last byte of the tone.
    out = std::move(out) << Parms::prefix({ctrl}, Repeat{.count = 2, .bx = 8}, ctrlBlock);
    return out;
  }();
  return list;
}

// Returns raw stored values, not the numbers shown on screen. The result is a playable tone: loud,
// in tune, without delay, on an internal wave.
SynthPathInts jd990ToneRandomize() {
  // Drawn in this order: level, first amp time, key follow.
  const int toneLevel = 80 + static_cast<int>(randomUniform(21));
  const int ampTime = static_cast<int>(randomUniform(51));
  // An index into pitchKeyfollows. Draws of 0 to 4 give 10 to 14, that is 98 to 102, so the tone
  // still follows the keyboard closely.
  const int keyfollow = 10 + static_cast<int>(randomUniform(5));
  // The fixed values are neutral settings: coarse 48, fine 50 and bias level 10 all read 0, and
  // delay mode 0 is "Normal".
  return SynthPathInts{
      {{wave, group}, 0},
      {{level}, toneLevel},
      {{bias, level}, 10},
      {{amp, env, sp::time, i(0)}, ampTime},
      {{tone, delay, mode}, 0},
      {{tone, delay, sp::time}, 0},
      {{pitch, keyTrk}, keyfollow},
      {{pitch, coarse}, 48},
      {{pitch, fine}, 50},
      {{pitch, sp::random}, 0},
  };
}

const SingleWerkRef& jd990VoiceToneWerk() {
  // The size 0x5C is 92 and must stay one more than the last control depth's offset, 0x5B.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jd990SysexWerk().singlePatchWerk(
      "Voice Tone", jd990VoiceToneParms(),
      {.size = VelkorAddress(0x5C), .start = VelkorAddress(0x2000), .randomize = &jd990ToneRandomize}));
  return werk;
}

}  // namespace Velkor::JD990
