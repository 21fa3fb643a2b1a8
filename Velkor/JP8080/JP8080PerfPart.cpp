// The JP-8080 part page: one part's settings with its patch choice, its voice on the voice common
// page, its amp page and the voice's edit menu; one page, moved between the parts by its index.
// The patch choice is stored as `bank` (in the performance, user, preset or card) and `group`
// (which preset or card bank); the page joins them in one Bank list and offers the programs of
// the chosen bank.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080.h"
#include "Velkor/JP8080/JP8080PerfPages.h"
#include "Velkor/JP8080/JP8080VoicePages.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/PatchChange.h"

namespace Velkor::JP8080 {

namespace jp80PartPageParts {

using namespace zv;
using zv::sp::i;

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Edge = Constraint::Attribute;

// `bank` stands for two different numbers in this code: as a stored value it is the kind of bank
// (0 in the performance, 1 user, 2 preset, otherwise card), as a control id it carries the
// position in the Bank list. `bankIso` converts between the two, so never copy one straight into
// the other.
const SynthPath jp80PartBank{sp::bank};
const SynthPath jp80PartGroup{sp::group};
const SynthPath jp80PartNumber{sp::number};

// Empty when the control is not in the map; the callers then fall back to 0, the first entry of
// their control.
std::optional<int> jp80PartControl(const PatchControllerControls& controls, const SynthPath& path) {
  const auto it = controls.find(path);
  if (it == controls.end()) return std::nullopt;
  return it->second;
}

/// The Bank list index of a (`bank`, `group`) pair; 0 ("In Perf") for a pair no index gives.
int jp80PartBankIndex(int bank, int group) {
  // The backward lookup answers with ranges, while the select needs a single number, so the low
  // end of the first range is taken.
  const auto ranges = Perf::Controller::bankIso().backward(bank, group);
  return ranges.empty() ? 0 : ranges.begin()->lo;
}

// From stored values to the control: a missing `bank` or `group` counts as 0, and the number set
// on the Bank control is the list index, not the stored `bank`.
AttrChanges jp80PartBankValue(const SynthPathInts& values) {
  const int b = values[jp80PartBank].value_or(0);
  const int g = values[jp80PartGroup].value_or(0);
  return {AttrChange::setValue(jp80PartBank, jp80PartBankIndex(b, g))};
}

// From the control to stored values, the reverse of `jp80PartBankValue`. Both paths go into one
// change, because a new `bank` beside the old `group` would name a different bank.
std::optional<PatchChange> jp80PartBankChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const int v = jp80PartControl(controls, jp80PartBank).value_or(0);
  // Either half may come back empty and is then written as 0, so that no earlier value stays
  // behind.
  const auto [b, g] = Perf::Controller::bankIso().forward(v);
  return PatchChange::paramsChange(SynthPathInts{{jp80PartBank, b.value_or(0)}, {jp80PartGroup, g.value_or(0)}});
}

PatchController jp80PartCommonPage() {
  // "Bank" gets a control id but no value path, because one choice covers two stored values; the
  // effects below carry it both ways. "Program" and the knobs name their value directly.
  const std::vector<std::vector<Item>> rows{
      {Item::select("Bank", std::nullopt, jp80PartBank), Item::select("Program", jp80PartNumber),
       Item::knob("Channel", SynthPath{sp::channel})},
      {Item::knob("Transpose", SynthPath{sp::transpose}), Item::knob("Delay Sync", SynthPath{sp::delay, sp::sync}),
       Item::knob("LFO Sync", SynthPath{sp::lfo, sp::sync}), Item::knob("Chorus Sync", SynthPath{sp::chorus, sp::sync})},
  };
  // The last of these effects listens to the stored `bank`, so its 0 means "In Perf".
  // `programOptions` offers nothing in that case, and the Program select is hidden.
  PatchControllerEffects effects{
      Effect::setup({AttrChange::configCtrl(jp80PartBank, ConfigParam::span(ParmSpan::opts(Perf::Controller::bankOptions())))}),
      Effect::patchChange(std::vector<SynthPath>{jp80PartBank, jp80PartGroup}, Effect::TreeFn(&jp80PartBankValue)),
      Effect::controlChange(jp80PartBank, Effect::PatchChangeFn(&jp80PartBankChange), std::vector<SynthPath>{jp80PartBank, jp80PartGroup}),
      Effect::patchChange(jp80PartBank,
                          Effect::ValueFn([](int b) -> AttrChanges { return {AttrChange::hideItem(b == 0, jp80PartNumber)}; })),
  };
  // The program list depends on both paths: going from preset group 0 to group 1 leaves `bank` at
  // 2 and still needs other names.
  effects = std::move(effects) << PatchControllerEffects::patchSelector(jp80PartNumber, std::vector<SynthPath>{jp80PartBank, jp80PartGroup},
                                                                        &Perf::Controller::programOptions);
  // The paths used above are relative to this prefix: with page index 1, `channel` is
  // `part/1/channel`.
  return PatchController::patch(PatchControllerPrefix::index({sp::part}), 2, std::nullopt,
                                {Builder::grid(std::nullopt, std::nullopt, false, rows)}, std::move(effects));
}

const SynthPath jp80PartMorphMode{sp::morph, sp::mode};

// Both directions bypass the page prefix: the write is unprefixed and the read listens to the full
// path. Pages with different prefixes can therefore show and set the same mode.
PatchControllerEffects jp80PartMorphEffects() {
  return {
      Effect::setup({AttrChange::configCtrl(jp80PartMorphMode, ConfigParam::span(ParmSpan::opts({"Off", "Velo", "Ctrl"})))}),
      Effect::controlChange(jp80PartMorphMode,
                            Effect::ChangeFn([](const PatchControllerState&, const PatchControllerControls& controls) -> AttrChanges {
                              // The position in the three-entry list is the mode itself: 0 off, 1
                              // velocity, 2 control. A missing control counts as off.
                              const int v = jp80PartControl(controls, jp80PartMorphMode).value_or(0);
                              // The mode is the editor's own, not the part's: it must not take the page prefix.
                              return {AttrChange::unprefixedPatchChange(PatchChange::paramsChange(SynthPathInts{{jp80PartMorphMode, v}}))};
                            }),
                            std::vector<SynthPath>{}),
      Effect::patchChangeFullPath(jp80PartMorphMode,
                                  Effect::ValueFn([](int v) -> AttrChanges { return {AttrChange::setValue(jp80PartMorphMode, v)}; })),
  };
}

// The menu works on the voice's paths below `patch` + the index, so a page that holds this one has
// to pass the part's index on to it.
PatchController jp80PartButtonPage() {
  return PatchController::patch(PatchControllerPrefix::index({sp::patch}), std::nullopt, std::nullopt, {Builder::button("Edit", 3)},
                                {Effect::editMenu(SynthPath{sp::button}, jp8080VoiceParms().paths(), "JP8080VoicePatch", std::nullopt,
                                                  nullptr, {PatchControllerMenuItem::filePopover("Load/Save", SynthPath{sp::patch})})},
                                {Constraint::simpleGrid({{{"button", 1}}})});
}

// This page has no prefix of its own. Each child takes an index into its prefix, so the indexes
// handed down decide which part is edited.
PatchController jp80PartWholePage() {
  PatchControllerBuilders builders{
      Builder::child(Perf::Controller::partCommon(), "subpart"),
      Builder::child(Voice::Controller::common(), "voice"),
      Builder::child(Voice::Controller::amp(PatchControllerPrefix::indexFn([](int n) {
                       // The amp's values lie one step below the index, which calls for a function
                       // instead of a plain index prefix: n = 1 gives `patch/1/amp`.
                       return SynthPath{sp::patch, i(n), sp::amp};
                     })),
                     "amp"),
      Builder::child(Perf::Controller::voicePatchButton(), "button"),
  };
  // The four children must move together: one left out here would go on editing the part shown
  // before. The names have to match the ids given to the builders above.
  PatchControllerEffects effects{Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
    return {AttrChange::setIndex(std::string("subpart"), n), AttrChange::setIndex(std::string("voice"), n),
            AttrChange::setIndex(std::string("amp"), n), AttrChange::setIndex(std::string("button"), n)};
  }))};
  effects = std::move(effects) << Perf::Controller::morphEditEffects();
  // The voice takes 12 of 16 units of the width. The settings, amp and button share the column
  // beside it at heights 2, 3 and 1, and the button's bottom is tied to the voice's so that both
  // columns end level.
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
                                {
                                    Constraint::row({{"voice", 12}, {"subpart", 4}}, {Opt::alignAllTop}),
                                    Constraint::col({{"subpart", 2}, {"amp", 3}, {"button", 1}}, {Opt::alignAllLeading}),
                                    Constraint::eq({"voice", "button"}, Edge::bottom),
                                    Constraint::eq({"subpart", "amp", "button"}, Edge::trailing),
                                });
}

}  // namespace jp80PartPageParts

