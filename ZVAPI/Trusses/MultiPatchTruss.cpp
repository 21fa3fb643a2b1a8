#include "ZVAPI/Trusses/MultiPatchTruss.h"

#include <algorithm>

namespace zv {

template class SomeBankTruss<MultiPatchTruss>;

MultiPatchTruss::MultiPatchTruss(std::string displayId, TrussMap map, MultiPatchTrussOptions o)
    : PatchTrussBase(ToMidiFn<MultiBody>::const_({}), FromMidiFn<MultiBody>::const_({})), trussMap(std::move(map)) {
  for (const auto& [path, truss] : trussMap) {
    trussPaths.push_back(path);
    trussDict.insert_or_assign(path, truss);
  }
  toMidiFn = o.toMidi ? std::move(*o.toMidi) : ToMidiFn<MultiBody>::b([parts = trussMap](const MultiBody& body) {
    return defaultCreateFileData(body, parts);
  });
  fromMidiFn = o.fromMidi ? std::move(*o.fromMidi) : FromMidiFn<MultiBody>::fn([parts = trussMap](const MidiMessages& messages) {
    return defaultParseBodyData(messages, parts);
  });
  namePath = std::move(o.namePath);
  parmKeysFn = std::move(o.parmKeys);

  core.displayId = displayId;
  MultiBody init = createInitBodyData(o.initURL, fromMidiFn, displayId);
  const int fileSize = measuredFileDataCount(init);
  const auto nameTruss = trussDict.find(namePath.value_or(SynthPath()));
  const int maxName = nameTruss == trussDict.end() ? 32 : nameTruss->second->maxNameCount();

  std::optional<ValidBundle> valid = std::move(o.valid);
  if (o.validSizes) {
    std::vector<int> sizes;
    if (o.includeFileDataCount) {
      int sum = 0;
      for (const auto& [path, truss] : trussMap) sum += truss->fileDataCount();
      sizes.push_back(o.fileDataCount.value_or(sum));
    }
    sizes.insert(sizes.end(), o.validSizes->begin(), o.validSizes->end());
    valid = ValidBundle::sizes(sizes);
  }
  core = SysexTrussCore<MultiBody>::make(std::move(displayId), std::move(init), maxName, fileSize, std::move(o.defaultName),
                                         std::move(valid));
}

ValidBundle MultiPatchTruss::fileDataCountBundle(const std::vector<std::shared_ptr<const SinglePatchTruss>>& trusses,
                                                 const std::vector<int>& validSizes, bool includeFileDataCount) {
  std::vector<int> sizes;
  if (includeFileDataCount) {
    int sum = 0;
    for (const auto& t : trusses) sum += t->fileDataCount();
    sizes.push_back(sum);
  }
  sizes.insert(sizes.end(), validSizes.begin(), validSizes.end());
  return ValidBundle::sizes(sizes);
}

MidiMessages MultiPatchTruss::defaultCreateFileData(const MultiBody& body, const TrussMap& trussMap) {
  MidiMessages out;
  for (const auto& [path, truss] : trussMap) {
    auto it = body.find(path);
    if (it == body.end()) continue;
    auto part = truss->toMidiFn.call(it->second, nullptr);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

MultiBody MultiPatchTruss::defaultParseBodyData(const MidiMessages& messages, const TrussMap& trussMap) {
  MultiBody body;
  for (const auto& m : messages) {
    const Bytes bytes = m.bytes();
    for (const auto& [path, truss] : trussMap) {
      if (truss->isValidFileData(bytes)) body.insert_or_assign(path, truss->fromMidiFn.call({m}));
    }
  }
  for (const auto& [path, truss] : trussMap) body.try_emplace(path, truss->core.initBodyData);
  return body;
}

std::optional<std::pair<SynthPath, SynthPath>> MultiPatchTruss::split(const SynthPath& path) const {
  for (const auto& [partPath, truss] : trussMap) {
    if (path.starts(partPath)) return std::make_pair(partPath, path.subpath(static_cast<std::ptrdiff_t>(partPath.size())));
  }
  return std::nullopt;
}

const SinglePatchTruss* MultiPatchTruss::partTruss(const SynthPath& path) const {
  for (const auto& [partPath, truss] : trussMap) {
    if (partPath == path) return truss.get();
  }
  return nullptr;
}

const Parm* MultiPatchTruss::parm(const SynthPath& path) const {
  const auto parts = split(path);
  if (!parts) return nullptr;
  const SinglePatchTruss* truss = partTruss(parts->first);
  return truss ? truss->parm(parts->second) : nullptr;
}

std::optional<int> MultiPatchTruss::getValue(const MultiBody& body, const SynthPath& path) const {
  for (const auto& [partPath, truss] : trussMap) {
    if (!path.starts(partPath)) continue;
    auto it = body.find(partPath);
    if (it == body.end()) return std::nullopt;
    return truss->getValue(it->second, path.subpath(static_cast<std::ptrdiff_t>(partPath.size())));
  }
  return std::nullopt;
}

void MultiPatchTruss::setValue(MultiBody& body, const SynthPath& path, int value) const {
  for (const auto& [partPath, truss] : trussMap) {
    if (!path.starts(partPath)) continue;
    auto it = body.find(partPath);
    if (it == body.end()) continue;
    truss->setValue(it->second, path.subpath(static_cast<std::ptrdiff_t>(partPath.size())), value);
  }
}

SynthPathInts MultiPatchTruss::allValues(const MultiBody& body) const {
  SynthPathInts out;
  for (const auto& [partPath, truss] : trussMap) {
    auto it = body.find(partPath);
    if (it == body.end()) continue;
    out.merge(truss->allValues(it->second).prefixed(partPath));
  }
  return out;
}

std::optional<std::string> MultiPatchTruss::getName(const MultiBody& body) const {
  if (!namePath) return std::nullopt;
  auto part = body.find(*namePath);
  auto truss = trussDict.find(*namePath);
  if (part == body.end() || truss == trussDict.end()) return std::nullopt;
  return truss->second->getName(part->second);
}

void MultiPatchTruss::setName(MultiBody& body, const std::string& name) const {
  if (!namePath) return;
  auto part = body.find(*namePath);
  auto truss = trussDict.find(*namePath);
  if (part == body.end() || truss == trussDict.end()) return;
  truss->second->setName(part->second, name);
}

std::optional<std::string> MultiPatchTruss::getName(const MultiBody& body, const SynthPath& forPath) const {
  if (forPath.empty()) return getName(body);
  auto part = body.find(forPath);
  auto truss = trussDict.find(forPath);
  if (part == body.end() || truss == trussDict.end()) return std::nullopt;
  return truss->second->getName(part->second);
}

void MultiPatchTruss::setName(MultiBody& body, const SynthPath& forPath, const std::string& name) const {
  if (forPath.empty()) return setName(body, name);
  auto part = body.find(forPath);
  auto truss = trussDict.find(forPath);
  if (part == body.end() || truss == trussDict.end()) return;
  truss->second->setName(part->second, name);
}

SynthPathMap<std::string> MultiPatchTruss::allNames(const MultiBody& body) const {
  SynthPathMap<std::string> out;
  if (auto name = getName(body)) out.emplace(SynthPath(), *name);
  for (const auto& path : trussPaths) {
    auto part = body.find(path);
    auto truss = trussDict.find(path);
    if (part == body.end() || truss == trussDict.end() || !truss->second->namePackIso()) continue;
    if (auto name = truss->second->getName(part->second)) out.emplace(path, *name);
  }
  return out;
}

std::vector<SynthPath> MultiPatchTruss::keysOf(const MultiBody* body) const {
  if (parmKeysFn) return parmKeysFn(body);
  std::vector<SynthPath> keys;
  for (const auto& [partPath, truss] : trussMap) {
    for (const auto& key : truss->keysOf(nullptr)) keys.push_back(partPath + key);
  }
  return keys;
}

MultiBody MultiPatchTruss::createEmptyBodyData() const {
  MultiBody body;
  for (const auto& [path, truss] : trussMap) body.try_emplace(path, truss->core.initBodyData);
  return body;
}

std::optional<std::vector<SynthPath>> MultiPatchTruss::subpaths(const SynthPath& path) const {
  auto parts = split(path);
  if (!parts) return std::nullopt;
  return std::vector<SynthPath>{parts->first, parts->second};
}

SynthPathInts MultiPatchTruss::randomize() const {
  SynthPathInts out;
  for (const auto& [path, truss] : trussMap) out.merge(truss->randomize().prefixed(path));
  return out;
}

bool MultiPatchTruss::drawsRandomValues() const {
  return std::any_of(trussMap.begin(), trussMap.end(), [](const auto& entry) { return entry.second->drawsRandomValues(); });
}

}  // namespace zv
