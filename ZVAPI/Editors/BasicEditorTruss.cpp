#include "ZVAPI/Editors/BasicEditorTruss.h"

#include <algorithm>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

namespace {

/// The path whose fetch brings a part of a multi-part object. A backup that a setting of the
/// instrument chooses (a memory mode) holds its parts as of that setting, whatever the setting
/// is now, as the document keeps them: a part whose path follows the same setting is asked for
/// at the path that the backup's own value gives. Any other part is asked for as the editor
/// maps it.
std::optional<SynthPath> partFetchPath(const EditorTruss& truss, const SynthPath& composite, const SynthPath& part,
                                       const AnySynthEditor& editor) {
  const auto partTransform = truss.pathTransforms().find(part);
  if (partTransform == truss.pathTransforms().end() || !partTransform->second.patchParam.fn) return editor.map(part);
  const auto& rule = partTransform->second.patchParam;
  const auto selector = truss.selectorOf(composite);
  if (!selector || rule.patch != selector->patch || rule.param != selector->param) return editor.map(part);
  return rule.fn(selector->value);
}

/// A part whose path follows a patch that the same fetch asks for before it (a performance's
/// part plays a voice or a rhythm set by the performance's value): asked as the editor stands,
/// it would be asked as the kind the editor's patch gives it, not the kind the fetched one
/// does. Its options are every path it may lead to, each with that path's steps and truss.
std::optional<RxMidi::ToldPart> toldPart(const EditorTruss& truss, const SynthPath& composite, const std::vector<SynthPath>& parts,
                                         std::size_t k, const AnySynthEditor& editor) {
  const auto transform = truss.pathTransforms().find(parts[k]);
  if (transform == truss.pathTransforms().end() || !transform->second.patchParam.fn) return std::nullopt;
  const auto& rule = transform->second.patchParam;
  const bool fetchedBefore = std::any_of(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(k), [&](const SynthPath& earlier) {
    return partFetchPath(truss, composite, earlier, editor) == rule.patch;
  });
  if (!fetchedBefore) return std::nullopt;
  const auto source = truss.sysexMap().find(rule.patch);
  const auto* patchTruss = source == truss.sysexMap().end() ? nullptr : dynamic_cast<const PatchTruss*>(source->second.get());
  const Parm* parm = patchTruss ? patchTruss->parm(rule.param) : nullptr;
  if (!parm) return std::nullopt;
  std::vector<SynthPath> leads;
  const auto range = parm->span.range();
  for (int value = range.lo; value <= range.hi; ++value) {
    const auto lead = rule.fn(value);
    if (lead && std::find(leads.begin(), leads.end(), *lead) == leads.end()) leads.push_back(*lead);
  }
  RxMidi::ToldPart told{.part = k, .options = {}};
  for (const auto& lead : leads) {
    const auto leadTruss = truss.sysexMap().find(lead);
    if (leadTruss == truss.sysexMap().end()) continue;
    // The data names a part's kind by the truss that reads it: two places read alike cannot be
    // told apart by it.
    for (const auto& [other, steps] : told.options) {
      if (other == leadTruss->second || (other && leadTruss->second && other->displayId() == leadTruss->second->displayId()))
        return std::nullopt;
    }
    auto steps = truss.fetchSteps(lead, editor).value_or(FetchSteps{});
    if (auto wait = waitStep(truss.compositeFetchWaitInterval())) steps.push_back(*wait);
    told.options.emplace_back(leadTruss->second, std::move(steps));
  }
  if (told.options.size() < 2) return std::nullopt;
  return told;
}

}  // namespace

