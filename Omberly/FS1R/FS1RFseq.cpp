// The formant sequence as stored data and MIDI traffic, and the bank of six the instrument
// keeps beside its voices.

#include <algorithm>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using T = ByteTransform;

namespace {

constexpr int dumpSizes[] = {6443, 12843, 19243, 25643};
constexpr int bankSlots = 6;
// Six of the shortest sequences.
constexpr int smallestBank = bankSlots * 6443;
constexpr int fseqCoalesce = 8;
constexpr int fseqDumpPause = 30;
constexpr int fseqParamPause = 30;
constexpr int slotPause = 100;

std::uint8_t fseqByte(int v) { return static_cast<std::uint8_t>(v); }

bool acceptedDumpSize(std::size_t size) {
  return std::ranges::any_of(dumpSizes, [size](int s) { return static_cast<std::size_t>(s) == size; });
}

bool isTwoBytes(const Parm& parm) {
  const auto it = parm.extra.find(0);
  return it != parm.extra.end() && it->second == 2;
}

// A value read from half of its bytes would be wrong, not short: it has none.
std::optional<int> unpackFseq(const Bytes& body, const Parm& parm) {
  if (!isTwoBytes(parm) || !parm.b) return defaultUnpack(body, parm);
  const int hi = *parm.b;
  const int lo = fseqCompanionByte(hi);
  if (hi < 0 || static_cast<std::size_t>(lo) >= body.size()) return std::nullopt;
  return ((body[static_cast<std::size_t>(hi)] & 0x7F) << 7) | (body[static_cast<std::size_t>(lo)] & 0x7F);
}

void packFseq(Bytes& body, const Parm& parm, int value) {
  if (!isTwoBytes(parm) || !parm.b) {
    defaultPack(body, parm, value);
    return;
  }
  const int hi = *parm.b;
  const int lo = fseqCompanionByte(hi);
  if (hi < 0 || static_cast<std::size_t>(lo) >= body.size()) return;
  // Dump data is 7-bit: a value past 14 bits would set a status bit.
  const int v = std::clamp(value, 0, 0x3FFF);
  body[static_cast<std::size_t>(hi)] = fseqByte(v >> 7);
  body[static_cast<std::size_t>(lo)] = fseqByte(v & 0x7F);
}

// The slot is a dump's last address byte; a message too short to have one is no slot's.
const ByteTransform& slotByte() {
  static const ByteTransform t = T::b([](const Bytes& m) { return m.size() > 9 ? Bytes{m[8]} : Bytes{}; });
  return t;
}

// Each slot from the first dump that names it. A sequence is read from every byte it is given up
// to the last checksum, so two dumps for one slot would make one body of both, the first's
// checksum and F7 and the second's header inside it, a sequence of no size the instrument has and
// no message could carry back to it.
FromMidiFn<BankBody> fseqBankFromMidi(const SingleTrussRef& fseq) {
  return FromMidiFn<BankBody>::fn(
      [read = FromMidiFn<BankBody>::basic(fseq, bankSlots, FromMidiFn<Bytes>::bt(slotByte()))](const MidiMessages& messages) {
        std::vector<bool> named(256, false);
        MidiMessages firsts;
        for (const auto& m : messages) {
          const Bytes slot = slotByte().call(m.bytes(), nullptr);
          if (!slot.empty() && named[slot.front()]) continue;
          if (!slot.empty()) named[slot.front()] = true;
          firsts.push_back(m);
        }
        return read.call(firsts);
      });
}

}  // namespace

namespace {

// The count bytes of the longer sequences cannot state their length; the address can: the edit
// buffer, or a slot of the memory.
const SysexMessageShape& editBufferFseqDump() {
  static const auto shape = dumpShape({SysexByte::anyData(), SysexByte::anyData(), 0x60, 0x00, 0x00},
                                      {std::begin(dumpSizes), std::end(dumpSizes)});
  return shape;
}

const SysexMessageShape& storedFseqDump() {
  static const auto shape = dumpShape({SysexByte::anyData(), SysexByte::anyData(), 0x61, 0x00},
                                      {std::begin(dumpSizes), std::end(dumpSizes)});
  return shape;
}

}  // namespace

