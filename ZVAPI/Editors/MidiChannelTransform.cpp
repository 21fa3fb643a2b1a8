/*
 * Works out what an editor derives from its current state: the MIDI channel of a path, the source
 * that run-time parameter descriptions follow, and the texts shown for bank slots. No state is
 * kept here; it comes in through the editor or through callbacks. bankNamesParm wraps the list
 * made by bankNameOptions, and slotInfo numbers slots the same way when no slot transform exists,
 * so a slot reads alike in both places.
 */
#include "ZVAPI/Editors/MidiChannelTransform.h"

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

// An empty map means the value is used unchanged; calling an empty std::function would throw.
int mapped(const MidiChannelTransform::Map& map, int v) { return map ? map(v) : v; }

}  // namespace

int MidiChannelTransform::evaluate(const AnySynthEditor& editor, int perfChannel) const {
  // For the Basic and Patch kinds a missing parameter counts as 0 before the map is applied, so a
  // map must cope with 0: one that adds 1 gives 1 for a missing parameter. Perf returns the
  // caller's channel without any map.
  return std::visit(Overloaded{
                        [&](const Basic& b) { return mapped(b.map, editor.parameter({sp::global}, {sp::channel}).value_or(0)); },
                        [&](const Patch& p) { return mapped(p.map, editor.parameter(p.patch, p.param).value_or(0)); },
                        [&](const Custom& c) {
                          std::unordered_map<EditorValueTransform, int> values;
                          for (const auto& v : c.values) {
                            const auto answer = editor.value(v);
                            // Points into answer, so the integer is copied into the map before
                            // answer goes out of scope. No answer and an answer that is a patch
                            // both give null here.
                            const int* n = answer ? std::get_if<int>(&*answer) : nullptr;
                            if (!n) throw SysexTrussError::incorrectSysexType("Bad transform to MCT!");
                            values.insert_or_assign(v, *n);
                          }
                          // Reached once all sources have given an integer, so the function can
                          // rely on finding each listed source in the map.
                          return c.fn(values);
                        },
                        [&](const E& e) { return mapped(e.map, e.value.call(&editor)); },
                        [&](const Perf&) { return perfChannel; },
                    },
                    kind);
}

SynthPath paramOutSource(const ParamOutTransform& transform, const std::function<bool(const SynthPath&)>& hasPatchState,
                         const std::function<bool(const SynthPath&)>& hasBankState) {
  // Only the path is chosen here; the transform's own function is not called. Both bank kinds are
  // checked against the bank states, and the path is returned as a copy.
  return std::visit(Overloaded{
                        [&](const ParamOutTransform::PatchOut& p) {
                          if (!hasPatchState(p.patch)) throw SysexTrussError::blockNotSet("No patch changes for path: " + p.patch.stringPath());
                          return p.patch;
                        },
                        [&](const ParamOutTransform::BankOut& b) {
                          if (!hasBankState(b.bank)) throw SysexTrussError::blockNotSet("No bank changes for path: " + b.bank.stringPath());
                          return b.bank;
                        },
                        [&](const ParamOutTransform::BankNames& b) {
                          if (!hasBankState(b.bank)) throw SysexTrussError::blockNotSet("No bank changes for path: " + b.bank.stringPath());
                          return b.bank;
                        },
                    },
                    transform.kind);
}

// The slot transform is borrowed for the duration of the call and may be null.
OptionMap bankNameOptions(const std::vector<std::string>& names, const std::function<std::string(int, const std::string&)>& nameBlock,
                          const MemSlot::Transform* slotTransform) {
  OptionMap options;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const int i = static_cast<int>(k);
    std::string text;
    // The name block takes precedence and supplies the whole text, so no number or slot text is
    // put in front of its result.
    if (nameBlock) {
      text = nameBlock(i, names[k]);
    } else if (slotTransform) {
      text = slotTransform->slot(i) + ": " + names[k];
    } else {
      // The key stays the 0-based location while the text counts from 1: the second name, "Bass",
      // is stored under 1 as "2: Bass".
      text = std::to_string(i + 1) + ": " + names[k];
    }
    options.emplace(i, std::move(text));
  }
  return options;
}

