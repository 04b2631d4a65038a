// anim_curtain: a person in a suit rolling over on a blue floor, one turn in 20 frames.
#include <cmath>

#include "tools/assetgen/ag_anim.h"
#include "tools/assetgen/ag_figure_suit.h"
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_quant.h"

ag_bytes ag_anim_curtain()
{
    const int frames = 20;
    const float pi = 3.14159265f;
    std::vector<ag_rgb> canvases;
    // The body rolls toward the camera without slipping: each step of the roll carries it
    // by the height of its axis over the floor.
    float z = -0.55f;
    for (int k = 0; k < frames; k++) {
        float roll = 2 * pi * (float)k / frames;
        ag_suit_pose(roll, 0.05f, z);
        canvases.push_back(ag_render(ag_suit_scene(), ag_anim_w, ag_anim_h, ag_v(0.05f, 2.0f, 3.2f),
                                     ag_v(0.05f, 0.0f, 0.5f), 0.5f));
        const int steps = 16;
        for (int i = 0; i < steps; i++)
            z += ag_suit_height(roll + 2 * pi / frames * (i + 0.5f) / steps) * 2 * pi / frames / steps;
    }
    return ag_anim_write(ag_quantize_many(canvases, 256, false, 1.5f));
}
