// The SY77/TG77 multi as data: the common part (the SY77's whole multi), the TG77's Multi
// Extra, the TG77 multi made of both, their 16-multi banks, and the messages that carry edits.

#include "Omberly/TG77/TG77Multi.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/Rsrc.h"
#include "Omberly/TG77/TG77BulkFile.h"
#include "Omberly/TG77/TG77Fx.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TG77::Multi {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using Fn = MidiTransformFn<SinglePatchTruss>;
using MultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

constexpr int multiCount = 16;
constexpr int commonCount = 170;
constexpr int extraCount = 34;
// Bodies start behind the frame's six bytes and the 26-byte classification.
constexpr int bodyStart = 32;
constexpr int pause = 10;
// A stored multi is written into the instrument's memory, which takes its time.
constexpr int slotPause = 100;
constexpr int throttle = 100;
constexpr int coalesce = 8;

/// The body of a dump, zeros where the data falls short.
FromMidiFn<Bytes> bodyOf(int count) { return FromMidiFn<Bytes>::bt(T::bytesRange(bodyStart, bodyStart + count - 1)); }

/// A bank entry's slot: bits 0-3 of its memory number; none for a dump of another kind, which a
/// file of the instrument's whole memory holds beside the multis.
FromMidiFn<Bytes> slotOf(std::string_view header) { return FromMidiFn<Bytes>::bt(slotOfPart(header, T::byte(31) >> T::bits(0, 3))); }

/// The same slot, for a bank's dumps that are all of its own kinds: each slot's dumps once.
std::optional<int> bankSlotOf(ByteSpan dump, std::size_t) {
  if (dump.size() <= 32) return std::nullopt;
  return dump[31] & 0x0F;
}

// A whole-memory file may hold its multis under memory type 02 where its voices carry 00: they
// are read by their numbers, as the voices are, and a Send writes them to memory type 00 as it
// writes every bank.
const std::vector<std::uint8_t> multiMemoryTypes{0x00, 0x02};

const BulkPart& commonPart() {
  static const BulkPart part{.header = commonHeader, .dumpSizes = {commonCount + 34}, .slots = multiCount, .memoryTypes = multiMemoryTypes};
  return part;
}

const BulkPart& extraPart() {
  static const BulkPart part{.header = extraHeader, .dumpSizes = {extraCount + 34}, .slots = multiCount, .memoryTypes = multiMemoryTypes};
  return part;
}

/// The multis of a whole-memory dump. A TG77 multi takes the Multi Extra of each, or of none, as
/// a multi of the common part alone opens; some of them would mix extras read with initial ones.
bool bulkFileHoldsMultis(const Bytes& bytes, bool withExtra) {
  if (!bulkFileHolds(bytes, commonPart())) return false;
  return !withExtra || bulkPartCount(bytes, extraHeader) == 0 || bulkFileHolds(bytes, extraPart());
}

// The common part's dump and the Multi Extra's, as the multi and its bank hold them.
SysexFileShape bothParts() {
  return {.kinds = {dumpShape(commonHeader, commonCount), dumpShape(extraHeader, extraCount)}, .messageCounts = {1, 2}};
}

TrussMap trussMap() { return {{{common}, Common::patchTruss()}, {{extra}, Extra::patchTruss()}}; }

std::vector<std::pair<SynthPath, SingleBankRef>> bankMap() {
  return {{{common}, Common::bankTruss()}, {{extra}, Extra::bankTruss()}};
}

}  // namespace

// ---- The common part ----

const SingleTrussRef& Common::patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Multi", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = bodyOf(commonCount),
                                                                         .toMidi = editBufferDump(commonHeader),
                                                                         .name = NamePackIso::basic({0, 19}),
                                                                         .initURL = Rsrc::syx("tg77-multi-common"),
                                                                         .valid = oneDumpValidity(commonHeader, commonCount),
                                                                         .randomize = Randomizer::all(&FX::randomValues),
                                                                     });
  return truss;
}

ToMidiFn<Bytes> Common::bankSlotToMidi(int location) { return bulkToMidi(location, std::string(commonHeader)); }

const SingleBankRef& Common::bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), multiCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(&Common::bankSlotToMidi),
          .fromMidi = FromMidiFn<BankBody>::basic(patchTruss(), multiCount, slotOf(commonHeader)),
          .valid = withBulkFiles(
              validBundleWithSlots(validBundleWithShape(ValidBundle::size(multiCount * (commonCount + 34)),
                                                        {.kinds = {dumpShape(commonHeader, commonCount)}, .messageCounts = {multiCount}}),
                                   multiCount, &bankSlotOf),
              multiCount * (commonCount + 34), [](const Bytes& bytes) { return bulkFileHoldsMultis(bytes, false); }),
      });
  return truss;
}

