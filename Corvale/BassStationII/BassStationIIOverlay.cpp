// The Bass Station II key overlays: one key (its own value for 83 voice parameters, a pitch, a
// level, a mute and a name), the overlay of 25 keys and the bank of 8, their messages key by
// key, the edits sent key by key, and a key made from a voice.

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Corvale/BassStationII/BassStationII.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Corvale::BassStationII::Overlay {

using namespace zv;
using namespace zv::sp;

namespace {

using BS2KeyFn = MidiTransformFn<SinglePatchTruss>;
using BS2MultiFn = MidiTransformFn<MultiPatchTruss>;

constexpr std::uint8_t bs2KeyParamsCmd = 0x4E;
constexpr std::uint8_t bs2KeyParamsOffCmd = 0x4C;
constexpr std::uint8_t bs2KeyNameCmd = 0x53;
constexpr std::uint8_t bs2KeyNameOffCmd = 0x52;
constexpr std::uint8_t bs2SelectCmd = 0x50;
constexpr std::uint8_t bs2EndCmd = 0x4A;
/// Key bytes 0-83 travel packed in the parameter message, 84-99 are the name.
constexpr int bs2KeyDataCount = 84;
constexpr int bs2KeyParamsSize = 106;
constexpr int bs2KeyNameSize = 26;

Bytes bs2Message(std::initializer_list<std::uint8_t> command, const Bytes& data = {}) {
  Bytes out = sysexHeader();
  out.insert(out.end(), command.begin(), command.end());
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0xF7);
  return out;
}

bool bs2KeyIsOn(const Bytes& body) { return !body.empty() && body[0] == 0; }

/// A message of the instrument's that starts with these bytes after its header (the command and
/// the key or overlay number), in the sizes it comes in.
SysexMessageShape bs2Kind(std::initializer_list<SysexByte> command, std::vector<int> sizes) {
  std::vector<SysexByte> start(sysexHeader().begin(), sysexHeader().end());
  start.insert(start.end(), command.begin(), command.end());
  return {.header = std::move(start), .sizes = std::move(sizes)};
}

/// The four messages a key travels in: its parameters and its name, or their two off forms.
std::vector<SysexMessageShape> bs2KeyKinds() {
  const SysexByte k = SysexByte::anyData();
  return {bs2Kind({bs2KeyParamsCmd, k}, {bs2KeyParamsSize}), bs2Kind({bs2KeyNameCmd, k}, {bs2KeyNameSize}),
          bs2Kind({bs2KeyParamsOffCmd, k}, {10}), bs2Kind({bs2KeyNameOffCmd, k}, {10})};
}

/// Each key travels in one or two messages.
SysexFileShape bs2KeysShape(int keys) {
  std::vector<int> counts;
  for (int n = keys; n <= 2 * keys; ++n) counts.push_back(n);
  return {.kinds = bs2KeyKinds(), .messageCounts = std::move(counts)};
}

/// Overlays framed by their select and end messages, or fetched without them.
SysexFileShape bs2BankShape() {
  auto kinds = bs2KeyKinds();
  kinds.push_back(bs2Kind({bs2SelectCmd, SysexByte::anyData()}, {10}));
  kinds.push_back(bs2Kind({bs2EndCmd}, {9}));
  return {.kinds = std::move(kinds)};
}

// A key given no sound of its own keeps its own pitch and plays at full level: a level or pitch
// of 0 lies below the spans (128-255) and is no value the instrument holds.
constexpr int bs2KeyOwnPitch = 128;
constexpr int bs2FullLevel = 255;

/// The parameter with its overlay byte as its byte, for the default packing.
std::optional<Parm> bs2AtOverlayByte(const Parm& parm) {
  const auto found = parm.extra.find(Voice::overlayByteKey);
  if (found == parm.extra.end()) return std::nullopt;
  Parm at = parm;
  at.b = found->second;
  return at;
}

/// Which byte counts m keys can add up to, each key 132, 106, 20 or 10 bytes.
using BS2Sums = std::vector<bool>;
BS2Sums bs2ReachableSums(int keys) {
  BS2Sums sums(static_cast<std::size_t>(132 * keys + 1), false);
  sums[0] = true;
  for (int m = 0; m < keys; ++m) {
    BS2Sums next(sums.size(), false);
    for (std::size_t a = 0; a < sums.size(); ++a) {
      if (!sums[a]) continue;
      for (int s : keySizes()) {
        if (a + static_cast<std::size_t>(s) < next.size()) next[a + static_cast<std::size_t>(s)] = true;
      }
    }
    sums = std::move(next);
  }
  return sums;
}

/// A select message (10 bytes, 50 n) or an end message (9 bytes, 4A) of a bank dump.
bool bs2IsSelect(const Bytes& m) { return m.size() == 10 && m[7] == bs2SelectCmd; }
bool bs2IsEnd(const Bytes& m) { return m.size() == 9 && m[7] == bs2EndCmd; }

/// A key's parameters or name as the instrument answers for it: in full, or its short "off"
/// form for a muted key.
bool bs2IsKeyMessage(const Bytes& m) {
  if (m.size() < 10 || !std::equal(sysexHeader().begin(), sysexHeader().end(), m.begin())) return false;
  switch (m[7]) {
    case bs2KeyParamsCmd: return m.size() == bs2KeyParamsSize;
    case bs2KeyNameCmd: return m.size() == bs2KeyNameSize;
    case bs2KeyParamsOffCmd:
    case bs2KeyNameOffCmd: return m.size() == 10;
    default: return false;
  }
}

/// What a fetch of the eight overlays receives: 50 key messages an overlay, no select or end
/// between them, muted keys in their short form.
bool bs2IsFetchedBank(const MidiMessages& messages) {
  if (messages.size() != static_cast<std::size_t>(50 * overlayCount)) return false;
  return std::all_of(messages.begin(), messages.end(), [](const MidiMessage& m) { return bs2IsKeyMessage(m.bytes()); });
}

/// Whether the bank reader finds an overlay in the messages: eight fetched overlays, or a
/// select followed by an end.
bool bs2HoldsAnOverlay(const MidiMessages& messages) {
  if (bs2IsFetchedBank(messages)) return true;
  bool selected = false;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    if (bs2IsSelect(bytes)) selected = true;
    if (bs2IsEnd(bytes) && selected) return true;
  }
  return false;
}

}  // namespace

