// The curve canvas: the map of shown curves and its order, the closing
// environment, the bounds that Fit uses, the rubber band, panning and
// zooming; and, under X, saving and loading the shown curves through a
// curve plug-in of the test's own.

#include "CE_CanvasFixture.h"
#include "CE_CurveBrowserInfoPanel.h"
#include "CE_Dock.h"
#include "COPUI_Action.h"
#include "EE_ExprEditor.h"
#include "FC_Expression.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_FileBrowser.h"
#include "SI_FileBrowserPrefs.h"
#include "CMD_Manager.h"
#include "FC_Interp.h"
#include "LO_AttrCache.h"
#include "UI_ActionSelectMenu.h"
#include "UT_Color.h"
#include "CE_CurveBrowserMM.h"
#include "CE_CurveBrowserMenu.h"
#include "CE_CurveFeel.h"
#include "CE_CurveLook.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "FC_Curve.h"
#include "MSG_Queue.h"
#include "OP_Node.h"
#include "PI_BuiltIns.h"
#include "PI_CurveIDList.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginMgr.h"
#include "PREF_Notify.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "UI_Action.h"
#include "UI_Feel.h"
#include "si_FBExt_DynMenuList.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace
{

struct Shown
{
    OP_Node *node;
    CE_CurveFeel *feel;
};

template <class Base>
class CanvasFixture : public CE_CanvasFixture<Base>
{
protected:
    Shown show(const char *name, const std::vector<std::pair<float, float>> &keys)
    {
        CE_CurveFeel *feel = CE_CanvasFixture<Base>::show(name, keys);
        return Shown{OP_Node::lookup(feel->getNodeAddress()), feel};
    }
};

typedef CanvasFixture<CE_Fixture> CECanvas;

} // namespace

// Operations on all curves visit them by node, in the order the nodes
// were made (their message addresses), then by parameter.
TEST_F(CECanvas, CurvesAreVisitedByNodeThenParameter)
{
    OP_Node *a = plate("a");
    OP_Node *b = plate("b");
    OP_Node *c = plate("c");
    const uint32_t size = a->getParm("size")->getId().getValue();
    std::vector<CE_CurveFeel *> feels;
    for (OP_Node *node : {c, a, b})
    {
        auto *feel = new CE_CurveFeel(state.get(), 0);
        feel->setParm(node, size);
        canvas->addCurve(feel, node, MSG_Address(size));
        feel->insertKeyAt(10.0f);
        feels.push_back(feel);
    }
    // Each insertion leaves only its own key selected.
    for (CE_CurveFeel *feel : feels)
        feel->selectKey(0, true);
    EXPECT_EQ(canvas->getNumCurves(), 3);
    canvas->beginKeyDrag();
    canvas->moveSelectedKeys(2.0f, 0.0f);
    canvas->commitKeyDrag();
    ASSERT_EQ(recorder.getEntries().size(), 3u);
    EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());
    EXPECT_EQ(recorder.getEntries()[1].target, b->getAddress());
    EXPECT_EQ(recorder.getEntries()[2].target, c->getAddress());
    EXPECT_TRUE(canvas->hasCurve(b, MSG_Address(size)));
    canvas->removeCurve(b, MSG_Address(size));
    EXPECT_FALSE(canvas->hasCurve(b, MSG_Address(size)));
    EXPECT_EQ(canvas->findCurve(b, MSG_Address(size)), nullptr);
    canvas->removeCurve(b, MSG_Address(size));
    EXPECT_EQ(canvas->getNumCurves(), 2);
}

// The application closes: every curve feel goes once, and what runs
// afterwards meets none of them.
TEST_F(CECanvas, EnvironmentCloseDeletesEveryCurveOnce)
{
    Shown a = show("a", {{10, 1}, {20, 2}});
    show("b", {{0, 0}});
    show("c", {});
    a.feel->selectKey(0, true);
    EXPECT_EQ(state->getCurves().size(), 3u);
    COPUI_Notify close(env->getAddress(), COPUI_Notify::ENVIRONMENT_CLOSE);
    canvas->handleMessage(&close);
    EXPECT_EQ(canvas->getNumCurves(), 0);
    EXPECT_EQ(canvas->getEnvironment(), nullptr);
    EXPECT_TRUE(state->getCurves().empty());
    // Only the scooter is left as a child, when there is one.
    EXPECT_EQ(canvas->getNumChildren(), canvas->getTimeScooter() ? 1 : 0);
    float t0, v0, t1, v1;
    canvas->getBounds(t0, v0, t1, v1);
    EXPECT_GT(t0, t1);
    canvas->beginKeyDrag();
    canvas->moveSelectedKeys(1.0f, 1.0f);
    canvas->commitKeyDrag();
    canvas->deselectAllKeys();
    canvas->layout();
    EXPECT_TRUE(recorder.getEntries().empty());
    canvas->handleMessage(&close);
    canvas.reset();
}

