/*
 * Turns per-operator lists of output and feedback numbers, read from property lists or JSON, into
 * operator graphs with their stack height and connected branches worked out. Both readers reduce
 * their input to OpDict tables, and one private constructor builds the graph from these, so size,
 * range and cycle checks are the same for either format. Finished tables stay for the life of the
 * process in one map under one mutex, which is held while a table is read and built. Building
 * throws APIError; the cached lookups catch it, print one line and return an empty list.
 */
#include "ZVAPI/Pages/DXAlgorithm.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {

// ---- Operators ----

std::optional<int> DXOp::input(int position) const {
  if (position < 0) return std::nullopt;
  const auto p = static_cast<std::size_t>(position);
  if (p < inputs.size()) return inputs[p];
  // The subtraction cannot wrap, as p is at least inputs.size() here. With inputs {1, 2} and
  // feedbackInputs {3}, position 2 becomes feedback index 0 and gives 3, while position 3 is
  // absent.
  if (p - inputs.size() < feedbackInputs.size()) return feedbackInputs[p - inputs.size()];
  return std::nullopt;
}

// ---- Building the graph ----

namespace {

// Takes `base` off each number listed under `key`, keeping order and duplicates. With base 1 and
// count 6, a 6 becomes 5, while 0 and 7 throw. `op` serves just the error text, which counts
// operators from 1 whatever the base.
std::vector<int> operatorNumbers(const DXAlgorithm::OpDict& dict, const std::string& key, int base, std::size_t count,
                                 std::size_t op) {
  auto it = dict.find(key);
  if (it == dict.end()) return {};
  std::vector<int> out;
  out.reserve(it->second.size());
  for (int value : it->second) {
    // Done in 64 bits, since taking 1 from the smallest int would overflow an int.
    const std::int64_t k = std::int64_t{value} - base;
    if (k < 0 || k >= static_cast<std::int64_t>(count)) {
      throw APIError::error("Operator " + std::to_string(op + 1) + " names operator " + std::to_string(value) + " under \"" +
                            key + "\", which the algorithm does not have");
    }
    out.push_back(static_cast<int>(k));
  }
  return out;
}

// A stack that loops back into itself has no height, and walking it never ends.
void rejectOutputCycles(const std::vector<DXOp>& ops) {
  // `active` means on the current path, `done` means fully explored. Reaching an active operator
  // closes a loop; reaching a done one is just two stacks that share an operator, which is
  // allowed.
  enum class Mark : std::uint8_t { none, active, done };
  std::vector<Mark> marks(ops.size(), Mark::none);
  for (std::size_t start = 0; start < ops.size(); ++start) {
    if (marks[start] != Mark::none) continue;
    // Iterative depth-first walk: (operator, next output to follow).
    std::vector<std::pair<std::size_t, std::size_t>> stack{{start, 0}};
    marks[start] = Mark::active;
    while (!stack.empty()) {
      // These refer into the top stack entry, so they must not be used after the pop_back or
      // emplace_back below. `next` is advanced before the push, so the walk goes on with the
      // following output when it comes back to this entry.
      auto& [op, next] = stack.back();
      if (next == ops[op].outputs.size()) {
        marks[op] = Mark::done;
        stack.pop_back();
        continue;
      }
      const auto to = static_cast<std::size_t>(ops[op].outputs[next++]);
      if (marks[to] == Mark::active) {
        throw APIError::error("The outputs of operator " + std::to_string(to + 1) +
                              " lead back to it; feedback belongs in the feedback outputs");
      }
      if (marks[to] == Mark::none) {
        marks[to] = Mark::active;
        stack.emplace_back(to, 0);
      }
    }
  }
}

// The graph's fields and its layout methods are public, so those methods check operator numbers
// again and do not rely on the constructor having done so.
void checkOperator(int op, std::size_t count) {
  if (op < 0 || static_cast<std::size_t>(op) >= count) {
    throw APIError::error("Operator " + std::to_string(op) + " is not an operator of the algorithm");
  }
}

}  // namespace

