// The CZ-1's voice: the CZ-101 family's 128 data bytes and a 16-character name after them, and
// its bank of 64, which also takes a CZ-101 family bank of 16.

#include <memory>
#include <string>

#include "Gorran/CZ/CZ.h"
#include "Gorran/CZ/CZBank.h"
#include "Gorran/Rsrc.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Gorran::CZ1::Voice {

using namespace zv;

namespace {

constexpr int cz1NameCount = 16;
// Counted in data bytes, not body bytes: each takes two nibbles, so the name fills body bytes
// 256-287.
constexpr int cz1NameData = 128;

}  // namespace

// Both directions go through the nibble helpers, low nibble first, so a "K" (4B hex) is held as 0B
// 04.
const NamePackIso& namePack() {
  static const NamePackIso packer{[](Bytes& body, const std::string& name) {
                                    // A 256-byte family body has no room for a name and is left as
                                    // it was.
                                    if (body.size() < static_cast<std::size_t>(bodyCount)) {
                                      print("not enough bytes in CZ1 voice patch!");
                                      return;
                                    }
                                    // The name is brought to 16 bytes first, so a shorter one
                                    // still overwrites all of the old name.
                                    const Bytes chars = bytesForCount(NamePackIso::filteredName(name, cz1NameCount), cz1NameCount);
                                    for (int k = 0; k < cz1NameCount; ++k)
                                      CZ101::Voice::setDataByte(body, cz1NameData + k, chars[static_cast<std::size_t>(k)]);
                                  },
                                  [](const Bytes& body) -> std::string {
                                    if (body.size() < static_cast<std::size_t>(bodyCount)) {
                                      print("nameByteRange falls outside of patch byte range");
                                      return "";
                                    }
                                    Bytes chars;
                                    for (int k = 0; k < cz1NameCount; ++k)
                                      chars.push_back(static_cast<std::uint8_t>(CZ101::Voice::dataByte(body, cz1NameData + k)));
                                    // The field has a fixed width, so the fill after a short name
                                    // is trimmed off here.
                                    return NamePackIso::trailingTrimmed(NamePackIso::cleanBytesToString(chars));
                                  },
                                  {cz1NameData, cz1NameData + cz1NameCount}};
  return packer;
}

// The joined length alone picks the layout: 263 and 295 are replies with the body at byte 6, 264
// and 296 are messages whose location byte moves the body to byte 7.
const FromMidiFn<Bytes>& fromMidi() {
  static const auto fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    const Bytes data = joinedBytes(messages);
    const std::size_t n = data.size();
    // A CZ-101 family voice has no name: its name bytes stay zero.
    const std::size_t start = (n == CZ101::Voice::replyCount || n == replyCount) ? 6 : 7;
    // Stays 0 for any other length, so nothing is copied and the result is 288 zeros.
    std::size_t count = 0;
    if (n == CZ101::Voice::replyCount || n == CZ101::Voice::messageCount) count = CZ101::Voice::bodyCount;
    if (n == replyCount || n == messageCount) count = bodyCount;
    // Full CZ-1 size even for a family voice, so the length checks in `namePack` pass.
    Bytes body(bodyCount, 0);
    if (count)
      std::copy(data.begin() + static_cast<std::ptrdiff_t>(start), data.begin() + static_cast<std::ptrdiff_t>(start + count), body.begin());
    return body;
  });
  return fn;
}

// A bank of 64 messages is 64 x 296 = 18944 bytes, which equals the file data count of 18880 plus
// 64, so its voices are filed by location. A family bank of 16 misses that total and fills slots
// 0-15 in message order; by location, its voices from 20 hex up would start at slot 32.
FromMidiFn<BankBody> bankFromMidi(int fileDataCount) {
  return FromMidiFn<BankBody>::fn([fileDataCount](const MidiMessages& messages) {
    return czBankBodies(messages, {&fromMidi(), fileDataCount, voiceCount, 0, bodyCount});
  });
}

// The family's parameters serve here too, because the name comes after the 256 bytes they work on.
// The voice goes out in form 21 to the temporary location: 7 + 288 + 1 = 296 bytes.
const CZ101::Voice::VoiceTrussRef& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "cz1.voice", CZ101::Voice::parms(),
      SinglePatchTrussOptions{
          .fromMidi = fromMidi(),
          .toMidi = CZ101::Voice::toMidi(CZ101::Voice::tempLocation, true),
          .name = namePack(),
          .initURL = Rsrc::syx("cz101-voice"),
          .valid = validBundleWithShape(
              ValidBundle::sizes({CZ101::Voice::replyCount, CZ101::Voice::messageCount, replyCount, messageCount}),
              {.kinds = czVoiceKinds(true), .messageCounts = {1}}),
      });
  return truss;
}

// The file data count is figured from 295-byte replies although the messages sent have 296;
// `czBankBodies` adds the one location byte per slot when it compares totals.
const CZ101::Voice::BankTrussRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), voiceCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = czBankMessages(voiceCount, 0, true),
          .fromMidi = bankFromMidi(replyCount * voiceCount),
          .fileDataCount = replyCount * voiceCount,
          // A CZ-101 family bank of 16 loads into the first 16 slots.
          .valid = validBundleWithShape(ValidBundle::sizes({replyCount * voiceCount, messageCount * voiceCount,
                                                            CZ101::Voice::replyCount * 16, CZ101::Voice::messageCount * 16}),
                                        {.kinds = czVoiceKinds(true), .messageCounts = {voiceCount, 16}}),
      });
  return truss;
}

}  // namespace Gorran::CZ1::Voice
