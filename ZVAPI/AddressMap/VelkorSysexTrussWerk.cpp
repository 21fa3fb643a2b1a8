/*
 * Builds data-set messages around a body's bytes and reads addresses back out of them by position.
 * The constructor measures the header once, and the counts it stores drive the length sums and the
 * address reading. Parameter, name and dummy messages all end in the span version of `sysexMsg`,
 * which checks the device id and masks the bytes. The shape functions describe the same header for
 * matching, so a change to `dataSetHeader` has to be made in `dataSetShape` too.
 */
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {
namespace {

/// A device id goes out as a data byte: anything above 127 would be read as a status byte
/// and end the message early.
std::uint8_t checkedDeviceId(int deviceId) {
  if (deviceId < 0 || deviceId > 0x7F) {
    throw APIError::error("Device id " + std::to_string(deviceId) + " is outside 0-127");
  }
  return static_cast<std::uint8_t>(deviceId);
}

/// The bytes [lo, lo + count) of the body, or nothing when the body does not hold them all.
std::optional<Bytes> wholeRange(const Bytes& body, std::int64_t lo, std::int64_t count) {
  // In a body of 10 bytes, `lo` 8 with `count` 2 ends at 10 and passes; `lo` 9 with `count` 2 ends
  // at 11 and gives nothing, as does a count of 0.
  if (lo < 0 || count <= 0 || lo + count > static_cast<std::int64_t>(body.size())) return std::nullopt;
  return Bytes(body.begin() + lo, body.begin() + lo + count);
}

}  // namespace

VelkorSysexTrussWerk::VelkorSysexTrussWerk(Bytes modelId_, int addressCount_)
    : modelId(std::move(modelId_)), addressCount(addressCount_) {
  // `dataSetHeader` reads `modelId`, so this has to run after the initializer list has set it.
  // Which device id is passed does not matter, since it takes one byte. A model id of 4 bytes
  // gives 2 + 1 + 4 + 1 = 8, and with 4 address bytes the data starts at 12.
  dataSetHeaderCount = static_cast<int>(dataSetHeader(VelkorDefaultDeviceId).size());
  parseOffset = addressCount + dataSetHeaderCount;
}

Bytes VelkorSysexTrussWerk::dataSetHeader(std::uint8_t deviceId) const {
  Bytes out{0xF0, 0x41, deviceId};
  out.insert(out.end(), modelId.begin(), modelId.end());
  out.push_back(0x12);
  return out;
}

std::uint8_t VelkorSysexTrussWerk::checksum(VelkorAddress address, ByteSpan dataBytes) const {
  return VelkorChecksum(address, dataBytes, addressCount);
}

MidiMessage VelkorSysexTrussWerk::sysexMsg(int deviceId, VelkorAddress address, ByteSpan bytes) const {
  Bytes out = dataSetHeader(checkedDeviceId(deviceId));
  const Bytes addressed = address.sysexBytes(addressCount);
  const std::size_t at = out.size();
  // Room for the checksum and F7 is reserved as well, so the two appends at the end do not
  // reallocate.
  out.reserve(at + addressed.size() + bytes.size() + 2);
  out.resize(at + addressed.size() + bytes.size());
  const auto sevenBit = [](std::uint8_t byte) { return static_cast<std::uint8_t>(byte & 0x7F); };
  const auto next = std::transform(addressed.begin(), addressed.end(), out.begin() + static_cast<std::ptrdiff_t>(at), sevenBit);
  std::transform(bytes.begin(), bytes.end(), next, sevenBit);
  out.push_back(checksum(address, bytes));
  out.push_back(0xF7);
  return MidiMessage::sysex(std::move(out));
}

MidiMessage VelkorSysexTrussWerk::sysexMsg(int deviceId, const VelkorWerkData& rData, VelkorAddress address,
                                           VelkorAddress size) const {
  return sysexMsg(deviceId, address, rData.data(address, size));
}

int VelkorSysexTrussWerk::sysexMsgCount(VelkorAddress size) const {
  return dataSetHeaderCount + addressCount + size.intValue() + 2;
}

Bytes VelkorSysexTrussWerk::addressBytes(ByteSpan sysex) const {
  // Only lengths are tested: the address is taken by position, without comparing the header.
  if (addressCount < 1 || sysex.size() < static_cast<std::size_t>(dataSetHeaderCount + addressCount)) return {};
  const auto first = sysex.begin() + dataSetHeaderCount;
  return Bytes(first, first + addressCount);
}

VelkorAddress VelkorSysexTrussWerk::address(ByteSpan sysex) const { return VelkorAddress(addressBytes(sysex)); }

MidiMessage VelkorSysexTrussWerk::dummySysex(ByteSpan bytes) const {
  return sysexMsg(VelkorDefaultDeviceId, VelkorAddress(0), bytes);
}

SysexMessageShape VelkorSysexTrussWerk::dataSetShape(std::vector<SysexByte> address) const {
  std::vector<SysexByte> header{0xF0, 0x41, SysexByte::anyData()};
  header.insert(header.end(), modelId.begin(), modelId.end());
  header.push_back(0x12);
  header.insert(header.end(), address.begin(), address.end());
  return {.header = std::move(header), .sizes = {}};
}

SysexFileShape VelkorSysexTrussWerk::dataSetFileShape() const { return {.kinds = {dataSetShape()}}; }

ValidBundle VelkorSysexTrussWerk::validDataSets(ValidBundle bundle) const {
  return validBundleWithShape(std::move(bundle), dataSetFileShape());
}

bool VelkorSysexTrussWerk::writesEachAddressOnce(ByteSpan data) const {
  std::vector<Bytes> addresses;
  for (const ByteSpan message : sysexMessageViews(data)) addresses.push_back(addressBytes(message));
  // Sorting brings equal addresses together, so comparing neighbours finds a repeat. Messages too
  // short for an address yield empty bytes, so two of them count as a repeat; data without
  // messages passes.
  std::sort(addresses.begin(), addresses.end());
  return std::adjacent_find(addresses.begin(), addresses.end()) == addresses.end();
}

ValidBundle VelkorSysexTrussWerk::distinctDataSets(ValidBundle bundle) const {
  // The werk is captured by value, so the check does not depend on this object's lifetime. The
  // bundle's own check runs first, and the addresses are compared only when it passes.
  ValidDataFn fetch = ValidDataFn::fn([werk = *this, check = std::move(bundle.completeFetch)](const Bytes& bytes) {
    return check.check(bytes) && werk.writesEachAddressOnce(bytes);
  });
  return {std::move(bundle.validSize), std::move(bundle.validData), std::move(fetch)};
}

MidiMessages VelkorSysexTrussWerk::paramSetData(const Bytes& body, int deviceId, VelkorAddress address,
                                                const Parm& parm) const {
  if (!parm.b || *parm.b < 0) return {};
  const VelkorAddress offset(*parm.b);
  // A value spread over nibble bytes must go out whole: its high nibble alone would set a
  // different value on the instrument.
  const int width = parm.packIso ? parm.packIso->byteCount : (parm.p && *parm.p >= 2 ? *parm.p : 1);
  // The offset is turned into a linear index for the body here, while the message below adds it as
  // an address. With `p` at 4 and no packing, 4 bytes are taken; with `p` at 1 or absent, one.
  auto bytes = wholeRange(body, offset.intValue(), width);
  if (!bytes) return {};
  return {sysexMsg(deviceId, address + offset, *bytes)};
}

ToMidiFn<Bytes> VelkorSysexTrussWerk::paramSetData(EditorValueTransform deviceId, VelkorAddress address,
                                                   const Parm& parm) const {
  return ToMidiFn<Bytes>::fn([werk = *this, deviceId = std::move(deviceId), address, parm](const Bytes& body,
                                                                                          const AnySynthEditor* editor) {
    return werk.paramSetData(body, deviceId.call(editor), address, parm);
  });
}

ToMidiFn<Bytes> VelkorSysexTrussWerk::nameSetData(EditorValueTransform deviceId, VelkorAddress address,
                                                  const NamePackIso& namePackIso) const {
  const auto range = namePackIso.byteRange;
  return ToMidiFn<Bytes>::fn(
      [werk = *this, deviceId = std::move(deviceId), address, range](const Bytes& body, const AnySynthEditor* editor) {
        const int id = deviceId.call(editor);
        auto bytes = wholeRange(body, range.lo, range.count());
        if (!bytes) return MidiMessages{};
        // `range.lo` is a plain byte index, so it goes through `fromInt`, unlike `parm.b`, which
        // is already packed.
        return MidiMessages{werk.sysexMsg(id, address + VelkorAddress::fromInt(range.lo), *bytes)};
      });
}

}  // namespace zv
