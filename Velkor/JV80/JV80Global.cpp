// The JV-80 and JV-880 system settings: one block at the start of the address space. The
// JV-880 block is the JV-80 block with its output mode, rhythm edit key and scale tunes after
// it, so both read the first 33 bytes the same way.

#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "Velkor/JV80/JV80.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JV80 {
namespace {

using namespace zv;
using namespace zv::sp;

// The texts carry no numbers, so a text's place in its array is its value: a stored 1 in the mode
// byte reads Patch. Reordering them changes what stored bytes mean.
constexpr std::string_view modes[] = {"Performance", "Patch"};
constexpr std::string_view polarities[] = {"Standard", "Reverse"};
constexpr std::string_view pedalModes[] = {"Off", "Int", "MIDI", "Int+MIDI"};
constexpr std::string_view outModes[] = {"Out2", "Out4"};
constexpr std::string_view rhythmEditKeys[] = {"MIDI & Int", "Int"};

constexpr SpanRecord onOff = maxRecord(1);
constexpr SpanRecord polaritySpan = optsRecord(polarities);
constexpr SpanRecord pedalModeSpan = optsRecord(pedalModes);

// Offsets 0x09, 0x0C and 0x0E are left free here; jv80Globals() fills them and adds 0x1F and 0x20.
// The last argument of a span shifts what is shown, not what is stored: a key transpose of 28 to
// 100 reads -36 to +36, and a patch channel of 0 reads 1.
constexpr ParmRecord globals[] = {
    {.path = {mode}, .b = 0x00, .span = optsRecord(modes)},
    {.path = {tune}, .b = 0x01, .span = rngRecord(1, 127, -64)},
    {.path = {key, transpose}, .b = 0x02, .span = rngRecord(28, 100, -64)},
    {.path = {transpose}, .b = 0x03, .span = onOff},
    {.path = {reverb}, .b = 0x04, .span = onOff},
    {.path = {chorus}, .b = 0x05, .span = onOff},
    {.path = {hold, polarity}, .b = 0x06, .span = polaritySpan},
    {.path = {pedal, i(0), polarity}, .b = 0x07, .span = polaritySpan},
    {.path = {pedal, i(0), mode}, .b = 0x08, .span = pedalModeSpan},
    {.path = {pedal, i(1), polarity}, .b = 0x0A, .span = polaritySpan},
    {.path = {pedal, i(1), mode}, .b = 0x0B, .span = pedalModeSpan},
    {.path = {ctrl, mode}, .b = 0x0D, .span = pedalModeSpan},
    {.path = {aftertouch, threshold}, .b = 0x0F},
    {.path = {rcv, volume}, .b = 0x10, .span = onOff},
    {.path = {rcv, ctrl, change}, .b = 0x11, .span = onOff},
    {.path = {rcv, aftertouch}, .b = 0x12, .span = onOff},
    {.path = {rcv, mod}, .b = 0x13, .span = onOff},
    {.path = {rcv, bend}, .b = 0x14, .span = onOff},
    {.path = {rcv, pgmChange}, .b = 0x15, .span = onOff},
    {.path = {rcv, bank, sp::select}, .b = 0x16, .span = onOff},
    {.path = {sp::send, volume}, .b = 0x17, .span = onOff},
    {.path = {sp::send, ctrl, change}, .b = 0x18, .span = onOff},
    {.path = {sp::send, aftertouch}, .b = 0x19, .span = onOff},
    {.path = {sp::send, mod}, .b = 0x1A, .span = onOff},
    {.path = {sp::send, bend}, .b = 0x1B, .span = onOff},
    {.path = {sp::send, pgmChange}, .b = 0x1C, .span = onOff},
    {.path = {sp::send, bank, sp::select}, .b = 0x1D, .span = onOff},
    {.path = {patch, channel}, .b = 0x1E, .span = maxRecord(15, 1)},
};

// Starts at 0x21, right after the JV-80's last parameter at 0x20, so appending these moves nothing
// in the shared part.
constexpr ParmRecord jv880Added[] = {
    {.path = {out, mode}, .b = 0x21, .span = optsRecord(outModes)},
    {.path = {rhythm, edit, key}, .b = 0x22, .span = optsRecord(rhythmEditKeys)},
    {.path = {scale, tune}, .b = 0x23, .span = onOff},
};

// Both ends count: numbered(1, 16) gives sixteen texts. A from above to gives an empty list.
std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> out;
  for (int k = from; k <= to; ++k) out.push_back(std::to_string(k));
  return out;
}

