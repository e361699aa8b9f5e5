#ifndef UT_ClassName_h
#define UT_ClassName_h

#include <string>
#include <typeinfo>

// The readable name of a run-time type name: the demangled name where the
// run-time library can give one ("IM_Add", "(anonymous namespace)::Probe"),
// else the stored name without its leading length digits.
std::string UTreadableTypeName(const char *storedName);

// The name of an object's class from its run-time type, for internal-error
// reports: an IM_Add gives "IM_Add"; a null object "NULL CLASS".
template <typename T>
std::string
className(const T *object)
{
    if (!object)
        return "NULL CLASS";
    return UTreadableTypeName(typeid(*object).name());
}

#endif
