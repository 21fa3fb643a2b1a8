// How an edit of a microDrell program reaches the instrument: a numbered parameter as an NRPN,
// a parameter on a control slot as the controller the instrument's global assigns to that slot,
// and anything else as the whole program. A bank always goes out whole.

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Drell::Microdrell::Voice {

using namespace zv;
using namespace zv::sp;

// Controller value -> arpeggiator gate time (0-100).
constexpr std::array<int, 128> gateTimeTable{
    0,  0,  1,  2,  3,  3,  4,  5,  6,  7,  7,  8,  9,  10, 11, 11, 12, 13, 14, 14, 15, 16, 17, 18, 18, 19, 20, 21, 22, 22, 23, 24,
    25, 26, 26, 27, 28, 29, 29, 30, 31, 32, 33, 33, 34, 35, 36, 37, 37, 38, 39, 40, 41, 41, 42, 43, 44, 44, 45, 46, 47, 48, 48, 49,
    50, 51, 52, 52, 53, 54, 55, 56, 56, 57, 58, 59, 59, 60, 61, 62, 63, 63, 64, 65, 66, 67, 67, 68, 69, 70, 71, 71, 72, 73, 74, 74,
    75, 76, 77, 78, 78, 79, 80, 81, 82, 82, 83, 84, 85, 86, 86, 87, 88, 89, 89, 90, 91, 92, 93, 93, 94, 95, 96, 97, 97, 98, 99, 100,
};

// Controller value -> semitone (-24 ... +24).
constexpr std::array<int, 128> semitoneTable{
    -24, -24, -24, -23, -23, -23, -22, -22, -21, -21, -21, -20, -20, -20, -19, -19, -18, -18, -18, -17, -17, -16, -16, -16, -15, -15,
    -15, -14, -14, -13, -13, -13, -12, -12, -11, -11, -11, -10, -10, -10, -9,  -9,  -8,  -8,  -8,  -7,  -7,  -7,  -6,  -6,  -5,  -5,
    -5,  -4,  -4,  -3,  -3,  -3,  -2,  -2,  -2,  -1,  -1,  0,   0,   0,   1,   1,   2,   2,   2,   3,   3,   3,   4,   4,   5,   5,
    5,   6,   6,   7,   7,   7,   8,   8,   8,   9,   9,   10,  10,  10,  11,  11,  11,  12,  12,  13,  13,  13,  14,  14,  15,  15,
    15,  16,  16,  16,  17,  17,  18,  18,  18,  19,  19,  20,  20,  20,  21,  21,  21,  22,  22,  23,  23,  23,  24,  24,
};

namespace {

using MdxFn = MidiTransformFn<SinglePatchTruss>;

constexpr int mdxPause = 10;
constexpr std::uint8_t mdxNrpnHigh = 99;
constexpr std::uint8_t mdxNrpnLow = 98;
constexpr std::uint8_t mdxDataEntry = 6;
constexpr std::uint8_t mdxTimbreSelect = 95;
/// The key of a parameter's extra values that holds its control slot.
constexpr int mdxSlotKey = 0;

/// The first controller value the table turns into `value`; 0 when none does.
int mdxControllerValue(const std::array<int, 128>& table, int value) {
  const auto it = std::find(table.begin(), table.end(), value);
  return it == table.end() ? 0 : static_cast<int>(it - table.begin());
}

bool mdxEnds(const SynthPath& path, const SynthPath& tail) {
  return path.size() >= tail.size() && std::equal(tail.begin(), tail.end(), path.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

bool mdxLastIs(const SynthPath& path, SynthPathItem item) { return !path.empty() && path.back() == item; }

ToMidiFn<Bytes> mdxCC(int number, int value) {
  // A data byte carries 7 bits: a value scaled past the top (only from a body value outside its
  // list) goes out as the top rather than wrapping round to a different setting.
  return ToMidiFn<Bytes>::cc(EditorValueTransform::basicChannel(0), static_cast<std::uint8_t>(number),
                             static_cast<std::uint8_t>(std::clamp(value, 0, 127)));
}

int mdxNrpnValue(const SynthPath& path, int v) {
  if (path == SynthPath{arp, on} || path == SynthPath{arp, latch}) return v * 64;
  if (path == SynthPath{arp, type}) return v * 22;
  if (path == SynthPath{arp, gate, sp::time}) return mdxControllerValue(gateTimeTable, v);
  if (mdxLastIs(path, src) || mdxLastIs(path, dest)) return v * 16;
  return v;
}

int mdxSlotValue(const SynthPath& path, int v) {
  if (mdxEnds(path, {osc, i(0), wave, mode})) return v * 16;
  if (mdxEnds(path, {osc, i(0), wave})) return v * 2;
  if (mdxEnds(path, {osc, i(1), wave})) return v * 63;
  if (mdxEnds(path, {mod, sp::select})) return v * 32;
  // The stored semitone carries an offset of 64.
  if (mdxLastIs(path, semitone)) return mdxControllerValue(semitoneTable, v - 64);
  if (mdxEnds(path, {filter, type})) return v * 32;
  if (mdxEnds(path, {formant, shift})) return v * 26;
  if (mdxLastIs(path, dist)) return v * 64;
  if (mdxEnds(path, {lfo, i(0), wave})) return v * 32;
  if (mdxEnds(path, {lfo, i(0), sp::sync, note}) || mdxEnds(path, {lfo, i(1), sp::sync, note})) return v * 9;
  if (mdxEnds(path, {lfo, i(1), wave})) return v * 32;
  if (path == SynthPath{delay, sp::sync, note}) return v * 9;
  return v;
}

std::optional<ToMidiFn<Bytes>> mdxSlotMessages(const AnySynthEditor& editor, const SynthPath& path, int slot, int v) {
  const std::optional<int> number = editor.parameter({global}, {ctrl, i(slot)});
  // Without a readable assignment there is no controller to send on; the whole program still
  // reaches the instrument.
  if (!number || *number < 0 || *number > 127) return std::nullopt;
  ToMidiFn<Bytes> data = mdxCC(*number, mdxSlotValue(path, v));
  if (path.starts({tone, i(0)})) return mdxCC(mdxTimbreSelect, 0) + std::move(data);
  if (path.starts({tone, i(1)})) return mdxCC(mdxTimbreSelect, 2) + std::move(data);
  return data;
}

}  // namespace

std::pair<ToMidiFn<Bytes>, int> paramMidiFn(const AnySynthEditor& editor, const SynthPath& path, const Parm* parm, int value) {
  if (parm && parm->p && *parm->p >= 1) {
    const int number = *parm->p;
    return {mdxCC(mdxNrpnHigh, (number >> 8) & 0x7F) + mdxCC(mdxNrpnLow, number & 0x7F) + mdxCC(mdxDataEntry, mdxNrpnValue(path, value)),
            mdxPause};
  }
  if (parm) {
    if (const auto slot = parm->extra.find(mdxSlotKey); slot != parm->extra.end()) {
      if (auto messages = mdxSlotMessages(editor, path, slot->second, value)) return {std::move(*messages), mdxPause};
    }
  }
  return {dump(), mdxPause};
}

const MidiTransform& midiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, MdxFn::patch(8,
                        MdxFn::Param::midiFn([](const AnySynthEditor& editor, const Bytes&, const SynthPath& path, const Parm* parm,
                                                int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                          return paramMidiFn(editor, path, parm, value);
                        }),
                        MdxFn::Whole::patch(dump(), mdxPause), MdxFn::Name::patch(dump(), mdxPause)));
  return transform;
}

const MidiTransform& bankMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(100,
                                                               MdxFn::wholeBank(MdxFn::WholeBank::bank(bankTruss()->toMidiFn, mdxPause)));
  return transform;
}

}  // namespace Drell::Microdrell::Voice
