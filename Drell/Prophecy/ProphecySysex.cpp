// The Prophecy's message frame and its parameter-change message.

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Prophecy {

using namespace zv;

namespace {

// Wraps message bodies in the Prophecy's sysex frame: sysex puts the model byte in front and hands
// the result to the Drell framing, and parameter changes and packed dumps both pass through it.
constexpr std::uint8_t prophecyModelByte = 0x41;
constexpr std::uint8_t prophecyParamFunction = 0x41;

/// The low 7 bits, then bits 7-13.
void prophecyAppend14(Bytes& out, int n) {
  // Number 4484 goes out as 04 23. Negative values become 14-bit two's complement, so -99 goes out
  // as 1D 7F.
  out.push_back(static_cast<std::uint8_t>(n & 0x7F));
  out.push_back(static_cast<std::uint8_t>((n >> 7) & 0x7F));
}

}  // namespace

const ToMidiFn<Bytes>& sysex() {
  static const ToMidiFn<Bytes> fn = (ByteTransform::const_({prophecyModelByte}) + ByteTransform::ident()) >>
                                    ToMidiFn<Bytes>::drellSyx(ByteTransform::chan(0));
  return fn;
}

ToMidiFn<Bytes> paramChange(ParamTable table, int number, int value) {
  Bytes bytes{prophecyParamFunction, static_cast<std::uint8_t>(table)};
  prophecyAppend14(bytes, number);
  prophecyAppend14(bytes, value);
  return ByteTransform::const_(std::move(bytes)) >> sysex();
}

std::optional<std::pair<ToMidiFn<Bytes>, int>> numberedChange(ParamTable table, const Parm* parm, int value) {
  // A parameter without a number has no message of its own, so the caller gets nullopt.
  if (!parm || !parm->p) return std::nullopt;
  return std::make_pair(paramChange(table, *parm->p, value), paramChangePause);
}

ToMidiFn<Bytes> packedDump(Bytes function) { return (ByteTransform::const_(std::move(function)) + ByteTransform::pack78()) >> sysex(); }

}  // namespace Drell::Prophecy
