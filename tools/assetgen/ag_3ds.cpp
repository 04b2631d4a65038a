// A tiny 3DS chunk writer for the mesh stand-ins.
#include "tools/assetgen/ag_3ds.h"

// A chunk is a 2-byte id, then a 4-byte length counting the 6-byte header plus the content; 12
// bytes of content give length 18. Appending to out lets several chunks sit in one parent.
void ag_3ds_chunk(ag_bytes &out, uint16_t id, const ag_bytes &content)
{
    ag_le16(out, id);
    ag_le32(out, (uint32_t)(content.size() + 6));
    out.insert(out.end(), content.begin(), content.end());
}

ag_bytes ag_3ds_object(const ag_mesh &m)
{
    // v holds x, y, z triples, so its size over 3 is the vertex count; uv, when present, has one
    // pair per vertex and shares that count.
    uint32_t n = (uint32_t)(m.v.size() / 3);
    ag_bytes verts, map, faces, mesh, obj;
    ag_le16(verts, n);
    for (float x : m.v)
        ag_lef32(verts, x);
    // The mesh chunk holds the vertex list 0x4110, then the optional map list 0x4140, then the
    // face list 0x4120.
    ag_3ds_chunk(mesh, 0x4110, verts);
    if (!m.uv.empty()) {
        ag_le16(map, n);
        for (float x : m.uv)
            ag_lef32(map, x);
        ag_3ds_chunk(mesh, 0x4140, map);
    }
    // Each face is three vertex indices and a flags word, 8 bytes after the 2-byte count.
    ag_le16(faces, (uint32_t)(m.f.size() / 3));
    for (size_t i = 0; i < m.f.size(); i += 3) {
        ag_le16(faces, m.f[i]);
        ag_le16(faces, m.f[i + 1]);
        ag_le16(faces, m.f[i + 2]);
        ag_le16(faces, 7); // edge flags, not read
    }
    ag_3ds_chunk(mesh, 0x4120, faces);
    // The object chunk 0x4000 holds the zero-terminated name, then the mesh chunk 0x4100.
    ag_put(obj, m.name.c_str());
    obj.push_back(0);
    ag_3ds_chunk(obj, 0x4100, mesh);
    ag_bytes out;
    ag_3ds_chunk(out, 0x4000, obj);
    return out;
}

ag_bytes ag_3ds_light(const char *name, float x, float y, float z)
{
    ag_bytes light, obj, out;
    // The light chunk 0x4600 holds the position, then a colour chunk 0x0010 of three floats, all
    // 1.0.
    ag_lef32(light, x);
    ag_lef32(light, y);
    ag_lef32(light, z);
    ag_bytes colour;
    for (int i = 0; i < 3; i++)
        ag_lef32(colour, 1.0f);
    ag_3ds_chunk(light, 0x0010, colour);
    ag_put(obj, name);
    obj.push_back(0);
    ag_3ds_chunk(obj, 0x4600, light);
    ag_3ds_chunk(out, 0x4000, obj);
    return out;
}

ag_bytes ag_3ds_camera(const char *name, const float pos[3], const float target[3], float lens)
{
    ag_bytes cam, obj, out;
    // The camera chunk 0x4700 holds position, target, bank and lens: eight floats, 32 bytes.
    for (int i = 0; i < 3; i++)
        ag_lef32(cam, pos[i]);
    for (int i = 0; i < 3; i++)
        ag_lef32(cam, target[i]);
    ag_lef32(cam, 0.0f); // bank
    ag_lef32(cam, lens);
    ag_put(obj, name);
    obj.push_back(0);
    ag_3ds_chunk(obj, 0x4700, cam);
    ag_3ds_chunk(out, 0x4000, obj);
    return out;
}

ag_bytes ag_3ds_keyframer_minimal(uint32_t last_frame)
{
    ag_bytes hdr, range, out;
    // A header chunk 0xB00A of the 16-bit 5, the zero-terminated "MAXSCENE" and the 32-bit 100,
    // then a frame range chunk 0xB008 from 0 to last_frame.
    ag_le16(hdr, 5);
    ag_put(hdr, "MAXSCENE");
    hdr.push_back(0);
    ag_le32(hdr, 100);
    ag_3ds_chunk(out, 0xB00A, hdr);
    ag_le32(range, 0);
    ag_le32(range, last_frame);
    ag_3ds_chunk(out, 0xB008, range);
    return out;
}

ag_bytes ag_3ds_track(uint16_t id, const std::vector<uint32_t> &frames, const std::vector<float> &values, int per_key)
{
    ag_bytes t, out;
    // A 16-bit word and two 32-bit words, all zero, then the key count; each key is its frame
    // number, a 16-bit zero and per_key floats taken from values at k * per_key, so 2 frames with
    // per_key 3 read 6 values.
    ag_le16(t, 0);
    ag_le32(t, 0);
    ag_le32(t, 0);
    ag_le32(t, (uint32_t)frames.size());
    for (size_t k = 0; k < frames.size(); k++) {
        ag_le32(t, frames[k]);
        ag_le16(t, 0);
        for (int i = 0; i < per_key; i++)
            ag_lef32(t, values[k * per_key + i]);
    }
    ag_3ds_chunk(out, id, t);
    return out;
}

ag_bytes ag_3ds_file(const ag_bytes &editor_children, const ag_bytes &keyframer_children)
{
    ag_bytes main, version, editor, mver, scale, out;
    // The main chunk 0x4D4D holds version 0x0002 (3), the editor 0x3D3D with mesh version 3, scale
    // 1.0 and editor_children as given, and the keyframer 0xB000 around keyframer_children.
    ag_le32(version, 3);
    ag_3ds_chunk(main, 0x0002, version);
    ag_le32(mver, 3);
    ag_3ds_chunk(editor, 0x3D3E, mver);
    ag_lef32(scale, 1.0f);
    ag_3ds_chunk(editor, 0x0100, scale);
    editor.insert(editor.end(), editor_children.begin(), editor_children.end());
    ag_3ds_chunk(main, 0x3D3D, editor);
    ag_3ds_chunk(main, 0xB000, keyframer_children);
    ag_3ds_chunk(out, 0x4D4D, main);
    return out;
}
