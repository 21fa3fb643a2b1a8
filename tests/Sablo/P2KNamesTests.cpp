// The Proteus 2000 family's name lists: the name file sections, the process-wide cache, the
// labels, the spans a ROM choice gives a menu, the user names from the banks, and the effects
// that rebuild a menu when its ROM changes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures/AttrChangeText.h"
#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KNamesTests {

using namespace zv;
using namespace zv::sp;
namespace P2K = Sablo::P2K;
namespace Names = Sablo::P2K::Names;
using Names::Category;
using Strings = std::vector<std::string>;

namespace {

// The span carries all the content: the name functions below read a parameter's option map as the
// names of one bank.
Parm optionsParm(OptionMap options) { return Parm::make(std::nullopt, {}, 0).withSpan(ParmSpan::options(std::move(options))); }

/// The span of the one configCtrl an effect answers; none when it answers nothing.
std::optional<ParmSpan> configured(const PatchControllerEffect& effect, const PatchControllerState& state) {
  // The effect has to hold a Change, since the pointer from get is used without a test.
  const auto changes = effect.get<PatchControllerEffect::Change>()->fn(state, {});
  // Only the front change is read. The effects test also compares the whole answer as text, which
  // shows that the preset effect gives just one.
  if (changes.empty()) return std::nullopt;
  const auto* config = std::get_if<PatchControllerAttrChange::ConfigCtrl>(&changes.front().kind);
  if (!config) return std::nullopt;
  const auto* span = config->param.get<PatchControllerConfigParam::Span>();
  return span ? std::optional<ParmSpan>(span->span) : std::nullopt;
}

}  // namespace

TEST(P2KNames, SectionsOfANameFile) {
  struct Case {
    const char* what;
    const char* text;
    // The ROM is matched as text, not as a number, so the header "@@ 04 2" opens no section for
    // ROM "4".
    const char* rom;
    Strings names;
  };
  // A header is "@@", a ROM and a count; one name a line follows, up to the count, the next header
  // or the end of the text, whichever comes first. "@@ 4 5" followed by a, b and "@@ 5 2"
  // therefore gives ROM 4 two names, although it announces five.
  const Case cases[] = {
      {"the count ends the list", "@@ 4 3\na\nb\nc\nd\n", "4", {"a", "b", "c"}},
      {"the next header ends the list", "@@ 4 5\na\nb\n@@ 5 2\nx\ny", "4", {"a", "b"}},
      {"a later section", "@@ 4 5\na\nb\n@@ 5 2\nx\ny", "5", {"x", "y"}},
      {"the end of the text ends the list", "@@ 5 2\nx", "5", {"x"}},
      {"runs of spaces", "@@   4    2  \na\nb", "4", {"a", "b"}},
      {"names whole, empty lines count", "@@ 4 3\n a  b \n\nc", "4", {" a  b ", "", "c"}},
      {"a leading zero is another ROM", "@@ 04 2\na\nb", "4", {}},
      {"a third piece skips the header", "@@ 4 2 x\na\nb\n@@ 4 1\nz", "4", {"z"}},
      {"CR LF: the count is no number", "@@ 4 2\r\na\r\nb\r\n", "4", {}},
      {"count 0", "@@ 4 0\na", "4", {}},
      {"a ROM without a section", "@@ 4 1\na", "6", {}},
      {"lines before the header", "x\n@@ 4 1\na", "4", {"a"}},
      {"no text", "", "4", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing section or a malformed header yields an empty list, not an error. With CR LF line
    // ends the count reads "2\r", which is no number, so the whole section is passed over.
    EXPECT_EQ(Names::parseNames(c.text, c.rom), c.names);
  }
}

TEST(P2KNames, CacheLoadsEachListOnce) {
  // Atomic because the loader can run on any of the threads below, and declared before the cache
  // because the loader keeps a reference to it.
  std::atomic<int> loads{0};
  Names::NameCache cache([&loads](Category category, int rom) {
    ++loads;
    // The pause holds a load open long enough for the other threads to ask for the same list
    // meanwhile. Without it the first thread could finish before the rest start, and a cache that
    // loads twice under contention would go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return rom == 4 && category == Category::preset ? Strings{"Piano"} : Strings{};
  });
  EXPECT_EQ(cache.names(Category::preset, 4), Strings{"Piano"});
  EXPECT_EQ(cache.names(Category::preset, 4), Strings{"Piano"});
  EXPECT_EQ(loads, 1);
  // No section: cached empty like any list; another category is another list.
  EXPECT_TRUE(cache.names(Category::preset, 5).empty());
  EXPECT_TRUE(cache.names(Category::preset, 5).empty());
  EXPECT_TRUE(cache.names(Category::riff, 4).empty());
  // Three lists by now: presets of ROM 4, presets of ROM 5 and riffs of ROM 4. The key is category
  // and ROM together, and an empty result counts as loaded.
  EXPECT_EQ(loads, 3);

  std::vector<std::thread> threads;
  std::atomic<int> seen{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      if (cache.names(Category::instrument, 9).empty()) ++seen;
    });
  }
  // Both counters are read only after the joins, when no thread can still change them.
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen, 8);
  // Eight threads asked for instruments of ROM 9 and added a single load to the earlier three.
  EXPECT_EQ(loads, 4);
}

