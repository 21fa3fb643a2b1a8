#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {

/// What each control of a page currently shows, keyed by the item path the page files the
/// control under (a sub-path appended for one part of a composite control).
using PatchControllerControls = SynthPathMap<int>;

/// Parameter descriptions by full path. Copies share one table until one of them changes it:
/// every controller of a page keeps a state of its own, and an instrument has thousands of
/// parameters.
class ParmTable {
 public:
  using Map = SynthPathMap<Parm>;
  using const_iterator = Map::const_iterator;

  ParmTable() = default;
  ParmTable(Map map) : map_(std::make_shared<Map>(std::move(map))) {}  // NOLINT: a map converts

  const Map& map() const { return map_ ? *map_ : emptyMap(); }
  const_iterator find(const SynthPath& path) const { return map().find(path); }
  const_iterator begin() const { return map().begin(); }
  const_iterator end() const { return map().end(); }
  bool empty() const { return map().empty(); }
  std::size_t size() const { return map().size(); }
  std::size_t count(const SynthPath& path) const { return map().count(path); }
  const Parm& at(const SynthPath& path) const { return map().at(path); }
  Parm& operator[](const SynthPath& path) { return mutableMap()[path]; }
  void insert_or_assign(const SynthPath& path, Parm parm) { mutableMap().insert_or_assign(path, std::move(parm)); }

 private:
  static const Map& emptyMap();
  Map& mutableMap();
  std::shared_ptr<Map> map_;
};

/// The snapshot a page hands to its effects: what just happened, the page's index and prefix,
/// and the editor's parameter descriptions, values and names, all by full path.
///
/// Effects name parameters by local paths (relative to the prefix); operations whose name says
/// "full path" take full paths, the others apply the prefix first.
struct PatchControllerState {
  struct Event {
    /// The name at this full path changed.
    struct NameChange {
      SynthPath path;
    };
    /// The values at these full paths changed.
    struct ValuesChange {
      std::vector<SynthPath> paths;
    };
    /// The parameter descriptions at these full paths changed.
    struct ParamsChange {
      std::vector<SynthPath> paths;
    };
    /// The page has just been built.
    struct Initialize {};
    /// The page's prefix or index changed.
    struct PrefixChange {};
    /// The whole patch under the page was replaced.
    struct PatchReplace {};

    using Kind = std::variant<NameChange, ValuesChange, ParamsChange, Initialize, PrefixChange, PatchReplace>;
    Kind kind = Initialize{};
    Event(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(Event);

    static Event nameChange(SynthPath path);
    static Event valuesChange(std::vector<SynthPath> paths);
    static Event paramsChange(std::vector<SynthPath> paths);
    static Event initialize();
    static Event prefixChange();
    static Event patchReplace();

    template <class T>
    const T* get() const {
      return std::get_if<T>(&kind);
    }
    template <class T>
    bool is() const {
      return std::holds_alternative<T>(kind);
    }
  };

  Event event;
  /// The part, operator or element shown by a page repeated over an index.
  int index = 0;
  std::optional<SynthPath> prefix;
  /// Parameter descriptions by full path.
  ParmTable params;
  /// Parameter values by full path.
  SynthPathInts values;
  /// Names by full path.
  SynthPathMap<std::string> names;
  /// Always empty from the page: control values reach effects as their own argument.
  PatchControllerControls controls;

  /// The first state of a page: `initialize`, index 0, everything empty.
  PatchControllerState() = default;
  PatchControllerState(Event event, std::optional<SynthPath> prefix, SynthPathMap<Parm> params, SynthPathInts values,
                       SynthPathMap<std::string> names, PatchControllerControls controls);

  /// The full path of a local path.
  SynthPath prefixTransform(const SynthPath& path) const;
  std::optional<int> prefixedValue(const SynthPath& path) const;
  std::optional<std::string> name(const SynthPath& path) const;

  /// The full paths whose values this event changed: a `valuesChange` list as carried (also
  /// paths that hold no value), every valued path after a prefix change or patch replace.
  std::vector<SynthPath> changedValuePaths() const;
  /// Whether this event counts the full path as updated: it holds a value, and the event
  /// either names it or renews every value (initialize, prefix change, patch replace).
  bool countsAsUpdated(const SynthPath& fullPath) const;
  std::optional<int> updatedValueForFullPath(const SynthPath& fullPath) const;
  std::optional<int> updatedValue(const SynthPath& path) const;

  /// The listed full paths that hold a value, with their values.
  SynthPathInts valuesForFullPaths(const std::vector<SynthPath>& fullPaths) const;
  /// The listed local paths that hold a value, keyed by local path. (The field `values`
  /// takes the plain name.)
  SynthPathInts valuesForPaths(const std::vector<SynthPath>& paths) const;
  /// Absent unless one of the listed full paths counts as updated; then every listed path
  /// that holds a value, updated or not, so a watcher always sees all it watches.
  std::optional<SynthPathInts> updatedValuesForFullPaths(const std::vector<SynthPath>& fullPaths) const;
  std::optional<SynthPathInts> updatedValues(const std::vector<SynthPath>& paths) const;
};

/// Whether a list of changed or watched paths holds a path.
inline bool listsPath(const std::vector<SynthPath>& list, const SynthPath& path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace zv
