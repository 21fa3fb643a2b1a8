// The SY77/TG77 voice format: the voice modes, where every record lies for a mode, the stored
// forms of values, the single-voice dump and the parameter keys of each mode.

#include "Omberly/TG77/TG77Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/Rsrc.h"
#include "Omberly/TG77/TG77Algorithms.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Elements in modes 0-9. The counts have to agree with isFMElement and with the data lengths in
// the header: mode 8 has two elements, one AFM and one AWM, so 66 + 2 * 9 + 357 + 112 = 553.
constexpr int elementCounts[] = {1, 2, 4, 1, 2, 1, 2, 4, 2, 4};
// Bytes of one AFM element: six operators of 45 bytes, a common record at 270 and the filter set
// at 296, whose last record starts at 354.
constexpr int afmDataCount = 357;
constexpr int awmDataCount = 112;
// A dump's header before the data, and checksum and F7 after it.
constexpr int dumpFrame = 34;
// Six bytes of framing (F0 43, device, 7A, two count bytes), ten of header text and sixteen for
// the memory come before the data: 6 + 10 + 16 = 32.
constexpr int dataStart = 32;

bool isIndex(const SynthPathItem& item) { return item.isIndex(); }

/// Within a filter record set: filter 1, filter 2 29 bytes on, the common record 58 on.
std::optional<int> filterRecordOffset(const SynthPath& path, std::size_t afterFilter) {
  if (path.size() <= afterFilter) return std::nullopt;
  const auto& item = path[afterFilter];
  if (item == i(1)) return 29;
  if (item == common) return 58;
  return 0;
}

/// The position of a parameter whose record the path names, in a body of the mode.
std::optional<int> position(const SynthPath& path, int b, int mode) {
  if (path.empty()) return std::nullopt;
  if (path[0] == rhythm) return mode >= 10 ? std::optional<int>(b) : std::nullopt;
  // Outside the elements b is already the position in the body; from here on it counts from the
  // start of a record.
  if (path[0] != element) return b;
  if (mode >= 10 || mode < 0 || path.size() < 3 || !isIndex(path[1])) return std::nullopt;
  const auto e = path[1].index();
  if (e < 0 || e > 3) return std::nullopt;
  const int index = static_cast<int>(e);
  // The 9-byte element records lie together from byte 66, ahead of the element data, so their
  // place does not depend on the kinds of the elements: element 2's begins at 84.
  if (path[2] == common) return 66 + 9 * index + b;
  if (path.size() < 4) return std::nullopt;
  const int h = elementDataOffset(index, mode);
  if (path[2] == fm) {
    if (path[3] == common) return h + 270 + b;
    if (path[3] == op) {
      if (path.size() < 5 || !isIndex(path[4])) return std::nullopt;
      const auto o = path[4].index();
      if (o < 0 || o > 5) return std::nullopt;
      // Operators are stored last to first: operator 5 at the start of the element's data,
      // operator 0 at 5 * 45 = 225.
      return h + (5 - static_cast<int>(o)) * 45 + b;
    }
    const auto offset = filterRecordOffset(path, 4);
    return offset ? std::optional<int>(h + 296 + *offset + b) : std::nullopt;
  }
  if (path[3] == amp) return h + 61 + b;
  if (path[3] == filter) {
    const auto offset = filterRecordOffset(path, 4);
    return offset ? std::optional<int>(h + 27 + *offset + b) : std::nullopt;
  }
  return h + b;
}

std::optional<int> position(const Parm& parm, int mode) { return position(parm.path, parm.b.value_or(0), mode); }

// A parameter is two bytes wide when its extra map holds 2 under key 1; without that entry it
// takes one byte.
bool isTwoByte(const Parm& parm) {
  const auto it = parm.extra.find(1);
  return it != parm.extra.end() && it->second == 2;
}

// Both ends of the range are inclusive: bits 2-4 give (1 << 3) - 1 = 7.
int fieldMask(const IntRange& bits) { return (1 << (bits.hi - bits.lo + 1)) - 1; }

/// Whether the position's byte, and the next for a two-byte value, lie inside the body.
bool fits(const Bytes& body, int q, bool two) { return q >= 0 && static_cast<std::size_t>(q + (two ? 1 : 0)) < body.size(); }