// An operator's position is its place in `dicts`. With base 1 and three operators whose outputs
// are {}, {1} and {2}, the last also feeding back to 3, the chain runs 2, 1, 0: opHeight is 3,
// outputOps {0}, inputOps {2}, feedbackSrcOps {2}, and there is one branch {0, 1, 2}.
DXAlgorithm::DXAlgorithm(const std::vector<OpDict>& dicts, const std::string& outsKey, const std::string& feedKey, int base) {
  const std::size_t n = dicts.size();
  if (n > maxOpCount) {
    throw APIError::error("An algorithm of " + std::to_string(n) + " operators; at most " + std::to_string(maxOpCount) +
                          " are read");
  }
  // All operators must exist before the first edge is stored, because an output may name a later
  // operator, whose input list is written at once.
  ops.resize(n);
  for (std::size_t k = 0; k < n; ++k) ops[k].opId = static_cast<int>(k);
  for (std::size_t j = 0; j < n; ++j) {
    const int self = static_cast<int>(j);
    ops[j].outputs = operatorNumbers(dicts[j], outsKey, base, n, j);
    for (int k : ops[j].outputs) ops[static_cast<std::size_t>(k)].inputs.push_back(self);
    ops[j].feedbackOutputs = operatorNumbers(dicts[j], feedKey, base, n, j);
    for (int k : ops[j].feedbackOutputs) {
      ops[static_cast<std::size_t>(k)].feedbackInputs.push_back(self);
      feedbackSrcOps.insert(k);
    }
  }
  // Needs all edges in place, since inputs can come from any operator. Feedback is not counted: an
  // operator with nothing but feedback outputs is still an output operator.
  for (const auto& op : ops) {
    if (op.inputs.empty()) inputOps.push_back(op.opId);
    if (op.outputs.empty()) outputOps.push_back(op.opId);
  }
  // Must come before the height: computeOpHeight follows first outputs alone and would miss a
  // cycle that runs through a second one.
  rejectOutputCycles(ops);
  computeOpHeight();
  collectBranches();
}

DXAlgorithm::DXAlgorithm(const std::vector<OpDict>& dicts) : DXAlgorithm(dicts, "outs", "feedOuts", 1) {}

DXAlgorithm DXAlgorithm::zeroBased(const std::vector<OpDict>& dicts) { return DXAlgorithm(dicts, "outs", "feedOuts", 0); }

int DXAlgorithm::opWidth() const { return static_cast<int>(std::max(outputOps.size(), inputOps.size())); }

// Walks down from each operator and keeps the longest count. If 0 outputs to {1, 2} and 2 outputs
// to {1}, the result is 2, as the path 0, 2, 1 uses a second output. opHeight is raised but not
// reset, so calling again cannot lower it.
void DXAlgorithm::computeOpHeight() {
  for (const auto& start : ops) {
    int count = 1;
    const DXOp* op = &start;
    while (!op->outputs.empty()) {
      checkOperator(op->outputs.front(), ops.size());
      // Longer than the operator list: the chain has come round again.
      if (static_cast<std::size_t>(count) >= ops.size()) throw APIError::error("The outputs of the algorithm form a cycle");
      op = &ops[static_cast<std::size_t>(op->outputs.front())];
      ++count;
    }
    opHeight = std::max(opHeight, count);
  }
}

void DXAlgorithm::collectBranches() {
  // Ascending order matters: addBranch appends, so this is what keeps each branch sorted and the
  // branches ordered by their smallest operator.
  for (const auto& op : ops) addBranch(DXOp(op));
}

