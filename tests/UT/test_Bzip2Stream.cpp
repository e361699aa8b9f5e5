/*
 * Runs data through the bzip2 stream class in both directions and checks bytes, returned counts
 * and error texts. makeData builds repeatable input, compress packs it into a memory stream, and
 * decompress reads such bytes back until a short count. Other tests feed in cut or foreign data,
 * break the rules of opening and mode, and put an unopened file underneath. The last two exchange
 * files with the bzip2 program and are skipped where it is missing.
 */
#include "UT_Bzip2Stream.h"
#include "UT_StrStream.h"
#include "OS_FileStream.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Text-like data that compresses to a few tenths of its size, with some
// runs and some noise so that every stage of the compressor is used.
std::string
makeData(size_t n, unsigned seed = 1)
{
    static const char *words[] = {"node ", "frame ", "blur ", "0.25 ", "{", "}\n",
                                  "transform ", "\"quoted\" ", "\t", "aaaaaaaaaaaa"};
    std::string s;
    unsigned x = seed;
    while (s.size() < n)
    {
        // Unsigned arithmetic wraps and depends only on the seed, so the same size and seed repeat
        // the same bytes. The choices use bits from 16 up because the low bits of such a generator
        // have short periods.
        x = x * 1103515245u + 12345u;
        if ((x >> 16) % 5 == 0)
            s += char(x >> 24);
        else
            s += words[(x >> 16) % 10];
    }
    s.resize(n);
    return s;
}

// piece must be above zero or the loop would not advance. An empty raw makes no write call, which
// leaves just open and close.
std::string
compress(const std::string &raw, int64_t bufSize, size_t piece)
{
    UT_StrStream out;
    UT_Bzip2Stream z;
    EXPECT_TRUE(z.open(&out, UT_Bzip2Stream::WRITE, bufSize));
    for (size_t at = 0; at < raw.size(); at += piece)
    {
        size_t n = std::min(piece, raw.size() - at);
        EXPECT_EQ(z.write(raw.data() + at, int64_t(n)), int64_t(n));
    }
    // Closing pushes out what the compressor still holds, so the error check and the taking of the
    // bytes have to come after it.
    z.close();
    EXPECT_EQ(z.getError(), nullptr);
    return std::string(out.getCharString().begin(), size_t(out.getSize()));
}

// Reads everything in pieces; error gets the stream's error text if any.
std::string
decompress(const std::string &packed, int64_t bufSize, size_t piece, std::string *error = nullptr)
{
    UT_StrStream in;
    in.setData(packed.data(), int64_t(packed.size()));
    UT_Bzip2Stream z;
    EXPECT_TRUE(z.open(&in, UT_Bzip2Stream::READ, bufSize));
    std::string out, buf(piece, '\0');
    // A count below piece ends the loop, whether the data ran out or an error stopped it. With
    // 300000 bytes and a piece of 333, 900 full reads give 299700 bytes and the next gives the
    // last 300.
    for (;;)
    {
        int64_t n = z.read(&buf[0], int64_t(piece));
        out.append(buf.data(), size_t(n));
        if (n < int64_t(piece))
            break;
    }
    if (error)
        *error = z.getError() ? z.getError() : "";
    return out;
}

TEST(Bzip2Stream, RoundTripOverBufferSizes)
{
    const std::string raw = makeData(300000);
    struct Case { int64_t bufSize; size_t writePiece, readPiece; };
    // Buffers of 1 and 7 bytes force constant refills, 9437184 exceeds the whole input, and a read
    // piece of 300001 gets everything in one short read.
    const Case cases[] = {
        {1, 4096, 4096}, {7, 1, 333}, {4096, 65536, 1}, {65536, 300000, 300001},
        {9437184, 1000, 70000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.bufSize);
        std::string packed = compress(raw, c.bufSize, c.writePiece);
        ASSERT_GT(packed.size(), 10u);
        EXPECT_LT(packed.size(), raw.size() / 2);
        // BZh is the format's signature and 9 its level, which means 900k blocks whatever the
        // buffer size.
        EXPECT_EQ(packed.compare(0, 4, "BZh9"), 0);
        EXPECT_EQ(decompress(packed, c.bufSize, c.readPiece), raw);
    }
    // Nothing written still gives a valid, empty bzip2 stream.
    std::string empty = compress("", 100, 1);
    EXPECT_EQ(decompress(empty, 100, 16), "");
}

