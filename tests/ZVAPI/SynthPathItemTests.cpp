/*
 * Checks the path vocabulary from the bottom up: single items, then whole paths, then maps keyed
 * by paths. An item is either a word or a signed 64-bit index, and the tests take both through
 * text, JSON and back to see that nothing changes on the way. Reading differs by entry point:
 * decoding one item or reading JSON throws on bad input, while parsePath drops what it can't read.
 * The path tests then cover slicing, folder names and out-of-range positions. The map tests cover
 * adding, stripping and merging prefixes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace SynthPathItemTests {

using namespace zv;
using namespace zv::sp;

namespace {

// The vocabulary as the system documents it, in declaration order. Kept here as plain
// text so a change to the word list in the code shows up as a difference.
const char* kVocabulary =
    "ac accent active adjust aftertouch algo alt am amp amt analog analogFeel arp assign attack auto autoEdit backup "
    "balance bank bd bell bend bias booster brass breath brilliance brk button bw carrier cart category chain chance "
    "change channel character chase chord chorus chromatic click clock clocked coarse color combine common const "
    "contrast cross ctrl curve cutoff cycle damp data decay decay2 delay depth dest detune deviceId digital direct "
    "direction dist divide down drive dry dump early edge edit edits eg element end env eq excite expression ext "
    "extAudio extra fade feedback filter fine fixed fm follow foot form formant fourPole freq fseq fx fxm gain gate "
    "gender genre glide global gm2 group grunge hack harmonic hfdamp hi hold holdPeak id inc info innit input insert "
    "instr int interval key keyAssign keyTrk knob lag last latch layer left legato length level lfo light limiter "
    "limitWT link lip lo load local location lock loop macro manual memory metro mic micro mid midi mix mod modWheel "
    "mode modif mono morph motif motion mtrx multi mute name nav noise normal note number octave off offset omni on "
    "oneShot op osc out pan panel param paraphonic part partial pass patch pattern pcm peak pedal perf pgm pgmChange "
    "phase pitch play pluck polarity poly popup porta position post pre predelay preset pressure preview priority "
    "protect pt pulse pushIt pw q quantize ramp random range rate ratio rcv redamper reed release remain reserve reset "
    "resolution reson retrigger reverb reverse rhythm ribbon right ringMod robot rotate routing rrepeat run sample "
    "saturation saw scale scene select semitone send sens seq shape shift shuffle skirt slew slider slop slot smooth "
    "solo sortOrder sound spectral speed split src srjv srx start step stereo string stretchTune structure style sub "
    "surround sustain sustain2 swing switcher sync synth sysex system table tap tempVoice tempo text threshold thru "
    "timbre time timing timingFactor tone transpose trigger trk tune type unison unvoiced up usb user vary vector velo "
    "vib vocoder voice voiced volume vowel wah warp wave wifi x y z zone";

// Splits the word text at spaces. Empty pieces are skipped, but a missing space at the end of one
// literal line would fuse two words and lower the count.
std::vector<std::string> vocabulary() {
  std::vector<std::string> out;
  std::string w;
  for (const char* c = kVocabulary;; ++c) {
    // The closing zero counts as a separator too, so the last word, "zone", is pushed before the
    // loop breaks.
    if (*c == ' ' || *c == 0) {
      if (!w.empty()) out.push_back(w);
      w.clear();
      if (*c == 0) break;
    } else {
      w += *c;
    }
  }
  return out;
}

}  // namespace

// A word's position in the text must equal its enum value, so a word inserted in the middle shifts
// the value of those after it and has to be inserted at the same place in both lists.
TEST(SynthPathItem, VocabularyIsExactlyTheDocumentedListInOrder) {
  const auto words = vocabulary();
  // These are ASSERTs because the loop casts positions to enum values: with a wrong count it would
  // compare words against values that don't match them.
  ASSERT_EQ(words.size(), 335u);
  ASSERT_EQ(synthPathWordCount, 335u);
  for (std::size_t k = 0; k < words.size(); ++k) {
    // Position 0 gives "ac" and position 334 gives "zone".
    SynthPathItem item(static_cast<SynthPathWord>(k));
    EXPECT_EQ(item.str(), words[k]) << k;
    EXPECT_EQ(SynthPathItem::decode(words[k]), item);
    EXPECT_EQ(SynthPathItem::toString().at(item.word()), words[k]);
    EXPECT_EQ(SynthPathItem::parseMap().at(words[k]), item.word());
    // Through a whole path and back.
    SynthPath path{amp, item, i(2)};
    // parsePath skips unknown segments, so a word it failed to read would come back as the shorter
    // path /amp/2 and fail the comparison.
    EXPECT_EQ(SynthPath::parsePath(path.stringPath()), path);
  }
  // The loop found each word in both maps; equal sizes now rule out extra entries. Two words
  // sharing one text would also show up here, as a smaller parse map.
  EXPECT_EQ(SynthPathItem::toString().size(), 335u);
  EXPECT_EQ(SynthPathItem::parseMap().size(), 335u);
  // Keyword words keep their plain text.
  EXPECT_EQ(auto_.str(), "auto");
  EXPECT_EQ(const_.str(), "const");
  EXPECT_EQ(int_.str(), "int");
}

TEST(SynthPathItem, IndexItemsEqualityAndHashing) {
  EXPECT_EQ(i(0).str(), "0");
  EXPECT_EQ(i(-1).str(), "-1");
  EXPECT_EQ(i(12).str(), "12");
  EXPECT_EQ(i(3), i(3));
  EXPECT_NE(i(3), i(4));
  EXPECT_NE(SynthPathItem(amp), SynthPathItem(env));
  // The first word has the numeric value 0 as well, so equality must compare the kind of item and
  // not just the number.
  EXPECT_NE(i(0), SynthPathItem(static_cast<SynthPathWord>(0)));
  // Relies on paths having a strict order: the repeated {amp, 1} collapses, leaving two entries.
  std::set<SynthPath> set{{amp, i(1)}, {amp, i(1)}, {amp, i(2)}};
  EXPECT_EQ(set.size(), 2u);
  // Equal paths must hash alike for unordered containers to find them. Nothing is asked of unequal
  // paths, since collisions are allowed.
  EXPECT_EQ(std::hash<SynthPath>{}({amp, i(1)}), std::hash<SynthPath>{}({amp, i(1)}));
}

TEST(SynthPathItem, ConstexprPathTables) {
  // The table is built at compile time, so a constructor or accessor that stops being constexpr
  // breaks the build here. The same array then converts to a path at run time.
  static constexpr std::array<SynthPathItem, 3> table{amp, env, i(0)};
  static_assert(table[2].isIndex() && table[2].index() == 0);
  static_assert(table[0].word() == SynthPathWord::amp);
  EXPECT_EQ(SynthPath(table).stringPath(), "/amp/env/0");
}

TEST(SynthPathItem, Decoding) {
  // Several texts can decode to one item: "+7" equals index 7 and "-0" equals index 0, whose own
  // text is "0". Decoding and printing again need not give back the input.
  EXPECT_EQ(SynthPathItem::decode("+7"), i(7));
  EXPECT_EQ(SynthPathItem::decode("-0"), i(0));
  // The magnitude is one more than INT64_MAX, so the sign has to be part of the conversion;
  // reading the digits as a positive number first would overflow. The same digits without the
  // minus are in the rejected list below.
  EXPECT_EQ(SynthPathItem::decode("-9223372036854775808"), i(INT64_MIN));
  // In turn: empty, trailing letter, wrong case, sign without digits, overflow, leading space.
  // Each must fail as a whole and not decode a valid part, such as the 7 in "7a".
  for (const char* bad : {"", "7a", "Amp", "+", "9223372036854775808", " 7"}) {
    try {
      SynthPathItem::decode(bad);
      // Reached when decode returns normally, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "decoded " << bad;
    } catch (const SynthPathItem::CodableError& e) {
      EXPECT_EQ(e.kind(), SynthPathItem::CodableError::Kind::decodeError);
      EXPECT_EQ(e.message(), std::string("Unknown encoding string: ") + bad);
    }
  }
}

TEST(SynthPathItem, JsonCodingUsesStringsForIndexes) {
  nlohmann::json j = SynthPath{part, i(3), level};
  EXPECT_EQ(j.dump(), R"(["part","3","level"])");
  EXPECT_EQ(j.get<SynthPath>(), (SynthPath{part, i(3), level}));
  // Indexes travel as strings in both directions: a bare JSON number is refused even though "3"
  // would be accepted.
  EXPECT_THROW(nlohmann::json::parse(R"(["part", 3])").get<SynthPath>(), SynthPathItem::CodableError);
  // Stricter than parsePath, which would skip the unknown word and return an empty path.
  EXPECT_THROW(nlohmann::json::parse(R"(["bogus"])").get<SynthPath>(), SynthPathItem::CodableError);
}

TEST(SynthPath, TextAndLayoutKey) {
  EXPECT_EQ((SynthPath{amp, env, i(0)}).stringPath(), "/amp/env/0");
  EXPECT_EQ((SynthPath{part, i(-2)}).stringPath(), "/part/-2");
  // The empty path still has a text, a lone slash, and parsePath turns that back into the empty
  // path.
  EXPECT_EQ(SynthPath().stringPath(), "/");
  EXPECT_EQ((SynthPath{amp, env, i(0)}).layoutKey(), "_amp_env_0");
  // The layout key puts an underscore before each item and also writes the minus sign as one, so
  // -3 after osc gives "_osc" + "_" + "_3".
  EXPECT_EQ((SynthPath{osc, i(-3)}).layoutKey(), "_osc__3");
  EXPECT_EQ(SynthPath().layoutKey(), "_");
  EXPECT_EQ((SynthPath{i(5)}).layoutKey(), "_5");
  EXPECT_EQ((SynthPath{i(-5)}).layoutKey(), "__5");
  // This value can't be negated within 64 signed bits, so the digits must not be produced by
  // flipping the sign.
  EXPECT_EQ((SynthPath{i(INT64_MIN)}).layoutKey(), "__9223372036854775808");
}

TEST(SynthPath, Parsing) {
  struct Case {
    const char* text;
    SynthPath path;
  };
  // Leading, trailing and doubled slashes vanish, and unknown segments are dropped without an
  // error: "amp/bogus/3" becomes {amp, 3}, and "AMP" becomes the empty path because case matters.
  // A caller can't tell from the result that something was lost.
  const Case cases[] = {
      {"/amp/env/0", {amp, env, i(0)}}, {"amp/env/0", {amp, env, i(0)}}, {"amp/bogus/3", {amp, i(3)}},
      {"", {}},          {"/", {}},       {"//amp///0//", {amp, i(0)}},   {"AMP", {}},
      {"part/+4/-1", {part, i(4), i(-1)}},
  };
  for (const auto& c : cases) EXPECT_EQ(SynthPath::parsePath(c.text), c.path) << c.text;
}

TEST(SynthPath, PositionsAndSafeAnswersOnShortPaths) {
  const SynthPath p{part, i(3), level};
  // subpath takes the first position to keep. At or past the end it gives the empty path, and a
  // negative position gives the whole path.
  EXPECT_EQ(p.subpath(1), (SynthPath{i(3), level}));
  EXPECT_EQ(p.subpath(3), SynthPath());
  EXPECT_EQ(p.subpath(7), SynthPath());
  EXPECT_EQ(p.subpath(-1), p);
  // prefix takes the last position to keep, not a length: prefix(0) holds one item and prefix(-1)
  // none.
  EXPECT_EQ(p.prefix(0), (SynthPath{part}));
  EXPECT_EQ(p.prefix(1), (SynthPath{part, i(3)}));
  EXPECT_EQ(p.prefix(9), p);
  EXPECT_EQ(p.prefix(-1), SynthPath());
  EXPECT_EQ(p.prefixed(SynthPath{perf}), (SynthPath{perf, part, i(3), level}));
  EXPECT_EQ(p.prefixed(std::nullopt), p);

  const SynthPath q{part, i(3)};
  // The member i reads the index at a position and is empty for a word or a position outside the
  // path.
  EXPECT_EQ(q.i(1), 3);
  EXPECT_EQ(q.i(0), std::nullopt);
  EXPECT_EQ(q.i(2), std::nullopt);
  EXPECT_EQ(q.i(-1), std::nullopt);
  // A path made of a lone index gives 0, not 3, as does a path ending in a word. A result of 0
  // therefore doesn't prove that the path ends in an index.
  EXPECT_EQ((SynthPath{i(3)}).endex(), 0);
  EXPECT_EQ(q.endex(), 3);
  EXPECT_EQ(p.endex(), 0);

  // Splits off the trailing index. For a lone index the number is lost: {3} gives the empty path
  // and 0, in agreement with endex.
  EXPECT_EQ(q.pathPlusEndex(), std::make_pair(SynthPath{part}, std::int64_t{3}));
  EXPECT_EQ((SynthPath{bank, voice, i(7)}).pathPlusEndex(), std::make_pair(SynthPath{bank, voice}, std::int64_t{7}));
  EXPECT_EQ((SynthPath{i(3)}).pathPlusEndex(), std::make_pair(SynthPath(), std::int64_t{0}));
  EXPECT_EQ(SynthPath().pathPlusEndex(), std::make_pair(SynthPath(), std::int64_t{0}));
}

TEST(SynthPath, DirectoryNaming) {
  // Supplies no names, so the folder comes from the built-in rules alone.
  const auto none = [](const SynthPath&) -> std::optional<std::string> { return std::nullopt; };
  struct Case {
    SynthPath path;
    const char* folder;
  };
  // An index is left out of the folder name but can change its form: {global} is "Global", while
  // {global, 1} is "Globals". Word order doesn't matter for voice and bank, which give "Voice
  // Banks" either way.
  const Case cases[] = {
      {{patch}, "Patches"},
      {{voice}, "Patches"},
      {{perf}, "Performances"},
      {{extra, perf}, "Full Performances"},
      {{voice, bank}, "Voice Banks"},
      {{bank, voice}, "Voice Banks"},
      {{perf, bank}, "Performance Banks"},
      {{part, i(3)}, "Parts"},
      {{global}, "Global"},
      {{global, i(1)}, "Globals"},
      {{rhythm}, "Rhythm"},
      {{fx}, "FX"},
      {{fx, i(0)}, "FXs"},
      {{deviceId}, "Device Id"},
      {{amp, env}, "Amp Envs"},
      {{modWheel}, "Modwheels"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path.directory(none), c.folder) << c.path.stringPath();

  // A trailing star marks a name that takes no plural ending; the star itself never reaches the
  // folder name in the cases below.
  const auto named = [](const SynthPath& p) -> std::optional<std::string> {
    if (p == SynthPath{bank}) return "Voice Bank";
    if (p == SynthPath{multi}) return "Multi*";
    if (p == SynthPath{rhythm}) return "Drum Patch*";
    return std::nullopt;
  };
  EXPECT_EQ((SynthPath{bank}).directory(named), "Voice Banks");
  EXPECT_EQ((SynthPath{multi, i(2)}).directory(named), "Multi");
  // Both words have a supplied name here, yet the result is one phrase with no "Patch" left in it.
  EXPECT_EQ((SynthPath{rhythm, bank}).directory(named), "Drum Voice Banks");
  EXPECT_EQ((SynthPath{multi, bank}).directory(named), "Multi Banks");
  // Unlike directory, singularName keeps the index and spells the minus as "Neg".
  EXPECT_EQ((SynthPath{part, i(-2)}).singularName(), "Part Neg2");

  EXPECT_EQ(SynthPath::pluralize("Patch"), "Patches");
  EXPECT_EQ(SynthPath::pluralize("Multi*"), "Multi");
  EXPECT_EQ(SynthPath::pluralize("Tone"), "Tones");
}

TEST(SynthPathMap, PrefixFilterSubscriptMerge) {
  SynthPathMap<int> m{{{amp}, 1}, {{amp, env}, 2}, {{osc}, 3}};
  EXPECT_EQ(prefixed(m, SynthPath{voice}), (SynthPathMap<int>{{{voice, amp}, 1}, {{voice, amp, env}, 2}, {{voice, osc}, 3}}));
  EXPECT_EQ(prefixed(m, std::nullopt), m);
  // A key equal to the prefix lands at the empty path; shorter keys are dropped.
  SynthPathMap<int> deep{{{amp}, 1}, {{amp, env}, 2}, {{amp, env, level}, 4}};
  EXPECT_EQ(filtered(deep, SynthPath{amp, env}), (SynthPathMap<int>{{{}, 2}, {{level}, 4}}));
  EXPECT_EQ(filtered(deep, std::nullopt), deep);
  // Results follow the order of the request, not of the map, and absent keys are skipped. Asking
  // for osc, lfo, amp gives two values, so results can't be matched to requests by position.
  EXPECT_EQ(values(m, {{osc}, {lfo}, {amp}}), (std::vector<int>{3, 1}));

  auto copy = m;
  // Source and target are the same map, so merging must tolerate writing to what it reads.
  merge(copy, copy);
  EXPECT_EQ(copy, m);
  merge(copy, SynthPathMap<int>{});
  EXPECT_EQ(copy, m);
  // The incoming value wins: osc goes from 3 to 9, while amp, absent from the source, stays.
  merge(copy, SynthPathMap<int>{{{osc}, 9}, {{lfo}, 5}});
  EXPECT_EQ(copy.at({osc}), 9);
  EXPECT_EQ(copy.at({lfo}), 5);
  EXPECT_EQ(copy.at({amp}), 1);

  // The callback fills a map with keys relative to the path; the path is put in front afterwards,
  // so {level} ends up as {part, 1, level}.
  auto sub = SynthPath{part, i(1)}.subDict<SynthPathMap<int>>([](auto& d) { d[{level}] = 7; });
  EXPECT_EQ(sub, (SynthPathMap<int>{{{part, i(1), level}, 7}}));
  EXPECT_EQ(prefixed(std::vector<SynthPath>{{amp}, {}}, SynthPath{voice}), (std::vector<SynthPath>{{voice, amp}, {voice}}));
}

}  // namespace SynthPathItemTests
