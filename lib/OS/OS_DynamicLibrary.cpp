#include "OS_DynamicLibrary.h"

#include <dlfcn.h>

bool
OS_DynamicLibrary::open(const char *path)
{
    if (!path)
        path = "";
    dlerror();
    void *handle = dlopen(path, RTLD_NOW);
    if (!handle)
    {
        const char *why = dlerror();
        if (why)
            myError = why;
        else
        {
            myError = "Unknown dlopen error, file '";
            myError.append(path);
            myError.append("' suspected not a valid shared object file");
        }
        return false;
    }
    myHandle = handle;
    myPath = path;
    return true;
}

bool
OS_DynamicLibrary::close()
{
    if (!myHandle)
        return true;
    dlerror();
    if (dlclose(myHandle) != 0)
    {
        const char *why = dlerror();
        myError = why ? why : "Unknown dlclose error";
        return false;
    }
    myHandle = nullptr;
    return true;
}

void *
OS_DynamicLibrary::findSymbol(const char *name)
{
    // dlsym with a null handle would search the whole process instead.
    if (!myHandle || !name)
    {
        myError = "No shared object open";
        return nullptr;
    }
    dlerror();
    void *address = dlsym(myHandle, name);
    if (!address)
    {
        const char *why = dlerror();
        if (why)
            myError = why;
    }
    return address;
}
