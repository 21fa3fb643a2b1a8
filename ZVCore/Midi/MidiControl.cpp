/*
 * Names, serialises and builds the controls and events that the parser produces. Each operation
 * turns on which alternative the variant holds: its index picks the display prefix and the JSON
 * key, and reading JSON runs the same mapping backwards through the factories. The order cc, nrpn,
 * rpn therefore has to stay the same in the variant, in both tables and in the reader's switch.
 */
#include "ZVCore/Midi/MidiControl.h"

#include <array>
#include <nlohmann/json.hpp>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

std::uint8_t MidiControl::channel() const {
  return std::visit([](const auto& c) { return c.channel; }, value);
}

// The return type is spelled out because std::visit needs one type for every alternative, and a CC
// keeps its number in eight bits where the other two use sixteen.
std::uint16_t MidiControl::number() const {
  return std::visit([](const auto& c) -> std::uint16_t { return c.number; }, value);
}

namespace {

// Indexed by the variant's index when writing and by `found` when reading, so reordering it would
// change the meaning of stored JSON.
constexpr std::array<const char*, 3> caseKeys{"cc", "nrpn", "rpn"};

}  // namespace

std::string MidiControl::displayName() const {
  static constexpr std::array<const char*, 3> prefixes{"CC ", "NRPN ", "RPN "};
  return prefixes[value.index()] + std::to_string(number());
}

// NRPN 130 on channel 0 becomes {"nrpn": {"channel": 0, "number": 130}}.
void to_json(nlohmann::json& j, const MidiControl& ctrl) {
  j = nlohmann::json::object();
  j[caseKeys[ctrl.value.index()]] = {{"channel", ctrl.channel()}, {"number", ctrl.number()}};
}

void from_json(const nlohmann::json& j, MidiControl& ctrl) {
  if (!j.is_object()) throw ZVError::error("Invalid number of keys found, expected one.");
  int found = -1;
  for (int k = 0; k < 3; ++k) {
    if (!j.contains(caseKeys[k])) continue;
    if (found >= 0) throw ZVError::error("Invalid number of keys found, expected one.");
    found = k;
  }
  if (found < 0) throw ZVError::error("Invalid number of keys found, expected one.");
  const auto& payload = j.at(caseKeys[found]);
  // A number that does not fit its field fails, as the reader's own range check.
  auto field = [&](const char* key, std::int64_t limit) {
    // A missing member, or a payload that is not an object, fails here with the JSON library's own
    // exception rather than a ZVError.
    const auto& member = payload.at(key);
    if (!member.is_number_integer()) throw ZVError::error(std::string("\"") + key + "\" is not an integer");
    // Read wide and checked before narrowing: 256 as a channel would otherwise wrap to 0.
    const auto wide = member.get<std::int64_t>();
    if (wide < 0 || wide > limit) throw ZVError::error(std::string("\"") + key + "\" out of range: " + member.dump());
    return wide;
  };
  const auto channel = static_cast<std::uint8_t>(field("channel", 255));
  const auto wide = field("number", found == 0 ? 255 : 65535);
  // The control is assigned only after both fields have passed, so a failed read leaves the
  // caller's value untouched.
  switch (found) {
    case 0: ctrl = MidiControl::cc(channel, static_cast<std::uint8_t>(wide)); break;
    case 1: ctrl = MidiControl::nrpn(channel, static_cast<std::uint16_t>(wide)); break;
    default: ctrl = MidiControl::rpn(channel, static_cast<std::uint16_t>(wide)); break;
  }
}

// The channel is printed as stored, 0-based: "NRPN 130 ch 0 coarse 12800".
std::string describe(const MidiControlEvent& event) {
  std::string text = event.ctrl.displayName() + " ch " + std::to_string(event.ctrl.channel());
  std::visit(Overloaded{
                 [&](const MidiControlEvent::Value::Coarse& v) { text += " coarse " + std::to_string(v.value); },
                 [&](const MidiControlEvent::Value::Fine& v) { text += " fine " + std::to_string(v.value); },
                 [&](const MidiControlEvent::Value::Inc&) { text += " inc"; },
                 [&](const MidiControlEvent::Value::Dec&) { text += " dec"; },
             },
             event.value.kind);
  return text;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

MidiControlEvent::Value::Value(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiControlEvent::Value, Value, kind);

MidiControl::MidiControl(Case v) : value(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(MidiControl, MidiControl, value);

MidiControl MidiControl::cc(std::uint8_t channel, std::uint8_t number) { return {CC{channel, number}}; }

MidiControl MidiControl::nrpn(std::uint8_t channel, std::uint16_t number) { return {NRPN{channel, number}}; }

MidiControl MidiControl::rpn(std::uint8_t channel, std::uint16_t number) { return {RPN{channel, number}}; }

bool MidiControl::operator==(const MidiControl&) const = default;

MidiControlEvent::Value MidiControlEvent::Value::coarse(std::uint16_t value) { return {Coarse{value}}; }

MidiControlEvent::Value MidiControlEvent::Value::fine(std::uint16_t value) { return {Fine{value}}; }

MidiControlEvent::Value MidiControlEvent::Value::inc() { return {Inc{}}; }

MidiControlEvent::Value MidiControlEvent::Value::dec() { return {Dec{}}; }

// The alternative counts as well as the number, so coarse 12800 and fine 12800 are not equal.
bool MidiControlEvent::Value::operator==(const MidiControlEvent::Value&) const = default;

}  // namespace zv
