/*
 * Turns one editor command into follow-up commands, so that a change in one patch can lead to
 * changes elsewhere. The effect factories wrap a callback or fixed values in a test on the
 * command's kind and, for some, its patch path and parameter; a command that fails the test gives
 * an empty list. EditorCommandEffect::call runs the wrapped function, with the editor if it takes
 * one, and returns the resulting commands without carrying them out. Module effects follow the
 * same pattern but yield commands for the module, such as invalidating a window.
 */
#include "ZVAPI/Editors/EditorCommand.h"

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {
namespace {

/// The values of a parameter change command, or null.
const PatchChange::ParamsChange* paramsOf(const EditorCommand& command, const SynthPath* at = nullptr) {
  // The result points into the command, so it must not outlive it. With no path given, a change to
  // any patch matches. A different kind of command, a different path or a change that is not a
  // ParamsChange gives null.
  const auto* c = command.get<EditorCommand::ChangePatch>();
  if (!c || (at && c->path != *at)) return nullptr;
  return c->change.get<PatchChange::ParamsChange>();
}

}  // namespace

EditorCommands EditorCommandEffect::call(const EditorCommand& command, const AnySynthEditor& editor) const {
  // An effect may hold an empty function; it then yields no commands instead of being called.
  return std::visit(Overloaded{
                        [&](const Multi& f) { return f ? f(command) : EditorCommands{}; },
                        [&](const MultiEd& f) { return f ? f(command, editor) : EditorCommands{}; },
                    },
                    fn);
}

EditorCommandEffect EditorCommandEffect::crossPatchParamsChange(
    std::function<EditorCommands(const SynthPath&, const SynthPathInts&, bool)> f) {
  return multi([f = std::move(f)](const EditorCommand& command) {
    const auto* params = paramsOf(command);
    if (!params) return EditorCommands{};
    // Needs no null test, because paramsOf returns values only for a ChangePatch.
    const auto& c = *command.get<EditorCommand::ChangePatch>();
    return f(c.path, params->values, c.transmit);
  });
}

EditorCommandEffect EditorCommandEffect::crossPatchParamsChange(
    std::function<EditorCommands(const SynthPath&, const SynthPathInts&, bool, const AnySynthEditor&)> f) {
  // Stored through multiEd rather than multi, so that call() hands the editor on to the callback.
  return multiEd([f = std::move(f)](const EditorCommand& command, const AnySynthEditor& editor) {
    const auto* params = paramsOf(command);
    if (!params) return EditorCommands{};
    const auto& c = *command.get<EditorCommand::ChangePatch>();
    return f(c.path, params->values, c.transmit, editor);
  });
}

EditorCommandEffect EditorCommandEffect::patchParamChange(SynthPath patch, SynthPath param,
                                                          std::function<std::pair<SynthPathInts, bool>(int, bool)> f) {
  return multi([patch = std::move(patch), param = std::move(param), f = std::move(f)](const EditorCommand& command) {
    const auto* params = paramsOf(command, &patch);
    if (!params) return EditorCommands{};
    const auto v = params->values[param];
    // Tests presence, not the number, so a change that sets the parameter to 0 still reaches the
    // callback.
    if (!v) return EditorCommands{};
    // The flag returned by the callback goes into the new command, in place of the incoming one.
    // If param changes to 3 and f(3, true) returns the value 7 for another parameter with false,
    // the result sets that parameter to 7 in the same patch with transmit false.
    auto [values, transmit] = f(*v, command.get<EditorCommand::ChangePatch>()->transmit);
    return EditorCommands{EditorCommand::changePatch(patch, PatchChange::paramsChange(std::move(values)), transmit)};
  });
}

EditorCommandEffect EditorCommandEffect::patchParamChange(SynthPath patch, SynthPath param,
                                                          std::function<EditorCommands(int, bool, const AnySynthEditor&)> f) {
  // Here the callback builds the whole command list, so it can address other patches, while the
  // overload above is tied to the watched one.
  return multiEd([patch = std::move(patch), param = std::move(param), f = std::move(f)](const EditorCommand& command,
                                                                                       const AnySynthEditor& editor) {
    const auto* params = paramsOf(command, &patch);
    if (!params) return EditorCommands{};
    const auto v = params->values[param];
    if (!v) return EditorCommands{};
    return f(*v, command.get<EditorCommand::ChangePatch>()->transmit, editor);
  });
}

EditorCommandEffect EditorCommandEffect::patchPushReplaceChange(SynthPath patch, SynthPathMap<int> values) {
  return multi([patch = std::move(patch), values = SynthPathInts(values)](const EditorCommand& command) {
    const auto* c = command.get<EditorCommand::ChangePatch>();
    if (!c || c->path != patch) return EditorCommands{};
    // A ParamsChange does not pass this test, so the change emitted below would not set off the
    // same effect again.
    if (!c->change.get<PatchChange::Replace>() && !c->change.get<PatchChange::Push>()) return EditorCommands{};
    return EditorCommands{EditorCommand::changePatch(patch, PatchChange::paramsChange(values), false)};
  });
}

ModuleCommandEffect ModuleCommandEffect::crossPatchParamsChange(
    std::function<ModuleCommands(const SynthPath&, const SynthPathInts&, bool)> f) {
  return make([f = std::move(f)](const EditorCommand& command) {
    const auto* params = paramsOf(command);
    if (!params) return ModuleCommands{};
    const auto& c = *command.get<EditorCommand::ChangePatch>();
    return f(c.path, params->values, c.transmit);
  });
}

ModuleCommandEffect ModuleCommandEffect::patchParamChange(SynthPath patch, SynthPath param, std::function<ModuleCommands(int)> f) {
  return make([patch = std::move(patch), param = std::move(param), f = std::move(f)](const EditorCommand& command) {
    // paramsOf is not enough here, because the parameter can also arrive inside a Replace. A Push
    // yields no commands.
    const auto* c = command.get<EditorCommand::ChangePatch>();
    if (!c || c->path != patch) return ModuleCommands{};
    std::optional<int> v;
    if (const auto* params = c->change.get<PatchChange::ParamsChange>()) v = params->values[param];
    if (const auto* replace = c->change.get<PatchChange::Replace>()) {
      // A Replace may carry no patch; v then stays empty and the callback is not run. Otherwise
      // the value is read from the new patch and passed on without comparing it with an earlier
      // one.
      if (replace->patch) v = replace->patch->value(param);
    }
    return v ? f(*v) : ModuleCommands{};
  });
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ModuleCommand::ModuleCommand(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ModuleCommand, ModuleCommand, kind);

EditorCommand::EditorCommand(Kind v) : kind(std::move(v)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(EditorCommand, EditorCommand, kind);

EditorCommand EditorCommand::changePatch(SynthPath path, PatchChange change, bool transmit) {
  return {ChangePatch{std::move(path), std::move(change), transmit}};
}

// This is not a ChangePatch, so the effects made by the factories above do not react to it, nor to
// setExtraMulti.
EditorCommand EditorCommand::setExtra(SynthPath patch, SynthPath param, int value) {
  return {SetExtra{std::move(patch), std::move(param), value}};
}

EditorCommand EditorCommand::setExtraMulti(SynthPath patch, SynthPathMap<int> values) {
  return {SetExtraMulti{std::move(patch), std::move(values)}};
}

EditorCommand EditorCommand::fetch(SynthPath path) { return {Fetch{std::move(path)}}; }

ModuleCommand ModuleCommand::invalidateWindow(SynthPath path) { return {InvalidateWindow{std::move(path)}}; }

// Two commands are equal when they hold the same kind of command with equal contents.
bool ModuleCommand::operator==(const ModuleCommand&) const = default;

}  // namespace zv
