// Reduces a true-colour canvas to a picture of at most n palette colours (median cut).
#include "tools/assetgen/ag_quant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Half-open range [lo, hi) of the colour list; each split replaces one box with its two halves, so
// the boxes never overlap and together cover the whole list.
struct ag_box {
    size_t lo, hi; // range of the colour list
};

// Rounds each component, clamps it to 0..255 and packs the result as 0xRRGGBB; for example (255.6,
// -3, 16.4) becomes 0xFF0010.
uint32_t ag_pack(ag_col c)
{
    auto q = [](float v) { return (uint32_t)std::clamp((int)std::lround(v), 0, 255); };
    return q(c.r) << 16 | q(c.g) << 8 | q(c.b);
}

// k = 0 reads red (shift 16), k = 1 green (shift 8) and k = 2 blue (shift 0).
int ag_channel(uint32_t c, int k)
{
    return (int)(c >> (16 - 8 * k) & 0xff);
}

// Widest channel of a box and its extent.
int ag_widest(const std::vector<uint32_t> &cols, ag_box b, int *extent)
{
    // The extent starts at -1, so a box of one repeated colour still returns channel 0 with extent
    // 0. Ties keep the earlier channel. Example: a red spread of 40 scores 120 and a green spread
    // of 25 scores 100, so red is chosen.
    int best = 0;
    *extent = -1;
    for (int k = 0; k < 3; k++) {
        int lo = 255, hi = 0;
        for (size_t i = b.lo; i < b.hi; i++) {
            lo = std::min(lo, ag_channel(cols[i], k));
            hi = std::max(hi, ag_channel(cols[i], k));
        }
        // Green counts most for the eye, blue least.
        int e = (hi - lo) * (k == 1 ? 4 : k == 0 ? 3 : 2);
        if (e > *extent)
            *extent = e, best = k;
    }
    return best;
}

// Dark enough to count as the reserved black: every component below 16.
bool ag_blackish(uint32_t c)
{
    // The mask keeps the high nibble of each byte: 0x0F0A03 counts as blackish, while 0x100000
    // does not.
    return (c & 0xf0f0f0) == 0;
}

// A 4x4 ordered-dither threshold table, read at (y & 3) * 4 + (x & 3), with values 0..15.
const float ag_bayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

} // namespace

ag_picture ag_quantize(const ag_rgb &src, int n, bool black_zero, float dither)
{
    return ag_quantize_many({src}, n, black_zero, dither)[0];
}

std::vector<ag_picture> ag_quantize_many(const std::vector<ag_rgb> &srcs, int n, bool black_zero, float dither)
{
    // There is one entry per pixel and duplicates are kept, so a colour's pixel count weighs in
    // both the split score and the mean.
    std::vector<uint32_t> cols;
    for (const ag_rgb &src : srcs)
        for (const ag_col &c : src.px)
            cols.push_back(ag_pack(c));
    // With blackish pixels removed, the cut builds n - 1 colours from everything else.
    if (black_zero)
        cols.erase(std::remove_if(cols.begin(), cols.end(), ag_blackish),
                   cols.end());
    int cut = black_zero ? n - 1 : n;
    std::vector<ag_box> boxes{{0, cols.size()}};
    while ((int)boxes.size() < cut) {
        // Split the box with the largest (extent x sqrt(count)).
        size_t pick = 0;
        double score = -1;
        int chan = 0;
        for (size_t i = 0; i < boxes.size(); i++) {
            // A box with fewer than two entries cannot be halved.
            if (boxes[i].hi - boxes[i].lo < 2)
                continue;
            int e;
            int k = ag_widest(cols, boxes[i], &e);
            double s = e * std::sqrt((double)(boxes[i].hi - boxes[i].lo));
            // A box needs e > 0 to be chosen, so boxes whose entries share one colour are skipped.
            // When no box qualifies, the loop stops early with fewer than `cut` boxes.
            if (e > 0 && s > score)
                score = s, pick = i, chan = k;
        }
        if (score < 0)
            break;
        ag_box b = boxes[pick];
        // The split falls at the midpoint of the count, not of the channel value. Sorting ties by
        // the full packed value keeps the order fixed. Example: lo 10, hi 15 gives [10, 12) and
        // [12, 15).
        size_t mid = b.lo + (b.hi - b.lo) / 2;
        std::sort(cols.begin() + (long)b.lo, cols.begin() + (long)b.hi,
                  [chan](uint32_t x, uint32_t y) { return ag_channel(x, chan) != ag_channel(y, chan) ? ag_channel(x, chan) < ag_channel(y, chan) : x < y; });
        boxes[pick] = {b.lo, mid};
        boxes.push_back({mid, b.hi});
    }

    ag_picture p = ag_picture_make(0, 0);
    int first = black_zero ? 1 : 0;
    int count = first;
    for (const ag_box &b : boxes) {
        // Only the first box can be empty, and only when the list is empty.
        if (b.hi == b.lo)
            continue;
        // Each entry is the rounded mean of its box, weighted by pixel count.
        double s[3] = {0, 0, 0};
        for (size_t i = b.lo; i < b.hi; i++)
            for (int k = 0; k < 3; k++)
                s[k] += ag_channel(cols[i], k);
        for (int k = 0; k < 3; k++)
            p.palette[3 * count + k] = (uint8_t)std::lround(s[k] / (double)(b.hi - b.lo));
        count++;
    }
    // With black reserved, no other entry may be black.
    for (int i = first; i < count && black_zero; i++)
        if (!p.palette[3 * i] && !p.palette[3 * i + 1] && !p.palette[3 * i + 2])
            p.palette[3 * i + 2] = 1;

    // The cache maps each packed colour to its index. It is shared by all canvases because they
    // use the same palette.
    std::unordered_map<uint32_t, uint8_t> nearest;
    std::vector<ag_picture> out;
    for (const ag_rgb &src : srcs) {
        out.push_back(ag_picture_make(src.w, src.h));
        std::copy(p.palette, p.palette + 768, out.back().palette);
        ag_picture &q = out.back();
        for (int y = 0; y < src.h; y++)
            for (int x = 0; x < src.w; x++) {
                ag_col c = src.px[(size_t)y * src.w + x];
                // With dither 2, the offset runs from -0.94 (table 0) to about +0.94 (table 15).
                // The same offset goes to all three channels.
                float d = dither * (ag_bayer[(y & 3) * 4 + (x & 3)] / 16.0f - 0.47f);
                uint32_t key = ag_pack(ag_col{c.r + d, c.g + d, c.b + d});
                if (black_zero && ag_blackish(key)) {
                    q.pix[(size_t)y * src.w + x] = 0;
                    continue;
                }
                auto it = nearest.find(key);
                if (it == nearest.end()) {
                    // The search covers entries first..count-1 with the same 3:4:2 channel weights
                    // as the cut. On ties, the lower index wins.
                    int best = first;
                    long bd = -1;
                    for (int i = first; i < count; i++) {
                        long dr = ag_channel(key, 0) - p.palette[3 * i], dg = ag_channel(key, 1) - p.palette[3 * i + 1],
                             db = ag_channel(key, 2) - p.palette[3 * i + 2];
                        long dist = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                        if (bd < 0 || dist < bd)
                            bd = dist, best = i;
                    }
                    it = nearest.emplace(key, (uint8_t)best).first;
                }
                q.pix[(size_t)y * src.w + x] = it->second;
            }
    }
    return out;
}
