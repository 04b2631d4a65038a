// Stand-in: the orbit scene: the chrome sphere map and the edge overlay.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// A chrome ball seen as a sphere map: each point shows the world reflected about its normal.
ag_picture ag_pic_orbit_envmap()
{
    ag_rgb c = ag_rgb_make(256, 256, ag_col{0, 0, 0});
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float nx = (x - 127.5f) / 127.5f, ny = (y - 127.5f) / 127.5f, r2 = nx * nx + ny * ny;
            if (r2 >= 1)
                continue;
            float nz = std::sqrt(1 - r2);
            float ry = 2 * nz * -ny, rz = 2 * nz * nz - 1; // reflected view ray (up, towards)
            float rx = 2 * nz * nx;
            ag_col sky = ag_mix(ag_col{255, 140, 30}, ag_col{30, 60, 230}, std::clamp(ry * 0.8f + 0.5f, 0.0f, 1.0f));
            ag_col ground = ag_mix(ag_col{140, 20, 120}, ag_col{20, 200, 120}, 0.5f + 0.5f * std::sin(rx * 6 + rz * 4));
            c.px[(size_t)y * 256 + x] = ry > -0.1f ? sky : ground;
        }
    return ag_quantize(c, 256, false, 0);
}

// Chrome runs from the left edge (42-106 pixels, rows 3-239) and from the right edge
// (up to 48 pixels, rows 200-239); entry 0 black and transparent.
ag_picture ag_pic_orbit_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 3; y < 240; y++) {
        ag_chrome_run(c, y, 74 + (int)std::lround(32 * std::sin(y / 23.0f)), false);
        if (y >= 200)
            ag_chrome_run(c, y, std::min(48, (y - 199) * 2), true);
    }
    return ag_quantize(c, 255, true, 0);
}
