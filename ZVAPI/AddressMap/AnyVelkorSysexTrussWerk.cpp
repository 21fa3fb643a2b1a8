/*
 * Unpacks a SysexBodyData into the one payload type a werk expects, or throws an error naming both
 * types. bodyDataCheck asks payload for the value; payload reads a plain kind straight from the
 * body and sends the two list kinds through slotPayloads, which unpacks a bank slot by slot. Only
 * when that yields nothing are the type names built for the message.
 */
#include "ZVAPI/AddressMap/AnyVelkorSysexTrussWerk.h"

#include <map>
#include <optional>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

using Single = SysexBodyData::Single;
using Multi = SysexBodyData::Multi;
using Json = SysexBodyData::Json;
using MultiSysex = SysexBodyData::MultiSysex;
using SingleList = std::vector<Single>;
using MultiList = std::vector<Multi>;

/// A bank's slot payloads as one list of T, or nothing when a slot is of another kind.
template <class T>
std::optional<std::vector<T>> slotPayloads(const SysexBodyData& body) {
  const auto* bank = body.get<SysexBodyData::Bank>();
  if (!bank) return std::nullopt;
  std::vector<T> out;
  out.reserve(bank->size());
  for (const auto& slot : *bank) {
    const T* payload = slot.get<T>();
    // One slot of another kind rejects the whole bank, so a caller never gets a shortened list
    // whose indexes no longer match the slots. An empty bank passes as an empty list of either
    // kind.
    if (!payload) return std::nullopt;
    out.push_back(*payload);
  }
  return out;
}

// Tells a mismatch from an empty value: an empty body of the right kind still comes back engaged.
template <class T>
std::optional<T> payload(const SysexBodyData& body) {
  if constexpr (std::is_same_v<T, SingleList>) {
    return slotPayloads<Single>(body);
  } else if constexpr (std::is_same_v<T, MultiList>) {
    return slotPayloads<Multi>(body);
  } else {
    const T* p = body.get<T>();
    return p ? std::optional<T>(*p) : std::nullopt;
  }
}

}  // namespace

template <class T>
T AnyVelkorSysexTrussWerk::bodyDataCheck(const SysexBodyData& body) {
  if (auto p = payload<T>(body)) return std::move(*p);
  throw SysexTrussError::incorrectSysexType("Wrong bodyData type passed. Expected " + bodyTypeName<T>() +
                                            " but received " + bodyTypeName(body));
}

std::string AnyVelkorSysexTrussWerk::bodyTypeName(const SysexBodyData& body) {
  return std::visit(Overloaded{
                        [](const Single&) { return bodyTypeName<Single>(); },
                        [](const Multi&) { return bodyTypeName<Multi>(); },
                        [](const SysexBodyData::Bank& bank) {
                          std::optional<std::string> element;
                          for (const auto& slot : bank) {
                            std::string name = bodyTypeName(slot);
                            // Stops at the first difference: a Single slot followed by a Multi
                            // slot gives "Array<Any>".
                            if (element && *element != name) return std::string("Array<Any>");
                            element = std::move(name);
                          }
                          // An empty bank has no element name and also reads "Array<Any>". A bank
                          // inside a bank nests through the recursion, as in
                          // "Array<Array<UInt8>>".
                          return "Array<" + element.value_or("Any") + ">";
                        },
                        [](const Json&) { return bodyTypeName<Json>(); },
                        [](const MultiSysex&) { return bodyTypeName<MultiSysex>(); },
                    },
                    body.value);
}

// The template's body is visible only here, so each type callers use needs an instantiation here,
// matching the header's extern declarations.
template Single AnyVelkorSysexTrussWerk::bodyDataCheck<Single>(const SysexBodyData&);
template Multi AnyVelkorSysexTrussWerk::bodyDataCheck<Multi>(const SysexBodyData&);
template SingleList AnyVelkorSysexTrussWerk::bodyDataCheck<SingleList>(const SysexBodyData&);
template MultiList AnyVelkorSysexTrussWerk::bodyDataCheck<MultiList>(const SysexBodyData&);
template Json AnyVelkorSysexTrussWerk::bodyDataCheck<Json>(const SysexBodyData&);
template MultiSysex AnyVelkorSysexTrussWerk::bodyDataCheck<MultiSysex>(const SysexBodyData&);

}  // namespace zv
