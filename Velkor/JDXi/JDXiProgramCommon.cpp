// The JD-Xi program's common block and the part block every part of a program shares, with the
// output and offset choices other program blocks use.

#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

constexpr std::string_view progVoiceFxKinds[] = {"Off", "Vocoder", "Auto-Pitch"};
constexpr std::string_view progVoiceFxParts[] = {"1", "2"};

// The pieces carry the block's own byte 17, so this address and the `.b` of the tempo record have
// to move together. Four nibbles are needed because the top value 30000 is 0x7530; 12000, or
// 0x2EE0, splits into 2, 14, 14 and 0.
constexpr auto progTempoPieces = VelkorMsbMultiPackIso::pieces<4>(VelkorAddress(17));

constexpr ParmRecord progCommonRecords[] = {
    {.path = {level}, .b = 16, .span = full},
    {.path = {tempo}, .b = 17, .span = rngRecord(500, 30000), .pack = splitRecord(progTempoPieces)},
    {.path = {voice, fx}, .b = 22, .span = optsRecord(progVoiceFxKinds)},
    {.path = {voice, fx, number}, .b = 28, .span = maxRecord(20, 1)},
    {.path = {voice, fx, part}, .b = 29, .span = optsRecord(progVoiceFxParts)},
    {.path = {auto_, note, on}, .b = 30, .span = onOff},
};
static_assert(std::size(progCommonRecords) == 6);

// Set when a part werk builds its list: these choices come with the part.
constexpr SpanRecord progPartChoicesLater = full;

// The time choices go on from 128, more than one seven-bit data byte holds, so the value takes two
// nibbles at bytes 17 and 18.
constexpr auto progPartPortaTimePieces = VelkorMsbMultiPackIso::pieces<2>(VelkorAddress(17));

// Six records carry the placeholder span: `poly`, `legato`, `bend`, `porta`, its time and the
// output. `jdxiPartParms` finds them by path, so a path changed here but not there would keep the
// full span. `coarse` shows its stored 16-112 as -48 to 48.
constexpr ParmRecord progPartHeadRecords[] = {
    {.path = {channel}, .b = 0, .span = maxRecord(15, 1)},
    {.path = {on}, .b = 1, .span = onOff},
    {.path = {bank, lo}, .b = 7, .span = full},
    {.path = {pgm}, .b = 8, .span = full},
    {.path = {level}, .b = 9, .span = full},
    {.path = {pan}, .b = 10, .span = panSpan},
    {.path = {coarse}, .b = 11, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 12, .span = fineTune},
    {.path = {poly}, .b = 13, .span = progPartChoicesLater},
    {.path = {legato}, .b = 14, .span = progPartChoicesLater},
    {.path = {bend}, .b = 15, .span = progPartChoicesLater},
    {.path = {porta}, .b = 16, .span = progPartChoicesLater},
    {.path = {porta, sp::time}, .b = 17, .span = progPartChoicesLater, .pack = splitRecord(progPartPortaTimePieces)},
    {.path = {cutoff}, .b = 19, .span = panSpan},
    {.path = {reson}, .b = 20, .span = panSpan},
    {.path = {attack}, .b = 21, .span = panSpan},
    {.path = {decay}, .b = 22, .span = panSpan},
    {.path = {release}, .b = 23, .span = panSpan},
    {.path = {vib, rate}, .b = 24, .span = panSpan},
    {.path = {vib, depth}, .b = 25, .span = panSpan},
    {.path = {vib, delay}, .b = 26, .span = panSpan},
    {.path = {octave, shift}, .b = 27, .span = octaves},
    {.path = {velo}, .b = 28, .span = bipolar},
    {.path = {velo, range, lo}, .b = 33, .span = rngRecord(1, 127)},
    {.path = {velo, range, hi}, .b = 34, .span = full},
    {.path = {velo, fade, lo}, .b = 35, .span = full},
    {.path = {velo, fade, hi}, .b = 36, .span = full},
    {.path = {mute}, .b = 37, .span = onOff},
    {.path = {delay}, .b = 43, .span = full},
    {.path = {reverb}, .b = 44, .span = full},
    {.path = {out, assign}, .b = 45, .span = progPartChoicesLater},
    {.path = {scale, type}, .b = 47, .span = full},
    {.path = {scale, key}, .b = 48, .span = full},
};
// These 33, the 12 scale notes and the 10 receive switches make up the 55 parameters of a part
// block.
static_assert(std::size(progPartHeadRecords) == 33);

// One note of the scale; the list of twelve moves it along.
constexpr ParmRecord progPartScaleTuneRecord[] = {{.b = 49, .span = panSpan}};

// Byte 61 follows directly on the last scale note, at 49 + 11 = 60.
constexpr ParmRecord progPartReceiveRecords[] = {
    {.path = {rcv, pgmChange}, .b = 61, .span = onOff},
    {.path = {rcv, bank, sp::select}, .b = 62, .span = onOff},
    {.path = {rcv, bend}, .b = 63, .span = onOff},
    {.path = {rcv, poly, key, pressure}, .b = 64, .span = onOff},
    {.path = {rcv, channel, pressure}, .b = 65, .span = onOff},
    {.path = {rcv, modWheel}, .b = 66, .span = onOff},
    {.path = {rcv, volume}, .b = 67, .span = onOff},
    {.path = {rcv, pan}, .b = 68, .span = onOff},
    {.path = {rcv, expression}, .b = 69, .span = onOff},
    {.path = {rcv, hold}, .b = 70, .span = onOff},
};
static_assert(std::size(progPartReceiveRecords) == 10);

