// ByteRun1 encoder: repeats of 3 or more become runs, the rest literals of up to 128 bytes.
#pragma once
#include "tools/assetgen/ag_bytes.h"

void ag_byterun_pack(const uint8_t *src, size_t n, ag_bytes &out);
