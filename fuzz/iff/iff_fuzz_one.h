// One fuzz input through the decoder as a file reader would use it.
#pragma once
#include <cstddef>
#include <cstdint>

void iff_fuzz_one(const uint8_t *data, size_t size);
