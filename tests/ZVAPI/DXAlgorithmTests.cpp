#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace DXAlgorithmTests {

using namespace zv;
using Ints = std::vector<int>;
using Table = std::vector<DXAlgorithm::OpDict>;

namespace {

// The algorithm cache lives for the whole process: every test uses names of its own.
std::string uniqueName(const std::string& stem) {
  static std::atomic<int> next{0};
  return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

std::filesystem::path scratchFolder() {
  auto dir = std::filesystem::temp_directory_path() / uniqueName("zv-algos");
  std::filesystem::create_directories(dir);
  return dir;
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// A property list of algorithms, placeholders written in: each algorithm is a list of
// operators, each operator its 1-based outputs and feedback outputs.
std::string plist(const std::vector<std::vector<std::pair<Ints, Ints>>>& algorithms) {
  auto ints = [](const Ints& list) {
    std::string out = "<array>";
    for (int v : list) out += "<integer>" + std::to_string(v) + "</integer>";
    return out + "</array>";
  };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>algorithms</key><array><array/>";
  for (const auto& algo : algorithms) {
    out += "<array><dict/>";
    for (const auto& [outputs, feedback] : algo) {
      out += "<dict><key>outputs</key>" + ints(outputs) + "<key>feedbackOutputs</key>" + ints(feedback) + "</dict>";
    }
    out += "</array>";
  }
  return out + "</array></dict></plist>\n";
}

Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

TEST(DXAlgorithm, TwoOperatorStack) {
  for (const auto& algo : {DXAlgorithm(Table{{{"outs", {2}}}, {}}), DXAlgorithm::zeroBased(Table{{{"outs", {1}}}, {}})}) {
    ASSERT_EQ(algo.ops.size(), 2u);
    EXPECT_EQ(algo.ops[0].opId, 0);
    EXPECT_EQ(algo.ops[0].outputs, Ints{1});
    EXPECT_EQ(algo.ops[1].inputs, Ints{0});
    EXPECT_EQ(algo.outputOps, Ints{1});
    EXPECT_EQ(algo.inputOps, Ints{0});
    EXPECT_EQ(algo.branches, (std::vector<Ints>{{0, 1}}));
    EXPECT_EQ(algo.opHeight, 2);
    EXPECT_EQ(algo.opWidth(), 1);
    EXPECT_TRUE(algo.feedbackSrcOps.empty());
  }
}

TEST(DXAlgorithm, DerivedFieldsOfCommonShapes) {
  // One operator feeding back into itself.
  const DXAlgorithm self(Table{{{"feedOuts", {1}}}});
  EXPECT_EQ(self.ops[0].feedbackInputs, Ints{0});
  EXPECT_EQ(self.ops[0].feedbackOutputs, Ints{0});
  EXPECT_TRUE(self.ops[0].inputs.empty() && self.ops[0].outputs.empty());
  EXPECT_EQ(self.feedbackSrcOps, std::set<int>{0});
  EXPECT_EQ(self.opHeight, 1);
  EXPECT_EQ(self.branches, std::vector<Ints>{{0}});

  const DXAlgorithm carriers(Table(6));
  EXPECT_EQ(carriers.outputOps, (Ints{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(carriers.inputOps, (Ints{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(carriers.opWidth(), 6);
  EXPECT_EQ(carriers.opHeight, 1);
  EXPECT_EQ(carriers.branches, (std::vector<Ints>{{0}, {1}, {2}, {3}, {4}, {5}}));

  // 2 into 1; 4 and 5 into 3.
  const DXAlgorithm stacks(Table{{}, {{"outs", {1}}}, {}, {{"outs", {3}}}, {{"outs", {3}}}});
  EXPECT_EQ(stacks.branches, (std::vector<Ints>{{0, 1}, {2, 3, 4}}));
  EXPECT_EQ(stacks.opHeight, 2);
  EXPECT_EQ(stacks.outputOps, (Ints{0, 2}));
  EXPECT_EQ(stacks.inputOps, (Ints{1, 3, 4}));
  EXPECT_EQ(stacks.ops[2].inputs, (Ints{3, 4}));

  // Two modulators meeting only in a later operator still end in one branch; feedback does
  // not join operators.
  const DXAlgorithm joined(Table{{{"outs", {3}}, {"feedOuts", {4}}}, {{"outs", {3}}}, {}, {}});
  EXPECT_EQ(joined.branches, (std::vector<Ints>{{0, 1, 2}, {3}}));
  EXPECT_EQ(joined.feedbackSrcOps, std::set<int>{3});

  // The height follows first outputs only: 1 → 3 is 2 high although 1 → 2 → 3 is longer.
  const DXAlgorithm forked(Table{{{"outs", {3, 2}}}, {{"outs", {3}}}, {}});
  EXPECT_EQ(forked.opHeight, 2);
  EXPECT_EQ(forked.ops[2].inputs, (Ints{0, 1}));
  EXPECT_EQ(DXAlgorithm().opHeight, 0);
  EXPECT_EQ(DXAlgorithm().opWidth(), 0);
}

TEST(DXAlgorithm, InputPositionsRunThroughFeedback) {
  DXOp op;
  op.inputs = {1};
  op.feedbackInputs = {3};
  EXPECT_EQ(op.input(0), 1);
  EXPECT_EQ(op.input(1), 3);
  EXPECT_EQ(op.input(2), std::nullopt);
  EXPECT_EQ(op.input(-1), std::nullopt);
}

TEST(DXAlgorithm, RejectsTablesThatNameMissingOperatorsOrLoop) {
  const Table broken[] = {
      {{{"outs", {3}}}, {}},               // no operator 3
      {{{"outs", {0}}}, {}},               // numbers start at 1
      {{{"feedOuts", {-2}}}},              // negative
      {{{"outs", {1}}}},                   // its own output
      {{{"outs", {2}}}, {{"outs", {1}}}},  // a loop through first outputs
      {{{"outs", {3}}}, {{"outs", {1}}}, {{"outs", {2}}}},
      {{{"outs", {3, 2}}}, {{"outs", {1}}}, {}},  // a loop through a second output
      {{{"outs", {-2147483647 - 1}}}},
  };
  for (const auto& table : broken) EXPECT_THROW(DXAlgorithm{table}, APIError);
  EXPECT_THROW(DXAlgorithm::zeroBased(Table{{{"outs", {1}}}}), APIError);
  EXPECT_NO_THROW(DXAlgorithm::zeroBased(Table{{{"outs", {1}}, {"feedOuts", {0}}}, {{"feedOuts", {0}}}}));

  // Fields set by hand after building are checked again by the passes.
  DXAlgorithm changed(Table{{{"outs", {2}}}, {}});
  changed.ops[1].outputs = {0};
  EXPECT_THROW(changed.computeOpHeight(), APIError);
  changed.ops[1].outputs = {7};
  EXPECT_THROW(changed.computeOpHeight(), APIError);
  EXPECT_THROW(changed.addBranch(changed.ops[1]), APIError);
}

TEST(DXAlgorithm, PropertyListTablesAreReadOnceAndCached) {
  const auto folder = scratchFolder();
  const auto name = uniqueName("fm-table");
  // Absent folder before any load: nothing.
  EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, std::nullopt).empty());
  // A missing file is not cached: writing it later makes the next call read it.
  EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, folder).empty());

  std::vector<std::vector<std::pair<Ints, Ints>>> algos(32, {{{2}, {}}, {{}, {}}});
  algos[0] = {{{}, {1}}};                                  // algorithm 0: one operator feeding back
  algos[31] = {{{3}, {}}, {{3}, {}}, {{}, {}}, {{}, {}}};  // algorithm 31: two into one, one alone
  write(folder / (name + ".plist"), plist(algos));
  const auto read = DXAlgorithm::algorithmsFromPlist(name, folder);
  ASSERT_EQ(read.size(), 32u);
  EXPECT_EQ(read[0].ops.size(), 1u);
  EXPECT_EQ(read[0].feedbackSrcOps, std::set<int>{0});
  EXPECT_EQ(read[1].branches, (std::vector<Ints>{{0, 1}}));
  EXPECT_EQ(read[31].branches, (std::vector<Ints>{{0, 1, 2}, {3}}));
  EXPECT_EQ(read[31].outputOps, (Ints{2, 3}));

  // From now on the name answers from the cache, with or without the folder.
  std::filesystem::remove(folder / (name + ".plist"));
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, folder).size(), 32u);
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, std::nullopt).size(), 32u);

  // Only the placeholder: an empty table, cached as such.
  const auto empty = uniqueName("fm-empty");
  write(folder / (empty + ".plist"), plist({}));
  EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(empty, folder).empty());
  write(folder / (empty + ".plist"), plist({{{{}, {}}}}));
  EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(empty, folder).empty());
  std::filesystem::remove_all(folder);
}