// Expression segments are sampled on the frame grid, at most once per
// column; other segments from their own form, whatever their span.
TEST_F(CECanvas, BoundsSampleAtMostOncePerColumn)
{
    float t0, v0, t1, v1;
    canvas->getBounds(t0, v0, t1, v1);
    EXPECT_EQ(t0, 1.0f);
    EXPECT_EQ(v0, 1.0f);
    EXPECT_EQ(t1, 0.0f);
    EXPECT_EQ(v1, 0.0f);

    struct Case
    {
        float first, last;
        int width;
        bool expression;
        int samples;
        float least, greatest;
    };
    const Case cases[] = {
        // The expression gives the frame; the last key its own value.
        {10, 15, 200, true, 21, 5, 14.75f},         // every 0.25
        {0, 100, 200, true, 101, 0, 99},            // every frame
        {-1e6f, 1e6f, 800, true, 800, -1e6f, NAN},  // one per column
        {-1e6f, 1e6f, 200, true, 200, -1e6f, NAN},
        {10, 15, 200, false, 3, -3, 5},             // the keys and the end
        {-1e6f, 1e6f, 800, false, 3, -3, 5},
    };
    OP_Node *node = plate("p");
    for (const Case &c : cases)
    {
        canvas->setGeometry(0, 0, c.width, 100);
        auto *curve = new CE_TestCurve("size");
        curve->addKey(c.first, -3.0f);
        curve->addKey(c.last, 5.0f);
        if (c.expression)
            curve->setSegmentAt(0, new FC_Expression("$F"));
        canvas->addCurve(curve, node, MSG_Address(1));
        canvas->getBounds(t0, v0, t1, v1);
        EXPECT_EQ(curve->myEvaluations, c.samples) << c.first << ".." << c.last;
        EXPECT_EQ(t0, c.first);
        EXPECT_EQ(t1, c.last);
        EXPECT_EQ(v0, c.least);
        if (!std::isnan(c.greatest))
        {
            EXPECT_EQ(v1, c.greatest);
        }
        canvas->removeCurve(node, MSG_Address(1));
    }
}

TEST_F(CECanvas, RubberBandSelectsWhatIsInsideAtEveryStep)
{
    Shown a = show("a", {{10, 1}, {50, 0}});
    Shown b = show("b", {{30, -1}});
    a.feel->selectKey(1, true);
    int x10, y1, x50, y0, x30, ym1;
    state->getViewport().toPixel(10, 1, x10, y1);
    state->getViewport().toPixel(50, 0, x50, y0);
    state->getViewport().toPixel(30, -1, x30, ym1);

    // A click on empty canvas deselects everything.
    RE_Event press = at(RE_Event::LEFT_PRESS, x10 - 4, y1 - 4);
    canvas->leftPress(press);
    EXPECT_FALSE(a.feel->isKeySelected(1));
    EXPECT_FALSE(canvas->isBandShown());
    RE_Event wide = at(RE_Event::MOTION, x50, ym1);
    canvas->leftDrag(wide);
    EXPECT_TRUE(canvas->isBandShown());
    EXPECT_TRUE(a.feel->isKeySelected(0));
    EXPECT_TRUE(a.feel->isKeySelected(1));
    EXPECT_TRUE(b.feel->isKeySelected(0));
    // Back to a narrower band: the keys that left it are unselected.
    RE_Event narrow = at(RE_Event::MOTION, x30 - 1, y0);
    canvas->leftDrag(narrow);
    EXPECT_TRUE(a.feel->isKeySelected(0));
    EXPECT_FALSE(a.feel->isKeySelected(1));
    EXPECT_FALSE(b.feel->isKeySelected(0));
    canvas->leftRelease(narrow);
    EXPECT_FALSE(canvas->isBandShown());
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // A band dragged back to a key's point selects that key only.
    RE_Event onKey = at(RE_Event::LEFT_PRESS, x30, ym1);
    canvas->leftPress(onKey);
    RE_Event away = at(RE_Event::MOTION, x50, y1);
    canvas->leftDrag(away);
    RE_Event back = at(RE_Event::MOTION, x30, ym1);
    canvas->leftDrag(back);
    canvas->leftRelease(back);
    EXPECT_TRUE(b.feel->isKeySelected(0));
    EXPECT_FALSE(a.feel->isKeySelected(0));
    EXPECT_FALSE(a.feel->isKeySelected(1));
    // Drags without the grab do nothing.
    canvas->leftDrag(wide);
    EXPECT_FALSE(canvas->isBandShown());
}

