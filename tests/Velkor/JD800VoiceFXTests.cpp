/*
 * Checks the effects block of a voice: one parameter per byte, the texts its values show, and the
 * two tables that turn an order number into a chain of effects. The chain test rebuilds each chain
 * from the order's own text, so text and chain cannot drift apart unnoticed. The last test sends a
 * whole voice through its file form and back.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/VelkorWerkFixtures.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800VoiceFXTests {

using namespace zv;
using namespace Velkor::JD800;
using zv::testing::velkorSeededBytes;

using zv::testing::pathText;

namespace {

const Parm& parmAt(const std::string& path) {
  for (const auto& p : voiceFXParms()) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

std::string shown(const ParmSpan& span, int v) {
  if (const auto* o = std::get_if<ParmSpan::Options>(&span.kind)) {
    const auto it = o->map->find(v);
    return it == o->map->end() ? "<none>" : it->second;
  }
  return std::to_string(v + span.dispOff());
}

}  // namespace

TEST(JD800VoiceFX, OneParameterPerByteUpToFortyFour) {
  const auto& parms = voiceFXParms();
  ASSERT_EQ(parms.size(), 45u);
  // The position in the list must equal the byte, which rules out gaps and shared bytes in one
  // comparison.
  for (std::size_t k = 0; k < parms.size(); ++k) EXPECT_EQ(parms[k].b, static_cast<int>(k)) << pathText(parms[k]);
  EXPECT_EQ(pathText(parms.front()), "0/seq");
  EXPECT_EQ(pathText(parms[8]), "1/part/2/on");
  EXPECT_EQ(pathText(parms.back()), "reverb/level");
  // One byte more than there are parameters: byte 45 has no owner. The block starts at 0x32 = 50,
  // right behind the common block.
  EXPECT_EQ(voiceFXWerk()->size().intValue(), 46);
  EXPECT_EQ(voiceFXWerk()->start(), VelkorAddress(0x32));
}

TEST(JD800VoiceFX, OrdersAndTheirChains) {
  EXPECT_EQ(shown(parmAt("0/seq").span, 8), "PH-SP-EN-DS");
  EXPECT_EQ(shown(parmAt("1/seq").span, 5), "REV-DLY-CHO");
  // Four effects can be ordered in 24 ways and three in 6, so the tables hold as many entries as
  // there are orders.
  EXPECT_EQ(fxAOrderOptions().size(), 24u);
  EXPECT_EQ(fxBOrderOptions().size(), 6u);
  EXPECT_EQ(parmAt("0/seq").span.options(), fxAOrderOptions());

  using namespace zv::sp;
  EXPECT_EQ(fxAOrders().at(8), (SynthPath{phase, spectral, extra, dist}));
  EXPECT_EQ(fxBOrders().at(5), (SynthPath{reverb, delay, chorus}));
  // Every chain names each of its group's effects once, as its order's text reads.
  const std::map<std::string, SynthPathItem> words{{"DS", dist},    {"PH", phase}, {"SP", spectral}, {"EN", extra},
                                                   {"CHO", chorus}, {"DLY", delay}, {"REV", reverb}};
  for (int group = 0; group < 2; ++group) {
    const auto& options = group == 0 ? fxAOrderOptions() : fxBOrderOptions();
    for (const auto& [m, text] : options) {
      SynthPath expected;
      std::size_t from = 0;
      while (from < text.size()) {
        const auto dash = text.find('-', from);
        // At the last word no dash is found, and the oversized length is cut at the end of the
        // text. REV-DLY-CHO gives REV, DLY and CHO in turn, and an unknown word makes at() throw.
        expected.push_back(words.at(text.substr(from, dash - from)));
        from = dash == std::string::npos ? text.size() : dash + 1;
      }
      EXPECT_EQ(fxChain(group, m), expected) << text;
    }
  }
  // A number outside the table has no chain.
  EXPECT_FALSE(fxChain(0, 24));
  EXPECT_FALSE(fxChain(1, 6));
  EXPECT_FALSE(fxChain(0, -1));
  EXPECT_FALSE(fxChain(2, 0));
}

TEST(JD800VoiceFX, ShownValues) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"spectral/skirt", 0, "1"},    {"spectral/skirt", 4, "5"},     {"spectral/5", 15, "0"},   {"spectral/0", 0, "-15"},
      {"reverb/hi/cutoff", 16, "Bypass"}, {"reverb/hi/cutoff", 15, "16kHz"}, {"reverb/type", 9, "FLYING2"},
      {"dist/type", 6, "FUZZ DIST"}, {"delay/mid/time", 125, "125"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;
  EXPECT_EQ(parmAt("reverb/pre").span.range(), (IntRange{0, 121}));
  EXPECT_EQ(parmAt("delay/feedback").span.range(), (IntRange{0, 98}));
  // Option 16 is spelled Bypass here, while the system block's table has it in capitals.
  EXPECT_EQ(parmAt("reverb/hi/cutoff").span.options(), reverbHFCutoffOptions());
}

TEST(JD800VoiceFX, UnusedLastByteTravelsBackUnchanged) {
  const auto& werk = *voiceWerk();
  MultiBody body;
  std::uint32_t seed = 40;
  for (const auto& entry : werk.map()) body[entry.path] = velkorSeededBytes(static_cast<std::size_t>(entry.werk.size().intValue()), ++seed);
  // Set after the seeded filling, which would otherwise overwrite it. No parameter covers this
  // byte, so it survives only if the whole block is copied and not rebuilt from its parameters.
  body[{sp::fx}][45] = 0x5A;
  const MultiBody parsed = werk.truss()->bodyData(werk.truss()->fileData(body));
  EXPECT_EQ(parsed.at({sp::fx})[45], 0x5A);
  EXPECT_EQ(parsed, body);
}

}  // namespace JD800VoiceFXTests
