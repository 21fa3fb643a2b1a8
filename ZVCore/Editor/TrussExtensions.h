#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Editor/SysexPatchBank.h"

// Every stored object of the running system is made here: from the bytes of a `.syx` file, from
// a file, from a general body, or from nothing (the truss's initial object). The truss's kind
// decides what is made: a patch truss makes a `SysexPatch`, a bank truss a `SysexPatchBank`, a
// multi-part truss a `MultiZevudedov`. Everything runs on the caller's thread; failures of a
// truss's parser or message builder are passed on unchanged and no partly built object is
// returned.

namespace zv {

/// The object the truss makes of file data (its initial object when absent) and a name (absent:
/// the kind's own rule). A truss that is neither a patch, a bank nor a multi-part truss is a
/// broken description and stops the program.
std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss,
                                              const std::optional<Bytes>& fileData = std::nullopt,
                                              const std::optional<std::string>& name = std::nullopt);
/// The object of the file at `url`, named by the file (see `nameFromURL`) unless its body holds
/// a name. A file that cannot be read fails as `bytes(url)` does, before any parser runs.
std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss, const std::filesystem::path& url);
/// The object of a general body: the body is rendered into its messages without an editor and
/// the object is made of their bytes, so it is exactly what the truss reads back (a short bank
/// comes back filled up, a patch takes the name its body holds). A body of another kind fails
/// with `SysexTrussError::incorrectSysexType` ("Bad bodyData type passed. Expected ...").
std::shared_ptr<AnyZevudedov> createZevudedov(const std::shared_ptr<const SysexTruss>& truss, const SysexBodyData& bodyData,
                                              const std::optional<std::string>& name);

/// A patch of a patch truss from file data (the initial patch when absent).
std::shared_ptr<SysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss, const std::optional<Bytes>& fileData = std::nullopt,
                                        const std::optional<std::string>& name = std::nullopt);
std::shared_ptr<SysexPatch> createPatch(const std::shared_ptr<const PatchTruss>& truss, const std::filesystem::path& url);
/// A bank of a bank truss from file data (the truss's initial bodies when absent), filled up to
/// `patchCount` with initial patch bodies; named "Untitled" when no name is given.
std::shared_ptr<SysexPatchBank> createBank(const std::shared_ptr<const BankTruss>& truss, const std::optional<Bytes>& fileData = std::nullopt,
                                           const std::optional<std::string>& name = std::nullopt);
std::shared_ptr<SysexPatchBank> createBank(const std::shared_ptr<const BankTruss>& truss, const std::filesystem::path& url);
/// A backup or full-reference object from file data (the initial body when absent), named by
/// the truss's default name when no name is given.
std::shared_ptr<MultiZevudedov> createMultiSysex(const std::shared_ptr<const MultiSysexTruss>& truss,
                                                 const std::optional<Bytes>& fileData = std::nullopt,
                                                 const std::optional<std::string>& name = std::nullopt);

/// The whole content of a file. Fails with `SysexTrussError::fileNotFound`, whose message is
/// the path, when it cannot be read (missing, a folder, unreadable), and with a `ZVError`
/// naming the file when it holds more than `maxIncomingSysexBytes`.
Bytes bytes(const std::filesystem::path& url);
/// What a file's bytes hold for a truss: its sysex messages, with whatever lies outside them
/// passed over (`sysexFileMessages`); a settings object's text is taken as it is. Every file read
/// for a truss is judged and read in this form.
Bytes trussFileData(const SysexTruss& truss, Bytes file);
/// Whether file data (in the form `trussFileData` gives) is data of the truss: the one check a
/// window asks before it lists, opens, takes a drop of or previews a file. A check that fails
/// on the bytes counts as a refusal.
bool holdsFileData(const SysexTruss& truss, const Bytes& fileData);
/// The content of a file as the truss reads it: `bytes(url)` in the form `trussFileData` gives.
Bytes bytes(const std::filesystem::path& url, const SysexTruss& truss);
/// The file's name without its last extension: "Brass.syx" gives "Brass", "a.b.syx" "a.b".
std::string nameFromURL(const std::filesystem::path& url);

/// The drag-and-drop type of the truss's objects: "com.mrkwl.zevudedov." and the display id with
/// every blank replaced by "-".
std::string pasteboardType(const SysexTruss& truss);
/// The type under which a dragged object's name travels: the pasteboard type and "-name".
std::string pasteboardNameType(const SysexTruss& truss);

}  // namespace zv