TEST_F(CECanvas, MiddlePansStepByStepAndCtrlZoomsFromThePress)
{
    float s, e, t, b;
    // Pan: 20 pixels right in two steps is 10 frames back.
    RE_Event press = at(RE_Event::MIDDLE_PRESS, 100, 50);
    canvas->middlePress(press);
    RE_Event step1 = at(RE_Event::MOTION, 110, 50);
    canvas->middleDrag(step1);
    // Ctrl after the press does not turn the pan into a zoom.
    RE_Event step2 = at(RE_Event::MOTION, 120, 75, RE_Event::CTRL_KEY);
    canvas->middleDrag(step2);
    canvas->middleRelease(step2);
    range(s, e, t, b);
    EXPECT_FLOAT_EQ(s, -10.0f);
    EXPECT_FLOAT_EQ(e, 90.0f);
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_FLOAT_EQ(b, -1.0f);

    // Zoom: away and back to the press point gives the press ranges.
    state->getViewport().setTimeRange(0.0f, 100.0f);
    state->getViewport().setValueRange(2.0f, -2.0f);
    RE_Event zoom = at(RE_Event::MIDDLE_PRESS, 100, 50, RE_Event::CTRL_KEY);
    canvas->middlePress(zoom);
    RE_Event in = at(RE_Event::MOTION, 200, 50);
    canvas->middleDrag(in);
    range(s, e, t, b);
    EXPECT_FLOAT_EQ(s, 25.0f);
    EXPECT_FLOAT_EQ(e, 75.0f);
    RE_Event home = at(RE_Event::MOTION, 100, 50);
    canvas->middleDrag(home);
    canvas->middleRelease(home);
    range(s, e, t, b);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(e, 100.0f);
    EXPECT_EQ(t, 2.0f);
    EXPECT_EQ(b, -2.0f);
}

TEST_F(CECanvas, DeleteRemovesTheSelectedKeysOfEveryCurve)
{
    Shown a = show("a", {{10, 1}, {50, 0}});
    Shown b = show("b", {{30, -1}, {40, 1}});
    Shown c = show("c", {{30, -1}});
    a.feel->selectKey(0, true);
    b.feel->selectKey(1, true);
    UI_Action del(MSG_Address(), UI_Action::DELETE);
    canvas->handleMessage(&del);
    EXPECT_EQ(keys(a.feel), (std::vector<std::pair<float, float>>{{50, 0}}));
    EXPECT_EQ(keys(b.feel), (std::vector<std::pair<float, float>>{{30, -1}}));
    EXPECT_EQ(keys(c.feel), (std::vector<std::pair<float, float>>{{30, -1}}));
    EXPECT_EQ(recorder.getEntries().size(), 2u);
}

namespace
{

// A curve plug-in of the test's own: files of extension "fkc" hold named
// curve texts in memory, keyed by the file name.
std::map<std::string, std::map<std::string, std::string>> theFakeFiles;

struct FakeHandle
{
    std::string file;
    bool writing;
};

// What each open of the fake plug-in was handed: the file record's name,
// device and read, write and truncate flags.
struct FakeOpen
{
    bool exporting;
    std::string file, device;
    int read, write, truncate;
    std::vector<std::string> ids;
};
std::vector<FakeOpen> theFakeOpens;

void
recordOpen(bool exporting, PI_Metadata *metadata, PI_CurveIDList *ids);

std::string
fileNameOf(PI_Metadata *metadata)
{
    char name[4096] = {};
    if (!metadata || !metadata->getString("FILENAME", name, int(sizeof(name))))
        return "";
    return name;
}

void
recordOpen(bool exporting, PI_Metadata *metadata, PI_CurveIDList *ids)
{
    FakeOpen open{exporting, fileNameOf(metadata), "", -1, -1, -1, {}};
    char device[256] = {};
    if (metadata && fpiGetDeviceName(metadata, device, int(sizeof(device))))
        open.device = device;
    if (metadata)
    {
        fpiGetRead(metadata, &open.read);
        fpiGetWrite(metadata, &open.write);
        fpiGetTrunc(metadata, &open.truncate);
    }
    for (int i = 0; ids && i < ids->size(); ++i)
        open.ids.push_back(ids->get(i) ? ids->get(i) : "");
    theFakeOpens.push_back(open);
}

int fakeInit() { return 1; }
int fakeCleanup() { return 1; }

void *
fakeOpenImport(PI_Metadata *metadata, PI_CurveIDList *ids)
{
    recordOpen(false, metadata, nullptr);
    const std::string file = fileNameOf(metadata);
    auto it = theFakeFiles.find(file);
    if (it == theFakeFiles.end())
    {
        fpiError("No such fake curve file");
        return nullptr;
    }
    for (const auto &curve : it->second)
        if (ids)
            ids->add(curve.first.c_str());
    return new FakeHandle{file, false};
}

char *
fakeImportCurve(void *handle, const char *id)
{
    auto *h = static_cast<FakeHandle *>(handle);
    const auto &curves = theFakeFiles[h->file];
    auto it = curves.find(id ? id : "");
    if (it == curves.end())
        return nullptr;
    char *copy = static_cast<char *>(fpiInternalAlloc(it->second.size() + 1, __FILE__, __LINE__));
    std::memcpy(copy, it->second.c_str(), it->second.size() + 1);
    return copy;
}

void *
fakeOpenExport(PI_Metadata *metadata, PI_CurveIDList *ids)
{
    recordOpen(true, metadata, ids);
    const std::string file = fileNameOf(metadata);
    theFakeFiles[file].clear();
    return new FakeHandle{file, true};
}

int
fakeExportCurve(void *handle, const char *id, const char *curve)
{
    auto *h = static_cast<FakeHandle *>(handle);
    theFakeFiles[h->file][id ? id : ""] = curve ? curve : "";
    return 1;
}

int
fakeClose(void *handle)
{
    delete static_cast<FakeHandle *>(handle);
    return 1;
}

class CECanvasX : public CanvasFixture<CE_DrawFixture>
{
protected:
    void SetUp() override
    {
        CanvasFixture<CE_DrawFixture>::SetUp();
        if (HasFatalFailure())
            return;
        CPI_CurveIOInfo info{};
        info.name = "fakecurve";
        info.label = "Fake Curve";
        info.vendor = "test";
        info.version = "1.0";
        info.initialize = &fakeInit;
        info.cleanup = &fakeCleanup;
        info.openImport = &fakeOpenImport;
        info.importCurve = &fakeImportCurve;
        info.openExport = &fakeOpenExport;
        info.exportCurve = &fakeExportCurve;
        info.close = &fakeClose;
        info.extensions = "fkc";
        ASSERT_TRUE(PI_PluginMgr::get()->addCurveIO(new PI_PluginCurveIO(info)));
        theFakeFiles.clear();
    }
    void TearDown() override
    {
        if (PI_PluginMgr *mgr = PI_PluginMgr::get())
            if (mgr->findCurveIO("fakecurve"))
                mgr->removeCurveIO("fakecurve");
        theFakeFiles.clear();
        theFakeOpens.clear();
        CanvasFixture<CE_DrawFixture>::TearDown();
    }
    // The load panel for the shown curves over the file, with each row
    // set to the file curve of the index (0 "None", 2 the first curve).
    std::unique_ptr<CE_CurveBrowserInfoPanel>
    panelFor(const std::string &file, const std::vector<std::string> &shown,
             const std::vector<int> &choices)
    {
        names = std::make_unique<CE_CurveBrowserMM>(shown);
        PI_FileMgr manager("filemanager");
        PI_Metadata browser;
        names->modifyMetadata(file.c_str(), &browser, &manager);
        auto panel = std::make_unique<CE_CurveBrowserInfoPanel>();
        panel->setMetadataModifier(names.get());
        panel->buildContents();
        panel->showFile("curves.fkc", file.c_str(), &browser, &manager);
        for (size_t i = 0; i < shown.size(); ++i)
            if (CE_CurveBrowserMenu *menu = panel->getMenu(shown[i].c_str()))
                menu->setInt(choices[i]);
        return panel;
    }
    std::unique_ptr<CE_CurveBrowserMM> names;
};

} // namespace