TEST(Bzip2Stream, TruncatedDataGivesBytesSoFarAndUnexpectedEOF)
{
    const std::string raw = makeData(2000000, 7);   // three 900k blocks
    std::string packed = compress(raw, 65536, 1 << 20);
    // bzip2 decodes a block only when all of it is there, so 60 percent has to cover at least one
    // whole block for any bytes to come back.
    std::string cut = packed.substr(0, packed.size() * 6 / 10);

    std::string error;
    std::string got = decompress(cut, 65536, raw.size() + 1, &error);
    EXPECT_EQ(error, "Unexpected EOF");
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), raw.size());
    EXPECT_EQ(raw.compare(0, got.size(), got), 0);
}

TEST(Bzip2Stream, CorruptDataAndReadAfterEnd)
{
    std::string error;
    decompress("BZh9 not bzip2 data at all", 64, 100, &error);
    // The signature is right but what follows is no block header, so either text is accepted. The
    // next input fails on the signature itself.
    EXPECT_TRUE(error == "data error" || error == "data error magic") << error;
    decompress("PK\3\4 not bzip2 at all", 64, 100, &error);
    EXPECT_EQ(error, "data error magic");

    std::string packed = compress("abc", 64, 3);
    UT_StrStream in;
    in.setData(packed.data(), int64_t(packed.size()));
    UT_Bzip2Stream z;
    ASSERT_TRUE(z.open(&in, UT_Bzip2Stream::READ, 64));
    char buf[16];
    EXPECT_EQ(z.read(buf, 16), 3);
    EXPECT_EQ(z.getError(), nullptr);
    // The first read already met the end of the stream, so another returns nothing and sets an
    // error. Callers should stop at the first short count.
    EXPECT_EQ(z.read(buf, 16), 0);
    EXPECT_STREQ(z.getError(), "sequence error");
}

TEST(Bzip2Stream, OpenAndModeErrors)
{
    // Declared outside the blocks because the writer's destructor still writes to it.
    UT_StrStream inner;
    char c = 'x';
    {
        UT_Bzip2Stream z;
        EXPECT_EQ(z.write(&c, 1), 0);
        EXPECT_STREQ(z.getError(), "Stream not opened");
        EXPECT_FALSE(z.open(nullptr, UT_Bzip2Stream::READ, 10));
        EXPECT_FALSE(z.open(&inner, UT_Bzip2Stream::READ, 0));
        EXPECT_FALSE(z.open(&inner, 3, 10));
        EXPECT_STREQ(z.getError(), "Stream must be opened for READ or WRITE");
        EXPECT_EQ(z.read(&c, 1), 0);
        EXPECT_STREQ(z.getError(), "Stream not opened");
    }
    {
        UT_Bzip2Stream z;
        ASSERT_TRUE(z.open(&inner, UT_Bzip2Stream::WRITE, 10));
        EXPECT_FALSE(z.open(&inner, UT_Bzip2Stream::WRITE, 10));   // already open
        // The refused second open leaves the first in force, and an empty write sets no error.
        EXPECT_EQ(z.write(&c, 0), 0);
        EXPECT_EQ(z.getError(), nullptr);
        EXPECT_EQ(z.read(&c, 1), 0);
        EXPECT_STREQ(z.getError(), "Stream not opened for read");
    }   // the destructor finishes the stream
    EXPECT_GT(inner.getSize(), 0);
    {
        UT_Bzip2Stream z;
        ASSERT_TRUE(z.open(&inner, UT_Bzip2Stream::READ, 10));
        EXPECT_EQ(z.write(&c, 1), 0);
        EXPECT_STREQ(z.getError(), "Stream not opened for write");
    }
    EXPECT_STREQ(UT_Bzip2Stream::getCodeText(BZ_OUTBUFF_FULL), "output buffer full");
    EXPECT_STREQ(UT_Bzip2Stream::getCodeText(-99), "unknown error");
}

