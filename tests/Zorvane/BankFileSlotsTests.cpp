// Bank files whose messages name one slot twice, or a slot past the bank, as the musician has
// them from other programs and from hand-edited dumps: the window opens them and reads them as
// the bank reads any file (the slots named change, a second message for a slot is read with the
// first or in its place, one past the bank is dropped), while a fetch answered with the same
// messages is not whole. One row for each bank whose messages name their slots, and for each
// backup built of such banks, taken from its module as the window takes it; each file is the
// program's own file of the bank with slot 1's messages made to name another slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "Zorvane/ModuleProviders.h"

namespace BankFileSlotsTests {

using namespace zv;

namespace {

using Messages = std::vector<Bytes>;

/// Which of two messages for one slot the bank's reader keeps: it reads a slot's messages
/// together, and the first holds the body it takes, or it reads them in turn, the later
/// replacing the earlier.
enum class Twice { first, later };

struct Row {
  std::string model;
  /// The window's path: a bank, or a backup.
  std::string path;
  /// The bank inside a backup; empty for a bank's own window.
  std::string part;
  Twice twice;
  /// A slot's messages made to name slot `to` by hand, where the format lets a file name a slot
  /// past the bank: the bytes that number it set, and its checksum with them.
  std::function<Messages(Messages, int to)> renamed;
  /// A slot past the bank, for `renamed`.
  int past = 0;
  /// How many messages of the file follow each one that carries a slot's body and belong to
  /// that slot (a dump's store message).
  std::size_t trailing = 0;
  /// The parts of a slot its own messages carry; the others come in messages shared by many
  /// slots (a voice bank beside the patterns' blocks). None: every part.
  std::function<bool(const SynthPath&)> carried;
  /// A slot no message names holds each part's initial body, as the bank's sub-banks read it,
  /// not the whole patch's.
  bool unnamedByParts = false;
  /// Whether the bank's file is also what a fetch of it receives.
  bool fetchedAsFile = true;
};

Messages messagesOf(const Bytes& file) {
  Messages out;
  for (const auto& m : SysexParser::midiMessages(file)) out.push_back(m.bytes());
  return out;
}

Bytes joined(const Messages& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

std::uint8_t seven(int value) { return static_cast<std::uint8_t>(value & 0x7F); }

/// One byte of each message set to the slot; for formats without a checksum.
std::function<Messages(Messages, int)> slotByte(std::size_t at) {
  return [at](Messages messages, int to) {
    for (auto& m : messages) m.at(at) = static_cast<std::uint8_t>(to);
    return messages;
  };
}

/// A minilogue program number: its low seven bits, then bit 7 in the next byte.
Messages programNumber(Messages messages, int to) {
  for (auto& m : messages) {
    m.at(7) = seven(to);
    m.at(8) = static_cast<std::uint8_t>(to >> 7);
  }
  return messages;
}

/// A JX-8P tone's slot: byte 8 of the store message after its dump; the dump names none.
Messages storeSlot(Messages messages, int to) {
  for (auto& m : messages) {
    if (m.size() == 11) m.at(8) = static_cast<std::uint8_t>(to);
  }
  return messages;
}

/// A Yamaha bulk dump's slot in its last address byte, and the checksum that subtracts every
/// byte from the count on.
std::function<Messages(Messages, int)> bulkSlot() {
  return [](Messages messages, int to) {
    for (auto& m : messages) {
      const int delta = to - m.at(8);
      m[8] = static_cast<std::uint8_t>(to);
      m[m.size() - 2] = seven(m[m.size() - 2] - delta);
    }
    return messages;
  };
}

/// A Virus TI multi's slot: its own dump's location byte, its singles' bank byte (counted from
/// 20 hex). A checksum adds the bytes from the device byte on; a single's second runs on from
/// its first, over that checksum too, so it moves twice as far.
Messages tiMultiSlot(Messages messages, int to) {
  for (auto& m : messages) {
    const bool multi = m.size() == 267;
    const std::size_t at = multi ? 8 : 7;
    const int delta = (multi ? to : 0x20 + to) - m.at(at);
    m[at] = static_cast<std::uint8_t>(multi ? to : 0x20 + to);
    m.at(265) = seven(m[265] + delta);
    if (!multi) m[m.size() - 2] = seven(m[m.size() - 2] + 2 * delta);
  }
  return messages;
}

std::shared_ptr<const SysexTruss> windowTruss(const Row& row) {
  for (const auto& entry : Zorvane::moduleProviderTable()) {
    if (entry.model != row.model || !entry.accessor) continue;
    const auto& editor = dynamic_cast<const BasicEditorTruss&>(*entry.accessor()->editorTruss());
    const auto found = editor.core().trussMap().find(SynthPath::parsePath(row.path));
    if (found != editor.core().trussMap().end()) return found->second;
  }
  return nullptr;
}

/// The slots of the bank in a window's body, and the bank's truss.
struct BankIn {
  SysexBodyData* body = nullptr;
  std::shared_ptr<const BankTruss> truss;
};

BankIn bankIn(const std::shared_ptr<const SysexTruss>& truss, SysexBodyData& whole, const Row& row) {
  if (row.part.empty()) return {&whole, std::dynamic_pointer_cast<const BankTruss>(truss)};
  const auto* multi = dynamic_cast<const MultiSysexTruss*>(truss.get());
  auto* parts = whole.getMutable<SysexBodyData::MultiSysex>();
  if (!multi || !parts) return {};
  const SynthPath part = SynthPath::parsePath(row.part);
  const auto map = multi->trussMap(whole);
  if (!map || !parts->count(part)) return {};
  for (const auto& [path, partTruss] : *map) {
    if (path == part) return {&parts->at(part), std::dynamic_pointer_cast<const BankTruss>(partTruss)};
  }
  return {};
}

SysexBodyData::Bank& slotsOf(const BankIn& bank) { return *bank.body->getMutable<SysexBodyData::Bank>(); }

/// The object the window makes of a file, as File > Open makes it; none where it refuses it.
std::optional<SysexBodyData> opened(const std::shared_ptr<const SysexTruss>& truss, const Bytes& file) {
  if (!holdsFileData(*truss, file)) return std::nullopt;
  return createZevudedov(truss, file, std::string("file"))->anyBodyData();
}

/// The parts of a body at which it takes `from`'s (a single body is one part).
SysexBodyData withParts(SysexBodyData body, const SysexBodyData& from, const std::function<bool(const SynthPath&)>& which) {
  auto* parts = body.getMutable<SysexBodyData::Multi>();
  const auto* given = from.get<SysexBodyData::Multi>();
  if (!parts || !given) return which(SynthPath{}) ? from : body;
  for (const auto& [path, bytes] : *given) {
    if (which(path)) (*parts)[path] = bytes;
  }
  return body;
}

/// The parts of a multi-part body, or the one part of a single body.
std::vector<SynthPath> partsOf(const SysexBodyData& body) {
  std::vector<SynthPath> out;
  if (const auto* multi = body.get<SysexBodyData::Multi>()) {
    for (const auto& [path, bytes] : *multi) out.push_back(path);
  } else {
    out.emplace_back();
  }
  return out;
}

bool samePart(const SysexBodyData& a, const SysexBodyData& b, const SynthPath& part) {
  const auto* ma = a.get<SysexBodyData::Multi>();
  const auto* mb = b.get<SysexBodyData::Multi>();
  if (!ma || !mb) return a == b;
  return ma->count(part) && mb->count(part) && ma->at(part) == mb->at(part);
}

/// A slot body whose every part a slot's messages carry differs from what it was and from the
/// initial patch: one value of each moved to one neither has.
SysexBodyData changedInEveryPart(const PatchTruss& patch, SysexBodyData body, const SysexBodyData& initial,
                                 const std::function<bool(const SynthPath&)>& carried) {
  for (const auto& part : partsOf(body)) {
    if (!carried(part)) continue;
    for (const auto& key : patch.parmKeys(&body)) {
      const Parm* parm = patch.parm(key);
      const auto value = patch.getValue(body, key);
      if (!key.starts(part) || !parm || !parm->b || !value) continue;
      const auto range = parm->span.range();
      if (range.hi < range.lo + 2) continue;
      const auto other = patch.getValue(initial, key);
      int next = range.lo;
      while (next == *value || (other && next == *other)) ++next;
      patch.setValue(body, key, next);
      break;
    }
  }
  return body;
}

/// The indices at which two message lists of one layout differ.
std::vector<std::size_t> differing(const Messages& a, const Messages& b) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] != b[k]) out.push_back(k);
  }
  return out;
}

