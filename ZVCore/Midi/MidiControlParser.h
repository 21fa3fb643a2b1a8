#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Midi/MidiControl.h"

namespace zv {

/// Turns the messages of one control source into control events. With NRPN handling,
/// controllers 99/98 and 101/100 select an NRPN or RPN, 6 and 38 carry its data entry, 96 and
/// 97 step it, and every other controller passes as a plain control; without it every
/// controller passes as a plain control. Other messages give nothing.
///
/// All working state belongs to the stream `parse` builds: each subscription starts with
/// nothing selected.
class MidiControlParser {
 public:
  /// The NRPN/RPN state of one channel; every field absent at first.
  struct ChannelState {
    enum class SelectionType : std::uint8_t { nrpn, rpn };
    std::optional<SelectionType> selectedType;
    std::optional<std::uint8_t> selectedParamMSB;
    std::optional<std::uint8_t> selectedParamLSB;
    std::optional<std::uint8_t> pendingNrpnMSB;
    std::optional<std::uint8_t> pendingNrpnLSB;
    std::optional<std::uint8_t> pendingRpnMSB;
    std::optional<std::uint8_t> pendingRpnLSB;
    /// The last data entry MSB of the current selection.
    std::optional<std::uint8_t> lastDataMSB;

    bool operator==(const ChannelState&) const = default;
  };
  using ChannelStates = std::map<std::uint8_t, ChannelState>;

  /// With NRPN handling the events are delivered on `scheduler`, and an NRPN/RPN coarse value
  /// is held back for `holdInterval`: a fine value of the same control within it replaces it,
  /// any other event of that control releases it first. Without, events come on the thread
  /// that delivers the messages, at once. `scheduler` must outlive the subscription.
  Observable<MidiControlEvent> parse(const Observable<MidiMessage>& messages, bool withNRPN, Duration holdInterval,
                                     Executor& scheduler) const;

  /// The message step: the event one message gives, if any, updating the channel table.
  static std::optional<MidiControlEvent> controlEvent(const MidiMessage& message, ChannelStates& channelStates,
                                                      bool withNRPN);

  /// The hold step alone, timed and delivered on `scheduler`.
  static Observable<MidiControlEvent> holdCoarseValues(const Observable<MidiControlEvent>& events, Duration interval,
                                                       Executor& scheduler);
};

}  // namespace zv
