/*
 * Turns the description of how a path is fetched into an ordered list of steps: plain sends,
 * requests that carry an expected reply, and waits. fetchSteps is the entry point and picks the
 * rule by the transform's kind. The factories singleFetch, send, multiFetch and bankFetch wrap a
 * lambda as the Fn kind, so their trusses are looked up and their messages built when fetchSteps
 * runs, not when the transform is made. Nothing is transmitted here; the caller gets the list. An
 * absent result means the path cannot be fetched this way, while an empty list is a valid answer
 * with nothing to do.
 */
#include "ZVAPI/Editors/FetchTransform.h"

#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

using RxMidi::FetchCommand;
using RxMidi::FetchIntent;

/// The builder's messages with no bytes: all but the last as plain sends, the last a request.
std::optional<FetchSteps> requestSteps(const ToMidiFn<Bytes>& builder, const Bytes& body, const AnySynthEditor& editor,
                                       const FetchIntent& intent) {
  // The intent goes on the last message alone: three messages become send, send, request. A
  // builder that gives no messages makes the result absent, which also keeps back() below valid.
  auto messages = builder.call(body, &editor);
  if (messages.empty()) return std::nullopt;
  FetchSteps steps;
  for (std::size_t k = 0; k + 1 < messages.size(); ++k) steps.push_back(FetchCommand::sendMsg(messages[k]));
  steps.push_back(FetchCommand::requestMsg(messages.back(), intent));
  return steps;
}

/// The integer a value source stands for (0 without one).
int integerValue(const std::optional<EditorValueTransform>& value, const AnySynthEditor& editor) {
  // A rule without a source still runs, with 0 as its value. A source that is named but gives no
  // answer, or answers with a live patch, ends in the throw below.
  if (!value) return 0;
  const auto answer = editor.value(*value);
  if (answer) {
    if (const int* n = std::get_if<int>(&*answer)) return *n;
  }
  throw SysexTrussError::incorrectSysexType("Bad transform!");
}

// Takes the optional as waitStep returns it, so an interval below 1 ms leaves no step in the list.
void append(FetchSteps& steps, std::optional<FetchCommand> step) {
  if (step) steps.push_back(std::move(*step));
}

}  // namespace

std::optional<FetchCommand> waitStep(int milliseconds) {
  if (milliseconds < 1) return std::nullopt;
  // Dividing by 1000.0 keeps fractions of a second: 50 ms becomes 0.05, where integer division
  // would give 0.
  return FetchCommand::wait(milliseconds / 1000.0);
}

FetchTransform FetchTransform::singleFetch(MidiMessage message, std::optional<FetchIntent> intent) {
  return fn([message = std::move(message), intent = std::move(intent)](const AnySynthEditor& editor,
                                                                       const SynthPath& path) -> std::optional<FetchSteps> {
    // The truss is required even when an intent is given, so a path without one is absent in both
    // cases.
    auto truss = editor.truss(path);
    if (!truss) return std::nullopt;
    return FetchSteps{FetchCommand::requestMsg(message, intent ? *intent : FetchIntent::eq(truss->fileDataCount()))};
  });
}

FetchTransform FetchTransform::singleFetch(ToMidiFn<Bytes> builder, std::optional<FetchIntent> intent) {
  return fn([builder = std::move(builder), intent = std::move(intent)](const AnySynthEditor& editor,
                                                                       const SynthPath& path) -> std::optional<FetchSteps> {
    auto truss = editor.truss(path);
    if (!truss) return std::nullopt;
    // The builder gets an empty body here, so whatever its messages need has to come from the
    // editor.
    return requestSteps(builder, {}, editor, intent ? *intent : FetchIntent::eq(truss->fileDataCount()));
  });
}

