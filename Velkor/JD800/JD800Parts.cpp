// The JD-800's multi mode: the mix of its five parts and the special part (one 34-byte block
// at 03 00 00), and the voice each part plays (a voice without its effects, 338 bytes).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

// These sizes give every offset in this file. A whole voice is 50 + 46 + 4 × 72 = 384 bytes, and a
// part voice, without the effects, is 50 + 288 = 338.
constexpr int commonSize = 50;
constexpr int fxSize = 46;
constexpr int toneSize = 72;
constexpr int voiceSize = commonSize + fxSize + 4 * toneSize;

// A name's position is the value stored for it, so "Mix" is 0 and "Dir" is 1. Reordering either
// list would change what existing data means.
constexpr std::string_view outs[] = {"Mix", "Dir"};
constexpr std::string_view fxModes[] = {"DRY", "REV", "CHO+REV", "DLY+REV"};

Parm byteParm(SynthPath path, int b, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

/// A block's bytes as its werk reads them.
Bytes block(const VelkorSinglePatchTrussWerk& werk, const Bytes& bytes) {
  // The bytes are wrapped in a message and read back by the block's own werk, so a block cut out
  // here is decoded just like one that arrived alone.
  return werk.truss()->fromMidiFn.call({werk.werk().dummySysex(bytes)});
}

/// A part voice is cut from its own image; but a whole voice (a voice file, say) has its
/// effects between the common block and the tones, and cut at the part voice's offsets would
/// put the effects into tone A and every tone 46 bytes off. Its effects are dropped instead.
MultiBody parsePartVoice(const MidiMessages& messages, const VelkorSysexTrussWerk& werk, const VelkorMultiPatchTrussWerk::Map& map) {
  std::vector<Bytes> rows;
  rows.reserve(messages.size());
  for (const auto& m : messages) rows.push_back(m.bytes());
  // The size is tested on the assembled image, not on the messages, because the same voice may
  // come in one message or in several slices.
  const auto image = VelkorWerkData::fromSysexData(rows, werk);
  // Only an image of exactly 384 bytes is treated as a whole voice. Every other size, including
  // the normal 338, goes to the default parser, which cuts at the offsets in the map.
  if (static_cast<int>(image.slab.size()) != voiceSize) {
    return VelkorMultiPatchTrussWerk::defaultParseCompactBodyData(messages, werk, map);
  }
  MultiBody body;
  body[{common}] = block(*voiceCommonWerk(), image.bytes(VelkorAddress(0), VelkorAddress::fromInt(commonSize)));
  for (int n = 0; n < 4; ++n) {
    // In a whole voice the tones start after the effects: tone 0 at 50 + 46 = 96 and tone 3 at
    // 312, ending at 384. Bytes 50-95 are never read, which is how the effects are dropped.
    body[{tone, i(n)}] = block(*voiceToneWerk(), image.bytes(VelkorAddress::fromInt(commonSize + fxSize + n * toneSize),
                                                              VelkorAddress::fromInt(toneSize)));
  }
  return body;
}

std::vector<std::shared_ptr<const SinglePatchTruss>> trussesOf(const BlockMap& map) {
  std::vector<std::shared_ptr<const SinglePatchTruss>> out;
  for (const auto& entry : map) out.push_back(entry.werk.truss());
  return out;
}

}  // namespace

// Stored 0-15 show as "1" to "16", and "Off" comes last as 16. The editor's channelClamp relies on
// "Off" being the only value above 15.
const OptionMap& partChannelOptions() {
  static const OptionMap map = [] {
    std::vector<std::string> texts;
    for (int k = 0; k < 16; ++k) texts.push_back(std::to_string(k + 1));
    texts.emplace_back("Off");
    return ParmSpan::makeOptions(texts);
  }();
  return map;
}

// Pan is stored as 0-60 and shown with an offset of -30, so stored 30 reads as 0, the centre.
const Parms& partParms() {
  static const Parms list{
      byteParm({level}, 0, ParmSpan::max(100)),
      byteParm({pan}, 1, ParmSpan::max(60, -30)),
      byteParm({channel}, 2, ParmSpan::options(partChannelOptions())),
      byteParm({out}, 3, ParmSpan::options(jd800MakeOptions(outs))),
      byteParm({fx, mode}, 4, ParmSpan::options(jd800MakeOptions(fxModes))),
      byteParm({fx, level}, 5, ParmSpan::max(100)),
  };
  return list;
}

