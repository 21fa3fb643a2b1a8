// What the 14 stored effect parameters mean for each microQ effect type, with the displays the
// instrument shows them in. A knob's place follows how the instrument lists the type's settings,
// not the order they are stored in.

#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQ/MicroQPages.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Fennix::MicroQ {

using namespace zv;

namespace {

using FxTextCheck = Miso::SwitcherCheck<std::string>;
using FxSpan = ParmSpan;

// Added to every slot number to form a path, so slots 0 to 13 become paths 146 to 159. fxSlot in
// the panel subtracts fxSlotBase to get the slot back, so the two bases have to agree.
constexpr int fxPageSlotBase = 146;

// Builds one page entry. The entry's place in its page is the knob number, while the slot kept in
// the path says which stored parameter the knob edits; the two are independent.
Parm fxKnob(const char* label, int slot, FxSpan span = FxSpan::rng()) {
  Parm p;
  p.label = label;
  p.path = SynthPath{sp::i(fxPageSlotBase + slot)};
  p.span = std::move(span);
  return p;
}

// Shifts the display by -64, so a stored 64 reads as 0 and lower values read as negative.
FxSpan fxCentred() { return FxSpan::rng(std::nullopt, -64); }

// Like the other converters here, this one is a function-local static: it is built on the first
// call, after the converters it draws on, so initialization order between source files does not
// matter. The constant term 44099.76 would read "44.1k" through fxFreqFormat.
const Iso<float, std::string>& shFreqIso() {
  static const auto iso = Miso::quadReg(2.691598f, -689.0545f, 44099.76f, true) >> fxFreqFormat();
  return iso;
}

const Iso<float, std::string>& fxExpFreqIso() {
  static const auto iso = Miso::exponReg(10.924086f, 0.057748634f, -0.061513316f) >> fxFreqFormat();
  return iso;
}

// Spreads 128 stored values over 256 units, about 2.02 a step, then rounds: 0 reads -128, 63 reads
// -1, 64 reads 1 and 127 reads 128.
const Iso<float, float>& fxOffsetIso() {
  static const auto iso = Miso::lerp(127, {-128, 128}) >> Miso::round(0);
  return iso;
}

// Shared by the Length knob of the clockable delay and the Delay knob of the 5.1 page, so a
// changed coefficient moves both displays.
const Iso<float, float>& delayTimeIso() {
  static const auto iso = Miso::quadReg(0.09205458f, -0.000027201779f, 1.4159673f) >> Miso::round(1);
  return iso;
}

// The check for 0 is tried before the fallback, so 0 reads "Internal" and other values go through
// the arpeggiator's tempo scale as plain numbers.
const Iso<float, std::string>& fxTempoIso() {
  static const auto iso = Miso::switcher({FxTextCheck::int_(0, "Internal")}, arpTempoIso() >> Miso::str("%g"));
  return iso;
}

// Up to 96 the display gains 25% for every 32 steps; from there the slope changes, so that 126
// reads 98.4% and only 127 reads 100%.
const Iso<float, std::string>& fxFeedbackIso() {
  static const auto iso = Miso::piecewise({{0, 0}, {32, 25}, {64, 50}, {96, 75}, {126, 98.4f}, {127, 100}}) >> Miso::round(1) >>
                          Miso::unitFormat("%");
  return iso;
}

// The points crowd together where the curve bends, for instance 56, 57 and 58 for 33%, 33.3% and
// 34%. The top is steep: 116 reads 110% but 127 reads 400%, so single steps there are large.
const Iso<float, std::string>& delayPercentIso() {
  static const auto iso = Miso::piecewise({{0, 0},      {12, 6},     {13, 6.2f},  {14, 6.5f}, {17, 8},   {18, 8.3f},  {19, 8.5f},
                                           {35, 16.5f}, {36, 16.6f}, {37, 17},    {43, 20},   {56, 33},  {57, 33.3f}, {58, 34},
                                           {74, 50},    {82, 66},    {83, 66.6f}, {84, 68},   {87, 74},  {88, 75},    {89, 76},
                                           {96, 90},    {116, 110},  {120, 150},  {124, 250}, {127, 400}}) >>
                          Miso::unitFormat("%");
  return iso;
}

// One step is 300/127, about 2.36, so a stored 64 reads 151.2.
const Iso<float, float>& preDelayIso() {
  static const auto iso = Miso::lerp(127, {0, 300}) >> Miso::round(1);
  return iso;
}

// Stored 64 gives 3 + 64 * 17 / 127, which reads as 11.6m.
const Iso<float, std::string>& roomSizeIso() {
  static const auto iso = Miso::lerp(127, {3, 20}) >> Miso::round(1) >> Miso::unitFormat("m");
  return iso;
}

FxSpan fxPolarity() { return FxSpan::opts({"+", "-"}); }

// The position in the list is the stored value: 0 is "Ext" and 6 is "Main In". Inserting or
// reordering a name would relabel existing sounds, on both knobs that use this list.
FxSpan fxSource() {
  return FxSpan::opts({"Ext", "Aux", "Inst 1 FX", "Inst 2 FX", "Inst 3 FX", "Inst 4 FX", "Main In", "Sub 1 In", "Sub 2 In"});
}

// Makes 30 texts, three for each base length, with the stored value as index: base number * 3 +
// suffix number. "1/4" is base 5, so it is 15, "1/4T" is 16 and "1/4." is 17; the last, "8/4.", is
// 29.
FxSpan clockLength() {
  std::vector<std::string> texts;
  for (const char* base : {"1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "2/4", "3/4", "4/4", "8/4"}) {
    for (const char* suffix : {"", "T", "."}) texts.push_back(std::string(base) + suffix);
  }
  return FxSpan::opts(texts);
}

// The length must stay the first entry, because fxPages drops that entry to build the unclocked
// page from the rest. In the speaker pairs the odd slot comes before the even one, so the order
// here differs from storage.
std::vector<Parm> fxFiveOneClockedPage() {
  return {fxKnob("Length", 0, clockLength()),
          fxKnob("Feedback", 1, FxSpan::iso(fxFeedbackIso())),
          fxKnob("LFE LP", 2, FxSpan::iso(fxExpFreqIso())),
          fxKnob("Input HP", 3, FxSpan::iso(fxExpFreqIso())),
          fxKnob("FSL V", 5),
          fxKnob("Delay ML", 4, FxSpan::iso(delayPercentIso())),
          fxKnob("FSR V", 7),
          fxKnob("Delay MR", 6, FxSpan::iso(delayPercentIso())),
          fxKnob("CntrS V", 9),
          fxKnob("Delay S2L", 8, FxSpan::iso(delayPercentIso())),
          fxKnob("RearSL V", 11),
          fxKnob("Delay S1L", 10, FxSpan::iso(delayPercentIso())),
          fxKnob("RearSR V", 13),
          fxKnob("Delay S1R", 12, FxSpan::iso(delayPercentIso()))};
}

}  // namespace

// Picks the unit by size: 500 reads "500Hz", 2500 reads "2.5k" and 12345 reads "12.3k", with one
// decimal fewer from 10000 up.
const Iso<float, std::string>& fxFreqFormat() {
  static const auto iso = Miso::switcher({FxTextCheck::range({0, 1000}, Miso::round(1) >> Miso::unitFormat("Hz")),
                                          FxTextCheck::range({1000, 10000}, Miso::m(0.001f) >> Miso::round(2) >> Miso::unitFormat("k"))},
                                         Miso::m(0.001f) >> Miso::round(1) >> Miso::unitFormat("k"));
  return iso;
}

// The outer index is the stored effect type, so the order of the pages is part of the data format.
// Eleven pages result, for types 0 to 10; type 0 has an empty page and so shows no knobs.
const std::vector<std::vector<Parm>>& fxPages() {
  static const std::vector<std::vector<Parm>> pages = [] {
    std::vector<std::vector<Parm>> t{
        {},
        {fxKnob("Speed", 0), fxKnob("Depth", 1), fxKnob("Delay", 3)},
        {fxKnob("Speed", 0), fxKnob("Depth", 1), fxKnob("Feedback", 4), fxKnob("Polarity", 8, fxPolarity())},
        {fxKnob("Speed", 0), fxKnob("Depth", 1), fxKnob("Center", 5), fxKnob("Spacing", 6), fxKnob("Feedback", 4),
         fxKnob("Polarity", 8, fxPolarity())},
        {fxKnob("Drive", 1), fxKnob("Post Gain", 2), fxKnob("Cutoff", 5)},
        // The arrows point back at the chorus/delay mix these three belong to.
        {fxKnob("S&H", 4, FxSpan::iso(shFreqIso())), fxKnob("Overdrive", 5), fxKnob("Ring Mod", 7), fxKnob("←Src", 6, fxSource()),
         fxKnob("Chrs/Dly", 3), fxKnob("←Speed", 0), fxKnob("←Depth", 1), fxKnob("←Delay", 2)},
        {fxKnob("Bands", 0, FxSpan::max(23, 2)), fxKnob("Ana Sig", 1, fxSource()), fxKnob("A Lo Frq", 2, FxSpan::iso(fxExpFreqIso())),
         fxKnob("A Hi Frq", 3, FxSpan::iso(fxExpFreqIso())), fxKnob("S Offset", 4, FxSpan::iso(fxOffsetIso())),
         fxKnob("Hi Offset", 5, FxSpan::iso(fxOffsetIso())), fxKnob("Bwid", 6, fxCentred()), fxKnob("Reson", 7, fxCentred()),
         fxKnob("Attack", 8), fxKnob("Decay", 9), fxKnob("EQ Lo", 10, fxCentred()), fxKnob("EQ Mid Band", 11, FxSpan::max(24, 1)),
         fxKnob("EQ Mid", 12, fxCentred()), fxKnob("EQ High", 13, fxCentred())},
        {fxKnob("Clocked", 7, FxSpan::max(1, 0)), fxKnob("Length", 3, FxSpan::iso(delayTimeIso())), fxKnob("Clk Len", 10, clockLength()),
         fxKnob("Tempo", 2, FxSpan::iso(fxTempoIso())), fxKnob("Feedback", 4), fxKnob("Polarity", 8, fxPolarity()), fxKnob("Cutoff", 5),
         fxKnob("Autopan", 9, FxSpan::opts({"Off", "On"}))},
        {fxKnob("Highpass", 6), fxKnob("Lowpass", 5), fxKnob("Pre-Delay", 3, FxSpan::iso(preDelayIso())), fxKnob("Diffusion", 7),
         fxKnob("Size", 0, FxSpan::iso(roomSizeIso())), fxKnob("Shape", 1), fxKnob("Decay", 2), fxKnob("Damping", 8)},
    };
    // 5.1 Delay is 5.1 D.Clk with a time in place of the clocked length.
    const std::vector<Parm> clocked = fxFiveOneClockedPage();
    // Both 5.1 pages use slot 0 for their first knob: the same stored value reads as a time here
    // and as a note length on the clocked page.
    std::vector<Parm> timed{fxKnob("Delay", 0, FxSpan::iso(delayTimeIso()))};
    // Starting at begin() + 1 skips the clocked Length and leaves the 13 knobs the two pages have
    // in common.
    timed.insert(timed.end(), clocked.begin() + 1, clocked.end());
    // These two pushes make the pages for types 9 and 10, so their order matters as much as that
    // of the rows above.
    t.push_back(std::move(timed));
    t.push_back(clocked);
    return t;
  }();
  return pages;
}

}  // namespace Fennix::MicroQ