Parm bankNamesParm(const std::vector<std::string>& names, const std::function<std::string(int, const std::string&)>& nameBlock,
                   const MemSlot::Transform* slotTransform) {
  return Parm{.span = ParmSpan::options(bankNameOptions(names, nameBlock, slotTransform))};
}

std::pair<std::string, std::string> slotInfo(const MemSlot& slot, const SynthPathMap<MemSlot::Transform>& slotTransforms,
                                             const std::function<std::optional<std::string>(const SynthPath&, int)>& bankPatchName) {
  // The lookup is by the slot's bank path; the location matters only afterwards.
  auto it = slotTransforms.find(slot.path);
  if (it == slotTransforms.end()) {
    // A bank without slot names of its own numbers its slots from 1, as its name list does; a
    // path that holds no bank is no slot at all.
    auto name = bankPatchName ? bankPatchName(slot.path, slot.location) : std::nullopt;
    // Without a callback, or when it has no name to give, the slot counts as off. With a name,
    // location 4 reads "5".
    if (!name) return {"Off", "--"};
    return {std::to_string(slot.location + 1), std::move(*name)};
  }
  const auto& transform = it->second;
  // Made before the name is looked up, so the slot text is shown even where the name turns out to
  // be "?".
  std::string text = transform.slot(slot.location);
  // Preset names come from the transform itself, so the callback is not asked for them.
  if (const auto* preset = std::get_if<MemSlot::Transform::Preset>(&transform.kind)) {
    // The location comes from patch data and may lie outside the preset list.
    const bool inside = slot.location >= 0 && static_cast<std::size_t>(slot.location) < preset->names.size();
    return {std::move(text), inside ? preset->names[static_cast<std::size_t>(slot.location)] : "?"};
  }
  // Here a missing name gives "?" rather than "Off", because the slot transform already shows that
  // the path stands for slots.
  auto name = bankPatchName ? bankPatchName(slot.path, slot.location) : std::nullopt;
  return {std::move(text), name.value_or("?")};
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ParamOutTransform::ParamOutTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ParamOutTransform, ParamOutTransform, kind);

MidiChannelTransform::MidiChannelTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiChannelTransform, MidiChannelTransform, kind);

// The map may be empty, in which case evaluate returns the parameter as it is.
MidiChannelTransform MidiChannelTransform::basic(Map map) { return {Basic{std::move(map)}}; }

MidiChannelTransform MidiChannelTransform::patch(SynthPath patch, SynthPath param, Map map) {
  return {Patch{std::move(patch), std::move(param), std::move(map)}};
}

MidiChannelTransform MidiChannelTransform::custom(std::vector<EditorValueTransform> values,
                                                  std::function<int(const std::unordered_map<EditorValueTransform, int>&)> fn) {
  return {Custom{std::move(values), std::move(fn)}};
}

MidiChannelTransform MidiChannelTransform::e(EditorValueTransform value, Map map) { return {E{std::move(value), std::move(map)}}; }

// Carries no data: the channel is the argument that evaluate receives.
MidiChannelTransform MidiChannelTransform::perf() { return {Perf{}}; }

ParamOutTransform ParamOutTransform::patchOut(
    SynthPath patch, std::function<SynthPathMap<Parm>(const PatchChange&, const std::shared_ptr<AnySysexPatch>&)> fn) {
  return {PatchOut{std::move(patch), std::move(fn)}};
}

ParamOutTransform ParamOutTransform::bankOut(
    SynthPath bank, std::function<SynthPathMap<Parm>(const BankChange&, const std::shared_ptr<AnySysexPatchBank>&)> fn) {
  return {BankOut{std::move(bank), std::move(fn)}};
}

// An empty name block leaves the choice of text to bankNameOptions, which then uses the slot
// transform or the plain number.
ParamOutTransform ParamOutTransform::bankNames(SynthPath bank, SynthPath param,
                                               std::function<std::string(int, const std::string&)> nameBlock) {
  return {BankNames{std::move(bank), std::move(param), std::move(nameBlock)}};
}

}  // namespace zv
