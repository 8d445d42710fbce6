#pragma once

#include <cstdio>
#include <cstdlib>

// A failed property aborts with the condition and its place, so that libFuzzer
// records the input as a crash and the message tells what broke.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)
