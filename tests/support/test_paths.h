#pragma once

// Paths of the build's programs and of the checkout, named by the test's
// environment (tests/CMakeLists.txt), so that no compiled object holds them.

#include <cstdlib>
#include <stdexcept>
#include <string>

// The path an environment variable names; throws, failing the test that asks,
// when ctest did not set it.
inline std::string TestPath(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value)
        throw std::runtime_error(std::string(variable) + " is not set: run the test program through ctest");
    return value;
}
