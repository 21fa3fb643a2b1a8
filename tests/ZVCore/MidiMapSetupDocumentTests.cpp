// The MIDI-learn maps of a module: the setup's reducer, the file written after every change,
// and what a file must hold to be loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Modules/MidiMapSetupDocument.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiMapSetupDocumentTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::readFile;
using zv::testing::writeFile;
using Encoding = MidiMap::Input::Encoding;
using Event = MidiMapSetup::Event;
using Action = MidiMapSetup::Action;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const SynthPath globalPath{global};
const SynthPath patchPath{patch};
// Three paths that differ only in their index, so that one control can be mapped to several
// parameters.
const SynthPath level0{op, i(0), level};
const SynthPath level1{op, i(1), level};
const SynthPath level2{op, i(2), level};
const MidiControl cc7 = MidiControl::cc(0, 7);

// Two maps with the same control and path but a different outHi are unequal, which is how the
// tests tell a replacement from the map it replaces.
MidiMap mapOf(MidiControl ctrl, SynthPath path, std::int64_t outHi = 99) {
  return MidiMap{{ctrl, Encoding::absCoarse, {0, 127}}, std::move(path), {0, outHi}};
}

struct MidiMapDocumentFixture : ::testing::Test {
  zv::testing::TempHome home;
  // Only a path: nothing here creates the folder, and one test relies on its absence before the
  // first change. The members are initialized in the order of their declaration, so home has to
  // come before folder, and folder before file.
  fs::path folder = home.root() / "Temp" / "instance";
  fs::path file = folder / "midiMap.json";

  // Reads the member file at the time of the call, so a test can point it elsewhere first. Each
  // call builds a separate document, which shares nothing with an earlier one through this fixture
  // except the file on disk.
  std::unique_ptr<MidiMapSetupDocument> open() {
    return std::make_unique<MidiMapSetupDocument>(file, std::vector<SynthPath>{globalPath, patchPath});
  }

  /// The file's pairs as a map from path text to state, whatever their order.
  std::map<std::string, json> filePairs() const {
    const json j = json::parse(readFile(file));
    EXPECT_TRUE(j.is_array());
    EXPECT_EQ(j.size() % 2, 0u);
    std::map<std::string, json> pairs;
    // The size check above does not stop the function, so the bound k + 1 keeps an odd last
    // element from being read as a pair.
    for (std::size_t k = 0; k + 1 < j.size(); k += 2) pairs[j[k].dump()] = j[k + 1];
    return pairs;
  }

  std::vector<fs::path> setAside() const {
    std::vector<fs::path> found;
    // The iterator throws if the folder does not exist, so a test calls this only after something
    // was put there.
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with("midiMap.json.unreadable-")) found.push_back(entry.path());
    }
    return found;
  }
};

}  // namespace

