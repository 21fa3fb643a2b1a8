// The LA tone: Tone Common and four Tone Partials end to end in 246 bytes, at the eight
// temporary tone areas from 04 00 00; and the tone memory of 64 at 08 00 00.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/LA/LA.h"
#include "Velkor/PartialLists.h"
#include "Velkor/Rsrc.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"

namespace Velkor::LA {

namespace {

using namespace zv::sp;
using zv::ParmRecord;
using zv::SpanRecord;

constexpr std::string_view laEnvModeTexts[] = {"Normal", "No Sustain"};
constexpr std::string_view laSynthWaveTexts[] = {"Square 1", "Saw 1", "Square 2", "Saw 2"};

constexpr SpanRecord laToneHundred = zv::maxRecord(100);
constexpr SpanRecord laToneBipolar50 = zv::maxRecord(100, -50);
constexpr SpanRecord laToneBipolar7 = zv::maxRecord(14, -7);
constexpr SpanRecord laToneKeyStep = zv::maxRecord(4);
// Rows whose options are made by a loop or carry the resource folder; set when the list is built.
constexpr SpanRecord laToneLaterList = zv::maxRecord(0);

constexpr ParmRecord laToneCommonRecords[] = {
    {.path = {structure, i(0)}, .b = 10, .span = laToneLaterList},
    {.path = {structure, i(1)}, .b = 11, .span = laToneLaterList},
    // One bit a partial, so switching one never moves another.
    {.path = {tone, i(0), on}, .b = 12, .bitLo = 0, .span = zv::maxRecord(1)},
    {.path = {tone, i(1), on}, .b = 12, .bitLo = 1, .span = zv::maxRecord(1)},
    {.path = {tone, i(2), on}, .b = 12, .bitLo = 2, .span = zv::maxRecord(1)},
    {.path = {tone, i(3), on}, .b = 12, .bitLo = 3, .span = zv::maxRecord(1)},
    {.path = {env, sustain}, .b = 13, .span = zv::optsRecord(laEnvModeTexts)},
};

constexpr ParmRecord laPartialPitchRecords[] = {
    {.path = {coarse}, .b = 0, .span = zv::maxRecord(96)},
    {.path = {fine}, .b = 1, .span = laToneBipolar50},
    {.path = {pitch, keyTrk}, .b = 2, .span = zv::optsRecord(partialPitchKeyFollowTexts)},
    {.path = {bend}, .b = 3, .span = zv::maxRecord(1)},
    // Bit 0 the synthesizer's waveform, bit 1 the PCM bank: the texts name both.
    {.path = {wave}, .b = 4, .span = zv::optsRecord(laSynthWaveTexts)},
    {.path = {pcm, wave}, .b = 5, .span = zv::rngRecord(zv::noValue, zv::noValue)},
    {.path = {pw}, .b = 6, .span = laToneHundred},
    {.path = {pw, velo}, .b = 7, .span = laToneBipolar7},
    {.path = {pitch, env, depth}, .b = 8, .span = zv::maxRecord(10)},
    {.path = {pitch, env, velo}, .b = 9, .span = zv::maxRecord(3)},
    {.path = {pitch, env, zv::sp::time, keyTrk}, .b = 10, .span = laToneKeyStep},
};
constexpr ParmRecord laPitchEnvTimeStep[] = {{.b = 11, .span = laToneHundred}};
// The start level (index -1) comes before the four that follow it.
constexpr ParmRecord laPitchEnvStart[] = {{.path = {pitch, env, level, i(-1)}, .b = 15, .span = laToneBipolar50}};
constexpr ParmRecord laPitchEnvLevelStep[] = {{.b = 16, .span = laToneBipolar50}};
constexpr ParmRecord laPartialFilterRecords[] = {
    {.path = {pitch, lfo, rate}, .b = 20, .span = laToneHundred},
    {.path = {pitch, lfo, depth}, .b = 21, .span = laToneHundred},
    {.path = {pitch, lfo, mod, sens}, .b = 22, .span = laToneHundred},
    {.path = {cutoff}, .b = 23, .span = laToneHundred},
    {.path = {reson}, .b = 24, .span = zv::maxRecord(30)},
    {.path = {filter, keyTrk}, .b = 25, .span = zv::optsRecord(partialFilterKeyFollowTexts)},
    {.path = {filter, bias, pt}, .b = 26, .span = laToneLaterList},
    {.path = {filter, bias, level}, .b = 27, .span = laToneBipolar7},
    {.path = {filter, env, depth}, .b = 28, .span = laToneHundred},
    {.path = {filter, env, velo}, .b = 29, .span = laToneHundred},
    {.path = {filter, env, depth, keyTrk}, .b = 30, .span = laToneKeyStep},
    {.path = {filter, env, zv::sp::time, keyTrk}, .b = 31, .span = laToneKeyStep},
};
// One envelope step: the byte of its first time or level; the list moves it along.
constexpr ParmRecord laFilterEnvTimeStep[] = {{.b = 32, .span = laToneHundred}};
constexpr ParmRecord laFilterEnvLevelStep[] = {{.b = 37, .span = laToneHundred}};
constexpr ParmRecord laPartialAmpRecords[] = {
    {.path = {amp, level}, .b = 41, .span = laToneHundred},
    {.path = {amp, velo, sens}, .b = 42, .span = laToneBipolar50},
    {.path = {amp, bias, pt, i(0)}, .b = 43, .span = laToneLaterList},
    {.path = {amp, bias, level, i(0)}, .b = 44, .span = zv::maxRecord(12, -12)},
    {.path = {amp, bias, pt, i(1)}, .b = 45, .span = laToneLaterList},
    {.path = {amp, bias, level, i(1)}, .b = 46, .span = zv::maxRecord(12, -12)},
    {.path = {amp, env, zv::sp::time, keyTrk}, .b = 47, .span = laToneKeyStep},
    {.path = {amp, env, zv::sp::time, velo}, .b = 48, .span = laToneKeyStep},
};
constexpr ParmRecord laAmpEnvTimeStep[] = {{.b = 49, .span = laToneHundred}};
constexpr ParmRecord laAmpEnvLevelStep[] = {{.b = 54, .span = laToneHundred}};

constexpr int laToneSlotStride = 0x0200;

/// `count` envelope steps under `path`, one byte apart from the step's own byte.
zv::Parms laEnvSteps(const zv::SynthPath& path, int count, std::span<const ParmRecord> step) {
  return zv::Parms::prefix(path, count, zv::VelkorAddress(1), zv::parmsFromRecords(step));
}

/// The rows left open in the records get the lists a loop makes or that carry the folder.
zv::Parms laToneWithLaterLists(zv::Parms list) {
  for (zv::Parm& p : list) {
    const zv::SynthPath& path = p.path;
    if (path.starts({structure})) p.span = zv::ParmSpan::opts(laStructureImages(), rsrcFolder());
    if (path == zv::SynthPath{filter, bias, pt} || path.starts({amp, bias, pt})) {
      p.span = zv::ParmSpan::options(partialBiasPointOptions());
    }
  }
  return list;
}

using ToneMapEntry = zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>;

const std::vector<ToneMapEntry>& laToneMap() {
  static const std::vector<ToneMapEntry> map = [] {
    std::vector<ToneMapEntry> out{{{common}, zv::VelkorAddress(0), laToneCommonWerk()}};
    // The partials follow the common block directly, 58 bytes (3A hex) each.
    for (int n = 0; n < 4; ++n) out.push_back({{tone, i(n)}, zv::VelkorAddress(0x0E) + zv::VelkorAddress(0x3A) * n, laTonePartialWerk()});
    return out;
  }();
  return map;
}

}  // namespace

const zv::Parms& laToneCommonParms() {
  static const zv::Parms list = laToneWithLaterLists(zv::parmsFromRecords(laToneCommonRecords));
  return list;
}

const zv::Parms& laTonePartialParms() {
  static const zv::Parms list = laToneWithLaterLists(
      zv::parmsFromRecords(laPartialPitchRecords)
      << laEnvSteps({pitch, env, zv::sp::time}, 4, laPitchEnvTimeStep) << zv::parmsFromRecords(laPitchEnvStart)
      << laEnvSteps({pitch, env, level}, 4, laPitchEnvLevelStep) << zv::parmsFromRecords(laPartialFilterRecords)
      << laEnvSteps({filter, env, zv::sp::time}, 5, laFilterEnvTimeStep) << laEnvSteps({filter, env, level}, 4, laFilterEnvLevelStep)
      << zv::parmsFromRecords(laPartialAmpRecords) << laEnvSteps({amp, env, zv::sp::time}, 5, laAmpEnvTimeStep)
      << laEnvSteps({amp, env, level}, 4, laAmpEnvLevelStep));
  return list;
}

const zv::VelkorSinglePatchTrussWerk& laToneCommonWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "Tone Common", laToneCommonParms(),
      {.size = zv::VelkorAddress(0x0E), .start = zv::VelkorAddress(0x020000), .name = zv::NamePackIso::basic({0, 10})});
  return werk;
}

