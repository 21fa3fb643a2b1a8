/*
 * Stands in for a patch and an editor with values held in maps, so that code under test can read
 * and change them without a real sound. The editor hands out patches by path as shared pointers,
 * and a test that keeps the pointer from setPatch sees the same object as the code it tests. Path
 * mapping touches only some lookups: truss goes through map, while patches and extras are found
 * under the path exactly as given.
 */
#pragma once

// Test doubles for the live objects descriptions talk to: a patch that is only a value tree
// and an editor made of plain maps. Tests set exactly the state they need.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/AnyZevudedov.h"

namespace zv::testing {

class FakePatch : public AnySysexPatch {
 public:
  explicit FakePatch(SynthPathInts values = {}, std::string name = "") : values_(std::move(values)), name_(std::move(name)) {}

  std::shared_ptr<const SysexTruss> anyTruss() const override { return truss_; }
  // The body is independent of the value tree: setValue does not change it, and a test that needs
  // both has to set both.
  SysexBodyData anyBodyData() const override { return body_; }
  std::string name() const override { return name_; }
  void setName(const std::string& name) override { name_ = name; }
  Bytes fileData() const override { return fileData_; }

  std::shared_ptr<const PatchTruss> patchTruss() const override { return patchTruss_; }
  std::optional<int> value(const SynthPath& path) const override { return values_[path]; }
  void setValue(const SynthPath& path, std::optional<int> value) override { values_.set(path, value); }
  // Paths without a value are left out of the result and not reported as 0.
  SynthPathInts values(const std::vector<SynthPath>& paths) const override {
    SynthPathInts out;
    for (const auto& p : paths) {
      if (auto v = values_[p]) out.set(p, v);
    }
    return out;
  }
  SynthPathInts allValues() const override { return values_; }
  // Only counts the calls; the values stay as they are, so a test can check that randomizing was
  // asked for.
  void randomize() override { ++randomizeCount; }
  // Names by path are kept apart from the patch's own name, and a path never named gives nullopt.
  std::optional<std::string> name(const SynthPath& forPath) const override {
    auto it = names_.find(forPath);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }
  void setName(const std::string& name, const SynthPath& forPath) override { names_[forPath] = name; }
  SynthPathMap<std::string> allNames() const override { return names_; }

  // Knobs for tests.
  std::shared_ptr<const SysexTruss> truss_;
  std::shared_ptr<const PatchTruss> patchTruss_;
  SysexBodyData body_ = SysexBodyData::single({});
  Bytes fileData_;
  int randomizeCount = 0;

 private:
  SynthPathInts values_;
  std::string name_;
  SynthPathMap<std::string> names_;
};

class FakeEditor : public AnySynthEditor {
 public:
  std::optional<SynthPath> map(const SynthPath& fromPath) const override {
    if (!loaded) return std::nullopt;
    auto it = pathMap.find(fromPath);
    // An unlisted path maps to itself. The lookup is a single step: with a to b and b to c in the
    // map, a gives b.
    return it == pathMap.end() ? fromPath : it->second;
  }
  std::shared_ptr<AnySysexPatch> patch(const SynthPath& forPath) const override {
    auto it = patches.find(forPath);
    return it == patches.end() ? nullptr : it->second;
  }
  int basicChannel() const override { return channel; }
  // Gives nullopt both when the patch has no extras and when it has some but not this one.
  std::optional<int> getExtra(const SynthPath& patch, const SynthPath& param) const override {
    auto it = extras.find(patch);
    if (it == extras.end()) return std::nullopt;
    auto jt = it->second.find(param);
    if (jt == it->second.end()) return std::nullopt;
    return jt->second;
  }
  std::optional<SynthPathMap<int>> getExtra(const SynthPath& patch) const override {
    auto it = extras.find(patch);
    if (it == extras.end()) return std::nullopt;
    return it->second;
  }
  std::shared_ptr<const SysexTruss> truss(const SynthPath& path) const override {
    auto mapped = map(path);
    if (!mapped) return nullptr;
    // Looks under the mapped path, so a truss must be registered there and not under the path
    // asked for. A plain truss wins over a composite one at the same path.
    if (auto it = trusses.find(*mapped); it != trusses.end()) return it->second;
    if (auto it = compositeTrusses.find(*mapped); it != compositeTrusses.end()) return it->second;
    return nullptr;
  }

  /// Puts a patch holding `values` at `path` and returns it.
  std::shared_ptr<FakePatch> setPatch(const SynthPath& path, SynthPathInts values) {
    auto p = std::make_shared<FakePatch>(std::move(values));
    // Replaces a patch already at this path; whoever still holds the old pointer keeps the old
    // patch.
    patches[path] = p;
    return p;
  }

  // When false, map and truss find nothing, but patch, getExtra and basicChannel answer as before.
  bool loaded = true;
  int channel = 0;
  SynthPathMap<SynthPath> pathMap;
  SynthPathMap<std::shared_ptr<AnySysexPatch>> patches;
  SynthPathMap<SynthPathMap<int>> extras;
  SynthPathMap<std::shared_ptr<const SysexTruss>> trusses;
  SynthPathMap<std::shared_ptr<const SysexTruss>> compositeTrusses;
};

}  // namespace zv::testing
