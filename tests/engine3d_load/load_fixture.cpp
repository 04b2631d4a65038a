// Shared helpers of the loader tests.
#include "tests/engine3d_load/load_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "engine3d/t3ds.h"

// Makes the folder with mkdtemp on the first call and returns that same path on every later call;
// when mkdtemp fails, the shared /tmp is used instead.
static std::string load_temp_dir()
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/vorta_load_XXXXXX";
        const char *made = mkdtemp(tmpl);
        dir = made ? made : "/tmp";
        // std::atexit takes a plain function pointer, so the lambda captures nothing and reads
        // this static copy of the path; it is registered once because dir is no longer empty
        // afterwards.
        static std::string cleanup = dir;
        std::atexit([] { std::system(("rm -rf '" + cleanup + "'").c_str()); });
    }
    return dir;
}

std::string load_temp_path(const char *name)
{
    return load_temp_dir() + "/" + name;
}

// Replaces any file at path; an empty vector yields an empty file, and fwrite is skipped then
// because data() may be null. A file that cannot be opened stops the whole test program.
void load_write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The asset_ref points into the caller's vector, so the bytes must live until the loader returns.
static int32_t load_mem_meshes(const t3dsw_bytes &bytes, scene *s)
{
    return t3ds_load_meshes(asset_ref{bytes.data(), (uint32_t)bytes.size()}, s);
}

static int32_t load_mem_track(const t3dsw_bytes &bytes, kf_camera_track *t)
{
    // Camera01 is the name load_build gives the camera object and load_path_file gives the path.
    return t3ds_load_camera_track(asset_ref{bytes.data(), (uint32_t)bytes.size()}, "Camera01", t);
}

static int32_t load_file_meshes(const t3dsw_bytes &bytes, scene *s)
{
    // Both file routes write the same name, so each call overwrites the file the previous call
    // left.
    std::string path = load_temp_path("route.3ds");
    load_write_file(path, bytes);
    return t3ds_load_meshes_file(path.c_str(), s);
}

static int32_t load_file_track(const t3dsw_bytes &bytes, kf_camera_track *t)
{
    std::string path = load_temp_path("route.3ds");
    load_write_file(path, bytes);
    return t3ds_load_camera_track_file(path.c_str(), "Camera01", t);
}

// Index 0 is memory and 1 is file; T3dsRoute takes these indices as its test parameter.
const load_route load_routes[2] = {
    {"memory", load_mem_meshes, load_mem_track},
    {"file", load_file_meshes, load_file_track},
};

// Four vertices as x, y, z triples, four triangles as corner triples, and one u, v pair per
// vertex.
static const float load_pyramid_verts[] = {-1.25f, 0, 0, 1.25f, 0, 0, 0, 2.5f, 0, 0, 0, 3.0f};
static const uint16_t load_pyramid_faces[] = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
static const float load_pyramid_uv[] = {0, 0, 0.5f, 0, 1.0f, 0.5f, 0.25f, 1.0f};
static const float load_tri_verts[] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
static const uint16_t load_tri_faces[] = {0, 1, 2};

static t3dsw_bytes load_build(const t3dsw_path *path, uint32_t last)
{
    t3dsw_mesh pyramid = {"PyramidTen", 4, load_pyramid_verts, 4, load_pyramid_faces, 7,
                          load_pyramid_uv};
    t3dsw_mesh tri = {"Tri", 3, load_tri_verts, 1, load_tri_faces, 0, nullptr};
    const float cam_pos[3] = {1, 2, 3}, cam_target[3] = {4, 5, 6};
    t3dsw_bytes out;
    // Each t3dsw_open position is handed to the matching t3dsw_close, so opens and closes nest:
    // the editor closes inside main, and the keyframer is written after it as a child of main, not
    // of the editor.
    size_t main = t3dsw_open(out, 0x4D4D);
    size_t ed = t3dsw_open(out, 0x3D3D);
    t3dsw_material(out, "Matte", 200, 100, 50);
    t3dsw_mesh_object(out, pyramid);
    // The light and camera objects sit between the two meshes, so a mesh loader has to pass over
    // them to reach Tri.
    t3dsw_light_object(out, "Light01", 0, 0, 100);
    t3dsw_camera_object(out, "Camera01", cam_pos, cam_target, 0.5f, 50.0f);
    t3dsw_mesh_object(out, tri);
    t3dsw_close(out, ed);
    const t3dsw_mesh meshes[2] = {pyramid, tri};
    t3dsw_keyframer(out, 0, last, path, meshes, 2);
    t3dsw_close(out, main);
    return out;
}

