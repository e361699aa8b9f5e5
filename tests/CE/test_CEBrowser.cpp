// The curve browser of a curve editor dock and its curve toggles: which
// parameters are listed, how the trees follow the selection and the
// nodes' notices, and what a toggle shows and sends.

#include "CE_AnimCurve.h"
#include "CE_AnimFeel.h"
#include "CE_CurveFeel.h"
#include "CE_CurveToggle.h"
#include "CE_CurveTypes.h"
#include "CE_CurvesFeel.h"
#include "CE_Dock.h"
#include "CE_DockAreaCurveBrowser.h"
#include "CE_NodeEntry.h"
#include "CE_ShapeFeel.h"
#include "CE_State.h"
#include "CE_TestSupport.h"
#include "CE_WorkArea.h"
#include "FC_Curve.h"
#include "LO_Text.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Morph.h"
#include "COP_Network.h"
#include "COP_Roto.h"
#include "MSG_Queue.h"
#include "OP_ActionTarget.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Manager.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PRM_AnimCurve.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "RE_Event.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "UI_Action.h"
#include "UI_Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Fixture with a curve editor dock on an empty project, driven without a user: select() changes
// the selection and tells the browser, toggle() finds a curve toggle by its label, and click()
// switches it. What happened is then read from the state, the canvas and the browser's build
// count. Changes that travel as queued notices need dispatch() before they can be checked.
class CEBrowser : public CE_DrawFixture
{
protected:
    void SetUp() override
    {
        CE_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CE_Dock::start());
        CEaddCurveTypes();
        state = new CE_State(env.get());
        dock = std::make_unique<CE_Dock>(env.get(), "curveeditor1", nullptr, state, false);
        browser = dock->getCurveBrowser();
        ASSERT_NE(browser, nullptr);
    }
    void TearDown() override
    {
        // Tests install recorders that live on their own stack and are gone by now. The pointer is
        // cleared first, so that nothing the dock sends while it is destroyed can reach one.
        COPUI_Request::setRecorder(nullptr);
        // The dock holds on to the environment it was given, so it goes before the base class
        // resets env, and before the dock's shared parts are stopped.
        dock.reset();
        CE_Dock::stop();
        CE_DrawFixture::TearDown();
    }
    static void dispatch()
    {
        // More than one round, so that messages posted while others are being handled are
        // delivered as well.
        for (int i = 0; i < 3; ++i)
            MSG_Queue::get()->dispatch(0);
    }
    // Every toggle below the feel, in tree order, with whether the list
    // section holding it is expanded.
    static void collect(UI_Feel *feel, std::vector<CE_CurveToggle *> &out,
                        std::vector<bool> *open = nullptr, bool expanded = true)
    {
        if (auto *toggle = dynamic_cast<CE_CurveToggle *>(feel))
        {
            // A toggle ends the descent; open gets its entry at the same moment as out, which
            // keeps the two vectors parallel.
            out.push_back(toggle);
            if (open)
                open->push_back(expanded);
            return;
        }
        auto *container = dynamic_cast<UI_Container *>(feel);
        if (!container)
            return;
        // The innermost section decides: its state replaces the one passed in, so an open section
        // inside a closed one reports true. The parameter is a copy, so the siblings of this
        // section are not affected.
        if (auto *section = dynamic_cast<SI_Expandable *>(feel))
            expanded = section->isExpanded();
        for (int i = 0; i < container->getNumChildren(); ++i)
            collect(container->getChild(i), out, open, expanded);
    }
    std::vector<CE_CurveToggle *> toggles(OP_Node *node, std::vector<bool> *open = nullptr)
    {
        std::vector<CE_CurveToggle *> out;
        // For a node that is not assigned the item may be null; both casts in collect() then give
        // null and the result is empty.
        collect(state->getAssignedItem(node), out, open);
        return out;
    }
    static std::vector<std::string> labels(const std::vector<CE_CurveToggle *> &list)
    {
        std::vector<std::string> out;
        for (CE_CurveToggle *t : list)
        {
            const auto *text = dynamic_cast<const LO_Text *>(t->getLook());
            // A toggle without text still gets an entry, because toggle() uses the index of a
            // label to pick the toggle.
            out.emplace_back(text && text->getText() ? text->getText() : "?");
        }
        return out;
    }
    // Returns the first match in tree order, or null when no toggle has the label. Pointers from
    // here are stale once the node's tree is rebuilt, so look the toggle up again after that.
    CE_CurveToggle *toggle(OP_Node *node, const char *label)
    {
        const auto all = toggles(node);
        const auto names = labels(all);
        for (size_t i = 0; i < all.size(); ++i)
            if (names[i] == label)
                return all[i];
        return nullptr;
    }
    // Presses and releases the toggle as a user would.
    static void click(CE_CurveToggle *t)
    {
        RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 1, 1);
        t->leftPress(press);
        // No pointer moves over the toggle here, so its located state is set by hand before the
        // button is released.
        t->setLocated(true);
        RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 1, 1);
        t->leftRelease(release);
    }
    CE_AbsCurves *canvas() { return state->getCanvas(); }
    OP_Node *curvy(const char *name) { return top->createChild("curvy", name); }
    void select(std::vector<OP_Node *> nodes)
    {
        project->getSelection()->clear();
        for (OP_Node *n : nodes)
            project->getSelection()->add(n->getAddress());
        // The notice is handed straight to the browser, so the list is up to date on return,
        // without dispatch().
        PJ_Notify note(project->getAddress(), PJ_Notify::SELECTION_CHANGED);
        browser->handleMessage(&note);
    }

    CE_State *state = nullptr;
    std::unique_ptr<CE_Dock> dock;
    CE_DockAreaCurveBrowser *browser = nullptr;
};

} // namespace

