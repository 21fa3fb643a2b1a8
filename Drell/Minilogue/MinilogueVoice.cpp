// The minilogue program in messages and files: the frame every message shares, the edit-buffer
// and numbered dumps, the packing of ten-bit values and the tempo, and the bank of 200.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "Drell/DrellSysex.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Minilogue {

using namespace zv;

namespace {

const Bytes mlModelBytes{0x00, 0x01, 0x2C};

bool mlInside(const Bytes& body, int k) { return k >= 0 && static_cast<std::size_t>(k) < body.size(); }

/// Bytes 110 and 111 read 255 in every parsed program, whatever the data held there.
ByteTransform mlFixedMarks() {
  return ByteTransform::b([](const Bytes& x) {
    Bytes out = x;
    for (std::size_t k : {110u, 111u}) {
      if (k < out.size()) out[k] = 0xFF;
    }
    return out;
  });
}

/// The program number a message carries (bytes 7 and 8 of a numbered dump); 0 for a message
/// too short to carry one.
ByteTransform mlBankLocation() {
  return ByteTransform::b([](const Bytes& x) {
    if (x.size() <= 8) return Bytes{0};
    return Bytes{static_cast<std::uint8_t>(x[7] + 128 * (x[8] & 1))};
  });
}

}  // namespace

const ToMidiFn<Bytes>& sysexHeader() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_(mlModelBytes), ByteTransform::ident()}) >>
                                    ToMidiFn<Bytes>::drellSyx(ByteTransform::chan(0));
  return fn;
}

namespace Voice {

ToMidiFn<Bytes> dump(Bytes command) {
  Bytes head = mlModelBytes;
  head.insert(head.end(), command.begin(), command.end());
  return ByteTransform::concat({ByteTransform::const_(std::move(head)), ByteTransform::pack78()}) >>
         ToMidiFn<Bytes>::drellSyx(ByteTransform::chan(0));
}

ToMidiFn<Bytes> programDump(int location) {
  return dump({0x4C, static_cast<std::uint8_t>(location & 0x7F), static_cast<std::uint8_t>((location >> 7) & 1)});
}

std::optional<int> unpack(const Bytes& body, const Parm& parm) {
  const int b = parm.b.value_or(0);
  if (const auto lo = parm.extra.find(0); lo != parm.extra.end()) {
    if (!mlInside(body, b) || !mlInside(body, lo->second) || !parm.bits) return std::nullopt;
    const int low = bits(body[static_cast<std::size_t>(lo->second)], parm.bits->lo, parm.bits->hi);
    return body[static_cast<std::size_t>(b)] * 4 + low;
  }
  if (b == 100) {
    if (!mlInside(body, 101)) return std::nullopt;
    // Only the low nibble of byte 101 belongs to the tempo: whatever the instrument keeps in
    // the upper one must not turn 300.0 BPM into 709.6.
    return body[100] + 256 * (body[101] & 0x0F);
  }
  return SinglePatchTruss::defaultUnpack(body, parm);
}

void pack(Bytes& body, const Parm& parm, int value) {
  const int b = parm.b.value_or(0);
  if (const auto lo = parm.extra.find(0); lo != parm.extra.end()) {
    if (!mlInside(body, b) || !mlInside(body, lo->second) || !parm.bits) return;
    body[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((value >> 2) & 0xFF);
    auto& low = body[static_cast<std::size_t>(lo->second)];
    low = setBits(low, parm.bits->lo, parm.bits->hi, value);
    return;
  }
  if (b == 100) {
    if (!mlInside(body, 101)) return;
    body[100] = static_cast<std::uint8_t>(value & 0xFF);
    body[101] = static_cast<std::uint8_t>((value >> 8) & 0x0F);
    return;
  }
  SinglePatchTruss::defaultPack(body, parm, value);
}

namespace {

SysexMessageShape editBufferDump() { return messageShape({0x00, 0x01, 0x2C, 0x40}, {editBufferDumpCount}); }
SysexMessageShape numberedDump() { return messageShape({0x00, 0x01, 0x2C, 0x4C}, {programDumpCount}); }

}  // namespace

const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Voice", parms(),
      SinglePatchTrussOptions{
          // The packed data ends one byte before the message does, after a header of 7 or 9.
          .fromMidi = FromMidiFn<Bytes>::bt(
              ByteTransform::pipe({ByteTransform::bytes(-513, 512), ByteTransform::unpack87(), mlFixedMarks()})),
          .toMidi = dump({0x40}),
          .name = NamePackIso::basic({4, 16}),
          .initURL = Rsrc::syx("minilogue-voice"),
          .pack = PackFn{&pack},
          .unpack = UnpackFn{&unpack},
          // The edit buffer, or a numbered program.
          .valid = validBundleWithShape(ValidBundle::sizes({editBufferDumpCount, programDumpCount}),
                                        {.kinds = {editBufferDump(), numberedDump()}, .messageCounts = {1}}),
      });
  return truss;
}

const std::shared_ptr<const SingleBankTruss>& bankTruss() {
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), programCount,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic(&programDump),
          .fromMidi = FromMidiFn<BankBody>::basic(patchTruss(), programCount, FromMidiFn<Bytes>::bt(mlBankLocation())),
          .fileDataCount = bankFileCount,
          // Placed by the program each dump names; a fetch is whole only with each named once.
          .valid = validBundleWithSlots(
              validBundleWithShape(ValidBundle::size(bankFileCount), {.kinds = {numberedDump()}, .messageCounts = {programCount}}),
              programCount,
              [](ByteSpan dump, std::size_t) -> std::optional<int> {
                if (dump.size() <= 9) return std::nullopt;
                return dump[7] + 128 * (dump[8] & 1);
              }),
      });
  return truss;
}

}  // namespace Voice

}  // namespace Drell::Minilogue
