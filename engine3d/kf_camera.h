// Keyframed camera: the three key tracks read from a 3DS keyframer and their TCB spline.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

constexpr int32_t kf_pos_words = 4;   // frame, x, y, z
constexpr int32_t kf_roll_words = 2;  // frame, roll (1024 units a turn)
constexpr int32_t kf_spline_max = 10; // components kf_spline takes at most

// Keys in ascending frame order, positions in world units. The three arrays are heap blocks
// that the record's holder owns and frees.
struct kf_camera_track {
    int32_t first_frame;
    int32_t last_frame;
    int32_t pos_count;
    int32_t *pos_keys;
    int32_t roll_count;
    int32_t *roll_keys;
    int32_t target_count;
    int32_t *target_keys;
};

// Tension, continuity and bias of the tangents at a segment's start (1) and end (2) key.
struct kf_tcb {
    float t1, c1, b1;
    float t2, c2, b2;
};

// All zero, which makes the spline Catmull-Rom; nothing writes it.
extern const kf_tcb kf_tcb_params;

// Places the camera (cam_pos, roll in cam_angle[2], cam_target) at percent of the frame
// range. 1 with the scene unchanged when percent is outside 0..100 or the range is empty.
int32_t kf_camera_eval(scene *s, const kf_camera_track *track, double percent);

// Curve point at t between p1 (t = 0) and p2 (t = 1), n components (at most kf_spline_max).
void kf_spline(const float *p0, const float *p1, const float *p2, const float *p3, float *out,
               float t, int32_t n);
