// The SY77/TG77 pans as data: one pan, the Pan Bank of 32 that the module keeps, the messages
// that carry their edits, and the names of the 64 preset pans.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/Rsrc.h"
#include "Omberly/TG77/TG77BulkFile.h"
#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77ParmRecords.h"
#include "ZVAPI/Editors/PartMidiOut.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// Sets how many slots the bank has, how many dumps a bank file must hold and how many parts
// bankTransform builds, so all of these follow this one value.
constexpr int panBankSize = 32;
// Bytes 0 to 16 are the parameters in panRecords and bytes 17 to 26 the name. In a dump the body
// is preceded by 32 bytes and followed by 2, hence the bodyCount + 34 = 61 bytes used below.
constexpr int bodyCount = 27;
// The name range is half open: 17 is the first character and 27 is one past the last, which gives
// ten characters.
constexpr int nameStart = 17;
constexpr int nameEnd = 27;
// Every pan record carries this same number, so the records are told apart by extra key 0, which
// paramChange reads.
constexpr int number = 0xA00;
constexpr int panPause = 10;
constexpr int panThrottle = 100;
constexpr int panCoalesce = 8;

using records::no;

constexpr std::string_view sources[] = {"Velo", "Note #", "LFO"};
constexpr SpanRecord rateSpan = maxRecord(63);
// Levels are stored as 0 to 63 and shown 32 lower, as -32 to +31, so a stored 32 is the centre.
constexpr SpanRecord levelSpan = maxRecord(63, -32);

// Every parameter is one byte; the element of its parameter change is that byte.
constexpr ParmRecord panRecords[] = {
    {.path = {src}, .b = 0, .p = number, .span = optsRecord(sources), .extra = no<0>},
    {.path = {depth}, .b = 1, .p = number, .span = maxRecord(99), .extra = no<1>},
    {.path = {hold, sp::time}, .b = 2, .p = number, .span = rateSpan, .extra = no<2>},
    {.path = {sp::rate, i(0)}, .b = 3, .p = number, .span = rateSpan, .extra = no<3>},
    {.path = {sp::rate, i(1)}, .b = 4, .p = number, .span = rateSpan, .extra = no<4>},
    {.path = {sp::rate, i(2)}, .b = 5, .p = number, .span = rateSpan, .extra = no<5>},
    {.path = {sp::rate, i(3)}, .b = 6, .p = number, .span = rateSpan, .extra = no<6>},
    {.path = {release, sp::rate, i(0)}, .b = 7, .p = number, .span = rateSpan, .extra = no<7>},
    {.path = {release, sp::rate, i(1)}, .b = 8, .p = number, .span = rateSpan, .extra = no<8>},
    {.path = {sp::level, i(-1)}, .b = 9, .p = number, .span = levelSpan, .extra = no<9>},
    {.path = {sp::level, i(0)}, .b = 10, .p = number, .span = levelSpan, .extra = no<10>},
    {.path = {sp::level, i(1)}, .b = 11, .p = number, .span = levelSpan, .extra = no<11>},
    {.path = {sp::level, i(2)}, .b = 12, .p = number, .span = levelSpan, .extra = no<12>},
    {.path = {sp::level, i(3)}, .b = 13, .p = number, .span = levelSpan, .extra = no<13>},
    {.path = {release, sp::level, i(0)}, .b = 14, .p = number, .span = levelSpan, .extra = no<14>},
    {.path = {release, sp::level, i(1)}, .b = 15, .p = number, .span = levelSpan, .extra = no<15>},
    {.path = {loop, pt}, .b = 16, .p = number, .span = maxRecord(3, 1), .extra = no<16>},
};

// MIDI data bytes must stay below 0x80, so anything above bit 6 is dropped here. A caller that
// needs the higher bits sends them in a byte of their own.
std::uint8_t low7(int v) { return static_cast<std::uint8_t>(v & 0x7F); }

/// The ten name characters of pan n, one parameter change each: the byte's bit 7, then
/// bits 0-6.
std::vector<ToMidiFn<Bytes>> nameOut(int n) {
  std::vector<ToMidiFn<Bytes>> out;
  for (int g = nameStart; g < nameEnd; ++g) {
    // The same five leading bytes as in paramChange: the pan number third, then the element over
    // two bytes. A character's element number is its byte offset g, so the high byte is 0.
    const Bytes head{0x34, 0x0A, low7(n), 0x00, static_cast<std::uint8_t>(g)};
    // The character is read from the pan's body when the message is made, while the head is fixed
    // here. A character 0x41 goes out as 00 41, and a byte 0xC1 as 01 41, so bit 7 survives the
    // seven-bit data bytes.
    out.push_back(ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(head) + (T::byte(g) >> T::b([](const Bytes& c) {
                                                           return Bytes{static_cast<std::uint8_t>(c[0] >> 7), low7(c[0])};
                                                         }))));
  }
  return out;
}