TEST(MidiMapSetupReducer, EachActionReportsItsOwnEvents) {
  MidiMapSetup setup;
  const auto first = mapOf(MidiControl::cc(0, 1), level0);
  const auto replacement = mapOf(cc7, level0, 50);

  setup.handle(Action::addMap(first));
  // The output holds the events of the latest action alone; they do not pile up from one handle()
  // to the next.
  EXPECT_EQ(setup._output->value().events, std::vector<Event>{Event::mapAdded(first)});

  // The removal names the new map's control, not the one it replaces.
  setup.handle(Action::addMap(replacement));
  EXPECT_EQ(setup._output->value().events, (std::vector<Event>{Event::mapRemoved(cc7, level0), Event::mapAdded(replacement)}));
  // A path carries one map at most. The new one takes the old one's place in both tables, and the
  // control that lost its map keeps an empty set, as the check on controller 1 below shows.
  EXPECT_EQ(setup.state().allMaps(), std::vector<MidiMap>{replacement});
  EXPECT_EQ(setup.state().mappedPaths.at(level0), replacement);
  EXPECT_TRUE(setup.state().ctrlMaps.at(MidiControl::cc(0, 1)).empty());

  const auto before = setup.state();
  // Adding the very same map still reports a removal and an addition. Listeners cannot take an
  // event as proof that the state differs.
  setup.handle(Action::addMap(replacement));
  EXPECT_EQ(setup._output->value().events, (std::vector<Event>{Event::mapRemoved(cc7, level0), Event::mapAdded(replacement)}));
  EXPECT_EQ(setup.state(), before) << "an equal map leaves the state as it was";

  // Neither this control nor this path is mapped. The event is reported all the same, with the
  // names given in the action.
  setup.handle(Action::removeMap(MidiControl::nrpn(3, 9), level2));
  EXPECT_EQ(setup._output->value().events, std::vector<Event>{Event::mapRemoved(MidiControl::nrpn(3, 9), level2)});
  EXPECT_EQ(setup.state(), before);

  setup.handle(Action::setEnabled(false));
  EXPECT_EQ(setup._output->value().events, std::vector<Event>{Event::enabledChanged(false)});

  auto loaded = MidiMapSetup::State::init();
  loaded.enabled = true;
  // Loading replaces the state as a whole: the map added above is gone, and no removal is reported
  // for it, just the one loaded event.
  setup.handle(Action::load(loaded));
  EXPECT_EQ(setup._output->value(), (MidiMapSetup::Output{loaded, {Event::loaded()}}));
}

TEST_F(MidiMapDocumentFixture, EveryChangeEventWritesTheWholeFileOnce) {
  // A file in the folder's place makes every write fail, one printed line per write.
  writeFile(home.root() / "blocked", "");
  // This has to happen before open(), which hands the path to the document. The parent is now a
  // regular file, so no folder can be made there.
  file = home.root() / "blocked" / "midiMap.json";
  ConsoleCapture console;
  auto document = open();
  auto& setup = *document->setup(patchPath);
  // Counts writes by the lines printed while handle() runs. This works only because the document
  // saves before handle() returns; a save put off until later would be counted as zero.
  auto writesFor = [&](const Action& action) {
    const auto before = console.lines().size();
    setup.handle(action);
    const auto lines = console.lines();
    for (std::size_t k = before; k < lines.size(); ++k) EXPECT_TRUE(lines[k].starts_with("MIDI map save failed: ")) << lines[k];
    return lines.size() - before;
  };
  EXPECT_TRUE(console.lines().empty()) << "nothing is written at start";
  EXPECT_EQ(writesFor(Action::addMap(mapOf(cc7, level0))), 1u);
  // Replacing a map reports two events, the removal and the addition, and each causes a write of
  // its own. The same holds for the equal map on the next line.
  EXPECT_EQ(writesFor(Action::addMap(mapOf(cc7, level0, 20))), 2u);
  EXPECT_EQ(writesFor(Action::addMap(mapOf(cc7, level0, 20))), 2u);
  EXPECT_EQ(writesFor(Action::removeMap(cc7, level2)), 1u);
  EXPECT_EQ(writesFor(Action::setEnabled(false)), 1u);
  // A load is not written back.
  EXPECT_EQ(writesFor(Action::load(MidiMapSetup::State::init())), 0u);
}

