// The JD-Xi digital synth tone: its common and modify blocks, the block it carries unread, the
// whole tone of six blocks and the bank of 128 tones.

#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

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

// The ring modulator's switch stores 2 for on; 1 has no meaning.
constexpr OptionRecord ringModStates[] = {{0, "Off"}, {2, "On"}};
// The stored numbers have gaps, so each text is paired with its own number: Bass is stored as 21,
// although it stands at place 2 in the list.
constexpr OptionRecord toneCategories[] = {{0, "None"}, {9, "Key"}, {21, "Bass"}, {26, "Brass"}, {34, "Lead"}, {36, "Str/Pad"}, {39, "FX/Other"}, {40, "Seq"}};
constexpr std::string_view unisonSizes[] = {"2", "4", "6", "8"};
constexpr std::string_view envLoopModes[] = {"Off", "Free Run", "Tempo Sync"};

// One message each for the common block, the three partials and the modify block. The tone's map
// has a sixth block, extra, so this number is not the size of the map.
constexpr int digitalDumpMessages = 5;
// The bank's slot count and its size checks share this number. A bank dump is counted as 128 x 5 =
// 640 messages.
constexpr int digitalBankSlots = 128;

// Its names are set when the list is built: the category list is shared.
constexpr SpanRecord categoryLater = maxRecord(40);

// Each b is an offset from the start of the common block, which is 0x40 long, so a record must
// stay below that. Bytes without a record, such as 0x00 to 0x0B, 0x18 and 0x33, still take up
// room: b, not the place in the table, decides which byte is used.
constexpr ParmRecord digitalCommonRecords[] = {
    {.path = {tone, level}, .b = 0x0C, .span = full},
    {.path = {porta}, .b = 0x12, .span = onOff},
    {.path = {porta, sp::time}, .b = 0x13, .span = full},
    {.path = {mono}, .b = 0x14, .span = onOff},
    {.path = {octave, shift}, .b = 0x15, .span = octaves},
    {.path = {bend, up}, .b = 0x16, .span = bendRange},
    {.path = {bend, down}, .b = 0x17, .span = bendRange},
    {.path = {partial, i(0), on}, .b = 0x19, .span = onOff},
    {.path = {partial, i(0), sp::select}, .b = 0x1A, .span = onOff},
    {.path = {partial, i(1), on}, .b = 0x1B, .span = onOff},
    {.path = {partial, i(1), sp::select}, .b = 0x1C, .span = onOff},
    {.path = {partial, i(2), on}, .b = 0x1D, .span = onOff},
    {.path = {partial, i(2), sp::select}, .b = 0x1E, .span = onOff},
    {.path = {ringMod}, .b = 0x1F, .span = optsRecord(ringModStates)},
    {.path = {unison}, .b = 0x2E, .span = onOff},
    {.path = {porta, legato}, .b = 0x31, .span = onOff},
    {.path = {legato}, .b = 0x32, .span = onOff},
    {.path = {analogFeel}, .b = 0x34, .span = full},
    {.path = {wave, shape}, .b = 0x35, .span = full},
    {.path = {category}, .b = 0x36, .span = categoryLater},
    {.path = {unison, number}, .b = 0x3C, .span = optsRecord(unisonSizes)},
};
static_assert(std::size(digitalCommonRecords) == 21);

// The records cover bytes 1 to 6 of a block that is 0x25, or 37 bytes, long. Byte 0 and those from
// 7 up have no parameter but count towards the size.
constexpr ParmRecord digitalModifyRecords[] = {
    {.path = {attack, interval, sens}, .b = 0x01, .span = full},
    {.path = {release, interval, sens}, .b = 0x02, .span = full},
    {.path = {porta, interval, sens}, .b = 0x03, .span = full},
    {.path = {env, loop, mode}, .b = 0x04, .span = optsRecord(envLoopModes)},
    {.path = {env, loop, sp::sync, note}, .b = 0x05, .span = optsRecord(syncNotes)},
    {.path = {chromatic, porta}, .b = 0x06, .span = onOff},
};
static_assert(std::size(digitalModifyRecords) == 6);

}  // namespace

const OptionMap& jdxiToneCategoryOptions() {
  static const OptionMap map = optsRecord(toneCategories).span().options();
  return map;
}

