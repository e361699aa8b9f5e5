// The menu widgets: which entries each offers for the node as it is (its
// declaration, its inputs' channel counts, the fonts), which entry shows
// for the stored value, and what a choice sends (tokens, not labels).

#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "NP_EyeDropper.h"
#include "NP_ParmChannelMenu.h"
#include "NP_ParmChannelSwapMenu.h"
#include "NP_ParmCreator.h"
#include "NP_ParmEyeDropperMenu.h"
#include "NP_ParmFontMenu.h"
#include "NP_ParmMenu.h"
#include "NP_ParmRGBASelect.h"
#include "NP_WidgetTestSupport.h"
#include "NP_fontMenuChoices.h"
#include "NP_parmMenuChoices.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_FontManager.h"
#include "SI_OptionMenuButton.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UT_CharString.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks what the parameter menus offer, show and send. The declarations built here give one test
// node a parameter for each kind of menu, and the fixture adds source nodes whose channel counts
// decide how much of a channel list is offered. A test first sets the inputs and the stored value,
// then builds the widget, and only then reads its entries or makes a choice, so each table row
// sees a widget built for its own state. What a choice sends is read back from the recorded
// commands. The last test leaves this node aside and uses a blur node from the node table.
PRM_NameList *
numbered(const char *prefix, int count)
{
    auto *items = new PRM_NameList;
    for (int i = 0; i < count; ++i)
    {
        // Token and label differ ("f7" against "Label f7"), so a mix-up of the two can be told
        // apart.
        const std::string name = prefix + std::to_string(i);
        items->push_back(PRM_Name(name.c_str(), ("Label " + name).c_str()));
    }
    return items;
}

// "black", "white", then per input "inputN.red" ... "inputN.10" and
// "inputN.luminance", for two inputs.
PRM_NameList *
swapItems()
{
    // Position in this list is the stored value. Black and white take 0 and 1, input 1 takes 2 to
    // 11 with its luminance at 12, and input 2 takes 13 to 22 with its luminance at 23. Adding or
    // removing a channel name shifts the values used in the swap rows below.
    auto *items = new PRM_NameList{PRM_Name("black", "Black"), PRM_Name("white", "White")};
    const char *channels[] = {"red", "green", "blue", "alpha", "5", "6", "7", "8", "9", "10"};
    for (int input = 1; input <= 2; ++input)
    {
        // Inputs count from 1 in the tokens but from 0 in setInput, so "input1" stands for the
        // node's input 0.
        const std::string prefix = "input" + std::to_string(input) + ".";
        for (const char *c : channels)
            items->push_back(PRM_Name((prefix + c).c_str(), (prefix + c).c_str()));
        items->push_back(PRM_Name((prefix + "luminance").c_str(), "Luminance"));
    }
    return items;
}

PRM_DeclList
menuParms()
{
    PRM_DeclList parms;
    // The default matches none of the three tokens, which gives the case of a menu with nothing
    // selected. "over" has an empty label, so its token has to appear in the label's place.
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("mode", "Mode"),
                          PRM_DeclDefault("nothing"),
                          new PRM_NameList{PRM_Name("add", "Add"), PRM_Name("over", ""),
                                           PRM_Name("max", "Maximum")},
                          PRM_UI_MENU));
    // Forty entries and, in the next parameter, forty-one sit on either side of the point where a
    // menu starts to scroll. Changing either count loses that boundary.
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("forty", "Forty"), PRM_DeclDefault(0),
                          numbered("f", 40), PRM_UI_MENU));
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("fortyone", "Forty One"),
                          PRM_DeclDefault(0), numbered("g", 41), PRM_UI_MENU));
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("channel", "Channel"), PRM_DeclDefault(0),
                          new PRM_NameList{PRM_Name("red", "Red"), PRM_Name("green", "Green"),
                                           PRM_Name("blue", "Blue"), PRM_Name("alpha", "Alpha")},
                          PRM_UI_CHANNEL_MENU));
    // Both swap parameters declare the same entries, from a fresh list each, and differ only in
    // the menu type. Any difference in what they offer therefore comes from the widget and not
    // from the declaration.
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("swap", "Swap"), PRM_DeclDefault(0),
                          swapItems(), PRM_UI_CHANNEL_SWAP_MENU));
    parms.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("swap1", "Swap One"), PRM_DeclDefault(0),
                          swapItems(), PRM_UI_CHANNEL_SWAP_MENU2));
    // The default names a file that should not exist, so the font menu starts from a path it
    // cannot load.
    parms.append(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("font", "Font"),
                          PRM_DeclDefault("/no/such/dir/missing.ttf"), PRM_DeclRange(),
                          PRM_UI_FONT_MENU));
    parms.addColorGroup(0, 3, PRM_Name("tint", "Tint"), PRM_DeclDefault(0.5f), PRM_DeclRange(),
                        PRM_UI_COLOR_EDITOR);
    return parms;
}

