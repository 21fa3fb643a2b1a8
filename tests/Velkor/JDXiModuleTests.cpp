// The JD-Xi module: its identity, sidebar and folders; then the module running as the application
// runs it, against a fake JD-Xi on virtual time that answers each request with the data set
// messages of the extent it asks for.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Omberly/ModuleRunFixture.h"
#include "Velkor/JDXi/JDXiDrum.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "Velkor/JDXi/JDXiEditor.h"
#include "Velkor/JDXi/JDXiModule.h"
#include "Velkor/JDXi/JDXiProgram.h"
#include "Velkor/JDXi/JDXiProgramPages.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JDXiModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JDXi;
using namespace std::chrono_literals;

namespace {

// Parses a slash-separated path in which numbers are indices, so "bank/rhythm/1" equals the path
// built from bank, rhythm and i(1).
SynthPath at(const char* words) { return SynthPath::parsePath(words); }

std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Perf>(c.kind)) return "perf";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::FullRef>(c.kind)) return "fullRef";
  if (std::holds_alternative<ModuleTrussController::Backup>(c.kind)) return "backup";
  return "other";
}

// Expects a page with either patch fields or paged fields; the paged ones are read when the patch
// ones are absent.
std::size_t builderCount(const PatchController& page) {
  return page.patchFields() ? page.patchFields()->builders.size() : page.pagedFields()->builders.size();
}

/// Four 7-bit digits from `at` as one number, so that extents add up.
int digits(const Bytes& message, std::size_t at) {
  int out = 0;
  // Each digit weighs 128 times the next: 00 00 50 25 is 80 * 128 + 37 = 10277. Read as plain
  // bytes, the sum of an address and a size would carry at 256 and miss the real end of the
  // extent.
  for (std::size_t k = at; k < at + 4; ++k) out = out * 128 + message[k];
  return out;
}

/// The data set messages the editor sends for a whole patch at `path`.
std::vector<Bytes> dataSets(const SynthPath& path, const MultiPatchTruss& truss, const MultiBody& body) {
  for (const auto& [p, transform] : jdxiEditorTruss()->midiOuts()) {
    if (p != path) continue;
    const zv::testing::FakeEditor editor;
    // Runs the editor's own transform, so the fake instrument's memory holds the very messages a
    // push would send.
    const auto command = midiCommand(transform, PatchChange::push(), SysexBodyData::multi(body), truss, editor);
    std::vector<Bytes> out;
    // When the transform yields no command, or one of another kind, the result is an empty list,
    // which the callers' size checks catch.
    if (const auto* multi = command ? std::get_if<RxMidi::Command::SendMulti>(&command->kind) : nullptr) {
      for (const auto& [message, pause] : multi->messages) out.push_back(message.bytes());
    }
    return out;
  }
  // An unknown path throws, so that a mistyped path is not mistaken for a patch that sends
  // nothing.
  throw std::runtime_error("no MIDI output for " + path.stringPath());
}

MultiBody seeded(const VelkorMultiPatchTrussWerk& werk, std::uint32_t seed) {
  MultiBody body;
  // The seed moves on with each block, so blocks of equal size are not filled from the same seed
  // and a mix-up between them can show. Seed 3 gives 3 * 7919 = 23757 for the first block and
  // 31676 for the second.
  for (const auto& entry : werk.map())
    body[entry.path] = zv::testing::velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), seed++ * 7919u);
  return body;
}

/// A JD-Xi holding data set messages: a request for an extent is answered with every message
/// that lies in it, up to `answerLimit` requests; later requests go unanswered.
struct FakeJDXi {
  std::vector<Bytes> memory;
  // The default never runs out in practice; a test lowers it to make the instrument fall silent.
  std::size_t answerLimit = SIZE_MAX;
  std::vector<Bytes> requests;

  std::vector<Bytes> operator()(const Bytes& message) {
    // Only a data request gets an answer: 18 bytes with command 0x11. Edits and pushes carry 0x12
    // and are ignored, so they do not change the memory.
    if (message.size() != 18 || message[7] != 0x11) return {};
    // Recorded before the limit is checked, so a request that goes unanswered still counts as
    // asked.
    requests.push_back(message);
    if (requests.size() > answerLimit) return {};
    const int from = digits(message, 8);
    const int size = digits(message, 12);
    std::vector<Bytes> out;
    for (const auto& m : memory) {
      const int address = digits(m, 8);
      // The end of the extent is exclusive, so a block that starts right behind it is left out.
      // Only a message's start address is tested, and replies keep the order of memory.
      if (address >= from && address < from + size) out.push_back(m);
    }
    return out;
  }
};

