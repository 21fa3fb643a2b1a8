/*
 * Checks the system block: where its 25 parameters lie, that a randomly filled body survives being
 * written to a message and parsed again, and how stored numbers appear to the user. The tests read
 * one shared description of the block and change only a local body.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures/SeededRandom.h"
#include "Velkor/JD800/JD800.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SystemTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor::JD800;

TEST(JD800System, TwentyFiveBytesInOneMessage) {
  const auto& werk = *systemWerk();
  const auto& truss = *werk.truss();
  EXPECT_EQ(systemParms().size(), 25u);
  EXPECT_EQ(werk.start(), VelkorAddress(0x20000));
  // The equaliser runs from high to low.
  EXPECT_EQ(truss.parm({hi})->b, 1);
  EXPECT_EQ(truss.parm({lo})->b, 3);
  EXPECT_EQ(truss.parm({reverb, level})->b, 24);

  Bytes body = truss.blankBody();
  {
    // The seed makes the random body the same on every run, and the inner braces end the source's
    // life once the body is filled.
    ScopedRandomSource source(zv::testing::seeded(2));
    for (const auto& [path, p] : truss.parms) truss.setValue(body, path, p.span.randomize());
  }
  const Bytes file = truss.fileData(body);
  // 25 data bytes and 10 of framing; the address follows the five header bytes.
  ASSERT_EQ(file.size(), 35u);
  EXPECT_EQ(Bytes(file.begin() + 5, file.begin() + 8), (Bytes{0x02, 0x00, 0x00}));
  EXPECT_EQ(truss.bodyData(file), body);
  EXPECT_EQ(truss.core.initBodyData.size(), 25u);
}

TEST(JD800System, HowValuesRead) {
  const auto& truss = *systemWerk()->truss();
  // Adds the display offset to the stored number: tune has -50, so a stored 50 reads as 0.
  const auto shown = [&](const SynthPath& path, int stored) { return stored + truss.parm(path)->span.dispOff(); };
  EXPECT_EQ(shown({tune}, 50), 0);
  EXPECT_EQ(shown({tune}, 0), -50);
  EXPECT_EQ(shown({tune}, 100), 50);
  EXPECT_EQ(shown({delay, feedback}, 48), 0);
  EXPECT_EQ(shown({chorus, feedback}, 48), 48);
  const auto cutoffs = truss.parm({reverb, hi, cutoff})->span.options();
  EXPECT_EQ(cutoffs.at(15), "16kHz");
  EXPECT_EQ(cutoffs.at(16), "BYPASS");
  EXPECT_EQ(truss.parm({reverb, type})->span.options().at(9), "FLYING2");
}

}  // namespace JD800SystemTests
