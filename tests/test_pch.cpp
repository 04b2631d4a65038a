// The object that carries the precompiled GoogleTest header for the test programs.
#include <gtest/gtest.h>
