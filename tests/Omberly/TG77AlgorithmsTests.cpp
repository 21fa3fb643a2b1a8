/*
 * Checks the table of 45 six-operator algorithms against the default routing values that go with
 * them. Small lookup helpers turn operator and algorithm numbers counted from 1 into the
 * zero-based indexes of both tables. The first tests pin chosen graphs, feedback sources and
 * routing rows to literal values. A later one walks every algorithm and derives the expected
 * routing from its graph, so the two tables must agree. The last test looks at the change that
 * carries one algorithm's defaults to an element.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Omberly/TG77/TG77Algorithms.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77AlgorithmsTests {

using namespace zv;
using namespace zv::sp;
using Omberly::TG77Algorithms;

namespace {

// Numbers run from 1 to 45. Number 0 wraps to a huge index, so at() throws for it just as it does
// for 46.
const DXAlgorithm& algo(int number) { return TG77Algorithms::algorithms().at(static_cast<std::size_t>(number - 1)); }
const DXOp& opOf(int number, int op) { return algo(number).ops.at(static_cast<std::size_t>(op - 1)); }

// A missing key is recorded as a failure without ending the test. The -1 then returned matches
// none of the codes compared here, so the caller's own check fails too.
int routing(int number, int op, const SynthPath& key) {
  const auto& map = TG77Algorithms::opDefaults().at(static_cast<std::size_t>(number - 1));
  const auto it = map.find(SynthPath{i(op - 1)} + key);
  EXPECT_NE(it, map.end()) << number << " op " << op << " " << key.stringPath();
  return it == map.end() ? -1 : it->second;
}

// Source codes that stand for a modulator's output. 6 to 8 are left out because they read the
// feedback buses FB1 to FB3, and 0 because it connects nothing.
bool isConnection(int code) { return code == 1 || code == 3 || code == 4 || code == 5 || code == 9; }

}  // namespace

TEST(TG77Algorithms, GraphShapes) {
  const auto& list = TG77Algorithms::algorithms();
  ASSERT_EQ(list.size(), 45u);
  // Two calls must give the same object, not merely equal ones.
  EXPECT_EQ(&list, &TG77Algorithms::algorithms());
  for (const auto& a : list) {
    ASSERT_EQ(a.ops.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(a.ops[static_cast<std::size_t>(k)].opId, k);
  }

  EXPECT_EQ(algo(1).outputOps, (std::vector<int>{0}));
  EXPECT_EQ(algo(1).inputOps, (std::vector<int>{5}));
  EXPECT_EQ(algo(1).opHeight, 6);
  EXPECT_EQ(algo(1).opWidth(), 1);

  EXPECT_EQ(opOf(20, 1).inputs, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(algo(20).inputOps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(algo(20).opHeight, 2);

  const std::vector<int> all{0, 1, 2, 3, 4, 5};
  EXPECT_EQ(algo(45).outputOps, all);
  EXPECT_EQ(algo(45).inputOps, all);
  EXPECT_EQ(algo(45).opHeight, 1);
  EXPECT_EQ(algo(45).opWidth(), 6);

  // An operator feeding itself is listed in the feedback fields alone; outputs keeps only the
  // ordinary link to index 1.
  EXPECT_EQ(opOf(19, 6).feedbackOutputs, (std::vector<int>{5}));
  EXPECT_EQ(opOf(19, 6).feedbackInputs, (std::vector<int>{5}));
  EXPECT_EQ(opOf(19, 6).outputs, (std::vector<int>{1}));

  EXPECT_TRUE(opOf(36, 3).inputs.empty());
  EXPECT_EQ(opOf(36, 3).feedbackInputs, (std::vector<int>{2}));

  // The one algorithm where an operator feeds back into another.
  EXPECT_EQ(opOf(43, 5).outputs, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(opOf(43, 5).feedbackOutputs, (std::vector<int>{4, 5}));
  EXPECT_EQ(opOf(43, 5).inputs, (std::vector<int>{5}));
  EXPECT_EQ(opOf(43, 5).feedbackInputs, (std::vector<int>{4}));
  EXPECT_EQ(opOf(43, 6).outputs, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(opOf(43, 6).feedbackOutputs, (std::vector<int>{5}));
  EXPECT_TRUE(opOf(43, 6).inputs.empty());
  // Index 4 is both an ordinary input and a feedback input of other operators here, so each
  // feedback link has to appear at both of its ends.
  EXPECT_EQ(opOf(43, 6).feedbackInputs, (std::vector<int>{4, 5}));
  for (int op = 1; op <= 4; ++op) {
    EXPECT_EQ(opOf(43, op).inputs, (std::vector<int>{4, 5}));
    EXPECT_TRUE(opOf(43, op).outputs.empty());
  }
  EXPECT_EQ(algo(43).outputOps, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(algo(43).inputOps, (std::vector<int>{5}));
}

TEST(TG77Algorithms, FeedbackSourcesAndCarrierCounts) {
  // Keys are algorithm numbers from 1, while the sets hold operator indexes from 0. An algorithm
  // not listed must have no feedback source.
  const std::map<int, std::set<int>> feedback = {{19, {5}}, {44, {5}}, {36, {2}}, {40, {2}}, {41, {2}}, {43, {4, 5}}};
  std::map<std::size_t, int> carriers;
  for (int n = 1; n <= 45; ++n) {
    const auto it = feedback.find(n);
    EXPECT_EQ(algo(n).feedbackSrcOps, it == feedback.end() ? std::set<int>{} : it->second) << n;
    ++carriers[algo(n).outputOps.size()];
  }
  // Carrier count to number of algorithms: 20 + 16 + 6 + 1 + 1 + 1 = 45.
  EXPECT_EQ(carriers, (std::map<std::size_t, int>{{1, 20}, {2, 16}, {3, 6}, {4, 1}, {5, 1}, {6, 1}}));
}

TEST(TG77Algorithms, DefaultRoutingRows) {
  const auto& maps = TG77Algorithms::opDefaults();
  ASSERT_EQ(maps.size(), 45u);
  std::set<SynthPath> keys;
  for (const auto& [k, v] : maps[0]) keys.insert(k);
  // Six operators with six paths each. As the loop below finds 36 distinct keys, the set can hold
  // no others.
  ASSERT_EQ(keys.size(), 36u);
  for (int n = 0; n < 6; ++n) {
    for (const SynthPath& k : {SynthPath{src, i(0)}, SynthPath{src, i(1)}, SynthPath{dest}, SynthPath{feedback, src, i(0)},
                               SynthPath{feedback, src, i(1)}, SynthPath{adjust, level}}) {
      EXPECT_TRUE(keys.count(SynthPath{i(n)} + k)) << n << " " << k.stringPath();
    }
  }
  for (const auto& m : maps) {
    std::set<SynthPath> these;
    for (const auto& [k, v] : m) these.insert(k);
    EXPECT_EQ(these, keys);
  }

  // The single stack.
  for (int op = 1; op <= 5; ++op) EXPECT_EQ(routing(1, op, {src, i(0)}), 1) << op;
  // The top of the stack has no modulator, so both of its sources are 0.
  EXPECT_EQ(routing(1, 6, {src, i(0)}), 0);
  EXPECT_EQ(routing(1, 6, {src, i(1)}), 0);
  EXPECT_EQ(routing(1, 6, {dest}), 1);
  EXPECT_EQ(routing(1, 5, {dest}), 2);
  EXPECT_EQ(routing(1, 4, {dest}), 3);
  for (int op = 1; op <= 6; ++op) EXPECT_EQ(routing(1, op, {adjust, level}), 0);

  for (int op = 1; op <= 3; ++op) {
    EXPECT_EQ(routing(43, op, {src, i(0)}), 4);
    EXPECT_EQ(routing(43, op, {src, i(1)}), 3);
    EXPECT_EQ(routing(43, op, {adjust, level}), 4);
  }
  EXPECT_EQ(routing(43, 4, {adjust, level}), 4);
  EXPECT_EQ(routing(43, 5, {dest}), 2);
  // Code 7 is 5 + 2, the bus FB2 that this operator itself feeds through dest 2. Operator 6 reads
  // the same bus beside its own FB1, code 6.
  EXPECT_EQ(routing(43, 5, {src, i(1)}), 7);
  EXPECT_EQ(routing(43, 6, {dest}), 1);
  EXPECT_EQ(routing(43, 6, {src, i(0)}), 6);
  EXPECT_EQ(routing(43, 6, {src, i(1)}), 7);

  for (int op = 1; op <= 6; ++op) {
    EXPECT_EQ(routing(45, op, {src, i(0)}), 0);
    EXPECT_EQ(routing(45, op, {src, i(1)}), 0);
    EXPECT_EQ(routing(45, op, {adjust, level}), 6);
  }
}

// Each row of the routing against its graph: a slip of one digit in either table shows here.
TEST(TG77Algorithms, DefaultRoutingFollowsTheGraphs) {
  const std::map<std::size_t, int> carrierLevel = {{1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  for (int n = 1; n <= 45; ++n) {
    SCOPED_TRACE(n);
    const DXAlgorithm& a = algo(n);
    std::array<std::optional<int>, 4> feeder;  // the operator feeding FB1-FB3
    std::array<int, 4> fed{};
    for (int op = 1; op <= 6; ++op) {
      const int d = routing(n, op, {dest});
      // The assertion must come before d is used as an index: a missing row gives -1, which would
      // fall outside both arrays.
      ASSERT_TRUE(d >= 0 && d <= 3);
      ++fed[static_cast<std::size_t>(d)];
      if (d > 0) feeder[static_cast<std::size_t>(d)] = op - 1;
    }
    EXPECT_EQ(fed[1], 1);
    EXPECT_EQ(fed[2], 1);
    // Algorithm 43 leaves FB3 unfed; its four other operators have dest 0.
    EXPECT_EQ(fed[3], n == 43 ? 0 : 1);

    for (int op = 1; op <= 6; ++op) {
      const DXOp& o = a.ops[static_cast<std::size_t>(op - 1)];
      const std::array<int, 2> codes = {routing(n, op, {src, i(0)}), routing(n, op, {src, i(1)})};
      for (int k = 1; k <= 3; ++k) {
        // Compared both ways: reading a bus without a feedback link in the graph fails, and so
        // does a link that no source reads. A bus may be fed yet unread, as in algorithm 1, where
        // dest is set but the graph has no feedback.
        const bool reads = codes[0] == 5 + k || codes[1] == 5 + k;
        const auto& x = feeder[static_cast<std::size_t>(k)];
        bool listed = false;
        if (x) {
          for (int y : a.ops[static_cast<std::size_t>(*x)].feedbackOutputs) listed = listed || y == op - 1;
        }
        EXPECT_EQ(reads, listed) << "op " << op << " FB" << k;
      }
      const int connections = (isConnection(codes[0]) ? 1 : 0) + (isConnection(codes[1]) ? 1 : 0);
      const int modulators = static_cast<int>(o.inputs.size());
      // An operator has just two sources, so further modulators can't show. Operator 1 of
      // algorithm 20 has five inputs and still counts 2.
      EXPECT_EQ(connections, std::min(modulators, 2)) << "op " << op;
      // The count alone would accept a lone modulator in either source; it has to be in the first.
      if (modulators == 1) {
        EXPECT_TRUE(isConnection(codes[0])) << "op " << op;
      }

      const int adjustLevel = routing(n, op, {adjust, level});
      // No outputs means a carrier, whose level follows the number of carriers: 4 in algorithm 43.
      // Modulators stay at 0.
      EXPECT_EQ(adjustLevel, o.outputs.empty() ? carrierLevel.at(a.outputOps.size()) : 0) << "op " << op;
      EXPECT_FALSE(routing(n, op, {feedback, src, i(0)}) == 0 && routing(n, op, {feedback, src, i(1)}) == 0) << "op " << op;
    }
  }
}

TEST(TG77Algorithms, DefaultsChangeOfOneElement) {
  // The algorithm index counts from 0 here, so 18 is algorithm 19. Its operator 6 feeds itself,
  // hence the source 6 and dest 1 expected below for i(5).
  const auto change = Omberly::TG77::algorithmDefaultsChange(2, 18);
  ASSERT_TRUE(change);
  const auto* params = std::get_if<PatchChange::ParamsChange>(&change->kind);
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(params->values.count(), 36u);
  for (const auto& [path, v] : params->values) {
    EXPECT_TRUE(path.size() > 4 && path.prefix(3) == (SynthPath{element, i(2), fm, op})) << path.stringPath();
  }
  EXPECT_EQ((params->values[{element, i(2), fm, op, i(5), src, i(1)}]), 6);
  EXPECT_EQ((params->values[{element, i(2), fm, op, i(5), dest}]), 1);

  // 45 and -1 lie just outside the valid indexes 0 to 44 and must give no change.
  EXPECT_FALSE(Omberly::TG77::algorithmDefaultsChange(2, 45));
  EXPECT_FALSE(Omberly::TG77::algorithmDefaultsChange(2, -1));
}

}  // namespace TG77AlgorithmsTests
