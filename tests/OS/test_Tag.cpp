#include "OS_Tag.h"
#include "OSTestUtil.h"
#include "OSUnusableFolders.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <set>
#include <thread>
#include <vector>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Scratch
{
    std::string path;
    Scratch()
    {
        char tmpl[] = "/tmp/vonk_ostag_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Scratch()
    {
        OS_Tag::stop();
        std::string cmd = "rm -rf '" + path + "'";
        if (system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not clean " << path;
    }
};

TEST(Tag, CounterSteps)
{
    struct Case { const char *from, *to; };
    const Case cases[] = {
        {"000000", "000001"}, {"000009", "00000a"}, {"00000z", "000010"},
        {"0000zz", "000100"}, {"00a9zz", "00aa00"}, {"zzzzzz", "000001"},
    };
    for (const Case &c : cases)
    {
        char counter[7];
        memcpy(counter, c.from, 7);
        OS_Tag::advanceCounter(counter);
        EXPECT_STREQ(counter, c.to) << c.from;
    }
}

TEST(Tag, DirectoryAndNames)
{
    Scratch s;
    ASSERT_TRUE(OS_Tag::start(s.path.c_str(), 4711, "VONK"));
    OS_Tag *tag = OS_Tag::get();
    ASSERT_NE(tag, nullptr);
    std::string dir = s.path + "/VONK.4711";
    EXPECT_STREQ(tag->getPath(), dir.c_str());
    struct stat st;
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A second start is refused and keeps the first directory.
    EXPECT_FALSE(OS_Tag::start(s.path.c_str(), 99, "VONK"));
    EXPECT_EQ(OS_Tag::get(), tag);

    UT_CharString out;
    tag->makeTempPath(nullptr, nullptr, out);
    EXPECT_EQ(std::string(out.buffer()), dir + "/000000");
    tag->makeTempPath(nullptr, nullptr, out);
    EXPECT_EQ(std::string(out.buffer()), dir + "/000001");
    tag->makeTempPath("cache", "img", out);
    EXPECT_EQ(std::string(out.buffer()), dir + "/cache000002.img");

    // Names someone else already took are passed over.
    int fd = open((dir + "/cache000003.img").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(symlink("/etc/passwd", (dir + "/cache000004.img").c_str()), 0);
    tag->makeTempPath("cache", "img", out);
    EXPECT_EQ(std::string(out.buffer()), dir + "/cache000005.img");

    std::set<std::string> names;
    for (int i = 0; i < 2000; ++i)
    {
        tag->makeTempPath("x", nullptr, out);
        EXPECT_TRUE(names.insert(out.buffer()).second) << out.buffer();
    }

    // Files are created new and private, never through an existing link.
    fd = tag->openTempFile("swap", "img", out);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    close(fd);
    unlink(out.buffer());
    unlink((dir + "/cache000003.img").c_str());
    unlink((dir + "/cache000004.img").c_str());

    // The directory goes away at stop when it is empty.
    OS_Tag::stop();
    EXPECT_EQ(OS_Tag::get(), nullptr);
    EXPECT_NE(lstat(dir.c_str(), &st), 0);
}

TEST(Tag, WideTagAndSharedDirectory)
{
    Scratch s;
    // The whole tag names the directory, not its low 32 bits.
    const uint64_t wide = (uint64_t(1) << 32) + 5;
    ASSERT_TRUE(OS_Tag::start(s.path.c_str(), wide, "A_PREFIX_LONGER_THAN_16"));
    std::string dir = s.path + "/A_PREFIX_LONGER_.4294967301";
    EXPECT_STREQ(OS_Tag::get()->getPath(), dir.c_str());
    OS_Tag::stop();

    // A private directory of ours that is already there is shared.
    ASSERT_EQ(mkdir((s.path + "/VONK.7").c_str(), 0700), 0);
    ASSERT_TRUE(OS_Tag::start(s.path.c_str(), 7, "VONK"));
    OS_Tag::stop();
}

// Whatever else holds the name is left alone, and the tag gets a private
// directory of its own beside it: nobody can stop a start by making the
// name first. Only a temporary directory that cannot hold one fails.
TEST(Tag, PassesOverWhatHoldsItsName)
{
    Scratch s;
    std::string target = s.path + "/elsewhere";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    const struct
    {
        const char *what;
        uint64_t tag;
        std::function<void(const std::string &)> make;
        bool asRoot;
    } cases[] = {
        {"a link, even to a directory of ours", 10,
         [&](const std::string &p) { ASSERT_EQ(symlink(target.c_str(), p.c_str()), 0); }, false},
        {"a directory others may write to", 11,
         [](const std::string &p) {
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
             ASSERT_EQ(chmod(p.c_str(), 0770), 0);
         },
         false},
        {"a plain file", 12,
         [](const std::string &p) { close(::open(p.c_str(), O_CREAT | O_WRONLY, 0600)); }, false},
        {"a directory of another user", 20,
         [](const std::string &p) {
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
             ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.asRoot && geteuid() != 0)
            continue; // making a directory owned by another user needs the super-user
        const std::string name = s.path + "/VONK." + std::to_string(c.tag);
        c.make(name);
        struct stat before, st;
        ASSERT_EQ(lstat(name.c_str(), &before), 0);
        std::string out;
        out = captureStdout([&] { EXPECT_TRUE(OS_Tag::start(s.path.c_str(), c.tag, "VONK")); });
        EXPECT_EQ(out, "");
        ASSERT_NE(OS_Tag::get(), nullptr);
        const std::string dir = OS_Tag::get()->getPath();
        EXPECT_EQ(dir.substr(0, name.size() + 1), name + ".");
        EXPECT_EQ(dir.size(), name.size() + 7);
        ASSERT_EQ(lstat(dir.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
        OS_Tag::stop();
        EXPECT_NE(lstat(dir.c_str(), &st), 0);
        // The holder of the name is as it was.
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode, before.st_mode);
        EXPECT_EQ(st.st_ino, before.st_ino);
    }

    // A temporary directory that does not exist.
    std::string out = captureStdout(
        [&] { EXPECT_FALSE(OS_Tag::start((s.path + "/none").c_str(), 13, "VONK")); });
    EXPECT_EQ(out, "Unable to create temporary directory 'VONK.13'\n");
    EXPECT_EQ(OS_Tag::get(), nullptr);
    struct stat st;
    EXPECT_NE(stat((s.path + "/none").c_str(), &st), 0);
}

// The quiet start says why a folder cannot hold the directory, in words a
// program can put in a sentence about the folder, and prints nothing.
TEST(Tag, QuietStartSaysWhy)
{
    Scratch s;
    OSUnusableFolders unusable(s.path);
    for (const OSUnusableFolder &f : unusable.folders())
    {
        SCOPED_TRACE(f.what);
        UT_CharString why;
        const std::string out = captureStdout(
            [&] { EXPECT_FALSE(OS_Tag::tryStart(f.path.c_str(), 14, "VONK", why)); });
        EXPECT_EQ(out, "");
        EXPECT_STREQ(why.buffer(), f.why);
        EXPECT_EQ(OS_Tag::get(), nullptr);
    }
    UT_CharString why;
    EXPECT_FALSE(OS_Tag::tryStart("", 14, "VONK", why));
    EXPECT_STREQ(why.buffer(), "is empty");
    ASSERT_TRUE(OS_Tag::tryStart(s.path.c_str(), 14, "VONK", why));
    EXPECT_EQ(std::string(OS_Tag::get()->getPath()), s.path + "/VONK.14");
    OS_Tag::stop();
}

} // namespace

TEST(TagThreads, NamesFromManyThreadsAreUnique)
{
    Scratch s;
    ASSERT_TRUE(OS_Tag::start(s.path.c_str(), 4712, "VONK"));
    OS_Tag *tag = OS_Tag::get();
    ASSERT_NE(tag, nullptr);
    const int threads = 4, each = 500;
    std::vector<std::vector<std::string>> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([tag, t, &made] {
            UT_CharString out;
            for (int i = 0; i < each; ++i)
            {
                tag->makeTempPath("t", nullptr, out);
                made[size_t(t)].push_back(out.buffer());
            }
        });
    for (std::thread &w : workers)
        w.join();
    std::set<std::string> names;
    for (const auto &list : made)
        names.insert(list.begin(), list.end());
    EXPECT_EQ(names.size(), size_t(threads * each));
    OS_Tag::stop();
}

// A start removes the directories killed programs left, but not one that a
// running program holds while its number is no process (a tag several
// programs share), nor one of another prefix; the directory a running tag
// holds is kept by the start of another.
TEST(Tag, StartRemovesOnlyDirectoriesNobodyHolds)
{
    Scratch s;
    const std::string dead = s.path + "/VONK.99999981";
    const std::string held = s.path + "/VONK.99999982";
    const std::string other = s.path + "/OTHER.99999983";
    for (const std::string &dir : {dead, held, other})
    {
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
        close(::open((dir + "/sub/file").c_str(), O_CREAT | O_WRONLY, 0600));
    }
    const int holder = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_SH), 0);
    ASSERT_TRUE(OS_Tag::start(s.path.c_str(), 4711, "VONK"));
    struct stat st;
    EXPECT_NE(lstat(dead.c_str(), &st), 0);
    EXPECT_EQ(lstat((held + "/sub/file").c_str(), &st), 0);
    EXPECT_EQ(lstat((other + "/sub/file").c_str(), &st), 0);
    close(holder);

    // This tag's own directory is held: nothing else removes it, and it
    // stays what the tag writes into.
    const std::string own = OS_Tag::get()->getPath();
    const int check = ::open(own.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(check, 0);
    EXPECT_NE(flock(check, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    close(check);
    OS_Tag::stop();
    EXPECT_NE(lstat(own.c_str(), &st), 0);
}
