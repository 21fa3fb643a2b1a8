/*
 * Builds functions that turn received MIDI messages into bodies for banks, multi-part patches and
 * multi-part banks. Each builder returns a closure over its trusses and settings, and messages are
 * parsed when that closure is called. The builders differ in how they decide where data belongs,
 * such as by a location in the message, by arrival order, by which truss accepts the bytes, or by
 * cutting joined bytes into chunks. For multi-part banks, one sub-bank per path is collected
 * first, then bySlot turns the result into one map of paths per slot.
 */
#include <map>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace zv::frommididetail {
namespace {

/// Slots by location: the messages grouped by the first byte their location gives. Each patch
/// keeps the name it came with, a blank one too: the instrument gets back what it sent.
BankBody slotsByLocation(const SinglePatchTruss& truss, int patchCount, const FromMidiFn<Bytes>& location, const MidiMessages& messages) {
  // Groups keep arrival order, so a patch sent as several messages reaches the truss in one call
  // and in sequence. A message with an empty location is dropped; one located at or past
  // patchCount is grouped but not read below.
  std::map<int, MidiMessages> groups;
  for (const auto& m : messages) {
    const Bytes slot = location.call({m});
    if (!slot.empty()) groups[slot.front()].push_back(m);
  }
  BankBody bank;
  for (int i = 0; i < patchCount; ++i) {
    auto it = groups.find(i);
    if (it == groups.end()) {
      // An unnamed slot still takes its place, or later patches would shift down: with locations 0
      // and 2 and a patchCount of 3, slot 1 holds the initial body.
      bank.push_back(truss.core.initBodyData);
      continue;
    }
    bank.push_back(truss.fromMidiFn.call(it->second));
  }
  return bank;
}

}  // namespace

FromMidiFn<BankBody> basic(SingleTrussRef truss, int patchCount, FromMidiFn<Bytes> location) {
  return FromMidiFn<BankBody>::fn([truss = std::move(truss), patchCount, location = std::move(location)](const MidiMessages& messages) {
    return slotsByLocation(*truss, patchCount, location, messages);
  });
}

FromMidiFn<BankBody> basicOrdered(SingleTrussRef truss, int patchCount) {
  return FromMidiFn<BankBody>::fn([truss = std::move(truss), patchCount](const MidiMessages& messages) {
    BankBody bank;
    for (int i = 0; i < patchCount; ++i) {
      // Message i fills slot i. With 10 messages and a patchCount of 16, slots 10 to 15 take the
      // initial body; messages past patchCount are ignored.
      if (static_cast<std::size_t>(i) >= messages.size()) {
        bank.push_back(truss->core.initBodyData);
        continue;
      }
      bank.push_back(truss->fromMidiFn.call({messages[static_cast<std::size_t>(i)]}));
    }
    return bank;
  });
}

FromMidiFn<BankBody> compact(SingleTrussRef compactTruss, SingleTrussRef patch, int offset, int chunkSize,
                             std::optional<ByteTransform> chunkTransform, std::optional<ByteTransform> patchTransform,
                             std::optional<int> patchCount) {
  // Every voice of every bank is unpacked the same way into the same blank body: both made
  // once. The closure keeps both trusses, which the pairing points into.
  const auto fromPacked = std::make_shared<const ParmConversion>(ParmConversion::between(*compactTruss, *patch));
  const Bytes blank = patch->blankBody();
  return FromMidiFn<BankBody>::fn([=](const MidiMessages& messages) {
    BankBody bank;
    for (auto chunk : compactData(joinedBytes(messages), offset, chunkSize)) {
      // Without a patchCount the bank gets one slot per chunk.
      if (patchCount && static_cast<int>(bank.size()) >= *patchCount) break;
      if (chunkTransform) chunk = chunkTransform->call(chunk, nullptr);
      // A fresh copy per voice: apply skips a parameter that unpacks to no value, and a reused
      // body would keep the previous voice's value there.
      Bytes body = blank;
      fromPacked->apply(chunk, body);
      if (patchTransform) body = patchTransform->call(body, nullptr);
      bank.push_back(std::move(body));
    }
    // Padding uses the initial body, not the blank one that voices are unpacked into: 20 chunks
    // with a patchCount of 32 leave slots 20 to 31 initial.
    if (patchCount && static_cast<int>(bank.size()) < *patchCount) bank.resize(static_cast<std::size_t>(*patchCount), patch->core.initBodyData);
    return bank;
  });
}

