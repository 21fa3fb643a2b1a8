#pragma once

// The blocks of a JD-Xi program that hold no effect: the common block, the part block the four
// sound parts and the twelve spare parts share, the zones, the vocal effect, the arpeggio and the
// one-byte extra block; and the part kinds with their bank choices and preset names. Every value
// is built once, on first use, and shared; any thread may read it.

#include <concepts>
#include <span>
#include <string_view>

#include "Velkor/JDXi/JDXi.h"

namespace Velkor::JDXi {

// ---- Common and part block ----

/// Where a drum part's sound goes: the shared output choices and 5 "Kit".
const OptionMap& jdxiDrumOutAssignOptions();
/// Name i keyed 32768 + i: the stored values of four-nibble choices start there.
OptionMap jdxiOffsetOptions(std::span<const std::string_view> names);

/// "Program Common" at 00 00 00 00: 36 bytes named by the first 12; level, tempo in four
/// nibbles (bytes 17-20) and the vocal effect. A body goes out as the whole block and then the
/// vocal effect switch again on its own.
const SingleWerkRef& jdxiProgramCommonWerk();

/// The 55 parameters of a 76-byte part block. The drum flag adds "Kit" to the outputs; the
/// extras follow the numbered choices of the bend range (from 25) and the portamento time (from
/// 128).
zv::Parms jdxiPartParms(bool drumFlag, std::span<const std::string_view> polyOptions, std::span<const std::string_view> legatoOptions,
                        std::span<const std::string_view> bendExtras, std::span<const std::string_view> portaOptions,
                        std::span<const std::string_view> portaTimeExtras);

// ---- The part werks: 76 bytes each, start 00 00 20 00, the same part parameters ----

const SingleWerkRef& jdxiProgramDigital1Werk();
const SingleWerkRef& jdxiProgramDigital2Werk();
const SingleWerkRef& jdxiProgramAnalogWerk();
/// The only part whose outputs include "Kit".
const SingleWerkRef& jdxiProgramDrumsWerk();
/// The twelve spare parts of a program.
const SingleWerkRef& jdxiProgramExtraWerk();
/// "Program Zone" at 00 00 30 00: 35 bytes, the arpeggio switch at 0x03 and the octave at 0x19.
const SingleWerkRef& jdxiProgramZoneWerk();

// ---- Vocal effect, arpeggio, extra ----

/// "Program Vocal" at 00 00 01 00: 24 bytes, 18 parameters.
const SingleWerkRef& jdxiProgramVocalWerk();
/// "Program Controller" at 00 00 40 00: the arpeggio, 12 bytes, 8 parameters.
const SingleWerkRef& jdxiProgramControllerWerk();
/// "Program Extra1" at 00 00 10 00: one byte kept as it comes, no parameters.
const SingleWerkRef& jdxiProgramExtra1Werk();

// ---- Part kinds ----

/// A part kind: its bank select choices (by the part's `bank/lo`) and its preset names, entry k
/// naming program k.
template <class Kind>
concept JDXiPartPatchBuilder = requires {
  { Kind::bankOptions() } -> std::same_as<const OptionMap&>;
  { Kind::presetNames() } -> std::same_as<std::span<const std::string_view>>;
};

namespace Program {

/// User banks 0-3, "Preset 1" (64), "Preset 2" (65), "Program" (127); preset bank 1.
struct Digital1Part {
  static const OptionMap& bankOptions();
  static std::span<const std::string_view> presetNames();
};
/// The very bank map of `Digital1Part`; preset bank 2.
struct Digital2Part {
  static const OptionMap& bankOptions();
  static std::span<const std::string_view> presetNames();
};
/// User banks 0-1, "Preset" (64), "Program" (127); 64 presets.
struct AnalogPart {
  static const OptionMap& bankOptions();
  static std::span<const std::string_view> presetNames();
};
/// User banks 0-1, "Preset" (64), "Program" (127); 33 preset kits.
struct DrumPart {
  static const OptionMap& bankOptions();
  static std::span<const std::string_view> presetNames();
};

static_assert(JDXiPartPatchBuilder<Digital1Part> && JDXiPartPatchBuilder<Digital2Part> && JDXiPartPatchBuilder<AnalogPart> &&
              JDXiPartPatchBuilder<DrumPart>);

}  // namespace Program

}  // namespace Velkor::JDXi
