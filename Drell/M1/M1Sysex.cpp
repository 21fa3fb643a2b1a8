// The M1 message frame, its requests and mode messages, the parameter-change sender with its
// per-mode numbering, and the option lists the program, combination and global data share.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Drell/M1/M1.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Drell::M1 {

using namespace zv;

namespace {

// Goes in front of every command that m1SysexWrap frames. The equal value in m1CombiRequest is a
// command byte and has nothing to do with this one.
constexpr std::uint8_t m1ModelByte = 0x19;

// The order is the numbering: a text's index is the wave value in a program, so entries cannot be
// moved or dropped without renaming existing sounds.
constexpr std::string_view m1MultisoundTexts[] = {
    "Piano",       "E.Piano 1",   "E.Piano 2",   "Clav",        "Harpsicord",  "Organ 1",     "Organ 2",     "MagicOrgan", "Guitar 1",
    "Guitar 2",    "E.Guitar",    "Sitar 1",     "Sitar 2",     "A.Bass",      "Pick Bass",   "E.Bass",      "Fretless",   "SynthBass 1",
    "SynthBass 2", "Vibes",       "Bell",        "Tubular",     "Bell Ring",   "Karimba",     "KarimbaNT",   "SynMallet",  "Flute",
    "Pan Flute",   "Bottles",     "Voices",      "Choir",       "Strings",     "Brass 1",     "Brass 2",     "Tenor Sax",  "Mute TP",
    "Trumpet",     "TubaFlugel",  "DoubleReed",  "Koto Trem",   "BambooTrem",  "Rhythm",      "Lore",        "Lore NT",    "Flexatone",
    "WindBells",   "Pole",        "Pole NT",     "Block",       "Block NT",    "FingerSnap",  "Pop",         "Drop",       "Drop NT",
    "Breath",      "Breath NT",   "Pluck",       "Pluck NT",    "Vibe Hit",    "VibeHit NT",  "Hammer",      "Metal Hit",  "MetalHitNT",
    "Pick",        "Distortion",  "Dist NT",     "Bass Thumb",  "BasThumNT1",  "BasThumNT2",  "Wire",        "Pan Wave",   "Ping Wave",
    "Fv Wave",     "Mv Wave",     "Voice Wave",  "VoiceWvNT 1", "VoiceWvNT 2", "DWGS E.P.1",  "DWGS E.P.2",  "DWGS E.P.3", "DWGS Piano",
    "DWGS Clav",   "DWGS Vibe 1", "DWGS Bass 1", "DWGS Bass 2", "DWGS Bell 1", "DWGS Orgn 1", "DWGS Orgn 2", "DWGS Voice", "SquareWave",
    "Digital 1",   "Saw Wave",    "Digital 2",   "25% Pulse",   "10% Pulse",   "Digital 3",   "Digital 4",   "Digital 5",  "DWGS TRI",
    "DWGS Sine"};

// In a drum kit these are numbered one higher than their index here, because m1DrumKitSoundOptions
// puts Off first.
constexpr std::string_view m1DrumSoundTexts[] = {
    "Kick 1",     "Kick 2",      "Kick 3",     "Snare 1",     "Snare 2",   "Snare 3",   "Snare 4",     "Side Stick", "Tom 1",
    "Tom 2",      "Closed HH 1", "Open HH 1",  "Closed HH 2", "Open HH 2", "Crash",     "Conga 1",     "Conga 2",    "Timbales 1",
    "Timbales 2", "Cowbell",     "Claps",      "Tambourine",  "E.Tom",     "Ride",      "Rap",         "Whip",       "Shaker",
    "Pole",       "Block",       "FingerSnap", "Drop",        "Vibe Hit",  "Hammer",    "Metal Hit",   "Pluck",      "FlexaTone",
    "Wind Bell",  "Tubular 1",   "Tubular 2",  "Tubular 3",   "Tubular 4", "Bell Ring", "Metronome 1", "Metronome 2"};

// The count matters beyond this table: m1OscWaveOptions appends the card sounds after it, so one
// text too few or too many would shift all of them.
static_assert(std::size(m1MultisoundTexts) == 100, "one text per ROM multisound");
static_assert(std::size(m1DrumSoundTexts) == 44, "one text per ROM drum sound");

// Makes owned strings of the compile-time views, as the option lists are passed around as vectors
// of std::string.
std::vector<std::string> m1TextList(std::span<const std::string_view> texts) { return {texts.begin(), texts.end()}; }

ToMidiFn<Bytes> m1Request(Bytes command) { return m1FixedMessage(std::move(command)); }

}  // namespace

// The frame gets the channel as this transform on the editor's global channel setting, not as a
// number fixed in the message.
const EditorValueTransform& m1ChannelValue() {
  static const EditorValueTransform value = EditorValueTransform::value({sp::global}, {sp::channel}, 0);
  return value;
}

