// The twelve user tuning tables, in MIDI Tuning Standard messages: a table edited key by key
// in place (the one the editor's extra value [tune]/[number] names) and the bank of all twelve.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "Sablo/Proteus/Proteus.h"
#include "Sablo/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"

namespace Sablo::P2K::Tuning {

using namespace zv;

namespace {

// Turns a tuning table into sysex messages and back. The shared form is a body of three bytes per
// key, a note and then two bytes of fraction, which the pack functions, the dump builder and the
// dump reader agree on. Outgoing messages take the device, and outside a bank the table, from the
// editor when they are built; a bank uses its slot numbers as table numbers. Incoming messages
// have to pass isBulkDump before tableNumber or body reads them. The trusses join these parts with
// validity checks, and the transforms send edits and ask for dumps.
constexpr int p2kTunePause = 10;

/// A key's path [key, i(k), ...] gives k.
std::optional<int> p2kKey(const SynthPath& path) { return itemIndex(sp::key, path); }

int p2kDevice(const AnySynthEditor* editor) { return deviceIdTransform().call(editor); }

int p2kTable(const AnySynthEditor* editor) { return numberTransform().call(editor); }

// The number is a function and not a value so that both uses fit: toMidi looks the table up in the
// editor on each call, while the bank functions pass a lambda that ignores the editor and returns
// its slot.
ToMidiFn<Bytes> p2kDumpTo(std::function<int(const AnySynthEditor*)> number) {
  return ToMidiFn<Bytes>::fn([number = std::move(number)](const Bytes& body, const AnySynthEditor* editor) {
    const int table = number(editor);
    return MidiMessages{bulkDump(body, table, p2kDevice(editor))};
  });
}

}  // namespace

// Equal temperament: each key sounds its own note with no fraction. Key 60 owns bytes 180 to 182,
// which become 60, 0, 0. The readers fall back on this body when they find no dump.
Bytes initBody() {
  Bytes body(bodyCount, 0);
  for (int k = 0; k < keyCount; ++k) body[static_cast<std::size_t>(bytesPerKey * k)] = static_cast<std::uint8_t>(k);
  return body;
}

// The page's table menu and numberTransform share this path, so the table chosen there is the one
// that dumps, requests and key edits address.
const SynthPath& numberPath() {
  static const SynthPath path{sp::number};
  return path;
}

const ParmSpan& noteSpan() {
  static const ParmSpan span = ParmSpan::iso(Proteus::Voice::noteIso(), IntRange{0, 127});
  return span;
}

// The prefix repeats both parameters for each key, bytesPerKey apart, so key 60 has its coarse at
// byte 180 and its fine at 181. The third byte has no parameter of its own; packFn and the key
// edit clear it when the fine changes.
const Parms& parms() {
  static const Parms list = Parms::prefix(
      {sp::key}, Repeat{keyCount, bytesPerKey, std::nullopt, std::nullopt, std::nullopt},
      Parms{Parm::make(std::nullopt, {sp::coarse}, 0, std::nullopt, std::nullopt, {}, std::nullopt, noteSpan()),
            Parm::make(std::nullopt, {sp::fine}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(63))});
  return list;
}

const PackFn& packFn() {
  static const PackFn fn{[](Bytes& body, const Parm& parm, int value) {
    // A parameter with no offset, or with one outside the body, changes nothing.
    if (!parm.b || *parm.b < 0 || static_cast<std::size_t>(*parm.b) >= body.size()) return;
    const std::size_t b = static_cast<std::size_t>(*parm.b);
    if (!parm.path.empty() && parm.path[parm.path.size() - 1] == sp::fine) {
      // Fine counts 64ths of a semitone, 0 to 63, while the byte counts 128ths, so the value is
      // doubled: 33 is stored as 66. The mask also keeps bit 7 clear, as sysex data needs.
      body[b] = static_cast<std::uint8_t>((value * 2) & 0x7E);
      // The third byte is the low part of the fraction; left as it was, it would add to the fine
      // just set.
      if (b + 1 < body.size()) body[b + 1] = 0;
    } else {
      body[b] = static_cast<std::uint8_t>(value & 0x7F);
    }
  }};
  return fn;
}

// Undoes packFn: a stored 66 reads as 33. A table from elsewhere may hold an odd second byte or a
// nonzero third; such finer steps do not show in the value, but stay in the body until the key's
// fine is edited.
const UnpackFn& unpackFn() {
  static const UnpackFn fn{[](const Bytes& body, const Parm& parm) -> std::optional<int> {
    if (!parm.b || *parm.b < 0 || static_cast<std::size_t>(*parm.b) >= body.size()) return std::nullopt;
    const int byte = body[static_cast<std::size_t>(*parm.b)];
    const bool fine = !parm.path.empty() && parm.path[parm.path.size() - 1] == sp::fine;
    return fine ? byte >> 1 : byte;
  }};
  return fn;
}

const OptionMap& tableOptions() {
  static const OptionMap map = [] {
    OptionMap m;
    // The map's keys are the zero-based numbers that messages carry, and the labels count from
    // one: 0 is User 1, 11 is User 12.
    for (int n = 0; n < tableCount; ++n) m.emplace(n, "User " + std::to_string(n + 1));
    return m;
  }();
  return map;
}

const EditorValueTransform& numberTransform() {
  static const EditorValueTransform t = EditorValueTransform::extra({sp::tune}, numberPath(), 0);
  return t;
}

// A table number gives 15 characters, such as User Tuning 003. Resizing to nameCount keeps the
// field's width fixed, which body relies on when it starts reading at byte 22.
Bytes nameBytes(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "User Tuning %03d", number);
  std::string name(text);
  name.resize(nameCount, ' ');
  return Bytes(name.begin(), name.end());
}

