// ByteRun1 encoder: repeats of 3 or more become runs, the rest literals of up to 128 bytes.
#include "tools/assetgen/ag_byterun.h"

// Control byte n >= 0: n + 1 literal bytes follow; n in -1..-127: the next byte 1 - n times.
// -128 is never written.
void ag_byterun_pack(const uint8_t *src, size_t n, ag_bytes &out)
{
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && src[i + run] == src[i])
            run++;
        if (run >= 3) {
            out.push_back((uint8_t)(int8_t)(1 - (int)run));
            out.push_back(src[i]);
            i += run;
            continue;
        }
        // Literal up to the next repeat of 3 or the 128-byte limit.
        size_t start = i, len = 0;
        while (i < n && len < 128) {
            if (i + 2 < n && src[i] == src[i + 1] && src[i] == src[i + 2])
                break;
            i++;
            len++;
        }
        out.push_back((uint8_t)(len - 1));
        out.insert(out.end(), src + start, src + start + len);
    }
}