// Searches everything linked to the operator, however indirectly, for a branch that already
// exists. If 2 outputs to both 0 and 1, adding 0 opens {0}, adding 1 reaches 0 by way of 2 and
// gives {0, 1}, and 2 then joins them. Add each operator once, as a repeat is listed again.
void DXAlgorithm::addBranch(const DXOp& op) {
  const std::size_t n = ops.size();
  checkOperator(op.opId, n);
  std::vector<int> branchOf(n, -1);
  for (std::size_t b = 0; b < branches.size(); ++b) {
    for (int member : branches[b]) {
      if (member >= 0 && static_cast<std::size_t>(member) < n && branchOf[static_cast<std::size_t>(member)] < 0) {
        branchOf[static_cast<std::size_t>(member)] = static_cast<int>(b);
      }
    }
  }
  // Everything connected to the operator through inputs and outputs; feedback does not join.
  int found = -1;
  std::vector<bool> seen(n, false);
  std::deque<int> queue{op.opId};
  seen[static_cast<std::size_t>(op.opId)] = true;
  while (!queue.empty()) {
    const auto x = static_cast<std::size_t>(queue.front());
    queue.pop_front();
    // If the group already touches several branches, the lowest index wins; branches are not
    // merged.
    if (branchOf[x] >= 0 && (found < 0 || branchOf[x] < found)) found = branchOf[x];
    for (const auto* list : {&ops[x].inputs, &ops[x].outputs}) {
      for (int y : *list) {
        checkOperator(y, n);
        if (!seen[static_cast<std::size_t>(y)]) {
          // Marked when queued, not when taken out, so an operator reached by two routes enters
          // the queue once.
          seen[static_cast<std::size_t>(y)] = true;
          queue.push_back(y);
        }
      }
    }
  }
  if (found < 0) {
    branches.push_back({op.opId});
  } else {
    branches[static_cast<std::size_t>(found)].push_back(op.opId);
  }
}

// ---- The process-wide cache ----

