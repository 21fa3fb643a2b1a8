// The Prophecy's global page: "Main" (tuning, controllers, MIDI, assignments and the two user
// scales), "Program Ch" (bank select and program tables of banks A-C) and "Controllers"
// (transmit, receive, translate and return of bend, aftertouch and controllers 0-95).

#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Drell::Prophecy::Global {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using GBuilder = PatchControllerBuilder;
using GConstraint = PatchControllerConstraint;

// The index is the key within the octave, counted from C. Both user scale displays label their
// knobs from this list.
const std::vector<std::string>& prophecyNoteLetters() {
  static const std::vector<std::string> list{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return list;
}

// All the items go into one row of the panel. The id is what a grid constraint uses to place it,
// so it must be unique within its page.
GBuilder prophecyGlobalPanel(std::string id, std::vector<Item> items) {
  return GBuilder::panel(std::move(id), {}, 1, false, {std::move(items)});
}

GBuilder prophecyScaleLabel(std::string id, const std::string& text) {
  return prophecyGlobalPanel(std::move(id), {Item::label(text, ZVTextAlignment::leading, 13, true)});
}

/// Octave page k of User Scale 2: keys 12k to 12k + 11. Above key 127 the scale ends; those
/// places stay empty.
PC prophecyScaleOctavePage(int k) {
  std::vector<Item> keys;
  for (int j = 0; j < 12; ++j) {
    // The local name `key` hides the path item of the same name, which is why the path below has
    // to spell out `sp::key`.
    const int key = 12 * k + j;
    // Only the last page goes past the end: for k = 10, j = 7 is key 127, a G, and j = 8 to 11
    // become spacers. They keep the keys at the same width and position as on the other pages.
    keys.push_back(key < 128 ? Item::knob(prophecyNoteLetters()[static_cast<std::size_t>(j)], SynthPath{scale, sp::key, i(key)})
                             : Item::spacer(1));
  }
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {prophecyScaleLabel("label", "User Scale 2"), prophecyGlobalPanel("keys", std::move(keys))}, {},
                   {GConstraint::grid({{{{"label", 12}}, 1}, {{{"keys", 12}}, 2}})});
}

// Eleven pages are needed for 128 keys, as ten would stop at key 119.
PC prophecyUserScale2Page() {
  std::vector<std::string> octaves;
  std::vector<PC> pages;
  for (int k = 0; k <= 10; ++k) {
    // Octaves are labelled from -1 to 9, one below the page index. Key 60 is on page 5, labelled
    // "4", as its first knob, C. Label and page are added in the same pass so that switcher
    // position and page index agree.
    octaves.push_back(std::to_string(k - 1));
    pages.push_back(prophecyScaleOctavePage(k));
  }
  return PC::paged(std::nullopt, std::nullopt, std::nullopt, {GBuilder::switcher("Octave", octaves)}, {},
                   {GConstraint::grid({{{{"page", 1}}, 3}, {{{"switch", 1}}, 1}})},
                   PatchControllerPageSetup::controllers(std::move(pages)));
}

// Gathers the single settings, the assignments and both user scales on one page. Every id in the
// grid at the end must match a builder above it; the child "full" is listed first among the
// builders but the grid puts it in the last row.
PC prophecyMainPage() {
  // The local `octave` hides the path item, so the paths in this function write `sp::octave`.
  std::vector<Item> knobs, ec5, octave;
  for (int n = 0; n < 5; ++n) {
    // Labels count from 1 and paths from 0: "Knob 1 Ctrl" edits knob 0. The EC5 inputs are
    // lettered instead, A for index 0 up to E for 4.
    knobs.push_back(Item::select("Knob " + std::to_string(n + 1) + " Ctrl", SynthPath{knob, i(n), ctrl}));
    ec5.push_back(Item::select(std::string("EC5 ") + static_cast<char>('A' + n), SynthPath{extra, i(n)}));
  }
  // User Scale 1 has one value for each note of the octave, so twelve knobs hold all of it,
  // whereas User Scale 2 has one for each key and needs its own paged child.
  for (int j = 0; j < 12; ++j)
    octave.push_back(Item::knob(prophecyNoteLetters()[static_cast<std::size_t>(j)], SynthPath{scale, sp::octave, i(j)}));
  return PC::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {GBuilder::child(prophecyUserScale2Page(), "full", 1, true),
       prophecyGlobalPanel(
           "tune",
           {Item::knob("MIDI Ch", SynthPath{channel}), Item::knob("Tune", SynthPath{tune}), Item::knob("Transpose", SynthPath{transpose}),
            Item::switsch("Transpose Mode", SynthPath{transpose, mode}), Item::knob("Velo Curve", SynthPath{velo, curve}),
            Item::knob("AfterT Crv", SynthPath{aftertouch, curve}), Item::knob("AfterT Sens", SynthPath{aftertouch, sens}),
            Item::knob("Ribbon Z", SynthPath{z, sens}), Item::switsch("Pedal Polarity", SynthPath{foot, pedal, polarity}),
            Item::switsch("Foot Sw Polarity", SynthPath{foot, mode, polarity}), Item::switsch("Octave Mode", SynthPath{sp::octave, mode}),
            Item::checkbox("Page Mem", SynthPath{scene, memory}), Item::checkbox("10's Hold", SynthPath{hold}),
            Item::switsch("Delay/Reverb", SynthPath{delay, on}), Item::checkbox("Mem Protect", SynthPath{memory, protect}),
            Item::checkbox("Arp Mem Protect", SynthPath{arp, memory, protect})}),
       prophecyGlobalPanel("local",
                           {Item::checkbox("Local", SynthPath{local}), Item::checkbox("Omni", SynthPath{omni}),
                            Item::switsch("Clock Src", SynthPath{sp::clock, src}), Item::checkbox("Sysex Send", SynthPath{sp::sysex, send}),
                            Item::checkbox("Sysex Rcv", SynthPath{sp::sysex, rcv}), Item::checkbox("PgmCh Send", SynthPath{pgm, send}),
                            Item::checkbox("PgmCh Rcv", SynthPath{pgm, rcv})}),
       prophecyGlobalPanel("knobs", std::move(knobs)), prophecyGlobalPanel("ec5", std::move(ec5)),
       prophecyGlobalPanel("arp",
                           {Item::select("Arp Velo Ctrl", SynthPath{velo, ctrl}), Item::select("Arp Gate Ctrl", SynthPath{gate, ctrl})}),
       prophecyScaleLabel("octLabel", "User Scale 1"), prophecyGlobalPanel("octave", std::move(octave))},
      {},
      {GConstraint::grid({
          {{{"tune", 16}}, 1},
          {{{"local", 7}, {"knobs", 7.5}}, 1},
          {{{"ec5", 7.5}, {"arp", 3}}, 1},
          {{{"octLabel", 12}}, 1},
          {{{"octave", 12}}, 1.5},
          {{{"full", 12}}, 2.5},
      })});
}

