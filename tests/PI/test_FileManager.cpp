// The built-in file manager through PI_FileMgr: path rules, directories,
// listings, file information and the handle's fall-backs.

#include "PI_FileID.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "PI_FileMgr.h"
#include "PI_FileTestSupport.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Tests file handling through PI_FileMgr against real files in the fixture's temporary directory:
// path rules, temporary names, making and removing directories, listings, and information on files
// and sequences. Most tests create files, call the manager, then compare its answer, the state on
// disk and the exact messages from takeErrors(). Outputs often start with a marker such as "kept",
// which shows that a failed call leaves them alone. The working directory and the disk are shared
// state, so steps that change them are ordered with care.
class PIFileManager : public PI_FileFixture
{
};

std::vector<std::string>
names(const PI_FileIDList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i)
        out.push_back(list.get(i));
    return out;
}

// The extension can be null, and a file without one is then left out of the listing.
int
onlyTif(const char *, const char *extension)
{
    return extension && std::string(extension) == "tif";
}
} // namespace

TEST_F(PIFileManager, PathRules)
{
    PI_FileMgr fm("filemanager");
    EXPECT_STREQ(fm.getName(), "filemanager");
    EXPECT_STREQ(fm.getDeviceName(), "filesystem");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    EXPECT_STREQ(fm.getCurrentDirectory(), cwd);

    // Backslashes become slashes, repeated slashes become one, and a slash at the end goes unless
    // it is the whole path: "/a/" gives "/a", but "//" gives "/".
    struct Clean
    {
        const char *path, *result;
    } cleans[] = {{"a//b", "a/b"}, {"a\\b", "a/b"}, {"/a/", "/a"}, {"//", "/"},
                  {"/", "/"},      {"x", "x"},      {"a/b", "a/b"}};
    for (const Clean &c : cleans)
    {
        UT_CharString out;
        fm.cleanPath(out, c.path);
        EXPECT_STREQ(out.buffer(), c.result) << c.path;
    }

    // A slash at the end is ignored, so "a/b/" splits into "a" and "b". The root stays as the
    // directory of "/a", while "c" has an empty one. "/" and "" have no last component: the split
    // fails and both outputs keep their old text.
    struct Split
    {
        const char *path;
        bool ok;
        const char *dir, *file;
    } splits[] = {{"a/b/c", true, "a/b", "c"}, {"/a", true, "/", "a"}, {"a/b/", true, "a", "b"},
                  {"c", true, "", "c"},        {"/", false, "", ""},   {"", false, "", ""}};
    for (const Split &s : splits)
    {
        UT_CharString d("unchanged"), f("unchanged");
        EXPECT_EQ(fm.splitPath(d, f, s.path), s.ok) << s.path;
        EXPECT_STREQ(d.buffer(), s.ok ? s.dir : "unchanged") << s.path;
        EXPECT_STREQ(f.buffer(), s.ok ? s.file : "unchanged") << s.path;
    }

    // Exactly one slash joins the parts, whichever side brings one. "." and ".." are resolved and
    // not appended, so "a/b" with ".." gives "a", and "/a" with ".." stops at the root. Only two
    // empty parts fail.
    struct Make
    {
        const char *dir, *name;
        bool ok;
        const char *result;
    } makes[] = {{"a", "b", true, "a/b"},     {"a/", "b", true, "a/b"},   {"a", "/b", true, "a/b"},
                 {"a/b", ".", true, "a/b"},   {"a/b", "..", true, "a"},   {"/a", "..", true, "/"},
                 {"", "a.tif", true, "a.tif"}, {"dir//", "", true, "dir"}, {"", "", false, "kept"}};
    for (const Make &m : makes)
    {
        UT_CharString out("kept");
        EXPECT_EQ(fm.makePath(out, m.dir, m.name), m.ok) << m.dir << " + " << m.name;
        EXPECT_STREQ(out.buffer(), m.result) << m.dir << " + " << m.name;
    }

    // The extension belongs to the last component only.
    struct Ext
    {
        const char *path;
        bool ok;
        // The extension is the text after the last dot with its case kept, so "a.b.EXR" gives
        // "EXR". It is compared only when one is expected.
        const char *ext;
    } exts[] = {{"/a/b.tif", true, "tif"},  {"/x.y/z", false, ""},     {"/x/z", false, ""},
                {"/shots.v2/out", false, ""}, {"img.$F4.tif", true, "tif"}, {"a.b.EXR", true, "EXR"}};
    for (const Ext &e : exts)
    {
        UT_CharString out;
        EXPECT_EQ(fm.getExtension(out, e.path), e.ok) << e.path;
        if (e.ok)
        {
            EXPECT_STREQ(out.buffer(), e.ext) << e.path;
        }
    }

    // With replace set there must be an extension to replace: "a" fails and the output stays
    // "kept". Without it the new one is appended, giving "a.tif.cin". The dot in "/shots.v2/out"
    // belongs to the directory and does not count.
    struct SetExt
    {
        const char *path, *ext;
        bool replace, ok;
        const char *result;
    } setExts[] = {{"a.tif", "cin", true, true, "a.cin"},
                   {"a.tif", "cin", false, true, "a.tif.cin"},
                   {"a", "cin", true, false, "kept"},
                   {"/shots.v2/out", "cin", true, false, "kept"}};
    for (const SetExt &s : setExts)
    {
        UT_CharString out("kept");
        EXPECT_EQ(fm.setExtension(out, s.path, s.ext, s.replace), s.ok) << s.path;
        EXPECT_STREQ(out.buffer(), s.result) << s.path;
    }

    EXPECT_TRUE(takeErrors().empty());
}