TEST_F(MidiMapDocumentFixture, TheFileHoldsOnePairPerEditorPathOnceSomethingChanged) {
  auto document = open();
  EXPECT_FALSE(fs::exists(folder)) << "no file, not even its folder, before the first change";

  document->setup(globalPath)->handle(Action::setEnabled(false));
  ASSERT_TRUE(fs::exists(file)) << "a flag set to the value it had still writes";
  const json emptyState = json::parse(R"({"ctrlMaps": [], "enabled": false, "mappedPaths": []})");
  // Only the global setup was touched, yet the patch setup is in the file too, since each write
  // covers both editor paths.
  EXPECT_EQ(filePairs(), (std::map<std::string, json>{{R"(["global"])", emptyState}, {R"(["patch"])", emptyState}}));

  auto& setup = *document->setup(patchPath);
  setup.handle(Action::addMap(mapOf(cc7, level0)));
  setup.handle(Action::setEnabled(true));
  const json m = json::parse(R"({"input": {"encoding": {"absCoarse": {}}, "midiCtrl": {"cc": {"channel": 0, "number": 7}}, "range": [0, 127]},
                                 "outputRange": [0, 99], "path": ["op", "0", "level"]})");
  json patchState = json::object();
  // Both tables are flat arrays of alternating keys and values: here a control and then the list
  // of its maps, below a path and then its map. The same map therefore stands in the file twice.
  patchState["ctrlMaps"] = json::array({json::parse(R"({"cc": {"channel": 0, "number": 7}})"), json::array({m})});
  patchState["enabled"] = true;
  patchState["mappedPaths"] = json::array({json::array({"op", "0", "level"}), m});
  EXPECT_EQ(filePairs(), (std::map<std::string, json>{{R"(["global"])", emptyState}, {R"(["patch"])", patchState}}));
  const std::string text = readFile(file);
  EXPECT_NE(text.find("\n  "), std::string::npos) << "indented";
  EXPECT_LT(text.find("\"ctrlMaps\""), text.find("\"enabled\"")) << "keys sorted";
  EXPECT_LT(text.find("\"enabled\""), text.find("\"mappedPaths\""));

  // One control on three paths: one set of three, three paths.
  setup.handle(Action::addMap(mapOf(cc7, level1)));
  setup.handle(Action::addMap(mapOf(cc7, level2)));
  json state = filePairs().at(R"(["patch"])");
  // Two elements make one pair: the control and its list of three maps. The other table has three
  // pairs, a path and a map each, and so 3 * 2 = 6 elements.
  ASSERT_EQ(state["ctrlMaps"].size(), 2u);
  EXPECT_EQ(state["ctrlMaps"][1].size(), 3u);
  EXPECT_EQ(state["mappedPaths"].size(), 6u);

  // The control's last map goes: the control stays, followed by an empty list.
  for (const auto& p : {level0, level1, level2}) setup.handle(Action::removeMap(cc7, p));
  state = filePairs().at(R"(["patch"])");
  EXPECT_EQ(state["ctrlMaps"], json::parse(R"([{"cc": {"channel": 0, "number": 7}}, []])"));
  EXPECT_EQ(state["mappedPaths"], json::array());
}

TEST_F(MidiMapDocumentFixture, LoadsWhatItWroteBeforeItsConstructorReturns) {
  {
    // The inner scope destroys the first document before the second one opens, so what the second
    // knows can come from the file alone.
    auto document = open();
    document->setup(patchPath)->handle(Action::addMap(mapOf(cc7, level0)));
    document->setup(patchPath)->handle(Action::setEnabled(true));
  }
  auto document = open();
  const auto loaded = document->setup(patchPath)->state();
  EXPECT_TRUE(loaded.enabled);
  EXPECT_EQ(loaded.allMaps(), std::vector<MidiMap>{mapOf(cc7, level0)});
  EXPECT_EQ(document->setup(globalPath)->state(), MidiMapSetup::State::init());

  // A change made at once keeps what was loaded, in memory and in the file.
  document->setup(globalPath)->handle(Action::addMap(mapOf(cc7, {level})));
  EXPECT_EQ(document->setup(patchPath)->state(), loaded);
  EXPECT_EQ(filePairs().at(R"(["patch"])")["mappedPaths"].size(), 2u);
}

TEST_F(MidiMapDocumentFixture, MissingFlagsReadFalseAndForeignPathsAreLeftOut) {
  // The patch entry has no "enabled" key, and voice is not among the paths that open() passes.
  // Neither makes the file unreadable: the entry for voice is dropped, and asking for its setup
  // gives null.
  writeFile(file, R"([["patch"], {"ctrlMaps": [], "mappedPaths": []},
                      ["voice"], {"ctrlMaps": [], "mappedPaths": [], "enabled": true}])");
  auto document = open();
  EXPECT_EQ(document->setups().size(), 2u);
  EXPECT_FALSE(document->setup(patchPath)->state().enabled);
  EXPECT_EQ(document->setup(SynthPath{voice}), nullptr);
  EXPECT_TRUE(setAside().empty());
}

