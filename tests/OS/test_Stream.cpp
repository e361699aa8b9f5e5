/*
 * Tests what OS_Stream itself adds on top of read and write: the text operators and indent().
 * RecordingStream overrides write() to keep each call as a separate piece, so the tests see how
 * the output was divided as well as what it says.
 */
#include "OS_Stream.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every write as one piece.
class RecordingStream : public OS_Stream
{
public:
    int64_t read(void *, int64_t) override { return 0; }
    int64_t write(const void *data, int64_t count) override
    {
        // The count sets the length, as the data need not end in a null byte.
        pieces.emplace_back(static_cast<const char *>(data), size_t(count));
        return count;
    }
    const char *getError() const override { return nullptr; }
    std::vector<std::string> pieces;
};

TEST(Stream, TextOperatorsSkipEmptyTexts)
{
    RecordingStream s;
    s << (const char *)nullptr << "" << UT_CharString() << UT_CharString("");
    EXPECT_TRUE(s.pieces.empty());
    s << "x" << UT_CharString("yz");
    ASSERT_EQ(s.pieces.size(), 2u);
    EXPECT_EQ(s.pieces[0], "x");
    EXPECT_EQ(s.pieces[1], "yz");
}

TEST(Stream, IndentWritesBlanksInPiecesOfForty)
{
    struct Case { int level; std::vector<size_t> sizes; };
    // A level is two blanks, written at most forty at a time: level 45 makes 90, as 40, 40 and 10.
    // Zero and negative levels write nothing.
    const Case cases[] = {
        {0, {}}, {-3, {}}, {1, {2}}, {20, {40}}, {21, {40, 2}}, {45, {40, 40, 10}},
    };
    for (const Case &c : cases)
    {
        RecordingStream s;
        s.indent(c.level);
        // Has to stop the test on a mismatch, since the loop below indexes pieces by the expected
        // count.
        ASSERT_EQ(s.pieces.size(), c.sizes.size()) << "level " << c.level;
        for (size_t i = 0; i < c.sizes.size(); ++i)
        {
            EXPECT_EQ(s.pieces[i].size(), c.sizes[i]);
            EXPECT_EQ(s.pieces[i].find_first_not_of(' '), std::string::npos);
        }
    }
}

} // namespace
