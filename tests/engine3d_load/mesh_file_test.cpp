// Mesh stream and multi-object files, the format dispatcher and the file camera reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/mesh_file.h"
#include "engine3d/t3ds.h"
#include "tests/engine3d_load/load_fixture.h"

namespace {

using bytes = std::vector<uint8_t>;

// Appends v's low byte then its high byte, so -1 becomes FF FF and 300 becomes 2C 01.
void put16(bytes &b, int32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void put32(bytes &b, int32_t v)
{
    // Low half first, then high half, so the 32-bit value is little-endian: 46341 gives 05 B5 00
    // 00.
    put16(b, v & 0xFFFF);
    put16(b, (int32_t)((uint32_t)v >> 16));
}

// Mesh stream of 3 vertices and the faces given; mapping bytes when uv is set.
bytes stream_file(std::vector<int32_t> faces, bool uv, int32_t nfaces_word = -1)
{
    // Layout: vertex count, face count, nine vertex words, three words per face, then one byte per
    // mapping coordinate; with faces {0, 1, 2} that is 4 + 18 + 6 = 28 bytes, or 34 with mapping.
    bytes b;
    put16(b, 3);
    // A non-negative nfaces_word overrides the count taken from faces.
    put16(b, nfaces_word >= 0 ? nfaces_word : (int32_t)faces.size() / 3);
    for (int32_t v : {-5, 6, 7, 100, -200, 300, 0, 1, 2})
        put16(b, v);
    for (int32_t c : faces)
        put16(b, c);
    if (uv)
        for (uint8_t m : {0, 255, 128, 1, 2, 3})
            b.push_back(m);
    return b;
}

object3d *load_stream(const bytes &b)
{
    // Every call reuses mesh.bin, replacing the file of the previous call.
    std::string path = load_temp_path("mesh.bin");
    load_write_file(path, b);
    return obj_load_stream_file(path.c_str());
}

TEST(MeshStream, FileWithAndWithoutMapping)
{
    object3d *o = load_stream(stream_file({0, 1, 2}, false));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->nverts, 3);
    EXPECT_EQ(o->nfaces, 1);
    EXPECT_EQ(o->uv, nullptr);
    const int32_t verts[9] = {-5, 6, 7, 100, -200, 300, 0, 1, 2};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(o->verts[i], verts[i]) << i;
    // (0, 1, 2) -> (0, 1, 2, -1) -> (2, 1, 0, -1) after obj_finish.
    EXPECT_EQ(o->faces[0], 2);
    EXPECT_EQ(o->faces[1], 1);
    EXPECT_EQ(o->faces[2], 0);
    EXPECT_EQ(o->faces[3], -1);
    obj_free(o);

    o = load_stream(stream_file({0, 1, 2}, true));
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->uv, nullptr);
    // Each byte times 256: 255 gives 65280, 128 gives 32768.
    const int32_t uv[6] = {0, 65280, 32768, 256, 512, 768}; // whole texels x 256
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(o->uv[i], uv[i]) << i;
    obj_free(o);
}

TEST(MeshStream, SizeMustMatchTheCountsExactly)
{
    // 2 vertices and 1 face: 22 bytes plain, 26 with mapping, anything else refused.
    bytes b;
    put16(b, 2);
    put16(b, 1);
    // The six vertex words are 0 to 5, and the corners (i - 6) % 2 give 0, 1, 0, all below the
    // vertex count of 2.
    for (int i = 0; i < 9; i++)
        put16(b, i < 6 ? i : (i - 6) % 2);
    ASSERT_EQ(b.size(), 22u);
    struct size_case {
        size_t size;
        bool loads;
    };
    for (size_case c : {size_case{22, true}, size_case{23, false}, size_case{26, true},
                        size_case{21, false}, size_case{27, false}, size_case{3, false}}) {
        bytes f = b;
        // resize pads with 9s or cuts the file, so each size tests one length against the 22 and
        // 26 that the counts allow.
        f.resize(c.size, 9);
        object3d *o = load_stream(f);
        EXPECT_EQ(o != nullptr, c.loads) << c.size;
        obj_free(o);
    }
}

TEST(MeshStream, RefusesBadFacesAndCounts)
{
    struct refuse_case {
        const char *what;
        bytes file;
    };
    bytes negative_count;
    put16(negative_count, -1);
    put16(negative_count, 0);
    // The first case's corner 3 equals the vertex count of 3; the last file holds only the two
    // count words, with -1 vertices.
    const refuse_case cases[] = {
        {"corner at the vertex count", stream_file({0, 1, 3}, false)},
        {"negative corner", stream_file({0, -1, 2}, false)},
        {"negative vertex count", negative_count},
    };
    for (const refuse_case &c : cases)
        EXPECT_EQ(load_stream(c.file), nullptr) << c.what;
    EXPECT_EQ(obj_load_stream_file("/nonexistent/mesh.bin"), nullptr);
}

