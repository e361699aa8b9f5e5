/*
 * Checks the metadata list that is filled and read by key: conversion between stored and requested
 * types, replacing of entries, refused calls, and merging, cloning and printing. Each test works
 * on the list md that the fixture creates. store() and fetch() reduce the conversion checks to
 * table rows whose results are compared as text. Errors go to the fixture's list and are drained
 * by takeErrors(), so a test can also show that a call failed without raising one.
 */
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Registers the "PI" table and collects the calling thread's errors.
class PIMetadata : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        UT_ErrorMgr::get()->pushErrorList(&errors);
        md = fpiCreateMetadata();
    }
    void TearDown() override
    {
        // md is deleted while the plug-in manager is still running. If SetUp stopped early md is
        // still null, which fpiDeleteMetadata accepts.
        fpiDeleteMetadata(md);
        // The error manager has to drop its pointer to the list before the fixture, which owns the
        // list, is destroyed.
        UT_ErrorMgr::get()->popErrorList();
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }

    // "code message" for each error raised since the last call.
    std::vector<std::string> takeErrors()
    {
        std::vector<std::string> out;
        for (int i = 0; i < errors.getNumErrors(); ++i)
        {
            UT_CharString message;
            errors.getError(i)->getMessage(message);
            out.push_back(std::to_string(errors.getError(i)->getCode()) + " " +
                          (message.buffer() ? message.buffer() : ""));
        }
        // Without this the next call would return the same errors again.
        errors.clear();
        return out;
    }

    UT_ErrorList errors;
    PI_Metadata *md = nullptr;
};

// Names the setter a row uses. It is separate from PI_Metadata::Type, which says how the value is
// read back.
enum Stored
{
    S_STRING,
    S_BOOL,
    S_INT32,
    S_FLOAT32,
    S_INT64,
    S_FLOAT64
};

struct Row
{
    Stored stored;
    const char *text;
    // One double serves all the numeric setters. Whole numbers up to 2^53 fit exactly, so
    // 4294967301 reaches the int64 setter unchanged.
    double number;
    int requested; // PI_Metadata::Type
    int answer;
    const char *expected; // the text form, or the number as text
};

// Each row writes to the same key "k", so it replaces the row before it, type included.
void
store(PI_Metadata *md, const Row &row)
{
    switch (row.stored)
    {
    case S_STRING: fpiSetMetaString(md, "k", row.text); break;
    case S_BOOL: fpiSetMetaBool(md, "k", int(row.number)); break;
    case S_INT32: fpiSetMetaInt32(md, "k", int(row.number)); break;
    case S_FLOAT32: fpiSetMetaFloat32(md, "k", float(row.number)); break;
    case S_INT64: fpiSetMetaInt64(md, "k", int64_t(row.number)); break;
    case S_FLOAT64: fpiSetMetaFloat64(md, "k", row.number); break;
    }
}

// The value read back as the requested type, written as text.
int
fetch(PI_Metadata *md, int type, std::string &out)
{
    // The starting values show whether a getter wrote anything. When "12ab" is asked for as INT32
    // the getter answers 0 and i still holds INT_MIN, so the text becomes -2147483648.
    char text[64] = "unchanged";
    int i = INT_MIN;
    float f = -1.0f;
    double d = -1.0;
    int64_t l = -1;
    int ok = 0;
    switch (type)
    {
    case PI_Metadata::STRING: ok = fpiGetMetaString(md, "k", text, sizeof(text)); break;
    case PI_Metadata::BOOL: ok = fpiGetMetaBool(md, "k", &i); snprintf(text, sizeof(text), "%d", i); break;
    case PI_Metadata::INT32: ok = fpiGetMetaInt32(md, "k", &i); snprintf(text, sizeof(text), "%d", i); break;
    // Nine digits identify a float and seventeen a double. So 0.1 stored as a float shows as
    // 0.10000000149011612 when read as a double, and 0.1 stored as a double shows as 0.100000001
    // when read as a float.
    case PI_Metadata::FLOAT32: ok = fpiGetMetaFloat32(md, "k", &f); snprintf(text, sizeof(text), "%.9g", double(f)); break;
    case PI_Metadata::INT64: ok = fpiGetMetaInt64(md, "k", &l); snprintf(text, sizeof(text), "%lld", (long long)l); break;
    case PI_Metadata::FLOAT64: ok = fpiGetMetaFloat64(md, "k", &d); snprintf(text, sizeof(text), "%.17g", d); break;
    }
    out = text;
    return ok;
}
} // namespace

