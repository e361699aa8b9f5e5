// Binary blocks and placeholders.

#include "test_ParmOwner.h"

#include "OS_SysInfo.h"
#include "PRM_Binary.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_PlaceHolder.h"
#include "PRM_StaticList.h"
#include "UT_AsciiStream.h"
#include "UT_ErrorList.h"
#include "UT_StrStream.h"

#include <cstring>
#include <memory>

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

// node { data (binary), label (button) }
struct Node
{
    // The owner is attached before the revert, so anything the revert reports lands in the log and
    // is dropped by the clear at the end. A test then sees just the lines its own calls cause.
    Node()
    {
        PRM_DeclList *members = new PRM_DeclList;
        members->append(PRM_Decl(PRM_TYPE_BINARY, PRM_FLAG_HIDDEN, PRM_Name("data"),
                                 PRM_UI_BY_TYPE));
        members->append(PRM_Decl(PRM_TYPE_BUTTON, 0, PRM_Name("label"),
                                 PRM_DeclDefault("Press"), PRM_DeclRange(), PRM_UI_BY_TYPE));
        decl = PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
        // The group is given the address of decl, so decl has to outlive it. Members are destroyed
        // in reverse order of declaration, which takes the group away before owner and decl.
        group.reset(new PRM_ParmGroup(&decl));
        group->addOwner(&owner);
        group->revertToDefault();
        binary = dynamic_cast<PRM_Binary *>(group->findByName("data"));
        button = dynamic_cast<PRM_PlaceHolder *>(group->findByName("label"));
        owner.log.clear();
    }
    // Runs before the members are destroyed, while the group and the owner both still exist.
    ~Node() { group->removeOwner(&owner); }

    // The binary parameter's own line, which it writes whatever it holds.
    std::string saved()
    {
        UT_StrStream stream;
        EXPECT_TRUE(binary->save(0, stream, nullptr, false, nullptr));
        // getString() is null when nothing has been written, and a std::string must not be built
        // from a null pointer.
        return stream.getString() ? stream.getString() : "";
    }
    // Loads the lines of a saved text into the binary parameter.
    bool loadInto(const std::string &text)
    {
        auto lines = prmtest::readLines(text);
        EXPECT_EQ(lines.size(), 1u) << text;
        // Only the value part of the parsed line reaches load(); the name before the colon is not
        // compared. The empty check comes first so that lines[0] is not read when parsing gave
        // nothing.
        return !lines.empty() && binary->load(lines[0].second, nullptr);
    }

    PRM_Decl decl;
    RecordingOwner owner;
    std::unique_ptr<PRM_ParmGroup> group;
    PRM_Binary *binary = nullptr;
    PRM_PlaceHolder *button = nullptr;
};

// The 6-bit text of a record: flag, four size bytes as given, data.
std::string
record(unsigned char flag, const unsigned char size[4], const char *data, size_t n)
{
    UT_AsciiStream ascii;
    ascii.write(&flag, 1);
    ascii.write(size, 4);
    ascii.write(data, int64_t(n));
    // The flush has to come before getText(): flag, size and three data bytes make 64 bits, which
    // is ten 6-bit characters with four bits left over.
    ascii.flush();
    return ascii.getText();
}

} // namespace

TEST_F(ParmTest, BinaryRoundTrip)
{
    Node a;
    ASSERT_NE(a.binary, nullptr);
    EXPECT_TRUE(a.binary->isAtDefault());
    // Eight bytes picked to break a plain text value: zeros would end a C string, and the quote
    // and semicolon would end the value in the file.
    const char bytes[] = {'a', '\0', 'b', '\0', '\0', 'c', '"', ';'};
    ASSERT_TRUE(a.binary->setBinary(bytes, sizeof bytes, 1));
    // The order matters here: the value change is sent first, then the undo entry for the user_set
    // flag is made, then a second change is sent for that flag.
    EXPECT_EQ(a.owner.text(), "changed data 0 2\nflagundo data user_set 0\nchanged data 4 2\n");

    std::string text = a.saved();
    EXPECT_EQ(text.compare(0, 7, "data: \""), 0) << text;
    Node b;
    ASSERT_TRUE(b.loadInto(text));
    const void *data = nullptr;
    uint32_t size = 0;
    // Starts at 9 so that the 1 expected below can only have come from getBinary().
    unsigned char flag = 9;
    ASSERT_TRUE(b.binary->getBinary(data, size, flag));
    // Asserted rather than expected, because the memcmp below reads sizeof bytes bytes from the
    // returned block.
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, sizeof bytes), 0);
    EXPECT_EQ(flag, 1);
    // The load itself neither marks nor notifies.
    EXPECT_FALSE(b.binary->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));
    EXPECT_EQ(b.owner.text(), "");

    // Reverting keeps the block; a copy has its own.
    b.binary->revertToDefault();
    std::unique_ptr<PRM_Base> copy(b.binary->clone(b.group->getOwners(), nullptr));
    const void *copied = nullptr;
    ASSERT_TRUE(dynamic_cast<PRM_Binary *>(copy.get())->getBinary(copied, size, flag));
    // data was fetched before the revert and still points at the block held by b, so a different
    // pointer with equal bytes shows a real copy.
    EXPECT_NE(copied, data);
    EXPECT_EQ(std::memcmp(copied, bytes, sizeof bytes), 0);
}