// XOR of the bytes from index 1 up to but not including end, so the opening 0xF0 is left out.
// Bytes 7E, 01, 08 give 77 in hex. The mask keeps the result a legal sysex data byte.
std::uint8_t checksum(const Bytes& bytes, std::size_t end) {
  std::uint8_t sum = 0;
  for (std::size_t k = 1; k < end && k < bytes.size(); ++k) sum ^= bytes[k];
  return sum & 0x7F;
}

// A body longer than bodyCount is cut; a shorter one is not padded, and gives a message whose
// length isBulkDump refuses.
MidiMessage bulkDump(const Bytes& body, int number, int deviceId) {
  Bytes m{0xF0,        nonRealTimeId, static_cast<std::uint8_t>(deviceId & 0x7F),
          tuningSubId, bulkDumpSubId, static_cast<std::uint8_t>(number & 0x7F)};
  const Bytes name = nameBytes(number);
  m.insert(m.end(), name.begin(), name.end());
  m.insert(m.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(body.size(), bodyCount)));
  // The sum covers what m holds so far, so it is taken before the checksum itself and the closing
  // 0xF7 are added.
  m.push_back(checksum(m, m.size()));
  m.push_back(0xF7);
  return MidiMessage::sysex(std::move(m));
}

MidiMessage dumpRequest(int number, int deviceId) {
  return MidiMessage::sysex({0xF0, nonRealTimeId, static_cast<std::uint8_t>(deviceId & 0x7F), tuningSubId, dumpRequestSubId,
                             static_cast<std::uint8_t>(number & 0x7F), 0xF7});
}

// Retunes a single key: the 0x01 is the number of changes in the message. As in the body, xx is
// the note and yy and zz are the high and low 7 bits of the fraction.
MidiMessage noteChange(int number, int key, std::uint8_t xx, std::uint8_t yy, std::uint8_t zz, int deviceId) {
  return MidiMessage::sysex({0xF0, realTimeId, static_cast<std::uint8_t>(deviceId & 0x7F), tuningSubId, noteChangeSubId,
                             static_cast<std::uint8_t>(number & 0x7F), 0x01, static_cast<std::uint8_t>(key & 0x7F),
                             static_cast<std::uint8_t>(xx & 0x7F), static_cast<std::uint8_t>(yy & 0x7F),
                             static_cast<std::uint8_t>(zz & 0x7F), 0xF7});
}

// The size is tested before the indexed bytes, so a short message is refused and not read past its
// end. The table number is left for the caller to judge.
bool isBulkDump(const MidiMessage& message) {
  const Bytes* b = message.sysexBytes();
  return b && b->size() == static_cast<std::size_t>(fileDataCount) && (*b)[0] == 0xF0 && (*b)[1] == nonRealTimeId &&
         (*b)[3] == tuningSubId && (*b)[4] == bulkDumpSubId && b->back() == 0xF7;
}

