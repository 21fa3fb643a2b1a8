#include "ZVAPI/Trusses/PatchChange.h"

#include <algorithm>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

PatchChange PatchChange::params(const std::vector<SynthPath>& paths, const std::vector<int>& values) {
  SynthPathInts tree;
  const std::size_t n = std::min(paths.size(), values.size());
  for (std::size_t k = 0; k < n; ++k) tree.set(paths[k], values[k]);
  return paramsChange(std::move(tree));
}

PatchChange PatchChange::filtered(const std::optional<SynthPath>& prefix) const {
  return std::visit(Overloaded{
                        [&](const Replace& r) {
                          SynthPathInts all = r.patch ? r.patch->allValues() : SynthPathInts{};
                          return paramsChange(all.filtered(prefix));
                        },
                        [&](const ParamsChange& p) { return prefix ? paramsChange(p.values.filtered(prefix)) : *this; },
                        [&](const NameChange& n) {
                          if (!prefix) return *this;
                          if (!n.path.starts(*prefix)) return noop();
                          return nameChange(n.path.subpath(static_cast<std::ptrdiff_t>(prefix->size())), n.name);
                        },
                        [&](const auto&) { return *this; },
                    },
                    kind);
}

PatchChange PatchChange::prefixed(const std::optional<SynthPath>& prefix) const {
  return std::visit(Overloaded{
                        [&](const Replace& r) {
                          SynthPathInts all = r.patch ? r.patch->allValues() : SynthPathInts{};
                          return paramsChange(all.prefixed(prefix));
                        },
                        [&](const ParamsChange& p) { return prefix ? paramsChange(p.values.prefixed(*prefix)) : *this; },
                        [&](const NameChange& n) { return prefix ? nameChange(*prefix + n.path, n.name) : *this; },
                        [&](const auto&) { return *this; },
                    },
                    kind);
}

std::optional<int> PatchChange::value(const SynthPath& path) const {
  if (const auto* r = get<Replace>()) return r->patch ? r->patch->value(path) : std::nullopt;
  if (const auto* p = get<ParamsChange>()) return p->values[path];
  return std::nullopt;
}

PatchChange PatchChange::updated(const PatchChange& later) const {
  const auto* mine = get<ParamsChange>();
  const auto* theirs = later.get<ParamsChange>();
  if (!mine || !theirs) return *this;
  return paramsChange(mine->values << theirs->values);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

MultiSysexChange::MultiSysexChange(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MultiSysexChange, MultiSysexChange, kind);

BankChange::BankChange(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(BankChange, BankChange, kind);

PatchChange::PatchChange(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchChange, PatchChange, kind);

PatchChange PatchChange::replace(std::shared_ptr<AnySysexPatch> patch, std::uint64_t job) { return {Replace{std::move(patch), job}}; }

PatchChange PatchChange::nameChange(SynthPath path, std::string name) { return {NameChange{std::move(path), std::move(name)}}; }

PatchChange PatchChange::paramsChange(SynthPathInts values) { return {ParamsChange{std::move(values)}}; }

PatchChange PatchChange::paramsChange(const SynthPathMap<int>& values) { return paramsChange(SynthPathInts(values)); }

PatchChange PatchChange::noop() { return {Noop{}}; }

PatchChange PatchChange::push(std::uint64_t job) { return {Push{job}}; }

std::pair<PatchChange, std::shared_ptr<AnySysexPatch>> PatchChange::replacing(std::shared_ptr<AnySysexPatch> patch) {
  return {replace(patch), patch};
}

BankChange BankChange::replace(std::shared_ptr<AnySysexPatchBank> bank, std::uint64_t job) { return {Replace{std::move(bank), job}}; }

BankChange BankChange::patchChange(std::map<int, std::shared_ptr<AnySysexPatch>> patches, std::uint64_t job) {
  return {PatchChanges{std::move(patches), job}};
}

BankChange BankChange::patchSwap(int a, int b) { return {PatchSwap{a, b}}; }

BankChange BankChange::nameChange(std::string name) { return {NameChange{std::move(name)}}; }

BankChange BankChange::noop() { return {Noop{}}; }

BankChange BankChange::push(std::uint64_t job) { return {Push{job}}; }

std::pair<BankChange, std::shared_ptr<AnySysexPatchBank>> BankChange::replacing(std::shared_ptr<AnySysexPatchBank> bank) {
  return {replace(bank), bank};
}

MultiSysexChange MultiSysexChange::replace(std::shared_ptr<AnyMultiZevudedov> object, std::uint64_t job) {
  return {Replace{std::move(object), job}};
}

MultiSysexChange MultiSysexChange::patch(SynthPath path, PatchChange change) { return {Patch{std::move(path), std::move(change)}}; }

MultiSysexChange MultiSysexChange::bank(SynthPath path, BankChange change) { return {Bank{std::move(path), std::move(change)}}; }

MultiSysexChange MultiSysexChange::patchSwap(SynthPath a, SynthPath b) { return {PatchSwap{std::move(a), std::move(b)}}; }

MultiSysexChange MultiSysexChange::nameChange(std::string name) { return {NameChange{std::move(name)}}; }

MultiSysexChange MultiSysexChange::noop() { return {Noop{}}; }

MultiSysexChange MultiSysexChange::push(std::uint64_t job) { return {Push{job}}; }

std::pair<MultiSysexChange, std::shared_ptr<AnyMultiZevudedov>> MultiSysexChange::replacing(std::shared_ptr<AnyMultiZevudedov> object) {
  return {replace(object), object};
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

namespace {

template <class C>
std::uint64_t jobOf(const C& change) {
  if (const auto* replace = change.template get<typename C::Replace>()) return replace->job;
  if (const auto* push = change.template get<typename C::Push>()) return push->job;
  return 0;
}

}  // namespace

std::uint64_t PatchChange::sendJob() const { return jobOf(*this); }

std::uint64_t BankChange::sendJob() const {
  if (const auto* slots = get<PatchChanges>()) return slots->job;
  return jobOf(*this);
}

std::uint64_t MultiSysexChange::sendJob() const { return jobOf(*this); }

bool PatchChange::operator==(const PatchChange&) const = default;

bool BankChange::operator==(const BankChange&) const = default;

bool MultiSysexChange::operator==(const MultiSysexChange&) const = default;

}  // namespace zv
