// Every built-in picture opens in netpbm's ilbmtoppm with the same colours as our decode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "asset_table.h"
#include "picture/iff.h"
#include "picture/pal.h"

namespace {

// Reads a binary PPM (P6, maxval 255) from a pipe.
bool read_ppm(FILE *f, int *w, int *h, std::vector<uint8_t> *rgb)
{
    // maxval must be 255 so that each sample is one byte. fgetc then takes the single whitespace
    // byte that ends the header, so the fread starts at the first pixel.
    int maxval = 0;
    if (std::fscanf(f, "P6 %d %d %d", w, h, &maxval) != 3 || maxval != 255 || std::fgetc(f) == EOF)
        return false;
    // Three bytes per pixel, row after row. The result is false when the pipe ends before w * h
    // pixels have arrived.
    rgb->resize((size_t)*w * *h * 3);
    return std::fread(rgb->data(), 1, rgb->size(), f) == rgb->size();
}

TEST(ThirdPartyReader, IlbmtoppmShowsWhatWeDecode)
{
    if (std::system("command -v ilbmtoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "netpbm's ilbmtoppm is not installed";
    char path[] = "/tmp/vorta_pic_XXXXXX";
    // mkstemp makes the file under a unique name. The descriptor is closed at once because each
    // picture is written by path with fopen, and ilbmtoppm reads it by path.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const picture_info &s : picture_table) {
        SCOPED_TRACE(s.name);
        FILE *out = std::fopen(path, "wb");
        ASSERT_TRUE(out);
        ASSERT_EQ(std::fwrite(s.pic->data, 1, s.pic->size, out), s.pic->size);
        std::fclose(out);

        FILE *p = popen(("ilbmtoppm " + std::string(path) + " 2>/dev/null").c_str(), "r");
        ASSERT_TRUE(p);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        bool ok = read_ppm(p, &w, &h, &rgb);
        // The pipe is closed before the read result is asserted, so a failed read does not leave
        // popen's stream open.
        EXPECT_EQ(pclose(p), 0);
        ASSERT_TRUE(ok);
        ASSERT_EQ(w, s.w);
        ASSERT_EQ(h, s.h);

        std::vector<uint8_t> pix((size_t)s.w * s.h), palette(768);
        ASSERT_EQ(iff_decode(*s.pic, pix.data(), palette.data()), -1);
        std::vector<uint32_t> ours(pix.size());
        pal_convert(pix.data(), palette.data(), ours.data(), (uint32_t)pix.size());
        for (size_t i = 0; i < pix.size(); i++) {
            // The PPM triplet is packed as R << 16 | G << 8 | B, the word that pal_convert's
            // output must match.
            uint32_t theirs = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
            ASSERT_EQ(theirs, ours[i]) << "pixel " << i;
        }
    }
    std::remove(path);
}

} // namespace
