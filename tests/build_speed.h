#pragma once

// Whether the tests run under the sanitizers or unoptimised, where the
// slip-circle searches take twenty to thirty times as long as optimised:
// the tests that run many of them sample fewer or wait longer then.

namespace wallcheck::test {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr bool kSlowBuild = true;
#else
inline constexpr bool kSlowBuild = false;
#endif

}  // namespace wallcheck::test
