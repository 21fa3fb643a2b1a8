#pragma once

// The JD-Xi's global settings and the page that edits them. Every value is built once, on first
// use, and shared; any thread may read it.

#include <string>

#include "Velkor/JDXi/JDXi.h"

namespace zv {
struct PatchController;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Velkor::JDXi {

/// Stored tune to the pitch of A in Hz, to one decimal: 24 is 415.3, 1024 is 440.0, 2024 is
/// 466.2.
const zv::Iso<float, float>& jdxiMasterTuneIso();
/// "1)" ... "16)" for channels 0-15, "Off" for 16.
std::string jdxiPgmChannelOption(int n);
/// Tune, key shift, level, program-change channel and the two receive switches.
const zv::Parms& jdxiGlobalCommonParms();
/// "Global Common": 43 bytes, no name.
const SingleWerkRef& jdxiGlobalCommonWerk();
/// "Global" at 02 00 00 00, its common block alone: one 57-byte message.
const MultiWerkRef& jdxiGlobalWerk();
/// One panel of the six settings, on the paths below `common`; a fresh value each call.
zv::PatchController jdxiGlobalPage();
/// The same page under the name the module's sidebar gives it.
zv::PatchController jdxiGlobalController();

}  // namespace Velkor::JDXi
