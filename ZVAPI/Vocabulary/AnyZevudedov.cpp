/*
 * Answers value requests from descriptions by choosing one source per transform kind, on top of
 * the editor's virtual lookups.
 */
#include "ZVAPI/Vocabulary/AnyZevudedov.h"

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

EditorValue AnySynthEditor::value(const std::optional<EditorValueTransform>& transform) const {
  if (!transform) return 0;
  return std::visit(
      Overloaded{
          [&](const EditorValueTransform::Value& v) -> EditorValue {
            // The default covers both a missing patch and a path that names no parameter, because
            // parameter() returns absent for either.
            return parameter(v.patch, v.param).value_or(v.defaultValue);
          },
          [&](const EditorValueTransform::BasicChannel&) -> EditorValue { return basicChannel(); },
          [&](const EditorValueTransform::Constant& c) -> EditorValue { return c.value; },
          [&](const EditorValueTransform::Patch& p) -> EditorValue {
            auto live = patch(p.path);
            // A null pointer becomes an absent value, so a result holding a patch never holds
            // null.
            if (!live) return std::nullopt;
            return live;
          },
          [&](const EditorValueTransform::Extra& e) -> EditorValue {
            return getExtra(e.patch, e.param).value_or(e.defaultValue);
          },
      },
      transform->kind);
}

std::optional<int> AnySynthEditor::parameter(const SynthPath& patchPath, const SynthPath& param) const {
  auto live = patch(patchPath);
  if (!live) return std::nullopt;
  return live->value(param);
}

}  // namespace zv
