// The "Tuning" page both models share: one octave of the table at a time, laid out as a
// keyboard, each key a note and an upward detune; its octave menu copies, pastes, initialises
// and randomises an octave, and spreads one octave's retuning over the whole keyboard.

#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Sablo::Proteus::Tuning::Controller {

using namespace zv;
using namespace zv::sp;

namespace {

using TuningItem = PatchControllerPanelItem;
using TuningBuilder = PatchControllerBuilder;
using TuningEffect = PatchControllerEffect;
using TuningChange = PatchControllerAttrChange;
using TuningChanges = PatchControllerAttrChanges;
using TuningConstraint = PatchControllerConstraint;
using TuningOpt = TuningConstraint::FormatOption;

constexpr int keysPerOctave = 12;
// Twelve keys of 64 steps each.
constexpr int octaveSpan = 768;
constexpr int stepsPerNote = 64;
// Key 127 is 12 × 10 + 7, so this octave holds only keys 0 to 7.
constexpr int topOctave = 10;

// The octave number is not needed: the paths are relative to the page's octave. Their order
// matches the values of equalOctave and randomOctave, key by key.
std::vector<SynthPath> octavePaths(int) {
  std::vector<SynthPath> out;
  for (int k = 0; k < keysPerOctave; ++k) out.push_back({note, i(k)});
  return out;
}

// Equal temperament puts key n at 64n: octave 2 starts at 1536, and its next key is 1600.
std::vector<int> equalOctave(int o) {
  std::vector<int> out;
  for (int k = 0; k < keysPerOctave; ++k) out.push_back(octaveSpan * o + stepsPerNote * k);
  return out;
}

std::vector<int> randomOctave(int o) {
  auto out = equalOctave(o);
  // Shifts each key by -63 to 63 steps, always less than a semitone from its equal pitch.
  for (auto& v : out) v += static_cast<int>(randomUniform(2 * (stepsPerNote - 1) + 1)) - (stepsPerNote - 1);
  return out;
}

// Each key keeps its note within the octave and its fine value; the octave becomes the page's.
SynthPathInts pasteIntoOctave(const SynthPathInts& pasted, const PatchControllerState& state, const PatchControllerControls&) {
  SynthPathInts out;
  for (const auto& [path, a] : pasted) {
    // The note within the octave. A pasted 1637 is note 25 in octave 2, so b is 25 - 24 = 1 with a
    // fine value of 37; on octave 5 it becomes 64 × 61 + 37 = 3941.
    const int b = a / stepsPerNote - keysPerOctave * (a / octaveSpan);
    out.set(path, stepsPerNote * (b + keysPerOctave * state.index) + a % stepsPerNote);
  }
  return out;
}

// Repeats the copied octave over all 128 keys, each copy moved to its own octave.
TuningChanges pasteToAllOctaves(const SynthPathInts& pasted, const PatchControllerState&, const PatchControllerControls&) {
  SynthPathInts values;
  for (int n = 0; n < keyCount; ++n) {
    // The remainder drops the octave the value came from: 1637 leaves 101, and key 13 gets 768 +
    // 101 = 869. A key missing from the copied values counts as 0, the octave's lowest pitch.
    const int v = pasted[SynthPath{note, i(n % keysPerOctave)}].value_or(0) % octaveSpan;
    values.set(keyPath(n), octaveSpan * (n / keysPerOctave) + v);
  }
  // keyPath already names the octave, so the change must bypass the page's own octave prefix.
  return {TuningChange::unprefixedPatchChange(PatchChange::paramsChange(std::move(values)))};
}

// Either knob stores the pair as the key's one value.
TuningChanges storeKey(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto shown = [&](const SynthPath& id) {
    const auto it = controls.find(id);
    return it == controls.end() ? 0 : it->second;
  };
  // The empty path is the key itself, which the page's prefix already names. Both knobs are read
  // whichever one moved, since they share one value: note 60 with detune 32 is stored as 3872.
  return {TuningChange::paramsChange(SynthPathInts{{SynthPath{}, stepsPerNote * shown({note}) + shown({detune})}})};
}

// The key page works at octave/o/note/k: its label names key 12o + k.
TuningChanges keyLabel(const PatchControllerState& state, const PatchControllerControls&) {
  // The octave number is read third from the end of the path and the key last, so a shorter path
  // gets no label.
  if (!state.prefix || state.prefix->size() < 4) return {};
  const auto& prefix = *state.prefix;
  const auto o = prefix.i(static_cast<std::ptrdiff_t>(prefix.size()) - 3);
  if (!o) return {};
  const float key = static_cast<float>(keysPerOctave * *o + prefix.endex());
  return {TuningChange::setCtrlLabel({note}, Voice::noteIso().forward(key) + " →")};
}

// An empty panel that only takes up width; the layout rows refer to it by its id.
TuningBuilder spacer(const std::string& id) { return TuningBuilder::panel(id, {}, std::nullopt, false, {{}}); }

}  // namespace