class NPMenus : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        // A failed ASSERT in the base class returns only from the base's own SetUp, so this one
        // has to stop by itself before it uses a fixture that is not ready.
        if (HasFatalFailure())
            return;
        node = makeTestNode(menuParms());
        ASSERT_NE(node, nullptr);
        // Sources of two and three channels for each input (a node keeps
        // the descriptor it answered once).
        PRM_DeclList none;
        const char *names[2][2] = {{"a2", "a3"}, {"b2", "b3"}};
        for (int input = 0; input < 2; ++input)
            for (int c = 0; c < 2; ++c)
            {
                sources[input][c] = makeTestNode(none, names[input][c]);
                ASSERT_NE(sources[input][c], nullptr);
                // The second index is the channel count minus 2: sources[0][1] is the
                // three-channel source for the first input.
                sources[input][c]->setDesc(IM_ImgDesc(IM_Region(8, 8), 0, c + 2));
            }
    }
    // The creator's menu with its feels built.
    std::unique_ptr<NP_Base> menu(const char *name, NP_ParmMenu *&as)
    {
        // The returned pointer owns the widget and "as" only points into it, so the caller must
        // keep the result for as long as it uses the menu. "as" is null when the widget is not an
        // NP_ParmMenu, and callers check that first.
        std::unique_ptr<NP_Base> widget = widgetOf(node, name);
        as = dynamic_cast<NP_ParmMenu *>(widget.get());
        if (as)
            as->createFeels(0, nullptr, false, false);
        return widget;
    }
    static std::vector<std::string> tokens(NP_ParmMenu *menu)
    {
        std::vector<std::string> out;
        for (const NP_parmMenuChoices::Entry &e : menu->getChoices()->getEntries())
            out.push_back(e.token);
        return out;
    }
    // The user picks entry i.
    static void choose(NP_ParmMenu *menu, int i)
    {
        // The value is set before the change is announced, because the announcement is what makes
        // the widget act on it. The index is passed on unchecked, which lets tests try -1 and
        // positions past the end.
        menu->getChoices()->setInt(i);
        announce(menu->getChoices(), menu->getButton(), UI_VALUE_CHANGED);
    }
    // A failed ASSERT here ends this helper but not the test that called it. It returns void
    // because ASSERT needs that.
    void setInt(const char *name, int v)
    {
        auto *parm = dynamic_cast<PRM_Parm *>(node->findParm(name));
        ASSERT_NE(parm, nullptr);
        ASSERT_TRUE(parm->setInt(v, false, false));
    }

    COP_TestSource *node = nullptr;
    // Indexed by input, then by channel count minus 2.
    COP_TestSource *sources[2][2] = {};
};