constexpr std::int32_t synthId = 41;

// Joins the shared run fixture to the fake instrument. The callback is set in the constructor
// body, once peer exists, and holds this, so a run has to stay where it was created.
struct ModuleRun : OmberlyFixtures::ModuleRun {
  FakeJDXi peer;
  ModuleRun() : OmberlyFixtures::ModuleRun(moduleTruss(), "5C0E7A91-3D42-4B8F-A6E1-0F93D27B84C5", synthId) {
    instrument = [this](const Bytes& m) { return peer(m); };
  }
};

}  // namespace

TEST(JDXiModule, Identity) {
  const auto& truss = *moduleTruss();
  // Two calls have to yield the same object, not two equal ones.
  EXPECT_EQ(&moduleTruss(), &moduleTruss());
  EXPECT_EQ(truss.editorTruss(), jdxiEditorTruss());
  EXPECT_EQ(truss.productId(), "velkor.jdxi");
  EXPECT_EQ(truss.productId(), std::string(Manufacturer(Manufacturer::Case::velkor).shortId()) + ".jdxi");
  EXPECT_EQ(truss.model(), "JD-Xi");
  EXPECT_EQ(truss.editorTruss()->displayId(), "JD-Xi");
  EXPECT_EQ(truss.colorGuide(), (std::vector<std::string>{"#00c76f", "#f23518", "#1868f2", "#abe817"}));
  // An index path is section, then row, both from 0: section 1 is "Parts" and its row 0 is
  // "Digital 1".
  EXPECT_EQ(truss.defaultIndexPath(), (IndexPath{1, 0}));
  EXPECT_EQ(truss.title(truss.defaultIndexPath()), "Digital 1");
  EXPECT_TRUE(truss.core().configPaths.empty());
  EXPECT_FALSE(truss.postAddMessage());
}