// The range constructor makes each string explicitly, which is needed as a `string_view` does not
// turn into a `std::string` by itself.
std::vector<std::string> progPartTexts(std::span<const std::string_view> names) { return {names.begin(), names.end()}; }

/// 0 ... count − 1 as their decimal texts, then the extras.
ParmSpan progPartNumberedOptions(int count, std::span<const std::string_view> extras) {
  std::vector<std::string> texts;
  // A choice's place in the list is its stored value, so the numbers must come before the extras:
  // with a count of 25, "0" to "24" take 0-24 and the first extra takes 25.
  for (int k = 0; k < count; ++k) texts.push_back(std::to_string(k));
  texts.insert(texts.end(), extras.begin(), extras.end());
  return ParmSpan::opts(texts);
}

}  // namespace

const OptionMap& jdxiDrumOutAssignOptions() {
  static const OptionMap map = [] {
    // A copy, so that "Kit" stays out of the shared choices the other parts use.
    OptionMap out = jdxiOutAssignOptions();
    out.emplace(5, "Kit");
    return out;
  }();
  return map;
}

OptionMap jdxiOffsetOptions(std::span<const std::string_view> names) {
  OptionMap out;
  // Keys rise by one in list order: {"Single", "Pan"} becomes 32768 and 32769. An empty list gives
  // an empty map.
  int key = 32768;
  for (const auto name : names) out.emplace(key++, std::string(name));
  return out;
}

const SingleWerkRef& jdxiProgramCommonWerk() {
  static const SingleWerkRef werk = [] {
    const Parms parms = parmsFromRecords(progCommonRecords);
    // The vocal effect switch goes out a second time, on its own, after the whole block.
    const Parm voiceFx = parms.parms().at(SynthPath{voice, fx});
    // The parameter is captured by value because the function is handed to the werk and outlives
    // this initialiser, where a reference would dangle.
    auto send = [voiceFx](const Bytes& body, int deviceId, VelkorAddress address) {
      MidiMessages out{jdxiSysexWerk().sysexMsg(deviceId, address, body)};
      // This adds the message that takes a written program from 55 to 56; without it
      // `programWrittenSize` in JDXiProgram.cpp would no longer match what is written.
      for (auto& m : jdxiSysexWerk().paramSetData(body, deviceId, address, voiceFx)) out.push_back(std::move(m));
      return out;
    };
    // The size 0x24 is 36 bytes, with the name in bytes 0-11 and the first parameter at 16.
    return std::make_shared<const VelkorSinglePatchTrussWerk>(jdxiSysexWerk().singlePatchWerk(
        "Program Common", parms,
        {.size = VelkorAddress(0x24), .start = VelkorAddress(0), .name = NamePackIso::basic({0, 12}), .sysexDataFn = std::move(send)}));
  }();
  return werk;
}

Parms jdxiPartParms(bool drumFlag, std::span<const std::string_view> polyOptions, std::span<const std::string_view> legatoOptions,
                    std::span<const std::string_view> bendExtras, std::span<const std::string_view> portaOptions,
                    std::span<const std::string_view> portaTimeExtras) {
  // The list is built afresh on each call, so filling in one part's choices leaves the other parts
  // alone.
  Parms head = parmsFromRecords(progPartHeadRecords);
  // Whole paths are compared, so `porta` does not catch `porta/time` and the order of the branches
  // is free. Records that match no branch keep the span from the table.
  for (auto& p : head) {
    if (p.path == SynthPath{poly}) p.span = ParmSpan::opts(progPartTexts(polyOptions));
    else if (p.path == SynthPath{legato}) p.span = ParmSpan::opts(progPartTexts(legatoOptions));
    else if (p.path == SynthPath{bend}) p.span = progPartNumberedOptions(25, bendExtras);
    else if (p.path == SynthPath{porta}) p.span = ParmSpan::opts(progPartTexts(portaOptions));
    else if (p.path == SynthPath{porta, sp::time}) p.span = progPartNumberedOptions(128, portaTimeExtras);
    else if (p.path == SynthPath{out, assign}) p.span = ParmSpan::options(drumFlag ? jdxiDrumOutAssignOptions() : jdxiOutAssignOptions());
  }
  // The record has no path of its own; each of the twelve notes gets `scale/tune/n` and moves on
  // by one byte, so n = 0 is byte 49 and n = 11 is byte 60.
  const Parms scaleTune = Parms::prefix({scale, tune}, 12, VelkorAddress(1),
                                        [](int, VelkorAddress) { return parmsFromRecords(progPartScaleTuneRecord); });
  return head << scaleTune << parmsFromRecords(progPartReceiveRecords);
}

}  // namespace Velkor::JDXi
