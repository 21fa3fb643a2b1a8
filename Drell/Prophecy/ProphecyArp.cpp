// The Prophecy's arpeggiator: the 128-byte pattern (name, pattern-wide settings, 24 steps of
// offset, tone, velocity and gate), the bank of ten patterns, and the messages their edits
// send. Bytes 16, 22, 25 and 29-31 of a pattern hold nothing and stay as received.

#include <string>
#include <string_view>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyRecords.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Editors/PartMidiOut.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Prophecy::Arp {

using namespace zv;
using namespace zv::sp;
using Voice::prophecyParm;

namespace {

using ArpTextCheck = Miso::SwitcherCheck<std::string>;

constexpr std::string_view prophecyStepTimeTexts[] = {"4", "4T", "8", "8T", "16", "16T"};
constexpr std::string_view prophecyArpTypeTexts[] = {"As Play", "As Play(Fill)", "Run Up", "Up&Down"};
constexpr std::string_view prophecyOctaveAltTexts[] = {"Up", "Down", "Up&Down"};

constexpr SpanRecord prophecyArpSpan(SpanRecord s, int lo) {
  s.lo = lo;
  return s;
}

// clang-format off
constexpr ParmRecord prophecyArpRows[] = {
    prophecyParm({step, sp::time}, 17, 18, optsRecord(prophecyStepTimeTexts)),
    prophecyParm({sortOrder}, 18, 19, maxRecord(1)),
    prophecyParm({key, lo}, 19, 20, isoSRecord(&noteIso, 127)),
    prophecyParm({key, hi}, 20, 21, isoSRecord(&noteIso, 127)),
    prophecyParm({velo}, 21, 22, prophecyArpSpan(isoSRecord(&veloIso, 129), 1)),
    prophecyParm({velo, ctrl, amt}, 23, 24, Voice::intensitySpan),
    prophecyParm({gate}, 24, 25, isoSRecord(&gateIso, 101)),
    prophecyParm({gate, ctrl, amt}, 26, 27, Voice::intensitySpan),
    prophecyParm({type}, 27, 28, optsRecord(prophecyArpTypeTexts)),
    prophecyParm({octave, alt}, 28, 29, optsRecord(prophecyOctaveAltTexts)),
};
// Step 1; the others follow 4 bytes and 4 numbers apart.
constexpr ParmRecord prophecyStepRows[] = {
    prophecyParm({offset}, 32, 33, rngRecord(-49, 49)),
    prophecyParm({tone}, 33, 34, prophecyArpSpan(isoSRecord(&toneIso, 13), 1)),
    prophecyParm({velo}, 34, 35, rngRecord(1, 127)),
    prophecyParm({gate}, 35, 36, isoSRecord(&stepGateIso, 100)),
};
// clang-format on

/// F0 42 3n 41 69 00 n, the packed pattern, F7.
ToMidiFn<Bytes> prophecyPatternDump(int n) { return packedDump({0x69, 0x00, static_cast<std::uint8_t>(n)}); }

/// The bank as the instrument sends it (one 1,471-byte message), or as this library writes it
/// (ten pattern dumps, each placed by its pattern byte); a pattern no message brings is the
/// initial pattern, so a new bank (read from no messages) can be sent as it is.
MultiBody prophecyBankBody(const MidiMessages& messages) {
  static const auto received = FromMidiFn<MultiBody>::bankLikeSingleMsg(
      ByteTransform::bytes(7, packedBankCount) >> ByteTransform::unpack87(), bodyCount, {});
  if (messages.size() == 1 && messages[0].bytes().size() == static_cast<std::size_t>(bankDumpCount)) return received.call(messages);
  MultiBody out;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    if (bytes.size() != static_cast<std::size_t>(dumpCount) || bytes[6] >= patternCount) continue;
    out[{i(bytes[6])}] = fromMidi().call({m});
  }
  for (int k = 0; k < patternCount; ++k)
    if (!out.contains({i(k)})) out[{i(k)}] = patchTruss()->core.initBodyData;
  return out;
}

}  // namespace

const std::vector<std::string>& patternNames() {
  static const std::vector<std::string> list{"Up", "Down", "Alt 1", "Alt 2", "Random", "Pat1", "Pat2", "Pat3", "Pat4", "Pat5"};
  return list;
}

