// The third-party reader of the mesh tests: the assimp command dumps a 3DS file as XML, and
// the meshes are read back from the dump with their names, vertex and face counts.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct third_party_mesh {
    std::string name;
    int nverts = -1;
    int nfaces = -1;
};

inline bool assimp_installed()
{
    return std::system("command -v assimp > /dev/null 2>&1") == 0;
}

// Value of the attribute num="..." at or after from.
inline int assimp_num_after(const std::string &xml, size_t from)
{
    size_t at = xml.find("num=\"", from);
    return at == std::string::npos ? -1 : std::atoi(xml.c_str() + at + 5);
}

// Meshes of an assimp XML dump in mesh order, named after the node that refers to each.
inline std::vector<third_party_mesh> assimp_parse_dump(const std::string &xml)
{
    std::vector<third_party_mesh> meshes;
    for (size_t at = xml.find("<Mesh "); at != std::string::npos; at = xml.find("<Mesh ", at + 1)) {
        third_party_mesh m;
        m.nfaces = assimp_num_after(xml, xml.find("<FaceList", at));
        m.nverts = assimp_num_after(xml, xml.find("<Positions", at));
        meshes.push_back(m);
    }
    for (size_t at = xml.find("<Node name=\""); at != std::string::npos;
         at = xml.find("<Node name=\"", at + 1)) {
        size_t name_at = at + 12;
        std::string name = xml.substr(name_at, xml.find('"', name_at) - name_at);
        size_t refs = xml.find("<MeshRefs", at);
        if (refs == std::string::npos || refs > xml.find("</Node>", at))
            continue;
        size_t index = (size_t)std::atoi(xml.c_str() + xml.find('>', refs) + 1);
        if (index < meshes.size())
            meshes[index].name = name;
    }
    return meshes;
}

// Dumps the 3DS bytes through assimp in a private temporary folder and reads the meshes back.
// -jiv joins the per-corner vertices back into the file's vertex list. False when assimp
// fails.
inline bool assimp_read_meshes(const uint8_t *data, size_t size, std::vector<third_party_mesh> *out)
{
    char dir[] = "/tmp/vorta_assimp_XXXXXX";
    if (!mkdtemp(dir))
        return false;
    std::string in = std::string(dir) + "/m.3ds", xml_path = std::string(dir) + "/m.xml";
    std::ofstream(in, std::ios::binary).write((const char *)data, (std::streamsize)size);
    bool ok = std::system(("assimp dump '" + in + "' '" + xml_path + "' -jiv > /dev/null 2>&1").c_str()) == 0;
    if (ok) {
        std::stringstream xml;
        xml << std::ifstream(xml_path).rdbuf();
        *out = assimp_parse_dump(xml.str());
    }
    std::remove(in.c_str());
    std::remove(xml_path.c_str());
    rmdir(dir);
    return ok;
}