TEST_F(CECanvasX, ExportThenImportGivesTheSameKeys)
{
    Shown a = show("a", {{10, 1}, {50, -1}});
    Shown b = show("b", {{20, 0.5f}, {60, 1.5f}, {80, 0}});
    const std::string file = "/tmp/h713_curves.fkc";
    ASSERT_TRUE(canvas->transferCurves(true, file.c_str(), "filemanager", "fakecurve", nullptr))
        << canvas->getLastTransferError();
    ASSERT_EQ(theFakeFiles[file].size(), 1u) << "both curves are named size";

    // Two curves of different names: rename through the file itself.
    theFakeFiles[file]["other"] = theFakeFiles[file]["size"];
    UT_CharString text;
    a.feel->getCurveText(text);
    theFakeFiles[file]["size"] = text.buffer();
    b.feel->getCurveText(text);
    theFakeFiles[file]["other"] = text.buffer();

    // Clear both curves, then load: a gets "size", b gets "other".
    const auto wantA = keys(a.feel), wantB = keys(b.feel);
    a.feel->deleteKey(0);
    b.feel->deleteKey(0);
    recorder.clear();
    // The file curves sort by name: "other" is index 2, "size" index 3.
    auto panel = panelFor(file, {"a.size", "b.size"}, {3, 2});
    ASSERT_STREQ(panel->getChoice("a.size"), "size");
    ASSERT_STREQ(panel->getChoice("b.size"), "other");
    ASSERT_TRUE(canvas->transferCurves(false, file.c_str(), "filemanager", nullptr, panel.get()))
        << canvas->getLastTransferError();
    EXPECT_EQ(keys(a.feel), wantA);
    EXPECT_EQ(keys(b.feel), wantB);
    EXPECT_EQ(recorder.getEntries().size(), 2u);
}

