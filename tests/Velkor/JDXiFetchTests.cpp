// Every fetch of the JD-Xi module, run as the application runs it against a fake JD-Xi on
// virtual time. The fake holds its memory as the instrument does, one data set a block, and
// answers a request only as the instrument takes one: to device 10, with a right checksum, with
// every block that lies inside the extent asked for, in address order. The instrument has no
// block at 02 00 of a synth tone; the tones we write ourselves carry one there, and both forms
// must come in.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/VelkorWerkFixtures.h"
#include "Omberly/ModuleRunFixture.h"
#include "Velkor/JDXi/JDXi.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "ZVAPI/AddressMap/VelkorMultiBankTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Kernel/Disposable.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiFetchTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using namespace std::chrono_literals;

namespace {

SynthPath at(const char* words) { return SynthPath::parsePath(words); }

/// Four 7-bit digits from `from` as one number, so that extents add up.
int digits(const Bytes& message, std::size_t from) {
  int out = 0;
  for (std::size_t k = from; k < from + 4; ++k) out = out * 128 + message[k];
  return out;
}

struct FakeJDXi {
  /// Data set messages by the linear value of their address.
  std::map<int, Bytes> memory;
  /// Requests the instrument would not take: another device, a wrong checksum or framing.
  int refused = 0;
  std::size_t answeredBytes = 0;

  void hold(const std::vector<Bytes>& blocks) {
    for (const auto& b : blocks) memory[digits(b, 8)] = b;
  }

  std::vector<Bytes> operator()(const Bytes& m) {
    if (m.size() < 8 || m[7] != 0x11) return {};
    int sum = 0;
    for (std::size_t k = 8; k + 1 < m.size(); ++k) sum += m[k];
    if (m.size() != 18 || m[0] != 0xF0 || m[1] != 0x41 || m[2] != 0x10 || m[3] != 0 || m[4] != 0 || m[5] != 0 || m[6] != 0x0E ||
        m[17] != 0xF7 || sum % 128 != 0) {
      ++refused;
      return {};
    }
    const int from = digits(m, 8);
    const int end = from + digits(m, 12);
    std::vector<Bytes> out;
    for (auto it = memory.lower_bound(from); it != memory.end() && it->first < end; ++it) {
      if (it->first + static_cast<int>(it->second.size()) - 14 > end) continue;
      answeredBytes += it->second.size();
      out.push_back(it->second);
    }
    return out;
  }
};

/// A body of seeded blocks named `name`.
MultiBody namedBody(const VelkorMultiPatchTrussWerk& werk, const std::string& name, std::uint32_t seed) {
  MultiBody body;
  for (const auto& entry : werk.map()) {
    body[entry.path] = zv::testing::velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed);
    seed = seed * 31u + 7u;
  }
  werk.truss()->setName(body, name);
  return body;
}

/// What the instrument holds of a body at `start`: one data set a block, the block at 02 00
/// only when `withExtra`.
std::vector<Bytes> blocksOf(const VelkorMultiPatchTrussWerk& werk, const MultiBody& body, VelkorAddress start, bool withExtra) {
  std::vector<Bytes> out;
  for (const auto& entry : werk.map()) {
    if (entry.path == SynthPath{extra} && !withExtra) continue;
    out.push_back(jdxiSysexWerk().sysexMsg(16, start + entry.address, body.at(entry.path)).bytes());
  }
  return out;
}

/// The body as the instrument's answer makes it: what it does not send stays initial.
MultiBody asReceived(const VelkorMultiPatchTrussWerk& werk, MultiBody body, bool withExtra) {
  if (!withExtra && body.count({extra})) body[{extra}] = werk.dict().at({extra}).werk.truss()->core.initBodyData;
  return body;
}

constexpr std::int32_t synthId = 43;

/// The statuses of the fetches a run made, and the largest total the sheet was shown.
struct Watch {
  int finished = 0;
  int failed = 0;
  int largestTotal = 0;
};

