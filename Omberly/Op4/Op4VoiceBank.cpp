// A four-operator voice as a whole: the parts of a model's voice turned into parameter
// changes, whole dumps and names, and the 32-slot bank message of packed voices.

#include <algorithm>
#include <cstdint>

#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"

namespace Omberly::Op4 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;
using MultiFn = MidiTransformFn<MultiPatchTruss>;

namespace {

// Turns a voice made of several parts into MIDI and back, driven by a list that pairs a path with
// a format record. voiceTransform covers editing: a single parameter, a whole voice or a name. The
// bank functions use the packed form: packedVoice prepares the conversions once, bankToMidi merges
// a voice's parts into one slot, and bankFromMidi splits a slot up again. compactBankToMidi packs
// bodies of a single format behind a text header.
constexpr int throttle = 100;
constexpr int coalesce = 8;
constexpr int slotCount = 32;
// 32 slots of 128 bytes are 4096, which is 20 00 in seven-bit halves (0x20 * 128), the count in
// the bank header. A change here has to be matched there.
constexpr int slotSize = 128;
// The parameter number of the four operator switches, which have no byte in the voice.
constexpr std::uint8_t operatorEnable = 93;

// A part of the voice with its moves into and out of the packed form, made once.
struct PackedPart {
  SynthPath path;
  PatchWerk werk;
  ParmConversion toPacked;
  ParmConversion fromPacked;
  Bytes blank;
};

struct PackedVoice {
  std::vector<PackedPart> parts;
  /// What fills the slots of a bank that holds fewer voices than the message.
  MultiBody initVoice;
};

// A part without a full or packed description fails here, while the transform is being built and
// not during a transfer. The result is shared and const, so copies of a function that captures it
// use one set of conversions.
std::shared_ptr<const PackedVoice> packedVoice(const WerkList& werks) {
  auto packed = std::make_shared<PackedVoice>();
  packed->parts.reserve(werks.size());
  for (const auto& [path, werk] : werks) {
    if (!werk.truss || !werk.compactTruss) fatal("A voice part at " + path.stringPath() + " has no packed form for banks");
    packed->parts.push_back({path, werk, {}, {}, werk.truss->blankBody()});
    packed->initVoice[path] = werk.truss->core.initBodyData;
  }
  // The conversions point into the trusses, which the parts keep alive.
  for (auto& part : packed->parts) {
    part.toPacked = ParmConversion::between(*part.werk.truss, *part.werk.compactTruss);
    part.fromPacked = ParmConversion::between(*part.werk.compactTruss, *part.werk.truss);
  }
  return packed;
}

const ToMidiFn<Bytes>& bankMessage() {
  static const auto fn = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_({0x04, 0x20, 0x00}));
  return fn;
}

}  // namespace

// Operator 0 is the highest of four bits, operator 3 the lowest. The operator at opIndex takes
// value, the others come from the editor's stored switches, where a missing entry counts as off.
// Switching operator 1 off while the rest are stored as on gives 8 + 2 + 1 = 11. An index of -1
// replaces none and yields the stored state.
int opOnOffByte(const AnySynthEditor& editor, int opIndex, int value) {
  int byte = 0;
  for (int n = 0; n < 4; ++n) {
    const bool isOn = n == opIndex ? value > 0 : editor.getExtra({patch}, {voice, op, i(n), on}).value_or(0) == 1;
    if (isOn) byte += 1 << (3 - n);
  }
  return byte;
}

MidiTransform voiceTransform(const WerkList& werks) {
  auto param = MultiFn::Param::midiFn([](const AnySynthEditor& editor, const MultiBody&, const SynthPath& path, const Parm* parm,
                                         int value) -> std::optional<std::pair<ToMidiFn<MultiBody>, int>> {
    if (path.empty()) return std::nullopt;
    if (path.front() == voice && path.back() == on) {
      const int n = path.size() > 2 && path[2].isIndex() ? static_cast<int>(path[2].index()) : 0;
      const auto v = static_cast<std::uint8_t>(opOnOffByte(editor, n, value));
      return std::make_pair(ToMidiFn<MultiBody>::fromSingle(paramToMidi(vcedWerk().cmdByte, T::const_({operatorEnable, v}))), 0);
    }
    const int b = parm && parm->b ? *parm->b : 0;
    std::uint8_t group = 0;
    int number = b;
    if (path.front() == aftertouch) {
      group = acedWerk().cmdByte;
      // The aftertouch part shares its group byte with the extra part, whose 23-byte body takes
      // numbers 0 to 22, so its own bytes are numbered from 23 on: byte 2 goes out as number 25.
      number = b + 23;
    } else if (path.front() == extra) {
      group = acedWerk().cmdByte;
    } else if (path.front() == voice) {
      group = vcedWerk().cmdByte;
    } else {
      return std::nullopt;
    }
    // The number may be shifted, but the value is still read at byte b of the part's own body; the
    // value argument plays no role outside the switches.
    auto message = paramToMidi(group, T::const_({static_cast<std::uint8_t>(number)}) + T::byte(b));
    return std::make_pair(ToMidiFn<MultiBody>::subpatch({path.front()}, std::move(message)), 0);
  });

  // A part the voice lacks goes out as its initial body: a dump without data is no message
  // the instrument takes. The voice turns every operator on there: the switches of those left
  // off follow it.
  MultiFn::Whole whole{[werks](const AnySynthEditor& editor, const MultiBody& body) -> TimedMessages {
    std::vector<std::pair<MidiMessage, int>> out;
    for (const auto& [path, werk] : werks) {
      const auto it = body.find(path);
      auto part = werk.patchTransform.fn(editor, it == body.end() ? werk.truss->core.initBodyData : it->second);
      if (part) out.insert(out.end(), part->begin(), part->end());
    }
    // Only a switch the editor keeps as off: one that keeps none leaves them as the voice does.
    bool anyOff = false;
    for (int n = 0; n < 4; ++n) anyOff = anyOff || editor.getExtra({patch}, {voice, op, i(n), on}) == 0;
    if (anyOff) {
      const auto switches = static_cast<std::uint8_t>(opOnOffByte(editor, -1, 0));
      for (auto& m : paramToMidi(vcedWerk().cmdByte, T::const_({operatorEnable, switches})).call(Bytes{}, &editor)) {
        out.emplace_back(std::move(m), 0);
      }
    }
    return out;
  }};

  MultiFn::Name name{[](const AnySynthEditor& editor, const MultiBody& body, const SynthPath& path, const std::string& text) -> TimedMessages {
    const auto& werk = vcedWerk();
    if (!werk.nameTransform) return std::nullopt;
    const auto it = body.find({voice});
    return werk.nameTransform->fn(editor, it == body.end() ? Bytes{} : it->second, path, text);
  }};

  return MidiTransform::multi(throttle, MultiFn::patch(coalesce, std::move(param), std::move(whole), std::move(name)));
}

