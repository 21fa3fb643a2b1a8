#include "ZVAPI/Midi/FromMidiFn.h"

#include <algorithm>

namespace zv {

// Clang 14 instantiates members whose requires-clause fails in an explicit instantiation.
#if !defined(__clang__) || __clang_major__ >= 15
template struct FromMidiFn<Bytes>;
template struct FromMidiFn<MultiBody>;
template struct FromMidiFn<BankBody>;
template struct FromMidiFn<MultiBankBody>;
#endif

std::vector<Bytes> compactData(const Bytes& fileData, int offset, int patchByteCount) {
  std::vector<Bytes> chunks;
  if (patchByteCount <= 0 || offset < 0) return chunks;
  const auto size = fileData.size();
  const auto step = static_cast<std::size_t>(patchByteCount);
  for (auto start = static_cast<std::size_t>(offset); start < size && size - start >= step; start += step) {
    chunks.emplace_back(fileData.begin() + static_cast<std::ptrdiff_t>(start),
                        fileData.begin() + static_cast<std::ptrdiff_t>(start + step));
  }
  return chunks;
}

ChecksumCheck ChecksumCheck::omb(int dataStart) {
  const auto start = static_cast<std::size_t>(std::max(dataStart, 1));
  return {[start](const Bytes& m) {
    if (m.size() < start + 2 || m.front() != 0xF0 || m.back() != 0xF7) return true;
    unsigned sum = 0;
    for (std::size_t k = start; k + 1 < m.size(); ++k) sum += m[k];
    return (sum & 0x7F) == 0;
  }};
}

Bytes joinedBytes(const MidiMessages& messages) {
  // Every read and write of a file joins its messages: sysex bytes are appended where they are
  // held, into one buffer of the right size.
  std::size_t size = 0;
  for (const auto& m : messages) size += m.count();
  Bytes out;
  out.reserve(size);
  for (const auto& m : messages) {
    if (const Bytes* held = m.sysexBytes()) {
      out.insert(out.end(), held->begin(), held->end());
    } else {
      const Bytes b = m.bytes();
      out.insert(out.end(), b.begin(), b.end());
    }
  }
  return out;
}

}  // namespace zv
