#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SysexTruss.h"

namespace zv {

/// One message per slot in slot order, from messages that each carry a slot.
MidiMessages sortedBySlot(const MidiMessages& messages, int count, const std::function<int(const Bytes&)>& locationMap);
MidiMessages sortedBySlot(const MidiMessages& messages, int count, int locationByteIndex);

template <class PT>
struct SomeBankTrussOptions {
  using Body = std::vector<typename PT::Body>;
  ToMidiFn<Body> toMidi;
  FromMidiFn<Body> fromMidi;
  std::optional<InitURL> initURL;
  std::optional<int> fileDataCount;  // absent: the patch's file size times the count
  std::optional<std::string> defaultName;
  std::optional<ValidBundle> valid;
  /// Accepted sizes instead of `valid`: the patch size times the count (when
  /// `includeDefaultSize`), then these.
  std::optional<std::vector<int>> validSizes;
  bool includeDefaultSize = true;
  /// Parses of data whose checksum is wrong print one line.
  std::optional<ChecksumCheck> checksum;
  /// Elements a body may carry after its slots that belong to no slot (data the format keeps
  /// beside its patches): kept when present, never made up when absent.
  int trailingElements = 0;
};

/// A bank of patches packed one after another in one stream, each in a compact form of its own.
struct CompactBankOptions {
  std::shared_ptr<const SinglePatchTruss> patch;
  std::shared_ptr<const SinglePatchTruss> compact;
  int patchCount = 0;
  std::optional<InitURL> initURL;
  int fileDataCount = 0;
  std::optional<std::string> defaultName;
  ToMidiFn<Bytes> toMidiWrapper;
  std::optional<ByteTransform> toMidiPatchTransform;
  int fromMidiOffset = 0;
  std::optional<int> compactChunkSize;  // absent: the compact truss's blank body length
  /// Absent: exactly `fileDataCount` bytes for all three checks.
  std::optional<ValidBundle> valid;
  /// Parses of data whose checksum is wrong print one line.
  std::optional<ChecksumCheck> checksum;
};

/// The line a bank prints when its data holds more patches than it has slots.
void printDroppedSlots(const std::string& bankId, std::size_t found, std::size_t slots);

/// A bank: a fixed number of patches of one patch truss, stored, fetched and sent as one unit.
template <class PT>
class SomeBankTruss : public TrussBase<std::vector<typename PT::Body>, BankTruss> {
 public:
  using PatchBody = typename PT::Body;
  using Body = std::vector<PatchBody>;
  using Base = TrussBase<Body, BankTruss>;

  std::shared_ptr<const PT> patchTruss;

  SomeBankTruss(std::shared_ptr<const PT> patchTruss, int patchCount, SomeBankTrussOptions<PT> o)
      : Base(slotCounted(std::move(o.toMidi), patchTruss, patchCount, o.trailingElements),
             slotCounted(withChecksumCheck(std::move(o.fromMidi), o.checksum, patchTruss->displayId() + ".bank"), patchTruss, patchCount,
                         o.trailingElements)),
        patchTruss(std::move(patchTruss)),
        count_(std::max(patchCount, 0)) {
    const int defaultSize = fileDataCount(*this->patchTruss, count_);
    std::optional<ValidBundle> valid = std::move(o.valid);
    if (o.validSizes) valid = fileDataCountBundle(*this->patchTruss, count_, *o.validSizes, o.includeDefaultSize);
    const std::string displayId = this->patchTruss->displayId() + ".bank";
    Body init = createInitBodyData(o.initURL, this->fromMidiFn, displayId);
    this->core = SysexTrussCore<Body>::make(displayId, std::move(init), 32, o.fileDataCount.value_or(defaultSize),
                                            std::move(o.defaultName), std::move(valid));
  }

  /// A bank body of exactly `patchCount` slots: missing slots hold the patch truss's initial
  /// body; surplus ones are dropped, with one line naming the bank. Up to `trailingElements`
  /// elements after the slots are kept as they are.
  static Body withSlotCount(Body body, int patchCount, const PT& patchTruss, int trailingElements = 0) {
    const auto count = static_cast<std::size_t>(std::max(patchCount, 0));
    const auto most = count + static_cast<std::size_t>(std::max(trailingElements, 0));
    if (body.size() > most) {
      printDroppedSlots(patchTruss.displayId() + ".bank", body.size(), most);
      body.resize(most);
    }
    if (body.size() < count) body.resize(count, patchTruss.core.initBodyData);
    return body;
  }

  using Base::fileDataCount;
  /// The patch's file size times the count.
  static int fileDataCount(const PT& patchTruss, int patchCount) { return patchTruss.fileDataCount() * patchCount; }
  static ValidBundle fileDataCountBundle(const PT& patchTruss, int patchCount, const std::vector<int>& validSizes,
                                         bool includeFileDataCount) {
    std::vector<int> sizes;
    if (includeFileDataCount) sizes.push_back(fileDataCount(patchTruss, patchCount));
    sizes.insert(sizes.end(), validSizes.begin(), validSizes.end());
    return ValidBundle::sizes(sizes);
  }

