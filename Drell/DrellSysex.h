#pragma once

// The framing the instruments of this library share: F0 42, a byte holding 0x30 and the MIDI
// channel, the model's id, a function byte and its data, F7. A file is one model's only when its
// messages say so: of the same length, another model's dump (or another maker's) is no data of
// this kind.

#include <initializer_list>
#include <vector>

#include "ZVAPI/Trusses/SysexShape.h"

namespace Drell {

/// A message of this maker's on any channel: F0 42 3n, then these bytes (the model's id, the
/// function and what follows it), at one of the sizes given (none given: any size).
zv::SysexMessageShape messageShape(std::initializer_list<zv::SysexByte> afterChannel, std::vector<int> sizes = {});
/// Data of exactly one such message, at its sizes.
zv::ValidBundle oneMessageValidity(zv::SysexMessageShape kind);

}  // namespace Drell
