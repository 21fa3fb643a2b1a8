// The minilogue as a module: what lives at which path, how each is fetched, what an edit sends
// (a control change where the instrument has one, else the program's dump), and the sidebar.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::Minilogue {

using namespace zv;
using namespace zv::sp;

namespace {

using MlmFn = MidiTransformFn<SinglePatchTruss>;

// Milliseconds to wait after each message sent from here.
constexpr int mlmPause = 10;

// The one fallback for everything that has no shorter message: parameters without a controller,
// larger changes and renames all send this.
const ToMidiFn<Bytes>& mlmEditBufferDump() {
  static const ToMidiFn<Bytes> fn = Voice::dump({0x40});
  return fn;
}

// A request is the bare command in the common frame, with no body to pack.
ToMidiFn<Bytes> mlmRequest(std::uint8_t command) { return ByteTransform::const_({command}) >> sysexHeader(); }

/// The controller value of a stored value: ten-bit values scaled down, the others placed at the
/// start of their equal share of the 128 controller values, plus one.
int mlmControllerValue(const Parm& parm, int value) {
  // An entry at key 0 of extra marks a ten-bit value; Voice::unpack uses the same entry to find
  // the byte with the low bits. The ends map to the ends: 0 to 0 and 1023 to 127.
  if (parm.extra.count(0)) return std::min(zv::map(value, {0, 1023}, {0, 127}), 127);
  const IntRange r = parm.span.range();
  const float share = static_cast<float>(value) * 128.0f / static_cast<float>(r.hi - r.lo + 1);
  // With three choices the shares begin at 0, 42.67 and 85.33, so the values 0, 1 and 2 send 1, 43
  // and 86. The limit matters for long ranges: value 127 of 128 comes to 128, which is no valid
  // controller value.
  return std::min(static_cast<int>(std::trunc(share)) + 1, 127);
}

}  // namespace

namespace Voice {

std::optional<std::pair<ToMidiFn<Bytes>, int>> paramMessage(const SynthPath&, const Parm* parm, int value) {
  // A missing parameter, a missing number and a number below 1 all mean there is no controller to
  // use, so the whole program goes out instead.
  if (!parm || !parm->p || *parm->p < 1) return std::make_pair(mlmEditBufferDump(), mlmPause);
  const int cc = mlmControllerValue(*parm, value);
  // The lower limit comes before the cast, where a negative result would wrap round to a large
  // byte: -1 would become 255.
  return std::make_pair(ToMidiFn<Bytes>::cc(EditorValueTransform::basicChannel(0), static_cast<std::uint8_t>(*parm->p),
                                            static_cast<std::uint8_t>(std::max(cc, 0))),
                        mlmPause);
}

const MidiTransform& midiTransform() {
  // The parameter, whole and name routes belong together: paramMessage handles small edits one by
  // one, and the other two share its fallback dump, so the instrument gets the same message
  // whichever route is taken.
  static const MidiTransform transform = MidiTransform::single(
      100, MlmFn::patch(8, MlmFn::Param::ppv(&paramMessage), MlmFn::Whole::patch(mlmEditBufferDump(), mlmPause),
                        MlmFn::Name::patch(mlmEditBufferDump(), mlmPause)));
  return transform;
}

const MidiTransform& bankMidiTransform() {
  // The slot number goes straight to programDump, which splits it into two data bytes: slot 130
  // becomes 4C 02 01.
  static const MidiTransform transform = MidiTransform::single(100, MlmFn::bank(MlmFn::BankPatch::location(&programDump, mlmPause)));
  return transform;
}

}  // namespace Voice

const FetchTransform& bankFetch() {
  // The input is the slot number as one byte, split as in programDump: slot 130 is asked for with
  // 1C 02 01. A reply is complete at exactly programDumpCount bytes, so that constant must match
  // the real dump length or the fetch can't tell when to go on.
  static const FetchTransform fetch = FetchTransform::bankFetch(
      ByteTransform::concat({ByteTransform::const_({0x1C}), ByteTransform::bits(0, 6), ByteTransform::bit(7)}) >> sysexHeader(), 100,
      RxMidi::FetchIntent::eq(Voice::programDumpCount));
  return fetch;
}

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  // The truss is filled in while still mutable and leaves the lambda as a pointer to const, so all
  // wiring has to happen in here. The paths used as keys must be those in the truss list.
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    auto t = std::make_shared<BasicEditorTruss>(
        "Minilogue", TrussList{{{global}, Global::patchTruss()}, {{patch}, Voice::patchTruss()}, {{bank}, Voice::bankTruss()}});
    t->fetchTransforms()[{global}] = FetchTransform::singleFetch(mlmRequest(0x0E));
    t->fetchTransforms()[{patch}] = FetchTransform::singleFetch(mlmRequest(0x10));
    t->fetchTransforms()[{bank}] = bankFetch();
    t->midiOuts() = {{{global}, Global::midiTransform()}, {{patch}, Voice::midiTransform()}, {{bank}, Voice::bankMidiTransform()}};
    t->midiChannels()[{patch}] = MidiChannelTransform::basic();
    // Publishes the bank's names to the global page under [patch, name], the path its favourite
    // selects listen to.
    t->extraParamOuts() = {{{global}, ParamOutTransform::bankNames({bank}, {patch, name})}};
    return t;
  }();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  // The paths given to the voice and bank items must be ones the editor truss knows.
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::global(Global::controller(), "Global"),
          ModuleTrussSection::Item::voice("Voice", {patch}, Voice::controller()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // The index path counts from zero: first section, second item, which is Voice. Reordering the
  // sections means changing it as well.
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::drell, "Minilogue", "minilogue",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = SynthPathMap<std::string>{{{bank}, "Bank"}},
                                                                         .colorGuide = {"#eb2526", "#b4c5d9", "#94805d"},
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Drell::Minilogue