t3dsw_bytes load_sample_file()
{
    return load_build(nullptr, 0);
}

t3dsw_bytes load_path_file()
{
    static const t3dsw_key pos[] = {{0, {1, 2, 3}}, {10, {11, 12, 13}}, {20, {-1.25f, 0, 30}}};
    static const t3dsw_key roll[] = {{0, {0}}, {20, {3.14159265f}}};
    static const t3dsw_key target[] = {{0, {100, 0, 0}}, {10, {0, 100, 0}}, {20, {0, 0, 100}}};
    t3dsw_path path = {"Camera01", pos, 3, roll, 2, target, 3};
    return load_build(&path, 20);
}

load_scene::load_scene()
{
    scene_init(&s);
}

load_scene::~load_scene()
{
    scene_free_objects(&s);
    scene_free(&s);
}

std::vector<object3d *> load_scene::objects()
{
    std::vector<object3d *> out;
    // Rewinding first makes the list start at the first object whatever an earlier walk left; the
    // loop ends when scene_next_object returns null.
    scene_rewind(&s);
    while (object3d *o = scene_next_object(&s))
        out.push_back(o);
    return out;
}

void load_free_track(kf_camera_track *t)
{
    std::free(t->pos_keys);
    std::free(t->roll_keys);
    std::free(t->target_keys);
    // Clearing the pointers lets the same track be passed again, since std::free ignores null; a
    // value-initialised track works too.
    t->pos_keys = t->roll_keys = t->target_keys = nullptr;
}

// Chunks that hold only chunks, and the two whose children follow other content.
static size_t load_children_at(const t3dsw_bytes &b, size_t at, uint16_t id)
{
    switch (id) {
    case 0x4D4D: case 0x3D3D: case 0x4100: case 0xB000: case 0xB003: case 0xB004: case 0xAFFF:
    case 0xA010: case 0xA020: case 0xA030:
        // Children begin right after the 6-byte header of a 2-byte id and a 4-byte length.
        return at + 6;
    case 0x4000: {
        // An object chunk's children follow its NUL-terminated name: for "Tri" starting at at + 6,
        // the NUL lies at at + 9 and the children start at at + 10.
        size_t p = at + 6;
        while (b[p] != 0)
            p++;
        return p + 1;
    }
    case 0x4600:
        return at + 6 + 12;
    default:
        // Any other id is treated as a leaf and not searched into.
        return SIZE_MAX;
    }
}

static size_t load_walk(const t3dsw_bytes &b, size_t at, size_t end, uint16_t id, int *nth)
{
    // A chunk counts only when its whole 6-byte header lies before end.
    while (at + 6 <= end) {
        uint16_t cid = (uint16_t)(b[at] | b[at + 1] << 8);
        uint32_t len;
        std::memcpy(&len, &b[at + 2], 4);
        // The post-decrement counts every match in depth-first file order, so nth 1 passes the
        // first match and returns the second.
        if (cid == id && (*nth)-- == 0)
            return at;
        size_t kids = load_children_at(b, at, cid);
        if (kids != SIZE_MAX) {
            // The child search is bounded by this chunk's end, at + len, since len includes the
            // header.
            size_t found = load_walk(b, kids, at + len, id, nth);
            if (found != SIZE_MAX)
                return found;
        }
        at += len;
    }
    return SIZE_MAX;
}

size_t load_chunk_at(const t3dsw_bytes &bytes, uint16_t id, int nth)
{
    return load_walk(bytes, 0, bytes.size(), id, &nth);
}

void load_put_u16(t3dsw_bytes &bytes, size_t at, uint16_t v)
{
    // Little-endian, overwriting bytes already in place.
    bytes[at] = (uint8_t)v;
    bytes[at + 1] = (uint8_t)(v >> 8);
}

void load_put_u32(t3dsw_bytes &bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = (uint8_t)(v >> (8 * i));
}
