// Entry of the demo: start-up, then the show.
#include "runtime/demo.h"

int main()
{
    demo_startup();
    demo_timeline();
}
