/*
 * Cuts a byte buffer into equal chunks and joins messages into one buffer, the two steps that
 * parsers in the header chain around a byte transform.
 */
#include "ZVAPI/FromMidiFn.h"

namespace zv {

template struct FromMidiFn<Bytes>;
template struct FromMidiFn<MultiBody>;
template struct FromMidiFn<BankBody>;
template struct FromMidiFn<MultiBankBody>;

std::vector<Bytes> compactData(const Bytes& fileData, int offset, int patchByteCount) {
  std::vector<Bytes> chunks;
  if (patchByteCount <= 0 || offset < 0) return chunks;
  const auto size = fileData.size();
  const auto step = static_cast<std::size_t>(patchByteCount);
  // Testing start < size first keeps the unsigned size - start from wrapping. Ten bytes, offset 1,
  // step 4 give bytes 1-4 and 5-8; byte 9 is dropped.
  for (auto start = static_cast<std::size_t>(offset); start < size && size - start >= step; start += step) {
    chunks.emplace_back(fileData.begin() + static_cast<std::ptrdiff_t>(start),
                        fileData.begin() + static_cast<std::ptrdiff_t>(start + step));
  }
  return chunks;
}

Bytes joinedBytes(const MidiMessages& messages) {
  Bytes out;
  for (const auto& m : messages) {
    const Bytes b = m.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace zv
