#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

// The runtime's stored objects are values: a truss, a body of that truss's kind and a name.
// Copying one (its copy constructor, or `clone()` through the interface) copies all three, and
// an edit changes only the copy at hand. A holder that wants an edit kept stores the edited
// copy back.

namespace zv {

/// What the runtime adds to ZVAPI's interfaces for every stored object it makes.
/// `Interface` is `AnySysexPatch`, `AnySysexPatchBank` or `AnyMultiZevudedov`.
template <class Interface>
class Zevudedov : public Interface {
 public:
  /// A copy that shares nothing mutable with this object: editing either leaves the other as it
  /// was. Holders copy through this when they only know the interface.
  virtual std::shared_ptr<Interface> clone() const = 0;
  /// Replaces the body by a general body of the truss's kind. Throws
  /// `SysexTrussError::incorrectSysexType` for a body of another kind, and then changes nothing.
  virtual void setAnyBodyData(const SysexBodyData& body) = 0;

  /// The `.syx` bytes of the body: the truss's messages of it, made without an editor, joined.
  /// The truss's failures are passed on.
  Bytes fileData() const override { return this->anyTruss()->fileData(this->anyBodyData()); }
};

/// A copy of any stored object, shared with nobody. Objects of this library are cloned; any
/// other implementation of the interfaces is rebuilt from its truss, body and name (a truss
/// that is neither a patch, a bank nor a multi-part truss stops the program, as creation does).
std::shared_ptr<AnyZevudedov> clone(const AnyZevudedov& object);
std::shared_ptr<AnySysexPatch> clone(const AnySysexPatch& patch);
std::shared_ptr<AnySysexPatchBank> clone(const AnySysexPatchBank& bank);
std::shared_ptr<AnyMultiZevudedov> clone(const AnyMultiZevudedov& object);

/// Whether two objects hold the same: of one truss, with equal bodies and names. An edit that
/// leaves an object the same as it was has nothing to undo.
bool sameZevudedov(const AnyZevudedov& a, const AnyZevudedov& b);

/// Whether the object's name lives in its data: a patch whose format has a name field, where
/// naming the patch changes the bytes that are sent and written.
bool keepsNameInData(const AnyZevudedov& object);
/// Gives an object without a name the name given, but only where the name is the object's own
/// and none of its data: a patch of a format without a name field, a bank, a multi-part object.
/// A patch read with a blank name, from a file or from the instrument, keeps it blank: what a
/// window shows for it is the window's affair, what is sent and written is what was read.
void nameIfUnnamed(AnyZevudedov& object, const std::string& name);

/// A name made safe to be a file name: ":", "/", line ends (line feed, vertical tab, form feed,
/// carriage return, next line, U+2028, U+2029), control characters (C0, DEL, C1) and bytes that
/// are not well-formed UTF-8 each become one "-"; nothing is trimmed. The result never is "",
/// "." or ".." (they become "Untitled", "-" and "--") and is cut to at most 255 bytes on a
/// character boundary.
std::string escapedName(std::string_view name);
/// The object's name, escaped as above.
inline std::string escapedName(const AnyZevudedov& object) { return escapedName(object.name()); }

}  // namespace zv
