// The Virus TI's three LFO panels.

#include <span>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiLfoKind = PanelItemRecord::Kind;

// clang-format off
#define TI_LFO_HEAD(SHAPE_LABEL)                                            \
  {.kind = TiLfoKind::select, .label = SHAPE_LABEL, .path = {shape}},       \
  {.label = "Clock", .path = {sp::clock}},                                  \
  {.label = "Rate", .path = {rate}},                                        \
  {.label = "Contour", .path = {curve}},                                    \
  {.label = "Key Fol", .path = {keyTrk}},                                   \
  {.kind = TiLfoKind::select, .label = "Dest", .path = {dest}},             \
  {.label = "Amt", .path = {dest, amt}}
// The fields that LFO 1 and LFO 2 share at the start of their second row. Like TI_LFO_HEAD it ends
// without a comma, so the array that uses it supplies one. LFO 3 uses neither macro: its rows have
// no contour, envelope mode or trigger phase.
#define TI_LFO_MODE                                                         \
  {.kind = TiLfoKind::switsch, .label = "Mode", .path = {mode}},            \
  {.kind = TiLfoKind::checkbox, .label = "Env Mode", .path = {env, mode}},  \
  {.label = "Trig Phase", .path = {trigger}}
constexpr PanelItemRecord tiLfo1Row1[] = {TI_LFO_HEAD("LFO 1 Shape")};
// Paths in these rows are relative; tiLfoController puts lfo/n in front, so for n = 0 the field pw
// stands for lfo/0/pw.
constexpr PanelItemRecord tiLfo1Row2[] = {
    TI_LFO_MODE,
    // The voice keeps LFO 1's depth on oscillator 1 at lfo/0/osc, beside lfo/0/osc/1.
    {.label = "O1 Ptch", .path = {osc}},
    {.label = "O2 Ptch", .path = {osc, i(1)}},
    {.label = "PW", .path = {pw}},
    {.label = "Reson", .path = {filter, reson}},
    {.label = "Filter Gain", .path = {filter, env}},
};
constexpr PanelItemRecord tiLfo2Row1[] = {TI_LFO_HEAD("LFO 2 Shape")};
// Cutoff 1 follows the same pattern as LFO 1's oscillator depth: the first target sits at cutoff
// itself and the second at cutoff/1, so there is no cutoff/0 to look for.
constexpr PanelItemRecord tiLfo2Row2[] = {
    TI_LFO_MODE,
    {.label = "Cutoff 1", .path = {cutoff}},
    {.label = "Cutoff 2", .path = {cutoff, i(1)}},
    {.label = "Osc Shape 1/2", .path = {osc, shape}},
    {.label = "Fm Amt", .path = {fm}},
    {.label = "Pan", .path = {pan}},
};
#undef TI_LFO_HEAD
#undef TI_LFO_MODE
// clock keeps its sp:: prefix because the C library also declares a global function clock, and the
// bare name would be ambiguous.
constexpr PanelItemRecord tiLfo3Row1[] = {
    {.kind = TiLfoKind::select, .label = "LFO 3 Shape", .path = {shape}},
    {.label = "Clock", .path = {sp::clock}},
    {.label = "Rate", .path = {rate}},
    {.label = "Key Fol", .path = {keyTrk}},
};
// dest and amt sit in this row instead of the first. The effects in tiLfoController find fields by
// path and not by position, so they work for this layout too, as long as the paths stay the same.
constexpr PanelItemRecord tiLfo3Row2[] = {
    {.kind = TiLfoKind::switsch, .label = "Mode", .path = {mode}},
    {.label = "Fade In", .path = {fade}},
    {.kind = TiLfoKind::select, .label = "Dest", .path = {dest}},
    {.label = "Amt", .path = {dest, amt}},
};
// clang-format on

// A rate means nothing while the LFO follows the clock; an amount nothing without a destination.
PatchController tiLfoController(int n, std::span<const PanelItemRecord> row1, std::span<const PanelItemRecord> row2) {
  // n counts from 0 and the labels from 1. The first effect runs on the clock value: 0 leaves the
  // rate visible, a positive value such as 5 hides it. The second ties the look of dest/amt to
  // dest. A row set passed in here therefore needs clock, rate, dest and dest/amt among its
  // fields.
  return PatchController::patch(PatchControllerPrefix::fixed({lfo, i(n)}), 3, std::nullopt,
                                {PatchControllerBuilder::gridRecords(std::vector<std::span<const PanelItemRecord>>{row1, row2})},
                                {PatchControllerEffect::patchChange(
                                     SynthPath{sp::clock}, [](int v) { return PatchControllerAttrChanges{hideItemIfPositive(v, rate)}; }),
                                 PatchControllerEffect::dimsOn(SynthPath{dest}, SynthPath{dest, amt})});
}

}  // namespace

const PatchController& lfo1Controller() {
  static const PatchController page = tiLfoController(0, tiLfo1Row1, tiLfo1Row2);
  return page;
}

const PatchController& lfo2Controller() {
  static const PatchController page = tiLfoController(1, tiLfo2Row1, tiLfo2Row2);
  return page;
}

const PatchController& lfo3Controller() {
  // Index 2 gives lfo/2, the LFO labelled 3; the Mod page places this controller under the id
  // "lfo2".
  static const PatchController page = tiLfoController(2, tiLfo3Row1, tiLfo3Row2);
  return page;
}

}  // namespace Access::VirusTI
