// Files written whole or not at all, for the tools that make files.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes size bytes to path. A file cut short (a full disk) is removed again, as it could pass
// for a whole one, while a device or a link of that name stays. False with errno set when the
// file cannot be written whole.
bool file_write_whole(const char *path, const uint8_t *data, size_t size);

// Removes path when it is a regular file, as one left cut short by a failed write; a link or a
// device of that name stays.
void file_remove_regular(const char *path);
