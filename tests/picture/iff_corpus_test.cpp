// Replays the decoder's fuzz corpus and the built-in pictures through the fuzz path.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "fuzz/iff/iff_fuzz_one.h"
#include "picture/iff.h"

namespace {

// The file is read one byte at a time. A file that cannot be opened yields an empty vector, which
// is still run through the fuzz path.
std::vector<uint8_t> read_file(const std::string &path)
{
    std::vector<uint8_t> b;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return b;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

TEST(IffCorpus, EveryInputRunsThroughTheFuzzPath)
{
    DIR *d = opendir(VORTA_IFF_CORPUS);
    ASSERT_TRUE(d) << "no corpus folder";
    int n = 0;
    while (dirent *e = readdir(d)) {
        // This skips ".", ".." and hidden entries.
        if (e->d_name[0] == '.')
            continue;
        std::vector<uint8_t> b = read_file(std::string(VORTA_IFF_CORPUS) + "/" + e->d_name);
        iff_fuzz_one(b.data(), b.size());
        n++;
    }
    closedir(d);
    EXPECT_GT(n, 0);
    // The built-in pictures must decode fully, not merely survive, so the status text is checked
    // as well.
    for (const asset_ref *pic : {&pic_opening, &pic_wipe6, &pic_fire_blob}) {
        iff_fuzz_one(pic->data, pic->size);
        EXPECT_STREQ(iff_message, "Picture loaded ok.");
    }
}

} // namespace
