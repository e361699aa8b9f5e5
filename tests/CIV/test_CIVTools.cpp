// The compositing viewer's controls: the source and update-mode menus, the
// main strip's buttons, the buffer drops and the buffer tools' saved
// state, on a dock of a project.

#include "CIV_TestSupport.h"
#include "IV_NoticeArea.h"

#include "CIV_AutoUpdateSelect.h"
#include "CIV_Dock.h"
#include "CIV_DockChild.h"
#include "CIV_DockStripNode.h"
#include "CIV_State.h"
#include "CIV_ToolBufferControl.h"
#include "CIV_ToolReferenceBuffer.h"
#include "CIV_Tools.h"
#include "CIV_ViewerOutputSelect.h"
#include "COPUI_Environment.h"
#include "IV_Notify.h"
#include "IV_ToolCreator.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "SI_Container.h"
#include "SI_DynMenuList.h"
#include "SI_InsetButton.h"
#include "SI_Label.h"
#include "UI_Container.h"
#include "MSG_MessageFactory.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_StrStream.h"
#include "civ_NodeDropBuffer.h"
#include "civ_NodeDropControls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


// Works the viewer's controls against one CIV_State, in both directions. A test either changes a
// control and looks at the state, or changes the state and looks at the control. SetUp gives the
// tests the same small graph, two plates feeding a transform. dispatch() runs between a change and
// its check wherever the result travels as a queued notice; elsewhere an IV_Notify goes straight
// into handleMessage, and no dispatch is needed.
class CIVTools : public CIV_DockFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so a failed base set-up comes
        // back here as if it had worked. The check that follows stops the nodes from being made on
        // a half-built fixture.
        CIV_DockFixture::SetUp();
        if (HasFatalFailure())
            return;
        build();
        a = make("plate", "a");
        b = make("plate", "b");
        xf = make("transform", "xf");
        // Both inputs are connected because the source menu lists them ahead of the outputs; the
        // item numbers in the menu test depend on there being two.
        ASSERT_TRUE(xf->setInput(0, a));
        ASSERT_TRUE(xf->setInput(1, b));
        dispatch();
    }
    // Imitates a user's pick. setInt() only stores the item; it is changed() that tells the
    // listeners, and dispatch() then delivers what they sent. Without changed() the state would
    // keep its old value, which the last test uses on purpose.
    void choose(IV_StateSelect &select, int item)
    {
        select.getMenu()->setInt(item);
        select.getMenu()->changed(nullptr, UI_VALUE_CHANGED);
        dispatch();
    }
    // A std::string must not be built from a null pointer, so a menu with no chosen label yields
    // "(none)", which also reads well in a failure message.
    static std::string shown(IV_StateSelect &select)
    {
        const char *label = select.getMenu()->getChosenLabel();
        return label ? label : "(none)";
    }
    // The new-source notice as the generic viewer sends it.
    void newSource(IV_Tool &tool)
    {
        IV_Notify note(state->getAddress(), IV_Notify::NEW_SOURCE);
        // handleMessage() returns a reply that the caller has to delete; deleting a null reply
        // does nothing. The notice itself lives on the stack and is good for this call only.
        delete tool.handleMessage(&note);
    }

    OP_Node *a = nullptr;
    OP_Node *b = nullptr;
    OP_Node *xf = nullptr;
};

TEST_F(CIVTools, SourceMenuShowsTheBufferSource)
{
    // Made before buffer 0 has a node, so the menu holds just its placeholder, and picking that
    // must leave the source kind alone.
    CIV_ViewerOutputSelect select(0, state);
    EXPECT_EQ(select.getMenu()->getNumItems(), 1);
    EXPECT_EQ(shown(select), "<No Node>");
    choose(select, 0);
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_NONE) << "nothing changes";

    state->setBufferNode(xf, 0);
    state->setViewerSource(CIV_State::SOURCE_OUTPUT, 0, false, true, 0);
    dispatch();
    EXPECT_EQ(select.getMenu()->getNumItems(), 4);
    // Inputs come first, then outputs: with two inputs, output 0 is item 2 + 0 = 2, while items 0
    // and 1 stand for inputs 0 and 1.
    EXPECT_EQ(select.getMenu()->getInt(), 2) << "two inputs before the first output";
    EXPECT_EQ(shown(select), xf->getOutputLabel(0));
    choose(select, 0);
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_INPUT);
    EXPECT_EQ(state->getViewerSourceIndex(0), 0);
    EXPECT_TRUE(state->getViewerSourceFlag(0)) << "chosen by the user";

    // A command's change reaches the menu through the state's notice.
    dock->handleSetValue(*std::unique_ptr<UI_ActionSetValue>(
        dynamic_cast<UI_ActionSetValue *>(MSG_MessageFactory::createMessage(
            "ui_action increment_value viewer_source 1"))));
    // The command changed the state, not the menu, so the menu is still behind until the notice is
    // delivered. It then goes from item 0, chosen above, to 0 + 1 = 1.
    dispatch();
    EXPECT_EQ(select.getMenu()->getInt(), 1);
}

