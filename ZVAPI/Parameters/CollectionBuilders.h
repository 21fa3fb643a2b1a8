#pragma once

#include <concepts>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace zv {

// Maps built from the elements of a sequence. Where two elements give the same key, the
// later element's value is kept. A function that throws stops the work and nothing is built.

/// The maps fn(e) of all elements joined in order (all results are made first).
template <std::ranges::input_range R, class F>
  requires std::invocable<F&, std::ranges::range_reference_t<R>>
auto dict(R&& sequence, F&& fn) {
  using Map = std::decay_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>;
  std::vector<Map> parts;
  for (auto&& e : sequence) parts.push_back(fn(e));
  Map out;
  for (auto& part : parts) {
    for (auto& [k, v] : part) out.insert_or_assign(k, std::move(v));
  }
  return out;
}

template <std::ranges::input_range R, class F>
  requires std::invocable<F&, std::ranges::range_reference_t<R>>
auto dictionary(R&& sequence, F&& fn) {
  return dict(std::forward<R>(sequence), std::forward<F>(fn));
}

/// An empty map handed to fn(map, e) for each element in turn.
template <class Map, std::ranges::input_range R, class F>
  requires std::invocable<F&, Map&, std::ranges::range_reference_t<R>>
Map dict(R&& sequence, F&& fn) {
  Map out;
  for (auto&& e : sequence) fn(out, e);
  return out;
}

/// As `dict`, leaving out the elements for which fn gives nothing.
template <std::ranges::input_range R, class F>
  requires std::invocable<F&, std::ranges::range_reference_t<R>>
auto compactDict(R&& sequence, F&& fn) {
  using Map = typename std::decay_t<std::invoke_result_t<F&, std::ranges::range_reference_t<R>>>::value_type;
  std::vector<Map> parts;
  for (auto&& e : sequence) {
    auto part = fn(e);
    if (part) parts.push_back(std::move(*part));
  }
  Map out;
  for (auto& part : parts) {
    for (auto& [k, v] : part) out.insert_or_assign(k, std::move(v));
  }
  return out;
}

}  // namespace zv
