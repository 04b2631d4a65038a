// Byte buffers of the generator: big- and little-endian writers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using ag_bytes = std::vector<uint8_t>;

void ag_put(ag_bytes &b, const char *tag); // the bytes of a text, without its NUL
void ag_be16(ag_bytes &b, uint32_t v);
void ag_be32(ag_bytes &b, uint32_t v);
void ag_le16(ag_bytes &b, uint32_t v);
void ag_le32(ag_bytes &b, uint32_t v);
void ag_lef32(ag_bytes &b, float v);
// Overwrites four bytes at an offset (for lengths known only afterwards).
void ag_set_be32(ag_bytes &b, size_t at, uint32_t v);
void ag_set_le32(ag_bytes &b, size_t at, uint32_t v);
