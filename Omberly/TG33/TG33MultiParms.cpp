// The TG33 multi's parameter table: the common settings, then one block of eight per part.
// Records only; the runtime parameters are made from them once, on first use.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Omberly::TG33::Multi {
namespace {

using namespace zv;
using namespace zv::sp;

// The instrument's detune steps are not evenly spread: the display runs to ±50 over ±16.
const Iso<float, float>& detuneIso() {
  using Check = Miso::SwitcherCheck<float>;
  static const auto iso = Miso::switcher({
      Check::int_(0, 0),
      Check::range({1, 4}, Miso::m(3)),
      Check::range({5, 11}, Miso::m(3) >> Miso::a(1)),
      Check::range({12, 16}, Miso::m(3) >> Miso::a(2)),
      Check::range({-4, -1}, Miso::m(3)),
      Check::range({-11, -5}, Miso::m(3) >> Miso::a(-1)),
      Check::range({-16, -12}, Miso::m(3) >> Miso::a(-2)),
  });
  return iso;
}

constexpr SpanRecord volumeSpan() {
  SpanRecord s;
  s.kind = SpanRecord::Kind::isoF;
  s.isoF = &levelIso;
  return s;
}

constexpr SpanRecord detuneSpan() {
  SpanRecord s = rngRecord(-16, 16);
  s.kind = SpanRecord::Kind::isoF;
  s.isoF = &detuneIso;
  return s;
}

// One bit of a byte that also holds other settings, written where it lies: the value is 0
// or the bit's own weight.
template <int K>
constexpr PackIso::Bytter bitPiece[] = {PackIso::Bytter::b(0, IntRange{K, K}, IntRange{K, K})};
template <int K>
constexpr PackRecord inPlace = relSplitRecord(bitPiece<K>);

constexpr PackRecord signedTwoByte = customPackRecord(&signedTwoBytePack);

constexpr OptionRecord outs0[] = {{0, "Out 1"}, {1, "Out 2"}};
constexpr OptionRecord outs1[] = {{0, "Out 1"}, {2, "Out 2"}};
constexpr std::string_view assigns[] = {"32/0", "24/8", "16/16"};
constexpr OptionRecord onOff[] = {{0, "Off"}, {8, "On"}};
constexpr OptionRecord groups[] = {{0, "1"}, {4, "2"}};
constexpr std::string_view memories[] = {"Internal", "Preset 1", "Preset 2"};
constexpr std::string_view partPans[] = {"Left", "Left Center", "Center", "Right Center", "Right", "Voice"};

// The two mask bytes of a parameter change, kept under extra key 0: 0x7F with the
// parameter's own bit cleared for the one-bit settings.
template <int M>
constexpr std::pair<int, int> mask[] = {{0, M}};

constexpr ParmRecord commonRecords[] = {
    {.path = {common, fx, type}, .b = 0, .p = 0x080000, .bitLo = 0, .bitHi = 3, .span = optsRecord(effectTypes), .extra = mask<383>},
    {.path = {common, fx, balance}, .b = 1, .p = 0x090001, .extra = mask<383>},
    {.path = {common, fx, sp::send, i(0)}, .b = 5, .p = 0x0A0005, .extra = mask<383>},
    {.path = {common, fx, sp::send, i(1)}, .b = 6, .p = 0x0A0006, .extra = mask<383>},
    {.path = {common, out, i(0)}, .b = 7, .p = 0x070007, .bitLo = 0, .span = optsRecord(outs0), .extra = mask<382>},
    {.path = {common, out, i(1)}, .b = 7, .p = 0x070007, .bitLo = 1, .span = optsRecord(outs1), .pack = inPlace<1>, .extra = mask<381>},
    {.path = {common, assign}, .b = 21, .p = 0x050015, .bitLo = 0, .bitHi = 1, .span = optsRecord(assigns), .extra = mask<383>},
};

// Bytes of part 0.
constexpr ParmRecord partBlock[] = {
    {.path = {on}, .b = 32, .p = 0x000000, .bitLo = 3, .span = optsRecord(onOff), .pack = inPlace<3>, .extra = mask<375>},
    {.path = {group}, .b = 32, .p = 0x060000, .bitLo = 2, .span = optsRecord(groups), .pack = inPlace<2>, .extra = mask<379>},
    {.path = {bank}, .b = 33, .p = 0x000001, .bitLo = 0, .bitHi = 1, .span = optsRecord(memories), .extra = mask<383>},
    // Six bits hold the number: a larger value would be stored as another voice.
    {.path = {number}, .b = 34, .p = 0x000002, .bitLo = 0, .bitHi = 5, .span = maxRecord(63), .extra = mask<383>},
    {.path = {volume}, .b = 35, .p = 0x010003, .span = volumeSpan(), .extra = mask<383>},
    {.path = {detune}, .b = 36, .p = 0x020004, .span = detuneSpan(), .pack = signedTwoByte, .extra = mask<383>},
    {.path = {note, shift}, .b = 38, .p = 0x030005, .span = rngRecord(-24, 24), .pack = signedTwoByte, .extra = mask<383>},
    {.path = {pan}, .b = 40, .p = 0x040006, .bitLo = 0, .bitHi = 2, .span = optsRecord(partPans), .extra = mask<383>},
};

constexpr PathRecord under(PathRecord prefix, const PathRecord& rest) {
  for (std::uint8_t k = 0; k < rest.count; ++k) prefix.items[prefix.count++] = rest.items[k];
  return prefix;
}

constexpr int partCount = 16;
constexpr int partStride = 11;

constexpr std::array<ParmRecord, std::size(commonRecords) + partCount * std::size(partBlock)> records() {
  std::array<ParmRecord, std::size(commonRecords) + partCount * std::size(partBlock)> out{};
  std::size_t n = 0;
  for (const auto& r : commonRecords) out[n++] = r;
  for (int k = 0; k < partCount; ++k) {
    for (const auto& r : partBlock) {
      out[n] = r;
      out[n].path = under({part, i(k)}, r.path);
      out[n].b = r.b + partStride * k;
      ++n;
    }
  }
  return out;
}

constexpr auto multiRecords = records();
static_assert(multiRecords.size() == 135);

}  // namespace

const zv::Parms& parms() {
  static const zv::Parms list = zv::parmsFromRecords(multiRecords);
  return list;
}

}  // namespace Omberly::TG33::Multi
