// Test helper: a pipe on standard input with bytes queued, the old input put back after.
#pragma once
#include <string>
#include <unistd.h>

struct display_stdin {
    int saved = -1;
    int write_end = -1;

    // With keep_open the writer stays open, so an empty pipe means "no key yet" rather than
    // end of input.
    display_stdin(const std::string &bytes, bool keep_open)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        saved = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        ssize_t queued = write(fds[1], bytes.data(), bytes.size());
        (void)queued;
        if (keep_open)
            write_end = fds[1];
        else
            close(fds[1]);
    }

    // What is still queued, read without waiting.
    std::string rest()
    {
        if (write_end >= 0) {
            close(write_end);
            write_end = -1;
        }
        std::string got;
        char c;
        while (read(0, &c, 1) == 1)
            got += c;
        return got;
    }

    ~display_stdin()
    {
        if (write_end >= 0)
            close(write_end);
        if (saved >= 0) {
            dup2(saved, 0);
            close(saved);
        }
    }
};