TEST(JDXiModule, SidebarInOrder) {
  const auto& truss = *moduleTruss();
  struct Row {
    std::string title;
    SynthPath path;
    std::string kind;
  };
  std::vector<Row> banks;
  // Titles count from 1 while paths count from 0, so "Prgm Bank 1" opens bank/perf/0.
  for (int n = 0; n < 2; ++n) banks.push_back({"Prgm Bank " + std::to_string(n + 1), {bank, perf, i(n)}, "bank"});
  for (int n = 0; n < 4; ++n) banks.push_back({"Digital Bank " + std::to_string(n + 1), {bank, digital, i(n)}, "bank"});
  for (int n = 0; n < 2; ++n) banks.push_back({"Analog Bank " + std::to_string(n + 1), {bank, analog, i(n)}, "bank"});
  for (int n = 0; n < 2; ++n) banks.push_back({"Drum Bank " + std::to_string(n + 1), {bank, rhythm, i(n)}, "bank"});
  const std::vector<std::pair<std::optional<std::string>, std::vector<Row>>> expected{
      {std::nullopt, {{"Global", {global}, "custom"}, {"Program", {perf}, "perf"}, {"Full Program", {extra, perf}, "fullRef"}}},
      {"Parts",
       {{"Digital 1", {digital, i(0)}, "voice"},
        {"Digital 2", {digital, i(1)}, "voice"},
        {"Analog", {analog}, "voice"},
        {"Drums", {rhythm}, "custom"}}},
      {"Banks", banks},
      {"Backup", {{"Backup", {backup}, "backup"}}},
  };
  ASSERT_EQ(truss.sections().size(), expected.size());
  const auto& editorPaths = truss.editorTruss()->sysexMap();
  const auto& composites = truss.editorTruss()->compositeMap();
  for (std::size_t s = 0; s < expected.size(); ++s) {
    EXPECT_EQ(truss.sections()[s].title(), expected[s].first) << s;
    const auto items = truss.sections()[s].items();
    // Checked with an assertion because the loop below indexes the expected rows by the same k.
    ASSERT_EQ(items.size(), expected[s].second.size()) << s;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const Row& row = expected[s].second[k];
      EXPECT_EQ(items[k].title, row.title);
      EXPECT_EQ(items[k].path, row.path) << row.title;
      EXPECT_EQ(kindOf(items[k].controller), row.kind) << row.title;
      // The two counts sum to 1 only if the path is in exactly one of the maps, either as a patch
      // of its own or as a composite of several.
      EXPECT_EQ(editorPaths.count(row.path) + composites.count(row.path), 1u) << row.title;
      EXPECT_EQ(truss.synthPath({static_cast<int>(s), static_cast<int>(k)}), row.path) << row.title;
    }
  }
  // The Banks section lists 2 program, 4 digital, 2 analog and 2 drum banks, so the second drum
  // bank is the tenth row, index 9.
  EXPECT_EQ(truss.indexPath(at("bank/rhythm/1")), (IndexPath{2, 9}));

  // The pages the rows open: the program's and the drum kit's are the shared ones; both digital
  // rows open a digital tone page.
  const auto page = [&](int s, int k) { return truss.item({s, k})->controller.page(); };
  // These pages are dereferenced below, so each has to exist first.
  ASSERT_TRUE(page(0, 0) && page(0, 1) && page(1, 0) && page(1, 1) && page(1, 2) && page(1, 3));
  EXPECT_EQ(builderCount(*page(0, 1)), builderCount(jdxiProgramController()));
  EXPECT_EQ(builderCount(*page(1, 3)), builderCount(jdxiDrumKitController()));
  EXPECT_EQ(builderCount(*page(1, 0)), builderCount(*page(1, 1)));
  EXPECT_NE(builderCount(*page(1, 0)), builderCount(*page(1, 2)));
  // Full Program is a reference row and brings no page of its own.
  EXPECT_FALSE(truss.item({0, 2})->controller.page());

  // Drum Bank 2 is the bank of kits at 54 00 00 00.
  const auto bankRequest = [](const SynthPath& path) {
    zv::testing::FakeEditor editor;
    editor.trusses = jdxiEditorTruss()->sysexMap();
    const auto steps = jdxiEditorTruss()->fetchSteps(path, editor);
    // Without a first step, or with one that is not a request, the result is empty and the size
    // check below reports it.
    if (!steps || steps->empty()) return Bytes{};
    const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&steps->front().kind);
    return r ? r->message.bytes() : Bytes{};
  };
  const Bytes firstKitOfBank2 = bankRequest(at("bank/rhythm/1"));
  ASSERT_EQ(firstKitOfBank2.size(), 18u);
  // Bytes 8 to 11 of a request hold the address it asks from.
  EXPECT_EQ(Bytes(firstKitOfBank2.begin() + 8, firstKitOfBank2.begin() + 12), (Bytes{0x54, 0x00, 0x00, 0x00}));
}

TEST(JDXiModule, LibraryFolders) {
  const auto& dirMap = moduleTruss()->dirMap();
  ASSERT_TRUE(dirMap);
  // Stands in for the application's lookup: a path missing from the map gives no name, which lets
  // directory fall back.
  const auto named = [&](const SynthPath& p) -> std::optional<std::string> {
    const auto found = dirMap->find(p);
    return found == dirMap->end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  // A lookup that knows no path, used to obtain the fallback names for comparison.
  const auto unnamed = [](const SynthPath&) -> std::optional<std::string> { return std::nullopt; };
  const std::pair<const char*, const char*> folders[] = {
      {"digital/0", "Digital"},
      {"digital/1", "Digital"},
      {"bank/digital/3", "Digital Banks"},
      {"analog", "Analog"},
      {"bank/analog/1", "Analog Banks"},
      {"perf", "Programs"},
      {"bank/perf/0", "Program Banks"},
      {"rhythm", "Drums"},
      {"bank/rhythm/1", "Drum Banks"},
      {"rhythm/partial", "Drum Partials"},
  };
  for (const auto& [path, folder] : folders) EXPECT_EQ(at(path).directory(named), folder) << path;
  // Paths without an entry keep the application's own names.
  for (const char* path : {"global", "extra/perf", "backup"}) EXPECT_EQ(at(path).directory(named), at(path).directory(unnamed)) << path;
}

TEST(JDXiModuleRun, FetchesTheSecondDigitalToneFromItsSixBlocks) {
  ModuleRun run;
  const auto& tone = *jdxiDigitalWerk()->truss();
  MultiBody body = seeded(*jdxiDigitalWerk(), 3);
  // Set after seeding, so that the name is readable and can tell this tone from the one in the
  // first digital part.
  tone.setName(body, "Peer Tone 2");
  run.peer.memory = dataSets(at("digital/1"), tone, body);
  ASSERT_EQ(run.peer.memory.size(), 6u);

  run.editor().fetch(at("digital/1"));
  run.play();
  ASSERT_EQ(run.peer.requests.size(), 1u);
  // One request covers all six blocks: from 19 21 00 00, an extent of 00 00 50 25. For the
  // checksum, 0x19 + 0x21 + 0x50 + 0x25 is 175, which leaves 47 over 128, and 128 - 47 is 81, or
  // 0x51.
  EXPECT_EQ(run.peer.requests[0],
            (Bytes{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x11, 0x19, 0x21, 0x00, 0x00, 0x00, 0x00, 0x50, 0x25, 0x51, 0xF7}));
  const auto fetched = run.editor().patch(at("digital/1"));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "Peer Tone 2");
  const auto data = fetched->anyBodyData();
  ASSERT_TRUE(data.get<MultiBody>());
  EXPECT_EQ(*data.get<MultiBody>(), body);
  // The first digital part is left as it was.
  EXPECT_NE(run.editor().patch(at("digital/0"))->name(), "Peer Tone 2");
}

