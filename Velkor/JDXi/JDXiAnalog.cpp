// The JD-Xi analog synth tone: one common block holding the whole voice, the block it carries
// unread, and the bank of 128 tones.

#include <iterator>
#include <memory>
#include <string_view>

#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiRecords.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/ValidBundle.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// Used for the number of slots, the messages in a dump and both bank sizes, which keeps them in
// step.
constexpr int analogBankSlots = 128;

// Shorter names than the digital partial's LFO shows.
constexpr std::string_view analogLfoShapes[] = {"Tri", "Sin", "Saw", "Square", "S&H", "Random"};
// The order differs from the LFO shapes above: "Saw" is first here but third there, so the two
// lists cannot stand in for each other.
constexpr std::string_view analogOscWaves[] = {"Saw", "Tri", "Square"};
constexpr std::string_view analogSubOscTypes[] = {"Off", "Oct -1", "Oct -2"};

// The name takes the first 12 bytes, 0x00 to 0x0B, and the records run from 0x0D to 0x3B. Bytes
// 0x0C, 0x37 and 0x3C to 0x3F have no record, so the addresses are not continuous and cannot be
// worked out from a record's place in the table.
constexpr ParmRecord analogCommonRecords[] = {
    {.path = {lfo, shape}, .b = 0x0D, .span = optsRecord(analogLfoShapes)},
    {.path = {lfo, rate}, .b = 0x0E, .span = full},
    {.path = {lfo, fade}, .b = 0x0F, .span = full},
    {.path = {lfo, tempo, sp::sync}, .b = 0x10, .span = onOff},
    {.path = {lfo, sp::sync, note}, .b = 0x11, .span = optsRecord(syncNotes)},
    {.path = {lfo, pitch, depth}, .b = 0x12, .span = bipolar},
    {.path = {lfo, filter, depth}, .b = 0x13, .span = bipolar},
    {.path = {lfo, amp, depth}, .b = 0x14, .span = bipolar},
    {.path = {lfo, key, sp::sync}, .b = 0x15, .span = onOff},
    {.path = {osc, wave}, .b = 0x16, .span = optsRecord(analogOscWaves)},
    {.path = {coarse}, .b = 0x17, .span = coarseTune},
    {.path = {fine}, .b = 0x18, .span = fineTune},
    {.path = {pw}, .b = 0x19, .span = full},
    {.path = {pw, mod, depth}, .b = 0x1A, .span = full},
    {.path = {pitch, env, velo}, .b = 0x1B, .span = bipolar},
    {.path = {pitch, env, attack}, .b = 0x1C, .span = full},
    {.path = {pitch, env, decay}, .b = 0x1D, .span = full},
    {.path = {pitch, env, depth}, .b = 0x1E, .span = bipolar},
    {.path = {sub, osc, type}, .b = 0x1F, .span = optsRecord(analogSubOscTypes)},
    {.path = {filter, on}, .b = 0x20, .span = onOff},
    {.path = {cutoff}, .b = 0x21, .span = full},
    {.path = {filter, key, trk}, .b = 0x22, .span = keyFollow},
    {.path = {reson}, .b = 0x23, .span = full},
    {.path = {filter, env, velo}, .b = 0x24, .span = bipolar},
    {.path = {filter, env, attack}, .b = 0x25, .span = full},
    {.path = {filter, env, decay}, .b = 0x26, .span = full},
    {.path = {filter, env, sustain}, .b = 0x27, .span = full},
    {.path = {filter, env, release}, .b = 0x28, .span = full},
    {.path = {filter, env, depth}, .b = 0x29, .span = bipolar},
    {.path = {amp, level}, .b = 0x2A, .span = full},
    {.path = {amp, key, trk}, .b = 0x2B, .span = keyFollow},
    {.path = {amp, velo}, .b = 0x2C, .span = bipolar},
    {.path = {amp, env, attack}, .b = 0x2D, .span = full},
    {.path = {amp, env, decay}, .b = 0x2E, .span = full},
    {.path = {amp, env, sustain}, .b = 0x2F, .span = full},
    {.path = {amp, env, release}, .b = 0x30, .span = full},
    {.path = {porta}, .b = 0x31, .span = onOff},
    {.path = {porta, sp::time}, .b = 0x32, .span = full},
    {.path = {legato}, .b = 0x33, .span = onOff},
    {.path = {octave, shift}, .b = 0x34, .span = octaves},
    {.path = {bend, up}, .b = 0x35, .span = bendRange},
    {.path = {bend, down}, .b = 0x36, .span = bendRange},
    {.path = {lfo, pitch, mod}, .b = 0x38, .span = bipolar},
    {.path = {lfo, filter, mod}, .b = 0x39, .span = bipolar},
    {.path = {lfo, amp, mod}, .b = 0x3A, .span = bipolar},
    {.path = {lfo, rate, mod}, .b = 0x3B, .span = bipolar},
};
// From 0x0D to 0x3B there are 47 bytes, less the one at 0x37. A record dropped or added by
// accident stops the build here.
static_assert(std::size(analogCommonRecords) == 46);

}  // namespace

