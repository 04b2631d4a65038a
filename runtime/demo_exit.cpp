// The process exit of the program.
#include <cstdio>
#include <cstdlib>

#include "runtime/demo.h"

void demo_exit(int32_t status)
{
    std::fflush(stdout);
    std::exit(status);
}
