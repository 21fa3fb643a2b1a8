// The D-50's internal bank: 64 patches from 02-00-00, written as 112 data sets of 256 bytes,
// and the reverb data that follow them in a full dump, kept whole to be written back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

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
constexpr int d50ShortReverbSize = d50ShortestBankDump;
constexpr int d50NoReverbSize = 29792;

/// Patches dumped one after another from the edit area, as a librarian saves a bank it fetched
/// patch by patch: each patch's messages, a new patch beginning where a message writes bytes the
/// one before already has. Nothing when no message writes to the edit area, or when one writes
/// to the bank's own slots: such data is read by its addresses.
std::optional<std::vector<MidiMessages>> d50EditAreaPatches(const MidiMessages& messages) {
  const auto& werk = d50SysexWerk();
  const std::int64_t patchSize = d50VoiceWerk().size().intValue();
  std::vector<MidiMessages> patches;
  std::vector<std::pair<std::int64_t, std::int64_t>> covered;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    // The header and address, then at least the checksum and F7.
    if (bytes.size() < static_cast<std::size_t>(werk.parseOffset) + 2) continue;
    const std::int64_t at = werk.address(bytes).intValue();
    if (at >= d50BankStart.intValue() && at < d50ReverbStart.intValue()) return std::nullopt;
    if (at >= patchSize) continue;
    const std::int64_t end = at + static_cast<std::int64_t>(bytes.size()) - werk.parseOffset - 2;
    const bool again = std::any_of(covered.begin(), covered.end(), [&](const auto& r) { return at < r.second && r.first < end; });
    if (patches.empty() || again) {
      patches.emplace_back();
      covered.clear();
    }
    patches.back().push_back(m);
    covered.emplace_back(at, end);
  }
  if (patches.empty()) return std::nullopt;
  return patches;
}

/// One patch from its edit-area messages; fails unless they write all of it, so that no slot
/// is filled with a patch of zeros.
zv::MultiBody d50EditAreaPatch(const MidiMessages& messages, std::size_t slot) {
  const auto& werk = d50SysexWerk();
  const auto patchSize = static_cast<std::size_t>(d50VoiceWerk().size().intValue());
  Bytes image(patchSize, 0);
  std::vector<bool> written(patchSize, false);
  const auto dataStart = static_cast<std::size_t>(werk.parseOffset);
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    const auto at = static_cast<std::size_t>(werk.address(bytes).intValue());
    // The data run from behind the address to the checksum.
    for (std::size_t k = dataStart; k + 2 < bytes.size() && at + k - dataStart < patchSize; ++k) {
      image[at + k - dataStart] = bytes[k];
      written[at + k - dataStart] = true;
    }
  }
  if (std::find(written.begin(), written.end(), false) != written.end()) {
    throw zv::SysexTrussError::incorrectSysexType("Patch " + std::to_string(slot + 1) + " of the edit-buffer dumps is incomplete");
  }
  return d50VoiceWerk().truss()->fromMidiFn.call({werk.dummySysex(image)});
}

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
    MultiBankBody bank;
    if (const auto patches = d50EditAreaPatches(messages)) {
      // Stacked at the one address they would leave a bank of one patch and blanks, which a
      // send would write over the instrument's memories: a whole bank of them fills the slots
      // in order, anything else is not this bank.
      if (patches->size() != static_cast<std::size_t>(d50BankPatchCount)) {
        throw zv::SysexTrussError::incorrectSysexType("The data holds " + std::to_string(patches->size()) +
                                                      " edit-buffer patches, not a bank of " + std::to_string(d50BankPatchCount));
      }
      for (std::size_t n = 0; n < patches->size(); ++n) bank.push_back(d50EditAreaPatch((*patches)[n], n));
    } else {
      bank = zv::VelkorMultiBankTrussWerk::defaultParseCompactBodyData(messages, d50BankAddressIso(), d50VoiceWerk(), d50BankPatchCount);
    }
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
