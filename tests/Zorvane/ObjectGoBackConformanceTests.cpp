// Every offered model's sends whose object is more than one message, over the provider list: a
// bank written slot by slot with several messages a slot (a dump and a store, a select and its
// data), a patch or part list sent whole as several messages, and a save of a few slots. Each is
// the model's own command, made by its MIDI output from its initial data with a few values set so
// that its patches differ, run by a module's runner on virtual time in front of a MIDI system that
// puts one message of a middle object in doubt: told at once, or only after the next object's
// first message has left, the message lost or not. The instrument must end with the last whole
// copy of every object in one piece and in order, nothing of the object after it, every object
// recorded once in its place, and the send complete; for the DW-8000, the EX-8000 and the JX-8P it
// decodes what it got and every slot must hold its own patch. Beside it, bank sends that give up
// on their doubts, or whose port fails, with a message on its way: what each leaves on the wire.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SysexTruss.h"
#include "ZVCore/ArrivalHarness.h"
#include "Zorvane/OfferedModels.h"

namespace ObjectGoBackConformanceTests {

using namespace zv;
using namespace std::chrono_literals;
using RxMidi::Command;

namespace {

/// The module's channel: every fake instrument checks that its messages carry it.
constexpr int channel = 2;

using Slots = std::map<int, Bytes>;
/// What the instrument holds in the slots a send wrote, decoded from the messages it took whole,
/// or why it could not tell.
using Decoder = std::function<std::variant<Slots, std::string>(const std::vector<Bytes>&)>;

/// One send of one path of a model.
struct Send {
  std::string name;
  Command command;
  /// Every message of each object, in order.
  std::vector<std::vector<MidiMessage>> objects;
  /// What each written slot must hold, and how the instrument's slots are read back, where the
  /// row knows the instrument.
  Slots expected;
  Decoder decode;
};

/// The DW-8000's (and EX-8000's) slots: a data dump fills the edit buffer, a write request stores
/// the buffer at its slot.
std::variant<Slots, std::string> dw8kSlots(const std::vector<Bytes>& received) {
  Slots slots;
  std::optional<Bytes> buffer;
  for (const Bytes& m : received) {
    if (m.size() < 6 || m[1] != 0x42 || m[3] != 0x03) continue;
    if (m[2] != 0x30 + channel) return "a message on channel byte " + std::to_string(m[2]);
    if (m[4] == 0x40 && m.size() == 57) buffer = Bytes(m.begin() + 5, m.begin() + 56);
    if (m[4] == 0x11 && m.size() == 7) slots[m[5]] = buffer.value_or(Bytes{});
  }
  return slots;
}

/// The JX-8P's slots: a tone dump fills the edit buffer's tone, a store writes it at its slot.
std::variant<Slots, std::string> jx8pSlots(const std::vector<Bytes>& received) {
  Slots slots;
  std::optional<Bytes> buffer;
  for (const Bytes& m : received) {
    if (m.size() < 9 || m[1] != 0x41 || m[4] != 0x21) continue;
    if (m[3] != channel) return "a message on channel " + std::to_string(m[3]);
    if (m[2] == 0x35 && m.size() == 67) buffer = Bytes(m.begin() + 7, m.begin() + 66);
    if (m[2] == 0x34 && m.size() == 11) slots[m[8]] = buffer.value_or(Bytes{});
  }
  return slots;
}

/// Values that make each slot's patch its own: a name, and up to three plain values, each of
/// them different in every slot.
void makeOwn(const PatchTruss& truss, SysexBodyData& body, int slot) {
  int set = 0;
  for (const SynthPath& path : truss.allParmKeys()) {
    const Parm* parm = truss.parm(path);
    if (!parm || parm->span.isOptions()) continue;
    const IntRange range = parm->span.range();
    if (range.hi - range.lo < 16) continue;
    try {
      truss.setValue(body, path, range.lo + (slot * 5 + set * 3 + 1) % (range.hi - range.lo + 1));
    } catch (const std::exception&) {
      continue;
    }
    if (++set == 3) break;
  }
  try {
    if (truss.maxNameCount() > 0) truss.setName(body, "SLOT " + std::to_string(slot));
  } catch (const std::exception&) {
  }
}

/// The objects of a command: the messages up to each of its `units`, or all of them as one.
std::vector<std::vector<MidiMessage>> objectsOf(const Command& command) {
  std::vector<std::vector<MidiMessage>> out;
  const auto* multi = std::get_if<Command::SendMulti>(&command.kind);
  if (!multi) {
    if (const auto* one = std::get_if<Command::SendMsg>(&command.kind)) out.push_back({one->message});
    return out;
  }
  std::vector<int> ends = command.units ? *command.units : std::vector<int>{};
  if (ends.empty()) ends.push_back(static_cast<int>(multi->messages.size()));
  std::size_t from = 0;
  for (const int end : ends) {
    std::vector<MidiMessage> object;
    for (; from < static_cast<std::size_t>(end) && from < multi->messages.size(); ++from) object.push_back(multi->messages[from].first);
    out.push_back(std::move(object));
  }
  return out;
}

/// The command cut after its first `count` objects: enough for a middle one, at a fraction of
/// the time of a whole bank.
Command firstObjects(Command command, int count) {
  auto* multi = std::get_if<Command::SendMulti>(&command.kind);
  if (!multi || !command.units || static_cast<int>(command.units->size()) <= count) return command;
  std::vector<int> units(command.units->begin(), command.units->begin() + count);
  std::vector<std::pair<MidiMessage, double>> messages(multi->messages.begin(), multi->messages.begin() + units.back());
  multi->messages = std::move(messages);
  command.units = std::make_shared<const std::vector<int>>(std::move(units));
  return command;
}

bool multiMessage(const Send& send) {
  return std::any_of(send.objects.begin(), send.objects.end(), [](const auto& object) { return object.size() > 1; });
}

struct ModelSends {
  std::vector<Send> sends;
  /// Paths the row could not make a command of, with why.
  std::vector<std::string> unbuilt;
  int paths = 0;
};

/// Every send of one model whose objects the row can run: the push of each patch path, the push
/// of each bank path (its first three objects), and a save of three slots in the middle of a bank
/// that is written slot by slot. Only those with an object of several messages, unless
/// `everyBank`: then the pushes of banks of one message a slot too.
ModelSends sendsOf(const Zorvane::testing::OfferedModel& model, bool everyBank = false) {
  ModelSends out;
  const auto& editor = *model.truss->editorTruss();
  auto fake = std::make_shared<zv::testing::FakeEditor>();
  fake->trusses = editor.sysexMap();
  fake->channel = channel;
  Decoder decode;
  if (model.name == "DW8K" || model.name == "EX8K") decode = dw8kSlots;
  if (model.name == "JX8P") decode = jx8pSlots;
  for (const auto& [path, transform] : editor.midiOuts()) {
    ++out.paths;
    const std::string where = model.name + " " + path.stringPath();
    const auto found = editor.sysexMap().find(path);
    if (found == editor.sysexMap().end() || !found->second) {
      out.unbuilt.push_back(where + ": no truss at its path");
      continue;
    }
    try {
      if (const auto patch = std::dynamic_pointer_cast<const PatchTruss>(found->second)) {
        SysexBodyData body = patch->initSysexBodyData();
        makeOwn(*patch, body, 1);
        if (auto command = midiCommand(transform, PatchChange::push(), body, *patch, *fake)) {
          Send send{where + " (patch)", *command, objectsOf(*command), {}, {}};
          if (multiMessage(send)) out.sends.push_back(std::move(send));
        }
        continue;
      }
      const auto bank = std::dynamic_pointer_cast<const BankTruss>(found->second);
      if (!bank || !bank->anyPatchTruss()) {
        out.unbuilt.push_back(where + ": neither a patch nor a bank");
        continue;
      }
      SysexBodyData body = bank->initSysexBodyData();
      auto* slots = body.getMutable<SysexBodyData::Bank>();
      if (!slots) {
        out.unbuilt.push_back(where + ": a bank body that holds no patches");
        continue;
      }
      for (std::size_t s = 0; s < slots->size(); ++s) makeOwn(*bank->anyPatchTruss(), (*slots)[s], static_cast<int>(s));
      const auto slotBytes = [&](int s) {
        const Bytes* bytes = (*slots)[static_cast<std::size_t>(s)].get<Bytes>();
        if (!bytes) return Bytes{};
        // What a slot of these instruments keeps: the tone without the performance settings.
        return model.name == "JX8P" ? Bytes(bytes->begin(), bytes->begin() + std::min<std::ptrdiff_t>(59, bytes->size())) : *bytes;
      };
      if (auto command = midiCommand(transform, BankChange::push(), body, *fake)) {
        Send send{where + " (bank)", firstObjects(*command, 3), {}, {}, decode};
        send.objects = objectsOf(send.command);
        if (decode && send.command.units) {
          for (int s = 0; s < static_cast<int>(send.command.units->size()); ++s) send.expected[s] = slotBytes(s);
        }
        if (multiMessage(send) || everyBank) out.sends.push_back(std::move(send));
      }
      const int count = static_cast<int>(slots->size());
      if (count < 3) continue;
      std::map<int, std::shared_ptr<AnySysexPatch>> written;
      for (int s = count / 2 - 1; s <= count / 2 + 1; ++s) written[s] = std::make_shared<zv::testing::FakePatch>();
      auto command = midiCommand(transform, BankChange::patchChange(written), body, *fake);
      // A bank the instrument takes only whole saves as its push does: no send of its own.
      if (!command || !command->units) continue;
      Send send{where + " (save)", *command, objectsOf(*command), {}, decode};
      if (decode) {
        for (const auto& [s, patch] : written) send.expected[s] = slotBytes(s);
      }
      if (multiMessage(send)) out.sends.push_back(std::move(send));
    } catch (const std::exception& e) {
      out.unbuilt.push_back(where + ": " + e.what());
    }
  }
  return out;
}

/// A fresh MIDI system, destination and module for one try.
struct Bench {
  VirtualScheduler scheduler;
  ZVMidiDestination destination{scheduler.executor("timer")};
  zv::testing::ArrivalSystem system{scheduler};
  DisposeBag bag;
  std::unique_ptr<zv::testing::ArrivalModule> module;

