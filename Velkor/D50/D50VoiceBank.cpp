// The D-50's internal bank: 64 patches from 02-00-00, written as 112 data sets of 256 bytes,
// and the reverb data that follow them in a full dump, kept whole to be written back.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/MultiPatchTruss.h"
#include "ZVAPI/SysexParser.h"
#include "ZVAPI/VelkorWerkData.h"
#include "ZVAPI/VelkorWerkFactories.h"

namespace Velkor::D50 {

using zv::Bytes;
using zv::MidiMessages;
using zv::MultiBankBody;
using zv::VelkorAddress;

namespace {

constexpr VelkorAddress d50BankStart{0x020000};
constexpr VelkorAddress d50PatchStride{0x0340};
/// A data set of the bank file carries 02-00 (256) bytes.
constexpr VelkorAddress d50BankMessageSize{0x0200};
/// No slot: past every slot of the bank, so a parser leaves the message out.
constexpr std::uint8_t d50NoSlot = 0xFF;

// The sizes a bank file comes in: the patches as 112 messages of 256 bytes, with the whole
// reverb area (23 messages of 256 bytes and one of 128) or one reverb message of 156 bytes;
// the patches as seven messages each; and the patches alone, as this system writes a bank it
// holds no reverb data for. Only the first three are what the instrument sends.
constexpr int d50FullDumpSize = 36048;
constexpr int d50BlockFileSize = 33152;
constexpr int d50ShortReverbSize = 29958;
constexpr int d50NoReverbSize = 29792;

zv::ValidBundle d50BankValidBundle() {
  const std::vector<int> files{d50FullDumpSize, d50BlockFileSize, d50ShortReverbSize, d50NoReverbSize};
  // A dump is never cut after its patches: the reverb messages may still be coming.
  const std::vector<int> fetches{d50FullDumpSize, d50BlockFileSize, d50ShortReverbSize};
  return {zv::ValidSizeFn::sizes(files), zv::ValidDataFn::sizes(files), zv::ValidDataFn::sizes(fetches)};
}

}  // namespace

const zv::VelkorOffsetAddressIso& d50BankAddressIso() {
  static const zv::VelkorOffsetAddressIso iso{
      [](std::uint8_t slot) { return d50PatchStride * slot; },
      [](VelkorAddress address) -> std::uint8_t {
        if (address < d50BankStart) return d50NoSlot;
        // Saturate rather than wrap onto a real slot.
        return static_cast<std::uint8_t>(std::min<std::int64_t>((address - d50BankStart) / d50PatchStride, d50NoSlot));
      }};
  return iso;
}

std::optional<Bytes> d50ReverbMessageBytes(const zv::MidiMessage& message, const zv::VelkorSysexTrussWerk& werk) {
  Bytes bytes = message.bytes();
  // A message too short for an address has none and is no reverb data.
  if (bytes.size() < static_cast<std::size_t>(werk.parseOffset)) return std::nullopt;
  if (werk.address(bytes) < d50ReverbStart) return std::nullopt;
  return bytes;
}

const zv::ToMidiFn<MultiBankBody>& d50BankToMidi() {
  static const auto fn = zv::ToMidiFn<MultiBankBody>::b([](const MultiBankBody& bodies) {
    const auto& werk = d50SysexWerk();
    const auto& patchWerk = d50VoiceWerk();
    const auto& iso = d50BankAddressIso();
    std::vector<Bytes> patchMessages;
    const std::size_t slots = std::min<std::size_t>(bodies.size(), d50BankPatchCount);
    for (std::size_t n = 0; n < slots; ++n) {
      for (const auto& m : patchWerk.sysexDataFn()(bodies[n], 0, d50BankStart + iso.address(static_cast<std::uint8_t>(n)))) {
        patchMessages.push_back(m.bytes());
      }
    }
    MidiMessages out = zv::VelkorWerkData::fromSysexData(patchMessages, werk).sysexMsgs(0, VelkorAddress(0), d50BankMessageSize);
    if (bodies.size() > static_cast<std::size_t>(d50BankPatchCount)) {
      const auto& extra = bodies[static_cast<std::size_t>(d50BankPatchCount)];
      const auto reverb = extra.find({zv::sp::reverb});
      if (reverb != extra.end()) {
        for (auto& m : zv::SysexParser::midiMessages(reverb->second)) out.push_back(std::move(m));
      }
    }
    return out;
  });
  return fn;
}

const zv::FromMidiFn<MultiBankBody>& d50BankFromMidi() {
  static const auto fn = zv::FromMidiFn<MultiBankBody>::fn([](const MidiMessages& messages) {
    const auto& werk = d50SysexWerk();
    MultiBankBody bank = zv::VelkorMultiBankTrussWerk::defaultParseCompactBodyData(messages, d50BankAddressIso(), d50VoiceWerk(),
                                                                                   d50BankPatchCount);
    Bytes reverb;
    for (const auto& m : messages) {
      if (auto bytes = d50ReverbMessageBytes(m, werk)) reverb.insert(reverb.end(), bytes->begin(), bytes->end());
    }
    bank.push_back(zv::MultiBody{{{zv::sp::reverb}, std::move(reverb)}});
    return bank;
  });
  return fn;
}

const zv::VelkorMultiBankTrussWerk& d50VoiceBankWerk() {
  static const zv::VelkorMultiBankTrussWerk werk(
      d50VoiceWerk(), d50BankPatchCount,
      {.start = d50BankStart,
       .initURL = Rsrc::syx("d50-voice-bank"),
       .iso = d50BankAddressIso(),
       // Always device 0 and the instrument's own layout, whatever the bank werk is handed.
       .createFileFn = [](const MultiBankBody& bodies, int, VelkorAddress, const zv::VelkorMultiPatchTrussWerk&,
                          const zv::VelkorOffsetAddressIso&) { return d50BankToMidi().call(bodies, nullptr); },
       .parseBodyFn = [](const MidiMessages& messages, const zv::VelkorOffsetAddressIso&, const zv::VelkorMultiPatchTrussWerk&,
                         int) { return d50BankFromMidi().call(messages); },
       .validBundle = d50BankValidBundle(),
       // Element 64: the reverb messages.
       .trailingElements = 1});
  return werk;
}

}  // namespace Velkor::D50