const zv::VelkorSinglePatchTrussWerk& laTonePartialWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = laSysexWerk().singlePatchWerk(
      "Tone Partial", laTonePartialParms(), {.size = zv::VelkorAddress(0x3A), .start = zv::VelkorAddress(0x02000E)});
  return werk;
}

const zv::VelkorMultiPatchTrussWerk& laToneWerk() {
  static const zv::VelkorMultiPatchTrussWerk werk = [] {
    std::vector<std::shared_ptr<const zv::SinglePatchTruss>> trusses;
    for (const auto& entry : laToneMap()) trusses.push_back(entry.werk.truss());
    // A data set per part (296 bytes), or the whole tone in one: the 246 bytes alone (256), or
    // cut as the instrument's dumps are, 256 bytes a data set (266). A tone without a name (the
    // empty slots of a tone bank never fetched) is a tone, not a patch.
    return laSysexWerk().compactMultiPatchWerk("Tone", laToneMap(),
                                               {.start = laToneStart,
                                                .initURL = Rsrc::syx("d110-tone"),
                                                .valid = zv::MultiPatchTruss::fileDataCountBundle(trusses, {256, 266}, true),
                                                .defaultName = "Tone"});
  }();
  return werk;
}

zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>> d110ToneEntry(int n) {
  static const auto werk = std::make_shared<const zv::VelkorMultiPatchTrussWerk>(laToneWerk());
  return {{tone, i(n)}, laToneStart + laToneSize * n, werk};
}