// The control channel: "1" ... "16", then "Off".
OptionMap ctrlChannelOptions() {
  // Channel n lands at position n - 1 and Off at 16. jv80TxChannelOptions() puts its words first
  // instead, so the two maps can't stand in for each other.
  std::vector<std::string> texts = numbered(1, 16);
  texts.emplace_back("Off");
  return ParmSpan::makeOptions(texts);
}

// For options built at run time, where the constexpr records take fixed arrays; b is the
// parameter's offset in the block.
Parm withOptions(SynthPath path, int b, const OptionMap& map) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(map));
}

// The parameters of the list in address order: the assigns and the channels whose options are
// generated go between the records.
Parms jv80Globals() {
  const Parms fixed = parmsFromRecords(globals);
  Parms out;
  // Each insertion hangs on the record before it: 0x09 goes in once 0x08 has been copied. If the
  // record at 0x08, 0x0B or 0x0D changed its offset, its assign would drop out without an error.
  // The 28 records and five additions fill 0x00 to 0x20 without a gap, the 33 bytes that
  // jv80GlobalWerk() declares.
  for (const auto& p : fixed) {
    out.push_back(p);
    if (p.b == 0x08) out.push_back(withOptions({pedal, i(0), assign}, 0x09, jv80ControlAssignOptions()));
    if (p.b == 0x0B) out.push_back(withOptions({pedal, i(1), assign}, 0x0C, jv80ControlAssignOptions()));
    if (p.b == 0x0D) out.push_back(withOptions({ctrl, assign}, 0x0E, jv80ControlAssignOptions()));
  }
  out.push_back(withOptions({patch, sp::send, channel}, 0x1F, jv80TxChannelOptions()));
  out.push_back(withOptions({ctrl, channel}, 0x20, ctrlChannelOptions()));
  return out;
}

}  // namespace

// Five words come first, so CC n sits at position n + 5: CC0 at 5, CC7 at 12 and CC95 at 100.
const OptionMap& jv80ControlAssignOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts{"Aftertouch", "Bend Up", "Bend Down", "Pgm Up", "Pgm Down"};
    for (int c = 0; c <= 95; ++c) texts.push_back("CC" + std::to_string(c));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// Rx Ch is 0 and Off is 1, so channel n sits at n + 1: channel 1 at 2, channel 16 at 17.
const OptionMap& jv80TxChannelOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts{"Rx Ch", "Off"};
    for (auto& t : numbered(1, 16)) texts.push_back(std::move(t));
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// The one parameter has an empty path, since Parms::prefix supplies the path and steps the offset
// for each note. With the shift of -64 a stored 64 reads 0.
Parms jv880ScaleTuneParm(int offset) {
  return {Parm::make(std::nullopt, {}, offset, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::rng(std::nullopt, -64))};
}

const Parms& jv80GlobalParms() {
  static const Parms list = jv80Globals();
  return list;
}

const Parms& jv880GlobalParms() {
  static const Parms list = [] {
    Parms out = jv80GlobalParms() << parmsFromRecords(jv880Added);
    // Part k's twelve notes from 00 24 + k × 00 0C; the patch's from 01 04. Past byte 127 the
    // offsets carry into the next address digit.
    const Parms partNotes = Parms::prefix({note}, 12, VelkorAddress(1), jv880ScaleTuneParm(0x24));
    // Part 7 starts at 36 + 7 × 12 = 120, so its first eight notes end at byte 127 and its last
    // four take 01 00 to 01 03.
    out = std::move(out) << Parms::prefix({scale, tune}, 8, VelkorAddress(0x0C), partNotes);
    // 0x104 is the address 01 04, that is 128 + 4 = 132, the byte after part 7's last note.
    out = std::move(out) << Parms::prefix({scale, tune, patch, note}, 12, VelkorAddress(1), jv880ScaleTuneParm(0x104));
    return out;
  }();
  return list;
}

const SingleWerkRef& jv80GlobalWerk() {
  // The JV-880's file serves both: its first 33 bytes are a JV-80 block.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jv80SysexWerk().singlePatchWerk(
      "Global", jv80GlobalParms(), {.size = VelkorAddress(0x21), .start = VelkorAddress(0), .initURL = Rsrc::syx("jv880-global")}));
  return werk;
}

// The size is an address as well: 01 10 means 128 + 16 = 144 bytes, which is 36 before the scale
// tunes, 96 for the parts and 12 for the patch.
const SingleWerkRef& jv880GlobalWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(jv80SysexWerk().singlePatchWerk(
      "Global", jv880GlobalParms(), {.size = VelkorAddress(0x110), .start = VelkorAddress(0), .initURL = Rsrc::syx("jv880-global")}));
  return werk;
}

}  // namespace Velkor::JV80