const Iso<float, std::string>& noteIso() {
  static const Iso<float, std::string> iso = Miso::noteName("C-1");
  return iso;
}
const Iso<float, std::string>& veloIso() {
  static const Iso<float, std::string> iso = Miso::switcher({ArpTextCheck::int_(128, "Key"), ArpTextCheck::int_(129, "Step")},
                                                            Miso::str("%g"));
  return iso;
}
const Iso<float, std::string>& gateIso() {
  static const Iso<float, std::string> iso = Miso::switcher({ArpTextCheck::int_(101, "Step")}, Miso::unitFormat("%"));
  return iso;
}
const Iso<float, std::string>& toneIso() {
  static const Iso<float, std::string> iso = Miso::switcher({ArpTextCheck::int_(13, "Loop")}, Miso::str("%g"));
  return iso;
}
const Iso<float, std::string>& stepGateIso() {
  static const Iso<float, std::string> iso = Miso::switcher({ArpTextCheck::int_(0, "Off")}, Miso::unitFormat("%"));
  return iso;
}

const Parms& parms() {
  static const Parms list = parmsFromRecords(prophecyArpRows)
                            << Parms::prefix({step}, Repeat{.count = 24, .bx = 4, .px = 4}, parmsFromRecords(prophecyStepRows));
  return list;
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytes(7, packedBodyCount) >> ByteTransform::unpack87());
  return fn;
}

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Arp", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = prophecyPatternDump(0),
          .name = NamePackIso::basic({0, 16}),
          .initURL = Rsrc::syx("prophecy-arp"),
          .valid = oneMessageValidity(messageShape({0x41, 0x69, 0x00}, {dumpCount})),
      });
  return truss;
}

const std::shared_ptr<const MultiPatchTruss>& bankTruss() {
  static const auto truss = [] {
    TrussMap map;
    std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> dumps;
    for (int k = 0; k < patternCount; ++k) {
      map.emplace_back(SynthPath{i(k)}, patchTruss());
      dumps.emplace_back(SynthPath{i(k)}, prophecyPatternDump(k));
    }
    // What the instrument sends, and the ten dumps this library writes, so a saved bank opens again.
    return std::make_shared<const MultiPatchTruss>(
        "Arp Bank", map,
        MultiPatchTrussOptions{
            .fromMidi = FromMidiFn<MultiBody>::fn(&prophecyBankBody),
            .toMidi = ToMidiFn<MultiBody>::concatFn(std::move(dumps)),
            // The bank as received is one message whose function bytes say nothing.
            .valid = validBundleWithShape(ValidBundle::sizes({bankDumpCount, writtenBankCount}),
                                          {.kinds = {messageShape({0x41}, {bankDumpCount}), messageShape({0x41, 0x69, 0x00}, {dumpCount})},
                                           .messageCounts = {1, patternCount}}),
        });
  }();
  return truss;
}

std::pair<SynthPath, MidiTransformFn<SinglePatchTruss>::Param> patternParam(int n) {
  // Controller 99 = 0, 98 = 1, 6 = n picks the pattern the parameter change lands in.
  const auto channel = EditorValueTransform::basicChannel(0);
  const ToMidiFn<Bytes> select = ToMidiFn<Bytes>::cc(channel, 99, std::uint8_t{0}) + ToMidiFn<Bytes>::cc(channel, 98, std::uint8_t{1}) +
                                 ToMidiFn<Bytes>::cc(channel, 6, static_cast<std::uint8_t>(n));
  return {SynthPath{i(n)}, MidiTransformFn<SinglePatchTruss>::Param::ppv(
                               [select](const SynthPath&, const Parm* parm, int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                                 auto change = numberedChange(ParamTable::arp, parm, value);
                                 if (!change) return std::nullopt;
                                 return std::make_pair(select + change->first, change->second);
                               })};
}

const MidiTransform& midiOut() {
  using ArpFn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = [] {
    // The instrument stores each pattern on its own: a pattern changed whole goes out as that
    // pattern's dump, and only the bank as a whole (Send, a bank opened) writes all ten.
    std::vector<PartMidiOut> parts;
    for (int k = 0; k < patternCount; ++k) {
      auto [path, param] = patternParam(k);
      parts.push_back({.path = std::move(path),
                       .truss = patchTruss(),
                       .param = std::move(param),
                       .dump = MidiTransformFn<SinglePatchTruss>::Whole::patch(prophecyPatternDump(k), 10)});
    }
    return MidiTransform::multi(50, ArpFn::multiPatch(partParams(std::move(parts), 8), ArpFn::Whole::patch(bankTruss()->toMidiFn, 10)));
  }();
  return transform;
}

}  // namespace Drell::Prophecy::Arp
