// Stand-in: the figure in front of the vortex.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// Index 0 only inside the annulus 52 <= d <= 220 around (107.5, 55.5) with a margin: an
// opaque disc over the tunnel's centre and an opaque bottom-right corner.
ag_picture ag_pic_vortex()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            float d = std::hypot(x - 107.5f, y - 55.5f);
            if (d < 58)
                c.px[(size_t)y * 320 + x] = ag_ball(ag_col{90, 200, 120}, x - 107.5f, y - 55.5f, 58);
            else if (d > 214)
                c.px[(size_t)y * 320 + x] = ag_mix(ag_col{60, 40, 120}, ag_col{220, 120, 200}, (d - 214) / 120);
        }
    return ag_quantize(c, 66, true, 0);
}
