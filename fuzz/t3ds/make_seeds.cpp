// Writes the seed corpora of the three fuzz targets into the folder given: 3DS files from our
// writer, mesh streams and multi-object files.
// Usage: make_seeds DIR   (writes DIR/t3ds, DIR/mesh_stream and DIR/mesh_multi, making them)
// Exit status: 0 when every seed was written; 1, with the file and the reason on standard
// error, when a folder cannot be made or a file cannot be written; 2 for a wrong command line.
// A failed run leaves no seed and no folder of its own, and the seeds it would replace as they
// were.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "tools/filewrite/file_write.h"
#include "tools/t3dswriter/t3dsw.h"

static file_run seed_run;        // the folders and seeds of this run
static std::string seed_failed;  // the first seed that could not be written...
static int seed_errno;           // ...and why

// After a seed has failed, the others are not written.
static void seed_write(const std::string &path, const std::vector<uint8_t> &bytes)
{
    if (!seed_failed.empty() || file_run_write_aside(seed_run, path, bytes.data(), bytes.size()))
        return;
    seed_errno = errno;
    seed_failed = path;
}

static bool seed_make_folders(const std::string &dir)
{
    for (const char *sub : {"t3ds", "mesh_stream", "mesh_multi"}) {
        std::string path = dir + "/" + sub;
        if (std::error_code ec = file_run_make_dirs(seed_run, path)) {
            file_run_undo(seed_run);
            std::fprintf(stderr, "make_seeds: cannot make %s: %s\n", path.c_str(), ec.message().c_str());
            return false;
        }
    }
    return true;
}

static void seed_le(std::vector<uint8_t> &b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++)
        b.push_back((uint8_t)(v >> (8 * i)));
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!seed_make_folders(dir))
        return 1;
    const float v[12] = {-1.25f, 0, 0, 1.25f, 0, 0, 0, 2.5f, 0, 0, 0, 3};
    const uint16_t f[12] = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    const float uv[8] = {0, 0, 0.5f, 0, 1, 0.5f, 0.25f, 1};
    const t3dsw_mesh meshes[2] = {{"PyramidTen", 4, v, 4, f, 7, uv},
                                  {"Tri", 3, v, 1, f, 0, nullptr}};
    const t3dsw_key pos[3] = {{0, {1, 2, 3}}, {10, {4, 5, 6}}, {20, {1, 2, 3}}};
    const t3dsw_key roll[2] = {{0, {0}}, {20, {1}}};
    const t3dsw_path path = {"Camera01", pos, 3, roll, 2, pos, 3};

    t3dsw_bytes with_path = t3dsw_file(meshes, 2, &path, 0, 20);
    seed_write(dir + "/t3ds/path.3ds", with_path);
    seed_write(dir + "/t3ds/meshes.3ds", t3dsw_file(meshes, 2, nullptr, 0, 0));
    // Editor objects of every kind, the camera the file camera reader looks for.
    t3dsw_bytes objects;
    size_t main = t3dsw_open(objects, 0x4D4D);
    size_t ed = t3dsw_open(objects, 0x3D3D);
    t3dsw_material(objects, "Matte", 1, 2, 3);
    t3dsw_light_object(objects, "Light01", 1, 2, 3);
    const float cp[3] = {1, 2, 3}, ct[3] = {4, 5, 6};
    t3dsw_camera_object(objects, "Camera01", cp, ct, 0.5f, 50);
    t3dsw_mesh_object(objects, meshes[1]);
    t3dsw_close(objects, ed);
    t3dsw_keyframer(objects, 0, 20, &path, meshes + 1, 1);
    t3dsw_close(objects, main);
    seed_write(dir + "/t3ds/objects.3ds", objects);

    // Mesh streams: 3 vertices and 1 face, without and with mapping.
    std::vector<uint8_t> stream;
    seed_le(stream, 3, 2);
    seed_le(stream, 1, 2);
    for (int w : {-5, 6, 7, 100, -200, 300, 0, 1, 2, 0, 1, 2})
        seed_le(stream, (uint32_t)w, 2);
    seed_write(dir + "/mesh_stream/plain.bin", stream);
    for (int m : {0, 255, 128, 1, 2, 3})
        stream.push_back((uint8_t)m);
    seed_write(dir + "/mesh_stream/mapped.bin", stream);

    // Multi-object file: a quadrilateral, then a mapped triangle with normals.
    std::vector<uint8_t> multi;
    seed_le(multi, 2, 2);
    for (int obj = 0; obj < 2; obj++) {
        seed_le(multi, (uint32_t)obj, 2);
        const char name[10] = {'Q', 'u', 'a', 'd', 'r', 'a', 'n', 'g', 'l', (char)('e' + obj)};
        multi.insert(multi.end(), name, name + 10);
        seed_le(multi, obj ? 8 | 2 | 4 : 1, 2);
        seed_le(multi, 4, 2);
        seed_le(multi, 1, 2);
        for (int c : {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0})
            seed_le(multi, (uint32_t)c, 4);
        if (obj) {
            for (int t : {1, 2, 3, 4, -1, 0, 5, 6})
                seed_le(multi, (uint32_t)t, 2);
            seed_le(multi, 100, 2);
            for (int n = 0; n < 12; n++)
                seed_le(multi, n % 3 == 2 ? 100 : 0, 2);
        }
        for (int c : {0, 1, 2, obj ? 2 : 3})
            seed_le(multi, (uint32_t)c, 2);
    }
    seed_write(dir + "/mesh_multi/two.bin", multi);
    seed_write(dir + "/mesh_multi/path.3ds", with_path);
    if (seed_failed.empty() && !file_run_finish(seed_run, &seed_failed))
        seed_errno = errno;
    if (seed_failed.empty())
        return 0;
    return file_run_fail(seed_run, "make_seeds", seed_failed, seed_errno);
}