// Checks the static rules as tables first and then their effect on a real tree, including what
// spare parameters add to it.
TEST_F(CEBrowser, QualificationAndExpansionRules)
{
    using B = CE_DockAreaCurveBrowser;
    struct Case
    {
        unsigned flags;
        int type, kind;
        bool main, extra;
    };
    // The main rule wants an animatable, visible parameter of value or curve kind and leaves out
    // sample remaps. The extra rule ignores the hidden flag but takes only floats and ints: the
    // hidden float is false for main and true for extra, the string the other way round.
    const Case cases[] = {
        {PRM_FLAG_ANIMATE, PRM_TYPE_FLOAT, B::KIND_VALUE, true, true},
        {PRM_FLAG_ANIMATE, PRM_TYPE_INT, B::KIND_VALUE, true, true},
        {PRM_FLAG_ANIMATE, PRM_TYPE_FLOAT_VECTOR, B::KIND_VALUE, true, false},
        {PRM_FLAG_ANIMATE, PRM_TYPE_STRING, B::KIND_VALUE, true, false},
        {PRM_FLAG_ANIMATE | PRM_FLAG_HIDDEN, PRM_TYPE_FLOAT, B::KIND_VALUE, false, true},
        {0, PRM_TYPE_FLOAT, B::KIND_VALUE, false, false},
        {PRM_FLAG_ANIMATE, PRM_TYPE_SAMPLE_REMAP, B::KIND_VALUE, false, false},
        {PRM_FLAG_ANIMATE, PRM_TYPE_ANIM_CURVE, B::KIND_CURVE, true, false},
        {PRM_FLAG_ANIMATE, PRM_TYPE_SHAPE, B::KIND_CURVE, true, false},
        {PRM_FLAG_ANIMATE | PRM_FLAG_HIDDEN, PRM_TYPE_SHAPE, B::KIND_CURVE, false, false},
        {0, PRM_TYPE_SHAPE, B::KIND_CURVE, false, false},
        {PRM_FLAG_ANIMATE, PRM_TYPE_STATIC_LIST, B::KIND_OTHER, false, false},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(B::qualifies(c.flags, c.type, c.kind), c.main)
            << std::hex << c.flags << " type " << std::dec << c.type;
        EXPECT_EQ(B::qualifiesExtra(c.flags, c.type, c.kind), c.extra)
            << std::hex << c.flags << " type " << std::dec << c.type;
    }
    // Bit 26 or bit 27 alone closes a list, and so does the value 7, while 3, 5 and 0x8000 leave
    // it open.
    const std::pair<unsigned, bool> lists[] = {
        {0, true}, {1u << 27, false}, {1u << 26, false}, {0x7, false}, {0x3, true}, {0x5, true},
        {0x8000, true}};
    for (const auto &l : lists)
        EXPECT_EQ(B::opensExpanded(l.first), l.second) << std::hex << l.first;

    // The tree of a node of every kind, in declaration order, with the
    // lists holding their members; "folded" stays closed.
    OP_Node *node = curvy("c1");
    ASSERT_TRUE(browser->addNode(node));
    std::vector<bool> open;
    const auto list = toggles(node, &open);
    // Secret is hidden, Count and Still cannot be animated and Frames is a sample remap, so four
    // of the declared names are absent. The curve list gives one toggle per curve, the gradient a
    // single one for all its components.
    EXPECT_EQ(labels(list), (std::vector<std::string>{"Size", "Red", "Green", "Ramp", "Outline",
                                                      "Depth", "Width"}));
    // The one false belongs to Depth, the member of the folded list; its toggle exists although
    // its section is closed.
    EXPECT_EQ(open, (std::vector<bool>{true, true, true, true, true, false, true}));
    ASSERT_NE(browser->getNodeEntry(node), nullptr);
    EXPECT_STREQ(browser->getNodeEntry(node)->getNameLabel()->getText(), "c1");
    ASSERT_NE(browser->getListLabel(node->getParmList("lut")->getId()), nullptr);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->getColorIndex(), int(i)) << "colour indices count up";

    // Extra parameters: an animatable float or int spare is listed, a
    // string is not.
    PRM_Decl gain(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain"), PRM_UI_NUMBER);
    // Same flag as gain, so the type alone must keep this one out.
    PRM_Decl note(PRM_TYPE_STRING, PRM_FLAG_ANIMATE, PRM_Name("note"), PRM_UI_BY_TYPE);
    ASSERT_TRUE(node->addSpareParm(gain, "gain"));
    ASSERT_TRUE(node->addSpareParm(note, "note"));
    dispatch();
    const auto after = labels(toggles(node));
    // The seven toggles from before plus gain.
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after.back(), "gain");
    // Two notices, two rebuilds: the 8 toggles of the first took 7 to 14.
    EXPECT_EQ(toggles(node).front()->getColorIndex(), 15) << "a rebuilt tree takes new colours";
}

