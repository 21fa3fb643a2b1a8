// The generic effect-parameter knobs of the XV effect panels and what a type change does to them.

#include "Velkor/XV/XVFxPages.h"

#include "Velkor/XV/XVFX.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

// Gives `param/n`, which serves as both the control id of a knob and the path of its stored value
// below the page prefix. Building the knobs, binding them to the patch and reconfiguring them on a
// type change all go through this path, so a change of its form must reach all three alike.
SynthPath slot(int n) { return {param, i(n)}; }

using Controller = PatchController;
using Item = PatchControllerPanelItem;

/// The chorus and reverb pages: a type row, a row of slots, dimmed whole while the type is Off.
PatchController chorusReverbController(SynthPathItem block, std::vector<Item> typeRow, int count,
                                       const FXParams& (*paramsFor)(int)) {
  // `count` sets how many knobs exist, how many slots a type change rewrites and how many are
  // bound. The three must agree, since a change for slot n addresses a control that has to be on
  // the page.
  std::vector<Item> slots;
  for (int n = 0; n < count; ++n) slots.push_back(xvFXParamKnob(n));
  PatchControllerEffects effects{
      PatchControllerEffect::dimsOn(SynthPath{type}, std::optional<std::string>()),
      PatchControllerEffect::patchChange(std::vector<SynthPath>{{type}},
                                         [paramsFor, count](const SynthPathInts& values, const PatchControllerState& state,
                                                            const PatchControllerControls&) {
                                           // The lambda keeps `paramsFor` and `count` by value
                                           // because it runs on later type changes, after this
                                           // function has returned.
                                           return xvFXParamConfigChanges(values, state, paramsFor, count);
                                         }),
  };
  for (int n = 0; n < count; ++n) {
    for (auto& effect : xvFXParamBindings(n)) effects.push_back(std::move(effect));
  }
  // The fixed prefix makes `type` and `param/n` relative to the block, so the same effects serve
  // `chorus` and `reverb`.
  return Controller::patch(PatchControllerPrefix::fixed({block}), 3, 3,
                           {PatchControllerBuilder::panel("type", {}, std::nullopt, false, {std::move(typeRow)}),
                            PatchControllerBuilder::panel("param", {}, std::nullopt, false, {std::move(slots)})},
                           std::move(effects), {PatchControllerConstraint::simpleGrid({{{"type", 5}, {"param", 12}}})});
}

// The result is a reference, so the fallback has to be a static empty map that outlives the call.
// An empty map makes xvFXParamChanges hide each slot, which is how an unlisted type ends up with
// no knobs.
const FXParams& mfxTypeParams(int type) {
  static const FXParams none;
  const FX* fx = FX::lookup(type);
  return fx ? fx->params : none;
}

/// What a control block may address under a type; a type no table has offers only "Off".
ParmSpan mfxDestSpan(int type) {
  const FX* fx = FX::lookup(type);
  return ParmSpan::options(fx ? fx->destOptions : OptionMap{{0, "Off"}});
}

/// One of the four control blocks at `ctrl/n`: a source, a depth and a destination menu that
/// lists what the multi-effect type at `typePath` (a full path) lets a controller move.
PatchController mfxCtrlController(SynthPath typePath) {
  // The Dest menu is declared with an id but no path, so its two bindings to `assign` are listed
  // here by hand. The type is watched by full path because this controller's own paths lie under
  // `ctrl/n`, where a relative `type` would not reach the multi-effect's type.
  PatchControllerEffects effects{
      PatchControllerEffect::indexChange(PatchControllerEffect::IndexFn([](int n) -> PatchControllerAttrChanges {
        // One definition serves all four blocks, so the label has to come from the index: block 0
        // shows "Dest 1", block 3 "Dest 4".
        return {PatchControllerAttrChange::setCtrlLabel(SynthPath{assign}, "Dest " + std::to_string(n + 1))};
      })),
      PatchControllerEffect::basicPatchChange(SynthPath{assign}),
      PatchControllerEffect::basicControlChange(SynthPath{assign}),
      PatchControllerEffect::dimsOn(SynthPath{assign}, std::optional<std::string>()),
      PatchControllerEffect::patchChangeFullPath(std::move(typePath), PatchControllerEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
        // Only the menu's options are replaced here; the stored `assign` value is left as it is
        // when the type changes.
        return {PatchControllerAttrChange::configCtrl(SynthPath{assign}, PatchControllerConfigParam::span(mfxDestSpan(v)))};
      })),
  };
  return Controller::index(SynthPath{ctrl}, SynthPath{src}, [](int n) { return "Src " + std::to_string(n + 1); }, std::nullopt,
                           std::nullopt,
                           {PatchControllerBuilder::grid(std::nullopt, 2, false,
                                                         {{Item::select("Src", SynthPath{src}), Item::knob("Amt", SynthPath{amt}),
                                                           Item::select("Dest", std::nullopt, SynthPath{assign})}})},
                           std::move(effects));
}