/// The 32 pans in order, each to its own memory number; a pan the body lacks goes out as the
/// initial pan, so every pan keeps its place.
const ToMidiFn<MultiBody>& bankToMidi() {
  // Built once on the first call and then shared by bankTruss and bankTransform, which both take
  // it from the returned reference.
  static const auto fn = ToMidiFn<MultiBody>::fn([](const MultiBody& body, const AnySynthEditor* editor) {
    MidiMessages out;
    for (int n = 0; n < panBankSize; ++n) {
      // The path is the slot index alone, the same key bankTruss gives its map, so the lookup in
      // the body finds the pan that belongs at memory number n.
      const auto [path, dump] = Pan::bankSlotToMidi(n);
      const auto it = body.find(path);
      auto messages = dump.call(it == body.end() ? Pan::patchTruss()->core.initBodyData : it->second, editor);
      out.insert(out.end(), messages.begin(), messages.end());
    }
    return out;
  });
  return fn;
}

/// A pan's slot; none for a dump of another kind, which a file of the instrument's whole memory
/// holds beside the pans.
FromMidiFn<Bytes> panSlotOf() { return FromMidiFn<Bytes>::bt(slotOfPart(Pan::header, T::byte(31) >> T::bits(0, 5))); }

bool bulkFileHoldsPans(const Bytes& bytes) {
  // One pan dump is 27 + 34 = 61 bytes and the file must offer 32 slots of them. bankTruss hands
  // this check to withBulkFiles, to take in larger files that hold the pans among other data.
  static const BulkPart pans{.header = Pan::header, .dumpSizes = {bodyCount + 34}, .slots = panBankSize};
  return bulkFileHolds(bytes, pans);
}

// The 32 pans, each its own dump.
ValidBundle panBankValidity() {
  // A plain bank file is 32 × 61 = 1952 bytes. The size alone would not tell what is inside, so
  // the shape also asks for pan dumps with a 27-byte body, 32 of them.
  return validBundleWithShape(ValidBundle::size(panBankSize * (bodyCount + 34)),
                              {.kinds = {dumpShape(Pan::header, bodyCount)}, .messageCounts = {panBankSize}});
}

}  // namespace

const Parms& Pan::parms() {
  static const Parms list = parmsFromRecords(panRecords);
  return list;
}

const SingleTrussRef& Pan::patchTruss() {
  // One shared truss serves the edit buffer, every slot of bankTruss and someBankTruss, so a
  // change to the body layout reaches them all. The body is read from bytes 32 to 58 of a dump, 27
  // bytes with both ends counted.
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Pan", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(32, 32 + bodyCount - 1)),
          .toMidi = editBufferDump(header),
          .name = NamePackIso::basic({nameStart, nameEnd}),
          .initURL = Rsrc::syx("tg77-pan"),
          .valid = oneDumpValidity(header, bodyCount),
      });
  return truss;
}

// Pairs the slot's path with the dump that writes to memory number n. bankToMidi and bankTransform
// both go through here, so a single pan and the whole bank address a slot in the same way.
std::pair<SynthPath, ToMidiFn<Bytes>> Pan::bankSlotToMidi(int n) { return {SynthPath{i(n)}, bulkToMidi(n, std::string(header))}; }

const MultiTrussRef& Pan::bankTruss() {
  static const auto truss = [] {
    TrussMap map;
    // All 32 entries refer to the same pan truss; just the index path differs, running from 0 to
    // 31.
    for (int n = 0; n < panBankSize; ++n) map.emplace_back(SynthPath{i(n)}, patchTruss());
    return std::make_shared<const MultiPatchTruss>(
        "Pan Bank", map,
        MultiPatchTrussOptions{
            .fromMidi = FromMidiFn<MultiBody>::bankLike(patchTruss(), panBankSize, panSlotOf(), SynthPath{}),
            .toMidi = bankToMidi(),
            .valid = withBulkFiles(panBankValidity(), panBankSize * (bodyCount + 34), &bulkFileHoldsPans),
        });
  }();
  return truss;
}

const SingleBankRef& Pan::someBankTruss() {
  // The bank again, as a SingleBankTruss rather than a map of paths. It shares the slot reader and
  // the per-slot dump with bankTruss, but its validity is the plain 1952-byte bank without the
  // bulk file check.
  static const auto truss = std::make_shared<const SingleBankTruss>(
      patchTruss(), panBankSize,
      SomeBankTrussOptions<SinglePatchTruss>{
          .toMidi = ToMidiFn<BankBody>::basic([](int n) { return bulkToMidi(n, std::string(header)); }),
          .fromMidi = FromMidiFn<BankBody>::basic(patchTruss(), panBankSize, panSlotOf()),
          .valid = panBankValidity(),
      });
  return truss;
}