std::optional<EditorTruss::PathSelector> EditorTruss::selectorOf(const SynthPath& composite) const {
  for (const auto& [from, transform] : pathTransforms()) {
    const auto& rule = transform.patchParam;
    if (!rule.fn) continue;
    const auto source = sysexMap().find(rule.patch);
    const auto* truss = source == sysexMap().end() ? nullptr : dynamic_cast<const PatchTruss*>(source->second.get());
    const Parm* parm = truss ? truss->parm(rule.param) : nullptr;
    if (!parm) continue;
    const auto range = parm->span.range();
    for (int value = range.lo; value <= range.hi; ++value) {
      if (rule.fn(value) == composite) return PathSelector{rule.patch, rule.param, value};
    }
  }
  return std::nullopt;
}

EditorTrussCore::EditorTrussCore(std::string displayId, const TrussList& trusses) : displayId_(std::move(displayId)) {
  for (const auto& [path, truss] : trusses) {
    trussMap_.insert_or_assign(path, truss);
    if (auto multi = std::dynamic_pointer_cast<const MultiSysexTruss>(truss)) {
      compositeMap_.insert_or_assign(path, multi);
    } else {
      sysexMap_.insert_or_assign(path, truss);
    }
  }
  // In the order the description lists them, which is the order an editor shows and keeps them.
  for (const auto& [path, truss] : trusses) {
    if (sysexMap_.count(path) && std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
  }
}

std::vector<std::shared_ptr<const FullRefTruss>> EditorTruss::refTrusses() const {
  std::vector<std::shared_ptr<const FullRefTruss>> out;
  for (const auto& [path, truss] : core().trussMap()) {
    if (auto ref = std::dynamic_pointer_cast<const FullRefTruss>(truss)) out.push_back(ref);
  }
  return out;
}

std::shared_ptr<const FullRefTruss> EditorTruss::refTruss(const PatchTruss& basedOn) const {
  for (const auto& ref : refTrusses()) {
    if (ref->refTruss && ref->refTruss->displayId() == basedOn.displayId()) return ref;
  }
  return nullptr;
}

std::optional<FetchSteps> EditorTruss::fetchSteps(const SynthPath& path, const AnySynthEditor& editor) const {
  auto it = fetchTransforms().find(path);
  if (it == fetchTransforms().end()) return std::nullopt;
  return zv::fetchSteps(it->second, editor, path);
}

std::optional<RxMidi::Command> EditorTruss::fetchCommand(const SynthPath& path, const AnySynthEditor& editor) const {
  const auto mapped = editor.map(path);
  if (!mapped) return std::nullopt;
  const auto truss = editor.truss(*mapped);
  if (!truss) return std::nullopt;
  if (auto composite = std::dynamic_pointer_cast<const MultiSysexTruss>(truss)) {
    std::vector<std::pair<SynthPath, FetchSteps>> parts;
    std::vector<RxMidi::ToldPart> told;
    const auto& partPaths = composite->trussPaths();
    // Only a full object's parts follow what it holds: a backup's are fixed.
    const bool followsItsData = std::dynamic_pointer_cast<const FullRefTruss>(composite) != nullptr;
    for (std::size_t k = 0; k < partPaths.size(); ++k) {
      FetchSteps steps;
      if (const auto partMapped = partFetchPath(*this, *mapped, partPaths[k], editor))
        steps = fetchSteps(*partMapped, editor).value_or(FetchSteps{});
      if (auto wait = waitStep(compositeFetchWaitInterval())) steps.push_back(*wait);
      parts.emplace_back(partPaths[k], std::move(steps));
      if (!followsItsData) continue;
      if (auto part = toldPart(*this, *mapped, partPaths, k, editor)) told.push_back(std::move(*part));
    }
    return RxMidi::Command::compositeFetch(std::move(parts), *mapped, composite, std::move(told));
  }
  auto steps = fetchSteps(*mapped, editor);
  if (!steps) return std::nullopt;
  return RxMidi::Command::nufetch(std::move(*steps), *mapped, truss);
}

int EditorTruss::channel(const SynthPath& path, const AnySynthEditor& editor, int perfChannel) const {
  auto it = midiChannels().find(path);
  if (it == midiChannels().end()) return 0;
  return it->second.evaluate(editor, perfChannel);
}

}  // namespace zv
