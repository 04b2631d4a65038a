// A folder of its own under the system's temporary folder, removed at the end of the test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

struct temp_root {
    std::filesystem::path path;
    temp_root()
    {
        std::string t = (std::filesystem::temp_directory_path() / "tool_test_XXXXXX").string();
        EXPECT_NE(mkdtemp(t.data()), nullptr);
        path = t;
    }
    ~temp_root() { std::filesystem::remove_all(path); }
};
