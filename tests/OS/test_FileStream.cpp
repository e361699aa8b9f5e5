/*
 * Writes, reads and reopens small files through OS_FileStream and checks what ends up on disk.
 * Each test works in a temporary directory of its own, made in SetUp and removed in TearDown, with
 * path() naming the files inside it. Written files are read back by contents() through
 * std::ifstream, so the class under test does not vouch for itself. Streams are closed before
 * their files are compared, so bytes still buffered cannot be missed.
 */
#include "OS_FileStream.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class FileStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vonk_fs_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        myDir = tmpl;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + myDir + "'";
        (void)!std::system(cmd.c_str());
    }
    std::string path(const char *name) const { return myDir + "/" + name; }
    static std::string contents(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string myDir;
};

TEST_F(FileStreamTest, WriteThenReadBack)
{
    std::string p = path("a.txt");
    OS_FileStream out;
    ASSERT_TRUE(out.open(p.c_str(), OS_FileStream::WRITE));
    EXPECT_STREQ(out.getPath(), p.c_str());
    out << "hello " << "world";
    out.close();
    EXPECT_EQ(contents(p), "hello world");

    OS_FileStream in;
    ASSERT_TRUE(in.open(p.c_str(), OS_FileStream::READ));
    char buf[64];
    EXPECT_EQ(in.read(buf, sizeof buf), 11);   // end of file: short, no error
    EXPECT_EQ(in.getError(), nullptr);
    EXPECT_EQ(std::string(buf, 11), "hello world");
}

TEST_F(FileStreamTest, OpenRules)
{
    std::string a = path("a"), b = path("b");
    OS_FileStream s;
    ASSERT_TRUE(s.open(a.c_str(), OS_FileStream::WRITE));
    // A second open on an open stream is refused without side effects: the path stays that of the
    // first file, and the access check below shows that b was not even created.
    EXPECT_FALSE(s.open(b.c_str(), OS_FileStream::WRITE));
    EXPECT_FALSE(s.openForWrite(b.c_str(), true));
    EXPECT_STREQ(s.getPath(), a.c_str());
    s.close();
    EXPECT_NE(access(a.c_str(), F_OK), -1);
    EXPECT_EQ(access(b.c_str(), F_OK), -1);

    OS_FileStream missing;
    std::string m = path("missing");
    EXPECT_FALSE(missing.open(m.c_str(), OS_FileStream::READ));
    ASSERT_NE(missing.getError(), nullptr);
    EXPECT_STREQ(missing.getError(), std::strerror(ENOENT));
    EXPECT_EQ(missing.getPath(), nullptr);

    OS_FileStream rec;
    // With NO_OPEN the path is recorded but nothing is opened, so the call returns false although
    // getPath() answers. A failed ordinary open, as above, leaves the path null.
    EXPECT_FALSE(rec.open(m.c_str(), OS_FileStream::NO_OPEN | OS_FileStream::READ));
    EXPECT_STREQ(rec.getPath(), m.c_str());
    EXPECT_FALSE(rec.isOpen());
}

TEST_F(FileStreamTest, ClosedStreamAndAppendOrTruncate)
{
    OS_FileStream s;
    char c = 'x';
    EXPECT_EQ(s.write(&c, 1), 0);
    EXPECT_STREQ(s.getError(), "File not opened");
    EXPECT_EQ(s.read(&c, 1), 0);

    std::string p = path("log");
    ASSERT_TRUE(s.openForWrite(p.c_str(), false));   // creates a missing file
    // Unlike open(), openForWrite() records no path.
    EXPECT_EQ(s.getPath(), nullptr);
    s << "one";
    s.close();
    ASSERT_TRUE(s.openForWrite(p.c_str(), false));
    s << "two";
    s.close();
    EXPECT_EQ(contents(p), "onetwo");
    ASSERT_TRUE(s.openForWrite(p.c_str(), true));
    s << "3";
    s.close();
    EXPECT_EQ(contents(p), "3");
}

TEST_F(FileStreamTest, ReadWriteExistingFile)
{
    std::string p = path("rw");
    OS_FileStream s;
    EXPECT_FALSE(s.open(p.c_str(), OS_FileStream::READ | OS_FileStream::WRITE));
    { std::ofstream(p) << "abcdef"; }
    ASSERT_TRUE(s.open(p.c_str(), OS_FileStream::READ | OS_FileStream::WRITE));
    // READ with WRITE neither creates nor truncates: two bytes go over the start of "abcdef" and
    // the other four stay, giving "XYcdef".
    EXPECT_EQ(s.write("XY", 2), 2);
    s.close();
    EXPECT_EQ(contents(p), "XYcdef");
}

TEST_F(FileStreamTest, WriteFailureCarriesSystemText)
{
    std::string p = path("ro");
    { std::ofstream(p) << "x"; }
    OS_FileStream s;
    ASSERT_TRUE(s.open(p.c_str(), OS_FileStream::READ));
    char big[8192] = {};
    // Any short count will do here, zero included; what matters is that the error text is that of
    // EBADF, the descriptor being open for reading only.
    EXPECT_LT(s.write(big, sizeof big), int64_t(sizeof big));
    ASSERT_NE(s.getError(), nullptr);
    EXPECT_STREQ(s.getError(), std::strerror(EBADF));
}

} // namespace