TEST_F(PIMetadata, ConvertsEveryStoredTypeToEveryRequestedType)
{
    using T = PI_Metadata;
    // Values that do not fit are treated in different ways. The int64 4294967301 is 2^32 + 5 and
    // keeps its low 32 bits as INT32, giving 5, while the double 1e10 is held at 2147483647. 2^32
    // as BOOL is 1 although its low 32 bits are 0, so the whole value is tested. A boolean stored
    // as 5 stays 5 for the integer types but becomes 1 as a float.
    const Row rows[] = {
        // Texts are parsed strictly.
        {S_STRING, "12", 0, T::INT32, 1, "12"},
        {S_STRING, "12ab", 0, T::INT32, 0, "-2147483648"},
        {S_STRING, "12", 0, T::INT64, 1, "12"},
        {S_STRING, "0.5", 0, T::FLOAT32, 1, "0.5"},
        {S_STRING, "0.25", 0, T::FLOAT64, 1, "0.25"},
        {S_STRING, "YES", 0, T::BOOL, 1, "1"},
        {S_STRING, "off", 0, T::BOOL, 1, "0"},
        {S_STRING, "maybe", 0, T::BOOL, 0, "-2147483648"},
        {S_STRING, "text", 0, T::STRING, 1, "text"},
        // Booleans keep the int they were given.
        {S_BOOL, nullptr, 1, T::STRING, 1, "true"},
        {S_BOOL, nullptr, 0, T::STRING, 1, "false"},
        {S_BOOL, nullptr, 5, T::BOOL, 1, "5"},
        {S_BOOL, nullptr, 5, T::INT32, 1, "5"},
        {S_BOOL, nullptr, 5, T::FLOAT32, 1, "1"},
        {S_BOOL, nullptr, -5, T::INT64, 1, "-5"},
        {S_BOOL, nullptr, 0, T::FLOAT64, 1, "0"},
        {S_INT32, nullptr, -7, T::STRING, 1, "-7"},
        {S_INT32, nullptr, -7, T::BOOL, 1, "1"},
        {S_INT32, nullptr, 0, T::BOOL, 1, "0"},
        {S_INT32, nullptr, -7, T::FLOAT32, 1, "-7"},
        {S_INT32, nullptr, -7, T::INT64, 1, "-7"},
        {S_INT32, nullptr, -7, T::FLOAT64, 1, "-7"},
        {S_FLOAT32, nullptr, 0.5, T::STRING, 1, "0.5"},
        {S_FLOAT32, nullptr, 0.5, T::BOOL, 1, "1"},
        {S_FLOAT32, nullptr, 2.75, T::INT32, 1, "2"},
        {S_FLOAT32, nullptr, -2.75, T::INT32, 1, "-2"},
        {S_FLOAT32, nullptr, -2.75, T::INT64, 1, "-2"},
        {S_FLOAT32, nullptr, 0.1, T::FLOAT64, 1, "0.10000000149011612"},
        {S_INT64, nullptr, 123, T::STRING, 1, "123"},
        {S_INT64, nullptr, 4294967301.0, T::STRING, 1, "4294967301"},
        {S_INT64, nullptr, 4294967301.0, T::INT32, 1, "5"},
        {S_INT64, nullptr, 4294967296.0, T::BOOL, 1, "1"},
        {S_INT64, nullptr, 4294967296.0, T::FLOAT32, 1, "4.2949673e+09"},
        {S_INT64, nullptr, -3, T::FLOAT64, 1, "-3"},
        {S_FLOAT64, nullptr, 0.25, T::BOOL, 1, "1"},
        {S_FLOAT64, nullptr, 0.25, T::STRING, 1, "0.25"},
        {S_FLOAT64, nullptr, -9.99, T::INT32, 1, "-9"},
        {S_FLOAT64, nullptr, 1e10, T::INT32, 1, "2147483647"},
        {S_FLOAT64, nullptr, 1e10, T::INT64, 1, "10000000000"},
        {S_FLOAT64, nullptr, 0.1, T::FLOAT32, 1, "0.100000001"},
    };
    for (const Row &row : rows)
    {
        store(md, row);
        std::string out;
        int answer = fetch(md, row.requested, out);
        EXPECT_EQ(answer, row.answer) << "stored " << row.stored << " as " << row.requested
                                      << " from " << (row.text ? row.text : "") << row.number;
        EXPECT_EQ(out, row.expected) << "stored " << row.stored << " as " << row.requested;
    }
    // The rows that answer 0, "12ab" and "maybe", raise no error either.
    EXPECT_TRUE(takeErrors().empty());
    EXPECT_EQ(md->entries(), 1);
}