const std::vector<int>& keySizes() {
  static const std::vector<int> sizes{132, 106, 20, 10};
  return sizes;
}

const Iso<float, std::string>& pitchIso() {
  using Check = Miso::SwitcherCheck<std::string>;
  static const Iso<float, std::string> iso = Miso::switcher(
      {Check::range({0, 128}, Miso::str("Key")), Check::range({129, 255}, Iso<float, float>(Miso::a(-128)) >> Miso::noteName("C-2"))});
  return iso;
}

std::optional<Parm> keyParm(const Parm& voiceParm) {
  const auto overlay = voiceParm.extra.find(Voice::overlayByteKey);
  if (overlay == voiceParm.extra.end()) return std::nullopt;
  if (voiceParm.path == SynthPath{osc, slop}) {
    Parm p = Parm::make(std::nullopt, {pitch}, 0, std::nullopt, std::nullopt, {{Voice::overlayByteKey, overlay->second}});
    p.span = ParmSpan::iso(pitchIso(), IntRange{128, 255}, -128);
    return p;
  }
  if (voiceParm.path == SynthPath{glide, split}) {
    Parm p = Parm::make(std::nullopt, {level}, 0, std::nullopt, std::nullopt, {{Voice::overlayByteKey, overlay->second}});
    p.span = ParmSpan::rng(IntRange{128, 255}, -128);
    return p;
  }
  return voiceParm;
}