TEST_F(NPMenus, EntriesShownAndSent)
{
    struct Row
    {
        const char *parm;
        int inputChannels[2];  // 0: not connected
        int stored;            // -1: leave the default
        std::vector<std::string> entries;
        std::vector<std::string> labels;  // empty: not checked
        // An index into the entries offered, not into the declared list, or -1 for none. With two
        // channels and a stored 3, the offer is red, green, alpha, so alpha shows at 2.
        int shown;
        const char *className;
        bool scrolling;
    };
    const std::string f39 = "f39", g40 = "g40";
    const std::vector<Row> rows = {
        // A text that matches no token: nothing selected.
        {"mode", {0, 0}, -1, {"add", "over", "max"}, {"Add", "over", "Maximum"}, -1,
         "NP_ParmMenu", false},
        {"forty", {0, 0}, 39, {}, {}, 39, "NP_ParmMenu", false},
        {"fortyone", {0, 0}, 40, {}, {}, 40, "NP_ParmMenu", true},
        // Two channels: the declaration's first two, labelled by number.
        {"channel", {2, 0}, 1, {"red", "green"}, {"Channel 1", "Channel 2"}, 1,
         "NP_ParmChannelMenu", false},
        {"channel", {3, 0}, 0, {"red", "green", "blue"}, {"Red", "Green", "Blue"}, 0,
         "NP_ParmChannelMenu", false},
        // A stored value past the offered entries is appended and shown.
        {"channel", {2, 0}, 3, {"red", "green", "alpha"}, {}, 2, "NP_ParmChannelMenu", false},
        {"channel", {0, 0}, 0, {"red"}, {}, 0, "NP_ParmChannelMenu", false},
        // Two three-channel inputs: 0, 1, 2-4, 12, 13-15, 23.
        {"swap", {3, 3}, 0,
         {"black", "white", "input1.red", "input1.green", "input1.blue", "input1.luminance",
          "input2.red", "input2.green", "input2.blue", "input2.luminance"},
         {}, 0, "NP_ParmChannelSwapMenu", false},
        // The single-input variant looks at input 1 alone, and at it even
        // when nothing is connected.
        {"swap1", {3, 3}, 2,
         {"black", "white", "input1.red", "input1.green", "input1.blue", "input1.luminance"},
         {}, 2, "NP_ParmChannelSwapMenu", false},
        {"swap1", {0, 0}, 1, {"black", "white"}, {}, 1, "NP_ParmChannelSwapMenu", false},
        // A stored swap entry no input offers is appended.
        {"swap", {2, 0}, 14, {"black", "white", "input1.red", "input1.green", "input2.green"},
         {}, 4, "NP_ParmChannelSwapMenu", false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.parm) + " " + std::to_string(row.stored));
        // The rows share one node, so both inputs are set for every row; otherwise a source from
        // the row before would still be connected.
        for (unsigned i = 0; i < 2; ++i)
        {
            if (row.inputChannels[i])
            {
                // Turns the channel count into the source's index, so a row may use 0, 2 or 3 and
                // no other count.
                COP_TestSource *input = sources[i][row.inputChannels[i] - 2];
                node->setInput(i, input, 0);
                ASSERT_EQ(node->getInputNode(i), input);
            }
            else
            {
                node->setInput(i, nullptr, 0);
            }
        }
        if (row.stored >= 0)
            setInt(row.parm, row.stored);
        NP_ParmMenu *m = nullptr;
        std::unique_ptr<NP_Base> w = menu(row.parm, m);
        ASSERT_TRUE(m && m->getButton() && m->getTopFeel());
        EXPECT_STREQ(m->getClassName(), row.className);
        EXPECT_EQ(m->isScrolling(), row.scrolling);
        m->getChoices()->getNumItems();
        // An empty list means the entries are not compared, as for the two long menus, where the
        // shown index and the scrolling are what matter.
        if (!row.entries.empty())
        {
            EXPECT_EQ(tokens(m), row.entries);
        }
        for (size_t i = 0; i < row.labels.size(); ++i)
            EXPECT_STREQ(m->getChoices()->getItemLabel(int(i)), row.labels[i].c_str());
        EXPECT_EQ(m->getChoices()->getInt(), row.shown);
        // Showing sent nothing.
        EXPECT_TRUE(words().empty()) << texts();
    }
}