namespace Perf::Controller {

// The position in this list is the value of the Bank control: 0 and 1 are fixed, "Preset k" sits
// at k + 1 and "Card k" at k + 4, so "Card 64" is 68. An entry inserted in the middle would shift
// the ones after it.
const std::vector<std::string>& bankOptions() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out{"In Perf", "User"};
    for (int k = 1; k <= 3; ++k) out.push_back("Preset " + std::to_string(k));
    for (int k = 1; k <= 64; ++k) out.push_back("Card " + std::to_string(k));
    return out;
  }();
  return list;
}

const zv::FuzzyIso12<int, int, int>& bankIso() {
  static const zv::FuzzyIso12<int, int, int> iso = zv::FuzzyMiso::test();
  return iso;
}

const std::array<zv::OptionMap, 3>& presetProgramOptions() {
  static const std::array<zv::OptionMap, 3> tables = [] {
    std::array<zv::OptionMap, 3> out;
    const auto& names = jp8080PresetNames();
    for (std::size_t g = 0; g < out.size(); ++g) {
      // The key is the program number and the text starts with its slot: 0 reads "A11: ...", 64
      // "B11: ..." and 127 "B88: ...".
      for (int p = 0; p < 128; ++p) out[g].emplace(p, jp8080SlotName(p) + ": " + std::string(names[g][static_cast<std::size_t>(p)]));
    }
    return out;
  }();
  return tables;
}

