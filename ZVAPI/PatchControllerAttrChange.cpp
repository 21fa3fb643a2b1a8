/*
 * Resolves what controller attribute changes describe into plain values: a parameter's span, the
 * look of a dimmed control, a switcher segment number and a note's on/off message pair. Nothing
 * here changes state, and a path or number that names nothing usable comes back as nullopt, not as
 * a clamped value.
 */
#include "ZVAPI/PatchControllerAttrChange.h"

#include "ZVAPI/Overloaded.h"

namespace zv {

std::optional<ParmSpan> PatchControllerConfigParam::resolve(const PatchControllerState& state) const {
  auto described = [&](const SynthPath& full) -> std::optional<ParmSpan> {
    auto it = state.params.find(full);
    if (it == state.params.end()) return std::nullopt;
    return it->second.span;
  };
  // A local path first goes through the state's prefixTransform, because params is searched by
  // full path; a span needs no lookup and holds whatever the state describes.
  return std::visit(Overloaded{
                        [&](const FullPath& c) { return described(c.path); },
                        [&](const LocalPath& c) { return described(state.prefixTransform(c.path)); },
                        [](const Span& c) -> std::optional<ParmSpan> { return c.span; },
                    },
                    kind);
}

PatchControllerAttrChange::Look PatchControllerAttrChange::look(bool dim, std::optional<double> dimAlpha) {
  // An alpha given without dim is ignored. With dim, no alpha gives {0.4, false}, while 0.0 gives
  // {0.0, true}.
  if (!dim) return {1.0, false};
  // -0.0 hides as well as 0.0: the comparison treats both zeros alike.
  return {dimAlpha.value_or(0.4), dimAlpha.has_value() && *dimAlpha == 0.0};
}

PatchControllerAttrChange::Look PatchControllerAttrChange::DimItem::look() const { return PatchControllerAttrChange::look(dim, dimAlpha); }

PatchControllerAttrChange::Look PatchControllerAttrChange::DimPanel::look() const { return PatchControllerAttrChange::look(dim, dimAlpha); }

std::optional<int> PatchControllerAttrChange::EnableItem::switcherSegment() const {
  if (path.empty() || path.front() != sp::switcher) return std::nullopt;
  // A bare switcher path, or one whose next step is no index, means segment 0.
  if (path.size() < 2 || !path[1].isIndex()) return 0;
  const auto n = path[1].index();
  // A segment number that no int holds names no segment of any switcher.
  if (n < 0 || n > 0x7FFFFFFF) return std::nullopt;
  return static_cast<int>(n);
}

std::optional<std::pair<MidiMessage, MidiMessage>> PatchControllerAttrChange::MidiNote::messages() const {
  // Checked while still int: narrowed first, a note of 256 would wrap to 0 and pass.
  if (chan < 0 || chan > 15 || note < 0 || note > 127 || velo < 0 || velo > 127) return std::nullopt;
  const auto c = static_cast<std::uint8_t>(chan), n = static_cast<std::uint8_t>(note), v = static_cast<std::uint8_t>(velo);
  return std::pair{MidiMessage::noteOn(c, n, v), MidiMessage::noteOff(c, n, v)};
}

}  // namespace zv