bool isFseqDump(const Bytes& data) {
  // A fetch that counted bytes alone would finish inside a longer sequence and keep it cut.
  static const SysexFileShape shape{.kinds = {editBufferFseqDump(), storedFseqDump()}, .messageCounts = {1}};
  return shape.matches(data);
}

const ToMidiFn<Bytes>& fseqToMidi() {
  static const ToMidiFn<Bytes> fn = bulkToMidi({0x60, 0x00, 0x00});
  return fn;
}

const SingleTrussRef& fseqTruss() {
  static const SingleTrussRef truss = [] {
    auto made = std::make_shared<SinglePatchTruss>(
        "Fseq", fseqParms(),
        SinglePatchTrussOptions{
            // Everything between the address and the checksum, whatever the frame count.
            .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(9, -11)),
            .toMidi = fseqToMidi(),
            .name = NamePackIso::basic({0, 8}),
            .initURL = Rsrc::syx("fs1r-fseq"),
            .pack = PackFn{packFseq},
            .unpack = UnpackFn{unpackFseq},
            .valid = ValidBundle{ValidSizeFn::fn([](int size) { return size >= 0 && acceptedDumpSize(static_cast<std::size_t>(size)); }),
                                 ValidDataFn::fn(isFseqDump), ValidDataFn::fn(isFseqDump)},
            // The frame count is the body's length: a random one would describe frames the body
            // does not have, or hide some it has.
            .randomize = Randomizer::custom([] {
              auto values = fseqTruss()->randomValues();
              values.removeValue({sp::form});
              return values;
            }),
        });
    // The size is otherwise measured on the parse of no message, a sequence of no frames; a
    // fetch waiting for that many bytes would end inside the first dump.
    made->core.fileDataCount = dumpSizes[0];
    return SingleTrussRef(std::move(made));
  }();
  return truss;
}

const MidiTransform& fseqMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = [] {
    std::vector<ToMidiFn<Bytes>> name;
    for (int k = 0; k < 8; ++k) {
      name.push_back(ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_({0x5E, 0x70, 0x00, fseqByte(k), 0x00}) + T::byte(k)));
    }
    // The instrument takes no single changes of a sequence's values: a few go nowhere, many go
    // as the whole sequence.
    return MidiTransform::single(
        fseqParamPause,
        Fn::patch(fseqCoalesce, Fn::Param::ppv([](const SynthPath&, const Parm*, int) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                    return std::nullopt;
                  }),
                  Fn::Whole::patch(fseqToMidi(), fseqDumpPause), Fn::Name::nameParms(std::move(name), fseqParamPause)));
  }();
  return transform;
}

ToMidiFn<Bytes> fseqSlotToMidi(int slot) { return bulkToMidi({0x61, 0x00, fseqByte(slot)}); }

bool fseqBankSizeTest(int size) { return size > smallestBank - 1; }

bool fseqBankDataTest(const Bytes& data) {
  static const SysexFileShape shape{.kinds = {storedFseqDump()}, .messageCounts = {bankSlots}};
  return data.size() >= static_cast<std::size_t>(smallestBank) && shape.matches(data);
}

namespace {

// Each sequence goes to the slot its last address byte names: a file is read so whatever it
// names, but a fetch is whole only with each slot named once.
bool fseqBankCompleteFetch(const Bytes& data) { return fseqBankDataTest(data) && namesEachSlotAlike(data, bankSlots, slotInByte(8)); }

}  // namespace

const SingleBankRef& fseqBankTruss() {
  static const SingleBankRef truss = [] {
    const auto& fseq = fseqTruss();
    return std::make_shared<const SingleBankTruss>(
        fseq, bankSlots,
        SomeBankTrussOptions<SinglePatchTruss>{
            .toMidi = ToMidiFn<BankBody>::basic(fseqSlotToMidi),
            .fromMidi = fseqBankFromMidi(fseq),
            .fileDataCount = smallestBank,
            .valid = ValidBundle{ValidSizeFn::fn(fseqBankSizeTest), ValidDataFn::fn(fseqBankDataTest),
                                 ValidDataFn::fn(fseqBankCompleteFetch)},
        });
  }();
  return truss;
}

const MidiTransform& fseqBankMidiTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform transform = MidiTransform::single(0, Fn::bank(Fn::BankPatch::location(fseqSlotToMidi, slotPause)));
  return transform;
}

}  // namespace Omberly::FS1R