// Puts the model byte before whatever bytes come in, then frames the result with the channel. A
// program request of 0x10 thus travels as 0x19 0x10 inside the frame.
const ToMidiFn<Bytes>& m1SysexWrap() {
  static const ToMidiFn<Bytes> fn = ByteTransform::concat({ByteTransform::const_({m1ModelByte}), ByteTransform::ident()}) >>
                                    ToMidiFn<Bytes>::drellSyx(ByteTransform::e(m1ChannelValue()));
  return fn;
}

// The constant replaces the input, so the message is the same whatever patch bytes it is run on.
// The wrap adds the model byte, so the bytes given here start with the command.
ToMidiFn<Bytes> m1FixedMessage(Bytes bytes) { return ByteTransform::const_(std::move(bytes)) >> m1SysexWrap(); }

const ToMidiFn<Bytes>& m1ProgramModeMessage() {
  static const ToMidiFn<Bytes> fn = m1FixedMessage({0x4E, 0x03, 0x10});
  return fn;
}

const ToMidiFn<Bytes>& m1CombiModeMessage() {
  static const ToMidiFn<Bytes> fn = m1FixedMessage({0x4E, 0x01, 0x10});
  return fn;
}

const ToMidiFn<Bytes>& m1GlobalRequest() {
  static const ToMidiFn<Bytes> fn = m1Request({0x0E, 0x00});
  return fn;
}

const ToMidiFn<Bytes>& m1ProgramRequest() {
  static const ToMidiFn<Bytes> fn = m1Request({0x10});
  return fn;
}

const ToMidiFn<Bytes>& m1CombiRequest() {
  static const ToMidiFn<Bytes> fn = m1Request({0x19});
  return fn;
}

const ToMidiFn<Bytes>& m1AllProgramsRequest() {
  static const ToMidiFn<Bytes> fn = m1Request({0x1C, 0x00});
  return fn;
}

const ToMidiFn<Bytes>& m1AllCombisRequest() {
  static const ToMidiFn<Bytes> fn = m1Request({0x1D, 0x00});
  return fn;
}

// Every data byte must stay below 0x80, so the value is split into its low and next seven bits,
// low part first. 200 becomes 0x48 0x01. A negative value goes out as 14-bit two's complement: -99
// becomes 0x1D 0x7F. The position s keeps four bits, enough for the 8 to 15 that m1Parms assigns.
Bytes m1ParamChangeBytes(int n, int s, int v) {
  return {0x41, static_cast<std::uint8_t>(n & 0x7F), static_cast<std::uint8_t>(s & 0x0F), static_cast<std::uint8_t>(v & 0x7F),
          static_cast<std::uint8_t>((v >> 7) & 0x7F)};
}

// Sends one edit as a short parameter change where it can. modeFn picks the numbering from the
// patch body, the parameter's extra table gives the group for that mode, and valueFn supplies the
// position and value to send. If any of these yields nothing, the whole patch goes out instead.
M1SingleFn::Param m1ParamChange(M1ModeFn modeFn, ToMidiFn<Bytes> whole, M1ValueFn valueFn) {
  return M1SingleFn::Param::midiFn([modeFn = std::move(modeFn), whole = std::move(whole), valueFn = std::move(valueFn)](
                                       const AnySynthEditor&, const Bytes& body, const SynthPath&, const Parm* parm,
                                       int value) -> std::optional<std::pair<ToMidiFn<Bytes>, int>> {
    // An edit the instrument cannot address in this mode still reaches it, as the whole patch.
    const auto wholePatch = std::make_pair(whole, 50);
    if (!parm) return wholePatch;
    const auto mode = modeFn(body, *parm);
    if (!mode) return wholePatch;
    const auto number = parm->extra.find(*mode);
    // This is the normal path for a parameter that has no group in the current mode, such as one
    // of the second oscillator in mode 0.
    if (number == parm->extra.end()) return wholePatch;
    // The parameter is shared and const, so the position for this mode is set on a copy, which
    // valueFn then sees as p. Without a position for the mode, p stays as it was.
    Parm numbered = *parm;
    if (const auto sub = parm->extra.find(*mode + 1000); sub != parm->extra.end()) numbered.p = sub->second;
    const auto sent = valueFn(body, numbered, value);
    if (!sent) return wholePatch;
    // If the group is 2 and valueFn returns 8 and -99, the command is 0x41 0x02 0x08 0x1D 0x7F.
    return std::make_pair(ByteTransform::const_(m1ParamChangeBytes(number->second, sent->first, sent->second)) >> m1SysexWrap(), 10);
  });
}