  Bench() {
    destination.output().subscribe([this](const Bytes& chunk) { system.take(chunk); }).disposed(bag);
    destination.setQueuedCheck([this] { return system.backlog(); });
    module = std::make_unique<zv::testing::ArrivalModule>(scheduler, "rx", destination, 1);
  }
  ~Bench() { module.reset(); }
};

std::vector<Bytes> sysexOf(const std::vector<MidiMessage>& messages) {
  std::vector<Bytes> out;
  for (const MidiMessage& m : messages) {
    if (m.isSysex()) out.push_back(m.bytes());
  }
  return out;
}

/// What is wrong with the messages the instrument took whole, or nothing: the last whole copy of
/// every object in one piece, those copies in object order, and no message of an object after
/// its last copy. Where the messages stand alone, the last copy of each comes in order.
std::optional<std::string> wrongOrder(const Send& send, const std::vector<Bytes>& received) {
  std::vector<std::vector<Bytes>> objects;
  for (const auto& object : send.objects) objects.push_back(sysexOf(object));
  const auto lastOf = [&](const Bytes& m) {
    for (std::size_t i = received.size(); i-- > 0;) {
      if (received[i] == m) return static_cast<std::ptrdiff_t>(i);
    }
    return std::ptrdiff_t{-1};
  };
  if (send.command.messagesStandAlone) {
    std::ptrdiff_t before = -1;
    for (const auto& object : objects) {
      for (const Bytes& m : object) {
        const auto at = lastOf(m);
        if (at < 0) return "a message never arrived whole";
        if (at < before) return "the last copy of a message came before that of one sent before it";
        before = std::max(before, at);
      }
    }
    return std::nullopt;
  }
  std::ptrdiff_t before = -1;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    const auto& object = objects[k];
    if (object.empty()) continue;
    std::ptrdiff_t last = -1;
    for (std::size_t i = received.size() >= object.size() ? received.size() - object.size() + 1 : 0; i-- > 0;) {
      if (std::equal(object.begin(), object.end(), received.begin() + static_cast<std::ptrdiff_t>(i))) {
        last = static_cast<std::ptrdiff_t>(i);
        break;
      }
    }
    const std::string which = "object " + std::to_string(k);
    if (last < 0) return which + " never arrived whole in one piece";
    if (last <= before) return which + "'s last whole copy came before that of the object before it";
    before = last;
    const auto end = last + static_cast<std::ptrdiff_t>(object.size());
    for (std::size_t j = 0; j < object.size(); ++j) {
      // A message that other objects send too tells nothing of which one it belonged to.
      int owners = 0;
      for (const auto& other : objects) owners += std::count(other.begin(), other.end(), object[j]) > 0 ? 1 : 0;
      if (owners == 1 && lastOf(object[j]) >= end)
        return "message " + std::to_string(j) + " of " + which + " arrived again after the object's last whole copy";
    }
  }
  return std::nullopt;
}

std::string slotWords(const Slots& expected, const Slots& got) {
  std::ostringstream out;
  for (const auto& [slot, body] : expected) {
    const auto it = got.find(slot);
    if (it != got.end() && it->second == body) continue;
    out << " slot " << slot << " holds ";
    if (it == got.end()) {
      out << "nothing written";
      continue;
    }
    const auto same = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.second == it->second; });
    if (same != expected.end()) out << "slot " << same->first << "'s patch";
    else out << "another patch";
  }
  return out.str();
}

