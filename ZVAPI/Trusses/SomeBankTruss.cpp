#include "ZVAPI/Trusses/SomeBankTruss.h"

#include <algorithm>
#include <map>

namespace zv {

void printDroppedSlots(const std::string& bankId, std::size_t found, std::size_t slots) {
  print(bankId + ": " + std::to_string(found) + " patches for " + std::to_string(slots) + " slots; the rest is dropped");
}

MidiMessages sortedBySlot(const MidiMessages& messages, int count, const std::function<int(const Bytes&)>& locationMap) {
  std::map<int, MidiMessage> bySlot;
  for (const auto& m : messages) bySlot.insert_or_assign(locationMap(m.bytes()), m);
  MidiMessages out;
  for (int slot = 0; slot < count; ++slot) {
    auto it = bySlot.find(slot);
    out.push_back(it == bySlot.end() ? MidiMessage::sysex({}) : it->second);
  }
  return out;
}

MidiMessages sortedBySlot(const MidiMessages& messages, int count, int locationByteIndex) {
  return sortedBySlot(messages, count, [locationByteIndex](const Bytes& bytes) {
    if (locationByteIndex < 0 || static_cast<std::size_t>(locationByteIndex) >= bytes.size()) return -1;
    return int{bytes[static_cast<std::size_t>(locationByteIndex)]};
  });
}

template <>
SingleBankTruss SingleBankTruss::compact(CompactBankOptions o) {
  const auto patch = o.patch;
  const auto compactTruss = o.compact;
  int packedSize = 0;
  if (o.compactChunkSize) {
    packedSize = *o.compactChunkSize;
  } else {
    try {
      packedSize = static_cast<int>(compactTruss->createEmptyBodyData().size());
    } catch (...) {
      fatal("Compact truss " + compactTruss->displayId() + " cannot make a blank body: " + describeError(std::current_exception()));
    }
  }
  const std::optional<ByteTransform> patchTransform = std::move(o.toMidiPatchTransform);

  // Every voice of every bank crosses between the two trusses: pair their parameters once.
  // The closures keep both trusses, which the pairings point into.
  const auto toPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*patch, *compactTruss));
  const auto fromPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*compactTruss, *patch));
  auto toMidi = ToMidiFn<BankBody>::fn([patch, compactTruss, toPacked, packedBlank = compactTruss->blankBody(), patchTransform,
                                        wrapper = std::move(o.toMidiWrapper)](const BankBody& bank, const AnySynthEditor* editor) {
    // Every bank write packs all its voices: one buffer for the whole bank
    // and one reused for each voice, not two new ones a voice.
    Bytes packed;
    packed.reserve(bank.size() * packedBlank.size());
    Bytes one;
    for (const auto& body : bank) {
      one.assign(packedBlank.begin(), packedBlank.end());
      toPacked->apply(body, one);
      if (patchTransform) one = patchTransform->call(one, nullptr);
      packed.insert(packed.end(), one.begin(), one.end());
    }
    return wrapper.call(packed, editor);
  });
  const auto slots = static_cast<std::size_t>(std::max(o.patchCount, 0));
  auto fromMidi = FromMidiFn<BankBody>::fn([patch, compactTruss, fromPacked, blank = patch->blankBody(), offset = o.fromMidiOffset,
                                            packedSize, slots](const MidiMessages& messages) {
    // The whole pieces of `packedSize` bytes from `offset` on, read in place through one reused
    // buffer rather than copied out each into a vector of their own.
    const Bytes data = joinedBytes(messages);
    const auto step = static_cast<std::size_t>(packedSize);
    const auto start = static_cast<std::size_t>(offset);
    const std::size_t pieces = packedSize > 0 && offset >= 0 && data.size() > start ? (data.size() - start) / step : 0;
    // Only the slots are worth converting; a huge file of stray data must not cost a parse per piece.
    if (pieces > slots) printDroppedSlots(patch->displayId() + ".bank", pieces, slots);
    BankBody bank;
    bank.reserve(slots);
    Bytes piece;
    for (std::size_t k = 0; k < pieces && k < slots; ++k) {
      const auto at = data.begin() + static_cast<std::ptrdiff_t>(start + k * step);
      piece.assign(at, at + static_cast<std::ptrdiff_t>(step));
      Bytes body = blank;
      fromPacked->apply(piece, body);
      bank.push_back(std::move(body));
    }
    return bank;
  });

  return SingleBankTruss(patch, o.patchCount,
                         SomeBankTrussOptions<SinglePatchTruss>{.toMidi = std::move(toMidi),
                                                                .fromMidi = std::move(fromMidi),
                                                                .initURL = std::move(o.initURL),
                                                                .fileDataCount = o.fileDataCount,
                                                                .defaultName = std::move(o.defaultName),
                                                                .valid = o.valid.value_or(ValidBundle::size(o.fileDataCount)),
                                                                .checksum = std::move(o.checksum)});
}

template class SomeBankTruss<SinglePatchTruss>;

}  // namespace zv