// The shapes of roto and morph nodes are animated lists of points: each
// entry's shape is listed, and its toggle shows the shape's keys.
TEST_F(CEBrowser, RotoAndMorphShapesAreListed)
{
    OP_Node *roto = top->createChild("roto", "r");
    OP_Node *morph = top->createChild("morph", "m");
    ASSERT_NE(roto, nullptr);
    ASSERT_NE(morph, nullptr);
    // The casts rely on the type names given to createChild() above; the null checks come first
    // because a failed creation would be dereferenced here.
    static_cast<COP_Roto *>(roto)->addSpline(nullptr);
    static_cast<COP_Morph *>(morph)->addSpline(nullptr);
    static_cast<COP_Morph *>(morph)->addConnection(nullptr);
    dispatch();
    const struct
    {
        // Kept as C strings so that the same entry serves for the trace and for the lookup by
        // label.
        OP_Node *node;
        std::vector<const char *> shapes;
    } cases[] = {{roto, {"Spline"}}, {morph, {"Spline", "Connection Points"}}};
    state->setParmMode(true);
    COPUI_RequestRecorder recorder;
    // Takes the place of real delivery: the flag requests the clicks send end up in the recorder,
    // which has to outlive the last click.
    COPUI_Request::setRecorder(&recorder);
    for (const auto &c : cases)
    {
        ASSERT_TRUE(browser->addNode(c.node));
        for (const char *label : c.shapes)
        {
            SCOPED_TRACE(label);
            CE_CurveToggle *t = toggle(c.node, label);
            ASSERT_NE(t, nullptr) << c.node->getName().buffer();
            click(t);
            EXPECT_TRUE(t->isSelected());
            bool shown = false;
            // The curves are keyed by feel address, which is not known here, so all of them are
            // searched for one of the shape type.
            for (const auto &curve : state->getCurves())
                shown = shown || dynamic_cast<CE_ShapeFeel *>(curve.second);
            EXPECT_TRUE(shown) << "the shape's feel";
            // Switched off again so that the next label cannot pass on the feel this one left: the
            // morph node has two shapes.
            click(t);
        }
    }
}

