// View creators: flag bits and side codes, the creator list and the three
// "Window" commands of each registered creator.

#include "CMD_Manager.h"
#include "MSG_Message.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildCreatorList.h"
#include "DOCK_TestSupport.h"
#include "UT_String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef DOCK_ChildCreator C;

TEST(DOCKCreatorTable, SideCodesGiveSides)
{
    // The index is the side code taken from the flag word, and the value is what getSide()
    // answers. Sides are bit sums of 1 top, 2 bottom, 4 left and 8 right, so code 3 gives 4 (left)
    // and code 8 gives 10 (bottom and right). Code 0 and codes 9 to 15 stand for no side and give
    // 16.
    const int sides[16] = {16, 1, 2, 4, 8, 5, 9, 6, 10, 16, 16, 16, 16, 16, 16, 16};
    for (uint32_t code = 0; code < 16; ++code)
    {
        // The code is unsigned, so shifting 8 or more up into the top bit of the word is well
        // defined.
        C creator("L", "t", DOCK_ChildId(), code << C::SIDE_SHIFT, nullptr);
        EXPECT_EQ(int(creator.getSide()), sides[code]) << "code " << code;
    }
}

TEST(DOCKCreatorTable, TopCodeKeepsFlagsAndGivesBottomRight)
{
    // Code 8 sets bit 31: the side stays a small positive code.
    C corner("Navigator", "navigator", DOCK_ChildId(4, 1, 2), 0x201u | (8u << 28), nullptr);
    EXPECT_EQ(corner.getSide(), DOCK_SIDE_BOTTOMRIGHT);
    EXPECT_TRUE(corner.isDockable());
    EXPECT_TRUE(corner.isToggle());
    EXPECT_FALSE(corner.isOpenable());
    // 0x201 is bit 0 (dockable) and bit 9 (toggle). The mask keeps the low 20 bits, so the side
    // code at the top of the word stays out of the comparison.
    EXPECT_EQ(corner.getFlags() & 0xFFFFF, 0x201u);
}

