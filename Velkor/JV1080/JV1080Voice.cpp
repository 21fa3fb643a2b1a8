// The JV-1080 family's voices: a common block and four tones, in three variants whose common
// blocks differ, and the 128-voice user banks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JV1080/JV1080.h"
#include "Velkor/JV1080/JV1080Efx.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JV1080 {
namespace {

using namespace zv;
using namespace zv::sp;

// Builds the descriptions of one voice and of a 128-voice bank for three variants. A variant's
// parameter list goes into commonWerk, the result is joined with four tones by voiceWerk, and that
// in turn is repeated by bankWerk. Each public accessor keeps its result in a function-local
// static and calls the accessor below it, so the first request for a bank builds the chain beneath
// it once. The variants differ in the length of the common block, in the init files and in how a
// random voice is drawn.
constexpr std::string_view xp80ClockSrcs[] = {"Patch", "Sequencer"};
constexpr std::string_view jv2080ClockSrcs[] = {"Patch", "System"};
constexpr std::string_view categories[] = {
    "None",         "Ac. Piano",    "El. Piano",   "Keyboards",   "Bell",         "Mallet",     "Organ",
    "Accordion",    "Harmonica",    "Ac. Guitar",  "El. Guitar",  "Dist. Guitar", "Bass",       "Synth Bass",
    "Strings",      "Orchestra",    "Hit & Stab",  "Wind",        "Flute",        "Ac. Brass",  "Synth Brass",
    "Sax",          "Hard Lead",    "Soft Lead",   "Techno Synth", "Pulsating",   "Synth FX",   "Other Synth",
    "Bright Pad",   "Soft Pad",     "Vox",         "Plucked",     "Ethnic",       "Fretted",    "Percussion",
    "Sound FX",     "Beat & Groove", "Drums",      "Combination",
};
// A dropped or extra name would shift the names after it, so a changed count stops the build. Two
// swapped names would still pass.
static_assert(std::size(categories) == 39);

// The JV-1080 block ends at 0x47, so added bytes start at 0x48.
constexpr ParmRecord xp80Added[] = {{.path = {sp::clock, src}, .b = 0x48, .span = optsRecord(xp80ClockSrcs)}};
constexpr ParmRecord jv2080Added[] = {
    {.path = {sp::clock, src}, .b = 0x48, .span = optsRecord(jv2080ClockSrcs)},
    {.path = {category}, .b = 0x49, .span = optsRecord(categories)},
};

constexpr VelkorAddress voiceStart(0x03000000);
constexpr VelkorAddress bankStart(0x11000000);

// The size must be the highest parameter offset plus one: a last parameter at 0x47 needs 0x48.
// Bytes 0 to 11 hold the name, which is why parameter offsets begin at 0x0C.
SingleWerkRef commonWerk(const Parms& parms, int size, std::function<SynthPathInts()> randomize) {
  return std::make_shared<const VelkorSinglePatchTrussWerk>(jvFamilySysexWerk().singlePatchWerk(
      "Voice Common", parms,
      {.size = VelkorAddress(size), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .randomize = std::move(randomize)}));
}

// Addresses in the map are relative to voiceStart, with the common block at 0. The reference is
// dereferenced here, so it must not be null.
MultiWerkRef voiceWerk(const SingleWerkRef& common, std::string_view initFile) {
  std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{sp::common}, VelkorAddress(0), *common}};
  for (int n = 0; n < 4; ++n) {
    // Tones sit 0x200 apart: 0x1000, 0x1200, 0x1400 and 0x1600.
    map.push_back({{tone, i(n)}, VelkorAddress(0x1000) + VelkorAddress(0x200) * n, *jv1080VoiceToneWerk()});
  }
  return std::make_shared<const VelkorMultiPatchTrussWerk>(
      jvFamilySysexWerk().multiPatchWerk("Voice", std::move(map), {.start = voiceStart, .initURL = Rsrc::syx(initFile)}));
}

MultiBankWerkRef bankWerk(const MultiWerkRef& voice, std::string_view initFile) {
  return std::make_shared<const VelkorMultiBankTrussWerk>(
      jvFamilySysexWerk().multiBankWerk(*voice, 128, {.start = bankStart, .initURL = Rsrc::syx(initFile)}));
}

}  // namespace