const MidiTransform& Common::patchTransform() {
  static const MidiTransform transform = MidiTransform::single(
      throttle, Fn::patch(coalesce, paramOut(), Fn::Whole::patch(patchTruss()->toMidiFn, pause), Fn::Name::patch(patchTruss()->toMidiFn, pause)));
  return transform;
}

const MidiTransform& Common::bankTransform() {
  static const MidiTransform transform = MidiTransform::single(10, Fn::bank(Fn::BankPatch::location(&Common::bankSlotToMidi, slotPause)));
  return transform;
}

// ---- The Multi Extra ----

const SingleTrussRef& Extra::patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("Multi Extra", parms(),
                                                                     SinglePatchTrussOptions{
                                                                         .fromMidi = bodyOf(extraCount),
                                                                         .toMidi = editBufferDump(extraHeader),
                                                                         .valid = oneDumpValidity(extraHeader, extraCount),
                                                                     });
  return truss;
}

ToMidiFn<Bytes> Extra::bankSlotToMidi(int location) { return bulkToMidi(location, std::string(extraHeader)); }

const SingleBankRef& Extra::bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), multiCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(&Extra::bankSlotToMidi),
          .fromMidi = FromMidiFn<BankBody>::basic(patchTruss(), multiCount, slotOf(extraHeader)),
          .valid = validBundleWithSlots(
              validBundleWithShape(ValidBundle::size(multiCount * (extraCount + 34)),
                                   {.kinds = {dumpShape(extraHeader, extraCount)}, .messageCounts = {multiCount}}),
              multiCount, &bankSlotOf),
      });
  return truss;
}

// ---- The TG77 multi: both parts ----

const MultiTrussRef& patchTruss() {
  static const auto truss = [] {
    const auto map = trussMap();
    const int both = Common::patchTruss()->fileDataCount() + Extra::patchTruss()->fileDataCount();
    const int commonOnly = Common::patchTruss()->fileDataCount();
    return std::make_shared<const MultiPatchTruss>(
        "Multi", map,
        MultiPatchTrussOptions{
            .namePath = SynthPath{common},
            .fromMidi = FromMidiFn<MultiBody>::from(map),
            .toMidi = ToMidiFn<MultiBody>::concat(map),
            .initURL = Rsrc::syx("tg77-multi"),
            // A file of the common part alone is a multi too; a fetch waits for both.
            .valid = validBundleWithShape(
                ValidBundle{ValidSizeFn::sizes({both, commonOnly}), ValidDataFn::sizes({both, commonOnly}), ValidDataFn::size(both)},
                bothParts()),
        });
  }();
  return truss;
}

ToMidiFn<MultiBody> bankSlotToMidi(int location) {
  return ToMidiFn<MultiBody>::concatFn({{{common}, Common::bankSlotToMidi(location)}, {{extra}, Extra::bankSlotToMidi(location)}});
}

const MultiBankRef& bankTruss() {
  static const auto truss = std::make_shared<const MultiBankTruss>(
      patchTruss(), multiCount,
      SomeBankTrussOptions<MultiPatchTruss>{
          .toMidi = ToMidiFn<MultiBankBody>::concat(bankMap()),
          .fromMidi = FromMidiFn<MultiBankBody>::fromSorting(bankMap()),
          // A fetch is whole only with each slot's common and Multi Extra once.
          .valid = withBulkFiles(validBundleWithSlots(validBundleWithShape(ValidBundle::size(multiCount * (commonCount + extraCount + 68)),
                                                                           [] {
                                                                             auto shape = bothParts();
                                                                             shape.messageCounts = {2 * multiCount};
                                                                             return shape;
                                                                           }()),
                                                      multiCount, &bankSlotOf),
                                 multiCount * (commonCount + 34), [](const Bytes& bytes) { return bulkFileHoldsMultis(bytes, true); }),
      });
  return truss;
}

const MidiTransform& patchTransform() {
  static const MidiTransform transform = MidiTransform::multi(
      std::nullopt, MultiFn::patch(coalesce, splitParam({{{common}, paramOut()}, {{extra}, paramOut()}}),
                                   MultiFn::Whole::patch(patchTruss()->toMidiFn, pause), MultiFn::Name::patch(patchTruss()->toMidiFn, pause)));
  return transform;
}

const MidiTransform& bankTransform() {
  static const MidiTransform transform =
      MidiTransform::multi(throttle, MultiFn::bank(MultiFn::BankPatch::location(&Multi::bankSlotToMidi, slotPause)));
  return transform;
}

}  // namespace Omberly::TG77::Multi
