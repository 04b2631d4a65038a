// IFF picture decoder: ILBM and PBM pictures with ByteRun1 bodies, and the bit-plane conversion.
#pragma once
#include <cstdint>

#include "assets/asset.h"

// Geometry of the last header read (a size query reads it too).
extern int32_t iff_width;
extern int32_t iff_height;
extern int32_t iff_planes; // the header's plane byte taken as signed
extern int32_t iff_is_pbm; // 1 for "PBM ", 0 for "ILBM"

// Status of the last iff_decode or iff_load_file; null before the first call. Never printed here.
extern const char *iff_message;

// -1 on success and for a size query (dest null), 0 on failure.
int32_t iff_decode(const asset_ref &data, uint8_t *dest, uint8_t *palette);
// Reads a whole file and decodes it as iff_decode does.
int32_t iff_load_file(const char *path, uint8_t *dest, uint8_t *palette);
// The whole file in a fresh heap buffer (the caller frees it), or null with iff_message set.
uint8_t *iff_read_file(const char *path, uint32_t *size);

// Bytes a decode writes for the geometry in the module state: width x height for "PBM ",
// (width / 8) x planes x height for "ILBM"; 0 when that is not positive.
uint64_t iff_body_size();

// Bit-plane body of the last decoded ILBM into one byte per pixel (iff_width x iff_height).
void iff_planar_to_chunky(const uint8_t *src, uint8_t *dest);
void iff_planar_to_chunky_geom(const uint8_t *src, uint8_t *dest, int32_t width, int32_t height,
                               int32_t planes);