zv::VelkorAddress laToneSlotOffset(std::uint8_t slot) { return zv::VelkorAddress(laToneSlotStride) * slot; }

std::uint8_t laToneSlotIndex(zv::VelkorAddress address) {
  const zv::Bytes bytes = address.sysexBytes(laSysexWerk().addressCount);
  return static_cast<std::uint8_t>(bytes.size() >= 2 ? bytes[1] / 2 : 0);
}

std::string laToneSlotName(int slot) {
  // Room for any int: a slot out of range still gets its whole number, not a cut one.
  char text[16];
  std::snprintf(text, sizeof text, "i%02d", slot + 1);
  return text;
}

const zv::VelkorMultiBankTrussWerk& laToneBankWerk() {
  // 64 tone files (64 × 296), and the sizes the instrument's own dumps come in: a data set of
  // 246 per slot (16384), the memory cut into 256-byte data sets (63 of 256 and one of 246,
  // 17014), 14407 and 17067. The instruments themselves send each slot whole with its spare
  // bytes, 64 data sets of 256 (17024); that size is taken only when it is those 64 messages, to
  // the tone memory, of this family.
  // A keyboard's dump of its whole memory holds the tone memory as those 64 data sets.
  static const zv::VelkorMultiBankTrussWerk werk(
      laToneWerk(), laToneBankCount,
      {.start = laToneMemoryStart,
       .initURL = Rsrc::syx("la-tone-bank"),
       .iso = zv::VelkorOffsetAddressIso{&laToneSlotOffset, &laToneSlotIndex},
       .createFileFn = &zv::VelkorMultiBankTrussWerk::defaultCreateFileData,
       .parseBodyFn =
           [](const zv::MidiMessages& messages, const zv::VelkorOffsetAddressIso& iso, const zv::VelkorMultiPatchTrussWerk& patchWerk,
              int count) {
             return zv::VelkorMultiBankTrussWerk::defaultParseCompactBodyData(laMemoryAreaMessages(messages, LAMemoryArea::tones), iso,
                                                                              patchWerk, count);
           },
       .validBundle = laMemoryDumpValidity(
           zv::validBundleOrShape(
               zv::MultiBankTruss::fileDataCountBundle(*laToneWerk().truss(), laToneBankCount, {14407, 16384, 17014, 17067}, true),
               {laToneBankCount * 266},
               zv::sysexFileShape({0xF0, 0x41, zv::SysexByte::anyData(), 0x16, 0x12, 0x08}, {laToneBankCount}, {266})),
           LAMemoryArea::tones, laToneSlotOffset(laToneBankCount - 1) + laToneSize)});
  return werk;
}

}  // namespace Velkor::LA
