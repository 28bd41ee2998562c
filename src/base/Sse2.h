#pragma once
// SSE2 is part of every x86-64 processor: where the compiler targets one,
// the text scans look at sixteen bytes at a time (TEXT_SCAN_SSE2).

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TEXT_SCAN_SSE2 1
#endif
