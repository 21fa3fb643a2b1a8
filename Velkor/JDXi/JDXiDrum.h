#pragma once

// The JD-Xi drum kit and its bank. Every value is built once, on first use, and shared; any
// thread may read it.

#include <span>
#include <string_view>

#include "Velkor/JDXi/JDXi.h"

namespace zv {
struct VelkorOffsetAddressIso;
}  // namespace zv

namespace Velkor::JDXi {

// ---- Drum kit ----
//
// An 18-byte common block named by its first 12 bytes, then 37 partials of 195 bytes, one a key
// from MIDI note 36 up, each two address pages after the last. A partial's four wave layers
// hold a left and a right drum wave each, a number spread over the low nibbles of four bytes.

/// The same names as an option list, shared by every wave number of every layer.
const OptionMap& jdxiDrumWaveOptions();
/// The kit level.
const zv::Parms& jdxiDrumCommonParms();
/// The 136 parameters of a partial: its settings, the four wave layers, then its envelopes,
/// filter and amp.
const zv::Parms& jdxiDrumPartialParms();
/// "Drum Common": 18 bytes at 00 00 00 00, named by its first 12.
const SingleWerkRef& jdxiDrumCommonWerk();
/// "Drum Partial": 195 bytes, named by its first 12, at 00 00 2E 00 (partial 0 of a kit).
const SingleWerkRef& jdxiDrumPartialWerk();
/// "Drum" at 19 70 00 00: common, then partial n at 00 00 2E 00 + n × 00 00 02 00; a message
/// per block (7,765 bytes). No initial file: a new kit is its blocks' initial bodies.
const MultiWerkRef& jdxiDrumWerk();
/// The same werk under the name the editor's address map gives it.
const MultiWerkRef& jdxiDrumKitWerk();
/// Kit n at 00 (4n) 00 00 from the bank start, 4n carried into the first digit.
zv::VelkorOffsetAddressIso jdxiDrumBankIso();
/// 128 kits from 50 00 00 00, four address pages apart.
const MultiBankWerkRef& jdxiDrumBankWerk();
/// The same bank under the name the editor's address map gives it.
const MultiBankWerkRef& jdxiDrumKitBankWerk();

}  // namespace Velkor::JDXi
