#pragma once

// The microQ's editor pages: the effect pages of its two effect slots. Every value is built
// once, on first use, and shared; any thread may read it.

#include <string>
#include <vector>

#include "ZVAPI/Iso.h"
#include "ZVAPI/Parm.h"

namespace Fennix::MicroQ {

/// A frequency as the instrument shows it: "440Hz" up to 1000, then "3.52k", above 10000 "16.7k".
const zv::Iso<float, std::string>& fxFreqFormat();
/// The knobs of each effect type, by type value 0 ("Bypass", none) to 10 ("5.1 D.Clk"): entry n
/// is knob n, its path i(146 + k) the effect parameter `param/k` it edits.
const std::vector<std::vector<zv::Parm>>& fxPages();

}  // namespace Fennix::MicroQ