std::pair<ToMidiFn<Bytes>, int> Pan::paramChange(const Parm* parm, int value, int pan) {
  // Element 0 stands when there is no parameter or when its extra map lacks key 0; otherwise the
  // element is the number that no<N> put there.
  int x = 0;
  if (parm) {
    const auto it = parm->extra.find(0);
    if (it != parm->extra.end()) x = it->second;
  }
  // The element goes out as two bytes and the value as two groups of seven bits. Setting level
  // i(-1), element 9, to 32 on pan index 2 gives 34 0A 02 00 09 00 20. A value of 200 would end in
  // 01 48.
  const Bytes data{0x34,
                   0x0A,
                   low7(pan),
                   static_cast<std::uint8_t>((x >> 8) & 0xFF),
                   static_cast<std::uint8_t>(x & 0xFF),
                   low7(value >> 7),
                   low7(value)};
  return {ToMidiFn<Bytes>::ombParm(deviceByte(), T::const_(data)), panPause};
}

const MidiTransform& Pan::bankTransform() {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  using MultiFn = MidiTransformFn<MultiPatchTruss>;
  static const MidiTransform transform = [] {
    std::vector<PartMidiOut> parts;
    std::vector<std::pair<SynthPath, Fn::Name>> names;
    for (int n = 0; n < panBankSize; ++n) {
      // The binding is not const because the dump is moved into the part below. The path is copied
      // instead, since the name entry after it needs it too.
      auto [path, dump] = bankSlotToMidi(n);
      // The parameter callback ignores the path it is given, so the pan number has to come from
      // the captured n. Without that capture an edit could not tell which of the 32 pans it
      // belongs to.
      parts.push_back({.path = path,
                       .truss = patchTruss(),
                       .param = Fn::Param::ppv(
                           [n](const SynthPath&, const Parm* parm, int value) { return std::optional{paramChange(parm, value, n)}; }),
                       .dump = Fn::Whole::patch(std::move(dump), panPause)});
      // A rename sends the ten character changes from nameOut and no dump of the pan, so the pan's
      // other bytes are left out of the traffic.
      names.emplace_back(path, Fn::Name::nameParms(nameOut(n), panPause));
    }
    // The instrument stores each pan on its own: a pan loaded or pasted goes out as that pan's
    // dump, and only the bank as a whole (Send, a bank opened) writes all 32.
    return MidiTransform::multi(
        panThrottle, MultiFn::multiPatch(partParams(std::move(parts), panCoalesce), MultiFn::Whole::patch(bankToMidi(), panPause),
                                         splitName(std::move(names))));
  }();
  return transform;
}

// Index k holds preset k + 1, so index 13 is "P14. L>R slow". The order is therefore part of the
// data, and a name moved in the list would label another preset.
const std::array<std::string_view, 64> presetPanNames = {
    "P1. Center",      "P2. Right 6",     "P3. Right 5",     "P4. Right 4",     "P5. Right 3",     "P6. Right 2",
    "P7. Right 1",     "P8. Left 6",      "P9. Left 5",      "P10. Left 4",     "P11. Left 3",     "P12. Left 2",
    "P13. Left 1",     "P14. L>R slow",   "P15. L>R",        "P16. L>R fast",   "P17. R>L slow",   "P18. R>L",
    "P19. R>L fast",   "P20. C>R slow",   "P21. C>R",        "P22. C>R fast",   "P23. C->R slow",  "P24. C->R",
    "P25. C->R fast",  "P26. C>L slow",   "P27. C>L",        "P28. C>L fast",   "P29. C->L slow",  "P30. C->L",
    "P31. C->L fast",  "P32. L<>R slow",  "P33. L<>R",       "P34. L<>R narrow", "P35. L<>R fast", "P36. R<>L slow",
    "P37. R<>L",       "P38. R<>L narrow", "P39. R<>L fast", "P40. C>R<>L slw", "P41. C>R<>L s&n", "P42. C>R<>L",
    "P43. C>R<>L fst", "P44. C->R<>L sl", "P45. C->R<>L",    "P46. C->R<>L fs", "P47. C>L<>R slw", "P48. C>L<>R s&n",
    "P49. C>L<>R",     "P50. C>L<>R fst", "P51. C->L<>R sl", "P52. C->L<>R",    "P53. C->L<>R fs", "P54. LFO MWheel",
    "P55. LFO wide",   "P56. Note wide",  "P57. Note narrw", "P58. Notew+EG n", "P59. Noten+EG w", "P60. Vel wide",
    "P61. Vel narrow", "P62. Vel w+EG n", "P63. R&L 1",      "P64. R&L 2",
};

}  // namespace Omberly::TG77
