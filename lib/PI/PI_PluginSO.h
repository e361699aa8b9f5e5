#ifndef PI_PluginSO_h
#define PI_PluginSO_h

#include "UT_CharString.h"

class OS_DynamicLibrary;

// One plug-in shared object: opened with every symbol bound at once and
// kept local to it, handed the host function table, asked to register, and
// kept loaded while registration records of it are alive (each record
// linked to it is counted). Destroying the record unloads the library.
class PI_PluginSO
{
public:
    explicit PI_PluginSO(const char *path);
    ~PI_PluginSO();

    PI_PluginSO(const PI_PluginSO &) = delete;
    PI_PluginSO &operator=(const PI_PluginSO &) = delete;

    // Opens the file and runs its entry points; false (with a printed
    // reason, see the .cpp) when the library was not kept.
    bool load();
    // Calls the plug-in's clean-up entry when it has one and closes it.
    void unload();
    bool isLoaded() const { return myLibrary != nullptr; }

    // The path exactly as it was given, and the directory holding it.
    const char *getPath() const { return myPath.buffer(); }
    const char *getDirectory() const { return myDirectory.buffer(); }

    int getLiveRecords() const { return myLiveRecords; }
    void addLiveRecord() { ++myLiveRecords; }
    void removeLiveRecord() { --myLiveRecords; }

    // What the plug-in's cpiInitFuncPtrs stored; 0 before.
    int getInterfaceVersion() const { return myVersion; }

    // The reason the last load printed for refusing the file, without its
    // final line feed; empty when it printed none.
    const char *getFailure() const { return myFailure.buffer() ? myFailure.buffer() : ""; }

private:
    void close();
    // Prints the reason and keeps it as the failure.
    void fail(const UT_CharString &reason);

    OS_DynamicLibrary *myLibrary = nullptr;
    UT_CharString myPath;
    UT_CharString myDirectory;
    int myLiveRecords = 0;
    int myVersion = 0;
    UT_CharString myFailure;
};

#endif