const Parms& jdxiAnalogCommonParms() {
  // The records are turned into the runtime list on the first call; later calls return that same
  // list by reference.
  static const Parms list = parmsFromRecords(analogCommonRecords);
  return list;
}

const SingleWerkRef& jdxiAnalogCommonWerk() {
  // 0x40 is 64 bytes, four more than the last record at 0x3B needs. The final argument makes the
  // first 12 bytes the name.
  static const SingleWerkRef werk = jdxiBlockWerk("Analog Common", jdxiAnalogCommonParms(), VelkorAddress(0x40), VelkorAddress(0), true);
  return werk;
}

const SingleWerkRef& jdxiAnalogExtraWerk() {
  // Sizes and addresses count in seven-bit bytes, so 0x111 is 01 11, or 128 + 17 = 145 bytes, and
  // 0x200 is 02 00. The empty parameter list means the bytes are carried without being described,
  // and the block gives no name.
  static const SingleWerkRef werk = jdxiBlockWerk("Analog Extra", Parms{}, VelkorAddress(0x111), VelkorAddress(0x200), false);
  return werk;
}

const MultiWerkRef& jdxiAnalogWerk() {
  // The lambda is called on the spot, so its several steps run once, as part of setting up the
  // static.
  static const MultiWerkRef werk = [] {
    // The instrument sends the common block alone; the block we carry unread then stays initial.
    const int fileSize = jdxiAnalogCommonWerk()->truss()->fileDataCount() + jdxiAnalogExtraWerk()->truss()->fileDataCount();
    // Accepts two forms. Our own file has both blocks with 14 bytes of framing around each: 78 +
    // 159 = 237 bytes. The instrument's is one message of 78 bytes, the common block alone.
    ValidBundle valid = jdxiFileOrDump(ValidBundle::size(fileSize), jdxiAnalogDumpSize, 1, {jdxiAnalogDumpSize});
    // The offsets in the map repeat the starts given to the two blocks and are added to the tone's
    // own start, so the extra block is sent to 19 42 02 00.
    return std::make_shared<const VelkorMultiPatchTrussWerk>(jdxiSysexWerk().multiPatchWerk(
        "Analog", {{{common}, VelkorAddress(0x0000), *jdxiAnalogCommonWerk()}, {{extra}, VelkorAddress(0x0200), *jdxiAnalogExtraWerk()}},
        {.start = VelkorAddress(0x19420000), .initURL = Rsrc::syx("jdxi-analog"), .valid = std::move(valid)}));
  }();
  return werk;
}

const MultiBankWerkRef& jdxiAnalogBankWerk() {
  // Our own bank file is 128 × 237 = 30336 bytes; the instrument's dump is 128 messages of 78, or
  // 9984 bytes. Taking the first size from the tone's werk keeps it right if a block changes,
  // while the dump size is a constant that has to be kept up by hand.
  static const MultiBankWerkRef werk = [] {
    // A bank the instrument sends holds its tones as it sends one alone.
    ValidBundle valid = jdxiFileOrDump(ValidBundle::size(analogBankSlots * jdxiAnalogWerk()->truss()->fileDataCount()),
                                       analogBankSlots * jdxiAnalogDumpSize, analogBankSlots, {jdxiAnalogDumpSize});
    // The slot number goes in the second address byte, so tone 5 is at 70 05 00 00. The last slot,
    // 127, is 7F, the highest a seven-bit address byte can hold.
    return std::make_shared<const VelkorMultiBankTrussWerk>(jdxiSysexWerk().multiBankWerk(
        *jdxiAnalogWerk(), analogBankSlots,
        {.start = VelkorAddress(0x70000000), .initURL = Rsrc::syx("jdxi-analog-bank"), .valid = std::move(valid)}));
  }();
  return werk;
}

}  // namespace Velkor::JDXi