struct Try {
  std::size_t message;
  bool late;
  bool lose;
};

/// One doubt on message `m` of object `k` of a send; what went wrong, or nothing.
std::optional<std::string> run(const Send& send, std::size_t k, const Try& t) {
  Bench bench;
  auto& system = bench.system;
  system.lag = 0ms;
  Command command = send.command;
  command.job = RxMidi::newSendJob();
  // Where each message begins on the wire while nothing has gone again.
  std::vector<std::size_t> starts{0};
  std::vector<std::size_t> firstOf;
  for (const auto& object : send.objects) {
    firstOf.push_back(starts.size() - 1);
    for (const MidiMessage& m : object) starts.push_back(starts.back() + m.bytes().size());
  }
  const std::size_t index = firstOf[k] + t.message;
  const std::size_t size = starts[index + 1] - starts[index];
  system.holdFrom = starts[index];
  std::size_t target = starts[index + 1];
  if (t.late) {
    if (k + 1 < send.objects.size()) target = starts[firstOf[k + 1] + 1];
    else if (index + 2 < starts.size()) target = starts[index + 2];
  }
  // A send of many kilobytes goes at a faster pace, in bigger chunks: the same messages in the
  // same order, in a tenth (beyond 64 KB a twentieth) of the ticks.
  const std::size_t chunk = starts.back() > 65536 ? 640 : starts.back() > 8192 ? 320 : 32;
  if (chunk > 32) bench.destination.update(static_cast<std::uint16_t>(chunk * 3125 / 32), static_cast<std::uint16_t>(chunk));
  bench.module->commands.onNext(command);
  Duration waited = 0ms;
  // A chunk leaves each period: while more than one is still to leave, a step of nearly a
  // period cannot pass the moment the message has left.
  while (waited < 600s && system.wire.size() < target) {
    const Duration step = target - system.wire.size() > chunk ? 10ms : 1ms;
    bench.scheduler.advanceBy(step);
    waited += step;
  }
  if (system.wire.size() < target) return "the message to doubt never left";
  // The last message of the last object: its word comes after its pause.
  if (t.late && target == starts[index + 1]) bench.scheduler.advanceBy(50ms);
  system.confirmDue();
  if (system.confirmedTo != starts[index]) return "what came before the message was not confirmed when its doubt was told";
  system.doubtAll(t.lose, size);
  system.holdFrom = SIZE_MAX;
  for (waited = 0ms; waited < 1200s && !bench.module->end(command.job); waited += 10ms) bench.scheduler.advanceBy(10ms);
  std::ostringstream problems;
  const auto end = bench.module->end(command.job);
  if (end != "complete") problems << " ended " << (end ? "\"" + *end + "\"" : std::string("never")) << ";";
  std::vector<int> places(send.objects.size());
  for (std::size_t p = 0; p < places.size(); ++p) places[p] = static_cast<int>(p);
  if (bench.module->places != places) {
    problems << " recorded";
    for (const int p : bench.module->places) problems << " " << p;
    problems << ";";
  }
  const auto received = system.received();
  if (const auto wrong = wrongOrder(send, received)) problems << " " << *wrong << ";";
  if (send.decode) {
    const auto slots = send.decode(received);
    if (const auto* why = std::get_if<std::string>(&slots)) problems << " " << *why << ";";
    else if (const auto words = slotWords(send.expected, std::get<Slots>(slots)); !words.empty()) problems << words << ";";
  }
  if (problems.str().empty()) return std::nullopt;
  // What the instrument took whole, each message as the object and place it was sent as ("?" for
  // one that several objects send): the evidence of the fault.
  problems << " took";
  std::size_t shown = 0;
  for (const Bytes& m : received) {
    if (++shown > 80) {
      problems << " ...";
      break;
    }
    std::string label = " ?";
    int owners = 0;
    for (std::size_t o = 0; o < send.objects.size(); ++o) {
      const auto messages = sysexOf(send.objects[o]);
      const auto at = std::find(messages.begin(), messages.end(), m);
      if (at == messages.end()) continue;
      if (++owners == 1) label = " " + std::to_string(o) + "." + std::to_string(at - messages.begin());
    }
    problems << (owners > 1 ? label + "?" : label);
  }
  return problems.str();
}

