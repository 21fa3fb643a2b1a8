/*
 * Builds the requests an effect makes of its page and works out the facts a page needs to carry
 * them out. The static factories wrap their arguments in one alternative of a variant, and a
 * reader gets that alternative back through get. Nothing is checked on construction: bad MIDI
 * numbers, odd switcher paths and unknown parameter paths come to light only when messages,
 * switcherSegment or resolve is called, and each then answers with an empty optional. Hiding is
 * not a separate kind of request but dimming to an opacity of 0.
 */
#include "ZVAPI/Pages/PatchControllerAttrChange.h"

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

std::optional<ParmSpan> PatchControllerConfigParam::resolve(const PatchControllerState& state) const {
  // Both path kinds end in this lookup, so they differ only in how the full path is made. A
  // missing entry gives an empty optional, not a default span, so the caller can tell "no
  // description" from a real value space.
  auto described = [&](const SynthPath& full) -> std::optional<ParmSpan> {
    auto it = state.params.find(full);
    if (it == state.params.end()) return std::nullopt;
    return it->second.span;
  };
  return std::visit(Overloaded{
                        [&](const FullPath& c) { return described(c.path); },
                        [&](const LocalPath& c) { return described(state.prefixTransform(c.path)); },
                        [](const Span& c) -> std::optional<ParmSpan> { return c.span; },
                    },
                    kind);
}

PatchControllerAttrChange::Look PatchControllerAttrChange::look(bool dim, std::optional<double> dimAlpha) {
  // This test comes first so that the opacity is ignored when dimming is off: look(false, 0.0)
  // gives opacity 1 and not hidden, which is how hideItem(false, path) brings an item back.
  if (!dim) return {1.0, false};
  // -0.0 hides as well as 0.0: the comparison treats both zeros alike.
  return {dimAlpha.value_or(0.4), dimAlpha.has_value() && *dimAlpha == 0.0};
}

// The qualified name is needed: a plain look would find this member, which takes no arguments,
// before the shared static function.
PatchControllerAttrChange::Look PatchControllerAttrChange::DimItem::look() const { return PatchControllerAttrChange::look(dim, dimAlpha); }

PatchControllerAttrChange::Look PatchControllerAttrChange::DimPanel::look() const { return PatchControllerAttrChange::look(dim, dimAlpha); }

std::optional<int> PatchControllerAttrChange::EnableItem::switcherSegment() const {
  // The empty test must stay in front, since calling front on an empty path is undefined.
  if (path.empty() || path.front() != sp::switcher) return std::nullopt;
  // A path of switcher alone, or with a non-index second element, means segment 0. The size test
  // guards the access to path[1].
  if (path.size() < 2 || !path[1].isIndex()) return 0;
  const auto n = path[1].index();
  // A segment number that no int holds names no segment of any switcher.
  if (n < 0 || n > 0x7FFFFFFF) return std::nullopt;
  return static_cast<int>(n);
}