TEST_F(CIVTools, UpdateModeMenuKeepsTheCount)
{
    CIV_AutoUpdateSelect select(1, state);
    EXPECT_EQ(shown(select), "Automatic");
    EXPECT_FALSE(env->hasViewerUpdates());
    // Item numbers equal the mode numbers: 0 is Manual, 1 Automatic, 2 Continuous. Only Continuous
    // counts towards the environment's viewer updates, so leaving it has to undo exactly what
    // entering it added.
    choose(select, 2);
    EXPECT_EQ(state->getAutoUpdateMode(1), 2);
    EXPECT_TRUE(env->hasViewerUpdates()) << "Continuous raises the count";
    choose(select, 1);
    EXPECT_FALSE(env->hasViewerUpdates()) << "Automatic gives it back";
    // The mode is the first argument and the buffer the second: this sets mode 0 on buffer 1, the
    // one the menu was made for.
    state->setAutoUpdateMode(0, 1);
    dispatch();
    EXPECT_EQ(shown(select), "Manual") << "a change elsewhere shows";
}

TEST_F(CIVTools, MainStripButtons)
{
    CIV_DockStripNode strip(CIV_DockStripNode::getCreator(), "main9", dock.get());
    // Built twice on purpose; the count below would be 2 if a rebuild added its button again.
    strip.updateChildBar();
    strip.updateChildBar();
    int updates = 0;
    auto *contents = dynamic_cast<UI_Container *>(strip.getChild());
    ASSERT_NE(contents, nullptr);
    for (UI_Feel *child : contents->getChildren())
        if (dynamic_cast<SI_InsetButton *>(child))
            ++updates;
    EXPECT_EQ(updates, 1) << "a second build adds no second Update button";
    ASSERT_NE(strip.getKeyContainer(), nullptr);
    EXPECT_EQ(strip.getKeyContainer()->getNumChildren(), 3);

    // Switched off before the transform is assigned, so that the disabled container can only be
    // due to the overlay setting and not to the node.
    state->setNodeOverlays(false);
    state->setBufferNode(xf, 0);
    dispatch();
    EXPECT_FALSE(strip.getKeyContainer()->isEnabled()) << "node overlays off";
    state->setNodeOverlays(true);
    dispatch();
    EXPECT_TRUE(strip.getKeyContainer()->isEnabled()) << "a transform has an overlay";
    state->setBufferNode(a, 0);
    IV_Notify note(state->getAddress(), IV_Notify::NEW_SOURCE);
    delete strip.handleMessage(&note);
    EXPECT_FALSE(strip.getKeyContainer()->isEnabled()) << "a plate has none";

    // The auto-key toggle mirrors the current buffer both ways.
    state->setAutoKey(true, -1);
    dispatch();
    EXPECT_EQ(strip.getAutoKeyValue()->getInt(), 1);
    strip.getAutoKeyValue()->setInt(0);
    strip.getAutoKeyValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_FALSE(state->getAutoKey(-1));
    // Buffer 0 has held this plate since the last setBufferNode(), so the flag is read from the
    // node as well as through the state.
    EXPECT_FALSE(a->getAutoKey());

    // The Update button is lit while the front buffer waits for an update.
    SI_InsetButton *update = strip.getUpdateButton();
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->isIconSelected());
    // Manual mode has to be set before the time changes; in Automatic the buffer would not be left
    // waiting for the new time.
    state->setAutoUpdateMode(0, 0);
    state->setCurrentTime(UT_Frame(30.0f));
    dispatch();
    EXPECT_TRUE(update->isIconSelected()) << "manual, with a new time waiting";
    run("Update Foreground Buffer");
    dispatch();
    // Frame 30 is already the current time, so setting it again leaves nothing waiting. The notice
    // sent next makes the strip look at the button again, and it must stay unlit.
    state->setCurrentTime(UT_Frame(30.0f));
    IV_Notify time(state->getAddress(), IV_Notify::CURRENT_TIME);
    delete strip.handleMessage(&time);
    EXPECT_FALSE(update->isIconSelected()) << "updated";
}

