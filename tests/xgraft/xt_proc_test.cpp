// The private Xvfb helper when the server does not come: the reason names how the server ended
// and what it printed, so that a failed start of an X11 test says why.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/xgraft/xt_proc.h"

namespace {

struct no_server_case {
    const char *name;
    const char *script; // the Xvfb found first on PATH; nullptr: none there
    bool keep_path;     // the rest of PATH stays searchable
    std::vector<std::string> reason_parts;
};

std::ostream &operator<<(std::ostream &os, const no_server_case &c)
{
    return os << c.name;
}

class XvfbNotComing : public ::testing::TestWithParam<no_server_case> {
protected:
    std::string dir, old_path;

    void SetUp() override
    {
        dir = xt_tempdir();
        old_path = std::getenv("PATH");
    }
    void TearDown() override
    {
        setenv("PATH", old_path.c_str(), 1);
        xt_rmdir(dir);
    }
};

TEST_P(XvfbNotComing, ReasonSaysHowItEndedAndWhatItPrinted)
{
    const no_server_case &c = GetParam();
    if (c.script)
        xt_write_file(dir + "/Xvfb", c.script, 0755);
    setenv("PATH", c.keep_path ? (dir + ":" + old_path).c_str() : dir.c_str(), 1);
    xt_xvfb server = xt_xvfb_start(24);
    xt_xvfb_stop(server);
    EXPECT_EQ(server.display, "");
    for (const std::string &part : c.reason_parts)
        EXPECT_NE(server.why.find(part), std::string::npos) << "no \"" << part << "\" in: " << server.why;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, XvfbNotComing,
    ::testing::Values(
        no_server_case{"prints_and_ends",
                       "#!/bin/sh\necho 'Fatal server error:' >&2\necho '(EE) no screens found' >&2\nexit 1\n", true,
                       {"Xvfb ended with status 1", "it printed:\nFatal server error:\n(EE) no screens found\n"}},
        no_server_case{"silent_end", "#!/bin/sh\nexit 3\n", true, {"Xvfb ended with status 3", "it printed nothing"}},
        no_server_case{"not_installed", nullptr, false,
                       {"Xvfb ended with status 127", "cannot run Xvfb: No such file or directory"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