TEST(P2KNames, TheLibrarysStandIns) {
  struct Case {
    Category category;
    int rom;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {Category::preset, 4, 1024, "Preset 0", "Preset 1023"},
      {Category::instrument, 65, 1211, "Instrument 0", "Instrument 1210"},
      {Category::arp, 18, 300, "Arp 0", "Arp 299"},
      {Category::riff, 6, 640, "Riff 0", "Riff 639"},
      {Category::preset, 5, 0, "", ""},
      {Category::instrument, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Names::rawValue(c.category)) + "/" + std::to_string(c.rom));
    const auto& list = Names::names(c.category, c.rom);
    ASSERT_EQ(list.size(), c.count);
    // An empty list has no front or back to compare.
    if (c.count == 0) continue;
    EXPECT_EQ(list.front(), c.first);
    EXPECT_EQ(list.back(), c.last);
  }
  EXPECT_EQ(Names::category("riffs"), Category::riff);
  // Category names are matched with their case.
  EXPECT_EQ(Names::category("Riffs"), std::nullopt);
}

TEST(P2KNames, Labels) {
  struct Case {
    int n;
    const char* label;
  };
  // A label is the number divided by 128, a dot, and the remainder in three digits: 130 is 1 * 128
  // + 2, so "1.002", and 511 is 3 * 128 + 127, so "3.127".
  const Case cases[] = {{0, "0.000"}, {7, "0.007"}, {127, "0.127"}, {128, "1.000"}, {130, "1.002"}, {511, "3.127"}};
  for (const auto& c : cases) EXPECT_EQ(Names::numberLabel(c.n), c.label) << c.n;
  EXPECT_EQ(Names::paddedNumber(99), "099");
  EXPECT_EQ(Names::labelledName(130, "Name"), "1.002 Name");
  EXPECT_EQ(Names::indexedName(5, "Name"), "5: Name");
}

