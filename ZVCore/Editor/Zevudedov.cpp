/*
 * Copies, compares and names stored objects through their abstract interfaces, and turns a name
 * into one that can serve as a file name. Copying uses the object's own clone where it has one and
 * otherwise rebuilds a concrete object from truss, body and name. The naming helpers fill in a
 * name where an object has none, except for a patch whose data yields one.
 */
#include "ZVCore/Editor/Zevudedov.h"

#include "ZVAPI/Vocabulary/Utf8.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SysexPatchBank.h"

namespace zv {

std::shared_ptr<AnySysexPatch> clone(const AnySysexPatch& patch) {
  if (const auto* own = dynamic_cast<const Zevudedov<AnySysexPatch>*>(&patch)) return own->clone();
  auto truss = patch.patchTruss();
  if (!truss) fatal("clone: a patch without a truss");
  return std::make_shared<SysexPatch>(std::move(truss), patch.anyBodyData(), patch.name());
}

bool sameZevudedov(const AnyZevudedov& a, const AnyZevudedov& b) {
  // Trusses are compared by address, so two equal descriptions in separate objects count as
  // different. The bodies come last and are fetched only if truss and name agree.
  return a.anyTruss() == b.anyTruss() && a.name() == b.name() && a.anyBodyData() == b.anyBodyData();
}

std::shared_ptr<AnySysexPatchBank> clone(const AnySysexPatchBank& bank) {
  if (const auto* own = dynamic_cast<const Zevudedov<AnySysexPatchBank>*>(&bank)) return own->clone();
  auto truss = bank.bankTruss();
  if (!truss) fatal("clone: a bank without a truss");
  const auto body = bank.anyBodyData();
  const auto* bodies = body.get<SysexBodyData::Bank>();
  if (!bodies) throw SysexTrussError::incorrectSysexType("Bad body data type!");
  return std::make_shared<SysexPatchBank>(std::move(truss), *bodies, bank.name());
}

std::shared_ptr<AnyMultiZevudedov> clone(const AnyMultiZevudedov& object) {
  if (const auto* own = dynamic_cast<const Zevudedov<AnyMultiZevudedov>*>(&object)) return own->clone();
  auto truss = object.multiTruss();
  if (!truss) fatal("clone: a multi-part object without a truss");
  return std::make_shared<MultiZevudedov>(std::move(truss), object.bodyData(), object.name());
}

std::shared_ptr<AnyZevudedov> clone(const AnyZevudedov& object) {
  if (const auto* patch = dynamic_cast<const AnySysexPatch*>(&object)) return clone(*patch);
  if (const auto* bank = dynamic_cast<const AnySysexPatchBank*>(&object)) return clone(*bank);
  if (const auto* multi = dynamic_cast<const AnyMultiZevudedov*>(&object)) return clone(*multi);
  const auto truss = object.anyTruss();
  fatal("clone: unknown stored object of truss " + (truss ? truss->displayId() : std::string("(none)")));
}

bool keepsNameInData(const AnyZevudedov& object) {
  const auto* patch = dynamic_cast<const AnySysexPatch*>(&object);
  const auto truss = patch ? patch->patchTruss() : nullptr;
  // A blank name read from the data still counts as a value, so nameIfUnnamed leaves such a patch
  // blank.
  return truss && truss->getName(patch->anyBodyData()).has_value();
}

void nameIfUnnamed(AnyZevudedov& object, const std::string& name) {
  if (object.name().empty() && !keepsNameInData(object)) object.setName(name);
}

namespace {

bool isEscaped(char32_t c) {
  switch (c) {
    case U':':
    case U'/':
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
      return true;
    default:
      // C0 (line feed, vertical tab, form feed and carriage return among them), DEL and C1
      // (next line among them).
      return c < 0x20 || (c >= 0x7F && c <= 0x9F);
  }
}

}  // namespace

std::string escapedName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  while (!name.empty()) {
    const auto d = firstScalar(name);
    // A byte that cannot be decoded shows up as U+FFFD with length 1. A U+FFFD really in the text
    // takes three bytes in UTF-8, so it is kept.
    const bool malformed = d.scalar == 0xFFFD && d.length == 1;
    if (malformed || isEscaped(d.scalar)) {
      out.push_back('-');
    } else {
      out.append(name.substr(0, d.length));
    }
    name.remove_prefix(d.length);
  }
  // Most file systems here take names of at most 255 bytes; cut before a continuation byte.
  constexpr std::size_t maxBytes = 255;
  if (out.size() > maxBytes) {
    // A three-byte character after 254 ASCII bytes fills places 254 to 256. Place 255 is a
    // continuation byte, so the cut moves back to 254 and the whole character is dropped.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  if (out.empty()) return "Untitled";
  // In a path these two names would mean the current and the parent folder.
  if (out == ".") return "-";
  if (out == "..") return "--";
  return out;
}

}  // namespace zv
