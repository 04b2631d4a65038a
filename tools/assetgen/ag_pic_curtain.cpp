// Stand-in: the picture below the curtain's edge.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

ag_picture ag_pic_curtain()
{
    return ag_plain(320, 240, ag_col{90, 20, 30}, ag_col{230, 200, 150}, "pic_curtain", 255, 201);
}