struct FetchRun : OmberlyFixtures::ModuleRun {
  FakeJDXi peer;
  Watch watch;
  zv::Disposable subscription;

  FetchRun() : OmberlyFixtures::ModuleRun(moduleTruss(), "7B1D2C3E-5F60-4A71-8B92-A3B4C5D6E7F8", synthId) {
    instrument = [this](const Bytes& m) { return peer(m); };
    subscription = editor().status().subscribe([this](const RxMidi::Status& status) {
      if (const auto* p = std::get_if<RxMidi::Status::Progressed>(&status.kind)) {
        watch.largestTotal = std::max(watch.largestTotal, p->progress.total);
      } else if (const auto* f = std::get_if<RxMidi::Status::Nufinished>(&status.kind)) {
        if (f->command.isFetch() && f->object) ++watch.finished;
      } else if (std::holds_alternative<RxMidi::Status::Failed>(status.kind) ||
                 std::holds_alternative<RxMidi::Status::Error>(status.kind)) {
        ++watch.failed;
      }
    });
  }
  ~FetchRun() { subscription.dispose(); }

  /// Fetches `path` from what the instrument holds now and lets time pass until the fetch has
  /// ended or `limit` has passed.
  void fetch(const SynthPath& path, std::chrono::milliseconds limit) {
    peer.refused = 0;
    peer.answeredBytes = 0;
    watch = {};
    editor().fetch(path);
    for (auto passed = 0ms; passed < limit && watch.finished + watch.failed == 0; passed += 100ms) play(100ms, 5ms);
    // A fetch that has not ended is let go, so that the next one is asked on its own; anything
    // still on its way lands before the checks.
    if (watch.finished + watch.failed == 0) editor().cancel();
    play(200ms, 5ms);
  }
};

struct PartCase {
  const char* path;
  const MultiWerkRef& (*werk)();
  VelkorAddress start;
  bool withExtra;
  std::uint32_t seed;
};

struct BankCase {
  const char* path;
  const MultiBankWerkRef& (*werk)();
  VelkorAddress start;
  bool withExtra;
  std::chrono::milliseconds limit;
};

}  // namespace

// Each part's fetch ends on the instrument's own answer, reads what it sent, and the sheet never
// counts towards more than that answer holds.
TEST(JDXiFetch, EveryPartCompletesOnTheInstrumentsOwnAnswer) {
  const PartCase cases[] = {
      {"digital/0", &jdxiDigitalWerk, VelkorAddress(0x19010000), false, 5},
      {"digital/1", &jdxiDigitalWerk, VelkorAddress(0x19210000), false, 6},
      {"digital/0", &jdxiDigitalWerk, VelkorAddress(0x19010000), true, 7},
      {"analog", &jdxiAnalogWerk, VelkorAddress(0x19420000), false, 8},
      {"analog", &jdxiAnalogWerk, VelkorAddress(0x19420000), true, 9},
      {"rhythm", &jdxiDrumKitWerk, VelkorAddress(0x19700000), false, 10},
      {"perf", &jdxiProgramWerk, VelkorAddress(0x18000000), false, 11},
      {"global", &jdxiGlobalWerk, VelkorAddress(0x02000000), false, 12},
  };
  FetchRun jdxi;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.withExtra ? " with the block at 02 00" : ""));
    const auto& werk = *c.werk();
    const MultiBody body = namedBody(werk, "Peer " + std::to_string(c.seed), c.seed);
    jdxi.peer.memory.clear();
    jdxi.peer.hold(blocksOf(werk, body, c.start, c.withExtra));
    jdxi.fetch(at(c.path), 10s);

    EXPECT_EQ(jdxi.watch.finished, 1);
    EXPECT_EQ(jdxi.watch.failed, 0);
    EXPECT_EQ(jdxi.peer.refused, 0);
    EXPECT_GT(jdxi.peer.answeredBytes, 0u);
    EXPECT_LE(jdxi.watch.largestTotal, static_cast<int>(jdxi.peer.answeredBytes));
    const auto fetched = jdxi.editor().patch(at(c.path));
    ASSERT_TRUE(fetched);
    if (werk.truss()->getName(body)) {
      EXPECT_EQ(fetched->name(), "Peer " + std::to_string(c.seed));
    }
    const auto data = fetched->anyBodyData();
    ASSERT_TRUE(data.get<MultiBody>());
    EXPECT_TRUE(*data.get<MultiBody>() == asReceived(werk, body, c.withExtra));
  }
}

