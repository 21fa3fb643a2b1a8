// What the 14 stored effect parameters mean for each effect type. A knob's place on the panel
// follows how the instrument lists the type's settings, not the order they are stored in.

#include "Fennix/Blofeld/Blofeld.h"
#include "Fennix/Blofeld/BlofeldPages.h"

namespace Fennix::Blofeld {

using namespace zv;
using namespace zv::sp;

namespace {

using BlofeldFxSpan = ParmSpan;

Parm blofeldFxKnob(const char* label, int slot, BlofeldFxSpan span = BlofeldFxSpan::rng()) {
  Parm p;
  p.label = label;
  p.path = SynthPath{i(MicroQ::fxSlotBase + slot)};
  p.span = std::move(span);
  return p;
}

BlofeldFxSpan blofeldFxSpread() { return BlofeldFxSpan::rng(std::nullopt, -64); }
BlofeldFxSpan blofeldFxPolarity() { return BlofeldFxSpan::options(polarityOptions()); }

}  // namespace

const std::vector<MicroQ::FxPage>& fxPages() {
  static const std::vector<MicroQ::FxPage> pages{
      {},
      {blofeldFxKnob("Speed", 0), blofeldFxKnob("Depth", 1)},
      {blofeldFxKnob("Speed", 0), blofeldFxKnob("Depth", 1), blofeldFxKnob("Feedback", 4),
       blofeldFxKnob("Polarity", 8, blofeldFxPolarity())},
      {blofeldFxKnob("Speed", 0), blofeldFxKnob("Depth", 1), blofeldFxKnob("Center", 5), blofeldFxKnob("Spacing", 6),
       blofeldFxKnob("Feedback", 4), blofeldFxKnob("Polarity", 8, blofeldFxPolarity())},
      {blofeldFxKnob("Drive", 1), blofeldFxKnob("Post Gain", 2), blofeldFxKnob("Cutoff", 5),
       blofeldFxKnob("Curve", 9, BlofeldFxSpan::options(fxDriveCurveOptions()))},
      // Speed and depth belong to the chorus: the arrows point back at its mix.
      {blofeldFxKnob("S&H", 4), blofeldFxKnob("Overdrive", 5), blofeldFxKnob("Chorus Mix", 3), blofeldFxKnob("←Speed", 0),
       blofeldFxKnob("←Depth", 1)},
      {blofeldFxKnob("Length", 3), blofeldFxKnob("Feedback", 4), blofeldFxKnob("Polarity", 8, blofeldFxPolarity()),
       blofeldFxKnob("Cutoff", 5), blofeldFxKnob("Spread", 9, blofeldFxSpread())},
      {blofeldFxKnob("Feedback", 4), blofeldFxKnob("Cutoff", 5), blofeldFxKnob("Polarity", 8, blofeldFxPolarity()),
       blofeldFxKnob("Spread", 9, blofeldFxSpread()), blofeldFxKnob("Length", 10, BlofeldFxSpan::options(fxClockOptions()))},
      {blofeldFxKnob("Highpass", 6), blofeldFxKnob("Lowpass", 5), blofeldFxKnob("Diffusion", 7), blofeldFxKnob("Size", 0),
       blofeldFxKnob("Shape", 1), blofeldFxKnob("Decay", 2), blofeldFxKnob("Damping", 8)},
  };
  return pages;
}

}  // namespace Fennix::Blofeld