/// What the runner knows of a send: the size of each message, the pause after it, where its
/// objects end and whether its messages stand alone. It never reads the bytes, so two sends of one
/// shape (the parts of a multi-timbral patch, the banks of sibling models) fare alike; only a
/// send whose slots are decoded is run for its own sake.
std::string shapeOf(const Send& send) {
  std::ostringstream out;
  out << (send.decode ? send.name : std::string()) << (send.command.messagesStandAlone ? "alone" : "") << ":";
  if (const auto* multi = std::get_if<Command::SendMulti>(&send.command.kind)) {
    for (const auto& [m, pause] : multi->messages) out << " " << m.bytes().size() << "/" << pause;
  }
  out << " |";
  if (send.command.units) {
    for (const int end : *send.command.units) out << " " << end;
  }
  return out.str();
}

std::size_t bytesOf(const Send& send) {
  std::size_t n = 0;
  for (const auto& object : send.objects) {
    for (const MidiMessage& m : object) n += m.bytes().size();
  }
  return n;
}

/// The messages of an object to put in doubt: all of a short one; of a longer one its first, a
/// middle one and its last; of one of hundreds (a whole bank in one go, whose every try costs as
/// much as all of a short one's) the middle one.
std::vector<std::size_t> doubted(std::size_t count) {
  if (count > 64) return {count / 2};
  if (count > 6) return {0, count / 2, count - 1};
  std::vector<std::size_t> out;
  for (std::size_t m = 0; m < count; ++m) out.push_back(m);
  return out;
}

}  // namespace