// A page without an index passes a negative number and falls to the default, giving the title "MFX
// Type"; index 1 gives "MFX B".
std::string mfxTypeLetter(int index) {
  switch (index) {
    case 0: return "A";
    case 1: return "B";
    case 2: return "C";
    default: return "Type";
  }
}

}  // namespace

PatchControllerPanelItem xvFXParamKnob(int n) { return PatchControllerPanelItem::knob("?", std::nullopt, slot(n)); }

// The knob carries no path of its own, so without this pair it would neither follow the patch nor
// write to it.
std::vector<PatchControllerEffect> xvFXParamBindings(int n) {
  return {PatchControllerEffect::basicPatchChange(slot(n)), PatchControllerEffect::basicControlChange(slot(n))};
}

PatchControllerAttrChanges xvFXParamChanges(int n, const FXParams& params, const PatchControllerState& state) {
  const auto found = params.find(n);
  // An unused slot gets the hide change alone; its old range, value and label stay until a type
  // that uses the slot sets them again.
  if (found == params.end()) return {PatchControllerAttrChange::hideItem(true, slot(n))};
  // The span comes before the value so that the value is set on a knob that already has the new
  // type's range. A slot with no stored value is set to 0.
  return {
      PatchControllerAttrChange::configCtrl(slot(n), PatchControllerConfigParam::span(found->second.span)),
      PatchControllerAttrChange::setValue(slot(n), state.prefixedValue(slot(n)).value_or(0)),
      PatchControllerAttrChange::setCtrlLabel(slot(n), found->second.label),
      PatchControllerAttrChange::dimItem(false, slot(n)),
  };
}

PatchControllerAttrChanges xvFXParamConfigChanges(const SynthPathInts& values, const PatchControllerState& state,
                                                  const std::function<const FXParams&(int)>& paramsFor, int count) {
  // A type no table has (a file or a device may hold any byte) maps to no slots at all.
  const FXParams& params = paramsFor(values[{type}].value_or(0));
  PatchControllerAttrChanges out;
  // Each slot yields at least one change, so none keeps the look of the previous type. With a map
  // holding slots 0 and 2 and a count of 3, slots 0 and 2 give four changes each and slot 1 a
  // single hide, nine in all.
  for (int n = 0; n < count; ++n) {
    for (auto& change : xvFXParamChanges(n, params, state)) out.push_back(std::move(change));
  }
  return out;
}

