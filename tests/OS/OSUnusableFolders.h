#ifndef OSUnusableFolders_h
#define OSUnusableFolders_h

// Folders a program cannot make its temporary directory in, made below a
// test's own directory: one that is not there, one that cannot be written
// to and a plain file, each with the words a program uses for it. The
// super-user writes to any folder its permissions close, so for it the
// read-only folder is made immutable instead; where the file system cannot
// do that the case is left out (and said so).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <iostream>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct OSUnusableFolder
{
    const char *what;
    std::string path;
    // As the warning ends its sentence: "... names the folder '<path>',
    // which <why>".
    const char *why;
};

class OSUnusableFolders
{
public:
    explicit OSUnusableFolders(const std::string &below)
    {
        myFolders.push_back({"a folder that does not exist", below + "/no-such-folder",
                             "does not exist"});
        const std::string readOnly = below + "/read-only";
        EXPECT_EQ(mkdir(readOnly.c_str(), 0755), 0);
        if (closeForWriting(readOnly))
            myFolders.push_back({"a read-only folder", readOnly, "cannot be written to"});
        const std::string file = below + "/plain-file";
        const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        if (fd >= 0)
            close(fd);
        myFolders.push_back({"a plain file", file, "is not a folder"});
    }
    ~OSUnusableFolders()
    {
        // The test's directory is removed afterwards: it must be writable.
        if (myImmutable.empty())
            return;
        setImmutable(myImmutable, false);
        chmod(myImmutable.c_str(), 0755);
    }
    OSUnusableFolders(const OSUnusableFolders &) = delete;
    OSUnusableFolders &operator=(const OSUnusableFolders &) = delete;

    const std::vector<OSUnusableFolder> &folders() const { return myFolders; }

private:
    bool closeForWriting(const std::string &path)
    {
        if (chmod(path.c_str(), 0555) != 0)
            return false;
        if (geteuid() != 0)
            return true;
        if (!setImmutable(path, true))
        {
            std::cout << "[ NOTE     ] the read-only folder is left out: " << path
                      << " cannot be made immutable\n";
            return false;
        }
        myImmutable = path;
        return true;
    }
    static bool setImmutable(const std::string &path, bool on)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done)
        {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    std::vector<OSUnusableFolder> myFolders;
    std::string myImmutable;
};

// The warning a program gives when the folder a variable names cannot hold
// its temporary directory and the folder used takes its place.
inline std::string
OSunusableFolderWarning(const std::string &variable, const std::string &path, const char *why,
                        const std::string &used)
{
    return "The variable " + variable + " names the folder '" + path + "', which " + why +
           ": '" + used + "' is used instead\n";
}

// The system's temporary folder, where the files go when no variable names
// a folder that can be used.
inline std::string
OSsystemTempFolder()
{
    struct stat st;
    return stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode) ? "/usr/tmp" : "/tmp";
}

#endif