FromMidiFn<MultiBody> from(std::vector<std::pair<SynthPath, SingleTrussRef>> map) {
  return FromMidiFn<MultiBody>::fn([map = std::move(map)](const MidiMessages& messages) {
    MultiBody body;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      for (const auto& [path, truss] : map) {
        // A message that several trusses accept lands under each of their paths, and a later
        // message for a path replaces the earlier one.
        if (truss->isValidFileData(bytes)) body.insert_or_assign(path, truss->fromMidiFn.call({m}));
      }
    }
    // Fills just the paths still absent; parsed bodies stay as they are.
    for (const auto& [path, truss] : map) body.try_emplace(path, truss->core.initBodyData);
    return body;
  });
}

FromMidiFn<MultiBody> from(std::vector<std::pair<SynthPath, SingleTrussRef>> map,
                           std::function<std::optional<SynthPath>(const Bytes&)> pathFinder) {
  return FromMidiFn<MultiBody>::fn([map = std::move(map), pathFinder = std::move(pathFinder)](const MidiMessages& messages) {
    MultiBody body;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      const auto path = pathFinder(bytes);
      if (!path) continue;
      auto it = std::find_if(map.begin(), map.end(), [&](const auto& pair) { return pair.first == *path; });
      // A path the finder names counts only if the map lists it and its truss accepts the bytes;
      // otherwise the message is skipped and the path can still get its initial body below.
      if (it == map.end() || !it->second->isValidFileData(bytes)) continue;
      body.insert_or_assign(*path, it->second->fromMidiFn.call({m}));
    }
    for (const auto& [path, truss] : map) body.try_emplace(path, truss->core.initBodyData);
    return body;
  });
}

FromMidiFn<MultiBody> bankLike(SingleTrussRef truss, int patchCount, FromMidiFn<Bytes> location, SynthPath subPrefix) {
  return FromMidiFn<MultiBody>::fn([truss = std::move(truss), patchCount, location = std::move(location),
                                    subPrefix = std::move(subPrefix)](const MidiMessages& messages) {
    MultiBody body;
    const BankBody slots = slotsByLocation(*truss, patchCount, location, messages);
    for (std::size_t i = 0; i < slots.size(); ++i) body.emplace(subPrefix + sp::i(static_cast<std::int64_t>(i)), slots[i]);
    return body;
  });
}

namespace {

/// The sub-banks regrouped slot by slot, each slot of the first bank's count holding every
/// path; a slot a sub-bank lacks gets its patch truss's initial body.
MultiBankBody bySlot(const std::vector<std::pair<SynthPath, BankTrussRef>>& map,
                     const std::map<SynthPath, BankBody>& subBanks) {
    // The first bank sets the count for all: if it has 64 slots and another sub-bank 128, that
    // one's slots 64 to 127 are left out.
    const int slotCount = map.empty() ? 0 : map.front().second->patchCount();
    MultiBankBody out(static_cast<std::size_t>(slotCount));
    for (int i = 0; i < slotCount; ++i) {
      for (const auto& [path, bank] : map) {
        // at() throws on an absent path, so callers must enter every path of the map beforehand.
        const auto& sub = subBanks.at(path);
        out[static_cast<std::size_t>(i)].insert_or_assign(
            path, static_cast<std::size_t>(i) < sub.size() ? sub[static_cast<std::size_t>(i)] : bank->patchTruss->core.initBodyData);
      }
    }
    return out;
}

}  // namespace

FromMidiFn<MultiBankBody> from(std::vector<std::pair<SynthPath, BankTrussRef>> map) {
  return FromMidiFn<MultiBankBody>::fn([map = std::move(map)](const MidiMessages& messages) {
    std::map<SynthPath, BankBody> subBanks;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      for (const auto& [path, bank] : map) {
        // A single message must pass as a whole bank here, unlike in fromSorting, where the patch
        // truss judges each message.
        if (bank->isValidFileData(bytes)) subBanks.insert_or_assign(path, bank->fromMidiFn.call({m}));
      }
    }
    for (const auto& [path, bank] : map) subBanks.try_emplace(path, bank->core.initBodyData);
    return bySlot(map, subBanks);
  });
}

FromMidiFn<MultiBankBody> fromSorting(std::vector<std::pair<SynthPath, BankTrussRef>> map) {
  return FromMidiFn<MultiBankBody>::fn([map = std::move(map)](const MidiMessages& messages) {
    std::map<SynthPath, MidiMessages> lists;
    for (const auto& m : messages) {
      const Bytes bytes = m.bytes();
      for (const auto& [path, bank] : map) {
        if (bank->patchTruss->isValidFileData(bytes)) lists[path].push_back(m);
      }
    }
    std::map<SynthPath, BankBody> subBanks;
    // A path that got no messages is still parsed, from an empty list, so the bank's own function
    // decides what its slots hold.
    for (const auto& [path, bank] : map) subBanks.insert_or_assign(path, bank->fromMidiFn.call(lists[path]));
    return bySlot(map, subBanks);
  });
}

}  // namespace zv::frommididetail
