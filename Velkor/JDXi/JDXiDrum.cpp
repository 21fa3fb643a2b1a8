// The JD-Xi drum kit: a common block and 37 partials, each partial with four wave layers, and
// the bank of 128 kits. The partial list is records; every partial of a kit, and every kit of
// the bank, shares the one runtime list built from them.

#include "Velkor/JDXi/JDXiDrum.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Velkor/JDXi/JDXiRecords.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorMsbMultiPackIso.h"
#include "ZVAPI/AddressMap/VelkorOffsetAddressIso.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::JDXi {
namespace {

using namespace zv;
using namespace zv::sp;
using namespace records;

// The texts are the instrument's own, spelling and case included.
// clang-format off
constexpr std::string_view drumWaveNames[] = {
    "Off", "78 Kick P", "606 Kick P", "808 Kick 1aP", "808 Kick 1bP", "808 Kick 1cP", "808 Kick 2aP", "808 Kick 2bP",
    "808 Kick 2cP", "808 Kick 3aP", "808 Kick 3bP", "808 Kick 3cP", "808 Kick 4aP", "808 Kick 4bP", "808 Kick 4cP", "808 Kick 1Lp",
    "808 Kick 2Lp", "909 Kick 1aP", "909 Kick 1bP", "909 Kick 1cP", "909 Kick 2bP", "909 Kick 2cP", "909 Kick 3P", "909 Kick 4",
    "909 Kick 5", "909 Kick 6", "909 DstKickP", "909 Kick Lp", "707 Kick 1 P", "707 Kick 2 P", "626 Kick 1 P", "626 Kick 2 P",
    "Analog Kick1", "Analog Kick2", "Analog Kick3", "Analog Kick4", "Analog Kick5", "PlasticKick1", "PlasticKick2", "Synth Kick 1",
    "Synth Kick 2", "Synth Kick 3", "Synth Kick 4", "Synth Kick 5", "Synth Kick 6", "Synth Kick 7", "Synth Kick 8", "Synth Kick 9",
    "Synth Kick10", "Synth Kick11", "Synth Kick12", "Synth Kick13", "Synth Kick14", "Synth Kick15", "Vint Kick P", "Jungle KickP",
    "HashKick 1 P", "HashKick 2 P", "Lite Kick P", "Dry Kick 1", "Dry Kick 2", "Tight Kick P", "Old Kick", "Warm Kick P",
    "Hush Kick P", "Power Kick", "Break Kick", "Turbo Kick", "TM-2 Kick 1", "TM-2 Kick 2", "PurePhatKckP", "Bright KickP",
    "LoBit Kick1P", "LoBit Kick2P", "Dance Kick P", "Hip Kick P", "HipHop Kick", "Mix Kick 1", "Mix Kick 2", "Wide Kick P",
    "LD Kick P", "SF Kick 1 P", "SF Kick 2 P", "TY Kick P", "WD Kick P", "Reg.Kick P", "Rock Kick P", "Jz Dry Kick",
    "Jazz Kick P", "78 Snr", "606 Snr 1 P", "606 Snr 2 P", "808 Snr 1a P", "808 Snr 1b P", "808 Snr 1c P", "808 Snr 2a P",
    "808 Snr 2b P", "808 Snr 2c P", "808 Snr 3a P", "808 Snr 3b P", "808 Snr 3c P", "909 Snr 1a P", "909 Snr 1b P", "909 Snr 1c P",
    "909 Snr 1d P", "909 Snr 2a P", "909 Snr 2b P", "909 Snr 2c P", "909 Snr 2d P", "909 Snr 3a P", "909 Snr 3b P", "909 Snr 3c P",
    "909 Snr 3d P", "909 DstSnr1P", "909 DstSnr2P", "909 DstSnr3P", "707 Snr 1a P", "707 Snr 2a P", "707 Snr 1b P", "707 Snr 2b P",
    "626 Snr 1", "626 Snr 2", "626 Snr 3", "626 Snr 1a P", "626 Snr 3a P", "626 Snr 1b P", "626 Snr 2 P", "626 Snr 3b P",
    "Analog Snr 1", "Analog Snr 2", "Analog Snr 3", "Synth Snr 1", "Synth Snr 2", "106 Snr", "Sim Snare", "Jungle Snr 1",
    "Jungle Snr 2", "Jungle Snr 3", "Lite Snare", "Lo-Bit Snr1P", "Lo-Bit Snr2P", "HphpJazzSnrP", "PurePhatSnrP", "DRDisco SnrP",
    "Ragga Snr", "Lo-Fi Snare", "DR Snare", "DanceHallSnr", "Break Snr", "Piccolo SnrP", "TM-2 Snr 1", "TM-2 Snr 2",
    "WoodSnr RS", "LD Snr", "SF Snr P", "TY Snr", "WD Snr P", "Tight Snr", "Reg.Snr1 P", "Reg.Snr2 P",
    "Ballad Snr P", "Rock Snr1 P", "Rock Snr2 P", "LD Rim", "SF Rim", "TY Rim", "WD Rim P", "Jazz Snr P",
    "Jazz Rim P", "Jz BrshSlapP", "Jz BrshSwshP", "Swish&Trn P", "78 Rimshot", "808 RimshotP", "909 RimshotP", "707 Rimshot",
    "626 Rimshot", "Vint Stick P", "Lo-Bit Stk P", "Hard Stick P", "Wild Stick P", "LD Cstick", "TY Cstick", "WD Cstick",
    "606 H.Tom P", "808 H.Tom P", "909 H.Tom P", "707 H.Tom P", "626 H.Tom 1", "626 H.Tom 2", "SimV Tom 1 P", "LD H.Tom P",
    "SF H.Tom P", "TY H.Tom P", "808 M.Tom P", "909 M.Tom P", "707 M.Tom P", "626 M.Tom 1", "626 M.Tom 2", "SimV Tom 2 P",
    "LD M.Tom P", "SF M.Tom P", "TY M.Tom P", "606 L.Tom P", "808 L.Tom P", "909 L.Tom P", "707 L.Tom P", "626 L.Tom 1",
    "626 L.Tom 2", "SimV Tom 3 P", "SimV Tom 4 P", "LD L.Tom P", "SF L.Tom P", "TY L.Tom P", "78 CHH", "606 CHH",
    "808 CHH", "909 CHH 1", "909 CHH 2", "909 CHH 3", "909 CHH 4", "707 CHH", "626 CHH", "HipHop CHH",
    "Lite CHH", "Reg.CHH", "Rock CHH", "S13 CHH Tip", "S14 CHH Tip", "606 C&OHH", "808 C&OHH S", "808 C&OHH L",
    "Hip PHH", "Reg.PHH", "Rock PHH", "S13 PHH", "S14 PHH", "606 OHH", "808 OHH S", "808 OHH L",
    "909 OHH 1", "909 OHH 2", "909 OHH 3", "707 OHH", "626 OHH", "HipHop OHH", "Lite OHH", "Reg.OHH",
    "Rock OHH", "S13 OHH Shft", "S14 OHH Shft", "78 Cymbal", "606 Cymbal", "808 Cymbal 1", "808 Cymbal 2", "808 Cymbal 3",
    "909 CrashCym", "909 Rev Cym", "MG Nz Cym", "707 CrashCym", "626 CrashCym", "Crash Cym 1", "Crash Cym 2", "Rock Crash 1",
    "Rock Crash 2", "P17 CrashTip", "S18 CrashTip", "Z18kCrashSft", "Jazz Crash", "909 RideCym", "707 RideCym", "626 RideCym",
    "Ride Cymbal", "626 ChinaCym", "China Cymbal", "Splash Cym", "626 Cup", "Rock Rd Cup", "808 ClapS1 P", "808 ClapS2 P",
    "808 ClapL1 P", "808 ClapL2 P", "909 Clap 1 P", "909 Clap 2 P", "909 Clap 3 P", "909 DstClapP", "707 Clap P", "626 Clap",
    "R8 Clap", "Cheap Clap", "Old Clap P", "Hip Clap", "Dist Clap", "Hand Clap", "Club Clap", "Real Clap",
    "Funk Clap", "Bright Clap", "TM-2 Clap", "Amb Clap", "Disc Clap", "Claptail", "Gospel Clap", "78 Tamb",
    "707 Tamb P", "626 Tamb", "TM-2 Tamb", "Tamborine 1", "Tamborine 2", "Tamborine 3", "808 CowbellP", "707 Cowbell",
    "626 Cowbell", "Cowbell Mute", "78 H.Bongo P", "727 H.Bongo", "Bongo Hi Mt", "Bongo Hi Slp", "Bongo Hi Op", "78 L.Bongo P",
    "727 L.Bongo", "Bongo Lo Op", "Bongo Lo Slp", "808 H.CongaP", "727 H.CngOpP", "727 H.CngMtP", "626 H.CngaOp", "626 H.CngaMt",
    "Conga Hi Mt", "Conga 2H Mt", "Conga Hi Slp", "Conga 2H Slp", "Conga Hi Op", "Conga 2H Op", "808 M.CongaP", "78 L.Conga P",
    "808 L.CongaP", "727 L.CongaP", "626 L.Conga", "Conga Lo Mt", "Conga Lo Slp", "Conga Lo Op", "Conga 2L Mt", "Conga 2L Op",
    "Conga Slp Op", "Conga Efx", "Conga Thumb", "727 H.Timbal", "626 H.Timbal", "727 L.Timbal", "626 L.Timbal", "Timbale 1",
    "Timbale 2", "Timbale 3", "Timbale 4", "Timbles LoOp", "Timbles LoMt", "TimbalesHand", "Timbales Rim", "TmbSideStick",
    "727 H.Agogo", "626 H.Agogo", "727 L.Agogo", "626 L.Agogo", "727 Cabasa P", "Cabasa Up", "Cabasa Down", "Cabasa Cut",
    "78 Maracas P", "808 MaracasP", "727 MaracasP", "Maracas", "727 WhistleS", "727 WhistleL", "Whistle", "78 Guiro S",
    "78 Guiro L", "Guiro", "Guiro Long", "78 Claves P", "808 Claves P", "626 Claves", "Claves", "Wood Block",
    "Triangle", "78 MetalBt P", "727 StrChime", "626 Shaker", "Shaker", "Finger Snap", "Club FinSnap", "Snap",
    "Group Snap", "Op Pandeiro", "Mt Pandeiro", "PandeiroOp", "PandeiroMt", "PandeiroHit", "PandeiroRim", "PandeiroCrsh",
    "PandeiroRoll", "727 Quijada", "TablaBayam 1", "TablaBayam 2", "TablaBayam 3", "TablaBayam 4", "TablaBayam 5", "TablaBayam 6",
    "TablaBayam 7", "Udo", "Udu Pot Hi", "Udu Pot Slp", "Scratch 1", "Scratch 2", "Scratch 3", "Scratch 4",
    "Scratch 5", "Dance M", "Ahh M", "Let's Go M", "Hah F", "Yeah F", "C'mon Baby F", "Wooh F",
    "White Noise", "Pink Noise", "Atmosphere", "PercOrgan 1", "PercOrgan 2", "TB Blip", "D.Mute Gtr", "Flute Fx",
    "Pop Brs Atk", "Strings Hit", "Smear Hit", "O'Skool Hit", "Orch. Hit", "Punch Hit", "Philly Hit", "ClassicHseHt",
    "Tao Hit", "MG S Zap 1", "MG S Zap 2", "MG S Zap 3", "SH2 S Zap 1", "SH2 S Zap 2", "SH2 S Zap 3", "SH2 S Zap 4",
    "SH2 S Zap 5", "SH2 U Zap 1", "SH2 U Zap 2", "SH2 U Zap 3", "SH2 U Zap 4", "SH2 U Zap 5",
};
// clang-format on
static_assert(std::size(drumWaveNames) == 454);

// The stored value is a place in this list, and the steps widen along it: places 0 to 10 are 0 to
// 10, places 11 to 19 go by tens from 20 to 100, and places 20 to 30 by hundreds from 200 to 1200.
// A stored 15 therefore shows as 60.
constexpr std::string_view drumRandomPitches[] = {"0",   "1",   "2",   "3",   "4",   "5",   "6",    "7",    "8",   "9",   "10",
                                                  "20",  "30",  "40",  "50",  "60",  "70",  "80",   "90",   "100", "200", "300",
                                                  "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"};
static_assert(std::size(drumRandomPitches) == 31);
// This is one setting for the whole partial, kept in the head at 0x20, although each layer has its
// own velocity range and fades.
constexpr std::string_view drumWaveVelos[] = {"Off", "On", "Random"};
// "-6db" is the instrument's own spelling.
constexpr std::string_view drumWaveGains[] = {"-6db", "0dB", "6dB", "12dB"};
// These are the choices for a layer's alt pan. The partial's own alt pan at 0x14 is a bipolar
// amount instead, so the two must not share a span.
constexpr std::string_view drumAltPans[] = {"Off", "On", "Reverse"};
// The order differs from the digital partial's list: here 2 is Bandpass and 3 is Hi-Pass, there 2
// is Hi-Pass and 3 is Bandpass. One table can't serve both.
constexpr std::string_view drumFilterTypes[] = {"Off", "Lo-Pass", "Bandpass", "Hi-Pass", "Peaking", "LPF2", "LPF3"};

// The limits start at 1, since a MIDI note-on with velocity 0 counts as a note-off. The fades
// beside them use the full span instead.
constexpr SpanRecord drumVeloRange = rngRecord(1, 127);
// Stand in for the lists made at run time: the output choices and the wave names.
constexpr SpanRecord drumOutLater = maxRecord(4);
// The bound is the 454 names less one, as Off is 0. jdxiDrumWaveParms swaps it for the real list;
// if names are added, this number and the count check above must follow.
constexpr SpanRecord drumWaveLater = maxRecord(453);

// The common block is 0x12, or 18 bytes, long. Level is its one parameter; the twelve bytes before
// it and the five after it have no record here.
constexpr ParmRecord drumCommonRecords[] = {
    {.path = {level}, .b = 0x0C, .span = full},
};

// Bytes 23, 24 and 31 hold nothing.
constexpr ParmRecord drumPartialHead[] = {
    {.path = {assign, type}, .b = 0x0C, .span = onOff}, {.path = {mute, group}, .b = 0x0D, .span = maxRecord(31)},
    {.path = {level}, .b = 0x0E, .span = full},         {.path = {coarse}, .b = 0x0F, .span = panSpan},
    {.path = {fine}, .b = 0x10, .span = fineTune},      {.path = {sp::random, pitch}, .b = 0x11, .span = optsRecord(drumRandomPitches)},
    {.path = {pan}, .b = 0x12, .span = panSpan},        {.path = {sp::random, pan}, .b = 0x13, .span = maxRecord(63)},
    {.path = {alt, pan}, .b = 0x14, .span = bipolar},   {.path = {env, mode}, .b = 0x15, .span = onOff},
    {.path = {out, level}, .b = 0x16, .span = full},    {.path = {chorus}, .b = 0x19, .span = full},
    {.path = {reverb}, .b = 0x1A, .span = full},        {.path = {out, assign}, .b = 0x1B, .span = drumOutLater},
    {.path = {bend}, .b = 0x1C, .span = maxRecord(48)}, {.path = {rcv, expression}, .b = 0x1D, .span = onOff},
    {.path = {rcv, hold}, .b = 0x1E, .span = onOff},    {.path = {wave, velo}, .b = 0x20, .span = optsRecord(drumWaveVelos)},
};
// Offsets 0x0C to 0x20 are 21 bytes; without the three that hold nothing, 18 remain.
static_assert(std::size(drumPartialHead) == 18);

// Layer 0; the five bytes after `on` hold nothing. The wave numbers' packings are made per
// layer, at their own bytes.
constexpr ParmRecord drumLayerRecords[] = {
    {.path = {on}, .b = 0x21, .span = onOff},
    {.path = {number, i(0)}, .b = 0x27, .span = drumWaveLater},
    {.path = {number, i(1)}, .b = 0x2B, .span = drumWaveLater},
    {.path = {wave, gain}, .b = 0x2F, .span = optsRecord(drumWaveGains)},
    {.path = {fxm, on}, .b = 0x30, .span = onOff},
    {.path = {fxm, color}, .b = 0x31, .span = maxRecord(3, 1)},
    {.path = {fxm, depth}, .b = 0x32, .span = maxRecord(16)},
    {.path = {tempo, sp::sync}, .b = 0x33, .span = onOff},
    {.path = {coarse}, .b = 0x34, .span = rngRecord(16, 112, -64)},
    {.path = {fine}, .b = 0x35, .span = fineTune},
    {.path = {pan}, .b = 0x36, .span = panSpan},
    {.path = {sp::random, pan}, .b = 0x37, .span = onOff},
    {.path = {alt, pan}, .b = 0x38, .span = optsRecord(drumAltPans)},
    {.path = {level}, .b = 0x39, .span = full},
    {.path = {velo, range, lo}, .b = 0x3A, .span = drumVeloRange},
    {.path = {velo, range, hi}, .b = 0x3B, .span = drumVeloRange},
    {.path = {velo, fade, lo}, .b = 0x3C, .span = full},
    {.path = {velo, fade, hi}, .b = 0x3D, .span = full},
};
// A layer takes 29 bytes, 0x21 to 0x3D. Five hold nothing, and the two wave numbers use four bytes
// each for one record, so 29 - 5 - 6 = 18.
static_assert(std::size(drumLayerRecords) == 18);

// Each layer follows the last at this seven-bit stride.
constexpr VelkorAddress drumLayerStride = VelkorAddress(0x3E) - VelkorAddress(0x21);
// In plain numbers the layers begin at 33, 62, 91 and 120, and the fourth ends at 148. The tail's
// first address, 0x0115, is 1 x 128 + 21 = 149, so it follows directly. Another stride would make
// the last layer run into the tail or leave a hole before it.
static_assert(drumLayerStride.intValue() == 29);

// The pitch and filter envelopes start from a level -1; the amp envelope starts and ends
// silent, with three levels. Only times 0 and 3 follow velocity.
constexpr ParmRecord drumPartialTail[] = {
    {.path = {pitch, env, depth}, .b = 0x0115, .span = rngRecord(52, 76, -64)},
    {.path = {pitch, env, velo}, .b = 0x0116, .span = bipolar},
    {.path = {pitch, env, sp::time, i(0), velo}, .b = 0x0117, .span = bipolar},
    {.path = {pitch, env, sp::time, i(3), velo}, .b = 0x0118, .span = bipolar},
    {.path = {pitch, env, sp::time, i(0)}, .b = 0x0119, .span = full},
    {.path = {pitch, env, sp::time, i(1)}, .b = 0x011A, .span = full},
    {.path = {pitch, env, sp::time, i(2)}, .b = 0x011B, .span = full},
    {.path = {pitch, env, sp::time, i(3)}, .b = 0x011C, .span = full},
    {.path = {pitch, env, level, i(-1)}, .b = 0x011D, .span = full},
    {.path = {pitch, env, level, i(0)}, .b = 0x011E, .span = bipolar},
    {.path = {pitch, env, level, i(1)}, .b = 0x011F, .span = bipolar},
    {.path = {pitch, env, level, i(2)}, .b = 0x0120, .span = bipolar},
    {.path = {pitch, env, level, i(3)}, .b = 0x0121, .span = bipolar},
    {.path = {filter, type}, .b = 0x0122, .span = optsRecord(drumFilterTypes)},
    {.path = {cutoff}, .b = 0x0123, .span = full},
    {.path = {cutoff, velo, curve}, .b = 0x0124, .span = full},
    {.path = {cutoff, velo}, .b = 0x0125, .span = bipolar},
    {.path = {reson}, .b = 0x0126, .span = full},
    {.path = {reson, velo}, .b = 0x0127, .span = bipolar},
    {.path = {filter, env, depth}, .b = 0x0128, .span = bipolar},
    {.path = {filter, env, velo, curve}, .b = 0x0129, .span = full},
    {.path = {filter, env, velo}, .b = 0x012A, .span = bipolar},
    {.path = {filter, env, sp::time, i(0), velo}, .b = 0x012B, .span = bipolar},
    {.path = {filter, env, sp::time, i(3), velo}, .b = 0x012C, .span = bipolar},
    {.path = {filter, env, sp::time, i(0)}, .b = 0x012D, .span = full},
    {.path = {filter, env, sp::time, i(1)}, .b = 0x012E, .span = full},
    {.path = {filter, env, sp::time, i(2)}, .b = 0x012F, .span = full},
    {.path = {filter, env, sp::time, i(3)}, .b = 0x0130, .span = full},
    {.path = {filter, env, level, i(-1)}, .b = 0x0131, .span = full},
    {.path = {filter, env, level, i(0)}, .b = 0x0132, .span = full},
    {.path = {filter, env, level, i(1)}, .b = 0x0133, .span = full},
    {.path = {filter, env, level, i(2)}, .b = 0x0134, .span = full},
    {.path = {filter, env, level, i(3)}, .b = 0x0135, .span = full},
    {.path = {level, velo, curve}, .b = 0x0136, .span = full},
    {.path = {level, velo}, .b = 0x0137, .span = bipolar},
    {.path = {amp, env, sp::time, i(0), velo}, .b = 0x0138, .span = bipolar},
    {.path = {amp, env, sp::time, i(3), velo}, .b = 0x0139, .span = bipolar},
    {.path = {amp, env, sp::time, i(0)}, .b = 0x013A, .span = full},
    {.path = {amp, env, sp::time, i(1)}, .b = 0x013B, .span = full},
    {.path = {amp, env, sp::time, i(2)}, .b = 0x013C, .span = full},
    {.path = {amp, env, sp::time, i(3)}, .b = 0x013D, .span = full},
    {.path = {amp, env, level, i(0)}, .b = 0x013E, .span = full},
    {.path = {amp, env, level, i(1)}, .b = 0x013F, .span = full},
    {.path = {amp, env, level, i(2)}, .b = 0x0140, .span = full},
    {.path = {oneShot}, .b = 0x0141, .span = onOff},
    {.path = {level, adjust}, .b = 0x0142, .span = panSpan},
};
// The tail fills 0x0115 to 0x0142 without gaps, 46 bytes for 46 records, and ends just below the
// partial's size of 0x0143.
static_assert(std::size(drumPartialTail) == 46);

// The four nibble bytes of a wave number sit at the field's own bytes in each layer.
constexpr VelkorMsbMultiPackIso drumWaveNibbles(4);

/// One wave layer: its paths relative to the layer, its bytes those of layer 0, but for the wave
/// numbers' packings, which are placed `offset` further on.
Parms jdxiDrumWaveParms(int, VelkorAddress offset) {
  // The table is turned into parameters once and then copied for each layer. The layer number
  // passed in goes unnamed, as the offset alone tells the layers apart.
  static const Parms layer0 = parmsFromRecords(drumLayerRecords);
  // The layers' wave numbers take this one span, so the long list of names is not built again on
  // each call.
  static const ParmSpan waves = ParmSpan::options(jdxiDrumWaveOptions());
  Parms out = layer0;
  for (auto& p : out) {
    // This picks out number 0 and number 1. Other two-item paths, such as wave, gain, fail on
    // their first item, and a parameter without a byte is skipped because p.b is read below.
    if (p.path.size() != 2 || p.path[0] != number || !p.b) continue;
    p.span = waves;
    // The packing holds the addresses of its own four bytes, so it needs the layer's offset, while
    // p.b keeps the byte of layer 0. In layer 1 the first number starts at 39 + 29 = 68, or 0x44.
    // In layer 3 it starts at 39 + 87 = 126, or 0x7E, so its last two bytes lie past 0x7F; adding
    // addresses, not plain digits, takes care of that carry.
    p.packIso = drumWaveNibbles(VelkorAddress(*p.b) + offset);
  }
  return out;
}

/// Where partial n of a kit lies: digits 2E + 2n and 00 below the kit's start.
VelkorAddressMapEntry<VelkorSinglePatchTrussWerk> jdxiDrumPartialEntry(int n) {
  // A partial is 195 bytes, more than the 128 that one step of this digit covers, so partials lie
  // two steps apart: partial 0 at 0x2E00, partial 1 at 0x3000. The last, 36, gives 0x2E + 72 =
  // 0x76, still a seven-bit digit. The shift by 8 puts the sum in the second-lowest digit, as each
  // digit has a byte of its own in these literals.
  return {{partial, i(n)}, VelkorAddress(static_cast<std::int64_t>(0x2E + 2 * n) << 8), *jdxiDrumPartialWerk()};
}

// Kits lie four address pages apart: 32 to each step of the first digit.
constexpr VelkorAddress drumBankStride(0x040000);
// What the slot reading gives for an address past the 128 kits: past every slot, so the bank's
// parser drops the message.
constexpr std::uint8_t drumNoSlot = 0xFF;

}  // namespace

