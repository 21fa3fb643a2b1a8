// The Virus TI embedded multi: the multi block with the singles of its parts as one object,
// how it is sent, fetched, parsed and edited, and the bank of 16.

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Access/Rsrc.h"
#include "Access/Virus.h"
#include "Access/VirusC/VirusC.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/AnyZevudedov.h"
#include "ZVAPI/ByteTransform.h"
#include "ZVAPI/NamePackIso.h"
#include "ZVAPI/SinglePatchTruss.h"
#include "ZVAPI/SomeBankTruss.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;
using TiMultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

constexpr int tiMultiWait = 10;
constexpr int tiMultiThrottle = 100;
constexpr int tiNameLength = 10;
// The multi's name is its parameters 04-0D; a single's, page B's 70-79.
constexpr int tiMultiNameParam = 0x04;
constexpr int tiSingleNameParam = 0x70;
constexpr std::size_t tiLocationByte = 8;
constexpr std::size_t tiBankByte = 7;

std::uint8_t tiByte(int v) { return static_cast<std::uint8_t>(v); }

SynthPath tiPartPath(int k) { return {part, i(k)}; }

void tiAppend(TimedMessages& out, const MidiMessages& messages) {
  for (const auto& m : messages) out->emplace_back(m, tiMultiWait);
}

}  // namespace

ToMidiFn<MultiBody> embeddedMultiToMidi(std::optional<int> location, int parts) {
  const int slot = location.value_or(0);
  std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> list{
      {{common}, virusSyx(ByteTransform::const_({0x11, tiByte(location ? 0x32 : 0x00), tiByte(slot)}))}};
  for (int k = 0; k < parts; ++k) list.emplace_back(tiPartPath(k), bankSlotSyx(location ? multiSingleBankBase + slot : 0, k));
  return ToMidiFn<MultiBody>::concatFn(std::move(list));
}

FromMidiFn<MultiBody> embeddedMultiFromMidi(const TrussRef& common, const TrussRef& voice, int parts) {
  return FromMidiFn<MultiBody>::fn([common, voice, parts](const MidiMessages& messages) {
    MultiBody body;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      const int size = static_cast<int>(bytes.size());
      if (common->isValidSize(size)) {
        body[SynthPath{sp::common}] = common->fromMidiFn.call({m});
      } else if (voice->isValidSize(size) && bytes.size() > tiLocationByte) {
        const int k = bytes[tiLocationByte];
        if (k < parts) body[tiPartPath(k)] = voice->fromMidiFn.call({m});
      }
    }
    if (!body.contains(SynthPath{sp::common})) body[SynthPath{sp::common}] = common->core.initBodyData;
    for (int k = 0; k < parts; ++k) {
      if (!body.contains(tiPartPath(k))) body[tiPartPath(k)] = voice->core.initBodyData;
    }
    return body;
  });
}

FromMidiFn<std::vector<MultiBody>> embeddedMultiBankFromMidi(const MultiRef& embedded, const TrussRef& common, const TrussRef& voice,
                                                             int slots, int parts) {
  return FromMidiFn<std::vector<MultiBody>>::fn([embedded, common, voice, slots, parts](const MidiMessages& messages) {
    std::map<int, MidiMessages> bySlot;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      const int size = static_cast<int>(bytes.size());
      std::optional<int> slot;
      if (common->isValidSize(size)) {
        if (bytes.size() > tiLocationByte) slot = bytes[tiLocationByte];
      } else if (voice->isValidSize(size)) {
        if (bytes.size() > tiBankByte && bytes[tiBankByte] >= multiSingleBankBase) slot = bytes[tiBankByte] - multiSingleBankBase;
      }
      if (slot && *slot < slots) bySlot[*slot].push_back(m);
    }
    const auto parse = embeddedMultiFromMidi(common, voice, parts);
    std::vector<MultiBody> bank;
    for (int s = 0; s < slots; ++s) {
      const auto it = bySlot.find(s);
      bank.push_back(it == bySlot.end() ? embedded->core.initBodyData : parse.call(it->second));
    }
    return bank;
  });
}

std::vector<RxMidi::FetchCommand> embeddedMultiRequests(const AnySynthEditor* editor, int bank, int parts) {
  std::vector<RxMidi::FetchCommand> steps;
  const auto ask = [&steps, editor](const Bytes& request, int reply) {
    const auto messages = virusCmd(request).call({}, editor);
    if (!messages.empty()) steps.push_back(RxMidi::FetchCommand::requestMsg(messages.front(), RxMidi::FetchIntent::eq(reply)));
  };
  ask({0x31, tiByte(bank), 0x00}, multiFileCount);
  for (int k = 0; k < parts; ++k) ask({0x30, tiByte(bank), tiByte(k)}, voiceFileCount);
  return steps;
}

TiMultiFn::Params embeddedMultiParamMessages(const TrussRef& common, const TrussRef& voice) {
  return {[common, voice](const AnySynthEditor& editor, const MultiBody&, const SynthPathInts& changes) -> TimedMessages {
    TimedMessages out = std::vector<std::pair<MidiMessage, int>>{};
    for (const auto& [path, value] : changes) {
      if (path.empty()) continue;
      if (path[0] == sp::common) {
        const SynthPath sub = path.subpath(1);
        const Parm* parm = common->parm(sub);
        if (!parm || !parm->p) continue;
        const int k = static_cast<int>(sub.i(1).value_or(0));
        tiAppend(out, virusCmd({0x72, tiByte(k), tiByte(*parm->p), tiByte(value)}).call({}, &editor));
        continue;
      }
      const Parm* parm = voice->parm(path.subpath(2));
      if (!parm) continue;
      if (const auto message = VirusC::virusCParamMessage(parm, value, static_cast<int>(path.i(1).value_or(0)))) {
        tiAppend(out, message->first.call({}, &editor));
      }
    }
    return out;
  }};
}