const Parms& xp80VoiceCommonParms() {
  static const Parms list = jv1080VoiceCommonParms() << parmsFromRecords(xp80Added);
  return list;
}

const Parms& jv2080VoiceCommonParms() {
  static const Parms list = jv1080VoiceCommonParms() << parmsFromRecords(jv2080Added);
  return list;
}

SynthPathInts jvFxRandomize() {
  // A knob means what the effect type makes of it: each one the type uses gets a value of its
  // span under that type, the others keep the block's own random byte.
  const int t = static_cast<int>(randomUniform(static_cast<std::uint32_t>(jv1080EfxParams().size())));
  SynthPathInts out;
  out.set({fx, type}, t);
  // A type without a table contributes nothing but its number.
  if (const EfxParamsRef table = jv1080EfxParams(t)) {
    for (const auto& [n, p] : *table) out.set({fx, param, i(n)}, p.span.randomize());
  }
  return out;
}

// Keeps a random voice audible and centred: level is 127, pan 64 is the middle, and the effect
// output level is 90 plus a draw below 38, so 90 to 127. Clock source 0 is "Patch" and category 0
// is "None".
SynthPathInts jv1080CommonRandomize() {
  SynthPathInts fixed{
      {{level}, 127},         {{pan}, 64},           {{fx, out, assign}, 0}, {{fx, out, level}, 90 + static_cast<int>(randomUniform(38))},
      {{velo, range, on}, 0}, {{sp::clock, src}, 0}, {{category}, 0},
  };
  // The effect draw sets the type and the knobs, while the values above touch the effect's output,
  // so the merge has no path in conflict.
  fixed.merge(jvFxRandomize());
  return fixed;
}

const SingleWerkRef& jv1080VoiceCommonWerk() {
  static const SingleWerkRef werk = commonWerk(jv1080VoiceCommonParms(), 0x48, &jv1080CommonRandomize);
  return werk;
}

const SingleWerkRef& xp80VoiceCommonWerk() {
  // One byte more than the JV-1080 block, for the clock source at 0x48.
  static const SingleWerkRef werk = commonWerk(xp80VoiceCommonParms(), 0x49, &jv1080CommonRandomize);
  return werk;
}

// The length 0x4A covers the clock source at 0x48 and the category at 0x49.
const SingleWerkRef& jv2080VoiceCommonWerk() {
  // Every parameter drawn at random, its clock source and category too; the effect's knobs
  // inside what its type gives them.
  static const SingleWerkRef werk = commonWerk(jv2080VoiceCommonParms(), 0x4A, &jvFxRandomize);
  return werk;
}

const MultiWerkRef& jv1080VoiceWerk() {
  static const MultiWerkRef werk = voiceWerk(jv1080VoiceCommonWerk(), "jv1080-voice");
  return werk;
}

const MultiWerkRef& xp80VoiceWerk() {
  static const MultiWerkRef werk = voiceWerk(xp80VoiceCommonWerk(), "xp80-voice");
  return werk;
}

const MultiWerkRef& jv2080VoiceWerk() {
  static const MultiWerkRef werk = voiceWerk(jv2080VoiceCommonWerk(), "jv2080-voice");
  return werk;
}

const MultiBankWerkRef& jv1080VoiceBankWerk() {
  static const MultiBankWerkRef werk = bankWerk(jv1080VoiceWerk(), "jv1080-voice-bank");
  return werk;
}

// Their common messages are longer than the JV-1080's, so each variant's bank starts from a
// file of its own.
const MultiBankWerkRef& xp80VoiceBankWerk() {
  static const MultiBankWerkRef werk = bankWerk(xp80VoiceWerk(), "xp80-voice-bank");
  return werk;
}

const MultiBankWerkRef& jv2080VoiceBankWerk() {
  static const MultiBankWerkRef werk = bankWerk(jv2080VoiceWerk(), "jv2080-voice-bank");
  return werk;
}

}  // namespace Velkor::JV1080
