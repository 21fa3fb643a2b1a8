// The "Global" page both models share: the instrument's settings over sixteen MIDI channel
// strips.

#include <string>
#include <vector>

#include "Sablo/Proteus/Proteus.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Sablo::Proteus::Global::Controller {

using namespace zv;
using namespace zv::sp;

namespace {

using GlobalItem = PatchControllerPanelItem;
using GlobalBuilder = PatchControllerBuilder;
using GlobalConstraint = PatchControllerConstraint;
using GlobalOpt = GlobalConstraint::FormatOption;

// Builds a panel with a single row of controls. The id is also the key the layout constraints use,
// so renaming a panel means renaming it there too.
GlobalBuilder proteusGlobalPanel(const std::string& id, std::vector<GlobalItem> row) {
  return GlobalBuilder::panel(id, {}, std::nullopt, false, {std::move(row)});
}

}  // namespace

// Sixteen strips share the page's width, a sixteenth of it each: side by side, three controls
// would get a few pixels apiece and cut their labels at any window size, so each strip stacks
// them in its height.
const PatchController& midiController() {
  // One page object serves all sixteen strips. Its paths carry no channel number; the strip's
  // index supplies it, matching the repeat of 16 in the settings list. The index counts from 0 and
  // the label from 1, so index 0 reads "MIDI 1" and index 15 "MIDI 16".
  static const PatchController page = PatchController::index(
      {}, {midi, on}, [](int index) { return "MIDI " + std::to_string(index + 1); }, std::nullopt, std::nullopt,
      {GlobalBuilder::grid(std::nullopt, std::nullopt, false,
                           {{GlobalItem::checkbox("MIDI Ch", SynthPath{midi, on})},
                            {GlobalItem::checkbox("Pgm Ch", SynthPath{pgmChange, on})},
                            {GlobalItem::switsch("Mix Out", SynthPath{mix})}})});
  return page;
}

// Returns a fresh page by value on each call, unlike midiController(), whose strip page is kept.
PatchController controller() {
  std::vector<LayoutKeyWeight> channels;
  // The keys "midi0" to "midi15" must agree with the prefix and the count given to the sixteen
  // children below, because the constraints find a strip by its key. Equal weights make the strips
  // equally wide.
  for (int n = 0; n < 16; ++n) channels.push_back({"midi" + std::to_string(n), 1});
  // In the first two rows a panel's weight is its number of controls, which keeps the knobs about
  // equally wide within a row: 1 + 4 + 4 + 3 = 12 parts above, 4 + 3 = 7 below. A control added to
  // a panel should raise its weight. The column names the first panel of each row, and the others
  // follow by top and bottom alignment. Its weights 1, 1 and 3 give the strips three fifths of the
  // height, room for their three stacked controls.
  return PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {
          GlobalBuilder::children(16, "midi", std::nullopt, false, midiController()),
          proteusGlobalPanel("device", {GlobalItem::knob("Device ID", SynthPath{sp::deviceId})}),
          proteusGlobalPanel("channel", {GlobalItem::knob("Channel", SynthPath{channel}), GlobalItem::knob("Volume", SynthPath{volume}),
                                         GlobalItem::knob("Pan", SynthPath{pan}), GlobalItem::knob("Preset", SynthPath{preset})}),
          proteusGlobalPanel("tune",
                             {GlobalItem::knob("Master Tune", SynthPath{tune}), GlobalItem::knob("Transpose", SynthPath{transpose}),
                              GlobalItem::knob("Bend Range", SynthPath{bend}), GlobalItem::knob("Velo Curve", SynthPath{velo, curve})}),
          proteusGlobalPanel("mode", {GlobalItem::switsch("MIDI Mode", SynthPath{midi, mode}),
                                      GlobalItem::checkbox("Mode Change", SynthPath{mode, change, on}),
                                      GlobalItem::checkbox("Overflow", SynthPath{midi, extra})}),
          proteusGlobalPanel("ctrl",
                             {GlobalItem::knob("Ctrl A", SynthPath{ctrl, i(0)}), GlobalItem::knob("Ctrl B", SynthPath{ctrl, i(1)}),
                              GlobalItem::knob("Ctrl C", SynthPath{ctrl, i(2)}), GlobalItem::knob("Ctrl D", SynthPath{ctrl, i(3)})}),
          proteusGlobalPanel("foot", {GlobalItem::knob("Foot 1", SynthPath{foot, i(0)}), GlobalItem::knob("Foot 2", SynthPath{foot, i(1)}),
                                      GlobalItem::knob("Foot 3", SynthPath{foot, i(2)})}),
      },
      {},
      {
          GlobalConstraint::row({{"device", 1}, {"channel", 4}, {"tune", 4}, {"mode", 3}},
                                {GlobalOpt::alignAllTop, GlobalOpt::alignAllBottom}),
          GlobalConstraint::row({{"ctrl", 4}, {"foot", 3}}, {GlobalOpt::alignAllTop, GlobalOpt::alignAllBottom}),
          GlobalConstraint::row(channels, {GlobalOpt::alignAllTop, GlobalOpt::alignAllBottom}),
          GlobalConstraint::col({{"device", 1}, {"ctrl", 1}, {"midi0", 3}}, {GlobalOpt::alignAllLeading}),
      });
}

}  // namespace Sablo::Proteus::Global::Controller
