// The JV-80/JV-880 rhythm set: one block per key, 61 keys, 51 bytes on the JV-80 and 52 on
// the JV-880 (the note's output assign); no name. The instrument keeps one internal set.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Lists.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Velkor::JV80 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view randomPitches[] = {"0",  "1",   "2",   "3",   "4",   "5",   "6",   "7",   "8",    "9",    "10",
                                              "20", "30",  "40",  "50",  "60",  "70",  "80",  "90",  "100",  "200",  "300",
                                              "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
constexpr std::string_view rhythmWaveGroups[] = {"Int", "Exp", "PCM"};
constexpr std::string_view rhythmFilterTypes[] = {"Off", "LPF", "HPF"};
constexpr std::string_view rhythmResonModes[] = {"Soft", "Hard"};
constexpr std::string_view noteOuts[] = {"Main", "Sub"};
static_assert(std::size(randomPitches) == 31);

const Iso<float, std::string>& coarseIso() {
  static const auto iso = Iso<float, std::string>::noteName("C-1", true);
  return iso;
}

constexpr SpanRecord rhythmFull = maxRecord(127);
constexpr SpanRecord rhythmOnOff = maxRecord(1);
constexpr SpanRecord rhythmCentred = rngRecord(1, 127, -64);
constexpr SpanRecord veloTime = optsRecord(jv80TonePercents);

// Values above 127 take the low nibbles of two bytes, high nibble first.
constexpr auto rhythmWavePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x01));
constexpr auto rhythmPanPieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(0x25));

constexpr ParmRecord noteRecords[] = {
    {.path = {wave, group}, .b = 0x00, .span = optsRecord(rhythmWaveGroups)},
    {.path = {wave, number}, .b = 0x01, .span = maxRecord(254), .pack = splitRecord(rhythmWavePieces)},
    {.path = {on}, .b = 0x03, .span = rhythmOnOff},
    {.path = {coarse}, .b = 0x04, .span = isoSRecord(&coarseIso, 127)},
    {.path = {mute, group}, .b = 0x05, .span = maxRecord(31)},
    {.path = {env, sustain}, .b = 0x06, .span = rhythmOnOff},
    {.path = {fine}, .b = 0x07, .span = rngRecord(14, 114, -64)},
    {.path = {sp::random, pitch}, .b = 0x08, .span = optsRecord(randomPitches)},
    {.path = {bend, range}, .b = 0x09, .span = maxRecord(12)},
    {.path = {pitch, env, velo, sens}, .b = 0x0A, .span = rhythmCentred},
    {.path = {pitch, env, velo, sp::time}, .b = 0x0B, .span = veloTime},
    {.path = {pitch, env, depth}, .b = 0x0C, .span = rngRecord(52, 76, -64)},
    {.path = {pitch, env, sp::time, i(0)}, .b = 0x0D, .span = rhythmFull},
    {.path = {pitch, env, level, i(0)}, .b = 0x0E, .span = rhythmCentred},
    {.path = {pitch, env, sp::time, i(1)}, .b = 0x0F, .span = rhythmFull},
    {.path = {pitch, env, level, i(1)}, .b = 0x10, .span = rhythmCentred},
    {.path = {pitch, env, sp::time, i(2)}, .b = 0x11, .span = rhythmFull},
    {.path = {pitch, env, level, i(2)}, .b = 0x12, .span = rhythmCentred},
    {.path = {pitch, env, sp::time, i(3)}, .b = 0x13, .span = rhythmFull},
    {.path = {pitch, env, level, i(3)}, .b = 0x14, .span = rhythmCentred},
    {.path = {filter, type}, .b = 0x15, .span = optsRecord(rhythmFilterTypes)},
    {.path = {cutoff}, .b = 0x16, .span = rhythmFull},
    {.path = {reson}, .b = 0x17, .span = rhythmFull},
    {.path = {reson, mode}, .b = 0x18, .span = optsRecord(rhythmResonModes)},
    {.path = {filter, env, velo, sens}, .b = 0x19, .span = rhythmCentred},
    {.path = {filter, env, velo, sp::time}, .b = 0x1A, .span = veloTime},
    {.path = {filter, env, depth}, .b = 0x1B, .span = rhythmCentred},
    {.path = {filter, env, sp::time, i(0)}, .b = 0x1C, .span = rhythmFull},
    {.path = {filter, env, level, i(0)}, .b = 0x1D, .span = rhythmFull},
    {.path = {filter, env, sp::time, i(1)}, .b = 0x1E, .span = rhythmFull},
    {.path = {filter, env, level, i(1)}, .b = 0x1F, .span = rhythmFull},
    {.path = {filter, env, sp::time, i(2)}, .b = 0x20, .span = rhythmFull},
    {.path = {filter, env, level, i(2)}, .b = 0x21, .span = rhythmFull},
    {.path = {filter, env, sp::time, i(3)}, .b = 0x22, .span = rhythmFull},
    {.path = {filter, env, level, i(3)}, .b = 0x23, .span = rhythmFull},
    {.path = {level}, .b = 0x24, .span = rhythmFull},
    // 128 is random pan.
    {.path = {pan}, .b = 0x25, .span = maxRecord(128, -64), .pack = splitRecord(rhythmPanPieces)},
    {.path = {amp, env, velo, sens}, .b = 0x27, .span = rhythmCentred},
    {.path = {amp, env, velo, sp::time}, .b = 0x28, .span = veloTime},
    {.path = {amp, env, sp::time, i(0)}, .b = 0x29, .span = rhythmFull},
    {.path = {amp, env, level, i(0)}, .b = 0x2A, .span = rhythmFull},
    {.path = {amp, env, sp::time, i(1)}, .b = 0x2B, .span = rhythmFull},
    {.path = {amp, env, level, i(1)}, .b = 0x2C, .span = rhythmFull},
    {.path = {amp, env, sp::time, i(2)}, .b = 0x2D, .span = rhythmFull},
    {.path = {amp, env, level, i(2)}, .b = 0x2E, .span = rhythmFull},
    // No fourth level: the amplitude envelope always ends at zero.
    {.path = {amp, env, sp::time, i(3)}, .b = 0x2F, .span = rhythmFull},
    {.path = {out, level}, .b = 0x30, .span = rhythmFull},
    {.path = {reverb}, .b = 0x31, .span = rhythmFull},
    {.path = {chorus}, .b = 0x32, .span = rhythmFull},
};
constexpr ParmRecord jv880NoteAdded[] = {{.path = {out, assign}, .b = 0x33, .span = optsRecord(noteOuts)}};