// With no pan byte, channel and out each sit one byte earlier than in a normal part. The two lists
// therefore cannot be exchanged, even though the paths match.
const Parms& specialPartParms() {
  static const Parms list{
      byteParm({level}, 0, ParmSpan::max(100)),
      byteParm({channel}, 1, ParmSpan::options(partChannelOptions())),
      byteParm({out}, 2, ParmSpan::options(jd800MakeOptions(outs))),
  };
  return list;
}

// The start of 0 is only a placeholder within the block, since partsMap gives each of the five
// parts its own offset.
const SingleWerkRef& partWerk() {
  // The mix is the user's: randomizing leaves it as it is.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Part", partParms(), {.size = VelkorAddress(0x06), .start = VelkorAddress(0), .randomizer = Randomizer::none()}));
  return werk;
}

const SingleWerkRef& specialPartWerk() {
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(sysexWerk().singlePatchWerk(
      "Special Part", specialPartParms(), {.size = VelkorAddress(0x04), .start = VelkorAddress(0x1E), .randomizer = Randomizer::none()}));
  return werk;
}

const BlockMap& partsMap() {
  static const BlockMap map = [] {
    BlockMap out;
    // The offsets are 0, 6, 12, 18 and 24, so the fifth part ends at 30, which is 1E, where the
    // special part begins.
    for (int n = 0; n < 5; ++n) out.push_back({{part, i(n)}, VelkorAddress::fromInt(6 * n), *partWerk()});
    out.push_back({{part, i(5)}, VelkorAddress(0x1E), *specialPartWerk()});
    return out;
  }();
  return map;
}

const ValidBundle& partsValidBundle() {
  // A message adds 10 bytes around its data. All 34 bytes in one message make 44, while one
  // message per part makes 5 × 16 + 14 = 94.
  static const ValidBundle bundle = MultiPatchTruss::fileDataCountBundle(trussesOf(partsMap()), {44}, true);
  return bundle;
}

const MultiWerkRef& partsWerk() {
  // The same map drives both the layout and the sending. At 34 bytes the block is below the slice
  // size, so it leaves as a single message.
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(sysexWerk().compactMultiPatchWerk(
      "Parts", partsMap(),
      {.start = VelkorAddress(0x30000), .initURL = Rsrc::syx("jd800-parts"), .sysexDataFn = compactSysexDataFn(partsMap()),
       .valid = partsValidBundle()}));
  return werk;
}

const BlockMap& voicePartMap() {
  static const BlockMap map = [] {
    BlockMap out{{{common}, VelkorAddress(0), *voiceCommonWerk()}};
    // The tones follow the common block directly, at 50, 122, 194 and 266. These offsets do not
    // fit a whole voice, whose first tone is at 96.
    for (int n = 0; n < 4; ++n) out.push_back({{tone, i(n)}, VelkorAddress::fromInt(commonSize + n * toneSize), *voiceToneWerk()});
    return out;
  }();
  return map;
}

const ValidBundle& voicePartValidBundle() {
  // The 338 bytes go out as slices of 256 and 82, which with 10 bytes of framing each make 358.
  // The sizes 404 and 394 belong to a whole voice and are accepted because parsePartVoice can take
  // one.
  static const ValidBundle bundle = MultiPatchTruss::fileDataCountBundle(trussesOf(voicePartMap()), {358, 404, 394}, true);
  return bundle;
}

const MultiWerkRef& voicePartWerk() {
  // The werk is built directly so that it can be given its own parser. Reading accepts more than
  // sending produces: a whole voice may come in, but the message function uses voicePartMap and
  // sends only the common block and the tones.
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(
      sysexWerk(), "Voice Part", voicePartMap(),
      VelkorMultiPatchTrussWerk::Options{.start = VelkorAddress(0x1000),
                                         .initURL = Rsrc::syx("jd800-voice"),
                                         .parseBodyFn = &parsePartVoice,
                                         .sysexDataFn = compactSysexDataFn(voicePartMap()),
                                         .validBundle = voicePartValidBundle()});
  return werk;
}

}  // namespace Velkor::JD800