TEST_F(PIMetadata, SettersReplaceTheEntryOfTheirKey)
{
    // The answer is success and not the flag: setting 0 also answers 1.
    EXPECT_EQ(fpiSetRead(md, 1), 1);
    EXPECT_EQ(fpiSetRead(md, 0), 1);
    int read = -1;
    EXPECT_EQ(fpiGetRead(md, &read), 1);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(md->entries(), 1);

    // A setter may change the type of an entry.
    fpiSetMetaString(md, "custom", "text");
    fpiSetMetaInt32(md, "custom", 4);
    EXPECT_EQ(md->getType("custom"), PI_Metadata::INT32);
    EXPECT_EQ(md->entries(), 2);

    // The boolean accessors store 0 or 1 and answer without an error when
    // the key is missing.
    EXPECT_EQ(fpiGetImageIsLog(md), 0);
    fpiSetImageIsLog(md, 7);
    int isLog = 0;
    EXPECT_EQ(fpiGetMetaInt32(md, "IMG_ISLOG", &isLog), 1);
    EXPECT_EQ(isLog, 1);
    EXPECT_EQ(fpiGetImageIsLog(md), 1);

    // The third argument is the one filed under IMG_SIZEX, so the 100 is read back below and not
    // the 1920.
    EXPECT_EQ(fpiSetImageSize(md, 1920, 1080, 100, 50, 10, 20), 1);
    int v[6] = {};
    EXPECT_EQ(fpiGetImageSize(md, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 1);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{1920, 1080, 100, 50, 10, 20}));
    int sizeX = 0;
    fpiGetMetaInt32(md, "IMG_SIZEX", &sizeX);
    EXPECT_EQ(sizeX, 100);

    // A string value may be set from the entry's own text.
    fpiSetFilename(md, "a.tif");
    char name[16];
    fpiGetFilename(md, name, sizeof(name));
    fpiSetFilename(md, name);
    char small[4];
    // Three characters and the terminator fill the four bytes, and a cut text still answers 1. A
    // size of 0 leaves no room even for the terminator and answers 0, with no error raised.
    EXPECT_EQ(fpiGetFilename(md, small, sizeof(small)), 1);
    EXPECT_STREQ(small, "a.t");
    EXPECT_EQ(fpiGetFilename(md, small, 0), 0);
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(PIMetadata, RefusalsRaiseTheirErrors)
{
    int value = 0;
    char buffer[8];
    EXPECT_EQ(fpiSetMetaInt32(nullptr, "k", 1), 0);
    EXPECT_EQ(fpiGetMetaInt32(nullptr, "k", &value), 0);
    EXPECT_EQ(fpiSetMetaInt32(md, "", 1), 0);
    EXPECT_EQ(fpiGetMetaInt32(md, nullptr, &value), 0);
    // FILENAME is not in the list, yet the error raised is the one for the null buffer, so the
    // buffer is checked before a missing key is noticed.
    EXPECT_EQ(fpiGetMetaString(md, "FILENAME", nullptr, 8), 0);
    EXPECT_EQ(fpiGetMetaString(md, "absent", buffer, 8), 0);
    EXPECT_EQ(fpiUnsetMetadata(nullptr, "k"), 0);
    EXPECT_EQ(fpiUnsetMetadata(md, ""), 0);
    EXPECT_EQ(fpiUnsetMetadata(md, "absent"), 0);
    // Nine refused calls raise seven errors. The two that ask for "absent" answer 0 in silence, so
    // a missing key has to be recognised by the answer.
    EXPECT_EQ(takeErrors(), (std::vector<std::string>{
                                 "1 Attempt to access bad metadata list",
                                 "1 Attempt to access bad metadata list",
                                 "2 Attempting to find malformed name in metadata list",
                                 "2 Attempting to find malformed name in metadata list",
                                 "4 Attempting to store result for 'FILENAME' in NULL pointer",
                                 "1 Attempt to access bad metadata list",
                                 "2 Attempting to find malformed name in metadata list",
                             }));
    EXPECT_EQ(md->entries(), 0);

    fpiSetMetaInt32(md, "k", 1);
    EXPECT_EQ(fpiUnsetMetadata(md, "k"), 1);
    EXPECT_EQ(md->entries(), 0);
}