const Parms& keyParms() {
  static const Parms list = [] {
    Parms out;
    for (const auto& parm : Voice::parms()) {
      if (auto key = keyParm(parm)) out.push_back(std::move(*key));
    }
    out.push_back(Parm::make(std::nullopt, {mute}, 0, std::nullopt, std::nullopt, {{Voice::overlayByteKey, 0}}));
    return out;
  }();
  return list;
}

Bytes keyParamsMessage(const Bytes& body, int key) {
  const auto k = static_cast<std::uint8_t>(key);
  if (!bs2KeyIsOn(body)) return bs2Message({bs2KeyParamsOffCmd, k});
  return bs2Message({bs2KeyParamsCmd, k}, eightToSevenStraight(safeBytes(body, 0, bs2KeyDataCount)));
}

Bytes keyNameMessage(const Bytes& body, int key) {
  const auto k = static_cast<std::uint8_t>(key);
  if (!bs2KeyIsOn(body)) return bs2Message({bs2KeyNameOffCmd, k});
  return bs2Message({bs2KeyNameCmd, k}, safeBytes(body, bs2KeyDataCount, keyBodyCount));
}

ToMidiFn<Bytes> keyMessages(int key) {
  return ToMidiFn<Bytes>::bt(ByteTransform::b([key](const Bytes& body) { return keyParamsMessage(body, key); })) +
         ToMidiFn<Bytes>::bt(ByteTransform::b([key](const Bytes& body) { return keyNameMessage(body, key); }));
}

const FromMidiFn<Bytes>& keyFromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    std::optional<Bytes> params, name;
    for (const auto& m : messages) {
      Bytes bytes = m.bytes();
      if (bytes.size() == bs2KeyParamsSize) params = std::move(bytes);
      else if (bytes.size() == bs2KeyNameSize) name = std::move(bytes);
    }
    Bytes body;
    if (params) {
      body = sevenToEightStraight(ByteSpan(params->data() + 9, 96));
    } else {
      // No parameters: the key is muted. What it holds meanwhile is the initial voice's sound,
      // so that turning it on plays something, and every value lies inside its span.
      static const Bytes muted = [] {
        Bytes data = keyData(Voice::patchTruss()->core.initBodyData);
        data[0] = 1;
        return data;
      }();
      body = muted;
    }
    const Bytes nameBytes = name ? Bytes(name->begin() + 9, name->begin() + 25) : bytesForCount("Untitled", 16);
    body.insert(body.end(), nameBytes.begin(), nameBytes.end());
    return body;
  });
  return fn;
}

SynthPathInts keyRandomValues() { return {{{mute}, 0}, {{level}, 128 + 90 + static_cast<int>(randomUniform(38))}}; }

const KeyTrussRef& keyTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Overlay Key", keyParms(),
      SinglePatchTrussOptions{
          .fromMidi = keyFromMidi(),
          .toMidi = keyMessages(0),
          .name = NamePackIso::basic({bs2KeyDataCount, keyBodyCount}),
          .pack = PackFn{[](Bytes& body, const Parm& parm, int value) {
            if (const auto at = bs2AtOverlayByte(parm)) defaultPack(body, *at, value);
          }},
          .unpack = UnpackFn{[](const Bytes& body, const Parm& parm) -> std::optional<int> {
            const auto at = bs2AtOverlayByte(parm);
            return at ? defaultUnpack(body, *at) : std::nullopt;
          }},
          .valid = validBundleWithShape(ValidBundle::sizes(keySizes()), bs2KeysShape(1)),
          .randomize = Randomizer::all(&keyRandomValues),
      });
  return truss;
}

bool isValidSize(int bytes, int keys) {
  if (keys < 0 || bytes < 10 * keys || bytes > 132 * keys) return false;
  // Which sums are reachable is worked out once per key count, not searched split by split.
  if (keys == keyCount) {
    static const BS2Sums overlaySums = bs2ReachableSums(keyCount);
    return overlaySums[static_cast<std::size_t>(bytes)];
  }
  return bs2ReachableSums(keys)[static_cast<std::size_t>(bytes)];
}