TEST_F(CIVTools, DockChildReachesTheState)
{
    // The child is handed the dock but never the state, so the state it reports can only have come
    // through the dock.
    CIV_DockChild child(CIV_DockStripNode::getCreator(), "strip7", dock.get(),
                        new SI_Container(true, 0, nullptr));
    EXPECT_EQ(child.getCivState(), state);
    EXPECT_EQ(child.getViewerDock(), dock.get());
}

TEST_F(CIVTools, BufferDropsAndClear)
{
    std::unique_ptr<IV_Tool> tool(CIV_Tools::getBufferCreator()->create(state));
    auto *buffers = dynamic_cast<CIV_ToolBufferControl *>(tool.get());
    ASSERT_NE(buffers, nullptr);
    RE_Event event(dock->getAddress());

    // Reference: assigned, follow selection stays.
    civ_NodeDropBuffer *reference = buffers->getReferenceDrop();
    EXPECT_STREQ(reference->getIconSet(), "Nodes/unknown");
    // dragOver() answers with the gadget that would take the drop, or null to refuse it, as the
    // controls drop does with a plate further down.
    EXPECT_EQ(reference->dragOver(a->getAddress(), event, nullptr), reference);
    reference->dropped(a->getAddress(), event);
    EXPECT_EQ(state->getBufferNode(1), a);
    EXPECT_TRUE(state->getFollowSelection());

    // Front: assigned and pinned.
    buffers->getFrontDrop()->dropped(xf->getAddress(), event);
    EXPECT_EQ(state->getBufferNode(0), xf);
    EXPECT_FALSE(state->getFollowSelection());

    // "Clear Buffer" empties the reference buffer, also when empty again.
    for (int round = 0; round < 2; ++round)
    {
        auto *menu = dynamic_cast<SI_DynMenuList *>(reference->getValue());
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(menu->getItemLabel(0), "Clear Buffer");
        // Here the drop's valueChanged() is called directly in place of the value's changed(), so
        // the buffer is empty at once, without a dispatch.
        menu->setInt(0);
        reference->valueChanged(UI_VALUE_CHANGED);
        EXPECT_EQ(state->getBufferNode(1), nullptr);
    }

    // Controls: only a node type with an overlay is taken.
    civ_NodeDropControls *controls = buffers->getControlsDrop();
    EXPECT_EQ(controls->dragOver(a->getAddress(), event, nullptr), nullptr);
    EXPECT_EQ(controls->dragOver(xf->getAddress(), event, nullptr), controls);
    controls->dropped(xf->getAddress(), event);
    // A drop on the controls does two things: it puts the node in buffer 2 and makes that buffer
    // current. Clearing must undo both, going back to buffer 0.
    EXPECT_EQ(state->getCurrentBuffer(), 2);
    EXPECT_EQ(state->getBufferNode(2), xf);
    newSource(*tool);
    EXPECT_STREQ(controls->getLabel()->getText(), "xf");

    controls->getClearValue()->setInt(1);
    controls->getClearValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(state->getBufferNode(2), nullptr);
    EXPECT_EQ(state->getCurrentBuffer(), 0);
    newSource(*tool);
    EXPECT_STREQ(controls->getLabel()->getText(), "<Follow>");

    // MagniZoom both ways.
    buffers->getMagniZoomValue()->setInt(1);
    buffers->getMagniZoomValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_TRUE(state->getMagniZoom());
    state->setMagniZoom(false);
    // The same code is sent although the zoom was just turned off: the tool has to read the state
    // and not take the notice to mean "on".
    IV_Notify magni(state->getAddress(), IV_Notify::MAGNI_ZOOM_ON);
    delete tool->handleMessage(&magni);
    EXPECT_EQ(buffers->getMagniZoomValue()->getInt(), 0);
}