std::uint8_t byteOf(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Whole-byte frequencies (thousandths of a hertz) of fixed mode at coarse 0.
constexpr int fixedLowFrequencies[] = {
    0,   6,   11,  17,  23,  29,  34,  40,  46,  51,  57,  63,  69,  74,  80,  86,  92,  97,  103, 109,
    114, 120, 126, 132, 137, 143, 149, 154, 160, 166, 172, 177, 183, 186, 195, 200, 206, 212, 217, 223,
    229, 235, 240, 246, 252, 257, 263, 275, 280, 286, 292, 298, 309, 315, 320, 332, 338, 349, 355, 366,
    372, 383, 395, 401, 412, 423, 435, 446, 458, 469, 481, 492, 504, 515, 526, 544, 555, 566, 584, 595,
    612, 629, 641, 658, 675, 692, 710, 727, 744, 761, 778, 801, 818, 841, 864, 881, 904, 927, 950, 973,
};
static_assert(std::size(fixedLowFrequencies) == 100);

std::vector<bool> fmFlags(int mode) {
  std::vector<bool> out;
  for (int e = 0; e < elementCount(mode); ++e) out.push_back(isFMElement(e, mode));
  return out;
}

std::vector<SynthPath> keysOfMode(int mode) {
  const int count = elementCount(mode);
  const auto flags = fmFlags(mode);
  std::vector<SynthPath> out;
  for (const auto& parm : voiceParms()) {
    if (auto path = voiceModeParmPath(parm, mode, count, flags)) out.push_back(std::move(*path));
  }
  return out;
}

std::vector<SynthPath> elementPaths(SynthPathItem kind) {
  std::vector<SynthPath> out;
  for (const auto& [path, parm] : voicePatchTruss()->parms) {
    // One element is enough, since the paths returned carry no element number. The size test comes
    // first so that path[2] exists.
    if (path.size() < 3 || path[0] != element || path[1] != i(0)) continue;
    if (path[2] != common && path[2] != kind) continue;
    out.push_back(path.subpath(2));
  }
  return out;
}

}  // namespace

int elementCount(int voiceMode) { return voiceMode >= 0 && voiceMode <= 9 ? elementCounts[voiceMode] : 0; }

// Elements 2 and 3 are AFM in mode 2 alone. The element count plays no part: element 0 in mode 10
// gives true, so a caller that needs an existing element must ask elementCount as well.
bool isFMElement(int element, int voiceMode) {
  switch (element) {
    case 0: return voiceMode != 5 && voiceMode != 6 && voiceMode != 7;
    case 1: return voiceMode == 1 || voiceMode == 2 || voiceMode == 4 || voiceMode == 9;
    default: return voiceMode == 2;
  }
}

// Skips the 66 voice bytes and the records of all the mode's elements, then the data of the
// elements before this one. Element 1 in mode 8 begins at 66 + 18 + 357 = 441.
int elementDataOffset(int element, int voiceMode) {
  int offset = 66 + 9 * elementCount(voiceMode);
  for (int k = 0; k < element; ++k) offset += isFMElement(k, voiceMode) ? afmDataCount : awmDataCount;
  return offset;
}

std::optional<int> voiceByteIndex(const SynthPath& path, int voiceMode) {
  const Parm* parm = voicePatchTruss()->parm(path);
  if (!parm) return std::nullopt;
  return position(*parm, voiceMode);
}

std::optional<int> unpackVoiceValue(const Bytes& body, const Parm& parm) {
  if (body.empty()) return std::nullopt;
  const auto q = position(parm, body[0]);
  const bool two = isTwoByte(parm);
  if (!q || !fits(body, *q, two)) return std::nullopt;
  const auto at = static_cast<std::size_t>(*q);
  // Of a pair, the first byte holds bit 7 and the second bits 0-6; what else they hold is
  // another field's, or nothing the instrument ever sent.
  const int w = two ? (body[at] & 1) * 128 + (body[at + 1] & 0x7F) : body[at];
  if (parm.bits) return (w >> parm.bits->lo) & fieldMask(*parm.bits);
  const auto range = parm.span.range();
  // Sign and magnitude: a stored value above the top of the range is a negative one. With a range
  // of -7 to 7, a stored 11 is 8 - 11 = -3.
  if (range.lo < 0 && w > range.hi) return range.hi + 1 - w;
  return w;
}

