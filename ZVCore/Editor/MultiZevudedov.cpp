#include "ZVCore/Editor/MultiZevudedov.h"

#include <utility>

#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVCore/Editor/OpenedZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"

namespace zv {

MultiZevudedov::MultiZevudedov(std::shared_ptr<const MultiSysexTruss> truss, Body bodyData, const std::optional<std::string>& name)
    : truss_(std::move(truss)), body_(std::move(bodyData)) {
  if (!truss_) fatal("MultiZevudedov: no truss");
  name_ = name.value_or(truss_->multiDefaultName());
}

MultiZevudedov MultiZevudedov::fromFileData(std::shared_ptr<const MultiSysexTruss> truss, const std::optional<Bytes>& fileData,
                                            const std::optional<std::string>& name) {
  if (!truss) fatal("MultiZevudedov: no truss");
  SysexBodyData body = fileData ? truss->parseAnyBodyData(*fileData) : truss->initSysexBodyData();
  auto* map = body.getMutable<Body>();
  if (!map) {
    throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss->bodyTypeName() + " but received " +
                                              body.typeName());
  }
  return MultiZevudedov(std::move(truss), std::move(*map), name);
}

void requireReferencePart(const AnyZevudedov& opened) {
  const auto* object = dynamic_cast<const MultiZevudedov*>(&opened);
  const auto* fullRef = object ? dynamic_cast<const FullRefTruss*>(object->truss().get()) : nullptr;
  if (fullRef && !object->body().count(fullRef->refPath)) {
    throw SysexTrussError::incorrectSysexType("No " + fullRef->refPath.stringPath() + " in the data of " + fullRef->displayId());
  }
}

void MultiZevudedov::setAnyBodyData(const SysexBodyData& body) {
  const auto* map = body.get<Body>();
  if (!map) {
    throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss_->bodyTypeName() + " but received " +
                                              body.typeName());
  }
  body_ = *map;
}

std::shared_ptr<const SysexTruss> MultiZevudedov::partTruss(const SynthPath& path) const {
  const auto parts = truss_->trussMapOfParts(body_);
  if (!parts) throw MultiPartError(MultiPartError::Kind::noPartList);
  for (const auto& [p, truss] : *parts) {
    if (p == path && truss) return truss;
  }
  throw MultiPartError(MultiPartError::Kind::noSuchPart);
}

void MultiZevudedov::setZevudedov(std::shared_ptr<AnyZevudedov> part, const SynthPath& path) {
  const auto truss = partTruss(path);
  if (!part) throw MultiPartError(MultiPartError::Kind::wrongBodyKind);
  SysexBodyData body = part->anyBodyData();
  if (!truss->isBodyDataType(body)) throw MultiPartError(MultiPartError::Kind::wrongBodyKind);
  body_.insert_or_assign(path, std::move(body));
}

std::shared_ptr<AnyZevudedov> MultiZevudedov::getZevudedov(const SynthPath& path) const {
  const auto truss = partTruss(path);
  const auto it = body_.find(path);
  if (it == body_.end()) throw MultiPartError(MultiPartError::Kind::missingBody);
  auto object = createZevudedov(truss, it->second, std::nullopt);
  nameIfUnnamed(*object, truss->defaultName().value_or("Patch"));
  return object;
}

std::shared_ptr<AnyZevudedov> MultiZevudedov::part(int index) const {
  const auto backup = std::dynamic_pointer_cast<const BackupTruss>(truss_);
  if (!backup) return nullptr;
  const auto& parts = backup->trussMap();
  if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return nullptr;
  const auto& [path, truss] = parts[static_cast<std::size_t>(index)];
  const auto it = body_.find(path);
  if (it == body_.end() || !truss) return nullptr;
  return createZevudedov(truss, it->second, std::nullopt);
}

std::optional<std::string> MultiZevudedov::name(const SynthPath& path, int index) const {
  const auto backup = std::dynamic_pointer_cast<const BackupTruss>(truss_);
  if (!backup) return std::nullopt;
  const auto found = backup->trussDict().find(path);
  if (found == backup->trussDict().end()) return std::nullopt;
  const auto bank = std::dynamic_pointer_cast<const BankTruss>(found->second);
  if (!bank) return std::nullopt;
  const auto it = body_.find(path);
  if (it == body_.end()) return std::nullopt;
  return bank->getName(it->second, index);
}

std::optional<MultiZevudedov::Body> MultiZevudedov::fullRefBodyData(const MemSlot& memSlot, const FullRefTruss& refTruss) const {
  std::shared_ptr<AnyZevudedov> object;
  try {
    object = getZevudedov(memSlot.path);
  } catch (...) {
    // A slot this object cannot read refers to nothing here.
    return std::nullopt;
  }
  const auto bank = std::dynamic_pointer_cast<AnySysexPatchBank>(object);
  if (!bank) return std::nullopt;
  if (memSlot.location < 0 || memSlot.location >= bank->patchCount()) return std::nullopt;
  const auto patch = bank->patch(memSlot.location);
  if (!patch) return std::nullopt;

  Body parts;
  for (const auto& [partPath, iso] : refTruss.isos) {
    if (!iso.memSlot) continue;
    const auto slot = iso.memSlot(patch->values(iso.paramPaths), memSlot);
    if (!slot) continue;
    const auto it = body_.find(slot->path);
    if (it == body_.end()) continue;
    const auto* bodies = it->second.get<SysexBodyData::Bank>();
    if (!bodies || slot->location < 0 || static_cast<std::size_t>(slot->location) >= bodies->size()) continue;
    parts.insert_or_assign(partPath, (*bodies)[static_cast<std::size_t>(slot->location)]);
  }
  // A part entry wins over the reference entry at the same path.
  parts.emplace(refTruss.refPath, patch->anyBodyData());
  return parts;
}

std::optional<std::vector<MultiZevudedov::Ref>> MultiZevudedov::refMap() const {
  const auto fullRef = std::dynamic_pointer_cast<const FullRefTruss>(truss_);
  if (!fullRef) return std::nullopt;
  const auto ref = body_.find(fullRef->refPath);
  if (ref == body_.end()) return std::nullopt;

  const auto single = std::dynamic_pointer_cast<const SinglePatchTruss>(fullRef->refTruss);
  const auto multi = std::dynamic_pointer_cast<const MultiPatchTruss>(fullRef->refTruss);
  const auto* singleBody = ref->second.get<SysexBodyData::Single>();
  const auto* multiBody = ref->second.get<SysexBodyData::Multi>();

  std::vector<Ref> out;
  for (const auto& [partPath, iso] : fullRef->isos) {
    const bool readsSingle = single && singleBody;
    if (!readsSingle && !(multi && multiBody)) throw SysexTrussError::incorrectSysexType("NuFullRef bad truss.");
    SynthPathInts values;
    for (const auto& path : iso.paramPaths) {
      const auto v = readsSingle ? single->getValue(*singleBody, path) : multi->getValue(*multiBody, path);
      if (v) values.set(path, *v);
    }
    if (!iso.memSlot) continue;
    if (auto slot = iso.memSlot(values, MemSlot::off())) out.push_back(Ref{std::move(*slot), partPath});
  }
  return out;
}

}  // namespace zv