const OptionMap& jdxiDrumWaveOptions() {
  // The names are copied into strings on the first call; later calls return the same map.
  static const OptionMap map = ParmSpan::makeOptions(std::vector<std::string>(std::begin(drumWaveNames), std::end(drumWaveNames)));
  return map;
}

const Parms& jdxiDrumCommonParms() {
  static const Parms list = parmsFromRecords(drumCommonRecords);
  return list;
}

const Parms& jdxiDrumPartialParms() {
  // Head, layers and tail are joined in address order: 0x0C to 0x20, the four layers from 0x21,
  // then the tail from 0x0115.
  static const Parms list = [] {
    Parms head = parmsFromRecords(drumPartialHead);
    // The output choices come from a function and can't be part of the constant table, so the
    // record holds a bound of 4 until this point.
    const ParmSpan outs = ParmSpan::options(jdxiOutAssignOptions());
    for (auto& p : head) {
      // The whole path is compared, so out, level, which also begins with out, keeps its own span.
      if (p.path == SynthPath{out, assign}) p.span = outs;
    }
    // The four layers come from jdxiDrumWaveParms, placed at multiples of the stride: 0, 29, 58
    // and 87 bytes on. Their paths go under wave, which keeps a layer's level, pan and coarse
    // apart from the partial's parameters of the same names.
    return head << Parms::prefix({wave}, 4, drumLayerStride, &jdxiDrumWaveParms) << parmsFromRecords(drumPartialTail);
  }();
  return list;
}

