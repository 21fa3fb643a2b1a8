// The JP-8080 performance page: common, arpeggiator and trigger settings, the morph edit switch
// and a switcher over the upper and lower part, the voice modulator and the 2-Up page with both
// part voices side by side.

#include "Velkor/JP8080/JP8080PerfPages.h"

#include <string>
#include <utility>
#include <vector>

#include "Velkor/JP8080/JP8080VoicePages.h"

namespace Velkor::JP8080 {

namespace jp80PerfPageParts {

using namespace zv;
using zv::sp::i;

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;
using Edge = Constraint::Attribute;

// A compact voice page, shown twice on the 2-Up page. The filter stands beside a column that
// stacks pitch over amp at heights of 1 to 3, and the last constraint makes filter and amp end on
// the same line. The constraints find panels by id, so an id renamed in a builder must be renamed
// here too.
PatchController jp80TwoUpVoicePage() {
  PatchControllerBuilders builders{
      Voice::Controller::pitchPanel(),
      Voice::Controller::eqPanel(),
      Builder::child(Voice::Controller::filter(), "filter"),
      Builder::child(Voice::Controller::ampPage(), "amp"),
      Builder::panel("velo", {}, std::nullopt, false, {{Item::checkbox("Velo", SynthPath{sp::velo, sp::on})}}),
  };
  // The layout also places "osc0", "osc1", "osc", "lfo0" and "lfo1", which the list above does not
  // name; the oscillator and LFO builders have to be appended before the page is made.
  builders = std::move(builders) << Voice::Controller::oscBuilders() << Voice::Controller::lfoBuilders();
  // Without the oscillator effects the compact page keeps its oscillator knobs plain: it has no
  // room for labels that change with the wave.
  return PatchController::patch(
      std::nullopt, 3, std::nullopt, std::move(builders), Voice::Controller::modeKnobEffects(Voice::Controller::commonModeKnobPaths()),
      {
          Constraint::row({{"osc0", 2}, {"osc1", 3}, {"osc", 3}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"filter", 4}, {"pitch", 4}}, {Opt::alignAllTop}),
          Constraint::row({{"velo", 1}, {"lfo0", 3}, {"lfo1", 1}, {"eq", 2}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"osc0", 2}, {"filter", 4}, {"velo", 1}}, {Opt::alignAllLeading}),
          Constraint::colPart({{"pitch", 1}, {"amp", 3}}, {Opt::alignAllLeading, Opt::alignAllTrailing}),
          Constraint::eq({"filter", "amp"}, Edge::bottom),
      });
}

// Wraps a single row of controls as a panel. The prefix goes in front of each item's path: prefix
// chorus and item type make chorus/type, which under the page's own prefix is
// voice/mod/chorus/type.
Builder jp80VoiceModPanel(std::string id, SynthPath prefix, std::vector<Item> row) {
  return Builder::panel(std::move(id), std::move(prefix), 1, false, {std::move(row)});
}

// Paths here are relative to voice/mod, the fixed prefix given at the end. The names select, sync
// and time also exist as global C library functions on common platforms; the separate using
// declarations make the bare names mean the path items instead of being ambiguous.
PatchController jp80VoiceModPage() {
  using namespace zv::sp;
  using zv::sp::select;
  using zv::sp::sync;
  using zv::sp::time;
  std::vector<Item> characters;
  // Labels count from 1 and paths from 0: the knob marked "12" edits character/11, byte 23 of the
  // block. Only the first label carries the word "Char". The list is moved into its panel further
  // down and must not be used after that.
  for (int k = 0; k < 12; ++k) characters.push_back(Item::knob(k == 0 ? "Char 1" : std::to_string(k + 1), SynthPath{i(k)}));
  PatchControllerBuilders builders{
      jp80VoiceModPanel("on", {}, {Item::checkbox("Voice Mod", SynthPath{on}), Item::checkbox("Panel", SynthPath{panel})}),
      jp80VoiceModPanel(
          "ens", {chorus},
          {Item::select("Ensemble", SynthPath{type}), Item::knob("Level", SynthPath{level}), Item::knob("Sync", SynthPath{sync})}),
      jp80VoiceModPanel(
          "delay", {delay},
          {Item::switsch("Delay", SynthPath{type}), Item::knob("Time", SynthPath{time}), Item::knob("Feedbk", SynthPath{feedback}),
           Item::knob("Level", SynthPath{level}), Item::knob("Sync", SynthPath{sync})}),
      jp80VoiceModPanel("algo", {},
                        {Item::switsch("Algo", SynthPath{algo}), Item::checkbox("Ext>Inst", SynthPath{ext, instr}),
                         Item::checkbox("Ext>Voc", SynthPath{ext, voice})}),
      jp80VoiceModPanel("mix", {},
                        {Item::knob("Voice Mix", SynthPath{voice, mix}), Item::knob("Reson", SynthPath{reson}),
                         Item::knob("Release", SynthPath{release})}),
      jp80VoiceModPanel("pan", {}, {Item::knob("Pan", SynthPath{pan}), Item::knob("Level", SynthPath{level})}),
      jp80VoiceModPanel("ctrl", {},
                        {Item::select("Ctrl 1", SynthPath{ctrl, i(0), assign}), Item::select("Ctrl 2", SynthPath{ctrl, i(1), assign})}),
      jp80VoiceModPanel("noise", {noise}, {Item::knob("Nz Cutoff", SynthPath{cutoff}), Item::knob("Level", SynthPath{level})}),
      jp80VoiceModPanel("gate", {}, {Item::knob("Gate Thresh", SynthPath{gate, threshold})}),
      jp80VoiceModPanel(
          "robot", {robot},
          {Item::knob("Robot Pitch", SynthPath{pitch}), Item::knob("Ctrl", SynthPath{ctrl}), Item::knob("Level", SynthPath{level})}),
      jp80VoiceModPanel("morph", {morph},
                        {Item::checkbox("Vocal Morph", SynthPath{ctrl}), Item::knob("Thresh", SynthPath{threshold}),
                         Item::knob("Sens", SynthPath{sens})}),
      jp80VoiceModPanel("char", {character}, std::move(characters)),
      // Empty rows above and below keep the controls in the middle of the page.
      Builder::panel("top", {}, std::nullopt, false, {{}}),
      Builder::panel("bottom", {}, std::nullopt, false, {{}}),
  };
  // Widths are shares within their own row, so rows need not add up to the same total: "ens" gets
  // 3.5 of 10.5, a third of its row, while "char" fills its row with a 1.
  return PatchController::patch(PatchControllerPrefix::fixed({voice, mod}), std::nullopt, std::nullopt, std::move(builders), {},
                                {Constraint::simpleGrid({
                                    {{"top", 1}},
                                    {{"on", 2}, {"ens", 3.5}, {"delay", 5}},
                                    {{"algo", 3}, {"mix", 3}, {"pan", 2}, {"ctrl", 3}},
                                    {{"noise", 2}, {"gate", 1}, {"robot", 3}, {"morph", 3}},
                                    {{"char", 1}},
                                    {{"bottom", 1}},
                                })});
}

