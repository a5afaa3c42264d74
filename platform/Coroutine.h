#pragma once
// <coroutine>, or the std::experimental one of older libc++ (emscripten 3.1's) under the
// standard's names: clang accepts either for C++20 coroutines.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// clang warns at every coroutine that this lookup is going away; here it is the only one.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
