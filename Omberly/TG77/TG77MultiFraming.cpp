// The SY77/TG77's requests, dumps to stored locations and parameter changes, shared by every
// kind of its data: the voice, the multi, the pans and the system settings.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Omberly/OmberlySysex.h"
#include "Omberly/TG77/TG77BulkFile.h"
#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace Omberly::TG77 {

using namespace zv;
using T = ByteTransform;

namespace {

// The instrument takes one message no faster than this.
constexpr int pause = 10;
// Between the requests of a bank's slots.
constexpr int slotWait = 200;

// Both halves keep all 8 bits, unlike the 7-bit split of a parameter's value: number 0x0C00 goes
// out as 0C 00.
std::uint8_t hi8(int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); }
std::uint8_t lo8(int v) { return static_cast<std::uint8_t>(v & 0xFF); }

Bytes zeros() { return Bytes(14, 0); }

}  // namespace

ToMidiFn<Bytes> bulkToMidi(int location, const std::string& header) {
  Bytes memory = zeros();
  // The mask keeps the low 8 bits, so 256 would address location 0.
  memory.insert(memory.end(), {0x00, static_cast<std::uint8_t>(location & 0xFF)});
  return bulkToMidi(T::enc(header) + T::const_(std::move(memory)) + T::ident());
}

ToMidiFn<Bytes> editBufferDump(std::string_view header) {
  Bytes memory = zeros();
  memory.insert(memory.end(), {0x7F, 0x00});
  return bulkToMidi(T::enc(std::string(header)) + T::const_(std::move(memory)) + T::ident());
}

SysexMessageShape dumpShape(std::string_view header, int bodyCount) {
  // The count is of the header, the zeros, the two memory bytes and the body.
  const int count = bodyCount + 26;
  // For the 170-byte multi the count is 196 and the message 204 bytes: these six, the 196 counted
  // and two that close it. The shape ends before the memory bytes, so edit-buffer and stored dumps
  // both match.
  std::vector<SysexByte> bytes{0xF0, 0x43, dumpStatus(header), 0x7A, countHigh(count), countLow(count)};
  for (char c : header) bytes.emplace_back(static_cast<std::uint8_t>(c));
  bytes.insert(bytes.end(), 14, SysexByte(0x00));
  return {.header = std::move(bytes), .sizes = {bodyCount + 34}};
}

ValidBundle oneDumpValidity(std::string_view header, int bodyCount) {
  return validBundleWithShape(ValidBundle::size(bodyCount + 34), {.kinds = {dumpShape(header, bodyCount)}, .messageCounts = {1}});
}

ToMidiFn<Bytes> fetchRequest(const std::string& header, int location, bool editBuffer) {
  Bytes memory = zeros();
  // The edit buffer takes precedence: `location` is then ignored.
  if (editBuffer) {
    memory.insert(memory.end(), {0x7F, 0x00});
  } else {
    memory.insert(memory.end(), {0x00, static_cast<std::uint8_t>(location & 0xFF)});
  }
  return ToMidiFn<Bytes>::ombFetch(deviceByte(), T::const_({0x7A}) + T::enc(header) + T::const_(std::move(memory)));
}

FetchTransform bankFetch(const std::string& header, std::optional<RxMidi::FetchIntent> patchFetchIntent) {
  // Only the first memory byte is fixed here. The second comes from `T::ident()`, which passes on
  // the slot's byte that the bank fetch supplies as the body.
  Bytes memory = zeros();
  memory.push_back(0x00);
  const auto request = ToMidiFn<Bytes>::ombFetch(deviceByte(), T::const_({0x7A}) + T::enc(header) + T::const_(std::move(memory)) + T::ident());
  return FetchTransform::bankFetch(request, slotWait, std::move(patchFetchIntent));
}

// Path and value are unused: the message reads the body, which must already hold the new value.
// Without a parameter, the number, element and byte index all fall back to 0.
std::optional<std::pair<ToMidiFn<Bytes>, int>> paramChange(const SynthPath&, const Parm* parm, int) {
  const int number = parm && parm->p ? *parm->p : 0;
  // The empty iterator is a filler for a null `parm`; the next line tests `parm` first, so it is
  // never compared.
  const auto extra0 = parm ? parm->extra.find(0) : std::map<int, int>::const_iterator{};
  const int element = parm && extra0 != parm->extra.end() ? extra0->second : 0;
  const auto extra1 = parm ? parm->extra.find(1) : std::map<int, int>::const_iterator{};
  const bool wide = parm && extra1 != parm->extra.end() && extra1->second == 2;
  const int b = parm && parm->b ? *parm->b : 0;

  // The Multi Extra's first wave maximum, number 0xC00 with extra value 18, gives 34 0C 00 00 12.
  const Bytes head{0x34, hi8(number), lo8(number), hi8(element), lo8(element)};
  // A stored 0xC5 goes out as 01 45. The whole byte is sent, so parameters packed into one byte,
  // such as a part's on bit and its output select, travel together.
  const T value = wide ? T::byte(b) + T::byte(b + 1) : T::byte(b) >> T::b([](const Bytes& byte) {
    return Bytes{static_cast<std::uint8_t>((byte[0] >> 7) & 1), static_cast<std::uint8_t>(byte[0] & 0x7F)};
  });
  return std::make_pair(ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(head) + value), pause);
}

const MidiTransformFn<SinglePatchTruss>::Param& paramOut() {
  static const auto fn = MidiTransformFn<SinglePatchTruss>::Param::ppv(&paramChange);
  return fn;
}

}  // namespace Omberly::TG77