// Call this, and body below, only on a message that isBulkDump accepts: neither tests the pointer
// or the length.
int tableNumber(const MidiMessage& message) { return (*message.sysexBytes())[5]; }

Bytes body(const MidiMessage& message) {
  const Bytes& b = *message.sysexBytes();
  // Six header bytes and the 16 of the name come first, 6 + 16 = 22; the checksum and 0xF7 after
  // the table are left out.
  return Bytes(b.begin() + 22, b.begin() + 22 + bodyCount);
}

const ToMidiFn<Bytes>& toMidi() {
  static const ToMidiFn<Bytes> fn = p2kDumpTo(p2kTable);
  return fn;
}

const FromMidiFn<Bytes>& fromMidi() {
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::fn([](const MidiMessages& messages) {
    // The first bulk dump is taken whatever table it names, so a file saved from one table can be
    // read into another. With no dump the result is equal temperament.
    const auto dump = std::find_if(messages.begin(), messages.end(), isBulkDump);
    return dump == messages.end() ? initBody() : body(*dump);
  });
  return fn;
}

/// Bulk tuning dumps of the universal set, from any device, for any table.
const SysexMessageShape& p2kBulkDumpShape() {
  static const SysexMessageShape shape{.header = {0xF0, nonRealTimeId, SysexByte::anyData(), tuningSubId, bulkDumpSubId},
                                       .sizes = {fileDataCount}};
  return shape;
}

const ValidBundle& valid() {
  static const ValidBundle bundle{
      ValidSizeFn::fn([](int size) { return size >= 7; }),
      validDataWithShape(ValidDataFn::size(fileDataCount), {.kinds = {p2kBulkDumpShape()}, .messageCounts = {1}}),
      ValidDataFn::fn([](const Bytes& bytes) { return bytes.size() >= static_cast<std::size_t>(fileDataCount); })};
  return bundle;
}

const TrussRef& patchTruss() {
  static const TrussRef truss = std::make_shared<const SinglePatchTruss>("Tuning Table", parms(),
                                                                         SinglePatchTrussOptions{
                                                                             .fromMidi = fromMidi(),
                                                                             .toMidi = toMidi(),
                                                                             .initURL = Rsrc::syx("proteus2000-tuning"),
                                                                             .pack = packFn(),
                                                                             .unpack = unpackFn(),
                                                                             .valid = valid(),
                                                                         });
  return truss;
}

const MidiTransform& patchTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const MidiTransform t = MidiTransform::single(
      50, Fn::patch(8,
                    Fn::Param::midiFn([](const AnySynthEditor&, const Bytes& body, const SynthPath& path, const Parm* parm,
                                         int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
                      const auto key = p2kKey(path);
                      // Only a key's parameter with a byte offset can become a note change; for
                      // other edits no message is made.
                      if (!key || !parm || !parm->b) return std::nullopt;
                      const std::size_t p = static_cast<std::size_t>(bytesPerKey * *key);
                      if (p + 2 >= body.size()) return std::nullopt;
                      // A note change carries all three bytes of its key, so those not edited come
                      // from the body. Setting key 60's fine to 10 in an initial table gives p =
                      // 180 and sends 60, 20, 0.
                      std::uint8_t xx = body[p], yy = body[p + 1], zz = body[p + 2];
                      if (path[path.size() - 1] == sp::fine) {
                        // The same encoding as packFn. The two have to change together, or the
                        // instrument and the editor's body would hold different tunings.
                        yy = static_cast<std::uint8_t>((value * 2) & 0x7E);
                        zz = 0;
                      } else if (static_cast<std::size_t>(*parm->b) == p) {
                        xx = static_cast<std::uint8_t>(value & 0x7F);
                      }
                      const int k = *key;
                      // The key and its bytes are fixed here, but the table and device are read
                      // from the editor when the message is built.
                      return std::make_pair(ToMidiFn<Bytes>::fn([k, xx, yy, zz](const Bytes&, const AnySynthEditor* editor) {
                                              return MidiMessages{noteChange(p2kTable(editor), k, xx, yy, zz, p2kDevice(editor))};
                                            }),
                                            p2kTunePause);
                    }),
                    Fn::Whole::patch(toMidi(), p2kTunePause)));
  return t;
}

