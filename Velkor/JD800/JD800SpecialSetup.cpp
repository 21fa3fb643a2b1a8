// The JD-800's special setup: a key map in which each of the 61 keys (notes 36-96) plays a
// tone of its own. A common block (equaliser, bend ranges) and one block per key, 5,378 bytes
// at 01 00 00 while edited, and one stored copy at 04 00 00.

#include <memory>
#include <string_view>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr int setupCommonSize = 10;
constexpr int keySize = 88;
constexpr int keyCount = 61;
/// The key's tone lies this far into its block, after the name and the key's own values.
constexpr int keyToneOffset = 16;

// The special setup's equaliser lists are its own: they end differently from the voice's.
constexpr std::string_view specialSetupLowFreqOptions[] = {"200", "400"};
constexpr std::string_view specialSetupMidFreqOptions[] = {"200",  "250", "315",  "400",   "500", "630", "800",  "1k",  "1.25k",
                                                           "1.6k", "2k",  "2.5k", "3.15k", "4k",  "5k",  "6.3k", "8kHz"};
constexpr std::string_view specialSetupMidQOptions[] = {"0.5", "1.0", "2.0", "4.0", "9.0"};
constexpr std::string_view specialSetupHighFreqOptions[] = {"4k", "8k"};
constexpr std::string_view muteGroups[] = {"OFF", "A", "B", "C", "D", "E", "F", "G", "H"};
constexpr std::string_view envModes[] = {"SUSTAIN", "NO SUSTAIN"};
constexpr std::string_view keyFxModes[] = {"DRY", "REV", "CHO+REV", "DLY+REV"};

static_assert(std::size(specialSetupMidFreqOptions) == 17);

constexpr SpanRecord eqGain = maxRecord(30, -15);

constexpr ParmRecord commonRecords[] = {
    {.path = {lo, freq}, .b = 0, .span = optsRecord(specialSetupLowFreqOptions)},
    {.path = {lo, gain}, .b = 1, .span = eqGain},
    {.path = {mid, freq}, .b = 2, .span = optsRecord(specialSetupMidFreqOptions)},
    {.path = {mid, q}, .b = 3, .span = optsRecord(specialSetupMidQOptions)},
    {.path = {mid, gain}, .b = 4, .span = eqGain},
    {.path = {hi, freq}, .b = 5, .span = optsRecord(specialSetupHighFreqOptions)},
    {.path = {hi, gain}, .b = 6, .span = eqGain},
    {.path = {bend, down}, .b = 7, .span = maxRecord(48)},
    {.path = {bend, up}, .b = 8, .span = maxRecord(12)},
    {.path = {aftertouch, bend}, .b = 9, .span = isoSRecord(&aftertouchBendIso, 26)},
};

// Bytes 0-9 are the name; byte 15 belongs to no parameter.
constexpr ParmRecord keyRecords[] = {
    {.path = {mute, group}, .b = 10, .span = optsRecord(muteGroups)},
    {.path = {env, mode}, .b = 11, .span = optsRecord(envModes)},
    {.path = {pan}, .b = 12, .span = maxRecord(60, -30)},
    {.path = {fx, mode}, .b = 13, .span = optsRecord(keyFxModes)},
    {.path = {fx, level}, .b = 14, .span = maxRecord(100)},
};

}  // namespace

const TextIso& aftertouchBendIso() {
  // The two lowest settings jump by an octave; from there on it is semitones around 14.
  static const TextIso iso = Miso::switcher<std::string>(
      {Miso::SwitcherCheck<std::string>::int_(0, "-36"), Miso::SwitcherCheck<std::string>::int_(1, "-24")},
      Miso::a(-14) >> Miso::str("%g"));
  return iso;
}

const Parms& specialSetupCommonParms() {
  static const Parms list = parmsFromRecords(commonRecords);
  return list;
}

const Parms& specialSetupKeyParms() {
  // The tone's packing of the wave number is relative to its byte, so it moves along.
  static const Parms list = parmsFromRecords(keyRecords) << Parms::offset(keyToneOffset, std::nullopt, voiceToneParms());
  return list;
}

const SingleWerkRef& specialSetupCommonWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Special Setup Common", specialSetupCommonParms(),
      {.size = VelkorAddress::fromInt(setupCommonSize), .start = VelkorAddress(0), .randomizer = Randomizer::none()}));
  return werk;
}

const SingleWerkRef& specialSetupKeyWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      sysexWerk().singlePatchWerk("Special Setup Key", specialSetupKeyParms(),
                                  {.size = VelkorAddress::fromInt(keySize),
                                   .start = VelkorAddress::fromInt(setupCommonSize),
                                   .name = NamePackIso::basic({0, 10}),
                                   .randomizer = Randomizer::none()}));
  return werk;
}

const BlockMap& specialSetupMap() {
  static const BlockMap map = [] {
    BlockMap entries{{{common}, VelkorAddress(0), *specialSetupCommonWerk()}};
    for (int n = 0; n < keyCount; ++n) {
      entries.push_back({{note, i(n)}, VelkorAddress::fromInt(setupCommonSize + keySize * n), *specialSetupKeyWerk()});
    }
    return entries;
  }();
  return map;
}

const ValidBundle& specialSetupValidBundle() {
  static const ValidBundle bundle = [] {
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : specialSetupMap()) trusses.push_back(entry.werk.truss());
    return MultiPatchTruss::fileDataCountBundle(trusses, {5598}, true);
  }();
  return bundle;
}

const MultiWerkRef& specialSetupWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(sysexWerk().compactMultiPatchWerk(
      "Special Setup", specialSetupMap(),
      {.start = VelkorAddress(0x10000), .initURL = Rsrc::syx("jd800-special-setup"),
       .sysexDataFn = compactSysexDataFn(specialSetupMap()), .valid = specialSetupValidBundle()}));
  return werk;
}

const ValidBundle& specialSetupBankValidBundle() {
  static const ValidBundle bundle = MultiBankTruss::fileDataCountBundle(*specialSetupWerk()->truss(), 1, {5598}, true);
  return bundle;
}

const MultiBankWerkRef& specialSetupBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(sysexWerk().compactMultiBankWerk(
      *specialSetupWerk(), 1,
      {.start = VelkorAddress(0x40000), .initURL = Rsrc::syx("jd800-special-setup-bank"), .valid = specialSetupBankValidBundle()}));
  return werk;
}

}  // namespace Velkor::JD800
