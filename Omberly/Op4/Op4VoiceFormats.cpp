// The two sub-formats every TX81Z-class voice is made of: the basic voice (VCED) and the
// additional voice data (ACED).

#include <algorithm>
#include <cstdint>

#include "Omberly/OmberlySysex.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "Omberly/Rsrc.h"
#include "ZVAPI/Pages/DXAlgorithm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::Op4 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

// A whole voice needs this long before the next message; name characters far less.
constexpr int dumpPause = 100;
constexpr int namePause = 10;

// The result serves as a table index below, so it has to lie in 0 to m - 1, and m must not be 0.
int draw(std::size_t m) { return static_cast<int>(randomUniform(static_cast<std::uint32_t>(m))); }

SynthPathInts acedRandomOverlay() {
  SynthPathInts v;
  for (int n = 0; n < 4; ++n) v.set({op, i(n), shift}, 0);
  return v;
}

}  // namespace

const ToMidiFn<Bytes>& vcedToMidi() {
  // The 93 body bytes are announced as 00 5D. With six bytes in front and the checksum and F7
  // behind, the message is 6 + 93 + 2 = 101 bytes long, the length vcedDump asks for.
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x03, 0x00, 0x5D}));
  return fn;
}

const ToMidiFn<Bytes>& acedToMidi() {
  // The announced length 00 21 is 33: the ten characters of the text and 23 body bytes. Together
  // with the frame that makes 6 + 33 + 2 = 41, as in acedDump.
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x7E, 0x00, 0x21}), T::enc("LM  8976AE") + T::ident());
  return fn;
}

const SysexMessageShape& vcedDump() {
  static const auto shape = bulkDumpShape({0x03, 0x00, 0x5D}, {101});
  return shape;
}

const SysexMessageShape& acedDump() {
  static const auto shape = namedDumpShape(0x7E, 33, "8976AE", {41});
  return shape;
}

SynthPathInts vcedRandomOverlay(const std::vector<DXAlgorithm>& algos) {
  SynthPathInts v;
  v.set({transpose}, 24);
  v.set({porta, sp::time}, 0);
  v.set({modWheel, pitch}, 0);
  v.set({modWheel, amp}, 0);
  v.set({breath, pitch}, 0);
  v.set({breath, amp}, 0);
  v.set({breath, pitch, bias}, 50);
  v.set({breath, env, bias}, 0);
  // Without a table nothing is known of the carriers: the algorithm and the levels stay as
  // randomly drawn.
  if (!algos.empty()) {
    // At most the first eight entries of the table are used, so the algorithm lies in 0 to 7; a
    // shorter table lowers the bound and keeps the index inside it.
    const int a = draw(std::min<std::size_t>(algos.size(), 8));
    v.set({algo}, a);
    // Carriers are what is heard, so their levels are drawn from 90 to 99 and their level scaling
    // is set to 0. With carriers 0 and 2, for example, operators 1 and 3 keep their random levels.
    for (int o : algos[static_cast<std::size_t>(a)].outputOps) {
      v.set({op, i(o), level}, 90 + draw(10));
      v.set({op, i(o), level, scale}, 0);
    }
  }
  for (int j = 0; j < 3; ++j) v.set({pitch, env, level, i(j)}, 50);
  for (int n = 0; n < 4; ++n) v.set({op, i(n), on}, 1);
  return v;
}

SynthPathInts vcedRandomize() { return vcedRandomOverlay(algorithms()); }

const PatchWerk& vcedWerk() {
  // Built on the first call and kept, so the returned reference stays valid; lists that copy the
  // record still share its trusses.
  static const PatchWerk werk = [] {
    auto truss = std::make_shared<const SinglePatchTruss>(synthWerk().id("vced"), vcedParms(),
                                                          SinglePatchTrussOptions{
                                                              .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(6, 98)),
                                                              .toMidi = vcedToMidi(),
                                                              .name = NamePackIso::basic({77, 87}),
                                                              .initURL = Rsrc::syx("dx100-voice"),
                                                              .valid = oneMessageValidity(vcedDump()),
                                                              .randomize = Randomizer::all(vcedRandomize),
                                                              .checksum = ChecksumCheck::omb(6),
                                                          });
    // This reads the id from truss, so it has to run before truss is moved into the record. The
    // ten name characters sit at 57 to 66 in the packed form, against 77 to 86 in the full one.
    auto compact = std::make_shared<const SinglePatchTruss>(
        SinglePatchTruss::compact(truss->displayId() + " (compact)", vcedCompactParms(), NamePackIso::basic({57, 67}), 128));
    std::vector<ToMidiFn<Bytes>> characters;
    // One parameter change per name character, each sending the body byte of its own number. The
    // bounds have to match the name range given to the truss above.
    for (std::uint8_t b = 77; b < 87; ++b) characters.push_back(paramToMidi(0x12, T::const_({b}) + T::byte(b)));
    return PatchWerk{
        .cmdByte = 0x12,
        .toMidi = vcedToMidi(),
        .dump = vcedDump(),
        .truss = std::move(truss),
        .compactTruss = std::move(compact),
        .patchTransform = SingleFn::Whole::patch(vcedToMidi(), dumpPause),
        .nameTransform = SingleFn::Name::nameParms(std::move(characters), namePause),
    };
  }();
  return werk;
}

const PatchWerk& acedWerk() {
  static const PatchWerk werk = [] {
    auto truss = std::make_shared<const SinglePatchTruss>(synthWerk().id("aced"), acedParms(),
                                                          SinglePatchTrussOptions{
                                                              .fromMidi = FromMidiFn<Bytes>::bt(T::bytesRange(16, 38)),
                                                              .toMidi = acedToMidi(),
                                                              .valid = oneMessageValidity(acedDump()),
                                                              .randomize = Randomizer::all(acedRandomOverlay),
                                                              .checksum = ChecksumCheck::omb(6),
                                                          });
    // The packed form spans the whole 128-byte slot although this format fills just a part of it,
    // so its offsets fit the slot the basic voice is packed into as well. It has no name range:
    // the name belongs to the basic voice.
    auto compact = std::make_shared<const SinglePatchTruss>(
        SinglePatchTruss::compact(truss->displayId() + " (compact)", acedCompactParms(), std::nullopt, 128));
    return PatchWerk{
        .cmdByte = 0x13,
        .toMidi = acedToMidi(),
        .dump = acedDump(),
        .truss = std::move(truss),
        .compactTruss = std::move(compact),
        .patchTransform = SingleFn::Whole::patch(acedToMidi(), dumpPause),
        .nameTransform = std::nullopt,
    };
  }();
  return werk;
}

}  // namespace Omberly::Op4