// A bank's fetch ends once the instrument has sent every slot, and the bank shows each slot's name.
TEST(JDXiFetch, EveryBankCompletesWithAllItsNames) {
  const BankCase cases[] = {
      {"bank/digital/0", &jdxiDigitalBankWerk, VelkorAddress(0x60000000), false, 20s},
      {"bank/digital/3", &jdxiDigitalBankWerk, VelkorAddress(0x63000000), false, 20s},
      {"bank/digital/1", &jdxiDigitalBankWerk, VelkorAddress(0x61000000), true, 20s},
      {"bank/analog/0", &jdxiAnalogBankWerk, VelkorAddress(0x70000000), false, 20s},
      {"bank/analog/1", &jdxiAnalogBankWerk, VelkorAddress(0x71000000), true, 20s},
      {"bank/perf/1", &jdxiProgramBankWerk, VelkorAddress(0x31000000), false, 20s},
      {"bank/rhythm/1", &jdxiDrumKitBankWerk, VelkorAddress(0x54000000), false, 300s},
  };
  FetchRun jdxi;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.withExtra ? " with the blocks at 02 00" : ""));
    const auto& bankWerk = *c.werk();
    const auto& werk = bankWerk.patchWerk();
    jdxi.peer.memory.clear();
    std::vector<std::string> names;
    std::vector<MultiBody> bodies;
    for (int n = 0; n < 128; ++n) {
      names.push_back("Slot " + std::to_string(n + 1));
      bodies.push_back(namedBody(werk, names.back(), static_cast<std::uint32_t>(n * 13 + 1)));
      jdxi.peer.hold(blocksOf(werk, bodies.back(), c.start + bankWerk.iso().address(static_cast<std::uint8_t>(n)), c.withExtra));
    }
    jdxi.fetch(at(c.path), c.limit);

    EXPECT_EQ(jdxi.watch.finished, 1);
    EXPECT_EQ(jdxi.watch.failed, 0);
    EXPECT_EQ(jdxi.peer.refused, 0);
    EXPECT_LE(jdxi.watch.largestTotal, static_cast<int>(jdxi.peer.answeredBytes));
    const auto fetched = jdxi.editor().bank(at(c.path));
    ASSERT_TRUE(fetched);
    ASSERT_EQ(fetched->patchCount(), 128);
    int named = 0, same = 0;
    for (int n = 0; n < 128; ++n) {
      const auto slot = fetched->patch(n);
      if (slot && slot->name() == names[static_cast<std::size_t>(n)]) ++named;
      const auto data = slot ? slot->anyBodyData() : SysexBodyData{};
      if (data.get<MultiBody>() && *data.get<MultiBody>() == asReceived(werk, bodies[static_cast<std::size_t>(n)], c.withExtra)) ++same;
    }
    EXPECT_EQ(named, 128);
    EXPECT_EQ(same, 128);
  }
}