// The fixed prefix is put in front of every path on the page, so the knobs name only `lo`, `hi` or
// `pgm` and the same code serves all three banks. `m` runs from 0 to 2, giving the letters A to C.
PC prophecyBankPage(int m) {
  const std::string letter(1, static_cast<char>('A' + m));
  std::vector<GBuilder> builders{prophecyGlobalPanel("bytes", {Item::knob("Select LSB", SynthPath{lo}), Item::knob("MSB", SynthPath{hi})})};
  std::vector<GConstraint::GridRow> rows{{{{"bytes", 2}}, 1}};
  // Four rows of sixteen cover the 64 programs of the bank: r = 2 holds programs 32-47.
  for (int r = 0; r < 4; ++r) {
    std::vector<Item> knobs;
    // Here the label shows the zero-based index unchanged, so "B32" edits program 32 of bank 1.
    for (int n = 16 * r; n < 16 * r + 16; ++n) knobs.push_back(Item::knob(letter + std::to_string(n), SynthPath{pgm, i(n)}));
    builders.push_back(prophecyGlobalPanel("row" + std::to_string(r), std::move(knobs)));
    rows.push_back({{{"row" + std::to_string(r), 16}}, 1});
  }
  return PC::patch(PatchControllerPrefix::fixed({bank, i(m)}), std::nullopt, std::nullopt, std::move(builders), {},
                   {GConstraint::grid(std::move(rows))});
}

// The pages must stand in the order of the switcher's names, since its position picks the page.
PC prophecyProgramPage() {
  return PC::paged(std::nullopt, std::nullopt, std::nullopt, {GBuilder::switcher("Bank", {"A", "B", "C"})}, {},
                   {GConstraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 7}})},
                   PatchControllerPageSetup::controllers({prophecyBankPage(0), prophecyBankPage(1), prophecyBankPage(2)}));
}

// One small panel for any source that has send, receive, transpose and thru settings below the
// given prefix. "Translate" edits `transpose`, whose values are controller names here, and
// "Return" edits `thru`.
PC prophecyControllerPage(SynthPath prefix) {
  return PC::patch(
      PatchControllerPrefix::fixed(std::move(prefix)), std::nullopt, std::nullopt,
      {prophecyGlobalPanel("ctrl", {Item::checkbox("Xmt", SynthPath{send}), Item::switsch("Rcv", SynthPath{rcv}),
                                    Item::select("Translate", SynthPath{transpose}), Item::checkbox("Return", SynthPath{thru})})},
      {}, {GConstraint::grid({{{{"ctrl", 2}}, 1}})});
}

// Builds 98 pages: bend and aftertouch first, then controllers 0-95, so CC n is page n + 2. Names
// and pages grow side by side and must stay equal in length and order.
PC prophecyControllersPage() {
  std::vector<std::string> names{"Bend", "AfterT"};
  std::vector<PC> pages{prophecyControllerPage({bend}), prophecyControllerPage({aftertouch})};
  for (int n = 0; n < 96; ++n) {
    names.push_back("CC" + std::to_string(n));
    // The index n is the controller number itself, the same index that the repeat over 96
    // controllers in `parms` creates.
    pages.push_back(prophecyControllerPage({ctrl, i(n)}));
  }
  return PC::paged(std::nullopt, std::nullopt, std::nullopt, {GBuilder::switcher(std::nullopt, std::move(names), 14)}, {},
                   {GConstraint::grid({{{{"switch", 14}}, 1}, {{{"page", 2}}, 1}})},
                   PatchControllerPageSetup::controllers(std::move(pages)));
}

}  // namespace

// The whole tree of pages, with a page for each of the 98 sources and each octave, is built once
// on the first call and then reused. The three pages follow the order of the switcher's names.
const PatchController& controller() {
  static const PC page = PC::paged(
      std::nullopt, std::nullopt, std::nullopt, {GBuilder::switcher(std::nullopt, {"Main", "Program Ch", "Controllers"})}, {},
      {GConstraint::grid({{{{"switch", 1}}, 1}, {{{"page", 1}}, 8}})},
      PatchControllerPageSetup::controllers({prophecyMainPage(), prophecyProgramPage(), prophecyControllersPage()}));
  return page;
}

}  // namespace Drell::Prophecy::Global
