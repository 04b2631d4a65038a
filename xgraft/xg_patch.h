// The build patcher: the input image, the built-in table and the record walk that writes Xvorta.
#pragma once
#include <cstdint>

constexpr int32_t xg_loadbuf_size = 4000000;
constexpr uint8_t xg_op_copy = 0x31;
constexpr uint8_t xg_op_end = 0xFF;

// The input program's bytes; zero past what was read.
extern uint8_t loadbuf[xg_loadbuf_size];

// The built-in table (generated source kakk) and the input it was made for.
extern const uint8_t sag[];
extern const int32_t sag_size;
extern const int32_t sag_input_size;
extern const uint64_t sag_input_sum;

// Why the last xg_ call failed: what went wrong and, when it was a file that failed (the caller
// names it), the reason, else null.
extern const char *xg_error;
extern const char *xg_reason;

// FNV-1a over n bytes: the fingerprint of the input that a table fits.
uint64_t xg_checksum(const uint8_t *p, int32_t n);

// Reads at most xg_loadbuf_size bytes of the file into loadbuf; the count, or -1 on failure
// (also when the file is not a regular file).
int32_t xg_load(const char *name);

// Creates the output file anew for writing; -1 when it cannot be made or the name is a
// symbolic link or anything else but a regular file.
int xg_create(const char *name);

// Replays the records of table against the first n bytes of loadbuf, one write(2) to fd each.
// Returns 1 when the walk ended cleanly, 0 on the first bad record or short write.
int32_t xg_walk(const uint8_t *table, int32_t table_size, int32_t n, int fd);