// Item pointers and the build count are compared, since a tree rebuilt with equal contents would
// look the same by its labels.
TEST_F(CEBrowser, FollowsTheSelectionAndDroppingAListedNodeChangesNothing)
{
    OP_Node *a = curvy("a");
    OP_Node *b = curvy("b");
    select({a, b});
    EXPECT_EQ(state->getAssignedNodeList().size(), 2u);
    // Taken after both trees exist; any later rise means that some tree was built again.
    const int built = browser->getTreeBuildCount();
    select({b});
    ASSERT_EQ(state->getAssignedNodeList(), (std::vector<OP_Node *>{b}));
    EXPECT_EQ(browser->getTreeBuildCount(), built) << "b's tree stays";

    SI_Hierarchy *item = state->getAssignedItem(b);
    RE_Event event(MSG_Address(), RE_Event::NONE, nullptr, 0, 10, 10);
    // Dropping a node pins the editor to its list. As b is already in it, pinning is the only
    // effect: the item and the build count stay.
    dock->dropped(b->getAddress(), event);
    EXPECT_FALSE(state->isFollowingSelection());
    EXPECT_EQ(state->getAssignedItem(b), item);
    EXPECT_EQ(browser->getTreeBuildCount(), built);
    EXPECT_FALSE(browser->addNode(b));

    // Pinned: the selection no longer changes the list.
    select({a});
    // The selection now holds a alone, yet the list still holds b, the node that was listed when
    // the editor was pinned.
    EXPECT_EQ(state->getAssignedNodeList(), (std::vector<OP_Node *>{b}));
}

// An empty pinned editor would have nothing left to show, so losing its last node must bring it
// back to following the selection.
TEST_F(CEBrowser, DeletingTheLastNodeOfAPinnedEditorFollowsAgain)
{
    OP_Node *a = curvy("a");
    RE_Event event(MSG_Address(), RE_Event::NONE, nullptr, 0, 10, 10);
    dock->dropped(a->getAddress(), event);
    ASSERT_FALSE(state->isFollowingSelection());
    CE_CurveToggle *size = toggle(a, "Size");
    ASSERT_NE(size, nullptr);
    // Puts one curve on the canvas, so that the check for an empty curve map after the deletion
    // proves something.
    click(size);
    EXPECT_EQ(canvas()->getState()->getCurves().size(), 1u);
    CE_StateListener listener;
    state->addListener(listener.getAddress());
    OP_ActionTarget del(MSG_Address(), OP_ACTION_DELETE, a->getAddress());
    // The reply is the caller's to delete, and deleting a null one does nothing.
    delete top->handleMessage(&del);
    // The browser learns of the deletion from queued notices. From here on the checks go through
    // the state and no longer use a.
    dispatch();
    EXPECT_TRUE(state->getAssignedNodes().empty());
    EXPECT_TRUE(state->isFollowingSelection());
    EXPECT_TRUE(state->getCurves().empty()) << "the node's curves went with it";
    // At least one, because removing the curve, dropping the node and following again may each
    // send a notice.
    EXPECT_GE(listener.myChanged, 1);
    // The listener is a local while the state lives on until TearDown(), so it must be taken off
    // before it goes out of scope.
    state->removeListener(listener.getAddress());
}

// Two nodes are listed so that the work on a can be told from work on b: a rename touches the
// label alone, a new parameter rebuilds the tree of a.
TEST_F(CEBrowser, RenamesInPlaceAndASpareParameterRebuildsOnlyItsNode)
{
    OP_Node *a = curvy("a");
    OP_Node *b = curvy("b");
    select({a, b});
    click(toggle(a, "Size"));
    // A shown curve is found by node and parameter id, neither of which changes with the node's
    // name.
    ASSERT_TRUE(canvas()->hasCurve(a, MSG_Address(a->getParm("size")->getId().getValue())));
    SI_Hierarchy *itemA = state->getAssignedItem(a);
    SI_Hierarchy *itemB = state->getAssignedItem(b);
    const int built = browser->getTreeBuildCount();

    ASSERT_TRUE(a->setName("renamed"));
    dispatch();
    EXPECT_STREQ(browser->getNodeEntry(a)->getNameLabel()->getText(), "renamed");
    EXPECT_EQ(state->getAssignedItem(a), itemA) << "renamed in place";
    EXPECT_EQ(browser->getTreeBuildCount(), built);

    PRM_Decl gain(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain"), PRM_UI_NUMBER);
    ASSERT_TRUE(a->addSpareParm(gain, "gain"));
    dispatch();
    // One spare parameter gives one notice and one rebuild; had b been rebuilt too, the count
    // would be two higher.
    EXPECT_EQ(browser->getTreeBuildCount(), built + 1);
    EXPECT_EQ(state->getAssignedItem(b), itemB) << "b's tree is untouched";
    // Looked up anew, because the rebuild replaced the toggles of a. The new one has to take its
    // state from the curve still on the canvas.
    CE_CurveToggle *size = toggle(a, "Size");
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->isSelected()) << "the shown curve stays, and its toggle is on";
    EXPECT_TRUE(canvas()->hasCurve(a, MSG_Address(a->getParm("size")->getId().getValue())));
}