TEST_F(CECanvasX, ImportLeavesNoneMappingsAndRefusesForeignText)
{
    Shown a = show("a", {{10, 1}, {50, -1}});
    Shown b = show("b", {{20, 2}});
    const std::string file = "/tmp/h713_bad.fkc";
    theFakeFiles[file]["evil"] = "x; file_id: /tmp/y;";
    const auto wantA = keys(a.feel), wantB = keys(b.feel);
    auto panel = panelFor(file, {"a.size", "b.size"}, {2, 0});
    ASSERT_STREQ(panel->getChoice("a.size"), "evil");
    ASSERT_STREQ(panel->getChoice("b.size"), "None");
    EXPECT_FALSE(
        canvas->transferCurves(false, file.c_str(), "filemanager", nullptr, panel.get()));
    EXPECT_EQ(keys(a.feel), wantA);
    EXPECT_EQ(keys(b.feel), wantB);
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_EQ(canvas->getLastTransferError().rfind("Error importing curve(s) because : ", 0), 0u)
        << canvas->getLastTransferError();
    EXPECT_NE(canvas->getLastTransferError().find("a.size"), std::string::npos)
        << "the message names the curve: " << canvas->getLastTransferError();
}

TEST_F(CECanvasX, NoReaderOrWriterShowsTheError)
{
    show("a", {{10, 1}});
    EXPECT_FALSE(canvas->transferCurves(false, "/tmp/h713_missing.fkc", "filemanager", nullptr,
                                        nullptr));
    EXPECT_EQ(canvas->getLastTransferError().rfind("Error importing curve(s) because : ", 0), 0u)
        << canvas->getLastTransferError();
    EXPECT_FALSE(canvas->transferCurves(true, "/tmp/h713_missing.fkc", "filemanager",
                                        "nosuchformat", nullptr));
    EXPECT_EQ(canvas->getLastTransferError().rfind("Error exporting curve(s) because : ", 0), 0u)
        << canvas->getLastTransferError();
    EXPECT_TRUE(recorder.getEntries().empty());
}

namespace
{

// The commands the menus are made of, registered for the test when the
// application has not.
void
registerMenuCommands(std::vector<std::string> &added)
{
    CMD_Manager *commands = CMD_Manager::get();
    const char *rows[][2] = {{"Copy", "ui_action copy"},
                             {"Paste", "ui_action paste"},
                             {"Save As", "ui_action save_as"},
                             {"Open", "ui_action open"},
                             {"Launch Expression Editor", "copui_action expredit"}};
    for (const auto &row : rows)
        if (!commands->findCommand(nullptr, row[0]) &&
            commands->registerCommand(row[0], "", 0, row[1], false))
            added.push_back(row[0]);
}

} // namespace

TEST_F(CECanvasX, SegmentAndCanvasMenusFollowTheirRules)
{
    ASSERT_TRUE(CE_Dock::start());
    std::vector<std::string> added;
    registerMenuCommands(added);
    canvas->setOpen(true);

    // The canvas menu is disabled while no curve is shown.
    RE_Event right = at(RE_Event::RIGHT_PRESS, 50, 50);
    canvas->rightPress(right);
    ASSERT_NE(canvas->getCanvasMenu(), nullptr);
    EXPECT_FALSE(canvas->isMenuEntryEnabled(0));
    EXPECT_FALSE(canvas->isMenuEntryEnabled(1));
    RE_Event up = at(RE_Event::RIGHT_RELEASE, 50, 50);
    canvas->rightRelease(up);
    UI_Action save(MSG_Address(), UI_Action::SAVE_AS);
    canvas->handleMessage(&save);
    EXPECT_EQ(canvas->getFileBrowser(), nullptr) << "nothing to save";

    Shown one = show("one", {{50, 0}});
    canvas->rightPress(right);
    EXPECT_TRUE(canvas->isMenuEntryEnabled(0));
    EXPECT_TRUE(canvas->isMenuEntryEnabled(1));
    canvas->rightRelease(up);

    // A one-key curve offers Copy, and Paste only with a copied curve.
    int x, y;
    state->getViewport().toPixel(80, 0, x, y);
    RE_Event segment = at(RE_Event::RIGHT_PRESS, x, y);
    one.feel->rightPress(segment);
    ASSERT_NE(one.feel->getSegmentMenu(), nullptr);
    EXPECT_EQ(one.feel->getDragMode(), CE_CurveFeel::DRAG_MENU);
    EXPECT_TRUE(one.feel->isMenuEntryEnabled("Copy"));
    EXPECT_FALSE(one.feel->isMenuEntryEnabled("Paste"));
    EXPECT_FALSE(one.feel->isMenuEntryEnabled("Linear"));
    RE_Event segmentUp = at(RE_Event::RIGHT_RELEASE, x, y);
    one.feel->rightRelease(segmentUp);
    EXPECT_EQ(one.feel->getDragMode(), CE_CurveFeel::DRAG_NONE);

    // Outside the keys of a longer curve no menu opens; between them the
    // segment's own kind is the one disabled entry of the conversions.
    Shown two = show("two", {{20, 0}, {60, 1}});
    state->getViewport().toPixel(10, 0, x, y);
    RE_Event before = at(RE_Event::RIGHT_PRESS, x, y);
    two.feel->rightPress(before);
    EXPECT_EQ(two.feel->getSegmentMenu(), nullptr);
    state->setCopiedCurve(&one.feel->getCurve());
    state->getViewport().toPixel(40, 0, x, y);
    RE_Event between = at(RE_Event::RIGHT_PRESS, x, y);
    two.feel->rightPress(between);
    ASSERT_NE(two.feel->getSegmentMenu(), nullptr);
    EXPECT_EQ(two.feel->getMenuSegment(), 0);
    EXPECT_TRUE(two.feel->isMenuEntryEnabled("Paste"));
    EXPECT_FALSE(two.feel->isMenuEntryEnabled("Linear"));
    EXPECT_TRUE(two.feel->isMenuEntryEnabled("Bezier"));
    EXPECT_FALSE(two.feel->isMenuEntryEnabled("Edit Expression.."));
    RE_Event betweenUp = at(RE_Event::RIGHT_RELEASE, x, y);
    two.feel->rightRelease(betweenUp);

    // The conversion command's action converts that segment and sends it.
    recorder.clear();
    UI_ActionSelectMenu bezier(UI_Action::SELECT_MENU);
    bezier.setName("bezier");
    two.feel->handleMessage(&bezier);
    ASSERT_NE(two.feel->getSegmentInterp(0), nullptr);
    EXPECT_EQ(two.feel->getSegmentInterp(0)->getType(), FC_INTERP_BEZIER);
    EXPECT_EQ(recorder.getEntries().size(), 1u);

    for (const std::string &name : added)
        CMD_Manager::get()->unregisterCommand("", name.c_str());
    CE_Dock::stop();
}