TEST_F(CIVTools, ReferencePanelSavedOnlyExpanded)
{
    std::unique_ptr<IV_Tool> tool(CIV_Tools::getReferenceCreator()->create(state));
    auto *reference = dynamic_cast<CIV_ToolReferenceBuffer *>(tool.get());
    ASSERT_NE(reference, nullptr);
    auto text = [&] {
        UT_StrStream os;
        EXPECT_TRUE(reference->save(0, os));
        return std::string(os.getCharString().buffer() ? os.getCharString().buffer() : "");
    };
    // A collapsed panel writes no line at all, so a missing line means collapsed. text() saves
    // afresh on each call and therefore shows the state of the moment.
    EXPECT_EQ(text().find("reference_conversion_expanded"), std::string::npos);
    reference->setPanelExpanded(true);
    EXPECT_NE(text().find("reference_conversion_expanded: true;\n"), std::string::npos)
        << text();
    EXPECT_TRUE(reference->hasChanges());

    // A second tool stands for a reopened project. It gets the expanded state as a toggle command,
    // not by reading the saved text back.
    std::unique_ptr<IV_Tool> again(CIV_Tools::getReferenceCreator()->create(state));
    auto *restored = dynamic_cast<CIV_ToolReferenceBuffer *>(again.get());
    std::unique_ptr<MSG_Message> line(MSG_MessageFactory::createMessage(
        "ui_action toggle_value reference_conversion_expanded on"));
    auto *toggle = dynamic_cast<UI_ActionToggleValue *>(line.get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(restored->handleToggle(*toggle));
    EXPECT_TRUE(restored->isPanelExpanded());
}

} // namespace

TEST_F(CIVTools, EveryViewerNoticeEndsAtTheBufferTools)
{
    // The area is the tools' parent and records the codes of notices that get as far as it. An
    // empty list at the end shows that the tools dealt with them all.
    IV_NoticeArea area(400, 400);
    IV_Tool *front = CIV_Tools::getFrontCreator()->create(state);
    IV_Tool *reference = CIV_Tools::getReferenceCreator()->create(state);
    IV_Tool *tool = CIV_Tools::getBufferCreator()->create(state);
    auto *buffers = dynamic_cast<CIV_ToolBufferControl *>(tool);
    ASSERT_NE(buffers, nullptr);
    for (IV_Tool *each : {front, reference, tool})
        ASSERT_TRUE(area.addChild(each));

    // The toggle shows MagniZoom on while the state has it off, and the
    // controls' label shows something else: only the notices about them
    // bring the tool back in step, in the order of the codes.
    ASSERT_FALSE(state->getMagniZoom());
    // Set without changed(), so the state does not hear of it and the toggle stays wrong until a
    // notice corrects it.
    buffers->getMagniZoomValue()->setInt(1);
    SI_Label *label = buffers->getControlsDrop()->getLabel();
    label->setText("stale");
    // Relies on the notice codes being consecutive integers, with NEW_SOURCE and MAGNI_ZOOM_ON
    // inside the range. A code added between the two ends is tested without any change here.
    for (int code = IV_Notify::SOURCE_CHANGED; code <= IV_Notify::CACHE_CHANGED; ++code)
    {
        for (IV_Tool *each : {front, reference, tool})
        {
            IV_Notify notice(state->getAddress(), code);
            delete each->handleMessage(&notice);
        }
        // Buffer 2 is empty in this test, so the refreshed label is "<Follow>". Before NEW_SOURCE
        // it must still say "stale", which catches a tool that refreshes on an unrelated notice.
        EXPECT_STREQ(label->getText(), code >= IV_Notify::NEW_SOURCE ? "<Follow>" : "stale")
            << "after code " << code;
        EXPECT_EQ(buffers->getMagniZoomValue()->getInt(), code >= IV_Notify::MAGNI_ZOOM_ON ? 0 : 1)
            << "after code " << code;
    }
    EXPECT_TRUE(area.myCodes.empty()) << area.myCodes.size() << " notices reached the area";
}
