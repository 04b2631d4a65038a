// Wrapped malloc and calloc with one chosen call failing.
#include "tests/effects/alloc_fail.h"

#include <cstddef>

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t n, size_t size);
}

int64_t alloc_calls = 0;
// The number of the call that is to fail; 0 never matches because the count is at least 1 after
// the increment.
static int64_t alloc_fail_call = 0;

void alloc_fail_at(int64_t n)
{
    alloc_calls = 0;
    alloc_fail_call = n;
}

void alloc_fail_reset()
{
    alloc_fail_at(0);
}

static bool alloc_fails_now()
{
    // Every wrapped call is counted, failing or not, and because the count only rises, each
    // setting fails one call at most.
    return ++alloc_calls == alloc_fail_call;
}

extern "C" void *__wrap_malloc(size_t size)
{
    return alloc_fails_now() ? nullptr : __real_malloc(size);
}

extern "C" void *__wrap_calloc(size_t n, size_t size)
{
    return alloc_fails_now() ? nullptr : __real_calloc(n, size);
}
