/*
 * Converts between banks of patches and sysex. sortedBySlot() puts loose messages into slot order,
 * while compact() makes a bank truss whose file holds the voices in a packed layout: on the way
 * out each voice is converted, transformed and joined to the others before a single wrapper call,
 * and on the way in the joined bytes are cut into pieces and converted back. Both conversions are
 * prepared once and kept by the closures.
 */
#include "ZVAPI/SomeBankTruss.h"

#include <map>

namespace zv {

void printDroppedSlots(const std::string& bankId, std::size_t found, std::size_t slots) {
  print(bankId + ": " + std::to_string(found) + " patches for " + std::to_string(slots) + " slots; the rest is dropped");
}

// A positive count gives exactly that many messages, one per slot. Of two messages for a slot the
// later wins, and locations outside 0 to count - 1 are dropped. With count 4 and locations 2, 0, 2
// the result is the second message, a blank, the third message, a blank.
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
    // -1 is no slot, so a message too short to hold its location byte is left out of the result.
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
    // Without a given chunk size, the packed truss's blank body sets it. A truss that cannot build
    // one is reported by its id.
    try {
      packedSize = static_cast<int>(compactTruss->createEmptyBodyData().size());
    } catch (...) {
      fatal("Compact truss " + compactTruss->displayId() + " cannot make a blank body: " + describeError(std::current_exception()));
    }
  }
  const ByteTransform patchTransform = o.toMidiPatchTransform.value_or(ByteTransform::ident());

  // Every voice of every bank crosses between the two trusses: pair their parameters once.
  // The closures keep both trusses, which the pairings point into.
  const auto toPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*patch, *compactTruss));
  const auto fromPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*compactTruss, *patch));
  auto toMidi = ToMidiFn<BankBody>::fn([patch, compactTruss, toPacked, packedBlank = compactTruss->blankBody(), patchTransform,
                                        wrapper = std::move(o.toMidiWrapper)](const BankBody& bank, const AnySynthEditor* editor) {
    Bytes packed;
    for (const auto& body : bank) {
      // Starting from the blank gives bytes that no paired parameter covers a defined value.
      Bytes one = packedBlank;
      toPacked->apply(body, one);
      // Runs per voice and before joining; the wrapper below sees the bank as one block.
      one = patchTransform.call(one, nullptr);
      packed.insert(packed.end(), one.begin(), one.end());
    }
    return wrapper.call(packed, editor);
  });
  // A negative patchCount would become a huge slot count in the cast, so it is raised to 0 first.
  const auto slots = static_cast<std::size_t>(std::max(o.patchCount, 0));
  auto fromMidi = FromMidiFn<BankBody>::fn([patch, compactTruss, fromPacked, blank = patch->blankBody(), offset = o.fromMidiOffset,
                                            packedSize, slots](const MidiMessages& messages) {
    // Offset and chunk size apply to the joined bytes of the whole input, not to single messages.
    const auto pieces = compactData(joinedBytes(messages), offset, packedSize);
    // Only the slots are worth converting; a huge file of stray data must not cost a parse per piece.
    if (pieces.size() > slots) printDroppedSlots(patch->displayId() + ".bank", pieces.size(), slots);
    BankBody bank;
    // Fewer pieces than slots give a shorter bank; nothing is padded here.
    for (std::size_t k = 0; k < pieces.size() && k < slots; ++k) {
      Bytes body = blank;
      fromPacked->apply(pieces[k], body);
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

// Emits the template's members for this type; the specialization of compact() has to be declared
// ahead of it.
template class SomeBankTruss<SinglePatchTruss>;

}  // namespace zv
