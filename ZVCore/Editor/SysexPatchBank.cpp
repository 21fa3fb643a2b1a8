/*
 * Holds a bank's patch bodies in a list indexed by slot, and wraps a copy of a body into a patch
 * when one is asked for. Bodies come in through the constructor, as a whole replacement or one
 * slot at a time, and each way in checks them against the bank truss's patch truss, so the list
 * stays of one kind. The whole-list ways throw on a wrong kind, while the single-slot calls leave
 * the bank as it was. Slots are tested against the present length of the list, which a replacement
 * may change.
 */
#include "ZVCore/Editor/SysexPatchBank.h"

#include <utility>

#include "ZVAPI/Midi/SysexParser.h"

namespace zv {

namespace {

// Dereferences the patch truss without a test, so callers must have made sure that there is one.
// An empty list passes.
void requireKind(const BankTruss& truss, const SysexPatchBank::Bodies& bodies) {
  const auto patchTruss = truss.anyPatchTruss();
  for (const auto& body : bodies) {
    if (!patchTruss->isBodyDataType(body)) {
      throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss.bodyTypeName() +
                                                " but received a slot of " + body.typeName());
    }
  }
}

}  // namespace

std::string defaultSlotName(const BankTruss& truss, int location) {
  const auto patchTruss = truss.anyPatchTruss();
  return (patchTruss ? patchTruss->defaultName().value_or("Patch") : std::string("Patch")) + " " + std::to_string(location + 1);
}

std::string slotPatchName(const std::string& name, int index, const std::optional<std::string>& defaultName,
                          const MemSlot::Transform& transform) {
  const std::string word = defaultName.value_or("Patch");
  // A name counts as a default only if it carries this slot's own number. With index 2, no default
  // name and a transform that gives "A2", "Patch 3" becomes "Patch A2", while "Patch 4" is kept.
  if (!name.empty() && name != word + " " + std::to_string(index + 1)) return name;
  return word + " " + transform.slot(index);
}

SysexPatchBank::SysexPatchBank(std::shared_ptr<const BankTruss> truss, Bodies bodyData, const std::optional<std::string>& name)
    : truss_(std::move(truss)), name_(name.value_or("Untitled")), bodies_(std::move(bodyData)) {
  if (!truss_ || !truss_->anyPatchTruss()) fatal("SysexPatchBank: no bank or patch truss");
  requireKind(*truss_, bodies_);
}

SysexPatchBank SysexPatchBank::fromFileData(std::shared_ptr<const BankTruss> truss, const std::optional<Bytes>& fileData,
                                            const std::optional<std::string>& name) {
  if (!truss || !truss->anyPatchTruss()) fatal("SysexPatchBank: no bank or patch truss");
  const SysexBodyData parsed = fileData ? truss->fromMidi(SysexParser::midiMessages(*fileData)) : truss->initSysexBodyData();
  const auto* list = parsed.get<Bodies>();
  if (!list) {
    throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss->bodyTypeName() +
                                              " but received " + parsed.typeName());
  }
  Bodies bodies = *list;
  const auto count = static_cast<std::size_t>(std::max(truss->patchCount(), 0));
  // With a patchCount of 4, two parsed bodies get two initial ones after them, and six stay six.
  if (bodies.size() < count) bodies.resize(count, truss->anyPatchTruss()->initSysexBodyData());
  return SysexPatchBank(std::move(truss), std::move(bodies), name);
}

void SysexPatchBank::setAnyBodyData(const SysexBodyData& body) {
  const auto* list = body.get<Bodies>();
  if (!list) {
    throw SysexTrussError::incorrectSysexType("Bad bodyData type passed. Expected " + truss_->bodyTypeName() +
                                              " but received " + body.typeName());
  }
  // Checked before the assignment, so a refused list leaves the old bodies in place. An accepted
  // one is not filled up to patchCount.
  requireKind(*truss_, *list);
  bodies_ = *list;
}

std::optional<SysexPatch> SysexPatchBank::slotPatch(int location) const {
  if (!holds(location)) return std::nullopt;
  SysexPatch p(truss_->anyPatchTruss(), bodies_[static_cast<std::size_t>(location)]);
  nameIfUnnamed(p, defaultSlotName(*truss_, location));
  return p;
}

std::shared_ptr<AnySysexPatch> SysexPatchBank::patch(int location) const {
  auto p = slotPatch(location);
  if (!p) return nullptr;
  return std::make_shared<SysexPatch>(std::move(*p));
}

void SysexPatchBank::setPatch(int location, std::shared_ptr<AnySysexPatch> patch) {
  if (!patch || !holds(location)) return;
  SysexBodyData body = patch->anyBodyData();
  if (!truss_->anyPatchTruss()->isBodyDataType(body)) return;
  bodies_[static_cast<std::size_t>(location)] = std::move(body);
}

void SysexPatchBank::swap(int a, int b) {
  if (!holds(a) || !holds(b)) return;
  std::swap(bodies_[static_cast<std::size_t>(a)], bodies_[static_cast<std::size_t>(b)]);
}

}  // namespace zv
