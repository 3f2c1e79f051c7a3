#pragma once
// C++20 coroutines from whichever header the standard library has: <coroutine>, or the older
// <experimental/coroutine> of some toolchains (the browser's among them), whose handle and
// awaitables are brought into std. The traits are found by the compiler itself either way.
#if __has_include(<coroutine>)
#include <coroutine>  // IWYU pragma: export
#else
#include <experimental/coroutine>  // IWYU pragma: export
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