// "Edit Expression.." opens the expression editor on the segment the menu
// was opened on; "Open" with a curve shown opens the curve file browser.
TEST_F(CECanvasX, ExpressionEditorAndFileBrowserOpenOnTheirCommands)
{
    Shown a = show("a", {{10, 0}, {30, 1}, {50, 0}});
    PRM_Parm *parm = a.node->getParm("size");
    FC_Curve stored = *parm->getCurve();
    stored.setSegment(1, new FC_Expression("$F / 2"));
    parm->setCurve(stored, true, false);
    a.feel->reloadFromNode();
    int x, y;
    state->getViewport().toPixel(40, 0, x, y);
    RE_Event press = at(RE_Event::RIGHT_PRESS, x, y);
    a.feel->rightPress(press);
    EXPECT_EQ(a.feel->getMenuSegment(), 1);
    RE_Event up = at(RE_Event::RIGHT_RELEASE, x, y);
    a.feel->rightRelease(up);
    COPUI_Action edit(COPUI_Action::EXPREDIT);
    a.feel->handleMessage(&edit);
    ASSERT_NE(a.feel->getExprEditor(), nullptr);
    // The editor shows the expression of that segment.
    a.feel->getExprEditor()->setText("");
    a.feel->handleMessage(&edit);
    UT_CharString want;
    ASSERT_TRUE(dynamic_cast<const FC_Expression *>(a.feel->getSegmentInterp(1))->getText(want));
    EXPECT_EQ(want.buffer() ? std::string(want.buffer()) : std::string(), "$F / 2");
    EXPECT_EQ(a.feel->getExprEditor()->getText(), "$F / 2");

    UI_Action open(MSG_Address(), UI_Action::OPEN);
    canvas->handleMessage(&open);
    ASSERT_NE(canvas->getFileBrowser(), nullptr);
    EXPECT_STREQ(canvas->getFileBrowser()->getTitle(), "Choose A Curve File...");
}

// The rubber band is drawn over the curves as a white outline with both
// corner pixels included.
TEST_F(CECanvasX, RubberBandIsDrawnAsAWhiteOutline)
{
    canvas->setOpen(true);
    canvas->layout();
    RE_Event press = at(RE_Event::LEFT_PRESS, 20, 20);
    canvas->leftPress(press);
    RE_Event drag = at(RE_Event::MOTION, 60, 40);
    canvas->leftDrag(drag);
    beginBlack();
    canvas->draw(*r);
    std::vector<unsigned long> p = endAndRead();
    dump(p, "band");
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    EXPECT_EQ(CE_DrawFixture::at(p, 20, 20), white);
    EXPECT_EQ(CE_DrawFixture::at(p, 60, 40), white);
    EXPECT_EQ(CE_DrawFixture::at(p, 40, 20), white);
    EXPECT_EQ(CE_DrawFixture::at(p, 20, 30), white);
    EXPECT_NE(CE_DrawFixture::at(p, 40, 30), white) << "the band is not filled";
    EXPECT_NE(CE_DrawFixture::at(p, 61, 41), white);
    RE_Event up = at(RE_Event::LEFT_RELEASE, 60, 40);
    canvas->leftRelease(up);
    beginBlack();
    canvas->draw(*r);
    p = endAndRead();
    EXPECT_NE(CE_DrawFixture::at(p, 20, 20), white) << "the band goes at the release";
}

// A removed curve leaves the state's list as well, so the views that list
// the shown curves never meet the deleted feel.
TEST_F(CECanvas, RemovingACurveTakesItOutOfTheState)
{
    Shown a = show("a", {{10, 1}});
    show("b", {{20, 1}});
    ASSERT_EQ(state->getCurves().size(), 2u);
    canvas->removeCurve(a.node, MSG_Address(a.feel->getParmAddress()));
    EXPECT_EQ(canvas->getNumCurves(), 1);
    EXPECT_EQ(state->getCurves().size(), 1u);
}