TEST(ObjectGoBackConformance, AMessageInDoubtNeverLeavesAnObjectSplitAndEverySlotHoldsItsOwnPatch) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> failures, unbuilt, covered;
  int models = 0, paths = 0, tries = 0, decoded = 0, alike = 0;
  std::set<std::string> shapes;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    ++models;
    ModelSends sends = sendsOf(model);
    paths += sends.paths;
    unbuilt.insert(unbuilt.end(), sends.unbuilt.begin(), sends.unbuilt.end());
    for (const Send& send : sends.sends) {
      const std::size_t k = send.objects.size() / 2;
      if (send.objects[k].size() < 2) continue;
      if (!shapes.insert(shapeOf(send)).second) {
        ++alike;
        continue;
      }
      covered.push_back(send.name + ": " + std::to_string(send.objects.size()) + " objects, the middle one of " +
                        std::to_string(send.objects[k].size()) + " messages, " + std::to_string(bytesOf(send)) + " bytes" +
                        (send.command.messagesStandAlone ? ", standing alone" : ""));
      decoded += send.decode ? 1 : 0;
      for (const std::size_t m : doubted(send.objects[k].size())) {
        for (const bool late : {false, true}) {
          for (const bool lose : {false, true}) {
            ++tries;
            if (const auto problem = run(send, k, Try{m, late, lose})) {
              failures.push_back(send.name + ", message " + std::to_string(m) + (late ? " told late" : " told at once") +
                                 (lose ? ", lost:" : ", arrived:") + *problem);
            }
          }
        }
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[ go-back row ] " << models << " models, " << paths << " paths, " << covered.size()
            << " sends of objects of several messages (" << decoded << " decoded slot by slot, " << alike << " more made alike), " << tries
            << " tries, " << failures.size() << " fail, " << seconds << " s\n";
  for (const auto& line : covered) std::cout << "  " << line << "\n";
  for (const auto& line : unbuilt) std::cout << "  not built: " << line << "\n";
  EXPECT_GE(decoded, 6) << "the DW-8000, EX-8000 and JX-8P banks and saves were not all found";
  // Each failing send once, with how many of its tries fail, the first of them and the last.
  struct Failed {
    int count = 0;
    std::string first, last;
  };
  std::map<std::string, Failed> bySend;
  for (const auto& failure : failures) {
    auto& entry = bySend[failure.substr(0, failure.find(", message"))];
    if (entry.count++ == 0) entry.first = failure;
    else entry.last = failure;
  }
  std::string joined;
  for (const auto& [name, entry] : bySend) {
    joined += "\n  " + std::to_string(entry.count) + " tries of " + entry.first;
    if (!entry.last.empty()) joined += "\n    and " + entry.last;
  }
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tries << " tries, of " << bySend.size()
                                << " sends, leave an object split:" << joined;
}

namespace {

/// Where the wire does not hold whole messages, or nothing: each begins with F0 and ends with its
/// F7 before the next begins.
std::optional<std::string> cutMessage(const Bytes& wire) {
  std::optional<std::size_t> open;
  for (std::size_t k = 0; k < wire.size(); ++k) {
    if (wire[k] == 0xF0) {
      if (open) return "the message at byte " + std::to_string(*open) + " has no F7 before the next one";
      open = k;
    } else if (wire[k] == 0xF7) {
      if (!open) return "an F7 at byte " + std::to_string(k) + " ends no message";
      open.reset();
    }
  }
  if (open) return "the last message has " + std::to_string(wire.size() - *open) + " of its bytes on the wire and no F7";
  return std::nullopt;
}

/// Whether the wire ends inside a message.
bool endsInsideAMessage(const Bytes& wire) { return cutMessage(wire) && wire.size() > 0 && !std::count(wire.end() - 1, wire.end(), 0xF7); }

std::size_t lastStart(const Bytes& wire) {
  for (std::size_t k = wire.size(); k-- > 0;) {
    if (wire[k] == 0xF0) return k;
  }
  return 0;
}

/// A bank send at `pace` bytes a second in front of a MIDI system that never confirms anything
/// and, whenever a chunk leaves a message on its way, puts all it holds in doubt: the send goes
/// back time after time until it gives up, a message on its way. What went wrong, or nothing.
std::optional<std::string> giveUpOnDoubts(const Send& send, std::uint16_t pace) {
  Bench bench;
  auto& system = bench.system;
  system.lag = 1h;
  bench.destination.update(pace, 32);
  Command command = send.command;
  command.job = RxMidi::newSendJob();
  std::vector<std::size_t> doubts;
  std::optional<std::size_t> wireAtEnd;
  DisposeBag hooks;
  bench.destination.output()
      .subscribe([&](const Bytes&) {
        if (!endsInsideAMessage(system.wire)) return;
        doubts.push_back(system.wire.size());
        system.doubtAll(false);
      })
      .disposed(hooks);
  bench.module->runner->status()
      .subscribe([&](const RxMidi::Status& s) {
        if (s.isTerminal() && !wireAtEnd) wireAtEnd = system.wire.size();
      })
      .disposed(hooks);
  bench.module->commands.onNext(command);
  for (Duration waited = 0ms; waited < 1200s && !wireAtEnd; waited += 10ms) bench.scheduler.advanceBy(10ms);
  bench.scheduler.advanceBy(3s);
  std::ostringstream problems;
  const auto end = bench.module->end(command.job);
  if (!end || end->find(RxMidiCommunicator::unsureDestination) == std::string::npos)
    problems << " ended " << (end ? "\"" + *end + "\"" : std::string("never")) << ";";
  if (const auto cut = cutMessage(system.wire)) problems << " " << *cut << ";";
  if (wireAtEnd && system.wire.size() != *wireAtEnd)
    problems << " " << system.wire.size() - *wireAtEnd << " bytes left after the send was told ended;";
  // The send gives up as the word on a doubt comes, with a message on its way: only that one's
  // rest may leave after that word.
  if (doubts.empty() || lastStart(system.wire) >= doubts.back()) problems << " a message began after the send gave up;";
  if (!bench.module->units.empty())
    problems << " " << bench.module->units.size() << " objects counted as sent, none known to have arrived;";
  // The object whose message finished went out whole where that was its last message, and is in
  // doubt then; a dump whose store never left is not.
  const Bytes last(system.wire.begin() + static_cast<std::ptrdiff_t>(lastStart(system.wire)), system.wire.end());
  for (std::size_t o = 0; o < send.objects.size(); ++o) {
    const auto messages = sysexOf(send.objects[o]);
    const auto at = std::find(messages.begin(), messages.end(), last);
    if (at == messages.end()) continue;
    const bool whole = at + 1 == messages.end();
    const auto& doubted = bench.module->doubted;
    if (whole != (std::find(doubted.begin(), doubted.end(), static_cast<int>(o)) != doubted.end()))
      problems << " object " << o << ", its last message " << (whole ? "whole, is not" : "not sent, is") << " told in doubt;";
  }
  if (problems.str().empty()) return std::nullopt;
  return problems.str() + " " + std::to_string(system.wire.size()) + " bytes on the wire";
}

/// The same send, every chunk confirmed at once, whose port fails while the second object's first
/// message is on its way: that message is cut there, nothing leaves after, and only the first
/// object counts as sent.
std::optional<std::string> portFailsMidMessage(const Send& send, std::uint16_t pace) {
  Bench bench;
  auto& system = bench.system;
  system.lag = 0ms;
  bench.destination.update(pace, 32);
  Command command = send.command;
  command.job = RxMidi::newSendJob();
  std::size_t firstObject = 0;
  for (const MidiMessage& m : send.objects[0]) firstObject += m.bytes().size();
  bool inside = false;
  DisposeBag hooks;
  bench.destination.output()
      .subscribe([&](const Bytes&) { inside = inside || (system.wire.size() > firstObject && endsInsideAMessage(system.wire)); })
      .disposed(hooks);
  bench.module->commands.onNext(command);
  std::optional<std::size_t> failedAt;
  for (Duration waited = 0ms; waited < 600s && !bench.module->end(command.job); waited += 10ms) {
    bench.scheduler.advanceBy(10ms);
    if (inside && !failedAt) {
      failedAt = system.wire.size();
      bench.destination.fail("the port broke");
    }
  }
  bench.scheduler.advanceBy(3s);
  std::ostringstream problems;
  const auto end = bench.module->end(command.job);
  if (!end || end->find("The MIDI output failed: the port broke.") == std::string::npos)
    problems << " ended " << (end ? "\"" + *end + "\"" : std::string("never")) << ";";
  if (!failedAt) return " the second object never left" + problems.str();
  if (!endsInsideAMessage(system.wire)) problems << " the message on its way was not cut;";
  if (system.wire.size() != *failedAt) problems << " " << system.wire.size() - *failedAt << " bytes left after the port failed;";
  if (bench.module->places != std::vector<int>{0}) {
    problems << " counted as sent:";
    for (const int p : bench.module->places) problems << " " << p;
    problems << ";";
  }
  if (problems.str().empty()) return std::nullopt;
  return problems.str();
}

}  // namespace

// The banks the DW-8000 and the JX-8P write slot by slot, a dump and a store each, and the Virus
// A's, one message a slot: one that gives up on its doubts, the port healthy, lets the message on
// its way finish to its F7 and sends nothing after it; one whose port fails is cut there. The
// runner treats every bank alike by the shape of its messages; these are the shapes that matter.
TEST(ObjectGoBackConformance, ABankThatGivesUpOnItsDoubtsLeavesItsLastMessageWholeAndOneWhosePortFailsIsCut) {
  std::vector<std::string> failures, covered;
  std::set<std::string> shapes;
  bool dw8k = false, jx8p = false, oneMessageASlot = false;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    if (model.name != "DW8K" && model.name != "JX8P" && model.name != "VirusA") continue;
    for (const Send& send : sendsOf(model, true).sends) {
      if (send.name.find("(bank)") == std::string::npos || send.objects.size() < 2 || send.objects[1].empty()) continue;
      // A message can be on its way only where it is longer than a chunk.
      if (send.objects[1][0].bytes().size() <= 32 || !shapes.insert(shapeOf(send)).second) continue;
      covered.push_back(send.name);
      dw8k = dw8k || (model.name == "DW8K" && multiMessage(send));
      jx8p = jx8p || (model.name == "JX8P" && multiMessage(send));
      oneMessageASlot = oneMessageASlot || !multiMessage(send);
      // At the slower pace a dump is still on its way when the runner wakes from the pause
      // after it, whatever the tick it began in; at the faster one that depends on the tick.
      for (const std::uint16_t pace : {500, 250}) {
        const std::string at = send.name + " at " + std::to_string(pace) + " B/s, ";
        if (const auto problem = giveUpOnDoubts(send, pace)) failures.push_back(at + "giving up:" + *problem);
        if (const auto problem = portFailsMidMessage(send, pace)) failures.push_back(at + "its port failing:" + *problem);
      }
    }
  }
  std::cout << "[ give-up row ] " << covered.size() << " bank sends:";
  for (const auto& name : covered) std::cout << " " << name << ";";
  std::cout << "\n";
  EXPECT_TRUE(dw8k && jx8p && oneMessageASlot) << "the DW-8000 and JX-8P banks, and one of one message a slot, were not all found";
  std::string joined;
  for (const auto& failure : failures) joined += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << 4 * covered.size() << " tries go wrong:" << joined;
}

}  // namespace ObjectGoBackConformanceTests
