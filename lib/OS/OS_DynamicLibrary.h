#ifndef OS_DynamicLibrary_h
#define OS_DynamicLibrary_h

#include "UT_CharString.h"

// A shared object opened at run time (plug-ins are loaded through this).
// Every symbol is resolved when the object is opened. The destructor does
// not close the object: it stays loaded unless close() was called.
class OS_DynamicLibrary
{
public:
    OS_DynamicLibrary() = default;
    OS_DynamicLibrary(const OS_DynamicLibrary &) = delete;
    OS_DynamicLibrary &operator=(const OS_DynamicLibrary &) = delete;

    // True when a handle was obtained; otherwise the error text says why.
    // A path (a name holding '/') is checked before the loader maps it
    // (OS_SharedObjectFile) and refused, with the check's reason as the
    // error, when it would not load whole.
    bool open(const char *path);
    // True when nothing is open or the object was closed.
    bool close();
    // The symbol's address, or null with the system's text as error.
    void *findSymbol(const char *name);

    const char *getError() const { return myError.isEmpty() ? nullptr : myError.buffer(); }
    const char *getPath() const { return myPath.buffer(); }
    bool isOpen() const { return myHandle != nullptr; }

    // The file extension of shared objects on this platform.
    static const char *getExtension() { return "so"; }

private:
    void *myHandle = nullptr;
    UT_CharString myPath;
    UT_CharString myError;
};

#endif