// Asks for the table the editor has selected. A bulk dump has a fixed length, so the reply is
// matched by its byte count alone.
const FetchTransform& fetchTransform() {
  static const FetchTransform t = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    return FetchSteps{
        RxMidi::FetchCommand::requestMsg(dumpRequest(p2kTable(&editor), p2kDevice(&editor)), RxMidi::FetchIntent::eq(fileDataCount))};
  });
  return t;
}

const ToMidiFn<BankBody>& bankToMidi() {
  static const ToMidiFn<BankBody> fn = ToMidiFn<BankBody>::basic(
      [](int slot) { return p2kDumpTo([slot](const AnySynthEditor*) { return slot; }); });
  return fn;
}

const FromMidiFn<BankBody>& bankFromMidi() {
  static const FromMidiFn<BankBody> fn = FromMidiFn<BankBody>::fn([](const MidiMessages& messages) {
    // Slots that no dump fills stay in equal temperament. Dumps go where their number says, not by
    // position, so their order is free and a later dump of the same table replaces an earlier one.
    BankBody bank(tableCount, initBody());
    for (const auto& m : messages) {
      // isBulkDump has to come first, since tableNumber reads without checking; the second test
      // keeps the index inside the bank.
      if (!isBulkDump(m) || tableNumber(m) >= tableCount) continue;
      bank[static_cast<std::size_t>(tableNumber(m))] = body(m);
    }
    return bank;
  });
  return fn;
}

bool isCompleteBank(const Bytes& bytes) {
  if (bytes.size() < static_cast<std::size_t>(fileDataCount * tableCount)) return false;
  // Each slot's table once, by the number it carries, as the bank places them.
  std::vector<bool> named(tableCount, false);
  int dumps = 0;
  for (const auto& m : SysexParser::midiMessages(bytes)) {
    if (!isBulkDump(m)) continue;
    const int table = tableNumber(m);
    if (table >= tableCount || named[static_cast<std::size_t>(table)]) return false;
    named[static_cast<std::size_t>(table)] = true;
    ++dumps;
  }
  // Repeated and out-of-range numbers have already returned false, so reaching tableCount means
  // that each table is present.
  return dumps >= tableCount;
}

const ValidBundle& bankValid() {
  static const ValidBundle bundle{valid().validSize,
                                  validDataWithShape(ValidDataFn::fn([](const Bytes& bytes) {
                                                       // Takes any whole number of dumps, so a file of five
                                                       // tables passes here, while isCompleteBank below
                                                       // asks for all twelve.
                                                       return bytes.size() >= static_cast<std::size_t>(fileDataCount) &&
                                                              bytes.size() % fileDataCount == 0;
                                                     }),
                                                     {.kinds = {p2kBulkDumpShape()}}),
                                  ValidDataFn::fn(isCompleteBank)};
  return bundle;
}

const BankRef& bankTruss() {
  static const BankRef truss = std::make_shared<const SomeBankTruss<SinglePatchTruss>>(patchTruss(), tableCount,
                                                                                       SomeBankTrussOptions<SinglePatchTruss>{
                                                                                           .toMidi = bankToMidi(),
                                                                                           .fromMidi = bankFromMidi(),
                                                                                           .valid = bankValid(),
                                                                                       });
  return truss;
}

const MidiTransform& bankTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  // A changed slot is sent to the table of its own number, whichever table the editor has
  // selected.
  static const MidiTransform t = MidiTransform::single(
      100,
      Fn::bank(Fn::BankPatch::location([](int slot) { return p2kDumpTo([slot](const AnySynthEditor*) { return slot; }); }, p2kTunePause)));
  return t;
}

const FetchTransform& bankFetchTransform() {
  static const FetchTransform t = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    return fetchCommands(
        [&editor](int n) {
          return std::make_optional(
              RxMidi::FetchCommand::requestMsg(dumpRequest(n, p2kDevice(&editor)), RxMidi::FetchIntent::eq(fileDataCount)));
        },
        0, tableCount);
  });
  return t;
}

}  // namespace Sablo::P2K::Tuning