TEST(DXAlgorithm, PropertyListsThatAreNotTablesAreNotCached) {
  const auto folder = scratchFolder();
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not a property list", "algorithms"},
      {"no algorithms", "<plist version=\"1.0\"><dict><key>other</key><array/></dict></plist>"},
      {"not a list of lists", "<plist version=\"1.0\"><dict><key>algorithms</key><array><string>x</string></array></dict></plist>"},
      {"an operator that is not a dictionary",
       "<plist version=\"1.0\"><dict><key>algorithms</key><array><array/><array><dict/><string>1</string></array></array></dict></plist>"},
      {"outputs that are not numbers",
       "<plist version=\"1.0\"><dict><key>algorithms</key><array><array/><array><dict/><dict><key>outputs</key>"
       "<array><string>2</string></array></dict></array></array></dict></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto name = uniqueName("fm-bad");
    write(folder / (name + ".plist"), c.text);
    ConsoleCapture capture;
    EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, folder).empty());
    EXPECT_TRUE(capture.lines().empty());
    write(folder / (name + ".plist"), plist({{{{}, {}}}}));
    EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, folder).size(), 1u);
  }

  // A table whose operators name operators that are not there, or loop: an error line, an
  // empty list, and another try next time.
  const auto name = uniqueName("fm-broken");
  write(folder / (name + ".plist"), plist({{{{}, {}}, {{5}, {}}}}));
  {
    ConsoleCapture capture;
    EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, folder).empty());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind("Unexpected error: ", 0), 0u);
  }
  write(folder / (name + ".plist"), plist({{{{2}, {}}, {{1}, {}}}}));
  {
    ConsoleCapture capture;
    EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, folder).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  write(folder / (name + ".plist"), plist({{{{2}, {}}, {{}, {}}}}));
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, folder).size(), 1u);
  std::filesystem::remove_all(folder);
}

