#pragma once

// What the CZ-101 family's and the CZ-1's voices and banks share: reading voices by location or
// in order, writing one voice message per slot, and knowing a voice message by its bytes.

#include <vector>

#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace Gorran {

struct CZBankLayout {
  const zv::FromMidiFn<zv::Bytes>* voice;
  int fileDataCount;
  int patchCount;
  /// The location of slot 0.
  int firstLocation;
  int bodyCount;
};

/// By location (byte 6 less the first location) when the messages add up to the file data
/// count plus one location byte each and some of them name a slot, else in message order;
/// slots without a voice are zeros.
zv::BankBody czBankBodies(const zv::MidiMessages& messages, const CZBankLayout& layout);
/// One voice message per slot, slot n to the first location + n.
zv::ToMidiFn<zv::BankBody> czBankMessages(int patchCount, int firstLocation, bool cz1);

/// The voice messages a file may hold: F0 44 00 00 7n, the form (20, or 21 for the CZ-1's
/// longer voice), a location, the body, F7; and the instrument's reply, one byte shorter, held
/// to its first five bytes alone: its sixth is the instrument's own and names no form. The
/// CZ-1's forms only when `cz1`, the CZ-101 family's always.
std::vector<zv::SysexMessageShape> czVoiceKinds(bool cz1);

}  // namespace Gorran
