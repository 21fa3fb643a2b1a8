#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SysexBodyData.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

class SysexTruss;
struct VelkorSysexTrussWerk;

/// What an editor needs of any address-map werk (single or multi patch, bank): its truss, where
/// its block lies, its framing, and the messages that write a body of its kind at an address.
class AnyVelkorSysexTrussWerk {
 public:
  virtual ~AnyVelkorSysexTrussWerk() = default;

  virtual std::shared_ptr<const SysexTruss> anyTruss() const = 0;
  virtual VelkorAddress start() const = 0;
  virtual VelkorAddress size() const = 0;
  virtual const VelkorSysexTrussWerk& werk() const = 0;
  /// Fails with `SysexTrussError::incorrectSysexType` for a body of another kind.
  virtual std::vector<MidiMessage> anySysexData(const SysexBodyData& body, int deviceId, VelkorAddress address) const = 0;

  /// The body's payload as T: `Bytes`, `SysexBodyData::Multi`, a list of either
  /// (`std::vector<Bytes>`, `std::vector<SysexBodyData::Multi>`), `SysexBodyData::Json` or
  /// `SysexBodyData::MultiSysex`. A payload of another type fails with
  /// `SysexTrussError::incorrectSysexType` naming the expected and the received type.
  template <class T>
  static T bodyDataCheck(const SysexBodyData& body);

  /// The type names that message uses ("Array<UInt8>", ...). A list is named after its
  /// elements when they are all of one type, else "Array<Any>".
  template <class T>
  static std::string bodyTypeName() {
    using Single = SysexBodyData::Single;
    using Multi = SysexBodyData::Multi;
    if constexpr (std::is_same_v<T, Single>) return "Array<UInt8>";
    else if constexpr (std::is_same_v<T, Multi>) return "Dictionary<Array<SynthPathItem>, Array<UInt8>>";
    else if constexpr (std::is_same_v<T, std::vector<Single>>) return "Array<" + bodyTypeName<Single>() + ">";
    else if constexpr (std::is_same_v<T, std::vector<Multi>>) return "Array<" + bodyTypeName<Multi>() + ">";
    else if constexpr (std::is_same_v<T, SysexBodyData::Json>) return "Dictionary<String, Int>";
    else if constexpr (std::is_same_v<T, SysexBodyData::MultiSysex>) return "Dictionary<Array<SynthPathItem>, SysexBodyData>";
    else static_assert(sizeof(T) == 0, "no body payload of this type");
  }
  static std::string bodyTypeName(const SysexBodyData& body);
};

extern template Bytes AnyVelkorSysexTrussWerk::bodyDataCheck<Bytes>(const SysexBodyData&);
extern template SysexBodyData::Multi AnyVelkorSysexTrussWerk::bodyDataCheck<SysexBodyData::Multi>(const SysexBodyData&);
extern template std::vector<Bytes> AnyVelkorSysexTrussWerk::bodyDataCheck<std::vector<Bytes>>(const SysexBodyData&);
extern template std::vector<SysexBodyData::Multi> AnyVelkorSysexTrussWerk::bodyDataCheck<std::vector<SysexBodyData::Multi>>(
    const SysexBodyData&);
extern template SysexBodyData::Json AnyVelkorSysexTrussWerk::bodyDataCheck<SysexBodyData::Json>(const SysexBodyData&);
extern template SysexBodyData::MultiSysex AnyVelkorSysexTrussWerk::bodyDataCheck<SysexBodyData::MultiSysex>(
    const SysexBodyData&);

/// Where an object lives in the editor and in the instrument, and the werk that describes it.
template <class Werk>
struct VelkorAddressMapEntry {
  SynthPath path;
  VelkorAddress address;
  Werk werk;
};

template <class Werk>
using VelkorAddressMap = std::vector<VelkorAddressMapEntry<Werk>>;

/// An editor's address map: its werks seen through the common interface.
using VelkorEditorAddressMap = VelkorAddressMap<std::shared_ptr<const AnyVelkorSysexTrussWerk>>;

/// The first map followed by the second; entries with equal paths both stay.
template <class Werk>
VelkorAddressMap<Werk> merged(VelkorAddressMap<Werk> a, const VelkorAddressMap<Werk>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
template <class Werk>
VelkorAddressMap<Werk> operator<<(VelkorAddressMap<Werk> a, const VelkorAddressMap<Werk>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zv
