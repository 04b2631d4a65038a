// Camera placement from keyframe tracks at a percentage of the animation.
#include "engine3d/fix.h"
#include "engine3d/kf_camera.h"

// Interpolates one track at frame f into out (n = words - 1 components). A track without
// keys reads nothing and leaves out as it is.
static void kf_track_at(const int32_t *keys, int32_t count, int32_t words, float f, int32_t *out)
{
    if (count <= 0 || !keys)
        return;
    int32_t i = 0;
    if (f > (float)keys[0]) {
        i = count - 1;
        for (int32_t j = 1; j < count; j++)
            if ((float)keys[j * words] >= f) {
                i = j;
                break;
            }
    }
    // At the ends a key stands in for its missing neighbour.
    const int32_t *k0 = keys + (i >= 2 ? i - 2 : 0) * words;
    const int32_t *k1 = keys + (i >= 1 ? i - 1 : 0) * words;
    const int32_t *k2 = keys + i * words;
    const int32_t *k3 = keys + (i + 1 < count ? i + 1 : count - 1) * words;
    // t > 1 past the last key: the last segment is extrapolated, not clamped.
    float t = 0.0f;
    if (k2[0] != k1[0])
        t = (float)(((double)f - k1[0]) / ((double)k2[0] - k1[0]));

    int32_t n = words - 1;
    float p0[kf_spline_max], p1[kf_spline_max], p2[kf_spline_max], p3[kf_spline_max];
    float res[kf_spline_max];
    for (int32_t c = 0; c < n; c++) {
        p0[c] = (float)k0[1 + c];
        p1[c] = (float)k1[1 + c];
        p2[c] = (float)k2[1 + c];
        p3[c] = (float)k3[1 + c];
    }
    kf_spline(p0, p1, p2, p3, res, t, n);
    for (int32_t c = 0; c < n; c++)
        out[c] = fix_trunc(res[c]);
}

int32_t kf_camera_eval(scene *s, const kf_camera_track *track, double percent)
{
    if (percent < 0.0 || percent > 100.0 || track->last_frame == track->first_frame)
        return 1;
    double range = (double)track->last_frame - track->first_frame;
    float f = (float)(track->first_frame + range * percent * 0.01);
    kf_track_at(track->pos_keys, track->pos_count, kf_pos_words, f, s->cam_pos);
    kf_track_at(track->roll_keys, track->roll_count, kf_roll_words, f, s->cam_angle + 2);
    kf_track_at(track->target_keys, track->target_count, kf_pos_words, f, s->cam_target);
    return 0;
}
