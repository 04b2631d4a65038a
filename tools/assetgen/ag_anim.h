// Writer of frame animations: u32 frame count, u32 offsets, then frames of a 768-byte palette
// and 160 x 120 indices.
#pragma once
#include <vector>

#include "tools/assetgen/ag_bytes.h"
#include "tools/assetgen/ag_picture.h"

constexpr int ag_anim_w = 160, ag_anim_h = 120;

// Frames of 160 x 120 stored one after another in order, each with its own palette (the
// show's animations share one: reduce their canvases with ag_quantize_many).
ag_bytes ag_anim_write(const std::vector<ag_picture> &frames);