TEST(MeshStream, MoreThan30000FacesGiveNullEvenWithAnObject)
{
    // Two count words as host 16-bit values: 3 vertices and 30001 faces; the refusal holds with
    // and without a supplied object.
    std::vector<int16_t> words = {3, 30001};
    object3d *o = obj_alloc(3, 1, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(obj_from_stream((const uint8_t *)words.data(), o, 0), nullptr);
    obj_free(o);
    EXPECT_EQ(obj_from_stream((const uint8_t *)words.data(), nullptr, 0), nullptr);
}

TEST(MeshStream, InMemoryWordsIntoAGivenObject)
{
    // 3 vertices, 1 face, coordinates 1 to 9, corners (2, 0, 1); the load fills the object passed
    // in and turns the face into (1, 0, 2), which the checks of faces[0] and faces[2] confirm.
    const int16_t words[] = {3, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 0, 1};
    object3d *o = obj_alloc(3, 1, 0);
    ASSERT_EQ(obj_from_stream((const uint8_t *)words, o, 0), o);
    EXPECT_EQ(o->verts[8], 9);
    EXPECT_EQ(o->faces[0], 1);
    EXPECT_EQ(o->faces[2], 2);
    obj_free(o);
}

// One multi-object entry.
struct multi_obj {
    int32_t index;
    const char *name;
    int32_t flags;
    std::vector<int32_t> verts;   // triples
    std::vector<int32_t> u, v;    // mapping (flag 2)
    std::vector<int32_t> normals; // scale then triples (flag 4)
    std::vector<int32_t> faces;   // quadruples
};

// Layout: object count, then per object its index, 10 name bytes, flags, vertex and face counts,
// 32-bit vertex values, all u words, all v words, normal words and four words per face; the counts
// come from verts.size() / 3 and faces.size() / 4.
bytes multi_file(const std::vector<multi_obj> &objs)
{
    bytes b;
    put16(b, (int32_t)objs.size());
    for (const multi_obj &o : objs) {
        put16(b, o.index);
        char name[10] = {};
        // Names are zero-padded and cut to 10 bytes, so a 10-character name like Quadrangle
        // carries no NUL.
        std::memcpy(name, o.name, std::strlen(o.name) < sizeof name ? std::strlen(o.name) : sizeof name);
        b.insert(b.end(), name, name + 10);
        put16(b, o.flags);
        put16(b, (int32_t)o.verts.size() / 3);
        put16(b, (int32_t)o.faces.size() / 4);
        for (int32_t v : o.verts)
            put32(b, v);
        for (int32_t x : o.u)
            put16(b, x);
        for (int32_t x : o.v)
            put16(b, x);
        for (int32_t x : o.normals)
            put16(b, x);
        for (int32_t f : o.faces)
            put16(b, f);
    }
    return b;
}

const std::vector<int32_t> quad_verts = {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0};

multi_obj multi_quad(int32_t index)
{
    // Flag 1 with the square's vertices and two faces of four words each.
    return {index, "Quadrangle", 1, quad_verts, {}, {}, {}, {0, 1, 2, 3, 0, 2, 3, 3}};
}

int32_t load_multi(const bytes &b, scene *s)
{
    std::string path = load_temp_path("multi.bin");
    load_write_file(path, b);
    return scene_load_multi_file(path.c_str(), s);
}

TEST(MeshMulti, ObjectsWithTrianglesQuadsMappingAndNormals)
{
    // Flags 8, 2 and 4 ask for mapping and normals; the normals list is a scale of 100 then four
    // triples, one per vertex, and {0, 1, 2, 2} is one triangle.
    multi_obj mapped = {1, "Mapped", 8 | 2 | 4, quad_verts, {1, 2, 3, 4}, {-1, 0, 5, 6},
                        {100, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 100}, {0, 1, 2, 2}};
    load_scene ls;
    ASSERT_EQ(load_multi(multi_file({multi_quad(0), mapped}), &ls.s), 0);
    std::vector<object3d *> objs = ls.objects();
    ASSERT_EQ(objs.size(), 2u);

    object3d *q = objs[0];
    // Ten name bytes without a NUL keep their first nine.
    EXPECT_EQ(std::string(q->name, 10), std::string("Quadrangl\0", 10));
    EXPECT_EQ(q->nfaces, 2);
    // (0, 1, 2, 3) is a quadrilateral, (0, 2, 3, 3) a triangle; a and c swapped.
    const int32_t faces[8] = {2, 1, 0, 3, 3, 2, 0, -1};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(q->faces[i], faces[i]) << i;
    EXPECT_EQ(q->uv, nullptr);
    EXPECT_EQ(q->verts[3], 100);

    object3d *m = objs[1];
    EXPECT_STREQ(m->name, "Mapped");
    ASSERT_NE(m->uv, nullptr);
    // All u values first, then all v values, whole texels x 256.
    const int32_t uv[8] = {256, -256, 512, 0, 768, 1280, 1024, 1536};
    // u 1 and v -1 become the first pair, 256 and -256.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(m->uv[i], uv[i]) << i;
    // Normals read from the file are replaced by those made from the faces.
    ASSERT_NE(m->normals, nullptr);
    ASSERT_NE(m->rot_normals, nullptr);
    // The triangle lies in the z = 0 plane, so the made normal has no x or y part.
    EXPECT_EQ(m->normals[0], 0);
    EXPECT_EQ(m->normals[1], 0);
    EXPECT_NE(m->normals[2], 0);
}

TEST(MeshMulti, FailuresKeepEarlierObjects)
{
    multi_obj flagless = multi_quad(1);
    flagless.flags = 2 | 4;
    multi_obj bad_corner = multi_quad(1);
    bad_corner.faces = {0, 1, 2, 4};
    struct multi_case {
        const char *what;
        bytes file;
        int32_t result;
        int32_t objects;
    };
    // far_out's second vertex becomes (100, 46341, 0); 46341 squared alone is 2,147,488,281, past
    // 2^31 = 2,147,483,648.
    multi_obj far_out = multi_quad(1);
    far_out.verts[4] = 46341; // x^2 + y^2 + z^2 reaches 2^31
    bytes short_file = multi_file({multi_quad(0), multi_quad(1)});
    // Dropping the last byte cuts the high byte of the second object's last face word.
    short_file.pop_back();
    // Each failing case returns 1 and keeps the first object; a count of zero is a valid empty
    // file, while a file too short for the count word fails.
    const multi_case cases[] = {
        {"second object carries index 0", multi_file({multi_quad(0), multi_quad(0)}), 1, 1},
        {"flags with neither 1 nor 8", multi_file({multi_quad(0), flagless}), 1, 1},
        {"fourth corner at the vertex count", multi_file({multi_quad(0), bad_corner}), 1, 1},
        {"file ends inside the second object", short_file, 1, 1},
        {"vertex too far out for the engine's arithmetic", multi_file({multi_quad(0), far_out}),
         1, 1},
        {"no objects", multi_file({}), 0, 0},
        {"empty file", bytes{}, 1, 0},
    };
    for (const multi_case &c : cases) {
        // A fresh scene per case, so counts do not carry over.
        load_scene ls;
        EXPECT_EQ(load_multi(c.file, &ls.s), c.result) << c.what;
        EXPECT_EQ(ls.s.count, c.objects) << c.what;
    }
    load_scene ls;
    EXPECT_EQ(scene_load_multi_file("/nonexistent/multi.bin", &ls.s), 1);
}

TEST(MeshDispatch, EachFormatLoadsThroughTheDispatcher)
{
    struct dispatch_case {
        const char *what;
        bytes file;
        int32_t result;
        int32_t objects;
    };
    const dispatch_case cases[] = {
        {"mesh stream", stream_file({0, 1, 2}, true), 0, 1},
        {"3DS", load_sample_file(), 0, 2},
        {"multi-object", multi_file({multi_quad(0), multi_quad(1)}), 0, 2},
        {"none of them", bytes{'j', 'u', 'n', 'k', '!'}, 1, 0},
    };
    for (const dispatch_case &c : cases) {
        // Every case uses the same name, any.bin, so the dispatcher has only the content to tell
        // the formats apart.
        std::string path = load_temp_path("any.bin");
        load_write_file(path, c.file);
        load_scene ls;
        EXPECT_EQ(scene_load_file(path.c_str(), &ls.s), c.result) << c.what;
        EXPECT_EQ(ls.s.count, c.objects) << c.what;
    }
}

TEST(T3dsSceneCamera, ReadsTheNthCameraObject)
{
    std::string path = load_temp_path("camera.3ds");
    load_write_file(path, load_sample_file());
    // The value before the loads; failing loads must bring scene_live_count back to it, so any
    // record they create is released.
    int32_t live = scene_live_count;
    scene s;
    // Camera numbers count from 1: 1 reads the only camera, while 0 and 2 are refused below.
    ASSERT_EQ(t3ds_load_scene_camera_file(path.c_str(), 1, &s), 0);
    EXPECT_STREQ(s.cam_name, "Camera01");
    // The writer's (1, 2, 3) and (4, 5, 6) come back times 10.
    const int32_t pos[3] = {10, 20, 30}, target[3] = {40, 50, 60};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(s.cam_pos[k], pos[k]);
        EXPECT_EQ(s.cam_target[k], target[k]);
    }
    EXPECT_EQ(s.cam_angle[2], 81); // 0.5 radians x 512 / pi
    EXPECT_EQ(s.cam_mode, 0);
    EXPECT_EQ(s.cam_focal, 256);
    scene_free(&s);

    // One camera only: the second is refused and the scene record released.
    EXPECT_EQ(t3ds_load_scene_camera_file(path.c_str(), 2, &s), 1);
    EXPECT_EQ(scene_live_count, live);
    EXPECT_EQ(t3ds_load_scene_camera_file(path.c_str(), 0, &s), 1);
    EXPECT_EQ(t3ds_load_scene_camera_file("/nonexistent/cam.3ds", 1, &s), 1);
    EXPECT_EQ(scene_live_count, live);
}

} // namespace
