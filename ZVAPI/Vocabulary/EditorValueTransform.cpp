/*
 * Turns a described value into an integer by asking the live editor, and falls back to the
 * description's own default when there is no editor or no usable answer. The factories build one
 * alternative of the variant, call resolves it by visiting, and equality and hash work on the same
 * fields so that a transform can serve as a key.
 */
#include "ZVAPI/Vocabulary/EditorValueTransform.h"

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

int EditorValueTransform::call(const AnySynthEditor* editor) const {
  // A visit needs one return type from all its lambdas, which is why the patch case, though it
  // only throws, declares int.
  return std::visit(
      Overloaded{
          [&](const Value& v) {
            if (!editor) return v.defaultValue;
            auto answer = editor->value(*this);
            if (answer) {
              // The editor may answer with something other than an integer; that counts as no
              // answer and leads to the default below.
              if (const int* n = std::get_if<int>(&*answer)) return *n;
            }
            return v.defaultValue;
          },
          [&](const BasicChannel& c) { return editor ? editor->basicChannel() : c.defaultValue; },
          [&](const Constant& c) { return c.value; },
          [&](const Patch& p) -> int {
            // A live patch is no number; asking for one is a description fault, reported to the caller.
            throw APIError::error("A patch value has no integer form: " + p.path.stringPath());
          },
          [&](const Extra& e) {
            if (!editor) return e.defaultValue;
            return editor->getExtra(e.patch, e.param).value_or(e.defaultValue);
          },
      },
      kind);
}

std::size_t EditorValueTransform::hash() const {
  // The alternative's index seeds the hash, so BasicChannel{3} and Constant{3} start from
  // different values.
  std::size_t h = kind.index() * 0x9E3779B97F4A7C15ull;
  // Multiplying after each xor makes the order of mixing matter, so exchanging patch and param
  // normally changes the hash.
  auto mix = [&](std::size_t x) { h = (h ^ x) * 0x100000001b3ull; };
  std::visit(Overloaded{
                 [&](const Value& v) {
                   mix(v.patch.hash());
                   mix(v.param.hash());
                   mix(std::hash<int>{}(v.defaultValue));
                 },
                 [&](const BasicChannel& c) { mix(std::hash<int>{}(c.defaultValue)); },
                 [&](const Constant& c) { mix(std::hash<int>{}(c.value)); },
                 [&](const Patch& p) { mix(p.path.hash()); },
                 [&](const Extra& e) {
                   mix(e.patch.hash());
                   mix(e.param.hash());
                   mix(std::hash<int>{}(e.defaultValue));
                 },
             },
             kind);
  return h;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

EditorValueTransform::EditorValueTransform(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(EditorValueTransform, EditorValueTransform, kind);

EditorValueTransform EditorValueTransform::value(SynthPath patch, SynthPath param, int defaultValue) {
  return {Value{std::move(patch), std::move(param), defaultValue}};
}

EditorValueTransform EditorValueTransform::basicChannel(int defaultValue) { return {BasicChannel{defaultValue}}; }

EditorValueTransform EditorValueTransform::constant(int n) { return {Constant{n}}; }

EditorValueTransform EditorValueTransform::patch(SynthPath path) { return {Patch{std::move(path)}}; }

EditorValueTransform EditorValueTransform::extra(SynthPath patch, SynthPath param, int defaultValue) {
  return {Extra{std::move(patch), std::move(param), defaultValue}};
}

// The alternatives are compared before their fields, so a constant 3 never equals a basic channel
// whose default is 3. A field added to an alternative joins this comparison by itself, but must be
// mixed into hash by hand.
bool EditorValueTransform::operator==(const EditorValueTransform&) const = default;

}  // namespace zv
