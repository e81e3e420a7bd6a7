#pragma once

// One name for the coroutine library on both builds: clang 14 + libstdc++ 12 has <coroutine>; the libc++ of
// Emscripten 3.1.6 only has <experimental/coroutine> (built with -Wno-deprecated-experimental-coroutine).

#if __has_include(<coroutine>) && defined(__cpp_impl_coroutine)
#include <coroutine>
namespace gr::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gr::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace gr::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace gr::coro
#else
#error "No coroutine support in this standard library"
#endif