// A temporary name is a new unique file beside the target, reserved empty
// with the target's permission bits; a user's file called "tmp.<name>" is
// never touched.
TEST_F(PIFileManager, TemporaryNamesAreReservedNewFiles)
{
    PI_FileMgr fm("filemanager");
    std::string target = path("b.tif");
    writeFile(target, "old");
    // Set with chmod because the mode of a newly created file depends on the umask; 0640 is then
    // certain when the reserved files are compared with it.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    writeFile(path("tmp.b.tif"), "user's");

    UT_CharString first, second;
    ASSERT_TRUE(fm.makeTempName(target.c_str(), first));
    ASSERT_TRUE(fm.makeTempName(target.c_str(), second));
    std::string a = first.buffer(), b = second.buffer();
    EXPECT_NE(a, b);
    for (const std::string &t : {a, b})
    {
        ASSERT_EQ(t.rfind(dir() + "/tmp.", 0), 0u) << t;
        EXPECT_EQ(t.substr(t.size() - 6), ".b.tif") << t;
        // The owner: this process and four letters for the machine.
        const std::string owner = "." + std::to_string(getpid()) + "@";
        // "/tmp." takes 5 characters and the unique part 6, so the owner starts 11 characters
        // after the directory.
        EXPECT_EQ(t.find(owner), dir().size() + 11) << t;
        // The literal already counts the owner's "." and "@", hence the minus 2. With process id
        // 1234 the owner is ".1234@", 6 characters, and the length after the directory is 23 + 6 -
        // 2 = 27.
        EXPECT_EQ(t.size(), dir().size() + std::string("/tmp.XXXXXX.@hhhh.b.tif").size() +
                                owner.size() - 2)
            << t;
        struct stat st;
        // lstat does not follow links, so a symbolic link in place of the reserved file would fail
        // the regular file check.
        ASSERT_EQ(lstat(t.c_str(), &st), 0) << t;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(readFile(path("tmp.b.tif")), "user's");

    // A name without directory is reserved in the current directory.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(dir().c_str()), 0);
    UT_CharString local;
    bool made = fm.makeTempName("c.tif", local);
    // The working directory is put back before the result is checked, because a failed ASSERT
    // returns at once and would leave later tests in the temporary directory.
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(std::string(local.buffer()).rfind("tmp.", 0), 0u);
    EXPECT_TRUE(exists(path(local.buffer())));

    // The folder removed while the file was written under the reserved
    // name: putting it in place fails naming the file asked for.
    ASSERT_EQ(mkdir(path("gone").c_str(), 0755), 0);
    UT_CharString reserved;
    ASSERT_TRUE(fm.makeTempName(path("gone/e.tif").c_str(), reserved));
    // The reserved file has to go first, since rmdir removes only empty directories. The message
    // then speaks of writing "gone/e.tif" and does not mention the temporary name, unlike a failed
    // rename of an ordinary file.
    ASSERT_EQ(unlink(reserved.buffer()), 0);
    ASSERT_EQ(rmdir(path("gone").c_str()), 0);
    EXPECT_FALSE(fm.renameFile(reserved.buffer(), path("gone/e.tif").c_str()));
    EXPECT_EQ(takeErrors(),
              std::vector<std::string>{"Unable to write file '" + path("gone/e.tif") +
                                       "' because : 'No such file or directory'"});

    // No directory to hold it: no name, with the file asked for and the
    // system's reason.
    UT_CharString none("kept");
    EXPECT_FALSE(fm.makeTempName(path("missing/d.tif").c_str(), none));
    EXPECT_STREQ(none.buffer(), "kept");
    EXPECT_EQ(takeErrors(),
              std::vector<std::string>{"Unable to write file '" + path("missing/d.tif") +
                                       "' because : 'No such file or directory'"});
}

TEST_F(PIFileManager, UnknownManagerUsesTheBuiltInRules)
{
    // The capture must begin before the handle is constructed, because the constructor itself
    // prints the message.
    testing::internal::CaptureStdout();
    PI_FileMgr fm("nosuchfm");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File Manager Plugin 'nosuchfm' doesn't exist or is invalid\n");
    EXPECT_EQ(fm.getName(), nullptr);
    EXPECT_FALSE(fm.canRename());
    EXPECT_FALSE(fm.canMakeTempName());
    EXPECT_FALSE(fm.canMakeDirectory());
    UT_CharString d, f, out("kept");
    // Path rules work without a manager, while operations that need one return false and leave
    // their output alone.
    EXPECT_TRUE(fm.splitPath(d, f, "x/y"));
    EXPECT_STREQ(f.buffer(), "y");
    EXPECT_FALSE(fm.makeTempName("x/y", out));
    EXPECT_FALSE(fm.renameFile("x", "y"));
    EXPECT_STREQ(out.buffer(), "kept");
    // A file in the current directory needs no directory made.
    EXPECT_TRUE(fm.makeDirectory("x.tif", true, false));
}

TEST_F(PIFileManager, MakesAndRemovesDirectories)
{
    PI_FileMgr fm("filemanager");
    std::string deep = path("x/y/z");
    // With the second argument false, missing parents are not made. The call fails and must leave
    // nothing behind, not even the first level "x". The third argument tells whether the path is
    // itself a directory or a file whose directory is wanted.
    EXPECT_FALSE(fm.makeDirectory(deep.c_str(), false, true));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Couldn't access directory in hierarchy"});
    EXPECT_FALSE(exists(path("x")));
    EXPECT_TRUE(fm.makeDirectory(deep.c_str(), true, true));
    EXPECT_TRUE(exists(deep));
    EXPECT_TRUE(fm.makeDirectory(deep.c_str(), true, true));
    // The directory of a file.
    EXPECT_TRUE(fm.makeDirectory(path("p/q/image.tif").c_str(), true, false));
    EXPECT_TRUE(exists(path("p/q")));
    EXPECT_FALSE(exists(path("p/q/image.tif")));
    writeFile(path("plain"), "x");
    EXPECT_FALSE(fm.makeDirectory(path("plain").c_str(), true, true));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Part of hierarchy is not a directory"});
    EXPECT_FALSE(fm.makeDirectory("", true, true));
    EXPECT_EQ(takeErrors(),
              std::vector<std::string>{"Cannot create directory : Invalid directory name"});

    // Removing an empty name counts as done, whereas making or renaming one is refused.
    EXPECT_TRUE(fm.removeDirectory(""));
    EXPECT_TRUE(fm.removeFile(""));
    EXPECT_TRUE(fm.removeDirectory((deep + "/").c_str()));
    EXPECT_FALSE(exists(deep));
    EXPECT_FALSE(fm.removeDirectory(path("x").c_str()));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Unable to remove directory '" + path("x") +
                                                     "' because : 'Directory not empty'"});
    EXPECT_TRUE(fm.renameFile(path("plain").c_str(), path("moved").c_str()));
    EXPECT_TRUE(fm.removeFile(path("moved").c_str()));
    EXPECT_FALSE(fm.removeFile(path("moved").c_str()));
    EXPECT_FALSE(fm.renameFile("", path("x").c_str()));
    // Two calls failed since the last check, but only the second removal reports: the rename from
    // an empty name fails silently.
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Unable to remove file '" + path("moved") +
                                                     "' because : 'No such file or directory'"});
    // A rename that fails names both files.
    EXPECT_FALSE(fm.renameFile(path("moved").c_str(), path("x/y").c_str()));
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Unable to rename '" + path("moved") +
                                                     "' to '" + path("x/y") +
                                                     "' because : 'No such file or directory'"});
}

