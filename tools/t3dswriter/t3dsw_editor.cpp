// Editor objects of the 3DS writer: meshes, lights, cameras and a material.
#include "tools/t3dswriter/t3dsw.h"

// Mapping before faces, as the originals of this format put it.
void t3dsw_mesh_object(t3dsw_bytes &out, const t3dsw_mesh &m)
{
    size_t obj = t3dsw_open(out, 0x4000);
    t3dsw_name(out, m.name);
    size_t mesh = t3dsw_open(out, 0x4100);

    size_t verts = t3dsw_open(out, 0x4110);
    t3dsw_u16(out, (uint16_t)m.nverts);
    for (int32_t i = 0; i < 3 * m.nverts; i++)
        t3dsw_f32(out, m.verts[i]);
    t3dsw_close(out, verts);

    if (m.uv) {
        size_t map = t3dsw_open(out, 0x4140);
        t3dsw_u16(out, (uint16_t)m.nverts);
        for (int32_t i = 0; i < 2 * m.nverts; i++)
            t3dsw_f32(out, m.uv[i]);
        t3dsw_close(out, map);
    }

    size_t faces = t3dsw_open(out, 0x4120);
    t3dsw_u16(out, (uint16_t)m.nfaces);
    for (int32_t i = 0; i < m.nfaces; i++) {
        for (int k = 0; k < 3; k++)
            t3dsw_u16(out, m.faces[3 * i + k]);
        t3dsw_u16(out, m.face_flags);
    }
    // Every face in smoothing group 1: one smooth surface, so readers that make vertex
    // normals from the groups share the vertices between faces.
    size_t smooth = t3dsw_open(out, 0x4150);
    for (int32_t i = 0; i < m.nfaces; i++)
        t3dsw_u32(out, 1);
    t3dsw_close(out, smooth);
    t3dsw_close(out, faces);

    // Local axes: identity rotation, origin.
    const float axes[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    size_t local = t3dsw_open(out, 0x4160);
    for (float v : axes)
        t3dsw_f32(out, v);
    t3dsw_close(out, local);

    t3dsw_close(out, mesh);
    t3dsw_close(out, obj);
}

void t3dsw_light_object(t3dsw_bytes &out, const char *name, float x, float y, float z)
{
    size_t obj = t3dsw_open(out, 0x4000);
    t3dsw_name(out, name);
    size_t light = t3dsw_open(out, 0x4600);
    t3dsw_f32(out, x);
    t3dsw_f32(out, y);
    t3dsw_f32(out, z);
    size_t colour = t3dsw_open(out, 0x0010);
    for (int i = 0; i < 3; i++)
        t3dsw_f32(out, 1.0f);
    t3dsw_close(out, colour);
    t3dsw_close(out, light);
    t3dsw_close(out, obj);
}

void t3dsw_camera_object(t3dsw_bytes &out, const char *name, const float pos[3],
                         const float target[3], float bank, float lens)
{
    size_t obj = t3dsw_open(out, 0x4000);
    t3dsw_name(out, name);
    size_t cam = t3dsw_open(out, 0x4700);
    for (int i = 0; i < 3; i++)
        t3dsw_f32(out, pos[i]);
    for (int i = 0; i < 3; i++)
        t3dsw_f32(out, target[i]);
    t3dsw_f32(out, bank);
    t3dsw_f32(out, lens);
    t3dsw_close(out, cam);
    t3dsw_close(out, obj);
}

// Name and ambient, diffuse and specular colours, each a 24-bit colour chunk.
void t3dsw_material(t3dsw_bytes &out, const char *name, uint8_t r, uint8_t g, uint8_t b)
{
    size_t mat = t3dsw_open(out, 0xAFFF);
    size_t title = t3dsw_open(out, 0xA000);
    t3dsw_name(out, name);
    t3dsw_close(out, title);
    for (uint16_t id : {(uint16_t)0xA010, (uint16_t)0xA020, (uint16_t)0xA030}) {
        size_t slot = t3dsw_open(out, id);
        size_t rgb = t3dsw_open(out, 0x0011);
        out.push_back(r);
        out.push_back(g);
        out.push_back(b);
        t3dsw_close(out, rgb);
        t3dsw_close(out, slot);
    }
    t3dsw_close(out, mat);
}