// What the instrument sends is a file of the tone or bank as ours is (the fetches above read its
// bodies), and nothing else of its length is taken for it: not another model's data sets, and
// not the dump short of its last block.
TEST(JDXiFetch, TheInstrumentsOwnDumpsReadAsFiles) {
  const auto bankOf = [](const VelkorMultiBankTrussWerk& bankWerk, bool withExtra) {
    std::vector<Bytes> out;
    for (int n = 0; n < 128; ++n) {
      const auto blocks = blocksOf(bankWerk.patchWerk(), namedBody(bankWerk.patchWerk(), "Slot " + std::to_string(n + 1), n + 3u),
                                   bankWerk.start() + bankWerk.iso().address(static_cast<std::uint8_t>(n)), withExtra);
      out.insert(out.end(), blocks.begin(), blocks.end());
    }
    return out;
  };
  const auto toneOf = [](const VelkorMultiPatchTrussWerk& werk, bool withExtra) {
    return blocksOf(werk, namedBody(werk, "Dumped", 77), werk.start(), withExtra);
  };
  struct Row {
    const char* what;
    std::shared_ptr<const SysexTruss> truss;
    std::vector<Bytes> dump;
    std::vector<Bytes> withExtra;
  };
  const Row rows[] = {
      {"analog tone", jdxiAnalogWerk()->truss(), toneOf(*jdxiAnalogWerk(), false), toneOf(*jdxiAnalogWerk(), true)},
      {"digital tone", jdxiDigitalWerk()->truss(), toneOf(*jdxiDigitalWerk(), false), toneOf(*jdxiDigitalWerk(), true)},
      {"analog bank", jdxiAnalogBankWerk()->truss(), bankOf(*jdxiAnalogBankWerk(), false), bankOf(*jdxiAnalogBankWerk(), true)},
      {"digital bank", jdxiDigitalBankWerk()->truss(), bankOf(*jdxiDigitalBankWerk(), false), bankOf(*jdxiDigitalBankWerk(), true)},
  };
  const auto joined = [](const std::vector<Bytes>& messages) {
    Bytes out;
    for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
    return out;
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const Bytes dump = joined(r.dump);
    EXPECT_TRUE(r.truss->isValidSize(static_cast<int>(dump.size())));
    EXPECT_TRUE(r.truss->isValidFileData(dump));
    EXPECT_TRUE(r.truss->isCompleteFetch(dump));
    EXPECT_TRUE(r.truss->isValidFileData(joined(r.withExtra)));

    Bytes otherModel = dump;
    otherModel[6] = 0x0D;
    EXPECT_FALSE(r.truss->isValidFileData(otherModel));
    EXPECT_FALSE(r.truss->isCompleteFetch(otherModel));
    // Short of its last block, or of the length of the whole: not yet complete.
    std::vector<Bytes> shortOne = r.dump;
    shortOne.pop_back();
    EXPECT_FALSE(r.truss->isCompleteFetch(joined(shortOne)));
  }
}

// The full program and the backup gather their members' fetches; each ends on what the
// instrument sends of its members, and every member shows what came.
TEST(JDXiFetch, TheFullProgramCompletesOnTheInstrumentsOwnAnswers) {
  FetchRun jdxi;
  struct Member {
    const char* path;
    const MultiWerkRef& (*werk)();
    VelkorAddress start;
  };
  const Member members[] = {
      {"perf", &jdxiProgramWerk, VelkorAddress(0x18000000)},      {"digital/0", &jdxiDigitalWerk, VelkorAddress(0x19010000)},
      {"digital/1", &jdxiDigitalWerk, VelkorAddress(0x19210000)}, {"analog", &jdxiAnalogWerk, VelkorAddress(0x19420000)},
      {"rhythm", &jdxiDrumKitWerk, VelkorAddress(0x19700000)},
  };
  std::uint32_t seed = 100;
  for (const auto& m : members) {
    ++seed;
    jdxi.peer.hold(blocksOf(*m.werk(), namedBody(*m.werk(), "Full " + std::to_string(seed), seed), m.start, false));
  }
  jdxi.fetch({extra, perf}, 20s);
  EXPECT_EQ(jdxi.watch.finished, 1);
  EXPECT_EQ(jdxi.watch.failed, 0);
  EXPECT_EQ(jdxi.peer.refused, 0);
  EXPECT_LE(jdxi.watch.largestTotal, static_cast<int>(jdxi.peer.answeredBytes));
  const auto full = std::dynamic_pointer_cast<AnyMultiZevudedov>(jdxi.editor().zevudedov({extra, perf}));
  ASSERT_TRUE(full);
  for (const auto& m : members) {
    const auto member = full->getZevudedov(at(m.path));
    ASSERT_TRUE(member) << m.path;
    EXPECT_EQ(member->name(), "Full " + std::to_string(101 + (&m - members)));
  }
}

