// Writer of frame animations.
#include "tools/assetgen/ag_anim.h"

ag_bytes ag_anim_write(const std::vector<ag_picture> &frames)
{
    // Frames take 768 + 160 × 120 = 19968 bytes each, after the 4 + 4n header; with 20 frames,
    // frame 1 starts at 84 + 19968 = 20052.
    const uint32_t n = (uint32_t)frames.size(), frame_bytes = 768 + ag_anim_w * ag_anim_h;
    ag_bytes b;
    ag_le32(b, n);
    for (uint32_t k = 0; k < n; k++)
        ag_le32(b, 4 + 4 * n + frame_bytes * k);
    for (const ag_picture &f : frames) {
        b.insert(b.end(), f.palette, f.palette + 768);
        b.insert(b.end(), f.pix.begin(), f.pix.end());
    }
    return b;
}