// One key of the keyboard. Its two knobs have no parameter of their own: storeKey joins them into
// the key's value, and the patch change effect splits that value again, so the two must stay
// inverse.
PatchController keyController() {
  TuningEffect label = TuningEffect::indexChange(TuningEffect::ChangeFn(keyLabel));
  return PatchController::patch(
      PatchControllerPrefix::index({note}), std::nullopt, std::nullopt,
      {TuningBuilder::grid(
          std::nullopt, std::nullopt, false,
          {{TuningItem::knob("Note", std::nullopt, SynthPath{note}), TuningItem::knob("Detune", std::nullopt, SynthPath{detune})}})},
      {
          TuningEffect::setup({TuningChange::configCtrl({note}, PatchControllerConfigParam::span(ParmSpan::isoS(Voice::noteIso(), 127))),
                               TuningChange::configCtrl({detune}, PatchControllerConfigParam::span(ParmSpan::max(stepsPerNote - 1)))}),
          TuningEffect::controlChange(SynthPath{note}, TuningEffect::ChangeFn(storeKey)),
          TuningEffect::controlChange(SynthPath{detune}, TuningEffect::ChangeFn(storeKey)),
          TuningEffect::patchChange(
              SynthPath{}, TuningEffect::ValueFn([](int a) -> TuningChanges {
                // The reverse of storeKey: 3872 shows as note 60 and detune 32.
                return {TuningChange::setValue({note}, a / stepsPerNote), TuningChange::setValue({detune}, a % stepsPerNote)};
              })),
          std::move(label),
      });
}

// The page sets octave/o and each child key adds note/k, which makes the four-part path keyLabel
// relies on. The switch labels run two below the index: octave index 5 is shown as "3".
PatchController controller() {
  std::vector<TuningEffect::MenuItem> extra{TuningEffect::MenuItem::custom("Paste to All Octaves", pasteToAllOctaves)};
  // Each key weighs 2, so both key rows add up to 14: seven lower keys, or five upper keys with
  // spacers of 1, 2 and 1. The single-weight spacer at the left shifts the upper keys by half a
  // key, as on a piano.
  const auto key = [](int k) { return LayoutKeyWeight{"key" + std::to_string(k), 2}; };
  const std::vector<TuningOpt> topAndBottom{TuningOpt::alignAllTop, TuningOpt::alignAllBottom};
  return PatchController::patch(
      PatchControllerPrefix::index({octave}), std::nullopt, std::nullopt,
      {
          TuningBuilder::switcher("Octave", {"-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8"}, std::nullopt, 1),
          TuningBuilder::button("Octave", 1),
          TuningBuilder::children(keysPerOctave, "key", 1, false, keyController()),
          spacer("space0"),
          spacer("space1"),
          spacer("space2"),
      },
      {
          TuningEffect::editMenu(SynthPath{button}, octavePaths, "ProteusOctave", equalOctave, randomOctave, pasteIntoOctave,
                                 std::move(extra)),
          // The top octave ends at key 127, G8: the last four keys have no table entry.
          TuningEffect::indexChange(TuningEffect::IndexFn([](int o) -> TuningChanges {
            TuningChanges out;
            // The change is sent for every octave, with false below the top one, so the four keys
            // come back when the user leaves it.
            for (int k = 8; k < keysPerOctave; ++k) out.push_back(TuningChange::hidePanel(o == topOctave, "key" + std::to_string(k)));
            return out;
          })),
      },
      {
          TuningConstraint::row({{"switch", 14}, {"button", 2}}, topAndBottom),
          TuningConstraint::row({{"space0", 1}, key(1), key(3), {"space1", 2}, key(6), key(8), key(10), {"space2", 1}}, topAndBottom),
          TuningConstraint::row({key(0), key(2), key(4), key(5), key(7), key(9), key(11)}, topAndBottom),
          TuningConstraint::col({{"switch", 1}, {"space0", 1}, {"key0", 1}}, {TuningOpt::alignAllLeading}),
      });
}

}  // namespace Sablo::Proteus::Tuning::Controller