TEST_F(MidiMapDocumentFixture, AnUnreadableFileLoadsNothingAndIsKeptAside) {
  const std::string m = R"({"input": {"encoding": {"absCoarse": {}}, "midiCtrl": {"cc": {"channel": 0, "number": 7}}, "range": [0, 127]},
                            "outputRange": [0, 99], "path": ["op", "0", "level"]})";
  // Puts the same map text into both tables, so damage done to the map appears in each of them. A
  // non-empty paths argument replaces the content of mappedPaths alone.
  auto withMap = [&](const std::string& map, const std::string& paths = "") {
    return R"([["patch"], {"enabled": true, "ctrlMaps": [{"cc": {"channel": 0, "number": 7}}, [)" + map + R"(]], "mappedPaths": [)" +
           (paths.empty() ? R"(["op", "0", "level"], )" + map : paths) + "]}]";
  };
  // Changes the first occurrence of a text that has to be in the map; otherwise replace() throws
  // for a position past the end. The key in mappedPaths is written separately by withMap, so the
  // unknown path word ends up inside the maps and not in that key.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = m;
    text.replace(text.find(from), from.size(), to);
    return withMap(text);
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text is damaged in one place. Most of them contain a setup that could be read in part,
  // such as a valid patch entry before a path without a state, yet the file is refused as a whole.
  const std::vector<Case> cases{
      {"not JSON", "[["},
      {"no mappedPaths", R"([["patch"], {"ctrlMaps": [], "enabled": true}])"},
      {"two encodings", replaced(R"({"absCoarse": {}})", R"({"absCoarse": {}, "absFine": {}})")},
      {"range upside down", replaced("[0, 127]", "[5, 2]")},
      {"odd-length file", R"([["patch"], {"ctrlMaps": [], "mappedPaths": []}, ["global"]])"},
      {"odd-length table", withMap(m, R"(["op", "0", "level"])")},
      {"unknown path word", replaced(R"(["op", "0", "level"])", R"(["op", "0", "noSuchWord"])")},
      {"truncated", withMap(m).substr(0, withMap(m).size() / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    writeFile(file, c.text);
    // Has to be in place before open(), because the constructor is what prints the message.
    ConsoleCapture console;
    auto document = open();
    EXPECT_EQ(document->setup(patchPath)->state(), MidiMapSetup::State::init());
    EXPECT_FALSE(fs::exists(file));
    const auto aside = setAside();
    // Stops the test here if the count is wrong, since aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), c.text);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_TRUE(console.lines()[0].starts_with("MIDI map file unreadable (")) << console.lines()[0];

    document->setup(globalPath)->handle(Action::setEnabled(true));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(readFile(aside[0]), c.text) << "the next write leaves the old file alone";
  }

  // A folder in the file's place goes aside the same way, with what it holds.
  fs::remove_all(folder);
  // Creating the inner folder makes midiMap.json itself a folder.
  fs::create_directories(file / "inside");
  {
    ConsoleCapture console;
    auto document = open();
    EXPECT_EQ(document->setup(patchPath)->state(), MidiMapSetup::State::init());
    const auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_TRUE(console.lines()[0].starts_with("MIDI map file unreadable (")) << console.lines()[0];
    document->setup(globalPath)->handle(Action::setEnabled(true));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(filePairs().at(R"(["global"])")["enabled"].get<bool>());
  }
  // The message of an encoding with two members.
  EXPECT_THROW(
      {
        try {
          (void)decodeMidiMapFile(replaced(R"({"absCoarse": {}})", R"({"absCoarse": {}, "absFine": {}})"));
        } catch (const std::exception& e) {
          // The message is checked first and the exception then thrown again, so that the
          // surrounding EXPECT_THROW sees it too.
          EXPECT_STREQ(e.what(), "Invalid number of keys found, expected one.");
          throw;
        }
      },
      std::exception);
}

}  // namespace MidiMapSetupDocumentTests
