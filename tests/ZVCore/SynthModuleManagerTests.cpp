// The module list's entries and file, and the manager's reducer: adding, moving, removing,
// naming, switching and wiring entries, with the running modules that follow them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ZVCore/Midi/ZVMidiDestination.h"
#include "ZVCore/ModuleManagerFixture.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthModuleManagerTests {

using namespace zv;
using namespace zv::testing;
using Manager = SynthModuleManager;
using Item = Manager::ModuleItem;
using Action = Manager::Action;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A well-formed UUID in upper case, the form that entries added by the manager also take. Tests
// that need an entry to run can therefore use it as it stands.
const std::string uuid1 = "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13";

// An entry with its optional fields set, for round trips. "zz" is listed before "aa" so that
// sorted output shows, and deviceMidiOuts is present but empty, which the file has to keep apart
// from a map that is absent.
Item portedItem() {
  Item item = Item::init(uuid1, "Mine", "omberly.fixture");
  item.midiIn = 3;
  item.midiOut = -4;
  item.deviceMidiIns = Item::PortMap{{"zz", 9}, {"aa", 8}};
  item.deviceMidiOuts = Item::PortMap{};
  item.enabled = false;
  return item;
}

// The default json object keeps its members sorted by key, so this tells which keys an element has
// but nothing of their order in the text. A test of the order has to search the text itself.
std::vector<std::string> keysOf(const json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

}  // namespace

// ---- The file ----