void packVoiceValue(Bytes& body, const Parm& parm, int value) {
  if (body.empty()) return;
  const auto q = position(parm, body[0]);
  const bool two = isTwoByte(parm);
  if (!q || !fits(body, *q, two)) return;
  const auto at = static_cast<std::size_t>(*q);
  if (parm.bits) {
    const auto bits = *parm.bits;
    const int mask = fieldMask(bits);
    // A value wider than its field would spill into its neighbours.
    if (value < 0 || value > mask) return;
    // A field that reaches bit 7 is split over the pair. For bits 3-7 and the value 20, low is 4:
    // bit 4 of the value goes to bit 0 of the first byte, and its low four bits go to bits 3-6 of
    // the second as 32. Reading back gives 128 + 32 = 160, and 160 >> 3 = 20.
    if (two && bits.hi >= 7) {
      const int low = 7 - bits.lo;
      body[at] = byteOf((body[at] & ~1) | ((value >> low) & 1));
      const int lowMask = ((1 << low) - 1) << bits.lo;
      body[at + 1] = byteOf((body[at + 1] & ~lowMask) | ((value << bits.lo) & lowMask));
    } else {
      // A field below bit 7 lies wholly in the second byte of a pair, so the first stays as it
      // was.
      const auto k = two ? at + 1 : at;
      body[k] = byteOf((body[k] & ~(mask << bits.lo)) | (value << bits.lo));
    }
    return;
  }
  if (two) {
    if (value < -128 || value > 255) return;
    body[at] = byteOf((value & 0xFF) >> 7);
    body[at + 1] = byteOf(value & 0x7F);
    return;
  }
  const auto range = parm.span.range();
  // The reverse of the sign step in unpackVoiceValue: -3 in a range of -7 to 7 is stored as 7 + 1
  // + 3 = 11.
  const int stored = range.lo < 0 && value < 0 ? range.hi + 1 - value : value;
  if (stored < 0 || stored > 255) return;
  body[at] = byteOf(stored);
}

std::optional<SynthPath> voiceModeParmPath(const Parm& parm, int voiceMode, int elementCount, const std::vector<bool>& fmElements) {
  const SynthPath& path = parm.path;
  if (path.empty()) return std::nullopt;
  // The drum set keeps the drum notes, the effects, the mode itself and the three volume paths;
  // the rest of the common parameters and the elements drop out.
  if (voiceMode == 10) {
    if (path[0] == rhythm || path[0] == fx || path[0] == structure) return path;
    if (path == SynthPath{common, volume, ctrl} || path == SynthPath{common, volume, range} || path == SynthPath{common, volume}) {
      return path;
    }
    return std::nullopt;
  }
  // Past the drum set no element has a place, but the voice's own bytes and the drum notes do.
  if (voiceMode > 10) return path[0] == element ? std::nullopt : std::optional<SynthPath>(path);
  if (path[0] == rhythm) return std::nullopt;
  if (path[0] != element) return path;
  if (path.size() < 3 || !path[1].isIndex()) return std::nullopt;
  const auto e = path[1].index();
  if (e < 0 || e >= elementCount) return std::nullopt;
  // An element number past the end of the flags counts as AWM instead of reading outside the list.
  const bool afm = static_cast<std::size_t>(e) < fmElements.size() && fmElements[static_cast<std::size_t>(e)];
  if (path[2] == common) return path;
  if (path[2] == fm && afm) return path;
  if (path[2] == wave && !afm) return path;
  return std::nullopt;
}

std::vector<SynthPath> voiceParmKeys(const Bytes* body) {
  static const std::array<std::vector<SynthPath>, 12> lists = [] {
    std::array<std::vector<SynthPath>, 12> out;
    for (int m = 0; m < 12; ++m) out[static_cast<std::size_t>(m)] = keysOfMode(m);
    return out;
  }();
  if (!body || body->empty()) return voiceParms().paths();
  // Every mode byte past the drum set has the same keys: list 11 stands for them all.
  return lists[std::min<std::size_t>((*body)[0], 11)];
}

const std::vector<SynthPath>& fmElementParmPaths() {
  static const std::vector<SynthPath> list = elementPaths(fm);
  return list;
}

const std::vector<SynthPath>& wavElementParmPaths() {
  static const std::vector<SynthPath> list = elementPaths(wave);
  return list;
}