// A name too long to be used is refused: cut short, it would name another
// file.
// Renders that run side by side (frames in flight, chunks of a farm on one
// machine) make the same output directories at the same moment: a
// directory another made between the look and the make is no failure.
TEST_F(PIFileManager, DirectoriesMadeSideBySideAllSucceed)
{
    const int processes = 8, rounds = 20;
    // The pipe is a starting gate. Each child blocks in read, which returns at end of file once no
    // process holds the write end, so all children begin together when the parent closes its copy.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i)
    {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            // The child inherits the write end too. If it kept it open, the end of file would
            // never come and the read would wait for ever.
            close(go[1]);
            char byte;
            // Every child starts when the parent closes its end.
            (void)!read(go[0], &byte, 1);
            PI_FileMgr fm("filemanager");
            bool ok = true;
            for (int round = 0; round < rounds; ++round)
            {
                const std::string file =
                    path("r" + std::to_string(round) + "/a/b/c/d/frame.tif");
                // The call stands before "&& ok" so that every round still runs after a failure,
                // and the child keeps competing with the others.
                ok = fm.makeDirectory(file.c_str(), true, false) && ok;
            }
            // _exit ends the child without running the exit handlers or flushing the output
            // buffers it inherited from the test process. The exit code is its only report to the
            // parent.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    int failed = 0;
    for (pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child killed by a signal has no exit code and counts as failed too.
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(failed, 0);
    for (int round = 0; round < rounds; ++round)
        EXPECT_TRUE(exists(path("r" + std::to_string(round) + "/a/b/c/d")));
}

TEST_F(PIFileManager, NamesThatDoNotFitAreRefusedNotCut)
{
    std::string base = dir();
    // The long path is built from many directories because file systems limit the length of one
    // component. With a 30 character base, nine levels of 201 give 1839, and the last name gets
    // 2047 - 1839 - 1 = 207 characters.
    while (base.size() + 201 < 1990)
    {
        base += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    }
    std::string victim = base + "/" + std::string(2047 - base.size() - 1, 'v');
    ASSERT_EQ(victim.size(), 2047u);
    writeFile(victim, "keep");
    // One character more than the existing file. Cut to 2047 characters it would name exactly that
    // file, so a cut in any call below would reach the wrong one.
    std::string longer = victim + "x";

    PI_FileMgr fm("filemanager");
    EXPECT_FALSE(fm.removeFile(longer.c_str()));
    EXPECT_FALSE(fm.renameFile(longer.c_str(), path("moved").c_str()));
    EXPECT_EQ(fm.getFileInfo(longer.c_str()), nullptr);
    PI_Metadata *md = fm.getMetadata(longer.c_str(), 0.0f);
    ASSERT_NE(md, nullptr);
    // Write and truncate are set so that an open under the shortened name would empty the existing
    // file, which the content check below would notice.
    fpiSetWrite(md, 1);
    fpiSetTrunc(md, 1);
    PI_OpenFile *file = fpiOpen(md);
    EXPECT_EQ(file, nullptr);
    if (file)
        fpiClose(file);
    delete md;
    EXPECT_EQ(readFile(victim), "keep");
    std::vector<std::string> errors = takeErrors();
    // Four calls were refused but three messages are expected, so not every refusal reports one.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "File name too long");
    EXPECT_EQ(errors[1], "File name too long");
    EXPECT_EQ(errors[2], "Unable to open file '" + longer + "' because : 'File name too long'");
}

TEST_F(PIFileManager, ListsSortedAndFiltered)
{
    for (const char *name : {"img.10.tif", "img.9.tif", "Img.2.tif", ".hidden", "notes.txt"})
        writeFile(path(name), "x");
    makeDirs("sub");
    makeDirs(".hiddendir");
    // A link to a file is listed as a file. The link with no target appears in neither list.
    ASSERT_EQ(symlink("img.9.tif", path("link.tif").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", path("dangling").c_str()), 0);

    PI_FileMgr fm("filemanager");
    PI_FileIDList dirs, files;
    // A listing replaces what the lists held: "stale" must be gone afterwards.
    dirs.add("stale");
    ASSERT_TRUE(fm.listDirectory(dirs, files, dir().c_str(), 0, nullptr));
    EXPECT_EQ(names(dirs), (std::vector<std::string>{"..", ".hiddendir", "sub"}));
    EXPECT_EQ(names(files), (std::vector<std::string>{".hidden", "Img.2.tif", "img.9.tif",
                                                      "img.10.tif", "link.tif", "notes.txt"}));
    // The 1 hides names that start with a dot, except "..", which stays first. The filter applies
    // to files only, so "sub" remains although it has no extension.
    ASSERT_TRUE(fm.listDirectory(dirs, files, dir().c_str(), 1, onlyTif));
    EXPECT_EQ(names(dirs), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(names(files),
              (std::vector<std::string>{"Img.2.tif", "img.9.tif", "img.10.tif", "link.tif"}));
    // The root has no parent to go up to, so its listing must not start with "..".
    ASSERT_TRUE(fm.listDirectory(dirs, files, "/", 0, nullptr));
    EXPECT_TRUE(names(dirs).empty() || names(dirs)[0] != "..");

    EXPECT_FALSE(fm.listDirectory(dirs, files, path("missing").c_str(), 0, nullptr));
    EXPECT_EQ(takeErrors(),
              std::vector<std::string>{"Trying to get the contents of a non-existent directory!"});
}

TEST_F(PIFileManager, FileInformationOfFilesAndSequences)
{
    for (const char *name : {"shot.0001.tif", "shot.0002.tif", "shot.0003.tif"})
        writeFile(path(name), "12345");
    PI_FileMgr fm("filemanager");

    PI_Metadata *info = fm.getFileInfo(path("shot.0002.tif").c_str());
    ASSERT_NE(info, nullptr);
    int64_t size = 0;
    // The flags start at -1, a value neither check accepts, so a flag that was never filled in
    // cannot pass as 0.
    int isDir = -1, isFile = -1, year = 0;
    EXPECT_TRUE(fpiGetFileSize(info, &size));
    EXPECT_EQ(size, 5);
    EXPECT_TRUE(fpiGetIsDir(info, &isDir));
    EXPECT_TRUE(fpiGetIsFile(info, &isFile));
    EXPECT_EQ(isDir, 0);
    EXPECT_EQ(isFile, 1);
    // The full calendar year is expected, not the count since 1900 that the C library's struct tm
    // holds.
    EXPECT_TRUE(fpiGetMetaInt32(info, "LASTMOD_YEAR", &year));
    EXPECT_GE(year, 2000);
    char text[64];
    EXPECT_TRUE(fpiGetFileLastMod(info, text, sizeof(text)));
    delete info;

    info = fm.getFileInfo(path("shot.$F4.tif").c_str());
    ASSERT_NE(info, nullptr);
    int start = 0, end = 0, incr = 0;
    EXPECT_TRUE(fpiGetImageRangeStart(info, &start));
    EXPECT_TRUE(fpiGetImageRangeEnd(info, &end));
    EXPECT_TRUE(fpiGetImageRangeIncr(info, &incr));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(incr, 1);
    delete info;
    // Frame 1 under $F3 is written "001", so the files with four digits do not belong to this
    // pattern and there is no information to give.
    EXPECT_EQ(fm.getFileInfo(path("shot.$F3.tif").c_str()), nullptr);
    EXPECT_EQ(fm.getFileInfo(path("missing").c_str()), nullptr);
    EXPECT_EQ(fm.getFileInfo(nullptr), nullptr);

    // Metadata to open a frame of the sequence.
    PI_Metadata *open = fpiGetMetadataForOpen(path("shot.$F4.tif").c_str(), "filemanager", 2.4f);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(fpiGetFilename(open, text, sizeof(text)));
    EXPECT_EQ(std::string(text), path("shot.0002.tif"));
    EXPECT_TRUE(fpiGetDeviceName(open, text, sizeof(text)));
    EXPECT_STREQ(text, "filesystem");
    float time = 0.0f;
    EXPECT_TRUE(fpiGetParmEvalTime(open, &time));
    EXPECT_FLOAT_EQ(time, 2.4f);
    delete open;

    PI_FileIDList dirs, files;
    ASSERT_TRUE(fm.listDirectory(dirs, files, dir().c_str(), 0, nullptr));
    PI_FileIDSeqList sequences;
    sequences.add("stale", nullptr);
    ASSERT_TRUE(fm.findSequences(sequences, files));
    ASSERT_EQ(sequences.size(), 1);
    EXPECT_STREQ(sequences.getName(0), "shot.$F4.tif");
}

// Frames below zero are named with a minus sign before the padded digits,
// as frame variables expand; the sequence's range reaches them.
TEST_F(PIFileManager, SequenceRangesReachFramesBelowZero)
{
    // Padding counts digits without the sign, so frame -2 under $F4 is "-0002". Frame -123 simply
    // outgrows $F2. In that case the steps are 128 and 2, and the larger one is the expected
    // increment.
    const struct
    {
        const char *pattern;
        std::vector<int> frames;
        int start, end, incr;
    } cases[] = {
        {"neg.$F4.tif", {-2, -1, 0, 1}, -2, 1, 1},
        {"bare.$F.tif", {-12, -11, -10}, -12, -10, 1},
        {"below.$F4.tif", {-3, -1}, -3, -1, 2},
        {"pair.${F3}x.tif", {-1, 0}, -1, 0, 1},
        {"wide.$F2.tif", {-123, 5, 7}, -123, 7, 128},
    };
    PI_FileMgr fm("filemanager");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.pattern);
        for (int frame : c.frames)
        {
            UT_CharString name;
            // The file names come from the same expansion that renders use for frame variables, so
            // writing and reading of negative frames are checked against each other.
            PIexpandFrameVars(c.pattern, float(frame), name);
            writeFile(path(name.buffer()), "x");
        }
        PI_Metadata *info = fm.getFileInfo(path(c.pattern).c_str());
        ASSERT_NE(info, nullptr);
        int start = 0, end = 0, incr = 0;
        EXPECT_TRUE(fpiGetImageRangeStart(info, &start));
        EXPECT_TRUE(fpiGetImageRangeEnd(info, &end));
        EXPECT_TRUE(fpiGetImageRangeIncr(info, &incr));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(incr, c.incr);
        delete info;
    }
    // A minus sign is read as the frame's only where the pattern puts the
    // frame variable right before it: the same files are frames 1 and 2 of
    // one pattern and -2 and -1 of the other, as each pattern writes them.
    for (const char *name : {"take-0001.tif", "take-0002.tif"})
        writeFile(path(name), "x");
    const struct
    {
        const char *pattern;
        int start, end;
    } takes[] = {{"take-$F4.tif", 1, 2}, {"take$F4.tif", -2, -1}};
    // Both patterns look at the same two files; only the place of the minus sign, in the text or
    // in the frame, changes the range.
    for (const auto &t : takes)
    {
        PI_Metadata *info = fm.getFileInfo(path(t.pattern).c_str());
        ASSERT_NE(info, nullptr) << t.pattern;
        int start = 0, end = 0;
        EXPECT_TRUE(fpiGetImageRangeStart(info, &start));
        EXPECT_TRUE(fpiGetImageRangeEnd(info, &end));
        EXPECT_EQ(start, t.start) << t.pattern;
        EXPECT_EQ(end, t.end) << t.pattern;
        delete info;
    }
}