TEST(DOCKCreatorTable, QueriesFollowBits)
{
    // 0xce000 sets bits 13, 14, 15, 18 and 19 and leaves the side code at 0, which gives no side.
    C view("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    EXPECT_EQ(view.getSide(), DOCK_SIDE_NONE);
    // The place in the list is the bit number, so the order must stay as it is: a query moved to
    // another place would be compared with the wrong bit. The entries for bits 1, 6 and 8 are
    // negated to read as "bit is set" like the rest.
    std::vector<bool> got = {
        view.isDockable(),     !view.hasTitleBar(),    view.isNotTopBottom(),
        view.isNotLeftRight(), view.hasCloseButton(),  view.hasRestoreButton(),
        !view.hasContents(),   view.isOrientContents(), !view.takesDockingLook(),
        view.isToggle(),       view.isResizable(),     view.isFloatVertical(),
        view.isFixedOrientation(), view.isOpenable(),  view.isIgnoreSize(),
        view.isDockLook(),     view.isNotInMenu(),     view.isOwnRow(),
        view.isMaximizable(),  view.hasPinButton()};
    for (int bit = 0; bit < 20; ++bit)
    {
        bool expected = bit == 13 || bit == 14 || bit == 15 || bit == 18 || bit == 19;
        EXPECT_EQ(got[size_t(bit)], expected) << "bit " << bit;
    }
    // The three queries phrased the other way round answer true when their
    // bit is clear.
    C plain("P", "p", DOCK_ChildId(), 0, nullptr);
    EXPECT_TRUE(plain.hasTitleBar());
    EXPECT_TRUE(plain.hasContents());
    EXPECT_TRUE(plain.takesDockingLook());
    C inverted("I", "i", DOCK_ChildId(), C::NO_TITLE_BAR | C::NO_CONTENTS | C::KEEP_LOOK,
               nullptr);
    EXPECT_FALSE(inverted.hasTitleBar());
    EXPECT_FALSE(inverted.hasContents());
    EXPECT_FALSE(inverted.takesDockingLook());
}

TEST(DOCKCreatorTable, TagWordsReadBackWhole)
{
    // Every tag that can be written comes back as one word, itself.
    const char *tags[] = {"nodepanel", "two words", "a}b", "{x", "a\"b", "x{y}z", ""};
    // Each tag is written with and without the request for braces. Both ways may look different in
    // the text but have to split back into the same word.
    for (const char *tag : tags)
        for (bool braced : {true, false})
        {
            // The words around the tag show a bad quoting: a tag that broke in two or swallowed
            // its neighbour would change the count from 3. The empty tag has to count as a word
            // too.
            UT_CharString text("w ");
            ASSERT_TRUE(C::appendTagWord(tag, text, braced)) << tag;
            text.append(" end");
            std::vector<char *> words;
            // The splitter takes a writable buffer and hands back char pointers, so it works on a
            // copy, which must live as long as the words are read.
            std::string copy = text.buffer();
            UTsplitWords(&copy[0], words);
            ASSERT_EQ(words.size(), 3u) << text.buffer();
            EXPECT_STREQ(words[1], tag);
        }
    UT_CharString text;
    // A tag holding both a quote and a closing brace cannot be written as one word. The call then
    // answers false and appends nothing, so a caller must check the result before using the text.
    EXPECT_FALSE(C::appendTagWord("a\"}", text, true));
    EXPECT_TRUE(text.isEmpty());
    UT_CharString plain;
    // A plain tag written without braces stays bare, which is the form the Replace command uses
    // below.
    ASSERT_TRUE(C::appendTagWord("nodepanel", plain, false));
    EXPECT_STREQ(plain.buffer(), "nodepanel");
}

class DOCKCommands : public DOCK_Fixture
{
protected:
    static std::string textOf(const char *name)
    {
        CMD_Command *command = CMD_Manager::get()->findCommand("Window", name);
        return command ? command->getCommandText() : "<none>";
    }
    // Gives 1 for hidden, 0 for shown and -1 for no such command, so a missing command cannot pass
    // for a shown one.
    static int hidden(const char *name)
    {
        CMD_Command *command = CMD_Manager::get()->findCommand("Window", name);
        return command ? int(command->isHidden()) : -1;
    }
};

TEST_F(DOCKCommands, ThreeCommandsWithExclusions)
{
    // Bit 13 makes this kind openable and the toggle bit 9 is clear; the status bar has it the
    // other way round. Registering makes all three commands for both kinds and hides the ones that
    // do not apply: Toggle for the first, Open and Replace for the second.
    C openable("Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000, nullptr);
    C toggle("Status Bar", "statusbar", DOCK_ChildId(8, 2, 5), 0x209 | (2u << 28), nullptr);
    testing::internal::CaptureStdout();
    C::registerCommands(&openable);
    C::registerCommands(&toggle);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(textOf("Open Node Panel"), "ui_window_action window_open_internal {nodepanel}");
    EXPECT_EQ(textOf("Toggle Node Panel"), "dock_action child_toggle {nodepanel}");
    EXPECT_EQ(textOf("Replace Node Panel"), "dock_action child_replace nodepanel");
    EXPECT_EQ(hidden("Open Node Panel"), 0);
    EXPECT_EQ(hidden("Toggle Node Panel"), 1);
    EXPECT_EQ(hidden("Replace Node Panel"), 0);
    EXPECT_EQ(hidden("Open Status Bar"), 1);
    EXPECT_EQ(hidden("Toggle Status Bar"), 0);
    EXPECT_EQ(hidden("Replace Status Bar"), 1);

    EXPECT_EQ(C::findByTag("statusbar"), &toggle);
    EXPECT_EQ(C::findById(DOCK_ChildId(8, 3, 3)), &openable);
    EXPECT_EQ(C::findById(DOCK_ChildId(8, 3, 4)), nullptr);
    EXPECT_EQ(C::findByTag("nosuch"), nullptr);

    testing::internal::CaptureStdout();
    C::unregisterCommands(&openable);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(textOf("Toggle Node Panel"), "<none>");
    EXPECT_EQ(C::findByTag("nodepanel"), nullptr);
    // Removing the first creator closes the gap in the list, so the second moves from index 1 to
    // index 0. An index is not a lasting handle.
    EXPECT_EQ(C::getCreator(0), &toggle);
    // The creators are locals and the registry hands out their addresses, so both must be out of
    // it before the test returns.
    C::unregisterCommands(&toggle);
    EXPECT_EQ(C::getNumCreators(), 0);
}

TEST_F(DOCKCommands, SharedLabelStopsAtOpenSharedTagAnswersFirst)
{
    // All three share the tag, the first two also share the label. Commands are named by label, so
    // the second creator clashes with the first while the third does not.
    C first("Main Viewer Controls", "main", DOCK_ChildId(2, 2, 0), 0x281, nullptr);
    C second("Main Viewer Controls", "main", DOCK_ChildId(2, 2, 5), 0x281, nullptr);
    C other("Other Label", "main", DOCK_ChildId(2, 2, 7), 0x281, nullptr);
    C::registerCommands(&first);
    testing::internal::CaptureStdout();
    C::registerCommands(&second);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to register dock command 'Open Main Viewer Controls'\n"),
              std::string::npos)
        << out;
    // Registration gives up at the first command that clashes: Open is reported and Toggle is not
    // even tried. The creator still enters the list, so the count is 2 and its id can be looked
    // up.
    EXPECT_EQ(out.find("Toggle"), std::string::npos) << out;
    EXPECT_EQ(C::getNumCreators(), 2);
    EXPECT_EQ(C::findById(DOCK_ChildId(2, 2, 5)), &second);

    // One tag, two labels: both sets of commands exist, lookups answer the
    // first creator.
    testing::internal::CaptureStdout();
    C::registerCommands(&other);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(textOf("Toggle Other Label"), "dock_action child_toggle {main}");
    EXPECT_EQ(C::findByTag("main"), &first);

    // The second one registered none of its commands and takes none of the
    // first one's away.
    testing::internal::CaptureStdout();
    C::unregisterCommands(&other);
    C::unregisterCommands(&second);
    EXPECT_EQ(textOf("Toggle Main Viewer Controls"), "dock_action child_toggle {main}");
    C::unregisterCommands(&first);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(textOf("Toggle Main Viewer Controls"), "<none>");
}

TEST_F(DOCKCommands, UnregisteringUnknownPrintsNothing)
{
    // This creator is not registered. Unregistering it, or a null pointer, is quietly ignored.
    C never("Never", "never", DOCK_ChildId(1, 1, 1), 0, nullptr);
    testing::internal::CaptureStdout();
    C::unregisterCommands(&never);
    C::unregisterCommands(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DOCKCommands, PluginTagCannotAddWords)
{
    // A tool-bar plug-in's tag is data: it stays one word of each command,
    // and the toggle command finds the same creator again.
    C plugin("Odd Tools", "odd} {x", DOCK_ChildId(2, 2, 12), 0x281, nullptr);
    C::registerCommands(&plugin);
    std::string reports;
    // The command text is read back through the message parser rather than compared, because what
    // counts is the creator the parsed toggle finds. Put plainly between braces, the tag would
    // read {odd} {x} and split into two words.
    auto msg = read(textOf("Toggle Odd Tools"), reports);
    ASSERT_TRUE(msg) << reports;
    EXPECT_EQ(DOCKtoggledChild(*msg), DOCK_ChildId(2, 2, 12));
    auto replace = read(textOf("Replace Odd Tools"), reports);
    ASSERT_TRUE(replace) << reports;
    EXPECT_EQ(textOf("Replace Odd Tools"), "dock_action child_replace \"odd} {x\"");
    C::unregisterCommands(&plugin);
}

TEST_F(DOCKCommands, RegistryLivesFromStartToStop)
{
    C first("First", "first", DOCK_ChildId(1, 3, 0), 0, nullptr);
    C second("Second", "second", DOCK_ChildId(1, 3, 1), 0, nullptr);
    DOCK_ChildCreatorList::start();
    EXPECT_EQ(C::getNumCreators(), 0);
    C::registerCommands(&first);
    C::registerCommands(&second);
    // A fatal check, since the next line reads the creator at index 1.
    ASSERT_EQ(C::getNumCreators(), 2);
    EXPECT_EQ(C::getCreator(1), &second);

    // The stop frees the registry: no lookup finds a creator any more, and
    // a creator left registered is not unregistered later.
    DOCK_ChildCreatorList::stop();
    EXPECT_FALSE(DOCK_ChildCreatorList::isStarted());
    EXPECT_EQ(C::getNumCreators(), 0);
    EXPECT_EQ(C::findByTag("first"), nullptr);
    EXPECT_EQ(C::findById(DOCK_ChildId(1, 3, 1)), nullptr);
    testing::internal::CaptureStdout();
    C::unregisterCommands(&first);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The stop empties the list of creators but leaves their commands registered. Unregistering
    // afterwards finds no such creator and returns before it touches them, so the Open command is
    // still there.
    EXPECT_EQ(textOf("Open First"), "ui_window_action window_open_internal {first}");

    // A new start begins empty.
    DOCK_ChildCreatorList::start();
    EXPECT_EQ(C::getNumCreators(), 0);
    DOCK_ChildCreatorList::stop();
}

} // namespace
