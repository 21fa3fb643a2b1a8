/*
 * Builds three trusses around one set of parameter paths: the plain voice, its packed form and the
 * bank that ties the two together. The two parameter lists put the same paths at different bytes
 * and bits, and the bank truss takes the voice as its patch and the packed form as its compact
 * form. Each truss is made on the first call and then handed out by shared pointer, so callers
 * share one immutable object. A path changed in one list needs the same change in the other.
 */
#pragma once

// A six-operator FM voice as a test fixture: a 155-byte voice carried in one 163-byte message,
// its 128-byte packed form inside 32-voice bank dumps, and the bank itself. Every byte of the
// packed form is described, so a bank converts to voices and back without loss.

#include <memory>

#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace zv::testing {

// The layout is six operators of 21 bytes (0-125), eight pitch envelope bytes (126-133) and eleven
// common bytes (134-144). Bytes 145-154 have no parameter here because the options give them to
// the name.
inline Parms fixtureVoiceParms() {
  using namespace zv::sp;
  Parms op;
  for (int k = 0; k < 4; ++k) {
    op.push_back(Parm::make(std::nullopt, {rate, i(k)}, k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99)));
    op.push_back(Parm::make(std::nullopt, {level, i(k)}, 4 + k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99)));
  }
  const std::pair<SynthPath, int> ops[] = {
      {{brk, pt}, 99}, {{left, depth}, 99}, {{right, depth}, 99}, {{left, curve}, 3}, {{right, curve}, 3},
      {{rate, scale}, 7}, {{amp, mod}, 3}, {{velo}, 7}, {{level}, 99}, {{osc, mode}, 1}, {{coarse}, 31}, {{fine}, 99},
      {{detune}, 14}};
  // Offsets follow the order of the list, so an entry put in the middle moves all those after it.
  // Thirteen entries from byte 8 end at 20, which fills the stride of 21.
  int b = 8;
  for (const auto& [path, max] : ops) op.push_back(Parm::make(std::nullopt, path, b++, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(max)));

  // Written sp::op because the local op hides the path element. The sixth operator starts at 5 ×
  // 21 = 105 and ends at 125, just before the pitch envelope.
  Parms voice = Parms::prefix({sp::op}, Repeat{.count = 6, .bx = 21}, op);
  for (int k = 0; k < 4; ++k) {
    voice.push_back(Parm::make(std::nullopt, {pitch, env, rate, i(k)}, 126 + k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99)));
    voice.push_back(Parm::make(std::nullopt, {pitch, env, level, i(k)}, 130 + k, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(99)));
  }
  const std::pair<SynthPath, int> common[] = {{{algo}, 31},  {{feedback}, 7}, {{osc, sync}, 1}, {{lfo, speed}, 99},
                                              {{lfo, delay}, 99}, {{lfo, pitch}, 99}, {{lfo, amp}, 99}, {{lfo, sync}, 1},
                                              {{lfo, wave}, 5}, {{lfo, pitch, mod}, 7}, {{transpose}, 48}};
  b = 134;
  for (const auto& [path, max] : common) voice.push_back(Parm::make(std::nullopt, path, b++, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(max)));
  return voice;
}

// Bit ranges include both ends: {3, 6} is four bits, enough for a detune of 14. The value limits
// stand only in the plain list.
inline Parms fixturePackedVoiceParms() {
  using namespace zv::sp;
  auto at = [](SynthPath path, int b, std::optional<IntRange> bits = std::nullopt) {
    return Parm::make(std::nullopt, std::move(path), b, std::nullopt, bits);
  };
  Parms op;
  for (int k = 0; k < 4; ++k) {
    op.push_back(at({rate, i(k)}, k));
    op.push_back(at({level, i(k)}, 4 + k));
  }
  // Detune shares byte 12 here but is byte 20 of the plain operator, so the path, not the
  // position, links the two lists. Rate scale 3 with detune 7 gives 7 × 8 + 3 = 59.
  op = op << Parms{at({brk, pt}, 8), at({left, depth}, 9), at({right, depth}, 10), at({left, curve}, 11, IntRange{0, 1}),
              at({right, curve}, 11, IntRange{2, 3}), at({rate, scale}, 12, IntRange{0, 2}), at({detune}, 12, IntRange{3, 6}),
              at({amp, mod}, 13, IntRange{0, 1}), at({velo}, 13, IntRange{2, 4}), at({level}, 14),
              at({osc, mode}, 15, IntRange{0, 0}), at({coarse}, 15, IntRange{1, 5}), at({fine}, 16)};
  Parms voice = Parms::prefix({sp::op}, Repeat{.count = 6, .bx = 17}, op);
  for (int k = 0; k < 4; ++k) {
    voice.push_back(at({pitch, env, rate, i(k)}, 102 + k));
    voice.push_back(at({pitch, env, level, i(k)}, 106 + k));
  }
  // Three values share byte 116: sync 1, wave 5 and pitch mod 7 give 1 + 5 × 2 + 7 × 16 = 123,
  // still a 7-bit data byte.
  voice = voice << Parms{at({algo}, 110, IntRange{0, 4}), at({feedback}, 111, IntRange{0, 2}), at({osc, sync}, 111, IntRange{3, 3}),
                 at({lfo, speed}, 112), at({lfo, delay}, 113), at({lfo, pitch}, 114), at({lfo, amp}, 115),
                 at({lfo, sync}, 116, IntRange{0, 0}), at({lfo, wave}, 116, IntRange{1, 3}), at({lfo, pitch, mod}, 116, IntRange{4, 6}),
                 at({transpose}, 117)};
  return voice;
}

/// The voice: F0 43 0n 00 01 1B, 155 bytes, checksum, F7.
inline SinglePatchTrussOptions fixtureVoiceOptions() {
  using T = ByteTransform;
  // Six header bytes precede the data, so the body and the checksum both count from 6. The name's
  // range leaves out its end: ten characters.
  return SinglePatchTrussOptions{
      .fromMidi = FromMidiFn<Bytes>::bt(T::bytes(6, 155)),
      .toMidi = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x00, 0x01, 0x1B})),
      .name = NamePackIso::basic({145, 155}),
      .checksum = ChecksumCheck::omb(6),
  };
}

inline std::shared_ptr<const SinglePatchTruss> fixtureVoiceTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>("fixture-voice", fixtureVoiceParms(), fixtureVoiceOptions());
  return truss;
}

inline std::shared_ptr<const SinglePatchTruss> fixturePackedVoiceTruss() {
  static const auto truss = std::make_shared<const SinglePatchTruss>(
      SinglePatchTruss::compact("fixture-voice-packed", fixturePackedVoiceParms(), NamePackIso::basic({118, 128}), 128));
  return truss;
}

/// 32 packed voices: F0 43 0n 09 20 00, 4096 bytes, checksum, F7.
inline std::shared_ptr<const SingleBankTruss> fixtureVoiceBankTruss() {
  using T = ByteTransform;
  // The file size has to agree with the other numbers: 6 + 32 × 128 + 2 = 4104.
  static const auto truss = std::make_shared<const SingleBankTruss>(SingleBankTruss::compact(CompactBankOptions{
      .patch = fixtureVoiceTruss(),
      .compact = fixturePackedVoiceTruss(),
      .patchCount = 32,
      .fileDataCount = 4104,
      .toMidiWrapper = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x09, 0x20, 0x00}), T::ident()),
      .fromMidiOffset = 6,
      .compactChunkSize = 128,
      .checksum = ChecksumCheck::omb(6),
  }));
  return truss;
}

}  // namespace zv::testing
