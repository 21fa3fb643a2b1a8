#include "ZVCore/Midi/SysexAccumulator.h"

#include <optional>
#include <string>
#include <utility>

#include "ZVAPI/Vocabulary/Console.h"

namespace zv {
namespace {

bool isRealTime(std::uint8_t b) { return b >= 0xF8; }

std::optional<MidiMessage> realTimeMessage(std::uint8_t b) {
  switch (b) {
    case 0xF8: return MidiMessage::timingClock();
    case 0xFA: return MidiMessage::start();
    case 0xFB: return MidiMessage::continue_();
    case 0xFC: return MidiMessage::stop();
    case 0xFE: return MidiMessage::activeSensing();
    case 0xFF: return MidiMessage::systemReset();
    default: return std::nullopt;  // F9 and FD are undefined
  }
}

/// How many data bytes follow a status byte that starts a channel or system common message;
/// negative for a status byte that starts nothing.
int dataCount(std::uint8_t status) {
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: return 2;
    case 0xC0:
    case 0xD0: return 1;
    default: break;
  }
  switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    case 0xF6: return 0;
    default: return -1;
  }
}

std::uint16_t fourteenBits(std::uint8_t lsb, std::uint8_t msb) {
  return static_cast<std::uint16_t>(((msb & 0x7F) << 7) | (lsb & 0x7F));
}

MidiMessage channelOrCommon(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
  const auto channel = static_cast<std::uint8_t>(status & 0x0F);
  switch (status & 0xF0) {
    case 0x80: return MidiMessage::noteOff(channel, d1, d2);
    case 0x90: return MidiMessage::noteOn(channel, d1, d2);
    case 0xA0: return MidiMessage::polyAftertouch(channel, d1, d2);
    case 0xB0: return MidiMessage::cc(channel, d1, d2);
    case 0xC0: return MidiMessage::pgmChange(channel, d1);
    case 0xD0: return MidiMessage::channelPressure(channel, d1);
    case 0xE0: return MidiMessage::pitchBend(channel, fourteenBits(d1, d2));
    default: break;
  }
  switch (status) {
    case 0xF1: return MidiMessage::timeCode(d1);
    case 0xF2: return MidiMessage::songPosition(fourteenBits(d1, d2));
    case 0xF3: return MidiMessage::songSelect(d1);
    default: return MidiMessage::tuneRequest();
  }
}

}  // namespace

std::vector<MidiMessage> SysexAccumulator::parse(std::span<const std::uint8_t> bytes) {
  std::vector<MidiMessage> out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (isRealTime(b)) {
      if (auto message = realTimeMessage(b)) out.push_back(std::move(*message));
      ++i;
      continue;
    }
    if (b == 0xF0 || gettingSysex_) {
      gettingSysex_ = true;
      i = collectSysex(bytes, i, out);
      continue;
    }
    const int needed = dataCount(b);
    if (needed < 0) {
      ++i;  // a stray data byte, F4, F5 or F7
      continue;
    }
    // Real-time bytes may legally sit between a status byte and its data; any other byte of
    // 80 or above cuts the message off, and is looked at again as a byte of its own.
    std::uint8_t data[2] = {0, 0};
    int found = 0;
    std::size_t j = i + 1;
    while (found < needed && j < bytes.size()) {
      const std::uint8_t d = bytes[j];
      if (d < 0x80) {
        data[found++] = d;
        ++j;
      } else if (isRealTime(d)) {
        if (auto message = realTimeMessage(d)) out.push_back(std::move(*message));
        ++j;
      } else {
        break;
      }
    }
    if (found == needed) {
      out.push_back(channelOrCommon(b, data[0], data[1]));
      i = j;
    } else if (j >= bytes.size()) {
      // Cut off by the end of the packet: never completed from the next one.
      break;
    } else {
      i = j;
    }
  }
  return out;
}

std::size_t SysexAccumulator::collectSysex(std::span<const std::uint8_t> bytes, std::size_t i,
                                           std::vector<MidiMessage>& out) {
  for (; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (isRealTime(b)) return i;
    if (b >= 0x80 && b != 0xF0 && b != 0xF7) continue;  // a status byte cannot be part of the message
    if (b == 0xF0 && openBytes_ > 0) {
      // A dump that was cut off and sent again arrives with a second F0 inside it. Reading
      // on would join two halves into one message that no description can trust; the bytes
      // since the first F0 are lost, as they are when a file holds the same.
      print("Incoming sysex cut off by a new F0 after " + std::to_string(openBytes_) +
            " bytes; those bytes are dropped");
      overflowed_ = false;
      sysexChunk_.clear();
      openBytes_ = 0;
    }
    ++openBytes_;
    if (!overflowed_) {
      if (sysexChunk_.size() < maxSysexBytes_) {
        sysexChunk_.push_back(b);
      } else {
        overflowed_ = true;
        Bytes().swap(sysexChunk_);
      }
    }
    if (b == 0xF7) {
      gettingSysex_ = false;
      if (!overflowed_) out.push_back(MidiMessage::sysex(std::move(sysexChunk_)));
      overflowed_ = false;
      sysexChunk_.clear();
      openBytes_ = 0;
      return i + 1;
    }
  }
  return i;
}

}  // namespace zv