TEST(ModuleListFile, WritesWhatIsPresentInKeyOrderAndReadsItBackEqual) {
  // With no ports and no device maps set, the element shrinks to four keys.
  const Item plain = Item::init(uuid1, "Plain", "omberly.fixture");
  const std::string plainText = Manager::encodeItems({plain});
  EXPECT_EQ(keysOf(json::parse(plainText).at(0)), (std::vector<std::string>{"enabled", "moduleId", "name", "uuid"}));
  // An absent optional is left out altogether rather than written as null. None of the values used
  // here contains that word, so a plain search of the text is enough.
  EXPECT_EQ(plainText.find("null"), std::string::npos);
  EXPECT_EQ(Manager::decodeItems(plainText), std::vector<Item>{plain});

  // The entry with the optional fields goes first because find returns the first match, so the
  // positions below are those of its keys and not of the plain entry's.
  const std::string text = Manager::encodeItems({portedItem(), plain});
  // The order in the text itself, not only in a parsed object.
  std::size_t last = 0;
  // The quotes belong to the search: without them midiIn could match inside another key's text.
  // The names are listed in sorted order, and last may start at 0 because the text opens with a
  // bracket, which puts the first key beyond it.
  for (const char* key : {"\"deviceMidiIns\"", "\"deviceMidiOuts\"", "\"enabled\"", "\"midiIn\"", "\"midiOut\"", "\"moduleId\"", "\"name\"", "\"uuid\""}) {
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
  // Only the first entry's deviceMidiIns holds these two ids, and they were given in the opposite
  // order.
  EXPECT_LT(text.find("\"aa\""), text.find("\"zz\"")) << "device ids sorted too";
  EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
  EXPECT_EQ(Manager::decodeItems(text), (std::vector<Item>{portedItem(), plain})) << "list order kept";
}

// Each optional field falls back by itself and leaves its neighbours as read, while uuid, name and
// moduleId have to be strings or the read throws.
TEST(ModuleListFile, ReadsBadOptionalValuesAsDefaultsAndFailsOnAMissingRequiredOne) {
  // The three required fields without their braces, so that a case can append further fields
  // before closing the object.
  const std::string head = R"("uuid": "U", "name": "N", "moduleId": "M")";
  struct Case {
    std::string element;
    std::optional<Item> expected;  // none: the whole read fails
  };
  // Builds the expected entry from what a bare element reads as. An entry from init is enabled,
  // but an element without "enabled" reads as disabled, so the flag is cleared before the case
  // makes its own change.
  auto item = [](auto change) {
    Item i = Item::init("U", "N", "M");
    i.enabled = false;
    change(i);
    return i;
  };
  // Ports have to be whole numbers within 32 bits: 2147483648 is one too large and reads as none,
  // while -2147483648 just fits and is kept. The latter is spelled -2147483647 - 1 because its
  // positive part does not fit an int literal. A device map stands or falls as a whole: {"a": 1,
  // "b": "x"} loses "a" too. Unknown keys are passed over.
  const std::vector<Case> cases{
      {"{" + head + "}", item([](Item&) {})},
      {"{" + head + R"(, "enabled": true, "midiIn": "x", "midiOut": 5})", item([](Item& i) {
         i.enabled = true;
         i.midiOut = 5;
       })},
      {"{" + head + R"(, "midiIn": 2147483648, "midiOut": -2147483648})", item([](Item& i) { i.midiOut = -2147483647 - 1; })},
      {"{" + head + R"(, "midiIn": 1.5, "midiOut": null, "enabled": "yes"})", item([](Item&) {})},
      {"{" + head + R"(, "deviceMidiIns": {"a": 1, "b": "x"}, "deviceMidiOuts": {"a": 2}})",
       item([](Item& i) { i.deviceMidiOuts = Item::PortMap{{"a", 2}}; })},
      {"{" + head + R"(, "deviceMidiIns": [1], "other": 1})", item([](Item&) {})},
      {R"({"uuid": "U", "name": "N"})", std::nullopt},
      {R"({"uuid": 5, "name": "N", "moduleId": "M"})", std::nullopt},
      {R"({"uuid": "U", "name": null, "moduleId": "M"})", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) {
    // A valid element first: one bad element spoils the whole file.
    const std::string text = "[{" + head + "}, " + c.element + "]";
    if (c.expected) {
      // Declared outside the assertion so that the list outlives the statement that fills it and
      // can be looked at below.
      std::vector<Item> items;
      ASSERT_NO_THROW(items = Manager::decodeItems(text)) << c.element;
      // Two entries are expected, the valid one put in front and the case's own, which is why
      // index 1 is compared next.
      ASSERT_EQ(items.size(), 2u) << c.element;
      EXPECT_EQ(items[1], *c.expected) << c.element;
    } else {
      EXPECT_ANY_THROW((void)Manager::decodeItems(text)) << c.element;
    }
  }
  // This object would be a valid element, so what fails is the missing array around it.
  EXPECT_ANY_THROW((void)Manager::decodeItems(R"({"uuid": "U", "name": "N", "moduleId": "M"})")) << "not an array";
  EXPECT_ANY_THROW((void)Manager::decodeItems("[{")) << "not JSON";
}

// The plain ports and the per-device maps are separate stores. The device id passed in picks one
// of them, for reading as well as for writing, with no fallback from the map to the plain port.
TEST(ModuleListFile, ChoosesPortsPerComputerAndSortsByNameAlone) {
  Item item = Item::init(uuid1, "N", "M");
  item.midiIn = 7;
  EXPECT_EQ(item.midiInFor(std::nullopt), 7);
  EXPECT_EQ(item.midiInFor("dev"), std::nullopt) << "a computer with a device id never takes the plain port";

  // Clearing a port that was never set still creates the map. From then on the entry is written
  // with an empty object, which differs from having no map, and the plain port 7 stays as it was.
  item.setMidiIn(std::nullopt, "dev");
  ASSERT_TRUE(item.deviceMidiIns.has_value());
  EXPECT_TRUE(item.deviceMidiIns->empty());
  EXPECT_EQ(item.midiIn, 7);
  EXPECT_EQ(json::parse(Manager::encodeItems({item})).at(0).at("deviceMidiIns"), json::object());

  // Setting none removes the key of that device alone: after 12 for "dev" and 13 for "other",
  // clearing "dev" leaves {"other": 13}.
  item.setMidiOut(12, "dev");
  item.setMidiOut(13, "other");
  item.setMidiOut(std::nullopt, "dev");
  EXPECT_EQ(item.deviceMidiOuts, (Item::PortMap{{"other", 13}}));
  EXPECT_EQ(item.midiOutFor("other"), 13);
  // Without a device id the plain port is written and the map is left alone.
  item.setMidiOut(5, std::nullopt);
  EXPECT_EQ(item.midiOut, 5);
  EXPECT_EQ(item.deviceMidiOuts, (Item::PortMap{{"other", 13}}));

  // The comparison is by character code, so "B" (66) comes before "a" (97), where an order blind
  // to case would put them the other way round. The second check has the lower uuid on the left
  // and still gets false, so the uuid does not decide.
  EXPECT_TRUE(Item::init("1", "B", "M") < Item::init("2", "a", "M"));
  EXPECT_FALSE(Item::init("1", "a", "M") < Item::init("2", "B", "M"));
  EXPECT_NE(Item::init("1", "a", "M"), Item::init("2", "a", "M")) << "equality takes every field";
}

TEST(ModuleListFile, AMissingFileIsAnEmptyListAndAWriteMakesItsFolder) {
  TempHome home;
  // Two folder levels are missing here, so the write has to create the whole chain and not just
  // the last folder.
  const fs::path file = home.root() / "not" / "yet" / "_modules.json";
  EXPECT_TRUE(Manager::readItems(file).empty());
  Manager::writeItems({portedItem()}, file);
  EXPECT_EQ(Manager::readItems(file), std::vector<Item>{portedItem()});
  // These two bytes cannot begin a JSON text. A file that is there but unreadable throws, so it is
  // not mistaken for the empty list that a missing file gives.
  writeFile(file, "\xff\xfe");
  EXPECT_ANY_THROW((void)Manager::readItems(file));
}

// ---- The reducer ----

using ModuleManagerReducer = ModuleManagerFixture;

TEST_F(ModuleManagerReducer, AddingRunsAModuleNamedByItsModel) {
  // An entry can be added only for a provider already registered. Before that the action reports
  // an error and leaves the list empty.
  start();
  EXPECT_EQ(act(Action::addModule("omberly.fixture")), std::vector<std::string>{"error: Unknown module provider"});
  EXPECT_TRUE(manager->state().items.empty());

  EXPECT_EQ(act(Action::addModuleProviders({fixtureProvider()})), std::vector<std::string>{"providers added 1"});
  EXPECT_EQ(act(Action::addModule("omberly.fixture")), std::vector<std::string>{"added Fixture"});
  // A copy of the state. The reference item below points into it, so the copy has to stay in scope
  // as long as item is used.
  const auto state = manager->state();
  ASSERT_EQ(state.items.size(), 1u);
  const Item& item = state.items[0];
  EXPECT_TRUE(SynthModule::isValidUUID(item.uuid));
  // Turning an already upper-case text to upper case changes nothing, so equality here means that
  // the generated uuid has no lower-case letters.
  EXPECT_EQ(item.uuid, QString::fromStdString(item.uuid).toUpper().toStdString());
  // The uuid is made by the manager and cannot be known beforehand. The expected entry borrows it,
  // so the comparison covers the remaining fields: the model's name, the module id, enabled, and
  // no ports.
  EXPECT_EQ(item, [&] {
    Item expected = Item::init(item.uuid, "Fixture", "omberly.fixture");
    return expected;
  }());
  ASSERT_NE(state.module(item.uuid), nullptr);
  EXPECT_EQ(state.module(item.uuid)->uuid(), item.uuid);
  EXPECT_EQ(state.moduleProviderForUUID(item.uuid), fixtureProvider());
  EXPECT_EQ(outputs.back().events, std::vector<Manager::Event>{Manager::Event::moduleAdded(item)});
}

// The target is a gap in the list as it stands before the move, from 0 to the number of entries.
// For a move down the entry's own removal shifts the gap: M1 from 0 to gap 3 ends at index 2, as
// the event says.
TEST_F(ModuleManagerReducer, MovesToADropPositionAndRefusesOnesOutsideTheList) {
  start();
  const auto m = addFixtures(3);
  // The added entries share the name Fixture, so they are renamed first to make the order
  // readable.
  for (int k = 0; k < 3; ++k) manager->handle(Action::setName("M" + std::to_string(k + 1), m[k]));
  auto order = [&] {
    std::vector<std::string> names;
    for (const auto& item : manager->state().items) names.push_back(item.name);
    return names;
  };
  struct Case {
    int which;
    int toIndex;
    std::vector<std::string> after;
    std::string event;
  };
  // Each case starts from M1 M2 M3; the ones in between put it back.
  const std::vector<Case> cases{
      {0, 3, {"M2", "M3", "M1"}, "moved M1 0->2"}, {0, 0, {"M1", "M2", "M3"}, "moved M1 2->0"},
      {2, 0, {"M3", "M1", "M2"}, "moved M3 2->0"}, {2, 3, {"M1", "M2", "M3"}, "moved M3 0->2"},
      {0, 1, {"M1", "M2", "M3"}, "moved M1 0->0"},
  };
  // The cases depend on their order, since a move works on the list that the one before it left.
  // The last one, M1 to gap 1, is the gap right behind itself: it reports 0->0 and changes
  // nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(act(Action::moveModule(c.toIndex, m[static_cast<std::size_t>(c.which)])), std::vector<std::string>{c.event});
    EXPECT_EQ(order(), c.after) << c.event;
  }
  // With three entries the gaps run from 0 to 3, so -1 and 4 are the nearest values outside. A
  // refused move leaves the order untouched.
  for (int bad : {-1, 4}) {
    EXPECT_EQ(act(Action::moveModule(bad, m[0])), std::vector<std::string>{"error: Invalid module position"});
    EXPECT_EQ(order(), (std::vector<std::string>{"M1", "M2", "M3"}));
  }
  EXPECT_EQ(act(Action::moveModule(0, "nobody")), std::vector<std::string>{"error: Unknown module UUID"});
}

TEST_F(ModuleManagerReducer, RemovingDropsTheEntryAndItsModule) {
  start();
  const auto m = addFixtures(3);
  // A weak pointer watches the module without keeping it alive. It is checked to be filled first,
  // since an empty one would count as expired from the start and the check at the end would prove
  // nothing.
  std::weak_ptr<SynthModule> second = manager->state().module(m[1]);
  ASSERT_FALSE(second.expired());
  EXPECT_EQ(act(Action::removeModule(m[1])), std::vector<std::string>{"removed Fixture at 1"});
  {
    // The copied state lives in a block of its own, because a copy that still held the module
    // would keep it from being released further down.
    const auto state = manager->state();
    EXPECT_EQ(state.items.size(), 2u);
    EXPECT_EQ(state.moduleItem(m[1]), nullptr);
    EXPECT_FALSE(state.isModuleLoaded(m[1]));
    EXPECT_TRUE(state.isModuleLoaded(m[0]) && state.isModuleLoaded(m[2]));
    // Removal takes the module out of the loaded ones at once but not out of existence: it moves
    // to the ending ones until the clock has run.
    EXPECT_TRUE(state.isModuleEnding(m[1]));
  }
  // Its end holds it until nothing of it is left to leave: here at once, with nothing sent.
  clock.advanceBy(std::chrono::seconds(0));
  EXPECT_FALSE(manager->state().isModuleEnding(m[1]));
  outputs.clear();  // the recorded states hold the modules too
  EXPECT_TRUE(second.expired()) << "the manager held the only reference";
  EXPECT_EQ(act(Action::removeModule(m[1])), std::vector<std::string>{"error: Unknown module UUID"});
}

TEST_F(ModuleManagerReducer, AnEmptyNameBecomesTheModuleId) {
  start();
  const auto m = addFixtures(1);
  // None and the empty text both give the module id, while a single space counts as a name and is
  // kept. Neighbouring cases expect different names, so a call that did nothing would be noticed.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
      {"Mine", "Mine"}, {std::nullopt, "omberly.fixture"}, {"x", "x"}, {"", "omberly.fixture"}, {" ", " "}};
  for (const auto& [given, expected] : cases) {
    EXPECT_EQ(act(Action::setName(given, m[0])), std::vector<std::string>{"changed " + expected});
    EXPECT_EQ(manager->state().items[0].name, expected);
  }
  EXPECT_EQ(act(Action::setName("y", "nobody")), std::vector<std::string>{"error: Unknown module UUID"});
}