namespace {

// Property-list names and JSON keys share this map, so a JSON key equal to a table name finds that
// table. Hold `mutex` for any use of `tables`.
struct Cache {
  std::mutex mutex;
  std::map<std::string, std::vector<DXAlgorithm>> tables;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

// ---- Property lists ----

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

// Tables are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t maxPlistBytes = 16u << 20;

// Gives the whole file or nothing. The size is checked before opening, so an oversized file is not
// loaded, and the error code keeps a missing file from throwing.
std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > maxPlistBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// All or nothing: one item that is not an integer within int range makes the whole list absent,
// while an empty array gives an empty list.
std::optional<std::vector<int>> plistInts(plist_t node) {
  if (plist_get_node_type(node) != PLIST_ARRAY) return std::nullopt;
  std::vector<int> out;
  for (uint32_t k = 0, n = plist_array_get_size(node); k < n; ++k) {
    plist_t item = plist_array_get_item(node, k);
    if (plist_get_node_type(item) != PLIST_UINT) return std::nullopt;
    uint64_t raw = 0;
    plist_get_uint_val(item, &raw);
    // Negative numbers come back in two's complement.
    const auto v = static_cast<std::int64_t>(raw);
    // A -1 passes here and is refused later by operatorNumbers; 2147483648 makes the list absent.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    out.push_back(static_cast<int>(v));
  }
  return out;
}

std::optional<DXAlgorithm::OpDict> plistOpDict(plist_t node) {
  if (plist_get_node_type(node) != PLIST_DICT) return std::nullopt;
  plist_dict_iter raw = nullptr;
  plist_dict_new_iter(node, &raw);
  if (!raw) return std::nullopt;
  // The library leaves the iterator for the caller to free; the owner does so on each return
  // below.
  std::unique_ptr<void, decltype(&std::free)> it(raw, &std::free);
  DXAlgorithm::OpDict out;
  while (true) {
    plist_t value = nullptr;
    plist_dict_next_item(node, it.get(), nullptr, &value);
    if (!value) return out;
    auto ints = plistInts(value);
    // Values are read before their key is looked at, so a value of the wrong shape under an unused
    // key also rejects the operator.
    if (!ints) return std::nullopt;
    // Keys are compared, never copied out: the library stops the program when asked for the
    // text of a key that holds a zero byte. Only these two keys are used.
    plist_t key = plist_dict_item_get_key(value);
    // A key equals at most one of the names, so `ints` is moved from at most once.
    for (const char* name : {"outputs", "feedbackOutputs"}) {
      if (key && plist_key_val_compare(key, name) == 0) out[name] = std::move(*ints);
    }
  }
}

// The "algorithms" array as algorithms of operator tables, placeholders included; absent when
// the file is not shaped like a table.
std::optional<std::vector<std::vector<DXAlgorithm::OpDict>>> plistTable(const std::string& bytes) {
  // The library takes a 32-bit length, so a longer input would be cut short by the cast below.
  if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
  PlistPtr root(raw, &plist_free);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  // Nodes taken from the tree belong to `root` and die with it, so the numbers are copied out
  // before returning.
  plist_t algorithms = plist_dict_get_item(root.get(), "algorithms");
  if (!algorithms || plist_get_node_type(algorithms) != PLIST_ARRAY) return std::nullopt;
  std::vector<std::vector<DXAlgorithm::OpDict>> out;
  for (uint32_t a = 0, na = plist_array_get_size(algorithms); a < na; ++a) {
    plist_t algo = plist_array_get_item(algorithms, a);
    // Placeholders are held to the same shape: element 0 must be an array too, and its items
    // dictionaries.
    if (plist_get_node_type(algo) != PLIST_ARRAY) return std::nullopt;
    std::vector<DXAlgorithm::OpDict> dicts;
    for (uint32_t o = 0, no = plist_array_get_size(algo); o < no; ++o) {
      auto dict = plistOpDict(plist_array_get_item(algo, o));
      if (!dict) return std::nullopt;
      dicts.push_back(std::move(*dict));
    }
    out.push_back(std::move(dicts));
  }
  return out;
}

}  // namespace

namespace {

// Under the cache's lock: a table that reads is kept under its name; one that does not gives
// nothing and is tried again next time.
std::vector<DXAlgorithm> cachedPlistTable(Cache& c, const std::string& name, const std::string& bytes) {
  std::optional<std::vector<DXAlgorithm>> algorithms;
  try {
    algorithms = DXAlgorithm::plistAlgorithms(bytes);
  } catch (const std::exception&) {
    // A broken table is like an unreadable file: nothing to show, tried again next time.
    print("Unexpected error: " + describeError(std::current_exception()) + ".");
    return {};
  }
  if (!algorithms) return {};
  // A well-formed table with nothing past its placeholder is kept as well, as an empty list, and
  // is not read again.
  c.tables.emplace(name, *algorithms);
  return *algorithms;
}

}  // namespace

std::vector<DXAlgorithm> DXAlgorithm::algorithmsFromPlist(const std::string& name, const std::optional<std::filesystem::path>& folder) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  // Looked up before the folder is considered, so once a name is kept, the folder no longer
  // matters. The caller gets a copy, which stays valid after the lock is released.
  if (auto it = c.tables.find(name); it != c.tables.end()) return it->second;
  if (!folder) return {};

  const auto bytes = readFile(*folder / (name + ".plist"));
  if (!bytes) return {};
  return cachedPlistTable(c, name, *bytes);
}

std::vector<DXAlgorithm> DXAlgorithm::algorithmsFromPlist(const std::string& name, std::span<const std::uint8_t> bytes) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  // With the name already kept, `bytes` is ignored, even if it differs from what was read before.
  if (auto it = c.tables.find(name); it != c.tables.end()) return it->second;
  if (bytes.size() > maxPlistBytes) return {};
  return cachedPlistTable(c, name, std::string(bytes.begin(), bytes.end()));
}

std::optional<std::vector<DXAlgorithm>> DXAlgorithm::plistAlgorithms(const std::string& bytes) {
  const auto table = plistTable(bytes);
  if (!table) return std::nullopt;
  std::vector<DXAlgorithm> algorithms;
  // Element 0 of the list and of every algorithm is a placeholder.
  for (std::size_t a = 1; a < table->size(); ++a) {
    const auto& dicts = (*table)[a];
    // Dropping element 0 puts array index 1 at position 0, which is why the base below is 1: an
    // array of 7 gives operators numbered 1 to 6. An empty array has no placeholder, and stepping
    // past its start would be out of range.
    const std::vector<OpDict> opDicts(dicts.begin() + (dicts.empty() ? 0 : 1), dicts.end());
    algorithms.push_back(DXAlgorithm(opDicts, "outputs", "feedbackOutputs", 1));
  }
  return algorithms;
}