TEST(JDXiModuleRun, FetchesTheDrumKitOneBlockAfterAnother) {
  const auto& kit = *jdxiDrumKitWerk()->truss();
  const MultiBody body = seeded(*jdxiDrumKitWerk(), 11);
  const auto memory = dataSets({rhythm}, kit, body);
  // One message per block of the kit. Unlike the digital tone, the kit is requested block by
  // block, so 38 requests are expected further down.
  ASSERT_EQ(memory.size(), 38u);

  // A peer that falls silent after five replies is asked for the sixth block and nothing beyond.
  {
    // A run of its own, so that its requests do not count towards the full fetch that follows.
    ModuleRun run;
    run.peer.memory = memory;
    run.peer.answerLimit = 5;
    run.editor().fetch({rhythm});
    run.play(5000ms);
    // A set, so that asking again for the same unanswered block counts once.
    std::set<int> asked;
    for (const auto& request : run.peer.requests) asked.insert(digits(request, 8));
    EXPECT_EQ(asked.size(), 6u);
    // The set is ordered, so its last entry is the highest address asked for. It has to be that of
    // the sixth block, at index 5.
    EXPECT_EQ(*asked.rbegin(), digits(memory[5], 8));
  }

  ModuleRun run;
  run.peer.memory = memory;
  run.editor().fetch({rhythm});
  run.play(5000ms);
  ASSERT_EQ(run.peer.requests.size(), 38u);
  for (std::size_t k = 0; k < 38; ++k) {
    EXPECT_EQ(run.peer.requests[k][2], 0x10) << k;
    // Requests have to follow the order in which the blocks are sent, not merely cover the same
    // addresses.
    EXPECT_EQ(digits(run.peer.requests[k], 8), digits(memory[k], 8)) << k;
  }
  const auto fetched = run.editor().patch({rhythm});
  ASSERT_TRUE(fetched);
  const auto data = fetched->anyBodyData();
  ASSERT_TRUE(data.get<MultiBody>());
  EXPECT_EQ(*data.get<MultiBody>(), body);
}

