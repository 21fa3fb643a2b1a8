// The JD-800 voice: common, effects and four tones end to end over 384 bytes, sent and read
// as one image; and the instrument's bank of 64 voices.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace Velkor::JD800 {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr int commonSize = 50;
constexpr int toneSize = 72;
constexpr int voiceSize = 384;
/// A part voice is a voice without its effects: common and four tones, back to back.
constexpr int partVoiceSize = commonSize + 4 * toneSize;

constexpr VelkorAddress voiceStart(0);
constexpr VelkorAddress bankStart(0x050000);

/// A block's bytes as its werk reads them.
Bytes block(const VelkorSinglePatchTrussWerk& werk, const Bytes& bytes) {
  return werk.truss()->fromMidiFn.call({werk.werk().dummySysex(bytes)});
}

/// The effects of the initial voice, for images that carry none.
const Bytes& initialFX() {
  static const Bytes fx = [] {
    const auto& werk = *voiceFXWerk();
    const auto file = Rsrc::find("jd800-voice", "syx");
    if (!file) return werk.truss()->core.initBodyData;
    const auto image = VelkorWerkData::fromData(*file, sysexWerk());
    return block(werk, image.bytes(VelkorAddress(0x32), werk.size()));
  }();
  return fx;
}

/// A voice image is cut at the map's offsets. A part voice's image is shorter and has no
/// effects: its tones follow the common block directly, so cut at the offsets they would get
/// its tones wrong by the effects' 46 bytes.
MultiBody parseVoice(const MidiMessages& messages, const VelkorSysexTrussWerk& werk, const VelkorMultiPatchTrussWerk::Map& map) {
  std::vector<Bytes> rows;
  rows.reserve(messages.size());
  for (const auto& m : messages) rows.push_back(m.bytes());
  const auto image = VelkorWerkData::fromSysexData(rows, werk);
  if (static_cast<int>(image.slab.size()) != partVoiceSize) {
    return VelkorMultiPatchTrussWerk::defaultParseCompactBodyData(messages, werk, map);
  }
  MultiBody body;
  body[{common}] = block(*voiceCommonWerk(), image.bytes(VelkorAddress(0), VelkorAddress::fromInt(commonSize)));
  body[{fx}] = initialFX();
  for (int n = 0; n < 4; ++n) {
    body[{tone, i(n)}] = block(*voiceToneWerk(), image.bytes(VelkorAddress::fromInt(commonSize + n * toneSize),
                                                              VelkorAddress::fromInt(toneSize)));
  }
  return body;
}

}  // namespace

const BlockMap& voiceMap() {
  static const BlockMap map = [] {
    BlockMap out{
        {{common}, VelkorAddress(0), *voiceCommonWerk()},
        {{fx}, VelkorAddress(0x32), *voiceFXWerk()},
    };
    for (int n = 0; n < 4; ++n) out.push_back({{tone, i(n)}, VelkorAddress(0x60) + VelkorAddress(0x48) * n, *voiceToneWerk()});
    return out;
  }();
  return map;
}

const ValidBundle& voiceValidBundle() {
  static const ValidBundle bundle = [] {
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : voiceMap()) trusses.push_back(entry.werk.truss());
    // A part voice in slices, the voice in slices, the voice in one message.
    return MultiPatchTruss::fileDataCountBundle(trusses, {358, 404, 394}, true);
  }();
  return bundle;
}

const MultiWerkRef& voiceWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(
      sysexWerk(), "Voice", voiceMap(),
      VelkorMultiPatchTrussWerk::Options{.start = voiceStart,
                                         .initURL = Rsrc::syx("jd800-voice"),
                                         .parseBodyFn = &parseVoice,
                                         .sysexDataFn = compactSysexDataFn(voiceMap()),
                                         .validBundle = voiceValidBundle()});
  return werk;
}

const VelkorOffsetAddressIso& voiceBankIso() {
  static const VelkorOffsetAddressIso iso{
      [](std::uint8_t location) { return VelkorAddress::fromInt(voiceSize) * location; },
      // Past slot 255 there is no slot: saturate rather than wrap onto a real one.
      [](VelkorAddress offset) { return static_cast<std::uint8_t>(std::min(offset.intValue() / voiceSize, 255)); }};
  return iso;
}

const ValidBundle& voiceBankValidBundle() {
  // Also the whole bank as 96 full slices.
  static const ValidBundle bundle = MultiBankTruss::fileDataCountBundle(*voiceWerk()->truss(), 64, {25536}, true);
  return bundle;
}

const MultiBankWerkRef& voiceBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(sysexWerk().compactMultiBankWerk(
      *voiceWerk(), 64,
      {.start = bankStart, .initURL = Rsrc::syx("jd800-voice-bank"), .iso = voiceBankIso(), .valid = voiceBankValidBundle()}));
  return werk;
}

}  // namespace Velkor::JD800