std::string describe(const SysexBodyData::Bank& read, const SysexBodyData::Bank& want) {
  if (read.size() != want.size()) return std::to_string(read.size()) + " slots for " + std::to_string(want.size());
  std::string out;
  for (std::size_t k = 0; k < read.size(); ++k) {
    if (!(read[k] == want[k])) out += " " + std::to_string(k);
  }
  return "slots that differ:" + out;
}

// clang-format off
const std::vector<Row>& rows() {
  static const std::vector<Row> list{
      {.model = "Blofeld", .path = "bank/0", .twice = Twice::first},
      {.model = "Blofeld", .path = "perf/bank", .twice = Twice::first},
      {.model = "Blofeld", .path = "backup", .part = "bank/3", .twice = Twice::first},
      {.model = "MicroQ", .path = "bank/0", .twice = Twice::first, .renamed = slotByte(6), .past = 100},
      {.model = "MicroQ", .path = "bank/multi", .twice = Twice::first, .renamed = slotByte(6), .past = 100},
      {.model = "MicroQ", .path = "bank/rhythm", .twice = Twice::first, .renamed = slotByte(6), .past = 20},
      {.model = "VirusA", .path = "bank/0", .twice = Twice::first},
      {.model = "VirusA", .path = "multi/bank", .twice = Twice::first},
      {.model = "VirusA", .path = "backup", .part = "bank/1", .twice = Twice::first},
      {.model = "VirusB", .path = "bank/0", .twice = Twice::first},
      {.model = "VirusB", .path = "backup", .part = "multi/bank", .twice = Twice::first},
      {.model = "VirusC", .path = "bank/1", .twice = Twice::first},
      {.model = "VirusC", .path = "multi/bank", .twice = Twice::first},
      {.model = "VirusTI", .path = "bank/0", .twice = Twice::first},
      // A multi and its sixteen singles to each slot, each dump read in turn.
      {.model = "VirusTI", .path = "multi/bank", .twice = Twice::later, .renamed = tiMultiSlot, .past = 16},
      // A program is read from the last 513 bytes it is given.
      {.model = "Minilogue", .path = "bank", .twice = Twice::later, .renamed = programNumber, .past = 200},
      {.model = "NordLead2", .path = "bank/voice/0", .twice = Twice::first, .renamed = slotByte(5), .past = 99},
      // Kits 10 to 98 are no kit's: the instrument's banks number them 99 to 108.
      {.model = "NordLead2", .path = "bank/rhythm/1", .twice = Twice::first, .renamed = slotByte(5), .past = 50},
      {.model = "FS1R", .path = "bank/voice", .twice = Twice::first},
      {.model = "FS1R", .path = "bank/voice/extra", .twice = Twice::first, .renamed = bulkSlot(), .past = 64},
      {.model = "FS1R", .path = "bank/perf", .twice = Twice::first},
      {.model = "FS1R", .path = "bank/fseq", .twice = Twice::first, .renamed = bulkSlot(), .past = 6},
      {.model = "FS1R", .path = "backup", .part = "bank/perf", .twice = Twice::first},
      {.model = "FS1R", .path = "backup/extra", .part = "bank/fseq", .twice = Twice::first},
      // The commons first, then the Multi Extras: each sub-bank reads its own.
      {.model = "TG77", .path = "multi/bank", .twice = Twice::first, .unnamedByParts = true},
      {.model = "SY77", .path = "multi/bank", .twice = Twice::first},
      // Each block of a pattern read in turn; the voices travel in the voice banks before them.
      {.model = "DX200", .path = "bank", .twice = Twice::later,
       .carried = [](const SynthPath& part) { return !part.starts(SynthPath::parsePath("voice/voice")); },
       .unnamedByParts = true, .fetchedAsFile = false},
      // Pairs of a tone dump and its store message, which names the slot.
      {.model = "JX8P", .path = "bank", .twice = Twice::later, .renamed = storeSlot, .past = 40, .trailing = 1},
      {.model = "XV5080", .path = "backup", .part = "bank/patch/0", .twice = Twice::first},
      {.model = "XV5080", .path = "backup", .part = "bank/perf/0", .twice = Twice::first},
  };
  return list;
}
// clang-format on