// A drum partial has its places in the kit (19 70 2E 00 + n × 00 00 02 00) and no address of
// its own: the instrument's map begins at 01 00 00 00, and nothing may go below it.
TEST(JDXiModuleRun, DrumPartialsGoOnlyToTheirPlacesInTheKit) {
  ModuleRun run;
  std::vector<Bytes> stray, kit;
  // Replaces the answering instrument with one that only listens. The filter keeps messages for
  // this device family that are long enough to carry an address, and the two lists sort them by
  // it.
  run.instrument = [&](const Bytes& m) -> std::vector<Bytes> {
    if (m.size() < 14 || m[1] != 0x41 || m[6] != 0x0E) return {};
    // A partial sent as if it had an address would start at 00, below the first valid area at 01
    // 00 00 00.
    if (m[8] == 0x00) stray.push_back(m);
    if (m[8] == 0x19 && m[9] == 0x70) kit.push_back(m);
    return {};
  };
  run.editor().fetch(at("rhythm/partial"));
  // The same level is changed twice, first on the partial by itself, which must send nothing, then
  // as partial 5 of the kit, which must send exactly one message.
  run.editor().changePatch(at("rhythm/partial"), PatchChange::paramsChange(SynthPathInts{{{level}, 100}}), true);
  run.editor().changePatch({rhythm}, PatchChange::paramsChange(SynthPathInts{{at("partial/5/level"), 100}}), true);
  run.play(500ms);
  EXPECT_TRUE(stray.empty()) << hexString(stray.empty() ? Bytes{} : stray.front());
  ASSERT_EQ(kit.size(), 1u);
  EXPECT_EQ(kit[0][7], 0x12);
  // Partial 5 starts 5 * 2 = 10 above 0x2E in the third address byte, so at 19 70 38.
  EXPECT_EQ(Bytes(kit[0].begin() + 8, kit[0].begin() + 11), (Bytes{0x19, 0x70, 0x2E + 2 * 5}));
  EXPECT_EQ(kit[0][12], 100);
}

TEST(JDXiModuleRun, ProgramEditsAndTheWholeProgramReachTheInstrument) {
  ModuleRun run;
  // Marks the current end of the outgoing messages, so that sent(from) returns only what follows.
  auto from = run.mark();
  run.editor().changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{at("common/level"), 100}}), true);
  run.play(200ms);
  // The level goes out alone as 0x64 to 18 00 00 10. 0x18 + 0x10 + 0x64 is 140, which leaves 12
  // over 128, hence the checksum 116, or 0x74.
  EXPECT_EQ(run.sent(from),
            (std::vector<Bytes>{{0xF0, 0x41, 0x10, 0x00, 0x00, 0x00, 0x0E, 0x12, 0x18, 0x00, 0x00, 0x10, 0x64, 0x74, 0xF7}}));

  from = run.mark();
  run.editor().changePatch({perf}, PatchChange::push(), true);
  std::vector<int> arrivals;
  // Time advances 1 ms per turn, and every message that has newly arrived is noted with that
  // turn's time, so arrivals ends up with one entry per message.
  for (int ms = 1; ms <= 3000; ++ms) {
    run.play(1ms, 1ms);
    while (arrivals.size() < run.sent(from).size()) arrivals.push_back(ms);
  }
  const auto messages = run.sent(from);
  ASSERT_EQ(messages.size(), 56u);
  std::size_t bytes = 0;
  for (const auto& m : messages) bytes += m.size();
  // With 14 bytes of framing in each of the 56 messages, 784 in all, 2354 bytes of program data
  // remain.
  EXPECT_EQ(bytes, 3138u);
  // The program's own messages, in order, from its first block at 18 00 00 00.
  const auto program = run.editor().patch({perf});
  ASSERT_TRUE(program && program->anyBodyData().get<MultiBody>());
  // Compares with what the editor's transform makes of the stored program, so order and content
  // are checked message by message.
  EXPECT_EQ(messages, dataSets({perf}, *jdxiProgramWerk()->truss(), *program->anyBodyData().get<MultiBody>()));
  EXPECT_EQ(Bytes(messages.front().begin() + 8, messages.front().begin() + 12), (Bytes{0x18, 0x00, 0x00, 0x00}));
  // The runtime paces the wire as a whole, so single gaps vary with message length; over the
  // program the messages keep their 30 ms apart, a little more where a message takes longer
  // than that on the wire and the next one waits until it has left.
  ASSERT_EQ(arrivals.size(), 56u);
  const int span = arrivals.back() - arrivals.front();
  // 56 arrivals leave 55 gaps. At 30 ms each they would take 1650 ms; the bounds admit 1595 to
  // 1760.
  EXPECT_GE(span, 55 * 29);
  EXPECT_LE(span, 55 * 32);
}

TEST(JDXiModuleRun, PartsPlayOnTheProgramsChannels) {
  ModuleRun run;
  run.editor().changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{at("digital/1/channel"), 5}}), true);
  run.play(200ms);
  EXPECT_EQ(run.editor().parameter({perf}, at("digital/1/channel")), 5);
  // No channel is set on the part itself: the editor has to derive it from the program parameter
  // edited above.
  EXPECT_EQ(run.editor().midiChannel(at("digital/1")), 5);
}

}  // namespace JDXiModuleTests
