// The shared link layout: the code and data that vorta and Xvorta share lie at the same
// addresses in both programs, and the shared data are the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <map>
#include <string>

#include "tests/xgraft/xt_proc.h"

namespace {

struct section {
    uint64_t addr, offset, size;
    uint32_t type;
};

// Section headers of a 64-bit ELF file by name; empty when the bytes are not one.
std::map<std::string, section> sections(const std::string &f)
{
    std::map<std::string, section> out;
    Elf64_Ehdr eh;
    if (f.size() < sizeof eh)
        return out;
    std::memcpy(&eh, f.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) || eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shstrndx >= eh.e_shnum ||
        eh.e_shoff + (uint64_t)eh.e_shnum * sizeof(Elf64_Shdr) > f.size())
        return out;
    auto shdr = [&](int i) {
        Elf64_Shdr s;
        std::memcpy(&s, f.data() + eh.e_shoff + (uint64_t)i * sizeof s, sizeof s);
        return s;
    };
    Elf64_Shdr names = shdr(eh.e_shstrndx);
    for (int i = 0; i < eh.e_shnum; i++) {
        Elf64_Shdr s = shdr(i);
        if (names.sh_offset + s.sh_name < f.size())
            out[f.c_str() + names.sh_offset + s.sh_name] = {s.sh_addr, s.sh_offset, s.sh_size, s.sh_type};
    }
    return out;
}

TEST(SharedLayout, SharedSectionsKeepTheirPlaces)
{
    if (XT_SANITIZED)
        GTEST_SKIP() << "sanitizer builds keep the default layout";
    std::string a = xt_read_file(XT_VORTA), b = xt_read_file(XT_XVORTA);
    auto sa = sections(a), sb = sections(b);
    ASSERT_FALSE(sa.empty());
    ASSERT_FALSE(sb.empty());
    for (const char *name : {".text", ".rodata", ".data.rel.ro", ".data", ".bss"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sa.count(name) && sb.count(name));
        EXPECT_EQ(sa[name].addr, sb[name].addr);
        EXPECT_EQ(sa[name].size, sb[name].size);
    }
    // Data without code addresses in it is the very same bytes.
    for (const char *name : {".rodata", ".data"}) {
        SCOPED_TRACE(name);
        const section &x = sa[name], &y = sb[name];
        EXPECT_TRUE(a.compare(x.offset, x.size, b, y.offset, y.size) == 0);
    }
}

TEST(SharedLayout, ProgramsCarryNoSymbolTable)
{
    for (const char *program : {XT_VORTA, XT_XVORTA}) {
        SCOPED_TRACE(program);
        auto s = sections(xt_read_file(program));
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.count(".symtab"), 0u);
    }
}

} // namespace