class BankFileSlots : public ::testing::TestWithParam<Row> {};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.model + "_" + info.param.path + (info.param.part.empty() ? "" : "_" + info.param.part);
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

}  // namespace

TEST_P(BankFileSlots, AFileNamingASlotTwiceOrPastTheBankOpensAndAFetchOfItIsNotWhole) {
  const Row& row = GetParam();
  const auto truss = windowTruss(row);
  ASSERT_TRUE(truss) << row.model << " has no " << row.path;
  const auto carried = row.carried ? row.carried : [](const SynthPath&) { return true; };

  // The bank as the window reads its own file, slot 1 made to differ from slot 0 in every part
  // its messages carry.
  SysexBodyData whole = truss->initSysexBodyData();
  const BankIn initial = bankIn(truss, whole, row);
  ASSERT_TRUE(initial.body && initial.truss) << row.part;
  const auto patch = initial.truss->anyPatchTruss();
  // What a slot no message names holds.
  SysexBodyData unnamed = patch->initSysexBodyData();
  if (row.unnamedByParts) {
    const auto* multi = dynamic_cast<const MultiPatchTruss*>(patch.get());
    ASSERT_TRUE(multi);
    SysexBodyData::Multi parts;
    for (const auto& [path, part] : multi->trussDict) parts[path] = part->core.initBodyData;
    unnamed = SysexBodyData::multi(std::move(parts));
  }
  ASSERT_GE(slotsOf(initial).size(), 2u);
  slotsOf(initial)[1] = changedInEveryPart(*patch, slotsOf(initial)[0], unnamed, carried);
  const auto own = opened(truss, truss->fileData(whole));
  ASSERT_TRUE(own) << "the window refuses its own file";
  whole = *own;
  const BankIn bank = bankIn(truss, whole, row);
  ASSERT_TRUE(bank.body && bank.truss);
  const SysexBodyData::Bank slots = slotsOf(bank);
  for (const auto& part : partsOf(slots[1])) {
    if (!carried(part)) continue;
    ASSERT_FALSE(samePart(slots[0], slots[1], part)) << part.stringPath() << " of slot 1 is slot 0's";
    ASSERT_FALSE(samePart(unnamed, slots[1], part)) << part.stringPath() << " of slot 1 is the initial one";
  }

  // Where each slot's messages lie: those that change with its body, and the ones after each.
  const Messages file = messagesOf(truss->fileData(whole));
  const auto messagesOfSlot = [&](std::size_t slot, const SysexBodyData& body) {
    SysexBodyData other = whole;
    slotsOf(bankIn(truss, other, row))[slot] = body;
    const Messages changed = messagesOf(truss->fileData(other));
    std::vector<std::size_t> at;
    for (const std::size_t k : differing(file, changed)) {
      for (std::size_t t = 0; t <= row.trailing; ++t) at.push_back(k + t);
    }
    return std::make_pair(at, changed);
  };
  // Slot 0's messages with slot 1's body, as the program writes them, and slot 1's own.
  const auto [zeroAt, slotOneAsZero] = messagesOfSlot(0, slots[1]);
  const auto [oneAt, unused] = messagesOfSlot(1, slots[0]);
  ASSERT_FALSE(oneAt.empty());
  ASSERT_EQ(zeroAt.size(), oneAt.size());
  Messages one, asZero;
  for (std::size_t k = 0; k < oneAt.size(); ++k) {
    one.push_back(file[oneAt[k]]);
    asZero.push_back(slotOneAsZero[zeroAt[k]]);
  }

  // Slot 1 named nowhere: the initial patch there, but for what messages of other slots carry.
  SysexBodyData::Bank want = slots;
  want[1] = withParts(unnamed, slots[1], [&](const SynthPath& p) { return !carried(p); });
  const auto check = [&](const std::string& what, const Messages& messages, const SysexBodyData::Bank& expected) {
    const Bytes data = joined(messages);
    const auto read = opened(truss, data);
    ASSERT_TRUE(read) << what << ": the window refuses the file";
    SysexBodyData copy = *read;
    const BankIn in = bankIn(truss, copy, row);
    ASSERT_TRUE(in.body);
    EXPECT_TRUE(slotsOf(in) == expected) << what << ": " << describe(slotsOf(in), expected);
    if (row.fetchedAsFile) {
      EXPECT_FALSE(truss->isCompleteFetch(data)) << what << ": a fetch answered so counts as whole";
    }
  };
  if (row.fetchedAsFile) {
    ASSERT_TRUE(truss->isCompleteFetch(joined(file))) << "a fetch answered with the bank's own file is not whole";
  }

  // Slot 1's messages naming slot 0.
  Messages twice = file;
  for (std::size_t k = 0; k < oneAt.size(); ++k) twice[oneAt[k]] = asZero[k];
  SysexBodyData::Bank twiceWant = want;
  if (row.twice == Twice::later) twiceWant[0] = withParts(slots[0], slots[1], carried);
  check("slot 1's messages naming slot 0", twice, twiceWant);

  if (!row.renamed) return;
  // Renamed by hand as the program writes them, then naming a slot past the bank.
  {
    const Messages byHand = row.renamed(one, 0);
    ASSERT_EQ(byHand.size(), asZero.size());
    for (std::size_t k = 0; k < byHand.size(); ++k) {
      const auto at = std::mismatch(byHand[k].begin(), byHand[k].end(), asZero[k].begin(), asZero[k].end());
      ASSERT_TRUE(byHand[k] == asZero[k]) << "message " << k << " renamed by hand differs from the program's at byte "
                                          << (at.first - byHand[k].begin()) << " of " << byHand[k].size();
    }
  }
  Messages past = file;
  const Messages moved = row.renamed(one, row.past);
  for (std::size_t k = 0; k < oneAt.size(); ++k) past[oneAt[k]] = moved[k];
  check("slot 1's messages naming slot " + std::to_string(row.past), past, want);
}

INSTANTIATE_TEST_SUITE_P(EveryBankPlacedBySlot, BankFileSlots, ::testing::ValuesIn(rows()), rowName);

}  // namespace BankFileSlotsTests