TEST_F(NPMenus, AChoiceSendsTheTokenOrTheIndex)
{
    struct Row
    {
        const char *parm;
        int choice;
        const char *sent;  // null: nothing
    };
    // What is sent depends on the kind of menu and not just on the parameter's type: "forty" and
    // "channel" are both integers, yet one sends its index and the other its token. Choices of -1
    // or past the last entry, such as 3 in the three-entry "mode", send nothing.
    const Row rows[] = {
        {"mode", 1, "{string \"over\"}"},  // the token, though the label is empty
        {"mode", 2, "{string \"max\"}"},   // not "Maximum"
        {"mode", -1, nullptr},
        {"mode", 3, nullptr},
        {"forty", 7, "{int 7}"},
        {"channel", 0, "{string \"red\"}"},
        {"channel", 5, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::string(row.parm) + " " + std::to_string(row.choice));
        NP_ParmMenu *m = nullptr;
        std::unique_ptr<NP_Base> w = menu(row.parm, m);
        ASSERT_NE(m, nullptr);
        // Recording starts once the menu is built, so what is checked is the choice alone.
        startRecording();
        choose(m, row.choice);
        if (row.sent)
        {
            EXPECT_EQ(words(), std::vector<std::string>{"setparm"});
            EXPECT_NE(texts().find(row.sent), std::string::npos) << texts();
        }
        else
        {
            EXPECT_TRUE(words().empty()) << texts();
        }
        stopRecording();
    }
}

TEST_F(NPMenus, TheFontMenuNeverSendsWhileShowing)
{
    // The font manager is started here only if none is running, and stopped at the end only in
    // that case, so one that was already there is left alone.
    const bool started = SI_FontManager::get() == nullptr;
    if (started)
    {
        ASSERT_TRUE(SI_FontManager::start());
    }
    auto *font = dynamic_cast<PRM_Parm *>(node->findParm("font"));
    ASSERT_NE(font, nullptr);
    // A file that cannot be added, and one that can (where the fonts are
    // installed): neither is sent back, and the stored text stays.
    for (const char *path :
         {"/no/such/dir/missing.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(font->setString(path, false, false));
        // Recording starts before the widget is built, unlike in the test above, so that building
        // and updating are covered too.
        startRecording();
        NP_ParmMenu *m = nullptr;
        std::unique_ptr<NP_Base> w = menu("font", m);
        ASSERT_TRUE(m && dynamic_cast<NP_ParmFontMenu *>(m));
        m->update(nullptr);
        EXPECT_TRUE(words().empty()) << texts();
        UT_CharString stored;
        font->getString(stored);
        EXPECT_STREQ(stored.buffer(), path);
        auto *fonts = dynamic_cast<NP_fontMenuChoices *>(m->getChoices());
        const int shown = fonts->getInt();
        // Stays -1 if the path is not in the list, which is also what the menu reports for no
        // selection. The comparison therefore holds whether or not the font is installed.
        int listed = -1;
        for (int i = 0; i < fonts->getNumItems(); ++i)
        {
            if (std::string(fonts->getFontPath(i)) == path)
                listed = i;
        }
        EXPECT_EQ(shown, listed);
        // No font chosen: nothing goes, not an empty path.
        choose(m, -1);
        EXPECT_TRUE(words().empty()) << texts();
        // With no fonts listed there is no entry to choose, so the sending part is skipped.
        if (fonts->getNumItems() > 0)
        {
            choose(m, 0);
            ASSERT_EQ(words(), std::vector<std::string>{"setparm"});
            EXPECT_NE(texts().find(fonts->getFontPath(0)), std::string::npos) << texts();
        }
        stopRecording();
    }
    if (started)
        SI_FontManager::stop();
}

TEST_F(NPMenus, TheEyeDroppersPickMode)
{
    struct Row
    {
        int index;
        int kind, statistic;
    };
    // Indexes 0 to 5 form two groups of three: the first has kind 1, the second kind 0, and the
    // statistic is the index modulo 3. Index 6 and no selection (-1) give the same pair, 2 and 4.
    const Row rows[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 0, 0},
                        {4, 0, 1}, {5, 0, 2}, {6, 2, 4}, {-1, 2, 4}};
    for (const Row &row : rows)
    {
        // No row expects -1, so an output that pickSettings left unset would show up.
        int kind = -1, statistic = -1;
        NP_ParmEyeDropperMenu::pickSettings(row.index, kind, statistic);
        EXPECT_EQ(kind, row.kind) << row.index;
        EXPECT_EQ(statistic, row.statistic) << row.index;
    }
    // An eye dropper linked to the colour's menu set to "Box/Max".
    std::unique_ptr<NP_Base> w = widgetOf(node, "tint.eyedropper_action");
    auto *menuWidget = dynamic_cast<NP_ParmEyeDropperMenu *>(w.get());
    ASSERT_NE(menuWidget, nullptr);
    ASSERT_NE(menuWidget->createFeels(0, nullptr, true, true), nullptr);
    EXPECT_STREQ(menuWidget->getChoices()->getToken(5), "box_max");
    // The value changes after the menu was built and with no update call, and the eye dropper
    // still has to find it. Index 5 gives kind 0 and statistic 2 in the table above, the style and
    // mode expected of the colour below.
    setInt("tint.eyedropper_action", 5);
    // Declared after the widget it points to, so it is destroyed first.
    NP_EyeDropper dropper(nullptr, menuWidget);
    dropper.setPickSettings();
    UI_Color *color = NP_ParmCreator::getEyeDropperColor();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getPickStyle(), 0);
    EXPECT_EQ(color->getPickMode(), 2);
}