TEST_F(ModuleManagerReducer, OffThenOnMakesAFreshModule) {
  start();
  const auto m = addFixtures(1);
  // Holding the first module also keeps its address taken, so the module made later cannot land on
  // it and look like the same one.
  const auto first = manager->state().module(m[0]);
  // Switching on what is already on is still reported as a change, though nothing is started.
  EXPECT_EQ(act(Action::setEnabled(true, m[0])), std::vector<std::string>{"changed Fixture"});
  EXPECT_EQ(manager->state().module(m[0]), first) << "a running module is never replaced";

  EXPECT_EQ(act(Action::setEnabled(false, m[0])), std::vector<std::string>{"changed Fixture"});
  EXPECT_FALSE(manager->state().isModuleLoaded(m[0]));
  EXPECT_FALSE(manager->state().items[0].enabled);
  // Switched on while the old one ends, it starts once that end is done, and says so then.
  EXPECT_EQ(act(Action::setEnabled(true, m[0])), std::vector<std::string>{"changed Fixture"});
  EXPECT_EQ(manager->state().module(m[0]), nullptr);
  EXPECT_TRUE(manager->state().startsOnceEnded(m[0]));
  // Marks the outputs so far, so that the report made when the delayed start happens is told apart
  // from those of the actions above.
  const std::size_t from = outputs.size();
  clock.advanceBy(std::chrono::seconds(0));
  EXPECT_EQ(pairsSince(from), std::vector<std::string>{"changed Fixture"});
  EXPECT_FALSE(manager->state().startsOnceEnded(m[0]));
  const auto again = manager->state().module(m[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(act(Action::setEnabled(true, "nobody")), std::vector<std::string>{"error: Unknown module UUID"});
}

TEST_F(ModuleManagerReducer, PortsOfAComputerWithADeviceIdGoToItsMapAndToTheModuleAtOnce) {
  // Giving the manager a device id makes port actions write to the entry's maps under "dev".
  start("dev");
  const auto m = addFixtures(1);
  // The running module is kept in hand and read straight after each action, with no step of the
  // clock between, which shows that the port is passed on within handle.
  const auto module = manager->state().module(m[0]);
  EXPECT_EQ(act(Action::setMidiIn(7, m[0])), std::vector<std::string>{"changed Fixture"});
  EXPECT_EQ(module->midiIn(), 7) << "before any turn of the main executor";
  EXPECT_EQ(act(Action::setMidiOut(8, m[0])), std::vector<std::string>{"changed Fixture"});
  EXPECT_EQ(module->midiOut(), 8);
  const auto state = manager->state();
  const Item& item = state.items[0];
  EXPECT_EQ(item.deviceMidiIns, (Item::PortMap{{"dev", 7}}));
  EXPECT_EQ(item.deviceMidiOuts, (Item::PortMap{{"dev", 8}}));
  EXPECT_EQ(item.midiIn, std::nullopt);
  EXPECT_EQ(item.midiOut, std::nullopt);
  // The state's own lookup takes just the entry's uuid and picks the port by the computer's device
  // id, so it finds 7 and 8 although the plain ports are empty.
  EXPECT_EQ(state.midiIn(m[0]), 7);
  EXPECT_EQ(state.midiOut(m[0]), 8);

  // A module started later takes the ports of this computer.
  manager->handle(Action::setEnabled(false, m[0]));
  manager->handle(Action::setEnabled(true, m[0]));
  // The new module starts only after the old one has ended, which takes a turn of the clock.
  // Without it there would be no module to ask for its ports.
  clock.advanceBy(std::chrono::seconds(0));
  ASSERT_NE(manager->state().module(m[0]), nullptr);
  EXPECT_EQ(manager->state().module(m[0])->midiIn(), 7);
  EXPECT_EQ(manager->state().module(m[0])->midiOut(), 8);
}

TEST_F(ModuleManagerReducer, AListLoadedBeforeItsProviderRunsOnceTheProviderComes) {
  Item on = Item::init(uuid1, "On", "omberly.fixture");
  Item off = Item::init("6A1D2C3B-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "Off", "omberly.fixture");
  off.enabled = false;
  // The list has to be on disk before start, which reads it.
  Manager::writeItems({on, off}, listFile());
  start();
  // The load reports the entry that cannot run, then that the list was loaded, both in a single
  // output. The disabled entry needs no provider yet and raises no error.
  EXPECT_EQ(pairsSince(0), (std::vector<std::string>{"initialized", "error: Unknown ModuleProvider: omberly.fixture, loaded"}));
  ASSERT_GE(outputs.size(), 2u);
  // Entries without a provider stay in the list in their order, so registering it later can start
  // the enabled one.
  EXPECT_EQ(outputs[1].state.items, (std::vector<Item>{on, off}));
  EXPECT_TRUE(outputs[1].state.activeModules.empty());

  EXPECT_EQ(act(Action::addModuleProviders({fixtureProvider()})), std::vector<std::string>{"providers added 1"});
  EXPECT_TRUE(manager->state().isModuleLoaded(on.uuid));
  EXPECT_FALSE(manager->state().isModuleLoaded(off.uuid));
  EXPECT_EQ(act(Action::addModuleProviders({fixtureProvider()})), std::vector<std::string>{"providers added 1"})
      << "registered again, it starts nothing anew";
}

TEST_F(ModuleManagerReducer, AnEntryWithABadUUIDStaysListedAndNeverRuns) {
  Item bad = Item::init("../../victim", "Bad", "omberly.fixture");
  Manager::writeItems({bad}, listFile());
  // Seen from the Temp folder the uuid climbs two levels, so this path lies beside the model
  // folder. The file put there shows whether anything treats the uuid as a folder name.
  const fs::path victim = modelFolder() / "Temp" / bad.uuid;
  writeFile(victim / "keep.txt", "mine");
  TrashSpy spy;
  start(std::nullopt, spy.trash());
  // Registering the provider tries to start the entry. The uuid is refused at that point, the
  // error comes first, and the registration itself still succeeds.
  EXPECT_EQ(act(Action::addModuleProviders({fixtureProvider()})),
            (std::vector<std::string>{"error: Invalid module UUID", "providers added 1"}));
  EXPECT_EQ(manager->state().items, std::vector<Item>{bad});
  EXPECT_FALSE(manager->state().isModuleLoaded(bad.uuid));

  // The entry can be removed like others, but nothing is asked of the trash for it and the file
  // outside keeps its text.
  EXPECT_EQ(act(Action::removeModule(bad.uuid)), std::vector<std::string>{"removed Bad at 0"});
  EXPECT_TRUE(spy.asked->empty());
  EXPECT_EQ(readFile(victim / "keep.txt"), "mine");
}

TEST_F(ModuleManagerReducer, ALazyModelIsDescribedOnlyWhenAModuleOfItFirstNeedsIt) {
  // Counts the builds by product id. It is shared with the builder functions, which keep a
  // reference of their own and may run at any later point.
  auto builds = std::make_shared<std::map<std::string, int>>();
  auto lazy = [builds](std::string model, std::string id) {
    LazyModuleProvider::Info info{.manufacturer = "Omberly", .model = model, .productId = id, .colorGuide = {"#4acd7d", "#22bdff"}};
    return std::make_shared<const LazyModuleProvider>(std::move(info), [builds, id] {
      ++(*builds)[id];
      return fixtureProvider();
    });
  };
  const auto fixture = lazy("Fixture", "omberly.fixture");
  const auto other = lazy("Other", "omberly.other");
  Item off = Item::init(uuid1, "Off", "omberly.fixture");
  off.enabled = false;
  Manager::writeItems({off}, listFile());
  start();
  EXPECT_EQ(act(Action::addModuleProviders({fixture, other})), std::vector<std::string>{"providers added 2"});
  // What the picker and the lists ask builds nothing; a disabled entry runs no module.
  const auto state = manager->state();
  // The model name and the colours come from the Info given at construction, so showing a provider
  // does not call its builder.
  EXPECT_EQ(state.moduleProvider("omberly.other")->model(), "Other");
  ASSERT_NE(moduleColorGuide(*state.moduleProvider("omberly.fixture")), nullptr);
  EXPECT_EQ(*moduleColorGuide(*state.moduleProvider("omberly.fixture")), (std::vector<std::string>{"#4acd7d", "#22bdff"}));
  EXPECT_TRUE(builds->empty());
  EXPECT_FALSE(fixture->isBuilt());

  // The first start builds the provider, and the module added after it reuses the result, so the
  // count stays at 1.
  EXPECT_EQ(act(Action::setEnabled(true, uuid1)), std::vector<std::string>{"changed Off"});
  EXPECT_EQ(act(Action::addModule("omberly.fixture")), std::vector<std::string>{"added Fixture"});
  // Once built, the lookup by uuid gives the provider that was built and not the lazy one around
  // it, and the running module refers to that same object.
  EXPECT_EQ(manager->state().moduleProviderForUUID(uuid1), fixtureProvider());
  EXPECT_EQ(&manager->state().module(uuid1)->truss(), fixtureProvider().get());
  EXPECT_EQ(*builds, (std::map<std::string, int>{{"omberly.fixture", 1}})) << "built once, and only the model in use";
  EXPECT_TRUE(fixture->isBuilt());
  EXPECT_FALSE(other->isBuilt());

  // A provider that describes no module runs none, and has no colours of its own.
  struct Plain : ModuleProvider {
    std::string manufacturer() const override { return "Omberly"; }
    std::string model() const override { return "Plain"; }
    std::string productId() const override { return "omberly.plain"; }
    std::optional<std::string> postAddMessage() const override { return std::nullopt; }
  };
  const auto plain = std::make_shared<const Plain>();
  EXPECT_EQ(moduleColorGuide(*plain), nullptr);
  EXPECT_EQ(moduleColorGuide(*fixtureProvider()), &fixtureProvider()->colorGuide());
  act(Action::addModuleProviders({plain}));
  // The entry is added and named by its model although no module can be run for it. The error
  // comes ahead of the event that tells of the addition.
  EXPECT_EQ(act(Action::addModule("omberly.plain")),
            (std::vector<std::string>{"error: Unknown ModuleProvider: omberly.plain", "added Plain"}));
}

TEST(ModuleManagerSync, OnlyAChangedValueIsReported) {
  using Sync = Manager::ICloudSync;
  // The reducer changes the state it is given and returns the events, so this needs no manager,
  // clock or files. An empty factory will do, since a sync action starts no module.
  Manager::State state;
  const Manager::ModuleFactory none;
  // Each value is paired with the number of events it should cause, compared with the value before
  // it. The first idle matches a fresh state and gives 0, a repeated 0.5 gives 0, and going from
  // 0.5 to an unknown progress gives 1.
  const std::vector<std::pair<Sync, std::size_t>> steps{{Sync::idle(), 0},
                                                        {Sync::downloading(0.5), 1},
                                                        {Sync::downloading(0.5), 0},
                                                        {Sync::downloading(std::nullopt), 1},
                                                        {Sync::downloading(std::nullopt), 0},
                                                        {Sync::downloading(0.75), 1},
                                                        {Sync::idle(), 1}};
  for (const auto& [value, count] : steps) {
    const auto events = Manager::reduce(state, Manager::InternalAction::iCloudSync(value), none);
    EXPECT_EQ(events.size(), count);
    EXPECT_EQ(state.iCloudSync, value);
    if (count == 1) {
      EXPECT_EQ(events[0], Manager::Event::iCloudSyncChanged(value));
    }
  }
}

// A module switched off or removed just as its send gives up (the destination dropped one of its
// messages while the one before it was on its way): in the tick of the give-up and in the one in
// which the rest of that message leaves, at each turn of the tasks they start. It leaves the
// ending modules once that message has left whole, and nothing after it leaves.
TEST_F(ModuleManagerReducer, AModuleSwitchedOffOrRemovedAsItsSendGivesUpEnds) {
  start();
  // The destination is added once and serves all the tries, so bytes are later counted from a mark
  // taken in each try.
  fake.addDestination("Synth", 85);
  // The request to end the module is posted from a queue of its own, so it falls between the tasks
  // of the send and not inside the delivery callback.
  Executor& asker = clock.executor("asker");
  Bytes whole{0xF0, 0x7D, 0x01};
  while (whole.size() < 199) whole.push_back(static_cast<std::uint8_t>(whole.size() & 0x7F));
  // The filler takes the length to 199 and this end byte to 200. A filler byte is its own index
  // cut to 7 bits, so the one at 128 is 0 and none reaches 0x80, which would not be data within a
  // sysex message.
  whole.push_back(0xF7);
  // Division rounded up, so that a shorter last chunk counts too. It gives the number of the
  // packet with which the message has left whole.
  const std::size_t chunks = (whole.size() + ZVMidiDestination::defaultChunkSize - 1) / ZVMidiDestination::defaultChunkSize;
  // Failures are gathered instead of stopping at the first one, so a single run shows which of the
  // 16 combinations go wrong: 2 ways to end, 2 packets, 4 delays.
  std::vector<std::string> failures;
  int tries = 0;
  for (const bool removed : {false, true}) {
    for (const std::size_t atPacket : {std::size_t{1}, chunks}) {
      for (int hops = 1; hops <= 4; ++hops) {
        ++tries;
        // A fresh entry for each try, since the one before has been switched off or removed.
        const std::string uuid = addFixtures(1)[0];
        manager->handle(Action::setMidiOut(85, uuid));
        // Past the editor's start, after which what it is asked to send goes out.
        clock.advanceBy(std::chrono::seconds(2));
        const auto module = manager->state().module(uuid);
        ASSERT_TRUE(module);
        const std::size_t from = fake.sentPacketCount();
        std::size_t packets = 0;
        // Each step posts the next one, which delays the request by a chosen number of turns: hops
        // 3 is one post from the callback and two more from here. The tasks refer to ask itself,
        // so they have to run within this try.
        std::function<void(int)> ask = [&](int left) {
          if (left > 0) {
            asker.post([&ask, left] { ask(left - 1); });
            return;
          }
          manager->handle(removed ? Action::removeModule(uuid) : Action::setEnabled(false, uuid));
        };
        fake.onDelivered([&](const FakeMidiService::SentPacket&) {
          // Comparing for equality makes the request go out once, however many packets follow.
          if (++packets == atPacket) asker.post([&ask, hops] { ask(hops - 1); });
        });
        // The first message is the one on its way. The second has 0x81 between its start and end,
        // which is no data byte, so the destination drops it and the send gives up. The third is
        // valid and is there to show that nothing leaves after that.
        module->handleMidiCommand({sp::patch}, RxMidi::Command::sendMulti({{MidiMessage::sysex(whole), 0.0},
                                                                           {MidiMessage::sysex({0xF0, 0x7D, 0x81, 0xF7}), 0.0},
                                                                           {MidiMessage::sysex({0xF0, 0x7D, 0x02, 0x00, 0xF7}), 0.0}}));
        // Waits until the chosen packet has gone out and the module has left the ending ones. The
        // bound of 2000 virtual milliseconds turns a module that never ends into a reported
        // failure instead of an endless loop.
        for (int ms = 0; ms < 2000 && (packets < atPacket || manager->state().isModuleEnding(uuid)); ++ms) {
          clock.advanceBy(std::chrono::milliseconds(1));
        }
        // The callback refers to variables of this try and has to be taken off before they go out
        // of scope.
        fake.onDelivered(nullptr);
        Bytes wire;
        for (const auto& packet : fake.sentPackets(from)) wire.insert(wire.end(), packet.bytes.begin(), packet.bytes.end());
        std::string problems;
        if (manager->state().isModuleEnding(uuid)) problems += " still among the ending modules;";
        // One comparison covers both faults: a message cut short, and bytes of a later message
        // behind it.
        if (wire != whole) problems += " " + std::to_string(wire.size()) + " bytes left, not the message on its way whole;";
        if (!problems.empty())
          failures.push_back(std::string(removed ? "removed" : "switched off") + " at packet " + std::to_string(atPacket) + ", " +
                             std::to_string(hops) + " turns on:" + problems);
      }
    }
  }
  std::string joined;
  for (const auto& failure : failures) joined += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tries << " go wrong:" << joined;
}

}  // namespace SynthModuleManagerTests
