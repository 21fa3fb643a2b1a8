#pragma once

#include <type_traits>

// Copying, moving or destroying a description that holds a variant makes the compiler build the
// variant's members for every kind it may hold, and the kinds' own variants after them: seconds
// of every unit that uses the type. Declared with ZV_OUT_OF_LINE_MEMBERS and defined once in the
// type's source file with ZV_DEFAULT_OUT_OF_LINE_MEMBERS, they cost such a unit a call instead.
// The moves stay noexcept, so that vectors of these move rather than copy, as they did when the
// compiler declared them. Making one empty stays in the header, as the compiler would have made
// it: it builds only the first kind.
#define ZV_OUT_OF_LINE_MEMBERS(T) \
  T() = default;                  \
  ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(T)

// The same for a type that cannot be made empty: its first kind has no empty value while the type
// is being declared (to clang, a kind with a default member initialiser has none, nor one that
// holds such a type), so an empty one declared `= default` would only be deleted, and clang
// warns of each.
#define ZV_OUT_OF_LINE_MEMBERS_NEVER_EMPTY(T) \
  T(const T&);                                \
  T(T&&) noexcept;                            \
  T& operator=(const T&);                     \
  T& operator=(T&&) noexcept;                 \
  ~T()

// Q is the qualified name of the type, T its own, member the variant it holds.
#define ZV_DEFAULT_OUT_OF_LINE_MEMBERS(Q, T, member)                                                                                  \
  static_assert(std::is_nothrow_move_constructible_v<decltype(Q::member)> && std::is_nothrow_move_assignable_v<decltype(Q::member)>); \
  Q::T(const Q&) = default;                                                                                                           \
  Q::T(Q&&) noexcept = default;                                                                                                       \
  Q& Q::operator=(const Q&) = default;                                                                                                \
  Q& Q::operator=(Q&&) noexcept = default;                                                                                            \
  Q::~T() = default
