/*
 * Turns a stored run-time type name into readable text; the demangler's buffer comes from malloc,
 * so it is copied into the string before being freed.
 */
#include "UT_ClassName.h"

#include <cstdlib>
#include <cxxabi.h>

std::string
UTreadableTypeName(const char *storedName)
{
    if (!storedName)
        return "NULL CLASS";
    int status = 0;
    char *demangled = abi::__cxa_demangle(storedName, nullptr, nullptr, &status);
    std::string name;
    if (status == 0 && demangled)
        name = demangled;
    else
    {
        while (*storedName >= '0' && *storedName <= '9')
            ++storedName;
        name = storedName;
    }
    std::free(demangled);
    return name;
}