PatchController xvMFXController(int index, const CtrlConfig& config) {
  // Index -1 gives `fx` and index 2 gives `fx/2`. The prefix is also handed to the control blocks,
  // which need the full path of the type.
  const SynthPath prefix = index < 0 ? SynthPath{fx} : SynthPath{fx, i(index)};

  std::vector<Item> lowSlots;
  std::vector<Item> highSlots;
  // The second row continues the numbering at 16, so ids stay equal to the slot numbers in the
  // type's map.
  for (int n = 0; n < 16; ++n) lowSlots.push_back(xvFXParamKnob(n));
  for (int n = 16; n < 32; ++n) highSlots.push_back(xvFXParamKnob(n));

  PatchControllerBuilders builders{
      PatchControllerBuilder::children(4, "ctrl", std::nullopt, false, mfxCtrlController(prefix + SynthPath{type})),
      PatchControllerBuilder::panel("type", {}, 2, false,
                                    {{Item::select("MFX " + mfxTypeLetter(index), std::nullopt, SynthPath{type}),
                                      Item::switsch("Output", SynthPath{out})},
                                     {Item::knob("Dry", SynthPath{dry}), Item::knob("Chorus", SynthPath{chorus}),
                                      Item::knob("Reverb", SynthPath{reverb})}}),
      PatchControllerBuilder::panel("param", {}, 2, false, {std::move(lowSlots), std::move(highSlots)}),
      PatchControllerBuilder::button("MFX", 2),
  };

  // Without an effect truss the edit menu is built with an empty list of paths.
  std::vector<SynthPath> copied = config.fxTruss ? config.fxTruss->allParmKeys() : std::vector<SynthPath>{};
  PatchControllerEffects effects{
      PatchControllerEffect::patchChange(std::vector<SynthPath>{{type}},
                                         [](const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
                                           // The 32 here has to match the two rows of 16 knobs
                                           // above and the binding loop below.
                                           return xvFXParamConfigChanges(values, state, &mfxTypeParams, 32);
                                         }),
      PatchControllerEffect::editMenu(SynthPath{button}, std::move(copied), "XVMFX", std::nullopt, nullptr,
                                      {PatchControllerMenuItem::filePopover("Load/Save...", SynthPath{fx})}),
      PatchControllerEffect::dimsOn(SynthPath{type}, std::optional<std::string>("param")),
  };

  // A model whose performance holds three multi-effects offers B and C only the types they
  // can run beside A; the others show what the block's own type parameter offers.
  const bool threeMFX = config.perfTruss && config.perfTruss->parm({fx, i(2), type});
  if (threeMFX) {
    // A negative index counts as A here, so a page at plain `fx` gets A's list; 1 and 2 get the
    // shorter choice meant for B and C.
    const OptionMap& options = index < 1 ? xvMFXATypeOptions() : xvMFXBCTypeOptions();
    effects.push_back(PatchControllerEffect::basicPatchChange(SynthPath{type}));
    effects.push_back(PatchControllerEffect::basicControlChange(SynthPath{type}));
    // The options depend on the index alone, not on a patch value, so they are configured once at
    // setup. The two bindings before it carry the value itself.
    effects.push_back(PatchControllerEffect::setup(
        {PatchControllerAttrChange::configCtrl(SynthPath{type}, PatchControllerConfigParam::span(ParmSpan::options(options)))}));
  } else {
    effects = std::move(effects) << PatchControllerEffects::ctrlBlocks(SynthPath{type});
  }

  // A's type is watched by full path, since under the prefix `fx/1` or `fx/2` a relative `type`
  // would name this block's own.
  if (index > 0) {
    // B and C only sound while A uses a type that leaves room for them.
    effects.push_back(PatchControllerEffect::patchChangeFullPath(SynthPath{fx, i(0), type},
                                                                 PatchControllerEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                                                   // The test is negated: a type of A found in the set
                                                                   // gives false and leaves the page undimmed, any
                                                                   // other type dims it.
                                                                   return {PatchControllerAttrChange::dimPanel(!xvMFXBCTypes().contains(v), std::nullopt)};
                                                                 })));
  }
  // Two bindings per slot, 64 effects in all, joined to whichever type handling was chosen above.
  for (int n = 0; n < 32; ++n) effects = std::move(effects) << xvFXParamBindings(n);

  using C = PatchControllerConstraint;
  using F = C::FormatOption;
  // Control blocks 0 and 1 stand beside the type panel, with 2 and 3 beneath them. The type panel
  // and the button share their bottom edge with the lower pair, so both span the two rows. The
  // names must match those given to the builders, with `ctrl` numbered 0 to 3.
  return Controller::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                           {
                               C::row({{"type", 3}, {"ctrl0", 4}, {"ctrl1", 4}, {"button", 2}}, {F::alignAllTop}),
                               C::row({{"param", 1}}, {F::alignAllTop, F::alignAllBottom}),
                               C::col({{"type", 2}, {"param", 2}}, {F::alignAllLeading}),
                               C::rowPart({{"ctrl2", 4}, {"ctrl3", 4}}, {F::alignAllTop, F::alignAllBottom}),
                               C::colPart({{"ctrl0", 1}, {"ctrl2", 1}}, {F::alignAllLeading, F::alignAllTrailing}),
                               C::eq({"ctrl0", "ctrl1"}, C::Attribute::bottom),
                               C::eq({"type", "ctrl2", "ctrl3", "button"}, C::Attribute::bottom),
                           });
}

PatchController xvChorusController() {
  // The cast names the exact signature, which picks the lookup taking an int should the name be
  // overloaded. The 8 is the number of slots built, reset and bound.
  return chorusReverbController(chorus,
                                {Item::switsch("Chorus", SynthPath{type}), Item::knob("Level", SynthPath{level}),
                                 Item::switsch("Out Assign", SynthPath{out, assign}), Item::switsch("Out Select", SynthPath{out, sp::select})},
                                8, static_cast<const FXParams& (*)(int)>(&xvChorusTypeParams));
}

PatchController xvReverbController() {
  // Differs from the chorus page in having no Out Select switch and in using ten slots.
  return chorusReverbController(reverb,
                                {Item::switsch("Reverb", SynthPath{type}), Item::knob("Level", SynthPath{level}),
                                 Item::switsch("Out Assign", SynthPath{out, assign})},
                                10, static_cast<const FXParams& (*)(int)>(&xvReverbTypeParams));
}

}  // namespace Velkor::XV