// Turns the numbers around, from groups that list paths to a table looked up by path, and then
// copies them into the matching parameters. The order and number of parameters stay the same.
Parms m1Parms(const Parms& parms, const std::vector<M1ModeNumbers>& modeNumbers) {
  // mode -> (number, sub-number), and the sub-number of the last entry naming the path.
  struct Numbers {
    // Ends up in p, the position used when none is stored for a mode.
    int slot = 0;
    std::map<int, std::pair<int, int>> modes;
  };
  SynthPathMap<Numbers> table;
  for (const auto& entry : modeNumbers) {
    for (std::size_t j = 0; j < entry.paths.size(); ++j) {
      // An empty position is skipped but still counted, so the paths after it keep their own
      // numbers.
      if (!entry.paths[j]) continue;
      // Positions 0 to 7 are sent as 8 to 15.
      const int slot = static_cast<int>(j) + 8;
      auto& numbers = table[*entry.paths[j]];
      // A path may appear in several entries: different modes add up, while for the same mode the
      // later entry wins.
      for (const auto& [mode, number] : entry.modes) numbers.modes[mode] = {number, slot};
      numbers.slot = slot;
    }
  }
  Parms out;
  out.reserve(parms.size());
  for (const auto& parm : parms) {
    const auto found = table.find(parm.path);
    if (found == table.end()) {
      // A parameter that no entry names passes through unchanged, which lets several tables be
      // applied one after the other.
      out.push_back(parm);
      continue;
    }
    Parm numbered = parm;
    numbered.p = found->second.slot;
    for (const auto& [mode, pair] : found->second.modes) {
      numbered.extra[mode] = pair.first;
      // Groups and positions share one map, kept apart by the offset of 1000, so mode numbers must
      // stay below that. m1ParamChange reads them back with the same offset.
      numbered.extra[mode + 1000] = pair.second;
    }
    out.push_back(std::move(numbered));
  }
  return out;
}

// Rewrites each two-mode entry as a mode map and hands over to the general form. A missing number
// adds no key, so a pair of none and 4 becomes just mode 1 with group 4.
Parms m1Parms(const Parms& parms, const std::vector<M1TwoModeNumbers>& twoModeNumbers) {
  std::vector<M1ModeNumbers> entries;
  entries.reserve(twoModeNumbers.size());
  for (const auto& entry : twoModeNumbers) {
    M1ModeNumbers e;
    if (entry.mode0) e.modes[0] = *entry.mode0;
    if (entry.mode1) e.modes[1] = *entry.mode1;
    e.paths = entry.paths;
    entries.push_back(std::move(e));
  }
  return m1Parms(parms, entries);
}

const std::vector<std::string>& m1MultisoundOptions() {
  static const auto list = m1TextList(m1MultisoundTexts);
  return list;
}

// One hundred names, C00 to C99, with two digits throughout.
const std::vector<std::string>& m1CardSoundOptions() {
  static const auto list = [] {
    std::vector<std::string> out;
    for (int k = 0; k < 100; ++k) {
      char text[16];
      std::snprintf(text, sizeof text, "C%02d", k);
      out.emplace_back(text);
    }
    return out;
  }();
  return list;
}

// Values 0-99 are the built-in multisounds and 100-199 the card sounds, so C00 is 100.
const std::vector<std::string>& m1OscWaveOptions() {
  static const auto list = [] {
    // Works on a copy, since the returned list is shared and must not grow.
    auto out = m1MultisoundOptions();
    out.insert(out.end(), m1CardSoundOptions().begin(), m1CardSoundOptions().end());
    return out;
  }();
  return list;
}

const std::vector<std::string>& m1DrumSoundOptions() {
  static const auto list = m1TextList(m1DrumSoundTexts);
  return list;
}

// Off is 0, the built-in drum sounds are 1-44 and the card sounds 45-144, so C00 is 45 here but
// 100 in m1OscWaveOptions.
const std::vector<std::string>& m1DrumKitSoundOptions() {
  static const auto list = [] {
    std::vector<std::string> out{"Off"};
    out.insert(out.end(), m1DrumSoundOptions().begin(), m1DrumSoundOptions().end());
    out.insert(out.end(), m1CardSoundOptions().begin(), m1CardSoundOptions().end());
    return out;
  }();
  return list;
}

const std::vector<std::string>& m1DrumKitOptions() {
  static const std::vector<std::string> list{"Drum Kit 1", "Drum Kit 2", "Drum Kit 3", "Drum Kit 4"};
  return list;
}

// The steps from A to B take values 0 to 10, with the centre 5:5 at 5; C, C+D and D follow as 11
// to 13.
const std::vector<std::string>& m1PanOptions() {
  static const std::vector<std::string> list{"A", "9:1", "8:2", "7:3", "6:4", "5:5", "4:6", "3:7", "2:8", "1:9", "B", "C", "C+D", "D"};
  return list;
}

// Four entries, as many as the two wave bits in m1LfoParms can hold.
const std::vector<std::string>& m1LfoWaveOptions() {
  static const std::vector<std::string> list{"Triangle", "Up Saw", "Down Saw", "Rectangle"};
  return list;
}

}  // namespace Drell::M1