const ToMidiFn<MultiBody>& toMidi() {
  static const ToMidiFn<MultiBody> fn = [] {
    std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> keys;
    for (int k = 0; k < keyCount; ++k) keys.emplace_back(SynthPath{key, i(k)}, keyMessages(k));
    return ToMidiFn<MultiBody>::concatFn(std::move(keys));
  }();
  return fn;
}

const FromMidiFn<MultiBody>& fromMidi() {
  static const FromMidiFn<MultiBody> fn = FromMidiFn<MultiBody>::bankLike(keyTruss(), keyCount,
                                                                          FromMidiFn<Bytes>::bt(ByteTransform::byte(8)), {key});
  return fn;
}

const OverlayTrussRef& patchTruss() {
  static const auto truss = [] {
    TrussMap parts;
    for (int k = 0; k < keyCount; ++k) parts.emplace_back(SynthPath{key, i(k)}, keyTruss());
    const auto valid = [](int count) { return isValidSize(count, keyCount); };
    return std::make_shared<const MultiPatchTruss>(
        "Overlay", std::move(parts),
        MultiPatchTrussOptions{
            .fromMidi = fromMidi(),
            .toMidi = toMidi(),
            .valid = validBundleWithShape(ValidBundle{ValidSizeFn::fn(valid), ValidDataFn::fn([valid](const Bytes& data) {
                                                        return valid(static_cast<int>(data.size()));
                                                      }),
                                                      // Every key answers twice, a muted one in short: 50 messages.
                                                      ValidDataFn::fn([valid](const Bytes& data) {
                                                        return valid(static_cast<int>(data.size())) &&
                                                               SysexParser::midiMessages(data).size() == 50;
                                                      })},
                                          bs2KeysShape(keyCount)),
        });
  }();
  return truss;
}

ToMidiFn<MultiBody> slotMessages(int number) {
  const auto n = static_cast<std::uint8_t>(number);
  return ToMidiFn<MultiBody>::const_({MidiMessage::sysex(bs2Message({bs2SelectCmd, n}))}) + toMidi() +
         ToMidiFn<MultiBody>::const_({MidiMessage::sysex(bs2Message({bs2EndCmd}))});
}

std::vector<MultiBody> bankFromMidi(const MidiMessages& messages) {
  const MultiBody initial = patchTruss()->core.initBodyData;
  std::vector<MultiBody> bank(overlayCount, initial);
  if (bs2IsFetchedBank(messages)) {
    // A fetch of eight overlays: 50 messages each, no select or end.
    for (std::size_t j = 0; j < overlayCount && 50 * j < messages.size(); ++j) {
      const auto from = messages.begin() + static_cast<long>(50 * j);
      const auto to = messages.begin() + static_cast<long>(std::min(messages.size(), 50 * (j + 1)));
      bank[j] = fromMidi().call(MidiMessages(from, to));
    }
    return bank;
  }
  int current = 0;
  bool collecting = false;
  MidiMessages collected;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    if (bs2IsSelect(bytes)) {
      current = std::max(0, bytes[8] - 1);
      collected.clear();
      collecting = true;
    } else if (bs2IsEnd(bytes)) {
      // Only overlays 1-8 have a slot; an end without a select closes nothing.
      if (collecting && current < overlayCount) bank[static_cast<std::size_t>(current)] = fromMidi().call(collected);
      collecting = false;
    } else if (collecting) {
      collected.push_back(m);
    }
  }
  return bank;
}

