// The JP-8080 voice (248 bytes at 00 00 40 00), its value texts and slot names, and the bank of
// 128 voices at 02 00 00 00.

#include <cstdint>
#include <string>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Velkor::JP8080 {

namespace Miso = zv::Miso;
using zv::VelkorAddress;
using Jp80TextCheck = Miso::SwitcherCheck<std::string>;

const zv::Iso<float, std::string>& jp8080OscBalanceIso() {
  static const Miso::TextIso iso = Miso::switcher<std::string>({
      Jp80TextCheck::range({0, 63}, Miso::m(-1) >> Miso::a(64) >> Miso::unitFormat(" O1")),
      Jp80TextCheck::int_(64, "Bal"),
      Jp80TextCheck::range({65, 127}, Miso::a(-64) >> Miso::unitFormat(" O2")),
  });
  return iso;
}

const zv::Iso<float, std::string>& jp8080OscRangeIso() {
  static const Miso::TextIso iso = Miso::switcher<std::string>({
      Jp80TextCheck::int_(0, "-Wide"),
      Jp80TextCheck::range({1, 49}, Miso::a(-25) >> Miso::str("%g")),
      Jp80TextCheck::int_(50, "+Wide"),
  });
  return iso;
}

std::string jp8080SlotName(int slot) {
  const int n = slot < 0 ? 0 : slot;
  std::string out = (n / 64) % 2 == 0 ? "A" : "B";
  out += static_cast<char>('1' + (n % 64) / 8);
  out += static_cast<char>('1' + n % 8);
  return out;
}

namespace {

/// The instrument sends a voice as 128 bytes and then the other 120 at the next 00 00 01 00;
/// laid out by address, either form reads the same.
zv::FromMidiFn<zv::Bytes> jp8080VoiceParse() {
  return zv::FromMidiFn<zv::Bytes>::fn([](const zv::MidiMessages& messages) {
    std::vector<zv::Bytes> sysex;
    sysex.reserve(messages.size());
    for (const auto& message : messages) sysex.push_back(message.bytes());
    const auto rData = zv::VelkorWerkData::fromSysexData(sysex, jp8080SysexWerk());
    return rData.bytes(VelkorAddress(0), VelkorAddress::fromInt(jp8080VoiceSize));
  });
}

}  // namespace

const zv::VelkorSinglePatchTrussWerk& jp8080VoiceWerk() {
  static const zv::VelkorSinglePatchTrussWerk werk = jp8080SysexWerk().singlePatchWerk(
      "Voice", jp8080VoiceParms(),
      {.size = VelkorAddress(0x0178),
       .start = VelkorAddress(0x00004000),
       .name = zv::NamePackIso::basic({0, 16}),
       .initURL = Rsrc::syx("jp8080-voice"),
       // A voice draws no random values: its window offers no Random.
       .randomizer = zv::Randomizer::none(),
       .parse = jp8080VoiceParse(),
       .valid = zv::ValidBundle::sizes({jp8080VoiceFileSize, jp8080VoiceDumpSize})});
  return werk;
}

VelkorAddress jp8080VoiceSlotOffset(std::uint8_t slot) { return VelkorAddress(0x0200) * slot; }

std::uint8_t jp8080VoiceSlotIndex(VelkorAddress address) {
  const auto digit = [&](int place) { return static_cast<int>((address.value >> (8 * place)) & 0x7F); };
  if (digit(3) != 2) return 0;
  // Past the bank's second digit (above 01) lies no slot: wrapped to a byte, a stray message
  // there would land on a real one.
  if (digit(2) > 1) return 0xFF;
  return static_cast<std::uint8_t>(digit(2) * 64 + digit(1) / 2);
}

bool jp8080VoiceBankSizeValid(int count) { return count == 128 * jp8080VoiceFileSize || count >= 128 * jp8080VoiceDumpSize; }

namespace {

/// A bank holds its 128 voices in its own area (02 ...), whatever else of the instrument's data
/// the file carries beside them: a performance bank or a backup of other areas is as long as
/// a voice bank and would open as 128 blank voices.
bool jp8080VoiceBankHoldsItsVoices(const zv::Bytes& data) {
  if (!jp8080VoiceBankSizeValid(static_cast<int>(data.size()))) return false;
  const auto& werk = jp8080SysexWerk();
  const auto framing = static_cast<std::size_t>(werk.parseOffset + 2);
  std::size_t voiceBytes = 0;
  for (const auto& message : zv::SysexParser::midiMessages(data)) {
    const zv::Bytes bytes = message.bytes();
    if (bytes.size() > framing && (werk.address(bytes).value >> 24) == 0x02) voiceBytes += bytes.size() - framing;
  }
  return voiceBytes >= static_cast<std::size_t>(jp8080VoiceBankCount * jp8080VoiceSize);
}

/// The bank laid out by address from its lowest slot: in the instrument's dump each voice
/// spans two messages. Messages from outside the bank's area would move that lowest address.
zv::BankBody jp8080VoiceBankParse(const zv::MidiMessages& messages, const zv::VelkorOffsetAddressIso& iso,
                                  const zv::VelkorSinglePatchTrussWerk& patchWerk, int patchCount) {
  zv::MidiMessages inBank;
  for (const auto& message : messages) {
    if ((patchWerk.werk().address(message.bytes()).value >> 24) == 0x02) inBank.push_back(message);
  }
  return zv::VelkorSingleBankTrussWerk::defaultParseCompactBodyData(inBank, iso, patchWerk, patchCount);
}

}  // namespace

const zv::VelkorSingleBankTrussWerk& jp8080VoiceBankWerk() {
  static const zv::VelkorSingleBankTrussWerk werk(
      jp8080VoiceWerk(), jp8080VoiceBankCount,
      {.start = VelkorAddress(0x02000000),
       .initURL = Rsrc::syx("jp8080-voice-bank"),
       .iso = {.address = &jp8080VoiceSlotOffset, .location = &jp8080VoiceSlotIndex},
       .parseBodyFn = &jp8080VoiceBankParse,
       .validBundle = zv::ValidBundle{zv::ValidSizeFn::fn(&jp8080VoiceBankSizeValid), zv::ValidDataFn::fn(&jp8080VoiceBankHoldsItsVoices),
                                      zv::ValidDataFn::fn(&jp8080VoiceBankHoldsItsVoices)}});
  return werk;
}

}  // namespace Velkor::JP8080