// A state deleted before the canvas is forgotten by it.
TEST_F(CECanvas, StateDeletedFirstIsForgotten)
{
    Shown a = show("a", {{10, 1}, {20, 2}});
    a.feel->selectKey(0, true);
    state.reset();
    EXPECT_EQ(canvas->getState(), nullptr);
    float t0, v0, t1, v1;
    canvas->getBounds(t0, v0, t1, v1);
    EXPECT_EQ(t0, 10.0f);
    EXPECT_EQ(t1, 20.0f);
    UI_Action del(MSG_Address(), UI_Action::DELETE);
    canvas->handleMessage(&del);
    canvas->clearCurves();
    EXPECT_EQ(canvas->getNumCurves(), 0);
}

// A middle press on a curve reaches the canvas, so panning works anywhere.
TEST_F(CECanvas, MiddlePressOnACurvePansTheCanvas)
{
    Shown a = show("a", {{10, 1}, {50, 0}});
    RE_Event press = at(RE_Event::MIDDLE_PRESS, 100, 50);
    a.feel->middlePress(press);
    EXPECT_EQ(UI_Feel::getGrabFeel(), canvas.get());
    RE_Event step = at(RE_Event::MOTION, 110, 50);
    canvas->middleDrag(step);
    canvas->middleRelease(step);
    float s, e, t, b;
    range(s, e, t, b);
    EXPECT_FLOAT_EQ(s, -5.0f);
    EXPECT_FLOAT_EQ(e, 95.0f);
}

// Save As and Open from the canvas menu run through the file browser: the
// file typed in the browser reaches the plug-in as the browser's file
// manager names it, with the flags of the mode, and the curves come back
// as one request each.
TEST_F(CECanvasX, MenuSaveAndOpenGoThroughTheBrowserToThePlugIn)
{
    ASSERT_TRUE(CE_Dock::start());
    // The browser names files through the built-in file manager.
    const bool builtIns = !PI_PluginMgr::get()->findFileManager("filemanager");
    if (builtIns)
    {
        ASSERT_TRUE(PI_BuiltIns::start());
    }
    const bool prefs = !SI_FileBrowserPrefs::get();
    if (prefs)
    {
        ASSERT_TRUE(SI_FileBrowserPrefs::start());
    }
    std::vector<std::string> added;
    registerMenuCommands(added);
    canvas->setOpen(true);
    Shown a = show("a", {{10, 1}, {50, -1}});
    Shown b = show("b", {{20, 0.5f}, {60, 1.5f}, {80, 0}});
    const auto wantA = keys(a.feel), wantB = keys(b.feel);
    char dirTemplate[] = "/tmp/h717_curvesXXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate, file = dir + "/shown.fkc";

    RE_Event right = at(RE_Event::RIGHT_PRESS, 50, 50);
    RE_Event up = at(RE_Event::RIGHT_RELEASE, 50, 50);
    canvas->rightPress(right);
    ASSERT_TRUE(canvas->isMenuEntryEnabled(0));
    canvas->rightRelease(up);
    // Types the file into the browser; the confirmation runs the transfer.
    auto type = [&](SI_FileBrowser *browser) {
        browser->getDirectoryValue().setString(dir.c_str());
        browser->getDirectoryValue().changed(nullptr, UI_VALUE_CHANGED);
        MSG_Queue::get()->dispatch(0);
        browser->getFileValue().setString("shown.fkc");
        browser->getFileValue().changed(nullptr, UI_VALUE_CHANGED);
        MSG_Queue::get()->dispatch(0);
    };
    auto confirm = [&](SI_FileBrowser *browser) {
        // The curve-name list reads what it is shown; only the confirmed
        // transfer counts.
        theFakeOpens.clear();
        UI_Action yes(MSG_Address(), UI_Action::CONFIRM_YES);
        browser->handleMessage(&yes);
        MSG_Queue::get()->dispatch(0);
    };

    UI_Action save(MSG_Address(), UI_Action::SAVE_AS);
    canvas->handleMessage(&save);
    SI_FileBrowser *saver = canvas->getFileBrowser();
    ASSERT_NE(saver, nullptr);
    // A save always has a format: the list holds writers only.
    ASSERT_NE(saver->getFormatName(), nullptr);
    si_FBExt_DynMenuList *formats = saver->getExtensionMenu();
    ASSERT_NE(formats, nullptr);
    for (int i = 0; i < 64 && std::string(saver->getFormatName() ? saver->getFormatName() : "") !=
                                  "fakecurve";
         ++i)
        formats->setInt(i);
    ASSERT_STREQ(saver->getFormatName(), "fakecurve");
    type(saver);
    confirm(saver);
    EXPECT_EQ(canvas->getLastTransferError(), "");
    ASSERT_EQ(theFakeOpens.size(), 1u);
    EXPECT_TRUE(theFakeOpens[0].exporting);
    EXPECT_EQ(theFakeOpens[0].file, file);
    EXPECT_EQ(theFakeOpens[0].device, "filesystem") << "the file manager's record";
    EXPECT_EQ(theFakeOpens[0].read, 0);
    EXPECT_EQ(theFakeOpens[0].write, 1);
    EXPECT_EQ(theFakeOpens[0].truncate, 1);
    EXPECT_EQ(theFakeOpens[0].ids, (std::vector<std::string>{"size", "size"}));
    ASSERT_EQ(theFakeFiles[file].size(), 1u);
    EXPECT_TRUE(recorder.getEntries().empty()) << "a save changes no curve";

    // Give the file two curves and a file on disk for the browser to show.
    UT_CharString text;
    a.feel->getCurveText(text);
    theFakeFiles[file]["size"] = text.buffer();
    b.feel->getCurveText(text);
    theFakeFiles[file]["other"] = text.buffer();
    { std::ofstream touch(file); }
    a.feel->deleteKey(0);
    b.feel->deleteKey(0);
    recorder.clear();
    theFakeOpens.clear();

    UI_Action open(MSG_Address(), UI_Action::OPEN);
    canvas->handleMessage(&open);
    SI_FileBrowser *loader = canvas->getFileBrowser();
    ASSERT_NE(loader, nullptr);
    auto *panel = dynamic_cast<CE_CurveBrowserInfoPanel *>(loader->getInfoPanel());
    ASSERT_NE(panel, nullptr);
    type(loader);
    // The panel lists the file's curves sorted: "other" 2, "size" 3.
    CE_CurveBrowserMenu *menuA = panel->getMenu("a.size");
    CE_CurveBrowserMenu *menuB = panel->getMenu("b.size");
    ASSERT_NE(menuA, nullptr);
    ASSERT_NE(menuB, nullptr);
    menuA->setInt(3);
    menuB->setInt(2);
    ASSERT_STREQ(panel->getChoice("a.size"), "size");
    ASSERT_STREQ(panel->getChoice("b.size"), "other");
    confirm(loader);
    EXPECT_EQ(canvas->getLastTransferError(), "");
    ASSERT_EQ(theFakeOpens.size(), 1u);
    EXPECT_FALSE(theFakeOpens.back().exporting);
    EXPECT_EQ(theFakeOpens.back().file, file);
    EXPECT_EQ(theFakeOpens.back().device, "filesystem");
    EXPECT_EQ(theFakeOpens.back().read, 1);
    EXPECT_EQ(theFakeOpens.back().write, 0);
    EXPECT_EQ(theFakeOpens.back().truncate, 0);
    EXPECT_EQ(keys(a.feel), wantA);
    EXPECT_EQ(keys(b.feel), wantB);
    ASSERT_EQ(recorder.getEntries().size(), 2u);
    for (const auto &entry : recorder.getEntries())
        EXPECT_NE(entry.text.find("setparmcurve"), std::string::npos) << entry.text;

    std::remove(file.c_str());
    rmdir(dir.c_str());
    for (const std::string &name : added)
        CMD_Manager::get()->unregisterCommand("", name.c_str());
    if (prefs)
        SI_FileBrowserPrefs::stop();
    if (builtIns)
        PI_BuiltIns::stop();
    CE_Dock::stop();
}

