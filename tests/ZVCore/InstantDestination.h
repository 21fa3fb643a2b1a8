#pragma once

// A destination that takes every message a command runner (or an editor) sends the moment it
// is sent: each counts as left at once. For the tests of what is sent and when, where pacing
// is not the point.

#include <string>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Kernel/Disposable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv::testing {

struct InstantDestination {
  PublishSubject<int> sent;
  PublishSubject<std::string> failed;
  Disposable following;

  ZVMidiSendChannel channel() const {
    return {sent.asObservable(), [] {}, failed.asObservable()};
  }
  /// Takes what `sender` (a runner or an editor) sends from now on.
  template <class Sender>
  void attach(Sender& sender) {
    following = sender.midiOut().subscribe([sent = &sent](const MidiMessage& m) { sent->onNext(static_cast<int>(m.count())); });
    sender.setSendChannel(channel());
  }
};

}  // namespace zv::testing
