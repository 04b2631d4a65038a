// The IFF "PBM " writer: chunk layout, thumbnail and the tag-search hazard check.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/assetgen/ag_byterun.h"
#include "tools/assetgen/ag_picture.h"

ag_picture ag_picture_make(int w, int h)
{
    ag_picture p{w, h, std::vector<uint8_t>((size_t)w * h, 0), {}};
    std::memset(p.palette, 0, sizeof p.palette);
    return p;
}

static void ag_iff_chunk(ag_bytes &b, const char *tag, const ag_bytes &content)
{
    ag_put(b, tag);
    ag_be32(b, (uint32_t)content.size());
    b.insert(b.end(), content.begin(), content.end());
    if (content.size() & 1)
        b.push_back(0);
}

static ag_bytes ag_iff_bmhd(const ag_picture &p)
{
    ag_bytes c;
    ag_be16(c, (uint32_t)p.w);
    ag_be16(c, (uint32_t)p.h);
    ag_be16(c, 0); // origin x, y
    ag_be16(c, 0);
    c.push_back(8); // planes
    c.push_back(0); // no masking
    c.push_back(1); // ByteRun1
    c.push_back(0);
    ag_be16(c, 0);  // transparent colour
    c.push_back(1); // square pixels
    c.push_back(1);
    ag_be16(c, (uint32_t)p.w);
    ag_be16(c, (uint32_t)p.h);
    return c;
}

// An eighth of the picture each way (at least one pixel), nearest pixel.
static ag_bytes ag_iff_tiny(const ag_picture &p, uint32_t nudge)
{
    int tw = std::max(p.w / 8, 1), th = std::max(p.h / 8, 1);
    std::vector<uint8_t> px((size_t)tw * th);
    for (int y = 0; y < th; y++)
        for (int x = 0; x < tw; x++)
            px[(size_t)y * tw + x] = p.pix[(size_t)std::min(y * 8 + 4, p.h - 1) * p.w + std::min(x * 8 + 4, p.w - 1)];
    for (uint32_t k = 0; k < nudge; k++)
        px[k % px.size()] ^= 1;
    ag_bytes c;
    ag_be16(c, (uint32_t)tw);
    ag_be16(c, (uint32_t)th);
    for (int y = 0; y < th; y++)
        ag_byterun_pack(&px[(size_t)y * tw], (size_t)tw, c);
    return c;
}

// Everything up to and including the BODY tag and length.
static ag_bytes ag_iff_head(const ag_picture &p, uint32_t nudge, size_t *cmap_at, size_t *tiny_at)
{
    ag_bytes b;
    ag_put(b, "FORM");
    ag_be32(b, 0);
    ag_put(b, "PBM ");
    ag_iff_chunk(b, "BMHD", ag_iff_bmhd(p));
    *cmap_at = b.size() + 8;
    ag_iff_chunk(b, "CMAP", ag_bytes(p.palette, p.palette + 768));
    ag_bytes dpps(110, 0);
    dpps[1] = 1;
    ag_iff_chunk(b, "DPPS", dpps);
    for (int i = 0; i < 16; i++) {
        ag_bytes crng;
        ag_be16(crng, 0);
        ag_be16(crng, 0); // rate
        ag_be16(crng, 0); // flags: inactive
        crng.push_back((uint8_t)(i * 16));
        crng.push_back((uint8_t)(i * 16 + 15));
        ag_iff_chunk(b, "CRNG", crng);
    }
    *tiny_at = b.size();
    ag_iff_chunk(b, "TINY", ag_iff_tiny(p, nudge));
    return b;
}

static size_t ag_iff_first(const ag_bytes &b, const char *tag)
{
    return (size_t)(std::search(b.begin(), b.end(), tag, tag + 4) - b.begin());
}

ag_bytes ag_iff_write(ag_picture &p)
{
    // The decoder takes the first "BMHD", "CMAP" and "BODY" it meets: make sure those are the
    // real chunks, nudging the palette byte or thumbnail pixels that spell one too early.
    ag_bytes b;
    uint32_t nudge = 0;
    for (int tries = 0; tries < 100000; tries++) {
        size_t cmap_at = 0, tiny_at = 0;
        b = ag_iff_head(p, nudge, &cmap_at, &tiny_at);
        size_t body = b.size();
        ag_put(b, "BODY");
        const size_t real[3] = {12, cmap_at - 8, body};
        const char *const tags[3] = {"BMHD", "CMAP", "BODY"};
        size_t hit = body;
        for (int t = 0; t < 3; t++) {
            size_t first = ag_iff_first(b, tags[t]);
            if (first < real[t])
                hit = std::min(hit, first);
        }
        if (hit == body) {
            b.resize(body);
            ag_bytes packed;
            for (int y = 0; y < p.h; y++)
                ag_byterun_pack(&p.pix[(size_t)y * p.w], (size_t)p.w, packed);
            ag_iff_chunk(b, "BODY", packed);
            ag_set_be32(b, 4, (uint32_t)(b.size() - 8));
            return b;
        }
        if (hit + 3 >= cmap_at && hit < cmap_at + 768)
            p.palette[std::max(hit, cmap_at) - cmap_at] ^= 1;
        else if (hit < tiny_at)
            break;
        else
            nudge++;
    }
    std::fprintf(stderr, "assetgen: cannot place the IFF tags\n");
    std::exit(1);
}