  /// A bank of compact patches in one message stream. Defined for banks of single patches
  /// only (a specialisation below); a constraint here is refused by clang 14 beside it.
  static SomeBankTruss compact(CompactBankOptions o);

  /// One message per slot, in slot order, from messages that each carry a slot; empty sysex
  /// messages where no message arrived, messages outside the slots left out.
  static MidiMessages singleSortedByteArrays(const MidiMessages& messages, int count,
                                             const std::function<int(const Bytes&)>& locationMap) {
    return sortedBySlot(messages, count, locationMap);
  }
  /// The same with the slot read from the byte at `locationByteIndex`; a message too short to
  /// hold it has no slot.
  static MidiMessages singleSortedByteArrays(const MidiMessages& messages, int count, int locationByteIndex) {
    return sortedBySlot(messages, count, locationByteIndex);
  }

  /// The patch truss's default name (or "Patch"), a space, and the slot counted from 1.
  std::string defaultPatchName(int index) const {
    return patchTruss->defaultName().value_or("Patch") + " " + std::to_string(index + 1);
  }

  Body createEmptyBodyData() const override { return Body(static_cast<std::size_t>(count_), patchTruss->core.initBodyData); }
  SysexBodyData sysexBodyData(const Body& body) const override {
    SysexBodyData::Bank bank;
    bank.reserve(body.size());
    for (const auto& patch : body) bank.push_back(patchTruss->sysexBodyData(patch));
    return SysexBodyData::bank(std::move(bank));
  }
  std::optional<Body> typedBody(const SysexBodyData& body) const override {
    const auto* bank = body.template get<SysexBodyData::Bank>();
    if (!bank) return std::nullopt;
    Body out;
    out.reserve(bank->size());
    for (const auto& entry : *bank) {
      auto patch = patchTruss->typedBody(entry);
      if (!patch) return std::nullopt;
      out.push_back(std::move(*patch));
    }
    return out;
  }
  // Without putting the patches together only to drop them.
  bool isBodyDataType(const SysexBodyData& body) const override {
    const auto* bank = body.template get<SysexBodyData::Bank>();
    return bank && isBodyDataTypeOfPatches(*bank);
  }
  std::string bodyTypeName() const override { return "list of " + patchTruss->bodyTypeName(); }

  std::shared_ptr<const PatchTruss> anyPatchTruss() const override { return patchTruss; }
  int patchCount() const override { return count_; }
  std::optional<std::string> getName(const SysexBodyData& body, int index) const override {
    const auto* bank = body.template get<SysexBodyData::Bank>();
    if (!bank || !isBodyDataTypeOfPatches(*bank)) return std::nullopt;
    // Elements after the slots are no patch of the bank.
    if (index < 0 || index >= count_ || static_cast<std::size_t>(index) >= bank->size()) return std::nullopt;
    auto name = patchTruss->getName((*bank)[static_cast<std::size_t>(index)]);
    if (!name) return defaultPatchName(index);
    return name;
  }

 private:
  // Whatever the data or the body holds, a bank is read and written with all its slots and no
  // more: an instrument or a later read takes the slot count from the format, not the data.
  static FromMidiFn<Body> slotCounted(FromMidiFn<Body> parse, const std::shared_ptr<const PT>& patchTruss, int patchCount,
                                      int trailingElements) {
    return FromMidiFn<Body>::fn([parse = std::move(parse), patchTruss, patchCount, trailingElements](const MidiMessages& messages) {
      return withSlotCount(parse.call(messages), patchCount, *patchTruss, trailingElements);
    });
  }
  static ToMidiFn<Body> slotCounted(ToMidiFn<Body> write, const std::shared_ptr<const PT>& patchTruss, int patchCount,
                                    int trailingElements) {
    return ToMidiFn<Body>::fn(
        [write = std::move(write), patchTruss, patchCount, trailingElements](const Body& body, const AnySynthEditor* editor) {
          const auto count = static_cast<std::size_t>(std::max(patchCount, 0));
          if (body.size() >= count && body.size() <= count + static_cast<std::size_t>(std::max(trailingElements, 0))) {
            return write.call(body, editor);
          }
          return write.call(withSlotCount(body, patchCount, *patchTruss, trailingElements), editor);
        });
  }

  bool isBodyDataTypeOfPatches(const SysexBodyData::Bank& bank) const {
    for (const auto& entry : bank) {
      if (!patchTruss->isBodyDataType(entry)) return false;
    }
    return true;
  }

  int count_;
};

using SingleBankTruss = SomeBankTruss<SinglePatchTruss>;

template <>
SingleBankTruss SingleBankTruss::compact(CompactBankOptions o);

extern template class SomeBankTruss<SinglePatchTruss>;

}  // namespace zv