TEST_F(ParmTest, BinaryEdgeCases)
{
    Node a;
    // An empty parameter is still written, and loads as size 0.
    const void *data = nullptr;
    // A recognisable value: when there is no block, getBinary() returns false and leaves size
    // alone, so 7 must survive the call.
    uint32_t size = 7;
    unsigned char flag = 0;
    EXPECT_FALSE(a.binary->getBinary(data, size, flag));
    EXPECT_EQ(size, 7u);
    Node b;
    ASSERT_TRUE(b.loadInto(a.saved()));
    EXPECT_FALSE(b.binary->getBinary(data, size, flag));

    // The held block itself: nothing changes, the change is still sent.
    ASSERT_TRUE(a.binary->setBinary("xyz", 3, 1));
    ASSERT_TRUE(a.binary->getBinary(data, size, flag));
    a.owner.log.clear();
    // The pointer is the parameter's own block, so the size 99 and the flag 0 passed with it are
    // ignored; size 3 and flag 1 remain. No flagundo line follows, unlike on the first set,
    // because user_set is already on.
    ASSERT_TRUE(a.binary->setBinary(data, 99, 0));
    ASSERT_TRUE(a.binary->getBinary(data, size, flag));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(a.owner.text(), "changed data 0 2\n");

    // Written by the other byte order: the size is turned, the data not.
    bool little = OSisLittleEndian();
    // Both arrays spell the size 3, each in the order foreign to one kind of machine. On a
    // little-endian host the bytes 0 0 0 3 read directly would give 50331648; the record's flag 0
    // tells the loader to turn them.
    const unsigned char other[4] = {0, 0, 0, 3};
    const unsigned char mine[4] = {3, 0, 0, 0};
    std::string text = record(little ? 0 : 1, little ? other : mine, "abc", 3);
    ASSERT_TRUE(b.loadInto("data: \"" + text + "\";\n"));
    ASSERT_TRUE(b.binary->getBinary(data, size, flag));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
}

TEST_F(ParmTest, BinarySizeIsCheckedBeforeAllocating)
{
    Node a;
    ASSERT_TRUE(a.binary->setBinary("keep", 4, 1));
    // The flag passed below matches the host, so these bytes are taken as they stand: 2147483647
    // on a little-endian machine, against three bytes of data that follow.
    const unsigned char huge[4] = {0xff, 0xff, 0xff, 0x7f};
    std::string text = record(OSisLittleEndian() ? 1 : 0, huge, "abc", 3);
    EXPECT_FALSE(a.loadInto("data: \"" + text + "\";\n"));
    EXPECT_EQ(errors.getNumErrors(), 1);
    const void *data = nullptr;
    uint32_t size = 0;
    unsigned char flag = 0;
    ASSERT_TRUE(a.binary->getBinary(data, size, flag));
    // The failed load leaves the earlier four-byte block in place.
    EXPECT_EQ(size, 4u);

    // Text that is no 6-bit stream reads nothing.
    EXPECT_FALSE(a.loadInto("data: \"no stream here\";\n"));
}

TEST_F(ParmTest, PlaceHolders)
{
    Node a;
    ASSERT_NE(a.button, nullptr);
    // getName() gives the displayed text, which starts as the declared default, while findByName()
    // in Node still finds the parameter by its declared name.
    EXPECT_STREQ(a.button->getName(), "Press");
    EXPECT_TRUE(a.button->isAtDefault());
    a.button->setText("Go");
    EXPECT_EQ(a.owner.text(), "changed label 0 0\n");
    EXPECT_STREQ(a.button->getName(), "Go");
    a.button->setText("");
    // An empty text comes back as a null pointer, not as "", so callers have to check before using
    // it.
    EXPECT_EQ(a.button->getName(), nullptr);
    // Never written, even when forced.
    a.binary->setBinary("x", 1, 1);
    UT_StrStream stream;
    EXPECT_TRUE(a.button->save(0, stream, nullptr, true, nullptr));
    EXPECT_EQ(stream.getString(), nullptr);
    // Loading succeeds with a value that has no use here, and it sets the load flag, which the
    // binary parameter's load leaves off.
    EXPECT_TRUE(a.button->load(FRD_Value("x"), nullptr));
    EXPECT_TRUE(a.button->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));
}
