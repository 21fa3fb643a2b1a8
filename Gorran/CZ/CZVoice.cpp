// The CZ-101 family's voice and its banks of 16 or 32: the voice message to a location, the
// parsers that take a voice from a message or from the instrument's one-byte-shorter reply, and
// the bank that files its voices by location when it can.

#include <map>
#include <memory>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "Gorran/CZ/CZBank.h"
#include "Gorran/Rsrc.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Gorran {

using namespace zv;

BankBody czBankBodies(const MidiMessages& messages, const CZBankLayout& layout) {
  std::size_t total = 0;
  for (const auto& m : messages) total += m.bytes().size();
  BankBody out(static_cast<std::size_t>(layout.patchCount), Bytes(static_cast<std::size_t>(layout.bodyCount), 0));
  if (total == static_cast<std::size_t>(layout.fileDataCount + layout.patchCount)) {
    // Every message carries its location: the last one for each location wins.
    std::map<int, const MidiMessage*> byLocation;
    for (const auto& m : messages) {
      if (m.bytes().size() < 7) continue;
      const int location = m.bytes()[6] - layout.firstLocation;
      if (location >= 0 && location < layout.patchCount) byLocation[location] = &m;
    }
    // Messages that all name a place outside the bank (the temporary area, as the instrument
    // itself dumps a bank) say nothing about the slots: they are the bank in order.
    if (!byLocation.empty()) {
      for (const auto& [location, m] : byLocation) out[static_cast<std::size_t>(location)] = layout.voice->call({*m});
      return out;
    }
  }
  const std::size_t count = std::min(messages.size(), out.size());
  for (std::size_t slot = 0; slot < count; ++slot) out[slot] = layout.voice->call(SysexParser::midiMessages(messages[slot].bytes()));
  return out;
}

ToMidiFn<BankBody> czBankMessages(int patchCount, int firstLocation, bool cz1) {
  return ToMidiFn<BankBody>::fn([patchCount, firstLocation, cz1](const BankBody& bank, const AnySynthEditor* editor) {
    MidiMessages out;
    for (int slot = 0; slot < patchCount && slot < static_cast<int>(bank.size()); ++slot) {
      for (auto& m : CZ101::Voice::toMidi(firstLocation + slot, cz1).call(bank[static_cast<std::size_t>(slot)], editor))
        out.push_back(std::move(m));
    }
    return out;
  });
}

std::vector<SysexMessageShape> czVoiceKinds(bool cz1) {
  const auto kinds = [](std::uint8_t form, int message, int reply) {
    const SysexByte channel = SysexByte::highNibble(0x70);
    return std::vector<SysexMessageShape>{{.header = {0xF0, 0x44, 0x00, 0x00, channel, form}, .sizes = {message}},
                                          {.header = {0xF0, 0x44, 0x00, 0x00, channel}, .sizes = {reply}}};
  };
  std::vector<SysexMessageShape> out = kinds(0x20, CZ101::Voice::messageCount, CZ101::Voice::replyCount);
  if (cz1) {
    for (auto& kind : kinds(0x21, CZ1::Voice::messageCount, CZ1::Voice::replyCount)) out.push_back(std::move(kind));
  }
  return out;
}

}  // namespace Gorran

namespace Gorran::CZ101::Voice {

using namespace zv;

ToMidiFn<Bytes> toMidi(int location, bool cz1) {
  using T = ByteTransform;
  return ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x44, 0x00, 0x00}) + (T::chan(0) >> T::add(0x70)) +
                             T::const_({static_cast<std::uint8_t>(cz1 ? 0x21 : 0x20), static_cast<std::uint8_t>(location & 0xFF)}) +
                             T::ident() + T::const_({0xF7}));
}

const FromMidiFn<Bytes>& fromMidi() {
  static const auto fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    const Bytes data = joinedBytes(messages);
    // A reply starts its body one byte earlier than a message: it has no location.
    const std::size_t n = data.size();
    if (n == replyCount || n == CZ1::Voice::replyCount) return Bytes(data.begin() + 6, data.begin() + 6 + bodyCount);
    if (n == messageCount || n == CZ1::Voice::messageCount) return Bytes(data.begin() + 7, data.begin() + 7 + bodyCount);
    return Bytes(bodyCount, 0);
  });
  return fn;
}

FromMidiFn<BankBody> bankFromMidi(int fileDataCount, int patchCount) {
  return FromMidiFn<BankBody>::fn([fileDataCount, patchCount](const MidiMessages& messages) {
    return czBankBodies(messages, {&fromMidi(), fileDataCount, patchCount, 0x20, bodyCount});
  });
}

const VoiceTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "cz101.voice", parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = toMidi(tempLocation, false),
          .initURL = Rsrc::syx("cz101-voice"),
          // A CZ-1 voice is taken too, without its name.
          .valid = validBundleWithShape(ValidBundle::sizes({replyCount, messageCount, CZ1::Voice::replyCount, CZ1::Voice::messageCount}),
                                        {.kinds = czVoiceKinds(true), .messageCounts = {1}}),
      });
  return truss;
}

BankTrussRef bankTruss(int patchCount) {
  return std::make_shared<const SingleBankTruss>(
      patchTruss(), patchCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = czBankMessages(patchCount, 0x20, false),
          .fromMidi = bankFromMidi(replyCount * patchCount, patchCount),
          .fileDataCount = replyCount * patchCount,
          .valid = validBundleWithShape(ValidBundle::sizes({replyCount * patchCount, messageCount * patchCount}),
                                        {.kinds = czVoiceKinds(false), .messageCounts = {patchCount}}),
      });
}

}  // namespace Gorran::CZ101::Voice
