// Fuzz helper: the input written to a per-process scratch file for the loaders that take
// a file name.
#pragma once
#include <cstddef>
#include <cstdint>

// Path of the scratch file holding data, or null when it cannot be written.
const char *fuzz_write_file(const uint8_t *data, size_t size);
