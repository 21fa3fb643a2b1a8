// The Nord Lead 2 percussion kit: eight drums, each a whole voice, in one message; what an edit
// of a kit in a performance slot sends; and the banks of ten kits.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "Mistrel/Rsrc.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Mistrel::NordLead2::PercKit {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int nl2KitSlotByte = 0x10;
constexpr int nl2KitBankLocation = 99;

/// Where a kit message of a bank goes, by its byte B: its own files number the kits 0-9, the
/// instrument's banks 99-108 (as they are written and asked for). Anything else has no place.
std::optional<std::size_t> nl2KitLocation(ByteSpan bytes) {
  if (bytes.size() < 6) return std::nullopt;
  const int b = bytes[5];
  if (b >= 0 && b < bankCount) return static_cast<std::size_t>(b);
  if (b >= nl2KitBankLocation && b < nl2KitBankLocation + bankCount) return static_cast<std::size_t>(b - nl2KitBankLocation);
  return std::nullopt;
}

}  // namespace

const Parms& parms() {
  static const Parms list = Parms::prefix({note}, Repeat{.count = noteCount, .bx = Voice::bodyCount}, Voice::parms());
  return list;
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(ByteTransform::bytesRange(6, 2 * bodyCount + 5) >>
                                                            ByteTransform::denibblizeLSB());
  return fn;
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = sysex(0x00, nl2KitSlotByte);
  return fn;
}

const TrussRef& patchTruss() {
  // A kit of our own to start from: one of zero bytes would set every note 60 semitones down
  // and 64 steps flat, values no knob centres on.
  static const auto truss = std::make_shared<const SinglePatchTruss>("Percussion", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = fromMidi(),
                                                                         .toMidi = toMidi(),
                                                                         .initURL = Rsrc::syx("nordlead2-perc"),
                                                                         .valid = messagesValidity(fileCount, 1),
                                                                     });
  return truss;
}

MidiTransform slotTransform(int slot) { return Voice::slotEditTransform(sysex(0x00, nl2KitSlotByte + slot), slot); }

const ToMidiFn<BankBody>& bankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic([](int location) { return sysex(0x01, location); });
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    std::map<std::size_t, MidiMessages> byLocation;
    for (const auto& m : messages) {
      if (const auto at = nl2KitLocation(m.bytes())) byLocation[*at].push_back(m);
    }
    BankBody out;
    for (std::size_t location = 0; location < static_cast<std::size_t>(bankCount); ++location) {
      const auto found = byLocation.find(location);
      out.push_back(found == byLocation.end() ? patchTruss()->core.initBodyData : fromMidi().call(found->second));
    }
    return out;
  });
  return fn;
}

const BankRef& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), bankCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = bankToMidi(),
          .fromMidi = bankFromMidi(),
          // A fetch is whole only with each kit of the bank once; a file is read as it comes.
          .valid = validBundleWithSlots(messagesValidity(fileCount, bankCount), bankCount,
                                        [](ByteSpan m, std::size_t) -> std::optional<int> {
                                          // Past the bank: a place no kit has.
                                          const auto at = nl2KitLocation(m);
                                          return at ? static_cast<int>(*at) : -1;
                                        }),
      });
  return truss;
}

ToMidiFn<Bytes> bankLocationToMidi(int location, int bank) { return sysex(bank + 1, location + nl2KitBankLocation); }

FetchTransform bankFetch(int bank) {
  const ByteTransform request = (ByteTransform::const_({static_cast<std::uint8_t>(0x0B + bank)}) +
                                 (ByteTransform::ident() >> ByteTransform::add(nl2KitBankLocation))) >>
                                sysexWrapper();
  return FetchTransform::bankFetch(ToMidiFn<Bytes>::bt(request), 0);
}

}  // namespace Mistrel::NordLead2::PercKit
