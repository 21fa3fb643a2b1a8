// The M1 global data: master settings, the user scale and four drum kits of 30 keys in one
// 861-byte body, carried packed seven to eight in one 991-byte message and sent whole.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Drell/DrellSysex.h"
#include "Drell/M1/M1.h"
#include "Drell/Rsrc.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int m1DrumKitCount = 4;
constexpr int m1DrumKeyCount = 30;
constexpr int m1DrumKeyStride = 7;
// 30 keys of 7 bytes make 210 bytes a kit. Four kits from byte 21 on end at 21 + 840 = 861, the
// full body length.
constexpr int m1DrumKitStride = m1DrumKeyCount * m1DrumKeyStride;
constexpr int m1DrumKitStart = 21;

// Names the three things that vary, path, byte offset and span, and leaves the other settings of a
// parameter at their empty values.
Parm m1GlobalParm(SynthPath path, int b, Parm::Span span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

Parm::Span m1GlobalRange(int lo, int hi) { return Parm::Span::rng(IntRange{lo, hi}); }

// Bytes 0 to 6, one parameter each. The option lists give a stored value its meaning by position.
Parms m1GlobalCommonParms() {
  return {
      m1GlobalParm({tune}, 0, m1GlobalRange(-50, 50)),
      m1GlobalParm({transpose}, 1, m1GlobalRange(-12, 12)),
      m1GlobalParm({sustain, polarity}, 2, Parm::Span::opts({"+", "-"})),
      m1GlobalParm({pedal, i(0)}, 3, Parm::Span::opts(m1PedalAssignOptions())),
      m1GlobalParm({pedal, i(1)}, 4, Parm::Span::opts(m1PedalAssignOptions())),
      m1GlobalParm({scale, type}, 5, Parm::Span::opts(m1ScaleTypeOptions())),
      m1GlobalParm({scale, key}, 6, Parm::Span::opts(m1KeyOptions())),
  };
}

// Twelve notes in bytes 7 to 18, right after the common settings. The inner parameter has an empty
// path and offset 0, so the repeat alone supplies the note number and the byte.
Parms m1UserScaleParms() {
  return Parms::prefix({scale}, Repeat{.count = 12, .bx = 1, .bo = 7}, Parms{m1GlobalParm({}, 0, m1GlobalRange(-50, 50))});
}

Parms m1DrumKitParms() {
  // The seventh byte of each key carries no parameter: what the instrument sent there stays.
  const Parms keyBlock{
      m1GlobalParm({number}, 0, Parm::Span::opts(m1DrumKitSoundOptions())),
      m1GlobalParm({note}, 1, Parm::Span::iso(Miso::noteName("C-1"), IntRange{0, 127})),
      m1GlobalParm({pan}, 2, Parm::Span::opts(m1PanOptions())),
      m1GlobalParm({tune}, 3, m1GlobalRange(-120, 120)),
      m1GlobalParm({level}, 4, m1GlobalRange(-50, 50)),
      m1GlobalParm({decay}, 5, m1GlobalRange(-50, 50)),
  };
  // Offsets add up through the two levels of repeat. "Level" of key 3 in kit 2, both counted from
  // zero, lies at 21 + 2 * 210 + 3 * 7 + 4 = 466.
  const Parms kit = Parms::prefix({key}, Repeat{.count = m1DrumKeyCount, .bx = m1DrumKeyStride}, keyBlock);
  return Parms::prefix({rhythm}, Repeat{.count = m1DrumKitCount, .bx = m1DrumKitStride, .bo = m1DrumKitStart}, kit);
}

}  // namespace

const std::vector<std::string>& m1PedalAssignOptions() {
  static const std::vector<std::string> list{"Prog/Combi Up", "Prog/Combi Down", "Seq Start/Stop",   "Effect 1 On/Off",  "Effect 2 On/Off",
                                             "Volume",        "VDF Cutoff",      "Effect 1 Control", "Effect 2 Control", "Data Entry"};
  return list;
}

// m1GlobalCommonController compares the stored value with 4 to recognise "User Program", so that
// entry must stay fifth.
const std::vector<std::string>& m1ScaleTypeOptions() {
  static const std::vector<std::string> list{"Equal Temp 1", "Equal Temp 2", "Pure Major", "Pure Minor", "User Program"};
  return list;
}

// Also supplies the captions of the twelve user scale knobs, so it must keep twelve names,
// starting at C.
const std::vector<std::string>& m1KeyOptions() {
  static const std::vector<std::string> list{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return list;
}

const Parms& m1GlobalParms() {
  static const Parms list = m1GlobalCommonParms() << m1UserScaleParms() << m1DrumKitParms();
  return list;
}

// The two constant bytes go in front of the packed body and are not packed themselves. 861 bytes
// are 123 groups of seven, which pack into 123 * 8 = 984 bytes.
const ToMidiFn<Bytes>& m1GlobalDump() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({0x51, 0x00}), ByteTransform::pack78()}) >> m1SysexWrap();
  return fn;
}

// Takes 984 bytes starting 985 from the end, which leaves out the closing byte. In a 991-byte
// message that is index 6 to 989. Unpacking yields 123 * 7 = 861 bytes, the reverse of
// m1GlobalDump.
const FromMidiFn<Bytes>& m1GlobalParse() {
  // The packed body ends one byte before the message does; the header is not checked here, the
  // truss's size check decides what is global data.
  static const FromMidiFn<Bytes> fn = FromMidiFn<Bytes>::bt(
      ByteTransform::pipe({ByteTransform::bytes(-985, 984), ByteTransform::unpack87()}));
  return fn;
}

// One shared, constant description of the global data. The global page also reads its initial drum
// kit from this truss's starting body.
const std::shared_ptr<const SinglePatchTruss>& m1GlobalTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      "Global", m1GlobalParms(),
      SinglePatchTrussOptions{
          .fromMidi = m1GlobalParse(),
          .toMidi = m1GlobalDump(),
          .initURL = Rsrc::syx("m1-global"),
          .valid = oneMessageValidity(messageShape({0x19, 0x51, 0x00}, {m1GlobalMessageCount})),
      });
  return truss;
}

// Uses the same dump function as the truss, so what is sent while editing and what is saved have
// one format.
const MidiTransform& m1GlobalMidiTransform() {
  static const MidiTransform transform = MidiTransform::single(
      100, M1SingleFn::patch(8, std::nullopt, M1SingleFn::Whole::patch(m1GlobalDump(), 50)));
  return transform;
}

}  // namespace Drell::M1