FetchTransform FetchTransform::send(ToMidiFn<Bytes> builder) {
  return fn([builder = std::move(builder)](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    // The path plays no part, and the result is never absent: a builder without messages gives an
    // empty list.
    FetchSteps steps;
    for (auto& m : builder.call({}, &editor)) steps.push_back(FetchCommand::sendMsg(std::move(m)));
    return steps;
  });
}

FetchTransform FetchTransform::multiFetch(std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> items, int waitInterval) {
  return fn([items = std::move(items), waitInterval](const AnySynthEditor& editor, const SynthPath& path) -> std::optional<FetchSteps> {
    // The cast gives null both for a path without a truss and for a truss of another type, so one
    // check covers both.
    const auto multi = std::dynamic_pointer_cast<const MultiPatchTruss>(editor.truss(path));
    if (!multi) return std::nullopt;
    FetchSteps steps;
    for (const auto& [part, builder] : items) {
      auto sub = multi->trussDict.find(part);
      // A part the truss does not know is skipped and the others are still fetched. Steps follow
      // the order of the items, not that of the dictionary.
      if (sub == multi->trussDict.end()) continue;
      auto partSteps = requestSteps(builder, {}, editor, FetchIntent::eq(sub->second->fileDataCount()));
      if (!partSteps) continue;
      steps.insert(steps.end(), partSteps->begin(), partSteps->end());
      // The wait follows the last part too, which keeps a distance to whatever steps come after
      // this list in a sequence.
      append(steps, waitStep(waitInterval));
    }
    return steps;
  });
}

FetchTransform FetchTransform::bankFetch(ToMidiFn<Bytes> builder, int waitInterval, std::optional<FetchIntent> patchFetchIntent) {
  return fn([builder = std::move(builder), waitInterval, patchFetchIntent = std::move(patchFetchIntent)](
                const AnySynthEditor& editor, const SynthPath& path) -> std::optional<FetchSteps> {
    // The zv:: is needed: inside this member function a bare BankTruss would name the nested rule
    // struct, not the truss class.
    const auto bank = std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(path));
    if (!bank) return std::nullopt;
    // Locations travel as one byte: a bank with more slots cannot be fetched this way.
    if (bank->patchCount() > 256) return std::nullopt;
    const auto patchTruss = bank->anyPatchTruss();
    // Worked out once, because the same patch truss describes the reply for all locations.
    const FetchIntent intent = patchFetchIntent ? *patchFetchIntent : FetchIntent::eq(patchTruss ? patchTruss->fileDataCount() : 0);
    FetchSteps steps;
    for (int location = 0; location < bank->patchCount(); ++location) {
      auto messages = builder.call(Bytes{static_cast<std::uint8_t>(location)}, &editor);
      // A location without messages adds neither a request nor a wait.
      if (messages.empty()) continue;
      for (std::size_t k = 0; k + 1 < messages.size(); ++k) {
        steps.push_back(FetchCommand::sendMsg(messages[k]));
        // Plain sends are followed by a wait as well, which requestSteps does not do. With two
        // messages per location and an interval of 50, each location gives send, wait 0.05,
        // request, wait 0.05.
        append(steps, waitStep(waitInterval));
      }
      steps.push_back(FetchCommand::requestMsg(messages.back(), intent));
      append(steps, waitStep(waitInterval));
    }
    return steps;
  });
}

