#pragma once

// What every Virus model shares: the message frame with its device id, the command, request and
// dump builders, the name characters of the display, the library folder names, the bank
// letters and the part titles. Every value without arguments is built once, on first use, and
// shared; any thread may read it.
//
// Every message is F0 00 20 33 01, the device id (the global setting deviceId, 16 "Omni"
// where no editor is at hand, as in files), the command bytes, the data with its checksums for
// a dump, F7.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Pages/PatchControllerAttrChange.h"
#include "ZVAPI/Parameters/NamePackIso.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct ByteTransform;
struct FetchTransform;
struct SysexMessageShape;
struct ValidBundle;
}  // namespace zv

namespace Access {

/// F0 00 20 33 01.
const zv::Bytes& virusSysexHeader();
/// The device id of the editor's global settings (global/deviceId); 16 without one.
const zv::EditorValueTransform& virusDeviceId();
/// The header, the device id, the input, F7.
const zv::ByteTransform& virusSysexWrapper();

/// The device id byte of a message's frame: the editor's setting, 16 without an editor; a
/// setting no byte holds is refused.
std::uint8_t virusDeviceByte(const zv::AnySynthEditor* editor);
/// A dump of one or two 256-byte pages of the body (shorter bodies padded with zeros, longer ones
/// cut): the header, the device id, the command, page A and checksum 1, then with two pages
/// page B and checksum 2, and F7. Checksum 1 counts the device id, the command and page A;
/// checksum 2 all of that, checksum 1 and page B.
zv::Bytes virusDump(std::uint8_t id, std::span<const std::uint8_t> command, const zv::Bytes& body, int pages);
/// One message of fixed command bytes, whatever the body: no data, no checksum.
zv::ToMidiFn<zv::Bytes> virusCmd(const zv::Bytes& bytes);
/// A request of the given bytes that awaits a reply of the fetched truss's file size.
zv::FetchTransform virusFetch(const zv::Bytes& bytes);
/// The one-page dump of a 256-byte body (shorter bodies padded with zeros, longer ones cut):
/// the command, the body, one checksum over the device id, the command and the body.
zv::ToMidiFn<zv::Bytes> virusSyx(zv::ByteTransform command);
/// The two-page dump of a 512-byte body, as the Virus TI sums it: page A, checksum 1 over the
/// device id, the command and page A, page B, checksum 2 over the device id, the command, page
/// A, checksum 1 and page B. Readers do not check either, so dumps summed otherwise still read.
zv::ToMidiFn<zv::Bytes> virusTISyx(zv::ByteTransform command);

/// A dump of one kind, told by its first command byte (10 a single, 11 a multi, 12 the global
/// settings), from any device, of this size.
zv::SysexMessageShape virusDumpShape(std::uint8_t command, int size);
/// Data of `size` bytes that is `count` dumps of these kinds and nothing else.
zv::ValidBundle virusDumpsValidity(int size, int count, std::vector<zv::SysexMessageShape> kinds);
/// A bank of `count` dumps of one kind and `size` bytes each, each naming its slot in its byte 8
/// (its program number); a fetch of it is whole only with every slot named once.
zv::ValidBundle virusBankValidity(int size, int count, zv::SysexMessageShape kind);

/// The three bytes on which the display differs from ASCII: 5C "¥", 7E "→", 7F "←".
const std::map<std::uint8_t, std::string>& virusNameCharMap();
/// The same, turned around.
const std::map<std::string, std::uint8_t>& virusNameByteMap();
/// Writes the name into the half-open range: characters without a byte are dropped, the rest
/// cut or padded with spaces to the range. A range outside the body leaves it unchanged.
void virusPackName(zv::Bytes& body, const std::string& name, zv::NamePackIso::Range range);
/// The name in the half-open range without the spaces after it; "" for a range outside the body.
std::string virusUnpackName(const zv::Bytes& body, zv::NamePackIso::Range range);
/// The name field over the half-open range, written and read as above.
zv::NamePackIso virusNamePackIso(zv::NamePackIso::Range range);

/// The library folder names by editor path every Virus module starts from.
const zv::SynthPathMap<std::string>& virusDirMap();
/// "A" ... "H": RAM bank n is letter n, preset bank k letter k + 2.
const std::vector<std::string>& virusBankLetters();
/// "Part 1" ... "Part 16" for parts 0 ... 15.
std::string virusPartTitle(int part);

// ---- What the Virus pages and editors share ----

/// Hides the item while the value is above 0 (a rate while its clock runs, a delay time while
/// it follows the clock).
zv::PatchControllerAttrChange hideItemIfPositive(int value, zv::SynthPathItem item);
/// Filter 2's cutoff knob: "Cutoff" 0...127 while the cutoffs are apart, "Offset" shown around 0
/// while they are linked.
std::vector<zv::PatchControllerAttrChange> cutoffLinkChanges(int link);
/// A user bank's slot names: the letter and the location, "A0" ... "A127".
std::function<std::string(int)> virusUserSlotName(const std::string& letter);
/// part/i.
zv::SynthPath virusPartPath(int part);
/// Rows of eight columns: column c under parent p is part c + 8p.
int virusEightColumnIndexMap(int parent, int column);

}  // namespace Access
