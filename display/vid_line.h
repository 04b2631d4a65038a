// One answer line of a console question, read byte by byte from standard input.
#pragma once
#include <cstdint>

// Reads one line from file descriptor 0 into line (size bytes, at least 1): at most size - 1
// characters are kept and terminated with 0; the rest of a longer line and the newline are
// read and dropped, so the bytes behind the line stay unread. End of input, or a read error,
// ends the line; at once it gives an empty line. Returns the length kept.
int32_t vid_read_line(char *line, int32_t size);
