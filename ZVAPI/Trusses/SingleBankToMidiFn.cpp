/*
 * Builds functions that turn bank and multi-part bodies into MIDI messages. The compact form packs
 * each voice into a chunk and hands the joined bytes to one wrapper call, while the concat forms
 * call each part's own truss and append the messages in list order.
 */
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace zv::tomididetail {

ToMidiFn<BankBody> compact(std::shared_ptr<const SinglePatchTruss> compactTruss, std::shared_ptr<const SinglePatchTruss> patch,
                           ToMidiFn<Bytes> wrapper, int chunkSize, std::optional<ByteTransform> chunkTransform) {
  // Every voice of every bank is packed the same way: pair the parameters once. The closure
  // keeps both trusses, which the pairing points into.
  auto toPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*patch, *compactTruss));
  // The pairing holds raw pointers to the trusses. Moving the shared pointers into the closure
  // leaves the trusses at their addresses, so those stay valid. A negative chunkSize becomes 0, as
  // it would otherwise wrap to a huge size below.
  return ToMidiFn<BankBody>::fn([compactTruss = std::move(compactTruss), patch = std::move(patch), toPacked = std::move(toPacked),
                                 wrapper = std::move(wrapper), chunkSize = std::max(chunkSize, 0),
                                 chunkTransform = std::move(chunkTransform)](const BankBody& bank, const AnySynthEditor* editor) {
    Bytes data;
    for (const auto& body : bank) {
      // Bytes that no paired parameter writes go out as 0.
      Bytes chunk(static_cast<std::size_t>(chunkSize), 0);
      toPacked->apply(body, chunk);
      if (chunkTransform) chunk = chunkTransform->call(chunk, nullptr);
      data.insert(data.end(), chunk.begin(), chunk.end());
    }
    return wrapper.call(data, editor);
  });
}

ToMidiFn<MultiBody> concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SinglePatchTruss>>> trusses) {
  return ToMidiFn<MultiBody>::fn([trusses = std::move(trusses)](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    for (const auto& [path, truss] : trusses) {
      auto it = body.find(path);
      // A path the body lacks is not skipped: its truss is called with an empty body.
      auto part = truss->toMidiFn.call(it == body.end() ? Bytes{} : it->second, editor);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  });
}

ToMidiFn<MultiBankBody> concat(std::vector<std::pair<SynthPath, std::shared_ptr<const SingleBankTruss>>> banks) {
  return ToMidiFn<MultiBankBody>::fn([banks = std::move(banks)](const MultiBankBody& slots, const AnySynthEditor* editor) {
    MidiMessages out;
    for (const auto& [path, bank] : banks) {
      BankBody subBank;
      subBank.reserve(slots.size());
      for (const auto& slot : slots) {
        auto it = slot.find(path);
        // The empty body keeps positions aligned: if slot 3 lacks this path, the patch of slot 4
        // still sits at index 4 of the sub-bank.
        subBank.push_back(it == slot.end() ? Bytes{} : it->second);
      }
      auto part = bank->toMidiFn.call(subBank, editor);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  });
}

}  // namespace zv::tomididetail
