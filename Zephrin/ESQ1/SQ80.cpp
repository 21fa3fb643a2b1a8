// The SQ-80: the ESQ-1's voice read further (each envelope's velocity curve and release bit, and
// 75 waves), its parameter changes carrying those bits with the values that share their bytes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace Zephrin::SQ80 {

using namespace zv;
using namespace zv::sp;

namespace {

// clang-format off
constexpr std::string_view sq80WaveTexts[] = {
    "Saw", "Bell", "Sine", "Square", "Pulse", "Noise 1", "Noise 2", "Noise 3",
    "Bass", "Piano", "Electric Piano", "Voice 1", "Voice 2", "Kick", "Reed", "Organ",
    "Synth 1", "Synth 2", "Synth 3", "Formant 1", "Formant 2", "Formant 3", "Formant 4", "Formant 5",
    "Pulse 2", "Square 2", "Four Octaves", "Prime", "Bass 2", "Electric Piano 2", "Octave", "Octave +5",
    "Saw 2", "Triangle", "Reed 2", "Reed 3", "Grit 1", "Grit 2", "Grit 3", "Glint 1",
    "Glint 2", "Glint 3", "Clav", "Brass", "String", "Digit 1", "Digit 2", "Bell 2",
    "Alien", "Breath", "Voice3", "Steam", "Metal", "Chime", "Bowing", "Pick 1",
    "Pick 2", "Mallet", "Slap", "Plink", "Pluck", "Plunk", "Click", "Chiff",
    "Thump", "Logdrm", "Kick2", "Snare", "Tomtom", "Hihat", "Drums 1", "Drums 2",
    "Drums 3", "Drums 4", "Drums 5"};
// clang-format on
constexpr std::string_view sq80CurveTexts[] = {"Lin", "Exp"};

// Describes a value one bit wide: bitLo and bitHi are the same. The byte and number given are
// those of the first envelope; parms() steps them for the rest.
constexpr ParmRecord sq80Bit(PathRecord path, int p, int b, int bit, SpanRecord span) {
  ParmRecord r;
  r.path = path;
  r.p = p;
  r.b = b;
  r.bitLo = bit;
  r.bitHi = bit;
  r.span = span;
  return r;
}

// Each shares its byte and its number with an ESQ-1 envelope value.
constexpr ParmRecord sq80EnvRows[] = {
    sq80Bit({velo, extra}, 3, 13, 0, optsRecord(sq80CurveTexts)),
    sq80Bit({release, extra}, 8, 12, 7, maxRecord(1)),
};

// Filled in by a lambda run at compile time. Its path must stay {wave}, as the ESQ-1's wave is
// replaced only by a parameter of the same path.
constexpr ParmRecord sq80WaveRow[] = {[] {
  ParmRecord r;
  r.path = {wave};
  r.p = 67;
  r.b = 63;
  r.span = optsRecord(sq80WaveTexts);
  return r;
}()};

// A wave's value is its position in the table, so a name dropped or added by mistake would shift
// those after it. The count stops the build instead.
static_assert(std::size(sq80WaveTexts) == 75, "the ESQ-1's 32 waves and 43 more");

}  // namespace

// Each repeat steps from the first record. The fourth envelope's release bit lies at byte 12 + 30
// = 42 with number 8 + 30 = 38; the third oscillator's wave at byte 63 + 20 = 83 with number 67 +
// 16 = 83.
const Parms& parms() {
  // The waves come last so that, keyed by path, they replace the ESQ-1's.
  static const Parms list = ESQ1::parms() << Parms::prefix({env}, Repeat{.count = 4, .bx = 10, .px = 10}, parmsFromRecords(sq80EnvRows))
                                          << Parms::prefix({osc}, Repeat{.count = 3, .bx = 10, .px = 8}, parmsFromRecords(sq80WaveRow));
  return list;
}

const ESQ1::VoiceTrussRef& voiceTruss() {
  static const auto truss = ESQ1::makeVoiceTruss(parms());
  return truss;
}

// Made from this namespace's voice truss, so voices in a bank are read with the same added
// parameters as a single one.
const ESQ1::BankTrussRef& bankTruss() {
  static const auto truss = ESQ1::makeBankTruss(voiceTruss());
  return truss;
}

// Only the parameter changes differ from the ESQ-M's way: they have a begin message and the flag
// set to true. Whole voices go out by the ESQ-1's messages.
const MidiTransform& voiceOut() {
  static const auto transform = ESQ1::voiceTransform(ESQ1::paramBeginMessage(), true, ESQ1::voiceMessages());
  return transform;
}

// The bank transform is the ESQ-1's unchanged, though the bank truss is not.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const auto truss = ESQ1::makeEditorTruss("SQ-80", voiceTruss(), bankTruss(), voiceOut(), ESQ1::bankOut());
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = ESQ1::makeModuleTruss(editorTruss(), "SQ-80", "sq80");
  return truss;
}

}  // namespace Zephrin::SQ80