// A table compiled into a library follows the same rules as a file, in the same cache.
TEST(DXAlgorithm, PropertyListBytesShareTheFileRules) {
  const auto name = uniqueName("fm-bytes");
  const auto span = [](const std::string& text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, std::span<const std::uint8_t>()).empty());
  {
    // Not a table, or a broken one: nothing, and tried again next time.
    const std::string notATable = "algorithms";
    EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, span(notATable)).empty());
    ConsoleCapture capture;
    const std::string broken = plist({{{{2}, {}}, {{1}, {}}}});
    EXPECT_TRUE(DXAlgorithm::algorithmsFromPlist(name, span(broken)).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
  }
  const std::string table = plist({{{{2}, {}}, {{}, {1}}}, {{{}, {}}}});
  const auto read = DXAlgorithm::algorithmsFromPlist(name, span(table));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].outputOps, Ints{1});
  EXPECT_EQ(read[0].feedbackSrcOps, std::set<int>{0});
  // Kept under the name: other bytes, no bytes or no folder give the same table.
  const std::string other = plist({{{{}, {}}}});
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, span(other)).size(), 2u);
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, std::span<const std::uint8_t>()).size(), 2u);
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(name, std::nullopt).size(), 2u);
}

TEST(DXAlgorithm, JSONTablesByPosition) {
  const auto key = uniqueName("json");
  const auto algos = DXAlgorithm::algorithms(bytes(R"({"0": [{"outs": [1]}, {}], "2": [{}], "x": [{}], "": [{}]})"), key);
  // Four keys: four positions; "2" lands at 2, the others that are no number stay empty.
  ASSERT_EQ(algos.size(), 4u);
  EXPECT_EQ(algos[0].ops.size(), 2u);
  EXPECT_EQ(algos[0].branches, (std::vector<Ints>{{0, 1}}));
  EXPECT_EQ(algos[2].ops.size(), 1u);
  EXPECT_TRUE(algos[1].ops.empty() && algos[3].ops.empty());
  EXPECT_EQ(algos[1].opHeight, 0);

  const auto small = DXAlgorithm::algorithms(bytes(R"({"0": [{"feedOuts": [0]}], "2": [{}, {}]})"), uniqueName("json"));
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(small[0].feedbackSrcOps, std::set<int>{0});
  EXPECT_TRUE(small[1].ops.empty());  // "2" is beyond two entries

  const auto signedKey = DXAlgorithm::algorithms(bytes(R"({"+1": [{}], "0": [{}, {}]})"), uniqueName("json"));
  ASSERT_EQ(signedKey.size(), 2u);
  EXPECT_EQ(signedKey[1].ops.size(), 1u);

  // Cached by key whatever is passed later.
  EXPECT_EQ(DXAlgorithm::algorithms(bytes("{}"), key).size(), 4u);
}