const SingleWerkRef& jdxiDrumCommonWerk() {
  static const SingleWerkRef werk = jdxiBlockWerk("Drum Common", jdxiDrumCommonParms(), VelkorAddress(0x12), VelkorAddress(0), true);
  return werk;
}

const SingleWerkRef& jdxiDrumPartialWerk() {
  // The size 0x0143 is 1 x 128 + 67 = 195 bytes. The name takes the first twelve, just below the
  // first record at 0x0C. The start is the place of partial 0; the kit's map takes its addresses
  // from jdxiDrumPartialEntry, so a change to 0x2E must be made in both.
  static const SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(
      jdxiSysexWerk().singlePatchWerk("Drum Partial", jdxiDrumPartialParms(),
                                      {.size = VelkorAddress(0x0143),
                                       .start = VelkorAddress(0x2E00),
                                       .name = NamePackIso::basic({0, 12}),
                                       .initURL = Rsrc::syx("jdxi-drum-partial")}));
  return werk;
}

const MultiWerkRef& jdxiDrumWerk() {
  static const MultiWerkRef werk = [] {
    std::vector<VelkorAddressMapEntry<VelkorSinglePatchTrussWerk>> map{{{common}, VelkorAddress(0), *jdxiDrumCommonWerk()}};
    // This makes room for the common block and the 37 partials at once, so the loop does not make
    // the vector grow again.
    map.reserve(1 + 37);
    // Partials are added in ascending order behind the common block, so entry n + 1 of the map is
    // partial n.
    for (int n = 0; n < 37; ++n) map.push_back(jdxiDrumPartialEntry(n));
    // The map holds offsets from this start, which puts partial 0 at 0x19702E00 and partial 36 at
    // 0x19707600.
    return std::make_shared<const VelkorMultiPatchTrussWerk>(
        jdxiSysexWerk().multiPatchWerk("Drum", std::move(map), {.start = VelkorAddress(0x19700000), .initURL = Rsrc::syx("jdxi-drum")}));
  }();
  return werk;
}