const BankTrussRef& bankTruss() {
  static const auto truss = std::make_shared<const SomeBankTruss<MultiPatchTruss>>(
      patchTruss(), overlayCount,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = ToMidiFn<std::vector<MultiBody>>::basic([](int slot) { return slotMessages(slot + 1); }),
          .fromMidi = FromMidiFn<std::vector<MultiBody>>::fn(&bankFromMidi),
          .fileDataCount = 26419,
          .defaultName = "Overlays",
          // Data the reader finds no overlay in is no overlay bank: a voice, or 400 messages of
          // another size without a select, would otherwise open as eight blank overlays.
          .valid = validBundleWithShape(
              ValidBundle{ValidSizeFn::const_(true),
                          ValidDataFn::fn([](const Bytes& data) { return bs2HoldsAnOverlay(SysexParser::midiMessages(data)); }),
                          ValidDataFn::fn([](const Bytes& data) { return SysexParser::midiMessages(data).size() == 400; })},
              bs2BankShape()),
      });
  return truss;
}

TimedMessages paramsToMidi(const AnySynthEditor&, const MultiBody& body, const SynthPathInts& values) {
  std::vector<std::pair<MidiMessage, int>> out;
  const auto send = [&out, &body, &values](int k) {
    const auto found = body.find(SynthPath{key, i(k)});
    if (found == body.end()) return;
    out.emplace_back(MidiMessage::sysex(keyParamsMessage(found->second, k)), 10);
    // A key turned on goes whole: while it was off the instrument held no name for it (the
    // name went as the short "off" message), and its values alone would leave it nameless.
    if (values[SynthPath{key, i(k), mute}] == 0) out.emplace_back(MidiMessage::sysex(keyNameMessage(found->second, k)), 10);
  };
  std::vector<int> keys;
  for (const auto& path : values.keys()) {
    const auto k = path.i(1);
    if (!k || std::find(keys.begin(), keys.end(), *k) != keys.end()) continue;
    keys.push_back(static_cast<int>(*k));
  }
  for (int k : keys) send(k);
  return out;
}

const MidiTransform& midiTransform() {
  static const auto transform = [] {
    std::vector<std::pair<SynthPath, BS2KeyFn::Name>> names;
    for (int k = 0; k < keyCount; ++k) {
      names.emplace_back(
          SynthPath{key, i(k)},
          BS2KeyFn::Name::nameParms({ToMidiFn<Bytes>::bt(ByteTransform::b([k](const Bytes& b) { return keyNameMessage(b, k); }))}, 10));
    }
    return MidiTransform::multi(200, BS2MultiFn::multiPatch(BS2MultiFn::Params{&paramsToMidi}, BS2MultiFn::Whole::patch(toMidi(), 10),
                                                            splitName(std::move(names))));
  }();
  return transform;
}

const MidiTransform& bankMidiTransform() {
  static const auto transform = MidiTransform::multi(
      100, BS2MultiFn::bank(BS2MultiFn::BankPatch::location([](int slot) { return slotMessages(slot + 1); }, 10)));
  return transform;
}

Bytes keyData(const Bytes& voice) {
  const auto& voices = *Voice::patchTruss();
  Bytes data(bs2KeyDataCount, 0);
  for (const auto& parm : keyParms()) {
    const auto at = bs2AtOverlayByte(parm);
    if (!at) continue;
    // The voice's bytes under the key's pitch and level are its oscillator error and glide
    // divergence, whose values (0-15) are no pitch or level of a key.
    const int value = parm.path == SynthPath{pitch}   ? bs2KeyOwnPitch
                      : parm.path == SynthPath{level} ? bs2FullLevel
                      : parm.path == SynthPath{mute}  ? 0
                                                      : voices.getValue(voice, parm.path).value_or(0);
    defaultPack(data, *at, value);
  }
  return data;
}

Bytes keyFromVoice(const Bytes& voice) {
  Bytes body = keyData(voice);
  body.resize(keyBodyCount, 0x20);
  const auto name = Voice::patchTruss()->getName(voice);
  keyTruss()->setName(body, name && !name->empty() ? *name : "Untitled");
  return body;
}

}  // namespace Corvale::BassStationII::Overlay