// ---- JSON ----

DXAlgorithm::JSONAlgorithms DXAlgorithm::decodeJSON(const Bytes& data) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(data.begin(), data.end());
  } catch (const nlohmann::json::exception& e) {
    throw APIError::error(e.what());
  }
  if (!root.is_object()) throw APIError::error("The algorithms are not an object");
  JSONAlgorithms out;
  for (const auto& [key, algo] : root.items()) {
    if (!algo.is_array()) throw APIError::error("Algorithm \"" + key + "\" is not a list of operators");
    std::vector<OpDict> dicts;
    for (const auto& op : algo) {
      if (!op.is_object()) throw APIError::error("An operator of algorithm \"" + key + "\" is not an object");
      OpDict dict;
      for (const auto& [field, values] : op.items()) {
        if (!values.is_array()) throw APIError::error("\"" + field + "\" of algorithm \"" + key + "\" is not a list");
        std::vector<int> ints;
        for (const auto& v : values) {
          // A number written as 1.0 is stored as a float and is refused too.
          if (!v.is_number_integer()) throw APIError::error("\"" + field + "\" of algorithm \"" + key + "\" holds a non-integer");
          // Signedness is settled first, because 18446744073709551615 read as a signed value would
          // turn into -1 and pass.
          const bool fits = v.is_number_unsigned()
                                ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                      v.get<std::int64_t>() <= std::numeric_limits<int>::max();
          if (!fits) throw APIError::error("\"" + field + "\" of algorithm \"" + key + "\" holds a number out of range");
          ints.push_back(v.get<int>());
        }
        dict[field] = std::move(ints);
      }
      dicts.push_back(std::move(dict));
    }
    out.emplace(key, std::move(dicts));
  }
  return out;
}

std::optional<std::pair<std::size_t, DXAlgorithm>> DXAlgorithm::parseJSONEntry(const JSONEntry& entry, std::size_t count) {
  const auto& [key, dicts] = entry;
  const auto number = parseDecimalInt64(key);
  if (key.empty() || !number) return std::nullopt;
  // Tested before the unsigned cast below, which would turn a negative number into a huge one and
  // skip the entry silently.
  if (*number < 0) throw APIError::error("Algorithm number " + key + " is negative");
  // The operators of a skipped entry are not built, so mistakes in them go unreported.
  if (static_cast<std::uint64_t>(*number) >= count) return std::nullopt;
  return std::pair{static_cast<std::size_t>(*number), DXAlgorithm::zeroBased(dicts)};
}

std::vector<DXAlgorithm> DXAlgorithm::parseJSONAlgorithms(const JSONAlgorithms& table) {
  // Sized by the number of entries, so keys should run from 0 without gaps. With keys "0" and "2"
  // there are two places: "2" is dropped and position 1 stays an algorithm without operators.
  std::vector<DXAlgorithm> out(table.size());
  for (const auto& entry : table) {
    if (auto placed = parseJSONEntry(entry, table.size())) out[placed->first] = std::move(placed->second);
  }
  return out;
}

std::vector<DXAlgorithm> DXAlgorithm::algorithms(const Bytes& fromJSON, const std::string& key) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.tables.find(key); it != c.tables.end()) return it->second;
  std::vector<DXAlgorithm> algorithms;
  try {
    algorithms = parseJSONAlgorithms(decodeJSON(fromJSON));
  } catch (const std::exception&) {
    print("Unexpected error: " + describeError(std::current_exception()) + ".");
    algorithms.clear();
  }
  // Reached after a failure too, so a broken JSON table prints once per key and is not decoded
  // again, unlike a broken property list.
  c.tables.emplace(key, algorithms);
  return algorithms;
}

}  // namespace zv
