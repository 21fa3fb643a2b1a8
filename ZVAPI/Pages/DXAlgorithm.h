#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// One operator of an FM algorithm. Operator numbers are 0-based positions in the algorithm.
struct DXOp {
  int opId = 0;
  /// The operators whose output modulates this one, in the order they were connected.
  std::vector<int> inputs;
  /// The operators this one modulates; none means the operator is heard (a carrier).
  std::vector<int> outputs;
  std::vector<int> feedbackInputs;
  std::vector<int> feedbackOutputs;

  /// Position `position` of the inputs followed by the feedback inputs; absent past the end
  /// (and for a negative position).
  std::optional<int> input(int position) const;
};

/// The operator graph of one FM algorithm, with what an algorithm diagram needs to lay it out.
/// The derived fields are computed once, by the initialisers and readers.
struct DXAlgorithm {
  /// One operator's table: "outs" / "feedOuts" (or "outputs" / "feedbackOutputs" in property
  /// lists) to lists of operator numbers. Missing keys are empty lists.
  using OpDict = std::map<std::string, std::vector<int>>;
  /// A decoded JSON table: algorithm number (as text) to its operators.
  using JSONAlgorithms = std::map<std::string, std::vector<OpDict>>;
  using JSONEntry = JSONAlgorithms::value_type;

  /// The most operators an algorithm may have: instruments have 4 to 8, and the graph's
  /// layout work grows with the square of the count.
  static constexpr std::size_t maxOpCount = 64;

  std::vector<DXOp> ops;
  /// Operators without outputs, ascending.
  std::vector<int> outputOps;
  /// Operators without inputs, ascending.
  std::vector<int> inputOps;
  /// The depth of the deepest stack, following first outputs.
  int opHeight = 0;
  /// Every operator some operator feeds back into.
  std::set<int> feedbackSrcOps;
  /// The connected groups of operators, each ascending, ordered by their smallest operator.
  std::vector<std::vector<int>> branches;

  /// An algorithm without operators.
  DXAlgorithm() = default;
  /// From operator tables numbered from 1. Throws APIError when there are more than
  /// `maxOpCount` operators, a number names no operator of the algorithm or the outputs form a cycle (feedback belongs in the feedback lists).
  explicit DXAlgorithm(const std::vector<OpDict>& ops);
  /// From operator tables numbered from 0; the same checks.
  static DXAlgorithm zeroBased(const std::vector<OpDict>& ops);

  int opWidth() const;

  /// Raises `opHeight` to the longest chain of first outputs.
  void computeOpHeight();
  /// Groups every operator into `branches`, in operator order.
  void collectBranches();
  /// Puts the operator into the branch holding an operator connected to it, else a new one.
  void addBranch(const DXOp& op);

  /// The table "<name>.plist" in `folder`, read once per process. Without a folder, whatever
  /// was read before under the name (or nothing). A file that cannot be read or is not a table
  /// gives an empty list and is tried again next time.
  static std::vector<DXAlgorithm> algorithmsFromPlist(const std::string& name, const std::optional<std::filesystem::path>& folder);
  /// The same for a table compiled into a library: the property-list bytes stand for the file
  /// (a library without the table asks with no folder). The cache is the one above, keyed by
  /// the name.
  static std::vector<DXAlgorithm> algorithmsFromPlist(const std::string& name, std::span<const std::uint8_t> bytes);
  /// The algorithms of property-list bytes (element 0 of the list and of every algorithm a
  /// placeholder); absent when the bytes are not shaped like a table. Throws on the first
  /// algorithm that cannot be built.
  static std::optional<std::vector<DXAlgorithm>> plistAlgorithms(const std::string& bytes);
  /// The JSON table in `data`, decoded once per `key`. A table that cannot be used prints one
  /// line and is kept as an empty list.
  static std::vector<DXAlgorithm> algorithms(const Bytes& fromJSON, const std::string& key);

  /// Reads JSON text as a table; throws on anything but an object of arrays of operator objects.
  static JSONAlgorithms decodeJSON(const Bytes& data);
  /// The algorithms of a decoded table; keys that are not numbers or too large leave their
  /// position empty. Throws on the first entry that cannot be built.
  static std::vector<DXAlgorithm> parseJSONAlgorithms(const JSONAlgorithms& table);
  /// The position and algorithm of one entry of a table with `count` entries, or nothing when
  /// the entry is skipped. Throws for a negative key or a broken operator table.
  static std::optional<std::pair<std::size_t, DXAlgorithm>> parseJSONEntry(const JSONEntry& entry, std::size_t count);

 private:
  DXAlgorithm(const std::vector<OpDict>& ops, const std::string& outsKey, const std::string& feedKey, int base);
};

}  // namespace zv