// Goes through the pairs of parameter kind and mode, switching each toggle on and off. Red and
// Green are of the same kind: in parameter mode the feel shows the key times of the animated
// curve, otherwise the curve at the current frame.
TEST_F(CEBrowser, TogglesShowTheFeelOfTheirKindAndSetTheCurvesFlag)
{
    OP_Node *a = curvy("a");
    select({a});
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    struct Case
    {
        const char *label, *parm;
        bool parmMode;
        // The lambdas return the result of a dynamic_cast, which turns into true when the feel has
        // the wanted type.
        std::function<bool(CE_AbsCurve *)> kind;
    };
    const Case cases[] = {
        {"Size", "size", true, [](CE_AbsCurve *c) { return dynamic_cast<CE_CurveFeel *>(c); }},
        {"Outline", "outline", true,
         [](CE_AbsCurve *c) { return dynamic_cast<CE_ShapeFeel *>(c); }},
        {"Red", "lut.red", true, [](CE_AbsCurve *c) { return dynamic_cast<CE_AnimFeel *>(c); }},
        {"Green", "lut.green", false,
         [](CE_AbsCurve *c) { return dynamic_cast<CE_AnimCurve *>(c); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        // The mode is set before the click, because the feel is created when the toggle goes on.
        state->setParmMode(c.parmMode);
        CE_CurveToggle *t = toggle(a, c.label);
        ASSERT_NE(t, nullptr);
        // Cleared before each click, so that a size of one below means this click sent exactly one
        // request.
        recorder.clear();
        click(t);
        EXPECT_TRUE(t->isSelected());
        const MSG_Address key(a->findParm(c.parm)->getId().getValue());
        CE_AbsCurve *feel = canvas()->findCurve(a, key);
        ASSERT_NE(feel, nullptr);
        EXPECT_TRUE(c.kind(feel));
        EXPECT_TRUE(state->hasCurve(feel));
        // The feel is deleted when its toggle goes off: keep its address.
        const MSG_Address feelAddress = feel->getAddress();
        ASSERT_EQ(recorder.getEntries().size(), 1u);
        // The parameter goes by id: the recorded text has no name.
        EXPECT_EQ(recorder.getEntries()[0].text, "op_action set_flag {} curves true");
        EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());

        recorder.clear();
        click(t);
        EXPECT_FALSE(t->isSelected());
        EXPECT_EQ(canvas()->findCurve(a, key), nullptr);
        // Counted by the saved address: the feel itself must not be touched any more.
        EXPECT_EQ(state->getCurves().count(feelAddress), 0u);
        ASSERT_EQ(recorder.getEntries().size(), 1u);
        EXPECT_EQ(recorder.getEntries()[0].text, "op_action set_flag {} curves false");
    }
    state->setParmMode(true);

    // A toggle whose parameter is gone shows nothing and sends nothing.
    PRM_Decl gain(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("gain"), PRM_UI_NUMBER);
    ASSERT_TRUE(a->addSpareParm(gain, "gain"));
    PRM_Base *spare = a->findParm("gain");
    ASSERT_NE(spare, nullptr);
    // Built by hand and outside the tree, while the parameter still exists; removing the parameter
    // then leaves a toggle that cannot find it, whatever the browser does with its own.
    CE_CurveToggle orphan(env.get(), canvas(), a, spare, 99);
    ASSERT_TRUE(a->removeExtraParm(spare->getId()));
    recorder.clear();
    click(&orphan);
    EXPECT_FALSE(orphan.isSelected());
    EXPECT_EQ(orphan.createCurveFeel(), nullptr);
    EXPECT_TRUE(recorder.getEntries().empty());
    // With no parameter at all there is no label to take, and the fallback text is used.
    CE_CurveToggle unnamed(env.get(), canvas(), a, nullptr, 0);
    EXPECT_STREQ(dynamic_cast<const LO_Text *>(unnamed.getLook())->getText(), "UNNAMED");
}

// Follows the flag all the way: from the click to the node, into the saved file, and from a loaded
// project into a new editor that was never clicked.
TEST_F(CEBrowser, ALoadedCurvesFlagBringsTheToggleUpOn)
{
    OP_Node *a = curvy("a");
    FC_Curve keyed(UT_Value::FLOAT);
    // Two keys, so that the key count checked at the end shows that the loaded curve arrived and
    // not just a constant.
    keyed.setKey(UT_Value(1.0f), UT_Frame(1.0f), 0);
    keyed.setKey(UT_Value(5.0f), UT_Frame(9.0f), 0);
    a->getParm("size")->setCurve(keyed, true, false);
    select({a});
    // The flag reaches the node and is written with it.
    click(toggle(a, "Size"));
    // No recorder is installed in this test, so the request is really delivered and sets the flag
    // on the parameter.
    dispatch();
    EXPECT_TRUE(a->getParm("size")->getFlags() & CE_CurveToggle::CURVES_FLAG);
    const std::string saved = text(project);
    EXPECT_NE(saved.find("curves"), std::string::npos) << saved;

    // A new editor on the loaded project comes up with the curve shown.
    const std::string path = myDir + "/flags.vonk";
    ASSERT_TRUE(project->save(path.c_str()));
    // The dock must go while the environment it was built on still exists; env is replaced a few
    // lines below.
    dock.reset();
    const std::string name = newProject();
    ASSERT_TRUE(PJ_Manager::get()->loadProject(name.c_str(), path.c_str(), "filemanager", nullptr,
                                               nullptr, false));
    env = std::make_unique<COPUI_Environment>(name.c_str());
    project = env->getProject();
    // Found through the new project, because top still points to the network of the first one.
    OP_Node *loaded = project->getNetwork()->findNodeByPath("a");
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->getParm("size")->getFlags() & CE_CurveToggle::CURVES_FLAG);
    // The selection is made before the dock exists, so the new browser has to pick it up while it
    // is being built; no notice is sent.
    project->getSelection()->clear();
    project->getSelection()->add(loaded->getAddress());
    state = new CE_State(env.get());
    dock = std::make_unique<CE_Dock>(env.get(), "curveeditor1", nullptr, state, false);
    browser = dock->getCurveBrowser();
    ASSERT_NE(browser, nullptr);
    CE_CurveToggle *t = toggle(loaded, "Size");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isSelected());
    auto *feel = dynamic_cast<CE_CurveFeel *>(
        canvas()->findCurve(loaded, MSG_Address(loaded->getParm("size")->getId().getValue())));
    ASSERT_NE(feel, nullptr);
    EXPECT_EQ(feel->getNumKeys(), 2);
    // Outline never had its flag set, so coming up on is tied to the parameter and not to the
    // node.
    EXPECT_FALSE(toggle(loaded, "Outline")->isSelected());
}

// A shown curve of this kind depends on the current frame, whereas the list of parameters does
// not, so the two counts must part.
TEST_F(CEBrowser, ATimeChangeRebuildsOnlyTheShownCurvesNotTheTree)
{
    OP_Node *a = curvy("a");
    select({a});
    // Outside parameter mode Red is shown as its curve at the current frame, the feel whose
    // content a time change alters.
    state->setParmMode(false);
    click(toggle(a, "Red"));
    auto *shown = dynamic_cast<CE_AnimCurve *>(
        canvas()->findCurve(a, MSG_Address(a->findParm("lut.red")->getId().getValue())));
    ASSERT_NE(shown, nullptr);
    // Both counts are read after the click, which has itself built the feel.
    const int builds = shown->getBuildCount();
    const int trees = browser->getTreeBuildCount();
    project->setCurrentSample(UT_Frame(7.0f));
    dispatch();
    // Exactly one more: a second rebuild for the same frame would be wasted work and fails here.
    EXPECT_EQ(shown->getBuildCount(), builds + 1);
    EXPECT_EQ(browser->getTreeBuildCount(), trees);
}