const zv::OptionMap& cardProgramOptions() {
  static const zv::OptionMap table = [] {
    zv::OptionMap out;
    // No names are at hand for cards, so the text repeats the program counted from 1: key 64 reads
    // "B11: 65".
    for (int p = 0; p < 128; ++p) out.emplace(p, jp8080SlotName(p) + ": " + std::to_string(p + 1));
    return out;
  }();
  return table;
}

zv::PatchControllerConfigParam programOptions(const zv::SynthPathInts& values) {
  using zv::PatchControllerConfigParam;
  const auto bank = values[jp80PartPageParts::jp80PartBank];
  // An unknown bank is treated like "In Perf": an empty list.
  if (!bank || *bank == 0) return PatchControllerConfigParam::span(zv::ParmSpan::options({}));
  // The user bank's names are the editor's list of the voice bank's slots.
  if (*bank == 1) return PatchControllerConfigParam::fullPath({zv::sp::patch, zv::sp::name});
  if (*bank == 2) {
    const int g = values[jp80PartPageParts::jp80PartGroup].value_or(0);
    // `group` indexes an array of three tables, so a value outside 0 to 2 has to be stopped before
    // the lookup.
    if (g < 0 || g > 2) return PatchControllerConfigParam::span(zv::ParmSpan::options({}));
    return PatchControllerConfigParam::span(zv::ParmSpan::options(presetProgramOptions()[static_cast<std::size_t>(g)]));
  }
  // Any remaining `bank` value is taken as a card. `group` is not read, since the card banks share
  // one table.
  return PatchControllerConfigParam::span(zv::ParmSpan::options(cardProgramOptions()));
}

const zv::PatchController& partCommon() {
  static const zv::PatchController page = jp80PartPageParts::jp80PartCommonPage();
  return page;
}

// The switch has an id but no value path, so it does nothing by itself: a page that shows it also
// needs `morphEditEffects`.
const zv::PatchControllerPanelItem& morphEditItem() {
  static const zv::PatchControllerPanelItem item = zv::PatchControllerPanelItem::switsch("Morph Edit", std::nullopt,
                                                                                         jp80PartPageParts::jp80PartMorphMode);
  return item;
}

const zv::PatchControllerEffects& morphEditEffects() {
  static const zv::PatchControllerEffects effects = jp80PartPageParts::jp80PartMorphEffects();
  return effects;
}

const zv::PatchController& voicePatchButton() {
  static const zv::PatchController page = jp80PartPageParts::jp80PartButtonPage();
  return page;
}

const zv::PatchController& partPage() {
  static const zv::PatchController page = jp80PartPageParts::jp80PartWholePage();
  return page;
}

}  // namespace Perf::Controller

}  // namespace Velkor::JP8080
