// libFuzzer entry point for the picture decoder.
#include "fuzz/iff/iff_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    iff_fuzz_one(data, size);
    return 0;
}
