// The panels' group input/output slot opens the real editor on the X
// server: once per node, raised when asked again, replaced for another.

#include "COPUI_WidgetTestSupport.h"
#include "COP_Network.h"
#include "EGIO_Editor.h"
#include "NP_EditorSlot.h"

namespace {

class NPEditorOpeners : public COPUI_WidgetFixture
{
};

TEST_F(NPEditorOpeners, TheGroupEditorIsOneWindow)
{
    OP_Node *first = makeNode("group", "g1");
    OP_Node *second = makeNode("group", "g2");
    ASSERT_TRUE(first && second);
    NP_EditorSlot &slot = NP_EditorSlot::groupIO();
    slot.open(first, -1);
    auto *editor = dynamic_cast<EGIO_Editor *>(slot.getWindow());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getGroup(), first);
    EXPECT_TRUE(editor->isOpen());
    slot.open(first, -1);
    EXPECT_EQ(slot.getWindow(), editor);
    slot.open(second, -1);
    SIdispatch();
    auto *next = dynamic_cast<EGIO_Editor *>(slot.getWindow());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getGroup(), second);
    EXPECT_EQ(slot.getNumWindows(), 1);
    slot.closeAll();
    SIdispatch();
    EXPECT_EQ(slot.getWindow(), nullptr);
}

} // namespace
