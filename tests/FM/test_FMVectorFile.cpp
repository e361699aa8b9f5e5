// Motion-vector files: the writer's bytes, the analysis' reader that must
// match its own state, the interpolation's two readers, and damaged files.

#include "FMTestSupport.h"

#include "FM_VectorFile.h"
#include "PI_PluginDevice.h"
#include "PI_PluginFM.h"
#include "PI_HostFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace fmtest;

namespace
{
// Reinterprets the 32 bits as a float rather than converting the number: 0x3F000000 gives 0.5, not
// about a billion. memcpy does this without breaking the aliasing rules, and lets tests alter a
// stored float by a known amount.
float
floatOf(uint32_t u)
{
    float v;
    memcpy(&v, &u, 4);
    return v;
}

// prepare must run first in a test, since state, write, readBack and written all work on the
// analysis it creates. The readers then compare a file with that same analysis, so a test can
// change either the file's bytes or the state to produce a mismatch.
class FMVectorFile : public Fixture
{
protected:
    // A laid-out pair of frames of that size whose vector file is vec.cimf,
    // with random vectors and flags in both blocks.
    void prepare(int width, int height, unsigned seed = 7)
    {
        // A fresh analysis for each call, so a test may call prepare several times with different
        // sizes or settings without values carried over from the previous pair.
        myAnalysis.reset(new FM_Analysis);
        myAnalysis->setVectorPath(path("vec.$F.cimf").c_str(), theFM);
        ASSERT_EQ(layOut(*myAnalysis, width, height), 0);
        FM_State &st = myAnalysis->state();
        // The paths are set after layOut, so the tests read and write this fixed name instead of
        // the $F pattern. Both source names have 18 characters; with the closing zero byte each
        // takes 19 bytes in the file, a number many offsets below are built on.
        st.imgd[0].vectorPath = path("vec.cimf").c_str();
        st.arsd[0].name = st.imgd[0].sourcePath = "/frames/a.0001.tif";
        st.arsd[1].name = st.imgd[1].sourcePath = "/frames/a.0002.tif";
        // The generator is seeded with a fixed number, so a failing run can be repeated with the
        // same vectors and flags.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> motion(-6.0f, 6.0f);
        for (FM_ArsData &a : st.arsd)
            for (size_t n = 1; n < st.engine.nnd; ++n)
            {
                a.avh[n] = motion(random);
                a.avv[n] = motion(random);
                // The cast keeps the low eight bits of the random number, so flags take values
                // over the whole byte range.
                a.thwd[0]->flga[n] = uint8_t(random());
                a.thwd[0]->flgb[n] = uint8_t(random());
            }
    }
    FM_State &state() { return myAnalysis->state(); }
    // Damages each float the readers take, at a pair of that size.
    void damagedValuesOf(int width, int height);
    // Blocks 0 and 1 are the earlier and the later frame of the pair. The target is the vectorPath
    // of frame 0, and 0 means success.
    int write() { return writeVectorFile(*myAnalysis, 0, 1); }
    // rddtfl of that file content, with its printed text.
    int readBack(const std::string &bytes, std::string &printed)
    {
        // Replaces vec.cimf, the very file rddtfl opens through the state's vectorPath, so
        // whatever was written there before is lost.
        writeFile(path("vec.cimf"), bytes);
        // googletest permits one stdout capture at a time, so a caller must end its own before it
        // uses this helper.
        testing::internal::CaptureStdout();
        int r = rddtfl(*myAnalysis, 0, 1);
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
    // readMotionFile of the file with every value, the printed text and the
    // bytes it counted.
    int readInterpolation(const std::string &file, std::string &printed, size_t &bytes)
    {
        FM_MotionInfo info;
        info.fileMgr = theFM;
        FM_Array<float> avtrs;
        // A count of 0 asks the reader for as many values per node as the file holds; 2 would ask
        // for the vectors alone.
        int marginH, marginV, values = 0;
        // The reader adds to this counter instead of setting it, so it has to start at zero for a
        // caller to see what this one read allocated.
        bytes = 0;
        testing::internal::CaptureStdout();
        const int r = readMotionFile(info, file.c_str(), avtrs, marginH, marginV, values, bytes);
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
    // Writes the pair and returns the file's content. It checks with EXPECT because the ASSERT
    // macros return without a value, which a function returning a string cannot do.
    std::string written()
    {
        EXPECT_EQ(write(), 0);
        return readFile(path("vec.cimf"));
    }

    AnalysisPtr myAnalysis;
};

// Saves both blocks, clears them and reads the file back, so a match can come only from the file
// and not from values still in memory.
TEST_F(FMVectorFile, RoundTripRestoresVectorsAndFlags)
{
    prepare(64, 48);
    ASSERT_EQ(write(), 0);
    FM_State &st = state();
    const size_t nnd = st.engine.nnd;
    std::vector<std::vector<float>> vectors;
    std::vector<std::vector<uint8_t>> flags;
    for (FM_ArsData &a : st.arsd)
    {
        // Two entries are added per block, horizontal before vertical, so block e is found at 2 *
        // e and 2 * e + 1. The flags follow the same scheme with flga before flgb.
        vectors.emplace_back(a.avh, a.avh + nnd);
        vectors.emplace_back(a.avv, a.avv + nnd);
        flags.emplace_back(a.thwd[0]->flga, a.thwd[0]->flga + nnd);
        flags.emplace_back(a.thwd[0]->flgb, a.thwd[0]->flgb + nnd);
        std::fill(a.avh + 1, a.avh + nnd, 0.0f);
        std::fill(a.avv + 1, a.avv + nnd, 0.0f);
        std::fill(a.thwd[0]->flga + 1, a.thwd[0]->flga + nnd, 0);
        std::fill(a.thwd[0]->flgb + 1, a.thwd[0]->flgb + nnd, 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(rddtfl(*myAnalysis, 0, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (size_t e = 0; e < st.arsd.size(); ++e)
    {
        FM_ArsData &a = st.arsd[e];
        // memcmp compares the bits, so a float that changed in its last place would fail. The
        // length is nnd - 1 because element 0 is skipped.
        EXPECT_EQ(memcmp(a.avh + 1, vectors[2 * e].data() + 1, 4 * (nnd - 1)), 0) << e;
        EXPECT_EQ(memcmp(a.avv + 1, vectors[2 * e + 1].data() + 1, 4 * (nnd - 1)), 0) << e;
        EXPECT_EQ(memcmp(a.thwd[0]->flga + 1, flags[2 * e].data() + 1, nnd - 1), 0) << e;
        EXPECT_EQ(memcmp(a.thwd[0]->flgb + 1, flags[2 * e + 1].data() + 1, nnd - 1), 0) << e;
    }
    // The file takes the target's name; nothing else is left beside it.
    int entries = 0;
    // Counting the directory's entries shows that writing leaves no helper file next to the
    // finished one.
    for (const auto &entry : std::filesystem::directory_iterator(myDir))
    {
        EXPECT_EQ(entry.path().filename(), "vec.cimf");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// The engine's dgn sets how many floats each node takes in the file: avh, avv, flga, flgb, then
// the two optf arrays. The test checks both a cut after the vectors and the full set of six.
TEST_F(FMVectorFile, NodesCutOrExtendedToTheValueCount)
{
    // Two values keep the vectors only; six add the breaking and residual
    // energies of the optf record.
    for (int dgn : {2, 6})
    {
        prepare(64, 48, unsigned(dgn));
        FM_State &st = state();
        st.engine.dgn = dgn;
        // Values with an exact binary form, placed at node 2, which is the second record of the
        // first block.
        st.arsd[0].optf[0].arrays[FM_OPA][2] = 0.75f;
        st.arsd[0].optf[0].arrays[FM_OPB][2] = -1.25f;
        const std::string bytes = written();
        const size_t nodes = size_t(st.engine.nh) * size_t(st.engine.nv);
        // An 80-byte header, then for each of two blocks a 19-byte name, seven 4-byte times and
        // dgn floats per node.
        EXPECT_EQ(bytes.size(), 80 + 2 * (19 + 28) + 2 * nodes * size_t(dgn) * 4);
        // Skips the header, the first name and its times, then the record of node 1. With dgn = 2
        // this is 80 + 19 + 28 + 8 = 135, with dgn = 6 it is 151.
        const size_t node2 = 80 + 19 + 28 + size_t(dgn) * 4;
        EXPECT_EQ(wordAt(bytes, node2), bitsOf(st.arsd[0].avh[2]));
        EXPECT_EQ(wordAt(bytes, node2 + 4), bitsOf(st.arsd[0].avv[2]));
        if (dgn == 6)
        {
            // Flags are stored as floats, so the byte is converted to a float first and its bits
            // are compared after that.
            EXPECT_EQ(wordAt(bytes, node2 + 8), bitsOf(float(st.arsd[0].thwd[0]->flga[2])));
            EXPECT_EQ(wordAt(bytes, node2 + 16), bitsOf(0.75f));
            EXPECT_EQ(wordAt(bytes, node2 + 20), bitsOf(-1.25f));
        }
        const float h = st.arsd[1].avh[9], v = st.arsd[1].avv[9];
        const uint8_t flag = st.arsd[1].thwd[0]->flga[9];
        st.arsd[1].avh[9] = st.arsd[1].avv[9] = 0.0f;
        // Adding 1 gives a different byte for any flag, as 255 wraps to 0. With six values the
        // read must bring the old flag back; with two the file holds no flags and the changed one
        // must stay.
        st.arsd[1].thwd[0]->flga[9] = uint8_t(flag + 1);
        EXPECT_EQ(rddtfl(*myAnalysis, 0, 1), 0) << dgn;
        EXPECT_EQ(st.arsd[1].avh[9], h);
        EXPECT_EQ(st.arsd[1].avv[9], v);
        EXPECT_EQ(st.arsd[1].thwd[0]->flga[9], dgn == 6 ? flag : uint8_t(flag + 1));
    }
}

// Pins the layout byte by byte for a 1920 x 1080 pair. A change made to the writer and the readers
// together would still pass the round trip, but not this test.
TEST_F(FMVectorFile, GoldenBytesOfAFilmPair)
{
    prepare(1920, 1080);
    FM_State &st = state();
    for (FM_ArsData &a : st.arsd)
        for (size_t n = 1; n < st.engine.nnd; ++n)
        {
            // Clears the random values prepare filled in, so the few set below are the only
            // nonzero ones among the nodes.
            a.avh[n] = a.avv[n] = 0.0f;
            a.thwd[0]->flga[n] = a.thwd[0]->flgb[n] = 0;
        }
    st.arsd[0].avh[1] = 1.5f;  // node (0, 0) of the earlier block
    st.arsd[1].avv[241] = -2.0f; // node (240, 0) of the later block
    st.arsd[1].thwd[0]->flga[241] = 0x81;
    const std::string a = "/frames/a.0001.tif", b = "/frames/a.0002.tif";
    const std::string bytes = written();
    // The fixed part is 80 for the header, 2 * (1 + 28) for the names' zero bytes and the times,
    // and 2 * 241 * 137 * 16 = 1056544 for the nodes, in all 1056682.
    ASSERT_EQ(bytes.size(), 1056682u + a.size() + b.size());

    // The length 12 is passed because the string holds zero bytes: four letters of magic, then the
    // version padded with zeros to eight bytes.
    EXPECT_EQ(bytes.substr(0, 12), std::string("CIMF1.1\0\0\0\0\0", 12));
    // In file order: dgn, nh, nv, ic and jc of both frames, and rho.
    const uint32_t header[] = {4, 241, 137, 0, 0, 0, 0, 2};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(wordAt(bytes, 12 + 4 * size_t(i)), header[i]) << i;
    // The node spacing is the frame's last pixel index divided by rho times the number of gaps:
    // 1919 / (2 * 240) across and 1079 / (2 * 136) down.
    EXPECT_EQ(wordAt(bytes, 44), bitsOf(1919.0f / 480.0f));
    EXPECT_EQ(wordAt(bytes, 48), bitsOf(1079.0f / 272.0f));
    EXPECT_EQ(wordAt(bytes, 52), 1u); // nop
    EXPECT_EQ(wordAt(bytes, 56), 2u); // nsp
    EXPECT_EQ(wordAt(bytes, 60), 1u); // nfl

    size_t at = 80;
    EXPECT_EQ(bytes.substr(at, a.size() + 1), a + '\0');
    at += a.size() + 1;
    // 0x3F000000 is 0.5. The earlier block has a positive dtc; the later block's first time is
    // -0.5, which is the same bits with the sign set.
    const uint32_t early[7] = {0x3F000000, 0x3F000000, 0x3F000000, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(wordAt(bytes, at + 4 * size_t(i)), early[i]) << i;
    at += 28;
    EXPECT_EQ(wordAt(bytes, at), bitsOf(1.5f));
    const size_t block = 241u * 137u * 16u;
    at += block;
    EXPECT_EQ(bytes.substr(at, b.size() + 1), b + '\0');
    at += b.size() + 1;
    EXPECT_EQ(wordAt(bytes, at), 0xBF000000u); // dtc of the later block
    EXPECT_EQ(wordAt(bytes, at + 4), 0x3F000000u);
    at += 28;
    // Node 241: avh, avv, flga, flgb.
    const size_t node = at + 240 * 16;
    // Node 241 ends the first row of nodes, so 240 records of 16 bytes come before it. Its flag
    // 0x81 appears as the float 129.
    EXPECT_EQ(wordAt(bytes, node + 4), bitsOf(-2.0f));
    EXPECT_EQ(wordAt(bytes, node + 8), bitsOf(129.0f));
    // The later block's nodes must end exactly where the file ends.
    EXPECT_EQ(at + block, bytes.size());
}

// Alters one header word per case and expects code 3 with a message naming that word, so a file
// made with other settings is not taken for this analysis' own.
TEST_F(FMVectorFile, AnalysisReaderChecksEveryHeaderField)
{
    prepare(64, 48);
    const std::string good = written();
    struct Case
    {
        // Byte position in a version 1.1 file. The fields are four bytes apart and start at 12,
        // after the magic and the version.
        size_t offset;
        const char *message;
    };
    const Case cases[] = {
        {12, "dgn"}, {16, "nh"}, {20, "nv"}, {24, "imgd[kcm].ic"}, {28, "imgd[kcm].jc"},
        {32, "imgd[kcp].ic"}, {36, "imgd[kcp].jc"}, {40, "rho"}, {44, "tau"}, {48, "tav"},
        {52, "nop"}, {56, "nsp"}, {60, "nfl"},
    };
    for (const Case &c : cases)
    {
        std::string bad = good;
        // tau and tav are floats compared with a tolerance, so they are moved by 0.001, far more
        // than the 0.00001 allowed. The whole numbers have no tolerance, and adding 1 is enough.
        if (c.offset == 44 || c.offset == 48)
            setWord(bad, c.offset, bitsOf(floatOf(wordAt(bad, c.offset)) + 0.001f));
        else
            setWord(bad, c.offset, wordAt(bad, c.offset) + 1);
        std::string printed;
        EXPECT_EQ(readBack(bad, printed), 3) << c.message;
        EXPECT_EQ(printed, std::string("rddtfl: ") + c.message + " has a wrong value\n");
    }
    // The times of an optf record must match exactly.
    std::string bad = good;
    // Start of the later block's times: header, first name and times, the nodes at 16 bytes each,
    // then the second name. The times begin with dtc, dtm and dtp, so dtp lies 8 bytes further on.
    const size_t later = 80 + 19 + 28 + size_t(state().engine.nh) * size_t(state().engine.nv) * 16 + 19;
    setWord(bad, later + 8, bitsOf(0.25f));
    std::string printed;
    EXPECT_EQ(readBack(bad, printed), 3);
    EXPECT_EQ(printed, "rddtfl: arsd[1 * nfl].optf[0].dtp is wrong\n");
}

TEST_F(FMVectorFile, SpacingMatchesWithinTolerance)
{
    prepare(64, 48);
    const std::string good = written();
    const float tau = state().engine.tau[0];
    float fail = tau;
    // Steps one float at a time to the first value at least 0.00001 above tau. The float just
    // below it is then the largest that must still pass, which pins the limit to neighbouring
    // values.
    while (fail - tau < 0.00001f)
        fail = std::nextafter(fail, 10.0f);
    const float pass = std::nextafter(fail, 0.0f);
    std::string printed;
    // The engine's spacing is moved here and the file stays as it was, so the difference has no
    // rounding from rewriting the file.
    state().engine.tau[0] = pass;
    EXPECT_EQ(readBack(good, printed), 0);
    state().engine.tau[0] = fail;
    EXPECT_EQ(readBack(good, printed), 3);
    EXPECT_EQ(printed, "rddtfl: tau has a wrong value\n");
}

// The return code depends on where the file ends: 1 within the magic, the version or the nodes'
// values, 2 within the rest of the header, a name or the times. The printed text is the same for
// all of them.
TEST_F(FMVectorFile, AnalysisReaderVersionsAndDamage)
{
    prepare(64, 48);
    const std::string good = written();
    // A version 1.0 file is made from a 1.1 file by changing the version text and cutting out
    // bytes 64 to 79, the four extents the older header lacks. What follows moves up by 16 bytes.
    std::string v10 = good;
    v10.replace(4, 8, std::string("1.0\0\0\0\0\0", 8));
    v10.erase(64, 16);
    std::string v12 = good;
    // Byte 6 is the digit after the dot, so this reads 1.2. The analysis' reader takes such a
    // file, while the interpolation's header reader refuses it.
    v12[6] = '2';
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';

    struct Case
    {
        const char *name;
        std::string bytes;
        int code;
        std::string printed;
    };
    // A short file is named, wherever it ends.
    const std::string truncated = "The vector file " + path("vec.cimf") + " is truncated\n";
    const Case cases[] = {
        {"1.0", v10, 0, ""},
        {"1.2", v12, 0, ""},
        {"magic", wrongMagic, 1, "The file " + path("vec.cimf") + " is no vector file\n"},
        {"empty", "", 1, truncated},
        {"in the version", good.substr(0, 9), 1, truncated},
        {"in the header", good.substr(0, 30), 2, truncated},
        {"in the extents", good.substr(0, 70), 2, truncated},
        {"in the name", good.substr(0, 85), 2, truncated},
        {"in the times", good.substr(0, 80 + 19 + 10), 2, truncated},
        {"one byte short", good.substr(0, good.size() - 1), 1, truncated},
    };
    for (const Case &c : cases)
    {
        std::string printed;
        EXPECT_EQ(readBack(c.bytes, printed), c.code) << c.name;
        EXPECT_EQ(printed, c.printed) << c.name;
    }
    // Removed last, since the cases above each write the file anew.
    std::filesystem::remove(path("vec.cimf"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(rddtfl(*myAnalysis, 0, 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't open file " + path("vec.cimf") + "\n");
}

// The test for the magic is a silent question: a file shorter than the four letters, one of
// another kind and a missing one all answer false, without printed text or a recorded error.
TEST_F(FMVectorFile, MagicTest)
{
    prepare(64, 48);
    written();
    EXPECT_TRUE(vectorFileHasMagic(*myAnalysis, path("vec.cimf").c_str()));
    writeFile(path("short"), "CIM");
    writeFile(path("other"), "TIFF and more");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(vectorFileHasMagic(*myAnalysis, path("short").c_str()));
    EXPECT_FALSE(vectorFileHasMagic(*myAnalysis, path("other").c_str()));
    EXPECT_FALSE(vectorFileHasMagic(*myAnalysis, path("missing").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(errors(), "");
}

// A write that cannot go ahead returns 1 and leaves the target's old content in place, here for
// too many values per node and for a directory that does not exist.
TEST_F(FMVectorFile, FailedWritesLeaveTheOldFile)
{
    prepare(64, 48);
    writeFile(path("vec.cimf"), "old");
    state().engine.dgn = 16;
    testing::internal::CaptureStdout();
    EXPECT_EQ(write(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "The value of dgn = 16 is too large, it should not be greater than 15.\n");
    EXPECT_EQ(readFile(path("vec.cimf")), "old");

    state().engine.dgn = 4;
    // The missing directory must not be created by the attempt, which the check on its existence
    // below confirms.
    state().imgd[0].vectorPath = path("missing/vec.cimf").c_str();
    testing::internal::CaptureStdout();
    EXPECT_EQ(write(), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't open file " + path("missing/vec.cimf")),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
    errors();
}

TEST_F(FMVectorFile, InterpolationHeader)
{
    prepare(64, 48);
    FM_Engine &e = state().engine;
    // The larger magnitude counts in each direction: 3 across, from the minimum, and 4 down, from
    // the maximum. Scaled by rho = 2 the displacement is 2 * 5 = 10.
    e.minH = -3.0f;
    e.maxH = 1.5f;
    e.minV = -0.5f;
    e.maxV = 4.0f;
    const std::string good = written();
    FM_MotionInfo info;
    info.fileMgr = theFM;
    float displacement = 0;
    int nsp = 0, nop = 0, nfl = 0;
    EXPECT_EQ(readMotionHeader(info, path("vec.cimf").c_str(), displacement, nsp, nop, nfl), 0);
    EXPECT_EQ(displacement, 10.0f); // 2 * hypot(3, 4)
    EXPECT_EQ(nsp, 2);
    EXPECT_EQ(nop, 1);
    EXPECT_EQ(nfl, 1);
    EXPECT_EQ(info.nh, e.nh);
    EXPECT_EQ(info.nv, e.nv);
    EXPECT_EQ(info.tau, e.tau[0]);

    std::string v10 = good;
    v10.replace(4, 8, std::string("1.0\0\0\0\0\0", 8));
    v10.erase(64, 16);
    std::string v12 = good;
    v12[6] = '2';
    std::string other = good;
    other[3] = 'X';
    struct Case
    {
        const char *name;
        std::string bytes;
        int code;
        std::string printed;
    };
    const std::string file = path("case.cimf");
    // The codes tell how far the header was read: 1 for magic or version, -1 for a field such as
    // nv, which the cut at 22 splits, and -2 for the extents, where the cut at 77 falls into the
    // last float.
    const Case cases[] = {
        {"1.0", v10, 0, ""},
        {"1.2", v12, 1, "This is a version 1.2 file,\nI can only read versions 1.0 and 1.1."},
        {"magic", other, 1, "This is not a Cineon motion file!\n"},
        {"short magic", "CI", 1, "Unable to read magic number in file " + file + "\n"},
        {"short version", good.substr(0, 9), 1, "Unable to read version number in file " + file + "\n"},
        {"short field", good.substr(0, 22), -1, "Unable to read nv in file " + file + "\n"},
        {"short extents", good.substr(0, 77), -2, "Error reading maximum vertical vector.\n"},
    };
    for (const Case &c : cases)
    {
        writeFile(file, c.bytes);
        // Set again before each case, because a file that reads well replaces the extents with its
        // own.
        info.minH = info.maxH = info.minV = info.maxV = 1.0f;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readMotionHeader(info, file.c_str(), displacement, nsp, nop, nfl), c.code) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
    }
    // A "1.0" file leaves the extents as they were.
    writeFile(file, v10);
    // The last case above failed within the extents, so a result built on 1.0 in both directions
    // also shows that the failed read stored none of them. The expected 2.0 is 2.83 without its
    // fraction.
    EXPECT_EQ(readMotionHeader(info, file.c_str(), displacement, nsp, nop, nfl), 0);
    EXPECT_EQ(info.maxV, 1.0f);
    EXPECT_EQ(displacement, 2.0f); // 2 * hypot(1, 1) = 2.83
}

TEST_F(FMVectorFile, InterpolationReadsTheWholeFile)
{
    prepare(64, 48);
    const std::string good = written();
    FM_State &st = state();
    const size_t nnd = st.engine.nnd;
    FM_MotionInfo info;
    info.fileMgr = theFM;
    // Two asks for the vectors alone; zero takes all four values of each node, including the
    // flags. The count comes back in values.
    for (int wanted : {2, 0})
    {
        FM_Array<float> avtrs;
        int marginH = -1, marginV = -1, values = wanted;
        // Starting at 5 shows that the reader adds to the caller's counter and does not overwrite
        // it.
        size_t bytes = 5;
        testing::internal::CaptureStdout();
        ASSERT_EQ(readMotionFile(info, path("vec.cimf").c_str(), avtrs, marginH, marginV, values,
                                 bytes),
                  0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const size_t e = wanted ? 2 : 4;
        EXPECT_EQ(size_t(values), e);
        ASSERT_EQ(avtrs.size(), e * 2 * nnd);
        // The starting 5, plus four floats for each of the nh nodes in one row of the file, plus
        // the returned array of e values for two blocks of nnd elements.
        EXPECT_EQ(bytes, 5 + 4 * 4 * size_t(info.nh) + e * 2 * nnd * 4);
        // A margin grows to m + 1 whenever a vector of m pixels (rounded
        // up, at the time scale rho of files the analysis writes) exceeds it.
        int expectH = 0, expectV = 0;
        for (size_t s = 0; s < 2; ++s)
            for (size_t n = 1; n < nnd; ++n)
            {
                const FM_ArsData &a = st.arsd[s];
                // The array is ordered by value, then block, then node: element n of value k in
                // block s is at k * 2 * nnd + s * nnd + n. This differs from the file, where the
                // values of one node stand together.
                ASSERT_EQ(bitsOf(avtrs[0 * 2 * nnd + s * nnd + n]), bitsOf(a.avh[n]));
                ASSERT_EQ(bitsOf(avtrs[1 * 2 * nnd + s * nnd + n]), bitsOf(a.avv[n]));
                if (e == 4)
                {
                    ASSERT_EQ(avtrs[3 * 2 * nnd + s * nnd + n], float(a.thwd[0]->flgb[n]));
                }
                const int mh = int(std::ceil(std::fabs(2.0 * a.avh[n])));
                const int mv = int(std::ceil(std::fabs(2.0 * a.avv[n])));
                // The result depends on the order of the nodes. A vector of 1.2 gives ceil(2.4) =
                // 3 and a margin of 4; a later one needing 4 changes nothing, one needing 5 raises
                // it to 6. The loop therefore follows the reader's order of blocks and nodes.
                if (mh > expectH)
                    expectH = mh + 1;
                if (mv > expectV)
                    expectV = mv + 1;
            }
        EXPECT_EQ(marginH, expectH);
        EXPECT_EQ(marginV, expectV);
        ASSERT_EQ(info.times.size(), 2u);
        EXPECT_EQ(info.times[1].dtc, -0.5f);
        EXPECT_EQ(info.times[1].dtp, 0.5f);
    }
}

// Each count is tested before it is used for a size. The byte counter staying at 0 and the empty
// array show that nothing was allocated on the strength of a damaged header.
TEST_F(FMVectorFile, InterpolationRefusesDamagedSizesBeforeAllocating)
{
    prepare(64, 48);
    const std::string good = written();
    const std::string file = path("case.cimf");
    struct Case
    {
        const char *name;
        size_t offset;
        uint32_t value;
        const char *field;
    };
    // The limits show in the values: 65537 nodes are one too many in a direction, the block count
    // has to be 2, and 16 values per node exceed the 15 the writer permits. Negative numbers are
    // stored as their unsigned bit patterns.
    const Case cases[] = {
        {"huge nh", 16, 1u << 30, "nh"},
        {"no nh", 16, 0, "nh"},
        {"negative nv", 20, uint32_t(-3), "nv"},
        {"huge nv", 20, 65537, "nv"},
        {"negative nop", 52, uint32_t(-1), "nop"},
        {"three blocks", 56, 3, "nsp"},
        {"no blocks", 56, 0, "nsp"},
        {"no layer", 60, 0, "nfl"},
        {"huge nfl", 60, 1u << 28, "nfl"},
        {"too many values", 12, 16, "nn"},
        {"negative values", 12, uint32_t(-4), "nn"},
    };
    for (const Case &c : cases)
    {
        std::string bad = good;
        setWord(bad, c.offset, c.value);
        writeFile(file, bad);
        FM_MotionInfo info;
        info.fileMgr = theFM;
        FM_Array<float> avtrs;
        int marginH, marginV, values = 2;
        size_t bytes = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readMotionFile(info, file.c_str(), avtrs, marginH, marginV, values, bytes), 1)
            << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("Unable to read ") + c.field + " in file " + file + "\n")
            << c.name;
        EXPECT_EQ(bytes, 0u) << c.name;
        EXPECT_TRUE(avtrs.empty()) << c.name;
    }
    // Sizes the file's length cannot hold, and a body one byte short.
    std::string large = good;
    // 65536 is allowed for each direction alone, but two blocks of 65536 * 65536 nodes at 16 bytes
    // need 2^37 bytes. Only a comparison with the file's length can refuse this before memory is
    // requested.
    setWord(large, 16, 65536);
    setWord(large, 20, 65536);
    for (const std::string &bytes : {large, good.substr(0, good.size() - 1)})
    {
        writeFile(file, bytes);
        FM_MotionInfo info;
        info.fileMgr = theFM;
        FM_Array<float> avtrs;
        int marginH, marginV, values = 0;
        size_t allocated = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(readMotionFile(info, file.c_str(), avtrs, marginH, marginV, values, allocated), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to read avtrs in file " + file + ",\n");
        EXPECT_EQ(allocated, 0u);
    }
    // The largest grid with no values per node has empty rows: it reads at
    // once, with no values and no margins. Its blocks are the names and
    // times alone.
    {
        // Byte length of one block's node values, from the header's own dgn, nh and nv.
        const size_t rows = size_t(wordAt(good, 12)) * wordAt(good, 16) * wordAt(good, 20) * 4;
        // The first zero byte from offset 80 on ends the first name, so this is the name with its
        // zero byte plus 28 bytes per optf record: 19 + 28 = 47 here.
        const size_t block = good.find('\0', 80) + 1 - 80 + 28 * size_t(wordAt(good, 52));
        // Keeps the header and both blocks' names and times and drops the node values. One length
        // serves both blocks because the two names are equally long.
        std::string bytes = good.substr(0, 80 + block) + good.substr(80 + block + rows, block);
        setWord(bytes, 12, 0);
        setWord(bytes, 16, 65536);
        setWord(bytes, 20, 65536);
        writeFile(file, bytes);
        FM_MotionInfo info;
        info.fileMgr = theFM;
        FM_Array<float> avtrs;
        // Margins of -1 and a count of 2 are values the read must replace; it has to set all three
        // to 0 itself.
        int marginH = -1, marginV = -1, values = 2;
        size_t allocated = 0;
        EXPECT_EQ(readMotionFile(info, file.c_str(), avtrs, marginH, marginV, values, allocated), 0);
        EXPECT_EQ(values, 0);
        EXPECT_TRUE(avtrs.empty());
        EXPECT_EQ(marginH, 0);
        EXPECT_EQ(marginV, 0);
    }
}

} // namespace

namespace
{
// A device over the file system that cannot map its files, reads at most
// 700 bytes per call and, when told, stops writing after a number of
// bytes; and the file manager that opens its files through it.
const CPI_DeviceInfo *theDisk = nullptr;
// The file system's own device and file manager, looked up in SetUp. The functions below pass
// their work on to them, so both pointers must be set before a file is opened through the pieces
// device.
const CPI_FileManagerInfo *theDiskNames = nullptr;
// A negative limit means no limit. The limit covers the sum of all writes since theWritten was
// last reset, not a single call.
int64_t theWriteLimit = -1;
int64_t theWritten = 0;

int64_t
pieceRead(void *handle, void *buffer, int64_t count)
{
    // A short count is a valid answer, not the end of the file, so a reader has to keep asking
    // until it has what it needs.
    return theDisk->read(handle, buffer, std::min<int64_t>(count, 700));
}

int64_t
pieceWrite(void *handle, const void *data, int64_t count)
{
    // Passes on only what is left under the limit. With a limit of 8 and the 4 bytes of magic
    // written, a request for 8 more writes 4 and returns 4, which the writer has to notice as a
    // short write.
    int64_t n = theWriteLimit < 0 ? count : std::min(count, theWriteLimit - theWritten);
    // Once the limit is reached the disk is not called at all and the answer is 0 bytes.
    n = n > 0 ? theDisk->write(handle, data, n) : 0;
    theWritten += n;
    return n;
}

PI_Metadata *
pieceMetadata(void *data, const char *name, float time)
{
    // The lookup stays that of the file system; only the device name in the result changes, which
    // sends the opening of the file to the pieces device. A null result is handed back as it is.
    PI_Metadata *metadata = theDiskNames->getMetadata(data, name, time);
    if (metadata)
        fpiSetDeviceName(metadata, "pieces");
    return metadata;
}

// Repeats the vector file tests' setup with a file manager and a device of its own, so that the
// readers and the writer meet partial transfers on real files.
class FMVectorFilePieces : public FMVectorFile
{
protected:
    void SetUp() override
    {
        FMVectorFile::SetUp();
        theDisk = &PI_PluginMgr::get()->findDevice("filesystem")->getInfo();
        theDiskNames = &PI_PluginMgr::get()->findFileManager(theFM)->getInfo();
        // Starts from a copy of the real device, so functions not replaced here keep working on
        // the disk. The copy needs its own name to be registered beside the original.
        myDevice = *theDisk;
        myDevice.name = "pieces";
        myDevice.read = pieceRead;
        myDevice.write = pieceWrite;
        // Without a map function the file's content has to come through read, at most 700 bytes at
        // a time.
        myDevice.map = nullptr;
        ASSERT_EQ(fpiRegisterDevice(&myDevice), 1);
        myNames = *theDiskNames;
        myNames.name = "piecesfm";
        myNames.getMetadata = pieceMetadata;
        ASSERT_EQ(fpiRegisterFileManager(&myNames), 1);
        // The limit and the count are globals that outlive a test, so each test starts with them
        // reset.
        theWriteLimit = -1;
        theWritten = 0;
    }
    void TearDown() override
    {
        // The file manager goes first, because it hands out the name of the device; both are gone
        // before the base class tears down.
        fpiUnregisterFileManager("piecesfm");
        fpiUnregisterDevice("pieces");
        FMVectorFile::TearDown();
    }
    // A prepared pair whose files go through the pieces device, with source
    // names longer than the room the reader sets aside for names.
    void preparePieces()
    {
        prepare(64, 48);
        // Has to follow prepare, which sets the path with the ordinary file manager.
        myAnalysis->setVectorPath(path("vec.$F.cimf").c_str(), "piecesfm");
        // With the slashes and the closing zero byte the names take 6004 and 5004 bytes in the
        // file, more than one 700-byte piece delivers.
        state().arsd[0].name = state().imgd[0].sourcePath = ("/a/" + std::string(6000, 'a')).c_str();
        state().arsd[1].name = state().imgd[1].sourcePath = ("/b/" + std::string(5000, 'b')).c_str();
    }
    CPI_DeviceInfo myDevice = {};
    CPI_FileManagerInfo myNames = {};
};
} // namespace

// Values no analysis writes refuse the file in the interpolation's reader,
// which cannot measure again: a vector that is not finite or reaches
// beyond 64 times the frame, a time that is not finite, a node spacing
// that is none.
TEST_F(FMVectorFile, InterpolationRefusesValuesNoAnalysisWrites)
{
    prepare(64, 48);
    const std::string good = written();
    const std::string file = path("case.cimf");
    // For a 64 x 48 pair the first block's times start at 99 and its node records at 127.
    const size_t times = 80 + 19, rows = times + 28;
    const float inf = std::numeric_limits<float>::infinity();
    const std::string damaged = "The vector file " + file + " is damaged: it holds values no analysis writes\n";
    // rows + 16 * 9 is the tenth node's horizontal vector and 4 bytes on its vertical one. The
    // value 64 * 64 + 1 = 4097 is just past 64 times the frame's width. The two spacings are
    // reported as unreadable fields, the others as damage.
    const struct
    {
        size_t offset;
        float value;
        std::string printed;
    } cases[] = {
        {rows, inf, damaged},
        {rows + 4, -inf, damaged},
        {rows + 16 * 9, std::numeric_limits<float>::quiet_NaN(), damaged},
        {rows + 16 * 9 + 4, 1e30f, damaged},
        {rows, 64.0f * 64 + 1, damaged},
        {times + 4, inf, damaged},
        {44, 0.0f, "Unable to read tau in file " + file + "\n"},
        {48, std::numeric_limits<float>::quiet_NaN(), "Unable to read tav in file " + file + "\n"},
    };
    for (const auto &c : cases)
    {
        std::string bad = good;
        setWord(bad, c.offset, bitsOf(c.value));
        writeFile(file, bad);
        std::string printed;
        size_t bytes = 0;
        EXPECT_EQ(readInterpolation(file, printed, bytes), 1) << c.offset;
        EXPECT_EQ(printed, c.printed) << c.offset;
        EXPECT_EQ(bytes, 0u) << c.offset;
    }
    // The longest vector allowed still reads.
    std::string far = good;
    setWord(far, rows, bitsOf(-60.0f));
    writeFile(file, far);
    std::string printed;
    size_t bytes = 0;
    EXPECT_EQ(readInterpolation(file, printed, bytes), 0) << printed;
}

// Every float the analysis' reader takes is checked: a value no analysis
// writes, in the header's spacing or extents, in a time, a vector or a flag
// of either block, makes the file damaged (measured again by the caller),
// without a message of the reader's own. The interpolation's reader refuses
// the same files.
TEST_F(FMVectorFile, ValuesNoAnalysisWritesMakeTheFileDamaged)
{
    // Two sizes: node rows of a multiple of four and of an odd count.
    for (const auto &size : {std::make_pair(64, 48), std::make_pair(97, 61)})
    {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        damagedValuesOf(size.first, size.second);
    }
}

// Puts each bad value at each offset, one at a time, and gives the same file to both readers. It
// returns void, as the ASSERT macros require, and takes the size so that the offsets are worked
// out from that pair's own node counts.
void
FMVectorFile::damagedValuesOf(int width, int height)
{
    prepare(width, height);
    const std::string good = written();
    const size_t nodes = size_t(state().engine.nh) * size_t(state().engine.nv);
    // The first block's nodes start at 127; later is where the second block's times begin, after
    // those nodes and the second name. The second block's nodes follow 28 bytes further on.
    const size_t rows = 80 + 19 + 28, later = rows + nodes * 16 + 19;
    const size_t offsets[] = {
        44, 48,                                // tau, tav
        64, 68, 72, 76,                        // the extents
        80 + 19, 80 + 19 + 24, later + 4,      // times
        rows, rows + 4, rows + 8, rows + 12,   // the first node's values
        later + 28 + (nodes - 1) * 16 + 12,    // the last float of the file
        later + 28 + (nodes / 2) * 16,         // a vector of the later block
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 1e30 is finite, so a test for infinity and NaN alone would let it through; it takes a check
    // of the range.
    const float values[] = {inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e30f};
    const std::string file = path("vec.cimf");
    for (size_t at : offsets)
        for (float value : values)
        {
            SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(at));
            std::string bad = good;
            setWord(bad, at, bitsOf(value));
            std::string printed;
            EXPECT_EQ(readBack(bad, printed), FM_VECTORS_DAMAGED);
            EXPECT_EQ(printed, "");
            size_t bytes = 0;
            EXPECT_EQ(readInterpolation(file, printed, bytes), 1);
            // The spacing is refused as unreadable, the rest as damage.
            EXPECT_NE(printed.find(at < 64 ? "Unable to read " : "The vector file " + file + " is damaged"),
                      std::string::npos)
                << printed;
        }
    // A flag is a byte the analysis wrote as a whole number from 0 to 255.
    const size_t flag = rows + 16 * 5 + 8;
    // Some of these would look valid after a cast to a byte: 256 leaves 0 and 65793 leaves 1. The
    // others are a negative number and two with fractions, so both the range and the wholeness
    // have to be checked on the float.
    for (float value : {255.5f, 256.0f, -1.0f, 0.25f, 65793.0f})
    {
        std::string bad = good;
        setWord(bad, flag, bitsOf(value));
        std::string printed;
        EXPECT_EQ(readBack(bad, printed), FM_VECTORS_DAMAGED) << value;
        size_t bytes = 0;
        EXPECT_EQ(readInterpolation(file, printed, bytes), 1) << value;
    }
    // Both ends of the byte range must be accepted and arrive unchanged in the two flag arrays.
    for (float value : {0.0f, 255.0f})
    {
        std::string bad = good;
        setWord(bad, flag, bitsOf(value));
        setWord(bad, flag + 4, bitsOf(value));
        std::string printed;
        ASSERT_EQ(readBack(bad, printed), 0) << value;
        EXPECT_EQ(int(state().arsd[0].thwd[0]->flga[6]), int(value));
        EXPECT_EQ(int(state().arsd[0].thwd[0]->flgb[6]), int(value));
    }
    // The interpolation's header reader refuses damaged extents as well.
    std::string bad = good;
    setWord(bad, 72, bitsOf(inf));
    writeFile(file, bad);
    FM_MotionInfo info;
    info.fileMgr = theFM;
    float largest = 0;
    int nsp = 0, nop = 0, nfl = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(readMotionHeader(info, file.c_str(), largest, nsp, nop, nfl), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is damaged"), std::string::npos);
}

// Bytes changed anywhere in a file, whole words or parts of them: both
// readers answer with one of their codes, and what the interpolation takes
// holds only finite vectors within the frame's limit.
TEST_F(FMVectorFile, ChangedBytesAnywhereNeverPassUnchecked)
{
    prepare(97, 61);
    const std::string good = written();
    const std::string file = path("vec.cimf");
    std::mt19937 random(11);
    // Bit patterns of infinities, NaNs and a very large finite number.
    const uint32_t words[] = {0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x7149F2CAu, 0xFFFFFFFFu};
    for (int round = 0; round < 300; ++round)
    {
        std::string bad = good;
        // Taking 3 off the size leaves room for four bytes at the last possible start. The
        // position need not be a multiple of four from any field, so a change can cover parts of
        // two neighbouring words.
        const size_t at = random() % (good.size() - 3);
        const uint32_t word = words[random() % 5];
        for (int i = 0; i < 4; ++i)
            bad[at + size_t(i)] = char(word >> (24 - 8 * i));
        SCOPED_TRACE(std::to_string(word) + " at " + std::to_string(at));
        std::string printed;
        // A change may hit a name or the header as well as the values, so the exact code is not
        // known; only the range of codes is tested.
        const int code = readBack(bad, printed);
        EXPECT_TRUE(code >= 0 && code <= FM_VECTORS_STALE) << code;
        FM_MotionInfo info;
        info.fileMgr = theFM;
        FM_Array<float> avtrs;
        int marginH = 0, marginV = 0, values = 0;
        size_t bytes = 0;
        testing::internal::CaptureStdout();
        const int r = readMotionFile(info, file.c_str(), avtrs, marginH, marginV, values, bytes);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(r == 0 || r == 1 || r == 2) << r;
        if (r != 0)
            continue;
        // Taken from the header just read, whose counts may themselves have been changed, and not
        // from the prepared state.
        const size_t nodes = size_t(info.nh) * size_t(info.nv) + 1;
        const float limit = 64.0f * 100;
        // The two vector values come first in the array, each for 2 * nfl blocks, so the loop
        // stops before the flags. The second bound covers a changed header that leaves fewer
        // values per node. An infinity or a NaN fails the comparison too.
        for (size_t k = 0; k < size_t(2 * info.nfl) * 2 * nodes && k < avtrs.size(); ++k)
            ASSERT_LE(std::fabs(avtrs[k]), limit) << k;
    }
}

TEST_F(FMVectorFilePieces, DevicesThatCannotMapReadInPieces)
{
    preparePieces();
    FM_State &st = state();
    const size_t nnd = st.engine.nnd;
    ASSERT_EQ(write(), 0);
    const std::string bytes = readFile(path("vec.cimf"));
    // The same bytes as through the file system's own manager.
    myAnalysis->setVectorPath(path("vec.$F.cimf").c_str(), theFM);
    // Writes the same state again through the ordinary manager; the bytes must not depend on which
    // device carried them.
    EXPECT_EQ(written(), bytes);
    myAnalysis->setVectorPath(path("vec.$F.cimf").c_str(), "piecesfm");

    std::vector<float> h(st.arsd[1].avh, st.arsd[1].avh + nnd);
    std::vector<uint8_t> fb(st.arsd[1].thwd[0]->flgb, st.arsd[1].thwd[0]->flgb + nnd);
    for (FM_ArsData &a : st.arsd)
    {
        std::fill(a.avh + 1, a.avh + nnd, 0.0f);
        std::fill(a.thwd[0]->flgb + 1, a.thwd[0]->flgb + nnd, 0);
    }
    std::string printed;
    EXPECT_EQ(readBack(bytes, printed), 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(memcmp(st.arsd[1].avh + 1, h.data() + 1, 4 * (nnd - 1)), 0);
    EXPECT_EQ(memcmp(st.arsd[1].thwd[0]->flgb + 1, fb.data() + 1, nnd - 1), 0);

    // Start of the second block in the file: header, first name of 6004 bytes, its times and its
    // nodes.
    const size_t later = 80 + 6004 + 28 + (nnd - 1) * 16;
    struct Case
    {
        const char *name;
        size_t length;
        int code;
    };
    // Each cut lies well inside its part of the file, so the end is met only after several pieces
    // have been read.
    const Case cases[] = {
        {"in the first name", 3000, 2},
        {"in the second name", later + 4000, 2},
        {"in the later times", later + 5004 + 5, 2},
        {"one byte short", bytes.size() - 1, 1},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(readBack(bytes.substr(0, c.length), printed), c.code) << c.name;
        EXPECT_EQ(printed, "The vector file " + path("vec.cimf") + " is truncated\n") << c.name;
    }
    // The rows that arrived whole are kept.
    EXPECT_EQ(st.arsd[1].avh[nnd - 2], h[nnd - 2]);
}

TEST_F(FMVectorFilePieces, AShortWriteNamesWhereItStoppedAndKeepsTheOldFile)
{
    preparePieces();
    ASSERT_EQ(write(), 0);
    // Measured on a complete write, while no limit is set, so the last case can stop one byte
    // before the end.
    const size_t size = readFile(path("vec.cimf")).size();
    const size_t later = 80 + 6004 + 28 + (state().engine.nnd - 1) * 16;
    const std::string file = path("vec.cimf");
    struct Case
    {
        int64_t limit;
        std::string printed;
    };
    // Each limit falls inside the item its message names: 21 splits nv at 20 to 23, and 80 + 6003
    // loses just the first name's zero byte. A limit of 80 + 6004 + 28 stops exactly before the
    // first node values.
    const Case cases[] = {
        {2, "Error writing magic number\n"},
        {8, "Error writing version number\n"},
        {21, "Error writing nv\n"},
        {27, "Error writing imgd[0].ic\n"},
        {38, "Error writing imgd[1].jc\n"},
        {62, "Error writing nfl\n"},
        {79, "Error writing maximum vertical vector\n"},
        {80 + 6003, "Error writing " + file + "\n"},
        {80 + 6004 + 5, "Error writing arsd[0 * nfl].optf[0].dtm\n"},
        {80 + 6004 + 28, "Error writing bufferf\n"},
        {int64_t(later) + 1, "Error writing " + file + "\n"},
        {int64_t(later) + 5004 + 27, "Error writing arsd[1 * nfl].optf[0].dvp\n"},
        {int64_t(size) - 1, "Error writing bufferf\n"},
    };
    for (const Case &c : cases)
    {
        // The old content is put back for each case, so a target touched by an earlier case cannot
        // hide a later failure.
        writeFile(file, "old");
        theWriteLimit = c.limit;
        // The count runs on across files, so without this reset later cases would stop too early.
        theWritten = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(write(), 1) << c.limit;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.limit;
        EXPECT_EQ(readFile(file), "old") << c.limit;
        int entries = 0;
        // The partial output must be removed as well: the old file is the only entry that may
        // remain.
        for (const auto &entry : std::filesystem::directory_iterator(myDir))
        {
            EXPECT_EQ(entry.path().filename(), "vec.cimf") << c.limit;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << c.limit;
    }
    errors();
}