constexpr VelkorAddress setStart(0x00074000);
constexpr VelkorAddress rhythmBankStart(0x017F4000);
constexpr int noteCount = 61;
// What `location` answers for an address that belongs to no set: past the one slot, so the
// bank's parser leaves the message out.
constexpr std::uint8_t noSetSlot = 0xFF;

// The bank's one set lies at its start; the framing's own layout would read every message of
// it (second address byte 7F) as slot 127 of a one-slot bank and keep none of them.
VelkorOffsetAddressIso internalSetIso() {
  return {[](std::uint8_t) { return VelkorAddress(0); },
          [](VelkorAddress address) -> std::uint8_t {
            const Bytes bytes = address.sysexBytes(4);
            return bytes.size() >= 2 && bytes[1] == 0x7F ? 0 : noSetSlot;
          }};
}

// A random note plays an internal wave, as a random tone does: the numbers of an expansion
// board's waves depend on the board installed, and a number past the internal list names none.
SynthPathInts noteRandom() {
  return SynthPathInts{{{wave, group}, 0},
                       {{wave, number}, static_cast<int>(randomUniform(static_cast<std::uint32_t>(jv80InternalWaveOptions().size())))}};
}

SingleWerkRef noteWerk(const Parms& parms, int size) {
  return std::make_shared<const VelkorSinglePatchTrussWerk>(jv80SysexWerk().singlePatchWerk(
      "Rhythm Note", parms, {.size = VelkorAddress(size), .start = VelkorAddress(0), .randomize = &noteRandom}));
}

MultiBankWerkRef rhythmSetBankWerk(const MultiWerkRef& set, std::string_view initFile) {
  return std::make_shared<const VelkorMultiBankTrussWerk>(
      jv80SysexWerk().multiBankWerk(*set, 1, {.start = rhythmBankStart, .initURL = Rsrc::syx(initFile), .iso = internalSetIso()}));
}

}  // namespace

const Parms& jv80RhythmNoteParms() {
  static const Parms list = parmsFromRecords(noteRecords);
  return list;
}

const Parms& jv880RhythmNoteParms() {
  static const Parms list = jv80RhythmNoteParms() << parmsFromRecords(jv880NoteAdded);
  return list;
}

const SingleWerkRef& jv80RhythmNoteWerk() {
  static const SingleWerkRef werk = noteWerk(jv80RhythmNoteParms(), 0x33);
  return werk;
}

const SingleWerkRef& jv880RhythmNoteWerk() {
  static const SingleWerkRef werk = noteWerk(jv880RhythmNoteParms(), 0x34);
  return werk;
}

SingleEntry jv80RhythmNoteEntry(int n, const VelkorSinglePatchTrussWerk& werk) {
  return {{note, i(n)}, VelkorAddress(Bytes{static_cast<std::uint8_t>(n), 0x00}), werk};
}

MultiWerkRef jv80RhythmWerk(const SingleWerkRef& noteWerk, std::string_view initFile) {
  std::vector<SingleEntry> map;
  for (int n = 0; n < noteCount; ++n) map.push_back(jv80RhythmNoteEntry(n, *noteWerk));
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      jv80SysexWerk().multiPatchWerk("Rhythm", std::move(map), {.start = setStart, .initURL = Rsrc::syx(initFile)}));
}

// A JV-80 note is shorter than a JV-880 note, so the JV-880's note messages would fill none of
// its blocks: each model starts from files of its own.
const MultiWerkRef& jv80RhythmSetWerk() {
  static const MultiWerkRef werk = jv80RhythmWerk(jv80RhythmNoteWerk(), "jv80-rhythm");
  return werk;
}

const MultiWerkRef& jv880RhythmSetWerk() {
  static const MultiWerkRef werk = jv80RhythmWerk(jv880RhythmNoteWerk(), "jv880-rhythm");
  return werk;
}

const MultiBankWerkRef& jv80RhythmBankWerk() {
  static const MultiBankWerkRef werk = rhythmSetBankWerk(jv80RhythmSetWerk(), "jv80-rhythm-bank");
  return werk;
}

const MultiBankWerkRef& jv880RhythmBankWerk() {
  static const MultiBankWerkRef werk = rhythmSetBankWerk(jv880RhythmSetWerk(), "jv880-rhythm-bank");
  return werk;
}

}  // namespace Velkor::JV80
