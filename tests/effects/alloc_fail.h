// Allocation failures on demand for the code under test: the program is linked with malloc and
// calloc wrapped (-Wl,--wrap), so every call from the libraries passes through a counter.
#pragma once
#include <cstdint>

// Calls of malloc and calloc made through the wrappers since the last alloc_fail_reset.
extern int64_t alloc_calls;
// Makes call number n (from 1) after this point fail, once; 0 turns it off. Resets the count.
void alloc_fail_at(int64_t n);
void alloc_fail_reset();