std::string opFreqText(bool fixed, int coarse, int fine) {
  if (!fixed) return DX7::freqRatio(false, coarse, fine);
  // At coarse 0 the table gives the frequency, 0.973 Hz at fine 99. A negative coarse, or a fine
  // outside 0-99, gives a question mark rather than a read outside the table.
  if (coarse <= 0) {
    if (coarse < 0 || fine < 0 || fine > 99) return "?";
    return formatNumber("%.4g", static_cast<double>(static_cast<float>(fixedLowFrequencies[fine]) / 1000.0f));
  }
  // 2.3025851 is the natural logarithm of 10, so this is 10 to the power of coarse - 1 + fine /
  // 100: coarse 2 and fine 50 give 10 * 3.162 = 31.62 Hz. A coarse above 4 counts as 4.
  const float hz = std::pow(10.0f, static_cast<float>(std::min(coarse, 4) - 1)) * std::exp((static_cast<float>(fine) / 100.0f) * 2.3025851f);
  return formatNumber("%.4g", static_cast<double>(hz));
}

void addNamedOptions(const std::vector<std::string>& texts, std::map<int, std::string>& options) {
  for (std::size_t k = 0; k < texts.size(); ++k) options.insert_or_assign(32 + static_cast<int>(k), texts[k]);
}

const ByteTransform& voiceDataBytes() {
  static const ByteTransform t = T::b([](const Bytes& body) {
    // The mode as the message carries it, seven bits: the data is the size that mode reads back.
    const int mode = body.empty() ? 0 : body[0] & 0x7F;
    // The remainder keeps the index inside the 11 entries: mode 13 takes the length of mode 2,
    // 1530 bytes.
    const auto n = static_cast<std::size_t>(voiceDataSizes[static_cast<std::size_t>(mode % 11)]);
    Bytes out(n, 0);
    // A body shorter than the mode's data leaves zeros at the end; a longer one, such as a mode 0
    // voice held in 1530 bytes, is cut to its 432.
    std::copy_n(body.begin(), std::min(n, body.size()), out.begin());
    return out;
  });
  return t;
}

const ByteTransform& voiceBulkData() {
  static const ByteTransform t = [] {
    // With the framing and the header text before them, the last two bytes land at 30 and 31 of
    // the message. The bank's reader looks there for the memory and takes 7F as the edit buffer.
    Bytes memory(14, 0);
    memory.insert(memory.end(), {0x7F, 0x30});
    return T::enc("LM  8101VC") + T::const_(std::move(memory)) + voiceDataBytes();
  }();
  return t;
}

SysexFileShape voiceDumps(int count) {
  SysexFileShape shape{.messageCounts = {count}};
  // Modes 3 and 4 repeat the lengths of modes 0 and 1, so the 11 modes give nine kinds of dump.
  for (std::size_t mode = 0; mode < voiceDumpSizes.size(); ++mode) {
    // Modes of one data length share their dump.
    if (std::find(voiceDumpSizes.begin(), voiceDumpSizes.begin() + static_cast<long>(mode), voiceDumpSizes[mode]) !=
        voiceDumpSizes.begin() + static_cast<long>(mode)) {
      continue;
    }
    shape.kinds.push_back(dumpShape("LM  8101VC", voiceDataSizes[mode]));
  }
  return shape;
}

const SingleTrussRef& voicePatchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", voiceParms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
            // Of several messages the last one counts, as a later dump replaces an earlier.
            Bytes body;
            // With no message, or one that is too short, the body stays empty and the resize below
            // makes it 1530 zeros, which read as mode 0.
            if (!messages.empty()) {
              const Bytes bytes = messages.back().bytes();
              // Shorter than its frame, a message holds no data at all.
              if (bytes.size() >= dumpFrame) body.assign(bytes.begin() + dataStart, bytes.end() - 2);
            }
            // Room for the largest mode lets the mode byte change in memory without a resize;
            // voiceDataBytes cuts the body to its mode again on the way out.
            if (body.size() < voiceBodyCount) body.resize(voiceBodyCount, 0);
            return body;
          }),
          .toMidi = bulkToMidi(voiceBulkData()),
          .parmKeys = [](const Bytes* body) { return voiceParmKeys(body); },
          .name = NamePackIso::basic({1, 11}),
          .initURL = Rsrc::syx("tg77-voice"),
          .pack = PackFn{&packVoiceValue},
          .unpack = UnpackFn{&unpackVoiceValue},
          .valid = validBundleWithShape(ValidBundle::sizes({466, 832, 1564, 221, 342, 584, 587, 1074, 588}), voiceDumps(1)),
          .randomize = Randomizer::custom([] { return randomVoiceValues(); }),
      });
  return truss;
}

}  // namespace Omberly::TG77