// A masked node's channel rows: the channel selection is the row of
// channel toggles, and the mask channel's menu, with no mask connected,
// offers the four channels and shows one of them, the last, for a default
// channel past them; a channel the user chose past them is offered and
// shown.
TEST_F(NPMenus, AMaskedNodeShowsItsChannelChoices)
{
    std::unique_ptr<OP_Node> blur(COP_Table::get()->createNode("blur", nullptr, "soft"));
    ASSERT_NE(blur, nullptr);
    std::unique_ptr<NP_Base> select = widgetOf(blur.get(), "channel_select");
    EXPECT_NE(dynamic_cast<NP_ParmRGBASelect *>(select.get()), nullptr);

    auto *parm = dynamic_cast<PRM_Parm *>(blur->getParm("mask_channel"));
    ASSERT_NE(parm, nullptr);
    int stored = -1;
    ASSERT_TRUE(parm->getInt(stored));
    ASSERT_GE(stored, 4);  // past the four channels offered without a mask
    const std::vector<std::string> channels{"red", "green", "blue", "alpha"};
    {
        // The block ends this widget's life before the value changes, so the one built further
        // down starts from the new value.
        std::unique_ptr<NP_Base> widget = widgetOf(blur.get(), "mask_channel");
        auto *menu = dynamic_cast<NP_ParmMenu *>(widget.get());
        ASSERT_NE(menu, nullptr);
        menu->createFeels(0, nullptr, false, false);
        EXPECT_EQ(tokens(menu), channels);
        // The stored default is 4 or more, but just four entries are offered, so the last one,
        // index 3, is shown.
        EXPECT_EQ(menu->getChoices()->getInt(), 3);
        EXPECT_STREQ(menu->getChoices()->getItemLabel(3), "Alpha channel");
    }
    // Unlike the default, a value set past the channels widens the menu: 6 needs entries 0 to 6,
    // which makes seven, and its label counts from 1, hence "Channel 7".
    ASSERT_TRUE(parm->setInt(6, UT_Frame(1.0f), true, true));
    std::unique_ptr<NP_Base> widget = widgetOf(blur.get(), "mask_channel");
    auto *menu = dynamic_cast<NP_ParmMenu *>(widget.get());
    ASSERT_NE(menu, nullptr);
    menu->createFeels(0, nullptr, false, false);
    const std::vector<std::string> offered = tokens(menu);
    ASSERT_EQ(offered.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(offered.begin(), offered.begin() + 4), channels);
    EXPECT_EQ(menu->getChoices()->getInt(), 6);
    EXPECT_STREQ(menu->getChoices()->getItemLabel(6), "Channel 7");
    // The widgets go while the node they show is still alive.
    widget.reset();
    select.reset();
}

} // namespace
