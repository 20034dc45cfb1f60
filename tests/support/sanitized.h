// ZOR_ASAN is 1 in a build with AddressSanitizer (GCC or clang): tests that
// run under an address-space limit skip there, where the sanitizer's
// shadow memory takes the address space.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_ASAN 1
#endif
#endif