std::optional<FetchSteps> fetchSteps(const FetchTransform& transform, const AnySynthEditor& editor, const SynthPath& path) {
  // The visitor must accept every alternative of Kind, so a new kind does not compile until it has
  // a lambda here. The return types are spelled out because all branches must agree on one type.
  return std::visit(
      Overloaded{
          [&](const FetchTransform::Truss& t) -> std::optional<FetchSteps> {
            auto truss = editor.truss(path);
            if (!truss) return std::nullopt;
            // The value source is read after the truss check, so a path without a truss is absent
            // rather than an error.
            return FetchSteps{truss->fetchRequest(t.fn(integerValue(t.value, editor)))};
          },
          [&](const FetchTransform::BankTruss& t) -> std::optional<FetchSteps> {
            const auto bank = std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(path));
            // The patch truss builds the request for each slot, so a bank without one cannot be
            // fetched by this kind.
            if (!bank || !bank->anyPatchTruss()) return std::nullopt;
            // Read once before the loop, so all locations are requested with the same value.
            const int value = integerValue(t.value, editor);
            FetchSteps steps;
            for (int location = 0; location < bank->patchCount(); ++location) {
              steps.push_back(bank->anyPatchTruss()->fetchRequest(t.fn(value, location)));
              append(steps, waitStep(t.waitInterval));
            }
            return steps;
          },
          [&](const FetchTransform::BankTrussReq& t) -> std::optional<FetchSteps> {
            const auto bank = std::dynamic_pointer_cast<const zv::BankTruss>(editor.truss(path));
            if (!bank) return std::nullopt;
            const int value = integerValue(t.value, editor);
            FetchSteps steps;
            for (int location = 0; location < bank->patchCount(); ++location) {
              // The function returns the finished command itself, so no patch truss is needed
              // here.
              steps.push_back(t.fn(value, location));
              append(steps, waitStep(t.waitInterval));
            }
            return steps;
          },
          [&](const FetchTransform::Sequence& s) -> std::optional<FetchSteps> {
            FetchSteps steps;
            for (const auto& t : s.list) {
              // Children get the same path. An absent child is left out and the rest still run, so
              // a sequence of absent children gives an empty list, not an absent one. An exception
              // from a child ends the whole sequence.
              if (auto part = fetchSteps(t, editor, path)) steps.insert(steps.end(), part->begin(), part->end());
            }
            return steps;
          },
          [&](const FetchTransform::Custom& c) -> std::optional<FetchSteps> {
            EditorValueMap values;
            for (const auto& v : c.values) {
              // A source without an answer is left out of the map instead of throwing, and live
              // patches are passed on as they are. The function must therefore check for missing
              // entries and for the type of each answer.
              if (auto answer = editor.value(v)) values.insert_or_assign(v, *answer);
            }
            return c.fn(values, path);
          },
          [&](const FetchTransform::Const& c) -> std::optional<FetchSteps> { return c.steps; },
          [&](const FetchTransform::Fn& f) -> std::optional<FetchSteps> { return f.fn(editor, path); },
      },
      transform.kind);
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

FetchTransform::FetchTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(FetchTransform, FetchTransform, kind);

FetchTransform FetchTransform::truss(std::optional<EditorValueTransform> value, std::function<Bytes(int)> fn) {
  return {Truss{std::move(value), std::move(fn)}};
}

// The interval is in milliseconds and is applied after each location.
FetchTransform FetchTransform::bankTruss(std::optional<EditorValueTransform> value, std::function<Bytes(int, int)> fn, int waitInterval) {
  return {BankTruss{std::move(value), std::move(fn), waitInterval}};
}

FetchTransform FetchTransform::bankTrussReq(std::optional<EditorValueTransform> value, std::function<RxMidi::FetchCommand(int, int)> fn,
                                            int waitInterval) {
  return {BankTrussReq{std::move(value), std::move(fn), waitInterval}};
}

FetchTransform FetchTransform::sequence(std::vector<FetchTransform> list) { return {Sequence{std::move(list)}}; }

FetchTransform FetchTransform::custom(std::vector<EditorValueTransform> values,
                                      std::function<std::optional<FetchSteps>(const EditorValueMap&, const SynthPath&)> fn) {
  return {Custom{std::move(values), std::move(fn)}};
}

FetchTransform FetchTransform::const_(FetchSteps steps) { return {Const{std::move(steps)}}; }

FetchTransform FetchTransform::fn(std::function<std::optional<FetchSteps>(const AnySynthEditor&, const SynthPath&)> f) {
  return {Fn{std::move(f)}};
}

}  // namespace zv
