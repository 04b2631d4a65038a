// IFF picture decoder.
#pragma once
#include <cstdint>

#include "assets/asset.h"

// -1 on success and for a size query (dest null), 0 on failure.
int32_t iff_decode(const asset_ref &data, uint8_t *dest, uint8_t *palette);