TEST(Bzip2Stream, InnerFailureShowsThrough)
{
    // Every write to a closed file fails with "File not opened".
    OS_FileStream closedFile;
    {
        // A whole 900k block must be in before any compressed byte leaves.
        UT_Bzip2Stream z;
        ASSERT_TRUE(z.open(&closedFile, UT_Bzip2Stream::WRITE, 16));
        std::string raw = makeData(2000000);
        // A failed write reports 0, although the compressor had already taken in part of the data.
        EXPECT_EQ(z.write(raw.data(), int64_t(raw.size())), 0);
        EXPECT_STREQ(z.getError(), "File not opened");
    }
    {
        // Small data leaves only when the stream is finished.
        UT_Bzip2Stream z;
        ASSERT_TRUE(z.open(&closedFile, UT_Bzip2Stream::WRITE, 16));
        // The count says only that the compressor took the bytes. The failure appears at close, so
        // the error must be read after it.
        EXPECT_EQ(z.write("abc", 3), 3);
        z.close();
        EXPECT_STREQ(z.getError(), "File not opened");
    }
}

class Bzip2Tool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("bzip2 --help >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no bzip2 program";
        // mkdtemp writes the final name into its argument, which therefore has to be a modifiable
        // array.
        char tmpl[] = "/tmp/vonk_bz_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        myDir = tmpl;
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when no directory was made and the path is
        // still empty.
        if (!myDir.empty())
            (void)!std::system(("rm -rf '" + myDir + "'").c_str());
    }
    static std::string slurp(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string myDir;
};

TEST_F(Bzip2Tool, OurOutputDecodesWithTheTool)
{
    const std::string raw = makeData(1500000, 3);
    std::string packedPath = myDir + "/ours.bz2";
    {
        OS_FileStream file;
        ASSERT_TRUE(file.open(packedPath.c_str(), OS_FileStream::WRITE));
        UT_Bzip2Stream z;
        ASSERT_TRUE(z.open(&file, UT_Bzip2Stream::WRITE, 9437184));
        ASSERT_EQ(z.write(raw.data(), int64_t(raw.size())), int64_t(raw.size()));
        // The stream closes first because its closing writes the tail of the data into the file.
        z.close();
        file.close();
        EXPECT_EQ(file.getError(), nullptr);
    }
    std::string cmd = "bzip2 -dc '" + packedPath + "' > '" + myDir + "/ours.out'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(slurp(myDir + "/ours.out"), raw);
}

TEST_F(Bzip2Tool, ToolOutputDecodesWithUs)
{
    const std::string raw = makeData(1500000, 5);
    { std::ofstream(myDir + "/theirs", std::ios::binary) << raw; }
    std::string cmd = "bzip2 -9 -c '" + myDir + "/theirs' > '" + myDir + "/theirs.bz2'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    OS_FileStream file;
    ASSERT_TRUE(file.open((myDir + "/theirs.bz2").c_str(), OS_FileStream::READ));
    UT_Bzip2Stream z;
    ASSERT_TRUE(z.open(&file, UT_Bzip2Stream::READ, 4096));
    // The 100 spare bytes let surplus output show up in the count. They are cut off before the
    // comparison.
    std::string got(raw.size() + 100, '\0');
    EXPECT_EQ(z.read(&got[0], int64_t(got.size())), int64_t(raw.size()));
    got.resize(raw.size());
    EXPECT_EQ(got, raw);
    EXPECT_EQ(z.getError(), nullptr);
}

} // namespace
