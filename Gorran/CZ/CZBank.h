#pragma once

// What the CZ-101 family's and the CZ-1's banks share: reading voices by location or in order,
// and writing one voice message per slot.

#include "ZVAPI/Bytes.h"
#include "ZVAPI/FromMidiFn.h"
#include "ZVAPI/ToMidiFn.h"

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

}  // namespace Gorran