// Of the whole instrument a backup of its own dumps is 2988601 bytes: its tones without the
// blocks at 02 00 and its programs as it sends them.
TEST(JDXiFetch, TheBackupCompletesOnTheInstrumentsOwnAnswers) {
  FetchRun jdxi;
  std::uint32_t seed = 200;
  struct Bank {
    const char* path;
    const MultiBankWerkRef& (*werk)();
    VelkorAddress start;
  };
  const Bank banks[] = {
      {"bank/perf/0", &jdxiProgramBankWerk, VelkorAddress(0x30000000)},
      {"bank/perf/1", &jdxiProgramBankWerk, VelkorAddress(0x31000000)},
      {"bank/digital/0", &jdxiDigitalBankWerk, VelkorAddress(0x60000000)},
      {"bank/digital/1", &jdxiDigitalBankWerk, VelkorAddress(0x61000000)},
      {"bank/digital/2", &jdxiDigitalBankWerk, VelkorAddress(0x62000000)},
      {"bank/digital/3", &jdxiDigitalBankWerk, VelkorAddress(0x63000000)},
      {"bank/analog/0", &jdxiAnalogBankWerk, VelkorAddress(0x70000000)},
      {"bank/analog/1", &jdxiAnalogBankWerk, VelkorAddress(0x71000000)},
      {"bank/rhythm/0", &jdxiDrumKitBankWerk, VelkorAddress(0x50000000)},
      {"bank/rhythm/1", &jdxiDrumKitBankWerk, VelkorAddress(0x54000000)},
  };
  jdxi.peer.hold(blocksOf(*jdxiGlobalWerk(), namedBody(*jdxiGlobalWerk(), "", seed++), VelkorAddress(0x02000000), false));
  for (const auto& b : banks) {
    const auto& werk = b.werk()->patchWerk();
    for (int n = 0; n < 128; ++n) {
      const std::string name = std::string(b.path).substr(5, 1) + std::to_string(b.path[std::strlen(b.path) - 1] - '0') + " " +
                               std::to_string(n + 1);
      jdxi.peer.hold(blocksOf(werk, namedBody(werk, name, seed++), b.start + b.werk()->iso().address(static_cast<std::uint8_t>(n)), false));
    }
  }
  jdxi.fetch({backup}, 600s);
  EXPECT_EQ(jdxi.peer.answeredBytes, 2988601u);
  EXPECT_EQ(jdxi.watch.finished, 1);
  EXPECT_EQ(jdxi.watch.failed, 0);
  EXPECT_EQ(jdxi.peer.refused, 0);
  EXPECT_LE(jdxi.watch.largestTotal, static_cast<int>(jdxi.peer.answeredBytes));
  const auto backupHeld = std::dynamic_pointer_cast<AnyMultiZevudedov>(jdxi.editor().zevudedov({backup}));
  ASSERT_TRUE(backupHeld);
  for (const auto& b : banks) {
    const auto held = std::dynamic_pointer_cast<AnySysexPatchBank>(backupHeld->getZevudedov(at(b.path)));
    ASSERT_TRUE(held) << b.path;
    const std::string prefix = std::string(b.path).substr(5, 1) + std::to_string(b.path[std::strlen(b.path) - 1] - '0') + " ";
    EXPECT_EQ(held->patch(0)->name(), prefix + "1") << b.path;
    EXPECT_EQ(held->patch(127)->name(), prefix + "128") << b.path;
  }
}

}  // namespace JDXiFetchTests