// This is a second name for the same kit: both functions return a reference to one object,
// whichever is called first.
const MultiWerkRef& jdxiDrumKitWerk() { return jdxiDrumWerk(); }

// The two functions must stay each other's inverse. Slot 33 is 33 x 4 = 132 pages, one full 128
// and 4 more, so its offset is 0x01040000. Read back, (1 & 3) x 32 + 4 / 4 = 33, and the absolute
// address 0x51040000 gives 33 as well.
VelkorOffsetAddressIso jdxiDrumBankIso() {
  return {[](std::uint8_t slot) { return drumBankStride * slot; },
          [](VelkorAddress address) -> std::uint8_t {
            // The first two digits hold the slot. Dividing the second by 4 drops the remainder, so
            // an address in any of a kit's four pages reads as the same slot.
            const Bytes digits = address.sysexBytes(4);
            // Both digits are read below, so an address that yields fewer has no slot to give.
            if (digits.size() < 2) return drumNoSlot;
            // The bank's first digit, 50, has its two low bits clear: an offset and an absolute
            // address read the same.
            return static_cast<std::uint8_t>((digits[0] & 3) * 32 + digits[1] / 4);
          }};
}

const MultiBankWerkRef& jdxiDrumBankWerk() {
  // Slot 0 starts at 0x50000000. Slot 127 is 3 x 32 + 31, and 31 x 4 is 0x7C, so the last kit
  // starts at 0x537C0000. The iso given here must use the same base digit as the start, since it
  // reads absolute addresses too.
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(
      jdxiSysexWerk().multiBankWerk(*jdxiDrumWerk(), 128, {.start = VelkorAddress(0x50000000), .iso = jdxiDrumBankIso()}));
  return werk;
}

// This returns the same object as jdxiDrumBankWerk, so using both names still builds one bank.
const MultiBankWerkRef& jdxiDrumKitBankWerk() { return jdxiDrumBankWerk(); }

}  // namespace Velkor::JDXi