std::optional<std::pair<MidiMessage, MidiMessage>> PatchControllerAttrChange::MidiNote::messages() const {
  // The range test has to precede the casts below: a channel of 256 would narrow to 0 and play on
  // the wrong channel instead of being refused. The length is not looked at here.
  if (chan < 0 || chan > 15 || note < 0 || note > 127 || velo < 0 || velo > 127) return std::nullopt;
  const auto c = static_cast<std::uint8_t>(chan), n = static_cast<std::uint8_t>(note), v = static_cast<std::uint8_t>(velo);
  return std::pair{MidiMessage::noteOn(c, n, v), MidiMessage::noteOff(c, n, v)};
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchControllerAttrChange::PatchControllerAttrChange(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerAttrChange, PatchControllerAttrChange, kind);

PatchControllerConfigParam::PatchControllerConfigParam(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerConfigParam, PatchControllerConfigParam, kind);

// The braces convert the alternative to Kind and pass it to the constructor, as in the factories
// below. This relies on that constructor not being explicit.
PatchControllerConfigParam PatchControllerConfigParam::fullPath(SynthPath path) { return {FullPath{std::move(path)}}; }

PatchControllerConfigParam PatchControllerConfigParam::localPath(SynthPath path) { return {LocalPath{std::move(path)}}; }

PatchControllerConfigParam PatchControllerConfigParam::span(ParmSpan span) { return {Span{std::move(span)}}; }

PatchControllerAttrChange PatchControllerAttrChange::dimItem(bool dim, SynthPath path, std::optional<double> dimAlpha) {
  return {DimItem{dim, std::move(path), dimAlpha}};
}

PatchControllerAttrChange PatchControllerAttrChange::enableItem(bool enabled, SynthPath path) {
  return {EnableItem{enabled, std::move(path)}};
}

PatchControllerAttrChange PatchControllerAttrChange::dimPanel(bool dim, std::optional<std::string> id, std::optional<double> dimAlpha) {
  return {DimPanel{dim, std::move(id), dimAlpha}};
}

PatchControllerAttrChange PatchControllerAttrChange::setCtrlLabel(SynthPath path, std::optional<std::string> label) {
  return {SetCtrlLabel{std::move(path), std::move(label)}};
}

PatchControllerAttrChange PatchControllerAttrChange::setValue(SynthPath path, int value) {
  // With no sub-path, controlPath gives the path itself.
  return {SetValue{std::move(path), value, std::nullopt}};
}

PatchControllerAttrChange PatchControllerAttrChange::setValue(SynthPath path, int value, std::optional<SynthPath> subpath) {
  return {SetValue{std::move(path), value, std::move(subpath)}};
}

PatchControllerAttrChange PatchControllerAttrChange::configCtrl(SynthPath path, ConfigParam param) {
  return {ConfigCtrl{std::move(path), std::move(param), std::nullopt}};
}

PatchControllerAttrChange PatchControllerAttrChange::configCtrl(SynthPath path, ConfigParam param, std::optional<SynthPath> subpath) {
  return {ConfigCtrl{std::move(path), std::move(param), std::move(subpath)}};
}

PatchControllerAttrChange PatchControllerAttrChange::setIndex(std::optional<std::string> id, int index) {
  return {SetIndex{std::move(id), index}};
}

PatchControllerAttrChange PatchControllerAttrChange::setNavPath(std::optional<SynthPath> id, SynthPath path) {
  return {SetNavPath{std::move(id), std::move(path)}};
}

// The paths in the change are local; the prefix is added by prefixed, from the state passed at
// that time, not here.
PatchControllerAttrChange PatchControllerAttrChange::patchChange(PatchChange change) { return {PatchChangeRequest{std::move(change)}}; }

PatchControllerAttrChange PatchControllerAttrChange::unprefixedPatchChange(PatchChange change) {
  return {UnprefixedPatchChange{std::move(change)}};
}

PatchControllerAttrChange PatchControllerAttrChange::midiNote(int chan, int note, int velo, int len) {
  return {MidiNote{chan, note, velo, len}};
}

PatchControllerAttrChange PatchControllerAttrChange::event(SynthPath path, const PatchControllerState& state,
                                                           PatchControllerControls controls) {
  // The state is copied into shared, constant storage, so the request does not depend on the
  // caller's object staying alive or unchanged. Copies of the request share that one snapshot.
  return {Event{std::move(path), std::make_shared<const PatchControllerState>(state), std::move(controls)}};
}

PatchControllerAttrChange PatchControllerAttrChange::colorItem(SynthPath path, int level, bool clearBG) {
  return {ColorItem{std::move(path), level, clearBG}};
}

PatchControllerAttrChange PatchControllerAttrChange::colorPanel(std::optional<std::string> id, int level, bool clearBG) {
  return {ColorPanel{std::move(id), level, clearBG}};
}

PatchControllerAttrChange PatchControllerAttrChange::paramsChange(SynthPathInts values) {
  // Goes through patchChange, so these paths count as local and not as full ones.
  return patchChange(PatchChange::paramsChange(std::move(values)));
}

PatchControllerAttrChange PatchControllerAttrChange::hidePanel(bool hide, std::optional<std::string> id) {
  // The explicit 0.0 matters: without it, hiding would fall back to opacity 0.4 and hidden would
  // stay false.
  return dimPanel(hide, std::move(id), 0.0);
}

PatchControllerAttrChange PatchControllerAttrChange::hideItem(bool hide, SynthPath path) { return dimItem(hide, std::move(path), 0.0); }

}  // namespace zv