TiMultiFn::Name embeddedMultiNameMessages() {
  return {[](const AnySynthEditor& editor, const MultiBody&, const SynthPath& path, const std::string& name) -> TimedMessages {
    // What is sent is what is stored: the name as the name field keeps it, so no character that
    // a sysex byte cannot carry goes out.
    const std::string stored = NamePackIso::filteredName(name, tiNameLength);
    const bool multi = path.empty();
    const int k = multi ? 0 : static_cast<int>(path.i(1).value_or(0));
    TimedMessages out = std::vector<std::pair<MidiMessage, int>>{};
    for (int c = 0; c < tiNameLength; ++c) {
      const std::uint8_t letter = c < static_cast<int>(stored.size()) ? static_cast<std::uint8_t>(stored[static_cast<std::size_t>(c)])
                                                                      : 0x20;
      const Bytes command = multi ? Bytes{0x72, 0x00, tiByte(tiMultiNameParam + c), letter}
                                  : Bytes{0x71, tiByte(k), tiByte(tiSingleNameParam + c), letter};
      tiAppend(out, virusCmd(command).call({}, &editor));
    }
    return out;
  }};
}

MultiRef embeddedMultiTrussFor(const TrussRef& common, const TrussRef& voice, int parts, const std::string& initFile) {
  TrussMap map{{{sp::common}, common}};
  for (int k = 0; k < parts; ++k) map.emplace_back(tiPartPath(k), voice);
  return std::make_shared<const MultiPatchTruss>("Embedded Multi", std::move(map),
                                                 MultiPatchTrussOptions{
                                                     .namePath = SynthPath{sp::common},
                                                     .fromMidi = embeddedMultiFromMidi(common, voice, parts),
                                                     .toMidi = embeddedMultiToMidi(std::nullopt, parts),
                                                     .initURL = Rsrc::syx(initFile),
                                                 });
}

const MultiRef& embeddedMultiTruss() {
  static const MultiRef truss = embeddedMultiTrussFor(multiCommonTruss(), voicePatchTruss(), multiParts, "virusti-embedded-multi");
  return truss;
}

namespace {

/// Each multi of the bank at its own location, its writer built once for every slot: a writer
/// is seventeen message builders, and a bank write would otherwise build sixteen of them anew.
ToMidiFn<std::vector<MultiBody>> embeddedMultiBankToMidi(int slots, int parts) {
  auto writers = std::make_shared<std::vector<ToMidiFn<MultiBody>>>();
  for (int s = 0; s < slots; ++s) writers->push_back(embeddedMultiToMidi(s, parts));
  return ToMidiFn<std::vector<MultiBody>>::fn([writers = std::shared_ptr<const std::vector<ToMidiFn<MultiBody>>>(std::move(writers)),
                                               parts](const std::vector<MultiBody>& bank, const AnySynthEditor* editor) {
    MidiMessages out;
    for (std::size_t s = 0; s < bank.size(); ++s) {
      auto slot = s < writers->size() ? (*writers)[s].call(bank[s], editor)
                                      : embeddedMultiToMidi(static_cast<int>(s), parts).call(bank[s], editor);
      out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
    }
    return out;
  });
}

}  // namespace

MultiBankRef embeddedMultiBankTrussFor(const MultiRef& embedded, const TrussRef& common, const TrussRef& voice, int slots, int parts,
                                       const std::string& initFile) {
  return std::make_shared<const SomeBankTruss<MultiPatchTruss>>(
      embedded, slots,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = embeddedMultiBankToMidi(slots, parts),
          .fromMidi = embeddedMultiBankFromMidi(embedded, common, voice, slots, parts),
          .initURL = Rsrc::syx(initFile),
      });
}

const MultiBankRef& embeddedMultiBankTruss() {
  static const MultiBankRef truss = embeddedMultiBankTrussFor(embeddedMultiTruss(), multiCommonTruss(), voicePatchTruss(), multiSlots,
                                                              multiParts, "virusti-embedded-multi-bank");
  return truss;
}

MidiTransform embeddedMultiTransformFor(const TrussRef& common, const TrussRef& voice, int parts) {
  return MidiTransform::multi(
      tiMultiThrottle,
      TiMultiFn::multiPatch(embeddedMultiParamMessages(common, voice),
                            TiMultiFn::Whole::patch(embeddedMultiToMidi(std::nullopt, parts), tiMultiWait), embeddedMultiNameMessages()));
}

const MidiTransform& embeddedMultiTransform() {
  static const MidiTransform transform = embeddedMultiTransformFor(multiCommonTruss(), voicePatchTruss(), multiParts);
  return transform;
}

MidiTransform embeddedMultiBankTransformFor(int parts) {
  return MidiTransform::multi(tiMultiThrottle, TiMultiFn::bank(TiMultiFn::BankPatch::location(
                                                   [parts](int s) { return embeddedMultiToMidi(s, parts); }, tiMultiWait)));
}

const MidiTransform& embeddedMultiBankTransform() {
  static const MidiTransform transform = embeddedMultiBankTransformFor(multiParts);
  return transform;
}

}  // namespace Access::VirusTI
