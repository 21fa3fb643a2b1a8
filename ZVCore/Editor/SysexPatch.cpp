#include "ZVCore/Editor/SysexPatch.h"

#include <utility>

namespace zv {

namespace {

void requireKind(const SysexTruss& truss, const SysexBodyData& body) {
  if (!truss.isBodyDataType(body)) {
    throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss.bodyTypeName() +
                                              " but received " + body.typeName());
  }
}

}  // namespace

SysexPatch::SysexPatch(std::shared_ptr<const PatchTruss> truss, SysexBodyData bodyData, const std::optional<std::string>& name)
    : truss_(std::move(truss)), body_(std::move(bodyData)) {
  if (!truss_) fatal("SysexPatch: no truss");
  requireKind(*truss_, body_);
  if (this->name().empty() && name) setName(*name);
}

SysexPatch SysexPatch::fromFileData(std::shared_ptr<const PatchTruss> truss, const std::optional<Bytes>& fileData,
                                    const std::optional<std::string>& name) {
  if (!truss) fatal("SysexPatch: no truss");
  if (!fileData) return SysexPatch(truss, truss->initSysexBodyData(), name);
  SysexPatch patch(truss, truss->parseAnyBodyData(*fileData));
  // The name given with data (its file's name) names a patch whose format keeps none; a name
  // field read blank is the patch's own, and stays blank in what is sent and written.
  if (name) nameIfUnnamed(patch, *name);
  return patch;
}

std::string SysexPatch::name() const {
  if (auto held = truss_->getName(body_)) return *held;
  return ownName_;
}

void SysexPatch::setName(const std::string& name) {
  ownName_ = name;
  truss_->setName(body_, name);
}

void SysexPatch::setAnyBodyData(const SysexBodyData& body) {
  requireKind(*truss_, body);
  body_ = body;
}

std::optional<int> SysexPatch::value(const SynthPath& path) const { return truss_->getValue(body_, path); }

void SysexPatch::setValue(const SynthPath& path, std::optional<int> value) {
  if (value) truss_->setValue(body_, path, *value);
}

SynthPathInts SysexPatch::values(const std::vector<SynthPath>& paths) const {
  SynthPathInts out;
  for (const auto& path : paths) {
    if (auto v = value(path)) out.set(path, *v);
  }
  return out;
}

SynthPathInts SysexPatch::allValues() const { return truss_->allValues(body_); }

void SysexPatch::randomize() {
  const SynthPathInts values = truss_->randomize();
  // A value at the top of the tree can decide where the others lie (a voice mode at the head
  // of the body): it goes in before them, and again in its turn.
  for (const auto& [path, v] : values) {
    if (path.size() == 1) truss_->setValue(body_, path, v);
  }
  for (const auto& [path, v] : values) truss_->setValue(body_, path, v);
  // A value deeper in the tree can decide how values before it are packed (an effect type that
  // says what its parameter bytes mean comes after them): with every value now in place, each
  // goes in once more and is packed as the patch it ends up in reads it.
  for (const auto& [path, v] : values) truss_->setValue(body_, path, v);
}

std::optional<std::string> SysexPatch::name(const SynthPath& forPath) const { return truss_->getName(body_, forPath); }

void SysexPatch::setName(const std::string& name, const SynthPath& forPath) {
  truss_->setName(body_, forPath, name);
  if (forPath.empty()) setName(name);
}

SynthPathMap<std::string> SysexPatch::allNames() const {
  auto names = truss_->allNames(body_);
  if (names.empty()) names.emplace(SynthPath(), name());
  return names;
}

}  // namespace zv
