// Built-in assets: each one the stored file byte for byte, reached by name with its length.
#pragma once
#include <cstdint>

struct asset_ref {
    const uint8_t *data;
    uint32_t size;
};

// The module is converted in place by its loader, so it is writable.
struct asset_mut {
    uint8_t *data;
    uint32_t size;
};
