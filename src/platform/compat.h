#pragma once
// The few things the web build's standard library (libc++ 13 under
// emscripten) lacks, in one place. Everything else is written so it needs
// nothing missing.

// Coroutines: libc++ 13 has them only under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