TEST(DXAlgorithm, JSONThatCannotBeUsedIsReportedOnceAndCachedEmpty) {
  const std::string broken[] = {
      "{not json",
      R"([{"outs": [1]}])",
      R"({"0": [{"outs": [1.5]}]})",
      R"({"0": [{"outs": "1"}]})",
      R"({"0": [{"outs": [99999999999]}]})",
      R"({"-1": [{}]})",                  // a negative position
      R"({"0": [{"outs": [2]}, {}]})",    // no operator 2
      R"({"0": [{"outs": [1]}, {"outs": [0]}]})",  // a loop
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    const auto key = uniqueName("json-bad");
    ConsoleCapture capture;
    EXPECT_TRUE(DXAlgorithm::algorithms(bytes(text), key).empty());
    EXPECT_TRUE(DXAlgorithm::algorithms(bytes(R"({"0": [{}]})"), key).empty());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& line = lines[0];
    EXPECT_EQ(line.rfind("Unexpected error: ", 0), 0u);
    EXPECT_GT(line.size(), std::string("Unexpected error: .").size());
    EXPECT_EQ(line.back(), '.');
  }
  // The same key in the property-list loader answers the cached list.
  const auto key = uniqueName("json-shared");
  DXAlgorithm::algorithms(bytes(R"({"0": [{}]})"), key);
  EXPECT_EQ(DXAlgorithm::algorithmsFromPlist(key, std::nullopt).size(), 1u);
}

TEST(DXAlgorithm, JSONPassesStopAtTheFirstFailure) {
  const DXAlgorithm::JSONAlgorithms table{{"0", {{}}}, {"1", {{{"outs", {5}}}}}};
  EXPECT_THROW(DXAlgorithm::parseJSONAlgorithms(table), APIError);
  EXPECT_THROW(DXAlgorithm::parseJSONEntry({"-3", {}}, 5), APIError);
  EXPECT_FALSE(DXAlgorithm::parseJSONEntry({"5", {}}, 5));
  EXPECT_FALSE(DXAlgorithm::parseJSONEntry({"1x", {}}, 5));
  const auto placed = DXAlgorithm::parseJSONEntry({"4", {{}, {}}}, 5);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->first, 4u);
  EXPECT_EQ(placed->second.ops.size(), 2u);
}

TEST(DXAlgorithm, CacheIsSharedSafelyBetweenThreads) {
  const auto key = uniqueName("json-threads");
  ConsoleCapture capture;
  std::vector<std::thread> threads;
  std::atomic<int> wrongSizes{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        if (DXAlgorithm::algorithms(bytes("{broken"), key).size() != 0) ++wrongSizes;
        if (DXAlgorithm::algorithms(bytes(R"({"0": [{}]})"), key + "-good").size() != 1) ++wrongSizes;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrongSizes.load(), 0);
  // Decoded once, so reported once.
  EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace DXAlgorithmTests
