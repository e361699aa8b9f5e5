#ifndef Unix_TempNames_h
#define Unix_TempNames_h

#include <string>

// The names the file manager reserves beside a file it is about to
// replace: "tmp.<unique>.<pid>@<host>.<file>", where <unique> are six
// letters or digits, <pid> the reserving process and <host> four letters
// or digits made from the machine's name. The device's own temporary of
// such a name (".<name>.<unique>") carries the same owner.
//
// A process killed while it wrote a frame leaves these names behind. The
// first reservation of a process in a folder removes every such file of
// this machine whose process is gone and that belongs to the user; a file
// of a live process, of another machine sharing the folder, or of any
// other form is kept.
class Unix_TempNames
{
public:
    // The reserved name (without folder) for a file name.
    static std::string reservedName(const std::string &file);
    // Once per folder and process: removes the leftovers of dead processes
    // from the folder (an expanded path; empty for the current folder).
    static void removeDeadLeftovers(const std::string &folder);
    // The reserving process of a name of either form, or 0 when the name is
    // not one of this machine's reserved names.
    static long ownerOf(const std::string &name);
    // The file a reserved name of this process stands in for, in the same
    // folder ("out/tmp.<unique>.<pid>@<host>.f.tif" gives "out/f.tif"), so
    // that a message about the reserved file names the file the user asked
    // for; any other path as it is.
    static std::string targetOf(const std::string &path);
};

#endif