// Puts the common controls in two rows above a switched page area. The row heights are 1, 1 and 7,
// so the pages get seven ninths of the height. The four switcher labels and the four paths in the
// page setup must stay in the same order: label 2, "Voice Mod", goes with voice/mod.
PatchController jp80PerfWholePage() {
  using namespace zv::sp;
  using zv::sp::select;
  using zv::sp::sync;
  using zv::sp::time;
  // The "mode" panel has an empty prefix because morph/mode lies beside the common block, not in
  // it. The other panels with prefixes shorten their items' paths, so "Dest" is common/arp/dest in
  // one and common/trigger/dest in the other.
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Upper", "Lower", "Voice Mod", "2-Up"}, std::nullopt, 1),
      Builder::panel("mode", {}, 1, true, {{Perf::Controller::morphEditItem()}}),
      Builder::panel("key", {common}, 1, false,
                     {{Item::switsch("Key Mode", SynthPath{key, mode}), Item::knob("Split Pt", SynthPath{split, pt}),
                       Item::switsch("Panel Select", SynthPath{panel, select}), Item::knob("Part Detune", SynthPath{part, detune}),
                       Item::switsch("Out Assign", SynthPath{out, assign}), Item::select("Voice Assign", SynthPath{voice, assign}),
                       Item::knob("Tempo", SynthPath{tempo}), Item::switsch("Input", SynthPath{input})}}),
      Builder::panel("arp", {common, arp}, 1, false,
                     {{Item::checkbox("Arp", SynthPath{on}), Item::switsch("Dest", SynthPath{dest}), Item::switsch("Mode", SynthPath{mode}),
                       Item::select("Pattern", SynthPath{pattern}), Item::knob("Oct Range", SynthPath{range}),
                       Item::checkbox("Hold", SynthPath{hold})}}),
      Builder::panel("trig", {common, trigger}, 1, false,
                     {{Item::checkbox("Indiv Trig", SynthPath{on}), Item::switsch("Dest", SynthPath{dest}),
                       Item::knob("Src Chan", SynthPath{src, channel}), Item::knob("Src Note", SynthPath{src, note})}}),
  };
  // Three pages serve four switcher positions: part/0 and part/1 share the entry under part.
  SynthPathMap<PatchController> pages;
  pages.emplace(SynthPath{part}, Perf::Controller::partPage());
  pages.emplace(SynthPath{voice, mod}, Perf::Controller::voiceMod());
  // The key up/voice only names this page; the performance's map has no block there. The page
  // itself works on the two voices under patch.
  pages.emplace(SynthPath{up, voice}, Perf::Controller::twoUp());
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), Perf::Controller::morphEditEffects(),
                                {Constraint::grid({
                                    {{{"key", 8.5}, {"arp", 6.5}}, 1},
                                    {{{"switch", 6.5}, {"mode", 2}, {"trig", 4}}, 1},
                                    {{{"page", 16}}, 7},
                                })},
                                PatchControllerPageSetup::map({{part, i(0)}, {part, i(1)}, {voice, mod}, {up, voice}}, std::move(pages)));
}

}  // namespace jp80PerfPageParts

namespace Perf::Controller {

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The other accessors below work the same way.
const zv::PatchController& twoUpVoice() {
  static const zv::PatchController page = jp80PerfPageParts::jp80TwoUpVoicePage();
  return page;
}

// Two copies of the compact page, set side by side under patch: copy 0, "Upper", edits patch/0 and
// copy 1, "Lower", edits patch/1.
const zv::PatchController& twoUp() {
  static const zv::PatchController page = zv::PatchController::palettes(twoUpVoice(), 2, zv::SynthPath{zv::sp::patch}, "", "JP8080VoiceUp",
                                                                        {}, [](int n) { return std::string(n == 0 ? "Upper" : "Lower"); });
  return page;
}

const zv::PatchController& voiceMod() {
  static const zv::PatchController page = jp80PerfPageParts::jp80VoiceModPage();
  return page;
}

// The first call also builds the pages this one contains. None of them may call controller() while
// being built, because re-entering the initialisation of a function static is undefined behaviour.
const zv::PatchController& controller() {
  static const zv::PatchController page = jp80PerfPageParts::jp80PerfWholePage();
  return page;
}

}  // namespace Perf::Controller

}  // namespace Velkor::JP8080