TEST(P2KNames, Spans) {
  struct Case {
    const char* what;
    ParmSpan span;
    std::size_t options;  // 0: a plain range
    int lo, hi;
    std::vector<std::pair<int, const char*>> texts;
  };
  const OptionMap user{{130, "1.002 Strings"}};
  // Off adds one option at -1, so 512 user presets become 513 and the range starts at -1. User
  // names apply to ROM 0 alone: number 130 of ROM 4 keeps "1.002 Preset 130" although a user name
  // for 130 is passed in. User arps list just the numbers that have names, which is why a single
  // name at 3 gives the range 3 to 3.
  const Case cases[] = {
      {"user presets", Names::presetSpan(0, {}, false), 512, 0, 511, {{0, "0.000"}, {511, "3.127"}}},
      {"user presets with off", Names::presetSpan(0, {}, true), 513, -1, 511, {{-1, "Off"}, {130, "1.002"}}},
      {"a user name", Names::presetSpan(0, user, false), 512, 0, 511, {{130, "1.002 Strings"}, {131, "1.003"}}},
      {"ROM presets", Names::presetSpan(4, user, true), 1025, -1, 1023, {{-1, "Off"}, {130, "1.002 Preset 130"}}},
      // A ROM whose names are not known is numbered, and says Off where a link may be off.
      {"presets without names", Names::presetSpan(5, {}, false), 1024, 0, 1023, {{130, "1.002"}}},
      {"presets without names, off", Names::presetSpan(5, {}, true), 1025, -1, 1023, {{-1, "Off"}, {1023, "7.127"}}},
      {"instruments", Names::instrumentSpan(9), 1211, 0, 1210, {{12, "12: Instrument 12"}}},
      {"instruments without names", Names::instrumentSpan(0), 0, 0, 1210, {}},
      {"riffs", Names::riffSpan(13), 641, -1, 639, {{-1, "Off"}, {0, "0: Riff 0"}}},
      {"riffs without names", Names::riffSpan(5), 641, -1, 639, {{-1, "Off"}, {639, "639"}}},
      {"arps", Names::arpSpan(7, {{3, "3: Mine"}}), 300, 0, 299, {{3, "3: Arp 3"}}},
      {"user arps", Names::arpSpan(0, {{3, "3: Mine"}}), 1, 3, 3, {{3, "3: Mine"}}},
      {"arps without names", Names::arpSpan(5, {}), 0, 0, 299, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Instruments and arps without names fall back to a plain range, which has no options but
    // still has its limits; presets and riffs without names stay option lists of bare numbers.
    EXPECT_EQ(c.span.isOptions(), c.options > 0);
    const auto options = c.span.options();
    EXPECT_EQ(options.size(), c.options);
    EXPECT_EQ(c.span.range().lo, c.lo);
    EXPECT_EQ(c.span.range().hi, c.hi);
    for (const auto& [value, text] : c.texts) {
      // Asserted first, because at throws on a missing number.
      ASSERT_TRUE(options.contains(value)) << value;
      EXPECT_EQ(options.at(value), text);
    }
  }
}

TEST(P2KNames, UserNamesFromTheBanks) {
  const auto presets = Names::presetBankNames(1);
  const auto* bankNames = std::get_if<ParamOutTransform::BankNames>(&presets.kind);
  ASSERT_TRUE(bankNames);
  EXPECT_EQ(bankNames->bank, (SynthPath{bank, patch, i(1)}));
  EXPECT_EQ(bankNames->param, (SynthPath{preset, name, i(1)}));
  // The block gets the place within its bank and adds the bank itself: place 2 of bank 1 is number
  // 130, labelled "1.002".
  EXPECT_EQ(bankNames->nameBlock(2, "Strings"), "1.002 Strings");
  const auto arps = Names::arpBankNames();
  const auto* arpNames = std::get_if<ParamOutTransform::BankNames>(&arps.kind);
  ASSERT_TRUE(arpNames);
  EXPECT_EQ(arpNames->bank, (SynthPath{bank, arp}));
  EXPECT_EQ(arpNames->nameBlock(5, "Run"), "5: Run");

  const SynthPathMap<Parm> params{
      {Names::presetNamePath(0), optionsParm({{0, "0.000 A"}, {2, "0.002 B"}})},
      {Names::presetNamePath(3), optionsParm({{2, "3.002 C"}})},
      {Names::arpNamePath(), optionsParm({{7, "7: Run"}})},
  };
  // Each bank's parameter numbers its names from 0, and merging adds 128 per bank: place 2 of bank
  // 3 becomes 3 * 128 + 2 = 386. The texts already carry their labels and pass through unchanged.
  EXPECT_EQ(Names::userPresetNames(params), (OptionMap{{0, "0.000 A"}, {2, "0.002 B"}, {386, "3.002 C"}}));
  EXPECT_EQ(Names::userArpNames(params), (OptionMap{{7, "7: Run"}}));
  EXPECT_TRUE(Names::userArpNames({}).empty());
  // User presets 0 to 511 fill four banks of 128, and the arps have one list: five paths.
  EXPECT_EQ(Names::namePaths().size(), 5u);
}

TEST(P2KNames, EffectsRebuildOnTheirROMAndTheUserNames) {
  using Event = PatchControllerState::Event;
  const SynthPath prefix{part, i(2)};
  // The effect's own paths are relative to the prefix, while the state's values and events use
  // full paths; {bank} here is matched as {part, i(2), bank}.
  const auto effect = P2K::presetNameOptionsEffect({preset}, {bank}, true);
  const SynthPathMap<Parm> params{{Names::presetNamePath(0), optionsParm({{1, "0.001 Mine"}})}};
  const SynthPathInts values{{{part, i(2), bank}, 0}, {{part, i(2), preset}, 3}};
  struct Case {
    const char* what;
    Event event;
    bool rebuilds;
  };
  // A rebuild needs either a fresh page (first show, prefix change, patch replaced), a change of
  // the ROM under this prefix, or a change of the user names. The chosen preset itself must not
  // cause one, nor may the ROM of another part.
  const Case cases[] = {
      {"first show", Event::initialize(), true},
      {"prefix change", Event::prefixChange(), true},
      {"patch replaced", Event::patchReplace(), true},
      {"its ROM changed", Event::valuesChange({{part, i(2), bank}}), true},
      {"another part's ROM", Event::valuesChange({{part, i(3), bank}}), false},
      {"another value", Event::valuesChange({{part, i(2), preset}}), false},
      {"user names", Event::paramsChange({Names::presetNamePath(2)}), true},
      {"other parameters", Event::paramsChange({{part, i(2), preset}}), false},
      {"a name", Event::nameChange({name}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PatchControllerState state(c.event, prefix, params, values, {}, {});
    const auto answered = zv::testing::answer(effect, state);
    EXPECT_EQ(answered, c.rebuilds ? std::vector<std::string>{"configCtrl(_preset, span options)"} : std::vector<std::string>{});
    if (!c.rebuilds) continue;
    const auto span = configured(effect, state);
    ASSERT_TRUE(span);
    // The ROM value is 0, so the menu takes the user names from the parameters and not from a name
    // file.
    EXPECT_EQ(span->options().at(1), "0.001 Mine");
    EXPECT_EQ(span->options().at(-1), "Off");
  }

  // A ROM without names: its numbers, and Off; a missing ROM value counts as the user ROM.
  const PatchControllerState rom5(Event::initialize(), prefix, {}, {{{part, i(2), bank}, 5}}, {}, {});
  EXPECT_EQ(zv::testing::answer(effect, rom5), std::vector<std::string>{"configCtrl(_preset, span options)"});
  EXPECT_EQ(configured(effect, rom5)->options().at(-1), "Off");
  EXPECT_EQ(configured(effect, rom5)->options().at(130), "1.002");
  const PatchControllerState noRom(Event::initialize(), prefix, {}, {}, {}, {});
  // 512 user presets and Off, the same size as for ROM 0.
  EXPECT_EQ(configured(effect, noRom)->options().size(), 513u);

  // With no prefix the effect's paths are already the full ones.
  const PatchControllerState riffs(Event::initialize(), std::nullopt, {}, {{{seq, bank}, 4}}, {}, {});
  EXPECT_EQ(configured(P2K::riffNameOptionsEffect({seq}, {seq, bank}), riffs)->options().at(0), "0: Riff 0");
  const PatchControllerState instruments(Event::valuesChange({{layer, i(1), instr, bank}}), SynthPath{layer, i(1)}, {},
                                         {{{layer, i(1), instr, bank}, 9}}, {}, {});
  EXPECT_EQ(configured(P2K::instrumentNameOptionsEffect({instr}, {instr, bank}), instruments)->options().at(2), "2: Instrument 2");

  const auto userArps = P2K::userArpNameOptionsEffect({pattern});
  const SynthPathMap<Parm> arpParams{{Names::arpNamePath(), optionsParm({{0, "0: Run"}})}};
  // User arps have no ROM to watch, so their menu is rebuilt when the arp names arrive; new preset
  // names leave it alone, as the next state shows.
  const PatchControllerState arpNames(Event::paramsChange({Names::arpNamePath()}), std::nullopt, arpParams, {}, {}, {});
  EXPECT_EQ(configured(userArps, arpNames)->options().at(0), "0: Run");
  const PatchControllerState presetNames(Event::paramsChange({Names::presetNamePath(0)}), std::nullopt, arpParams, {}, {}, {});
  EXPECT_TRUE(zv::testing::answer(userArps, presetNames).empty());
}

}  // namespace P2KNamesTests