const Parms& jdxiDigitalCommonParms() {
  // The static is set from the lambda's finished result, so no caller can see the list while
  // category still has its placeholder range of 0 to 40.
  static const Parms list = [] {
    Parms out = parmsFromRecords(digitalCommonRecords);
    for (auto& p : out) {
      // The whole path must match, so just the one-item category path is changed. It then offers
      // the eight numbers of the shared map in place of a plain range.
      if (p.path == SynthPath{category}) p.span = ParmSpan::options(jdxiToneCategoryOptions());
    }
    return out;
  }();
  return list;
}

const Parms& jdxiDigitalModifyParms() {
  static const Parms list = parmsFromRecords(digitalModifyRecords);
  return list;
}

const SingleWerkRef& jdxiDigitalCommonWerk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Digital Common", jdxiDigitalCommonParms(), VelkorAddress(0x40), VelkorAddress(0), true);
  return werk;
}

const SingleWerkRef& jdxiDigitalExtraWerk() {
  // 0x111 is two address digits: 145 bytes.
  static const SingleWerkRef werk = jdxiBlockWerk("Digital Extra", Parms{}, VelkorAddress(0x111), VelkorAddress(0x200), false);
  return werk;
}

const SingleWerkRef& jdxiDigitalPartialWerk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Digital Partial", jdxiDigitalPartialParms(), VelkorAddress(0x3D), VelkorAddress(0x2000), false);
  return werk;
}

const SingleWerkRef& jdxiDigitalModifyWerk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Digital Modify", jdxiDigitalModifyParms(), VelkorAddress(0x25), VelkorAddress(0x5000), false);
  return werk;
}

const MultiWerkRef& jdxiDigitalWerk() {
  static const MultiWerkRef werk = [] {
    VelkorMultiPatchTrussWerk::Map map{
        {{common}, VelkorAddress(0x0000), *jdxiDigitalCommonWerk()},
        {{extra}, VelkorAddress(0x0200), *jdxiDigitalExtraWerk()},
    };
    // Partials lie one step of the second-lowest digit apart, at 0x2000, 0x2100 and 0x2200. A step
    // covers 128 bytes, so the 61 bytes of a partial fit.
    for (int n = 0; n < 3; ++n) map.push_back({{partial, i(n)}, VelkorAddress(0x2000) + VelkorAddress(0x100) * n, *jdxiDigitalPartialWerk()});
    map.push_back({{mod}, VelkorAddress(0x5000), *jdxiDigitalModifyWerk()});
    std::vector<std::shared_ptr<const SinglePatchTruss>> blocks;
    // The trusses are gathered before the map is moved into the werk below, after which its
    // entries can't be relied on. They keep the map's order: common, extra, the partials, modify.
    for (const auto& entry : map) blocks.push_back(entry.werk.truss());
    // The instrument sends a tone without the block we carry unread; that block then stays
    // initial.
    ValidBundle valid = jdxiFileOrDump(MultiPatchTruss::fileDataCountBundle(blocks, {}, true), jdxiDigitalDumpSize, digitalDumpMessages,
                                       {78, 75, 51});
    return std::make_shared<const VelkorMultiPatchTrussWerk>(jdxiSysexWerk().multiPatchWerk(
        "Digital", std::move(map), {.start = VelkorAddress(0x19010000), .initURL = Rsrc::syx("jdxi-digital"), .valid = std::move(valid)}));
  }();
  return werk;
}

const MultiBankWerkRef& jdxiDigitalBankWerk() {
  // Asking for the tone's werk builds it if that has not happened yet, so callers need no set
  // order. The tone must not call the bank in turn, or setting up the statics would recurse.
  static const MultiBankWerkRef werk = [] {
    // A bank the instrument sends holds its tones as it sends one alone.
    ValidBundle valid = jdxiFileOrDump(ValidBundle::size(digitalBankSlots * jdxiDigitalWerk()->truss()->fileDataCount()),
                                       digitalBankSlots * jdxiDigitalDumpSize, digitalBankSlots * digitalDumpMessages, {78, 75, 51});
    return std::make_shared<const VelkorMultiBankTrussWerk>(jdxiSysexWerk().multiBankWerk(
        *jdxiDigitalWerk(), digitalBankSlots,
        {.start = VelkorAddress(0x60000000), .initURL = Rsrc::syx("jdxi-digital-bank"), .valid = std::move(valid)}));
  }();
  return werk;
}

}  // namespace Velkor::JDXi
