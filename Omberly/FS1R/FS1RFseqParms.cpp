// The formant sequence's parameter tables: the header and one frame, as records. The 512 frames
// are the frame's records moved along the body, so the table stays one frame long.

#include <array>
#include <string_view>
#include <utility>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Omberly::FS1R {
namespace {

using namespace zv;
using namespace zv::sp;

constexpr std::string_view loopModes[] = {"1-way", "Round"};
constexpr std::string_view pitchModes[] = {"Pitch", "Non-pitch"};
constexpr std::string_view frameCounts[] = {"128", "256", "384", "512"};

// Values past 127 take a second byte; the truss's packing knows where it is.
constexpr std::pair<int, int> twoBytes[] = {{0, 2}};

constexpr SpanRecord full = rngRecord(noValue, noValue);
constexpr SpanRecord frameIndex = maxRecord(511);
constexpr SpanRecord frequency = maxRecord(16383);

constexpr ParmRecord header[] = {
    {.path = {loop, start}, .b = 16, .p = 16, .span = frameIndex, .extra = twoBytes},
    {.path = {loop, end}, .b = 18, .p = 18, .span = frameIndex, .extra = twoBytes},
    {.path = {loop, mode}, .b = 20, .p = 20, .span = optsRecord(loopModes)},
    {.path = {speed}, .b = 21, .p = 21, .span = full},
    {.path = {speed, velo}, .b = 22, .p = 22, .span = maxRecord(7)},
    {.path = {pitch, mode}, .b = 23, .p = 23, .span = optsRecord(pitchModes)},
    {.path = {note, assign}, .b = 24, .p = 24, .span = full},
    {.path = {detune}, .b = 25, .p = 25, .span = maxRecord(126, -63)},
    {.path = {delay}, .b = 26, .p = 26, .span = maxRecord(99)},
    {.path = {form}, .b = 27, .p = 27, .span = optsRecord(frameCounts)},
    {.path = {end}, .b = 30, .p = 30, .span = frameIndex, .extra = twoBytes},
};

// One frame: bytes are offsets within the frame, paths lack the frame index. A parameter's
// number is 16 + its offset, the same in every frame.
constexpr int numberBase = 16;

constexpr std::array<ParmRecord, fseqFrameParmCount> makeFrame() {
  std::array<ParmRecord, fseqFrameParmCount> r{};
  r[0] = {.path = {pitch, step}, .b = 0, .p = numberBase, .span = frequency, .extra = twoBytes};
  for (int o = 0; o < 8; ++o) {
    const auto k = static_cast<std::size_t>(1 + 4 * o);
    r[k] = {.path = {trk, i(o), voiced, freq, step}, .b = 2 + o, .p = numberBase + 2 + o, .span = frequency, .extra = twoBytes};
    r[k + 1] = {.path = {trk, i(o), voiced, level, step}, .b = 18 + o, .p = numberBase + 18 + o, .span = full};
    r[k + 2] = {.path = {trk, i(o), unvoiced, freq, step}, .b = 26 + o, .p = numberBase + 26 + o, .span = frequency, .extra = twoBytes};
    r[k + 3] = {.path = {trk, i(o), unvoiced, level, step}, .b = 42 + o, .p = numberBase + 42 + o, .span = full};
  }
  return r;
}

constexpr auto frame = makeFrame();

const Parms& frameTemplate() {
  static const Parms parms = parmsFromRecords(frame);
  return parms;
}

void appendFrame(Parms& out, int f) {
  const SynthPath index{i(f)};
  const int base = fseqHeaderSize + fseqFrameSize * f;
  for (const auto& parm : frameTemplate()) {
    Parm moved = parm.suffixed(index);
    *moved.b += base;
    out.push_back(std::move(moved));
  }
}

}  // namespace

const Parms& fseqParms() {
  static const Parms parms = [] {
    Parms out = parmsFromRecords(header);
    out.reserve(out.size() + static_cast<std::size_t>(fseqMaxFrames) * frame.size());
    for (int f = 0; f < fseqMaxFrames; ++f) appendFrame(out, f);
    return out;
  }();
  return parms;
}

int fseqCompanionByte(int byte) {
  if (byte < fseqHeaderSize) return byte + 1;
  const int offset = (byte - fseqHeaderSize) % fseqFrameSize;
  // The frequencies keep their low parts together, eight bytes after their high parts.
  const bool frequency = (offset >= 2 && offset <= 9) || (offset >= 26 && offset <= 33);
  return byte + (frequency ? 8 : 1);
}

}  // namespace Omberly::FS1R