ToMidiFn<MultiBankBody> bankToMidi(const WerkList& werks) {
  return ToMidiFn<MultiBankBody>::fn([packed = packedVoice(werks)](const MultiBankBody& voices, const AnySynthEditor* editor) {
    Bytes slots;
    slots.reserve(slotCount * slotSize);
    // The loop runs over slots, not voices: with 24 voices, slots 24 to 31 get the initial voice,
    // and voices past the 32nd are not sent.
    for (std::size_t k = 0; k < slotCount; ++k) {
      const MultiBody& v = k < voices.size() ? voices[k] : packed->initVoice;
      // One slot is shared by all parts of a voice, so it is made outside the part loop; bytes
      // that no conversion writes stay 0.
      Bytes slot(slotSize, 0);
      for (const auto& part : packed->parts) {
        const auto it = v.find(part.path);
        if (it != v.end()) part.toPacked.apply(it->second, slot);
      }
      slots.insert(slots.end(), slot.begin(), slot.end());
    }
    return bankMessage().call(slots, editor);
  });
}

FromMidiFn<MultiBankBody> bankFromMidi(const WerkList& werks, std::optional<int> patchCount) {
  return FromMidiFn<MultiBankBody>::fn([packed = packedVoice(werks), patchCount](const MidiMessages& messages) {
    auto chunks = compactData(joinedBytes(messages), 6, slotSize);
    // The count can only shorten the list: 32 slots read for a count of 24 leave 24 voices, while
    // missing slots are not filled up. A negative count is raised to 0 before the cast, since it
    // would otherwise wrap to a huge unsigned number.
    if (patchCount && chunks.size() > static_cast<std::size_t>(std::max(*patchCount, 0))) {
      chunks.resize(static_cast<std::size_t>(std::max(*patchCount, 0)));
    }
    MultiBankBody voices;
    voices.reserve(chunks.size());
    for (const auto& chunk : chunks) {
      MultiBody v;
      for (const auto& part : packed->parts) {
        // Unpacking starts from a fresh copy of the blank body, so bytes the packed form has no
        // value for keep their blank value.
        Bytes body = part.blank;
        part.fromPacked.apply(chunk, body);
        v.emplace(part.path, std::move(body));
      }
      voices.push_back(std::move(v));
    }
    return voices;
  });
}

ToMidiFn<BankBody> compactBankToMidi(const PatchWerk& werk, int patchCount, Bytes cmdBytes, const std::string& header) {
  if (!werk.truss || !werk.compactTruss) fatal("A bank of " + (werk.truss ? werk.truss->displayId() : std::string("?")) + " needs a packed form");
  struct State {
    PatchWerk werk;
    ParmConversion toPacked;
    Bytes blank;
  };
  auto state = std::make_shared<State>(State{werk, {}, werk.compactTruss->blankBody()});
  state->toPacked = ParmConversion::between(*state->werk.truss, *state->werk.compactTruss);
  // Padding follows patchCount, not the number of bodies handed in later, so the two must agree
  // for the message to hold 32 slots. A count of 24 and a packed size of 100 would give 8 * 100 =
  // 800 zero bytes; from 32 up it is 0.
  const int padding = std::max(slotCount - patchCount, 0) * static_cast<int>(state->blank.size());
  auto frame = ToMidiFn<Bytes>::ombCmd(T::chan(0) + T::const_(std::move(cmdBytes)));
  return ToMidiFn<BankBody>::fn([state, padding, frame, header](const BankBody& bodies, const AnySynthEditor* editor) {
    Bytes data(header.begin(), header.end());
    for (const auto& body : bodies) {
      Bytes packedBody = state->blank;
      state->toPacked.apply(body, packedBody);
      data.insert(data.end(), packedBody.begin(), packedBody.end());
    }
    data.insert(data.end(), static_cast<std::size_t>(padding), 0);
    return frame.call(data, editor);
  });
}

}  // namespace Omberly::Op4
