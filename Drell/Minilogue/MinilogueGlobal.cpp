// The minilogue's global settings: 96 bytes carried packed in one 118-byte dump and always sent
// whole, and their page, whose favourites list the programs of the bank by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::Minilogue::Global {

using namespace zv;
using namespace zv::sp;

namespace {

using MlgItem = PatchControllerPanelItem;
using MlgBuilder = PatchControllerBuilder;
using MlgConstraint = PatchControllerConstraint;
using MlgOpt = MlgConstraint::FormatOption;
using MlgEffect = PatchControllerEffect;
using MlgFn = MidiTransformFn<SinglePatchTruss>;

// Shared by the parameter list, the row of selects and their effects, so that every control has a
// stored byte and a source for its names.
constexpr int mlgFavoriteCount = 8;

// As no numbers are given, a text's position is the stored value: "Jump" is 0, "Scale" is 2. The
// display list below starts at 1 and so names its values.
constexpr std::string_view mlgKnobModeTexts[] = {"Jump", "Catch", "Scale"};
constexpr std::string_view mlgClockTexts[] = {"Auto(USB)", "Auto(MIDI)", "Internal"};
// Serves both the input and the output unit, as the polarity list below serves both directions; a
// change to either list alters two controls.
constexpr std::string_view mlgSyncNoteTexts[] = {"16th Note", "8th Note"};
constexpr std::string_view mlgPolarityTexts[] = {"Rise", "Fall"};
constexpr std::string_view mlgRoutingTexts[] = {"USB+MIDI", "USB"};
// The instrument knows no value 0 here.
constexpr OptionRecord mlgParamDispTexts[] = {{1, "Normal"}, {2, "All"}};

const Iso<float, std::string>& mlgVeloCurveIso() {
  using Check = Miso::SwitcherCheck<std::string>;
  // The first case adds one before making the text, so the stored values 0-7 read "Type 1" to
  // "Type 8": 3 gives "Type 4". Value 8 falls outside that range and has its own text. It is also
  // the top value in the row for byte 6, so a further curve needs a change in both places.
  static const Iso<float, std::string> iso = Miso::switcher({
      Check::range({0, 7}, Miso::a(1) >> Miso::str("Type %g")),
      Check::int_(8, "Const 127"),
  });
  return iso;
}

// Sets path, byte and span and leaves the rest at its defaults. No parameter number is needed,
// since midiTransform has no message for a single setting.
constexpr ParmRecord mlgParmRecord(PathRecord path, int b, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.b = b;
  r.span = span;
  return r;
}

constexpr SpanRecord mlgSwitch = maxRecord(1);

// clang-format off
constexpr ParmRecord mlgRows[] = {
    mlgParmRecord({tune}, 4, rngRecord(-50, 50)),
    mlgParmRecord({transpose}, 5, rngRecord(-12, 12)),
    mlgParmRecord({velo, curve}, 6, isoSRecord(&mlgVeloCurveIso, 8)),
    mlgParmRecord({knob, mode}, 7, optsRecord(mlgKnobModeTexts)),
    mlgParmRecord({extAudio}, 8, mlgSwitch),
    mlgParmRecord({sp::clock, src}, 9, optsRecord(mlgClockTexts)),
    mlgParmRecord({sp::sync, input, note}, 10, optsRecord(mlgSyncNoteTexts)),
    mlgParmRecord({sp::sync, out, polarity}, 11, optsRecord(mlgPolarityTexts)),
    mlgParmRecord({sp::sync, input, polarity}, 12, optsRecord(mlgPolarityTexts)),
    mlgParmRecord({sp::sync, out, note}, 13, optsRecord(mlgSyncNoteTexts)),
    mlgParmRecord({midi, routing}, 16, optsRecord(mlgRoutingTexts)),
    mlgParmRecord({channel}, 17, maxRecord(15, 1)),
    mlgParmRecord({local}, 18, mlgSwitch),
    mlgParmRecord({rcv}, 19, mlgSwitch),
    mlgParmRecord({sp::send}, 20, mlgSwitch),
    mlgParmRecord({brilliance}, 24, maxRecord(9, 1)),
    mlgParmRecord({auto_, off}, 25, mlgSwitch),
    mlgParmRecord({param}, 26, optsRecord(mlgParamDispTexts)),
    mlgParmRecord({osc}, 27, mlgSwitch),
};
// clang-format on

SynthPath mlgFavorite(int k) { return {user, i(k)}; }

MlgBuilder mlgPanel(const std::string& id, const std::vector<std::vector<MlgItem>>& rows) {
  return MlgBuilder::panel(id, {}, 1, false, rows);
}

// Only the first label is written out; the others are the bare numbers 2 to 8, so the row reads as
// one group.
std::vector<MlgItem> mlgFavoriteRow() {
  std::vector<MlgItem> row;
  for (int k = 0; k < mlgFavoriteCount; ++k) {
    // The second argument, where the page's other selects name their parameter, is left empty and
    // the path goes in the third. The link to the stored value therefore has to come from
    // mlgFavoriteEffects, which must use the same path.
    row.push_back(MlgItem::select(k == 0 ? "Favorite 1" : std::to_string(k + 1), std::nullopt, mlgFavorite(k)));
  }
  return row;
}

// Gives each favourite three effects: two that tie its control to the patch in both directions,
// and one that replaces its choices when the bank's names change.
std::vector<MlgEffect> mlgFavoriteEffects() {
  std::vector<MlgEffect> effects;
  for (int k = 0; k < mlgFavoriteCount; ++k) {
    // Captured by value below, because the effects are kept by the page long after this loop
    // variable is gone.
    const SynthPath path = mlgFavorite(k);
    effects.push_back(MlgEffect::basicPatchChange(path));
    effects.push_back(MlgEffect::basicControlChange(path));
    // The names arrive as a parameter at [patch, name], which the editor's bankNames output fills
    // from the bank. If either side changes that path, the selects no longer receive any names.
    effects.push_back(
        MlgEffect::paramChange(SynthPath{patch, name}, MlgEffect::ParmFn([path](const Parm& names) -> MlgEffect::Changes {
                                 // Hands on only the span of the names parameter, so the choices
                                 // change while the stored program number is not part of the
                                 // change.
                                 return {PatchControllerAttrChange::configCtrl(path, PatchControllerConfigParam::span(names.span))};
                               })));
  }
  return effects;
}

}  // namespace