TEST_F(PIMetadata, MergeCloneAndPrint)
{
    PI_Metadata *other = fpiCreateMetadata();
    fpiSetMetaString(other, "FILENAME", "b.tif");
    fpiSetMetaInt64(other, "FILESIZE", 5000000000LL);
    fpiSetFilename(md, "a.tif");
    EXPECT_EQ(fpiMergeMetadata(md, other), 1);
    // FILENAME is in both lists and takes the value from other, while FILESIZE is new. That makes
    // two entries, not three.
    EXPECT_EQ(md->entries(), 2);
    char name[16];
    fpiGetFilename(md, name, sizeof(name));
    EXPECT_STREQ(name, "b.tif");
    // A null list on either side answers 0 without raising an error, unlike in the setters.
    EXPECT_EQ(fpiMergeMetadata(md, nullptr), 0);
    EXPECT_EQ(fpiMergeMetadata(nullptr, md), 0);
    // Deleted before md is cloned, so the merged entries must not depend on the list they came
    // from.
    fpiDeleteMetadata(other);

    EXPECT_EQ(fpiCloneMetadata(nullptr), nullptr);
    PI_Metadata *copy = fpiCloneMetadata(md);
    ASSERT_NE(copy, nullptr);
    fpiClearMetadata(md);
    EXPECT_EQ(md->entries(), 0);
    // 5000000000 does not fit in 32 bits, so the size has to stay an int64 through both merge and
    // clone.
    int64_t size = 0;
    EXPECT_EQ(fpiGetFileSize(copy, &size), 1);
    EXPECT_EQ(size, 5000000000LL);

    testing::internal::CaptureStdout();
    fpiPrintMetadata(copy);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Current Metadata Contents : \n"
              "===================================================================\n"
              "Name : FILENAME\t\t\tValue : b.tif\n"
              "Name : FILESIZE\t\t\tValue : 5000000000\n"
              "===================================================================\n\n");
    fpiDeleteMetadata(copy);
    fpiDeleteMetadata(nullptr);
    EXPECT_TRUE(takeErrors().empty());
}
