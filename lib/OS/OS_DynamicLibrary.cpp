#include "OS_DynamicLibrary.h"

#include "OS_SharedObjectFile.h"

#include <cstring>
#include <dlfcn.h>

bool
OS_DynamicLibrary::open(const char *path)
{
    if (!path)
        path = "";
    // A file named by its path is looked at first: the loader would map a
    // file cut short as if it were whole, and die on touching the missing
    // part. A bare name is the loader's to search for.
    OS_SharedObjectFile file;
    const bool named = std::strchr(path, '/') != nullptr;
    if (named && !file.check(path))
    {
        myError = file.getReason();
        return false;
    }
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
    // The check and the load each open the path: a file replaced or
    // written to in between may not be the one that was checked, and what
    // was loaded is let go again.
    if (named && !file.isUnchanged())
    {
        dlclose(handle);
        myError = "it changed while it was being loaded (is a copy of it still being written?)";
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