const Parms& parms() {
  // The favourites follow the table's settings one byte apart: favourite k is byte 64 + k, so the
  // eight fill bytes 64-71 of the 96. Each stores 0-199 and shows 1-200, the size of the program
  // bank; a different bank size would need a new limit here.
  static const Parms list = parmsFromRecords(mlgRows) << Parms::prefix({user}, Repeat{.count = mlgFavoriteCount, .bx = 1},
                                                                       Parms{Parm::make(std::nullopt, {}, 64, std::nullopt, std::nullopt,
                                                                                        {}, std::nullopt, ParmSpan::max(199, 1))});
  return list;
}

const ToMidiFn<Bytes>& dump() {
  // The command byte stays outside the packing, and only then does the shared header frame the
  // whole. The 96 bytes are thirteen groups of seven and one of five, which pack to 13 * 8 + 6 =
  // 110. With seven bytes in front and F7 behind, that makes the 118 of dumpCount.
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x51}), ByteTransform::pack78()}) >> sysexHeader();
  return fn;
}

// Reading mirrors dump(): skip the seven bytes up to and including the command, take 110, unpack
// to 96. A message counts as a global only with the right length and the 0x51 command, so the
// fixed offsets hold for whatever is accepted. A change to bodyCount has to be carried through 110
// and dumpCount too.
const std::shared_ptr<const SinglePatchTruss>& patchTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", parms(),
      SinglePatchTrussOptions{
          .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::pipe({ByteTransform::bytes(7, 110), ByteTransform::unpack87()})),
          .toMidi = dump(),
          // Ours, as a fresh instrument's: an edit before any fetch sends the whole global.
          .initURL = Rsrc::syx("minilogue-global"),
          .valid = oneMessageValidity(messageShape({0x00, 0x01, 0x2C, 0x51}, {dumpCount})),
      });
  return truss;
}

const MidiTransform& midiTransform() {
  // The empty second argument is where the program's transform passes paramMessage. With nothing
  // there, a single edited setting also goes out as the full dump.
  static const MidiTransform transform = MidiTransform::single(300, MlgFn::patch(8, std::nullopt, MlgFn::Whole::patch(dump(), 10)));
  return transform;
}

const PatchController& controller() {
  // The constraints find panels by the ids given to mlgPanel, so a renamed panel must be renamed
  // there too. "midi" is in no row: the column places it below "disp", and the two eq constraints
  // stretch it to the right edge of "disp" and the bottom of the two-row "sync".
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          mlgPanel("main", {{MlgItem::knob("MIDI Ch", SynthPath{channel}), MlgItem::knob("Tuning", SynthPath{tune}),
                             MlgItem::knob("Transpose", SynthPath{transpose}), MlgItem::select("Velo Curve", SynthPath{velo, curve}),
                             MlgItem::switsch("Knob Mode", SynthPath{knob, mode}), MlgItem::checkbox("Audio In", SynthPath{extAudio}),
                             MlgItem::switsch("Clock Src", SynthPath{sp::clock, src})}}),
          mlgPanel("disp", {{MlgItem::knob("Brightness", SynthPath{brilliance}), MlgItem::switsch("Param Disp", SynthPath{param}),
                             MlgItem::checkbox("OscScope", SynthPath{osc}), MlgItem::checkbox("Auto Power Off", SynthPath{auto_, off})}}),
          mlgPanel("sync", {{MlgItem::switsch("Sync In Unit", SynthPath{sp::sync, input, note}),
                             MlgItem::switsch("Sync In Pol", SynthPath{sp::sync, input, polarity})},
                            {MlgItem::switsch("Sync Out Unit", SynthPath{sp::sync, out, note}),
                             MlgItem::switsch("Sync Out Pol", SynthPath{sp::sync, out, polarity})}}),
          mlgPanel("midi", {{MlgItem::checkbox("Local SW", SynthPath{local}), MlgItem::switsch("MIDI Route", SynthPath{midi, routing}),
                             MlgItem::checkbox("Rx MIDI", SynthPath{rcv}), MlgItem::checkbox("Tx MIDI", SynthPath{sp::send})}}),
          mlgPanel("fave", {mlgFavoriteRow()}),
      },
      mlgFavoriteEffects(),
      {
          MlgConstraint::row({{"main", 7.5}}, {MlgOpt::alignAllTop, MlgOpt::alignAllBottom}),
          MlgConstraint::row({{"disp", 4}, {"sync", 2}}, {MlgOpt::alignAllTop}),
          MlgConstraint::row({{"fave", 12}}, {MlgOpt::alignAllTop, MlgOpt::alignAllBottom}),
          MlgConstraint::col({{"main", 1}, {"disp", 1}, {"midi", 1}, {"fave", 1}}, {MlgOpt::alignAllLeading}),
          MlgConstraint::eq({"midi", "sync"}, MlgConstraint::Attribute::bottom),
          MlgConstraint::eq({"midi", "disp"}, MlgConstraint::Attribute::trailing),
      });
  return page;
}

}  // namespace Drell::Minilogue::Global
