// The face list: listing an object's visible faces with their depth keys.
#include "engine3d/facelist.h"

#include "engine3d/transform.h"

face_list facelist;
int32_t facelist_keymode = 0;
int32_t facelist_last_mode = 0;

void facelist_clear()
{
    facelist.count = 0;
    facelist_keymode = 0;
}

int32_t facelist_reset_keymode()
{
    facelist_keymode = 0;
    return 0;
}

// Front faces run clockwise on screen (rows grow downward); a face of zero area counts as
// front-facing. Products are formed in 64 bits so far-off corners cannot flip the sign.
static bool facelist_front(const int32_t *sa, const int32_t *sb, const int32_t *sc)
{
    int64_t xa = sa[0] >> 8, ya = sa[1] >> 8;
    int64_t xb = sb[0] >> 8, yb = sb[1] >> 8;
    int64_t xc = sc[0] >> 8, yc = sc[1] >> 8;
    return (xc - xb) * (yb - ya) <= (yc - yb) * (xb - xa);
}

// Lists the object's faces that face the camera (and, for a two-sided object, its back
// faces, with complemented words) and lie in front of it. Only the first three corners
// count. Stops at facelist_capacity; returns the count.
int32_t facelist_add(object3d *o)
{
    int64_t ref = ((int64_t)o->radius - o->depth) * 3;
    for (int32_t i = 0; i < o->nfaces; i++) {
        const int32_t *f = o->faces + 4 * i;
        bool front = facelist_front(o->screen_verts + 2 * f[0], o->screen_verts + 2 * f[1],
                                    o->screen_verts + 2 * f[2]);
        if (!front && !(o->mode & 128))
            continue;
        if (facelist.count >= facelist_capacity)
            return facelist.count;
        // A z sum of 0 or more lies behind the camera or touches a near-marked vertex.
        int64_t zs = (int64_t)o->cam_verts[3 * f[0] + 2] + o->cam_verts[3 * f[1] + 2] +
                     o->cam_verts[3 * f[2] + 2];
        if (zs >= 0)
            continue;
        int64_t key;
        if (facelist_keymode == 0) {
            key = -zs >> 2;  // the sort reads the low 24 bits: exact for z sums above -2^26
        } else {
            key = (ref - zs) >> 5;  // depth within the bounding sphere, 10 bits
            key = key < 0 ? 0 : key > 1023 ? 1023 : key;
        }
        int32_t n = facelist.count++;
        facelist.keys[n] = (uint32_t)key;
        facelist.words[n] = front ? 4 * i : ~(4 * i);
        facelist.objects[n] = o;
    }
    return facelist.count;
}