namespace
{

// A canvas that counts the redraws it asks for.
class RefreshCountingCanvas : public CE_CurvesFeel
{
public:
    using CE_CurvesFeel::CE_CurvesFeel;
    void refresh(UI_RefreshMode mode, const RE_Rect *area = nullptr) override
    {
        if (mode == 2)
            ++myRedraws;
        CE_CurvesFeel::refresh(mode, area);
    }
    int myRedraws = 0;
};

} // namespace

// The curve colours come from the curve palette and the canvas colours
// from the theme when drawn: a group change of either redraws the canvas,
// one of another group does not.
TEST_F(CECanvasX, CurvePaletteAndThemeChangesRedrawTheCanvas)
{
    ASSERT_TRUE(SI_ColorPaletteCurve::start());
    SI_ColorPaletteCurve *palette = SI_ColorPaletteCurve::get();
    CE_State own(nullptr);
    RefreshCountingCanvas counting(nullptr, &own);
    PREF_Notify other(MSG_Address(7), PREF_Notify::GROUP_CHANGE, "");
    counting.handleMessage(&other);
    EXPECT_EQ(counting.myRedraws, 0);
    PREF_Notify curves(palette->getAddress(), PREF_Notify::GROUP_CHANGE, "");
    counting.handleMessage(&curves);
    EXPECT_EQ(counting.myRedraws, 1);
    LO_AttrCache *theme = LO_AttrCache::get();
    ASSERT_NE(theme, nullptr);
    PREF_Notify colours(theme->getAddress(), PREF_Notify::GROUP_CHANGE, "");
    counting.handleMessage(&colours);
    EXPECT_EQ(counting.myRedraws, 2);
    SI_ColorPaletteCurve::stop();
}
