// 3DS keyframer: the camera's position and roll tracks, the target's position track and the
// frame range.
#include <cstdlib>

#include "engine3d/fix.h"
#include "engine3d/t3ds_source.h"

struct t3ds_track_kind {
    uint16_t node;
    uint16_t track;
    int32_t words; // per key: the frame and the converted floats
    double scale;
};

// Indexed by the kind: t3ds_track_pos, t3ds_track_roll, t3ds_track_target.
static const t3ds_track_kind t3ds_track_kinds[3] = {
    {t3ds_id_camera_node, t3ds_id_pos_track, kf_pos_words, t3ds_world_scale},
    {t3ds_id_camera_node, t3ds_id_roll_track, kf_roll_words, t3ds_roll_scale},
    {t3ds_id_target_node, t3ds_id_pos_track, kf_pos_words, t3ds_world_scale},
};

constexpr uint32_t t3ds_track_head = 14; // u16 flags, 8 bytes, u32 key count

// Reads the keys of a track whose header the source stands at; null when the track holds
// no key, more keys than its bytes, a key with spline flags (their optional parameters are
// not read here) or when memory runs out.
static int32_t *t3ds_keys(const t3ds_source *src, const t3ds_track_kind &kind, uint32_t content,
                          int32_t *count)
{
    if (content < t3ds_track_head)
        return nullptr;
    src->io->skip(src, 10);
    int32_t k = (int16_t)(t3ds_u32(src) & 0xFFFF); // only the low 16 bits count
    uint32_t key_bytes = 4 + 2 + 4 * (uint32_t)(kind.words - 1);
    if (t3ds_malformed || k <= 0 || (uint64_t)k * key_bytes > content - t3ds_track_head)
        return nullptr;
    *count = k;
    int32_t *keys = (int32_t *)std::malloc((size_t)k * kind.words * sizeof(int32_t));
    if (!keys)
        return nullptr;
    for (int32_t i = 0; i < k; i++) {
        int32_t *key = keys + i * kind.words;
        key[0] = (int32_t)t3ds_u32(src);
        if (t3ds_u16(src) != 0) {
            std::free(keys);
            return nullptr;
        }
        for (int32_t w = 1; w < kind.words; w++)
            key[w] = fix_trunc(t3ds_f32(src) * kind.scale);
    }
    if (t3ds_malformed) {
        std::free(keys);
        return nullptr;
    }
    return keys;
}

int32_t *t3ds_track(const t3ds_source *src, int32_t *count, int32_t kind, uint32_t range)
{
    if (kind < 0 || kind > 2)
        return nullptr;
    const t3ds_track_kind &tk = t3ds_track_kinds[kind];
    uint64_t entry = src->io->tell(src);
    int32_t *keys = nullptr;
    uint32_t node_len = t3ds_find(src, tk.node, range);
    if (node_len) {
        uint32_t track_len = t3ds_find(src, tk.track, node_len - t3ds_header);
        if (track_len)
            keys = t3ds_keys(src, tk, track_len - t3ds_header, count);
    }
    src->io->seek(src, entry);
    return keys;
}

// Key arrays read before a failure stay in the record: its holder frees all three.
int32_t t3ds_camera_track(const t3ds_source *src, kf_camera_track *track)
{
    uint32_t main_len = t3ds_main(src);
    if (!main_len)
        return 1;
    uint32_t kf_len = t3ds_find(src, t3ds_id_keyframer, main_len - t3ds_header);
    if (!kf_len)
        return 1;
    uint64_t kf_end = src->io->tell(src) - t3ds_header + kf_len;
    uint32_t head_len = t3ds_find(src, t3ds_id_kf_header, kf_len - t3ds_header);
    if (!head_len)
        return 1;
    src->io->skip(src, head_len - t3ds_header);
    uint32_t range = (uint32_t)t3ds_left(src, kf_end);

    track->pos_keys = t3ds_track(src, &track->pos_count, t3ds_track_pos, range);
    if (!track->pos_keys)
        return 1;
    track->roll_keys = t3ds_track(src, &track->roll_count, t3ds_track_roll, range);
    if (!track->roll_keys)
        return 1;
    track->target_keys = t3ds_track(src, &track->target_count, t3ds_track_target, range);
    if (!track->target_keys)
        return 1;
    uint32_t frames_len = t3ds_find(src, t3ds_id_frames, range);
    if (!frames_len || frames_len - t3ds_header < 8)
        return 1;
    track->first_frame = (int32_t)t3ds_u32(src);
    track->last_frame = (int32_t)t3ds_u32(src);
    return t3ds_malformed;
}
