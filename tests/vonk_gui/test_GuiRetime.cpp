// "Re-time Footage..." in the running shell: the main window's one
// retiming dialog with its own retime node, the ".retime" settings file it
// saves and loads (and the batch retimer reads), the checks of a retime
// with all their messages in one error dialog, the runs on the
// executioner one request at a time, and "Retime Status".

#include "VGShellFixture.h"

#include "CAP_RetimeFrameMap.h"
#include "CAP_RetimingDialog.h"
#include "CAP_RetimingStatus.h"
#include "CE_State.h"
#include "CIV_FakeExec.h"
#include "COPUI_Action.h"
#include "COP_Retime.h"
#include "EXEC_ErrorNotify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "FC_Curve.h"
#include "FM_Analysis.h"
#include "FM_Interp.h"
#include "IM_Dissolve.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "MSG_Timer.h"
#include "NP_State.h"
#include "PRM_Parm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowser.h"
#include "UI_Action.h"
#include "UT_CharString.h"
#include "cap_RetimeExtList.h"
#include "si_ErrorDialogWindow.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace
{
// A three-frame source sequence written by the project's own render.
std::string
theProject(const std::string &dir)
{
    return "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  size.width: 8;\n  size.height: 6;\n}\n"
           "seq = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"" +
           dir + "/seq.$F4.tif\";\n  range.begin: 1;\n  range.end: 3;\n}\n";
}

std::string
errorText()
{
    si_ErrorDialogWindow *shown = SI_ErrorDialogMgr::get()->getDialog();
    return shown && shown->isOpen() && shown->getMessageText() ? shown->getMessageText() : "";
}

void
closeError()
{
    if (si_ErrorDialogWindow *shown = SI_ErrorDialogMgr::get()->getDialog())
    {
        UI_Action ok(shown->getAddress(), UI_Action::CONFIRM_YES);
        SI_ErrorDialogMgr::get()->handleMessage(&ok);
    }
}

std::string
parmText(OP_Node *node, const char *name)
{
    PRM_Parm *parm = node ? node->getParm(name) : nullptr;
    UT_CharString text;
    if (!parm || !parm->getString(text))
        return "<none>";
    return text.buffer() ? text.buffer() : "";
}

float
parmFloat(OP_Node *node, const char *name)
{
    PRM_Parm *parm = node ? node->getParm(name) : nullptr;
    float value = -999.0f;
    if (parm)
        parm->getFloat(value, UT_Frame(1.0f));
    return value;
}

void
press(UI_Object *to, int button)
{
    UI_Action action(to->getAddress(), button);
    delete to->handleMessage(&action);
}
} // namespace

// The extension list of the settings browser.
TEST(GuiRetimeFiles, ExtensionList)
{
    cap_RetimeExtList list;
    EXPECT_EQ(list.getNumExtensions(), 2);
    EXPECT_STREQ(list.getLabel(0), "Vonk Retiming Settings (*.retime)");
    EXPECT_STREQ(list.getLabel(1), "All Files");
    EXPECT_EQ(list.getLabel(2), nullptr);
    EXPECT_STREQ(list.getExtensionPatterns(0), "*.retime");
    EXPECT_EQ(list.getExtensionPatterns(1), nullptr);
    const struct
    {
        int entry;
        const char *name, *extension;
        bool accepted;
    } cases[] = {
        {0, "a.retime", "retime", true},   {0, "B.RETIME", "RETIME", true},
        {0, "c.Retime", "Retime", true},   {0, "d.retime.txt", "txt", false},
        {0, "retime", nullptr, false},     {1, "d.retime.txt", "txt", true},
        {1, "noext", nullptr, true},       {2, "a.retime", "retime", false},
        {-1, "a.retime", "retime", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.accepts(c.entry, c.name, c.extension), c.accepted)
            << c.entry << " " << c.name;
}

// Frame averaging mixes the frames around the source frame by its
// fraction; frame rounding reads the nearest frame, halves up.
TEST(GuiRetimeFiles, AveragingAndRounding)
{
    const struct
    {
        float source;
        int below, above;
        float mix;
        int rounded;
    } cases[] = {
        {12.25f, 12, 13, 0.25f, 12}, {12.5f, 12, 13, 0.5f, 13}, {12.49f, 12, 13, 0.49f, 12},
        {12.0f, 12, 12, 0.0f, 12},   {-0.5f, -1, 0, 0.5f, 0},
    };
    for (const auto &c : cases)
    {
        int below = 0, above = 0;
        float mix = 0.0f;
        CAP_RetimeFrameMap::averagingFrames(c.source, below, above, mix);
        EXPECT_EQ(below, c.below) << c.source;
        EXPECT_EQ(above, c.above) << c.source;
        EXPECT_NEAR(mix, c.mix, 1e-5) << c.source;
        EXPECT_EQ(CAP_RetimeFrameMap::roundingFrame(c.source), c.rounded) << c.source;
    }
}

// Durations of the progress window; a negative estimate or one that is no
// number reads 0.0 seconds.
TEST(GuiRetimeFiles, DurationTexts)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {59.96, "60.0 secs"}, {61, "01:01"}, {3600, "60:00"}, {12.34, "12.3 secs"},
        {3725, "1 hours 2 mins"}, {-3.5, "0.0 secs"}, {0, "0.0 secs"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0 secs"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CAP_RetimingStatus::durationText(c.seconds), c.text) << c.seconds;
}

class GuiRetime : public VGShellFixture
{
protected:
    void SetUp() override
    {
        VGShellFixture::SetUp();
        startProgram(theProject(myDir));
        ASSERT_TRUE(renderProject({"/seq.0003.tif"}));
        myFake = std::make_unique<CIV_FakeExec>();
    }

    void TearDown() override
    {
        closeError();
        myFake.reset();
        VGShellFixture::TearDown();
    }

    CAP_RetimingDialog *request()
    {
        CAP_Dock *dock = mainDock();
        if (!dock)
            return nullptr;
        COPUI_Action action(dock->getAddress(), COPUI_Action::RETIME_FOOTAGE);
        delete dock->handleMessage(&action);
        dispatch();
        return CAP_RetimingDialog::findFor(dock->getAddress());
    }

    // Reads the statements into the dialog's node as a settings file.
    void settings(CAP_RetimingDialog *dialog, const std::string &statements)
    {
        writeFile(myDir + "/s.retime", statements);
        ASSERT_TRUE(dialog->load((myDir + "/s.retime").c_str()));
    }

    // Source and target of the test's sequence, frame rounding.
    std::string sourceAndTarget() const
    {
        return "input.path.file_id: \"" + myDir + "/seq.$F4.tif\";\n"
               "output.path.file_id: \"" + myDir + "/out.$F4.tif\";\n"
               "operation: frame_rounding;\n";
    }

    // Motion vectors over the three frames, output frames 1 to 3.
    void flowmoticSettings(CAP_RetimingDialog *dialog)
    {
        settings(dialog, sourceAndTarget() + "operation: flowmotic;\nanalysis.vector.file_id: \"" +
                             myDir + "/v.$F4.dat\";\nretime: constant 1@1 linear 3@3 constant;\n");
        setRange(dialog, 1, 3);
    }

    static void setRange(CAP_RetimingDialog *dialog, int start, int end)
    {
        dialog->getStartValue().setInt(start);
        dialog->getEndValue().setInt(end);
    }

    std::unique_ptr<CIV_FakeExec> myFake;
};

// One dialog per window, kept between requests; its own node named after
// the project; Start and End follow the project's range on every opening.
TEST_F(GuiRetime, OneDialogPerWindow)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_STREQ(dialog->getTitle(), "Retime Input");
    const struct
    {
        int bit;
        const char *label;
    } buttons[] = {{SI_DialogWindow::YES, "Save"},    {SI_DialogWindow::APPLY, "Load"},
                   {SI_DialogWindow::NO, "Retime"},   {SI_DialogWindow::CANCEL, "Close"},
                   {SI_DialogWindow::OK, "UNKNOWN"}};
    for (const auto &b : buttons)
    {
        EXPECT_STREQ(dialog->getButtonLabel(b.bit), b.label);
        EXPECT_EQ(dialog->hasButton(b.bit), b.bit != SI_DialogWindow::OK) << b.label;
    }
    EXPECT_GE(dialog->getRequestedWidth(), 950);
    EXPECT_GE(dialog->getRequestedHeight(), 400);
    ASSERT_NE(dialog->getNode(), nullptr);
    EXPECT_EQ(dialog->getNode()->getParent(), nullptr);
    EXPECT_STREQ(dialog->getNode()->getName().buffer(), project()->getName().buffer());
    EXPECT_EQ(dialog->getStartValue().getInt(), 1);
    EXPECT_EQ(dialog->getEndValue().getInt(), 100);
    // Panel, split, curve, split, key list, left to right: the panel is
    // as wide as it needs and nothing runs under the curve.
    auto *contents = dynamic_cast<UI_Container *>(dialog->getChild(0));
    ASSERT_NE(contents, nullptr);
    ASSERT_EQ(contents->getNumChildren(), 5);
    int panelWidth = 0, panelHeight = 0;
    contents->getChild(0)->getNaturalSize(panelWidth, panelHeight);
    EXPECT_GE(contents->getChild(0)->getPlacedWidth(), panelWidth);
    for (int i = 1; i < 5; ++i)
        EXPECT_GE(contents->getChild(i)->getRequestedX(),
                  contents->getChild(i - 1)->getRequestedX() +
                      contents->getChild(i - 1)->getPlacedWidth())
            << i;
    // The retiming curve is the curve editor's one curve.
    EXPECT_EQ(dialog->getCurveState()->getCurves().size(), 1u);
    EXPECT_EQ(dialog->getPanelState()->getNode(), dialog->getNode());

    press(dialog, UI_Action::CONFIRM_CANCEL);
    dispatch();
    EXPECT_FALSE(dialog->isOpen());
    project()->setSampleRange(UT_FrameRange(UT_Frame(5.0f), 16.0f));
    EXPECT_EQ(request(), dialog);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getStartValue().getInt(), 5);
    EXPECT_EQ(dialog->getEndValue().getInt(), 20);

    // Save and Load open the one browser on the save and the load path.
    press(dialog, UI_Action::CONFIRM_YES);
    dispatch();
    EXPECT_TRUE(dialog->getFileBrowser()->isOpen());
    EXPECT_EQ(dialog->getFileBrowser()->getResultValue(), &dialog->getSavePath());
    press(dialog, UI_Action::CONFIRM_APPLY);
    dispatch();
    EXPECT_EQ(dialog->getFileBrowser()->getResultValue(), &dialog->getLoadPath());
    EXPECT_STREQ(dialog->getFileBrowser()->getTitle(), "Choose A File...");
}

// Every check that fails shows its message, all in one error dialog, and
// submits nothing: no request, no "Retime Status".
// The untouched retime curve is the identity over the output range, in
// frames, and follows Start and End; a curve read from a settings file
// stays as it was read.
TEST_F(GuiRetime, UntouchedCurveFollowsTheOutputRange)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    // The (first, last) keys of the node's curve, (frame, value) each.
    auto keys = [&] {
        std::vector<float> out;
        PRM_Parm *parm = dialog->getNode() ? dialog->getNode()->getRetimeParm() : nullptr;
        const FC_Curve *curve = parm ? parm->getCurve() : nullptr;
        if (!curve || curve->getNumKeys() < 2)
            return out;
        for (unsigned i : {0u, curve->getNumKeys() - 1})
        {
            out.push_back(float(curve->getKey(i).getTime()));
            out.push_back(curve->getKey(i).getValue().getFloat());
        }
        return out;
    };
    EXPECT_EQ(keys(), (std::vector<float>{1, 1, 100, 100}));
    dialog->getEndValue().setInt(50);
    dialog->getEndValue().changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(keys(), (std::vector<float>{1, 1, 50, 50}));

    settings(dialog, "retime: constant 1@1 linear 3@3 constant;\n");
    dialog->getEndValue().setInt(80);
    dialog->getEndValue().changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_EQ(keys(), (std::vector<float>{1, 1, 3, 3}));
}

TEST_F(GuiRetime, ChecksSubmitNothing)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    const std::string both = sourceAndTarget();
    const std::string source = "input.path.file_id: \"" + myDir + "/seq.$F4.tif\";\n";
    const std::string target = "output.path.file_id: \"" + myDir + "/out.$F4.tif\";\n";
    const std::string noTarget = "output.path.file_id: \"\";\n";
    const struct
    {
        std::string statements;
        int start, end;
        std::string shown;
    } cases[] = {
        {noTarget, 1, 3,
         "Couldn't get retiming parameter(s)\nNo source files provided\n"
         "No target files provided"},
        {target, 1, 3, "Couldn't get retiming parameter(s)\nNo source files provided"},
        {source + noTarget, 1, 3, "No target files provided"},
        {both, 2, 2, "Requested frame range is invalid"},
        {both, 3, 1, "Requested frame range is invalid"},
        {both + "operation: 7;\n", 1, 3, "Unknown interpolation type"},
        {noTarget + "operation: 7;\n", 1, 3,
         "Couldn't get retiming parameter(s)\nNo source files provided\n"
         "No target files provided"},
        {both + "retime: constant 10@10 linear 50@50 constant;\n", 1, 100,
         "Output frame 1 is out of range of the defined curve"},
        {both + "retime: constant 1@1 linear 5@3 constant;\n", 1, 3,
         "Output frame 3 is out of range for given source images ( 1 to 5 )"},
        // A decreasing curve: the frames it reads are 4 down to 1.
        {both + "retime: constant 4@1 linear 1@3 constant;\n", 1, 3,
         "Output frame 1 is out of range for given source images ( 4 to 4 )"},
        {"input.path.file_id: \"" + myDir + "/seq.$F4.tif\";\noutput.path.file_id: \"" +
             myDir + "/nowhere/out.$F4.tif\";\n",
         1, 3, "Output directory '" + myDir + "/nowhere' does not exist"},
        {source + target + "retime: constant 1@1 linear 3@3 constant;\n"
                           "analysis.vector.file_id: \"\";\n",
         1, 3, "Need to specify vector location"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.statements + " " + std::to_string(c.start) + "-" + std::to_string(c.end));
        closeError();
        dispatch();
        settings(dialog, c.statements);
        setRange(dialog, c.start, c.end);
        press(dialog, UI_Action::CONFIRM_NO);
        dispatch();
        EXPECT_EQ(errorText(), c.shown);
        EXPECT_TRUE(myFake->requests.empty());
        EXPECT_EQ(dialog->getStatus(), nullptr);
        EXPECT_FALSE(dialog->isRunning());
        if (dialog->isRunning())
            myFake->answer(*dialog, EXEC_Notify::USERABORT);
    }
}

// A curve that runs backwards is checked and analysed over the frames it
// really reads, least to greatest.
TEST_F(GuiRetime, DecreasingCurveReadsItsWholeRange)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    const struct
    {
        const char *curve;
        int first, last;
    } cases[] = {
        {"constant 3@1 linear 1@3 constant", 1, 3},
        {"constant 1.5@1 linear 2.5@2 linear 1@3 constant", 1, 3},
        {"constant 1@1 linear 3@3 constant", 1, 3},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.curve);
        settings(dialog, sourceAndTarget() + "operation: flowmotic;\nretime: " + c.curve + ";\n");
        setRange(dialog, 1, 3);
        myFake->requests.clear();
        ASSERT_TRUE(dialog->startRetime()) << errorText();
        EXPECT_EQ(dialog->getFrameMap().getFirstSource(), c.first);
        EXPECT_EQ(dialog->getFrameMap().getLastSource(), c.last);
        ASSERT_EQ(dialog->getFrameMap().getPairs().size(), 3u);
        EXPECT_EQ(dialog->getFrameMap().getPairs()[2].first, 3);
        ASSERT_EQ(myFake->requests.size(), 1u);
        // Cancelled before the next step.
        myFake->answer(*dialog, EXEC_Notify::USERABORT);
        EXPECT_FALSE(dialog->isRunning());
        EXPECT_EQ(dialog->getStatus(), nullptr);
    }
}

// Saving writes the node's settings through the node's save; loading
// resets every parameter the file does not name; a round trip keeps every
// value; the batch retimer runs a saved file.
TEST_F(GuiRetime, SettingsFile)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    COP_Retime *node = dialog->getNode();
    settings(dialog, sourceAndTarget() +
                         "analysis.smoothness: 1.5;\nanalysis.breaking: hard;\n"
                         "interpolation.aperture_out: 90;\n"
                         "retime: constant 1@1 linear 3@3 constant;\n");
    EXPECT_FLOAT_EQ(parmFloat(node, "analysis.smoothness"), 1.5f);

    // Saved through the save path as the browser fills it.
    const std::string path = myDir + "/kept.retime";
    dialog->getSavePath().setString(path.c_str());
    dialog->getSavePath().changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    const std::string saved = readFile(path);
    EXPECT_EQ(saved.find("version 2.2 \"01-May-2002\";") != std::string::npos, true) << saved;
    EXPECT_NE(saved.find("operation: frame_rounding;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("breaking: hard"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("retiming1"), std::string::npos);
    // The node's own name and a node or window section are no part of it.
    EXPECT_EQ(saved.find(project()->getName().buffer()), std::string::npos) << saved;
    EXPECT_EQ(saved.find("%%"), std::string::npos) << saved;

    const char *const names[] = {"input.path.file_id",     "output.path.file_id",
                                 "output.path.format",     "operation",
                                 "analysis.breaking",      "analysis.smoothness",
                                 "analysis.vector.file_id", "interpolation.aperture_out",
                                 "retime"};
    std::vector<std::string> before;
    for (const char *name : names)
        before.push_back(parmText(node, name));

    // Unnamed parameters take their defaults.
    settings(dialog, "operation: frame_averaging;\n");
    EXPECT_EQ(parmText(node, "operation"), "frame_averaging");
    EXPECT_FLOAT_EQ(parmFloat(node, "analysis.smoothness"), 0.0f);
    EXPECT_EQ(parmText(node, "input.path.file_id"), "");
    EXPECT_FLOAT_EQ(parmFloat(node, "interpolation.aperture_out"), 0.0f);

    // Loaded through the load path: every value comes back.
    dialog->getLoadPath().setString(path.c_str());
    dialog->getLoadPath().changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(parmText(node, names[i]), before[i]) << names[i];
    EXPECT_EQ(errorText(), "");

    // A missing file does nothing and says nothing.
    EXPECT_FALSE(dialog->load((myDir + "/missing.retime").c_str()));
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(parmText(node, "operation"), "frame_rounding");

    // A file with a bad statement shows the error; what was read before
    // it stays set.
    writeFile(myDir + "/bad.retime", "analysis.smoothness: 2;\nno_such_parm: 3;\n");
    EXPECT_TRUE(dialog->load((myDir + "/bad.retime").c_str()));
    EXPECT_NE(errorText().find("no_such_parm"), std::string::npos) << errorText();
    EXPECT_FLOAT_EQ(parmFloat(node, "analysis.smoothness"), 2.0f);
    closeError();
    dispatch();

    // A save that cannot be written leaves the old file and says so.
    ASSERT_TRUE(dialog->load(path.c_str()));
    const std::string blocked = myDir + "/nowhere/x.retime";
    dialog->save(blocked.c_str());
    EXPECT_NE(errorText().find(blocked), std::string::npos) << errorText();
    closeError();
    dispatch();

    // The batch retimer takes the saved file as it stands.
    const std::string command = std::string(VONK_BINARY_DIR) +
                                "/gbin/bin/vonk_retime --start 1 --end 3 '" + path + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(printed.find("failed because"), std::string::npos) << printed;
    EXPECT_EQ(status, 0) << printed;
    struct stat info;
    EXPECT_EQ(stat((myDir + "/out.0003.tif").c_str(), &info), 0) << printed;
}

// Frame rounding: an empty request starts the run (it is answered as an
// error, having no steps), then one request per output frame, a reader and
// a writer, the next only after the one before was answered; the frames
// are written and the progress window goes at the end.
TEST_F(GuiRetime, FrameRoundingRun)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    settings(dialog, sourceAndTarget() + "retime: constant 1@1 linear 3@3 constant;\n");
    setRange(dialog, 1, 3);
    myFake->run = true;
    testing::internal::CaptureStdout();
    press(dialog, UI_Action::CONFIRM_NO);
    dispatch();
    ASSERT_EQ(myFake->requests.size(), 1u) << errorText();
    EXPECT_EQ(myFake->requests[0].list->getNumSteps(), 0);
    EXPECT_EQ(myFake->requests[0].priority, 10);
    EXPECT_EQ(myFake->requests[0].requester, dialog->getAddress());
    ASSERT_NE(dialog->getStatus(), nullptr);
    EXPECT_TRUE(dialog->getStatus()->isOpen());
    EXPECT_STREQ(dialog->getStatus()->getTitle(), "Retime Status");
    myFake->answer(*dialog, EXEC_Notify::ERROR);
    for (int frame = 1; frame <= 3; ++frame)
    {
        SCOPED_TRACE(frame);
        ASSERT_EQ(myFake->requests.size(), size_t(frame + 1));
        const EXEC_ProcessList &list = *myFake->requests.back().list;
        ASSERT_EQ(list.getNumSteps(), 2);
        EXPECT_NE(dynamic_cast<IM_Read *>(list.getStep(0)->getOp()), nullptr);
        EXPECT_NE(dynamic_cast<IM_Write *>(list.getStep(1)->getOp()), nullptr);
        ASSERT_NE(dialog->getStatus(), nullptr);
        EXPECT_EQ(dialog->getStatus()->getRowText(CAP_RetimingStatus::PHASE), "Phase: Retime");
        EXPECT_EQ(dialog->getStatus()->getRowText(CAP_RetimingStatus::RENDERING),
                  "Rendering Output: frame " + std::to_string(frame) + " of 3 ( 1 to 3 )");
        myFake->answer(*dialog, EXEC_Notify::ALLDONE);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(myFake->requests.size(), 4u);
    EXPECT_EQ(dialog->getStatus(), nullptr);
    EXPECT_FALSE(dialog->isRunning());
    struct stat info;
    for (const char *name : {"/out.0001.tif", "/out.0002.tif", "/out.0003.tif"})
        EXPECT_EQ(stat((myDir + name).c_str(), &info), 0) << name;
    EXPECT_EQ(errorText(), "");
}

// Frame averaging mixes the frames around each source frame by its
// fraction: two readers, their mix and the writer.
TEST_F(GuiRetime, FrameAveragingMixes)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    settings(dialog, sourceAndTarget() +
                         "operation: frame_averaging;\n"
                         "retime: constant 1@1 linear 2@3 constant;\n");
    setRange(dialog, 1, 3);
    ASSERT_TRUE(dialog->startRetime()) << errorText();
    myFake->answer(*dialog, EXEC_Notify::ERROR);
    const float mixes[] = {0.0f, 0.5f, 0.0f};
    for (int frame = 1; frame <= 3; ++frame)
    {
        SCOPED_TRACE(frame);
        ASSERT_EQ(myFake->requests.size(), size_t(frame + 1));
        const EXEC_ProcessList &list = *myFake->requests.back().list;
        ASSERT_EQ(list.getNumSteps(), 4);
        auto *mix = dynamic_cast<IM_Dissolve *>(list.getStep(2)->getOp());
        ASSERT_NE(mix, nullptr);
        EXPECT_FLOAT_EQ(mix->getMix(), mixes[frame - 1]);
        EXPECT_NE(dynamic_cast<IM_Write *>(list.getStep(3)->getOp()), nullptr);
        myFake->answer(*dialog, EXEC_Notify::ALLDONE);
    }
    EXPECT_EQ(myFake->requests.size(), 4u);
    EXPECT_FALSE(dialog->isRunning());
}

// Motion vectors: the analysis of each source frame, then the
// interpolation from the first source frame again, one request at a time;
// the progress window shows the phase and the source frame.
TEST_F(GuiRetime, FlowmoticPhases)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    flowmoticSettings(dialog);
    ASSERT_TRUE(dialog->startRetime()) << errorText();
    const struct
    {
        bool analysis;
        const char *phase, *rendering;
    } steps[] = {
        {true, "Phase: Analysis", "Analyzing Source Vectors: 1 of 3 ( 1 to 3 )"},
        {true, "Phase: Analysis", "Analyzing Source Vectors: 2 of 3 ( 1 to 3 )"},
        {false, "Phase: Retime", "Rendering Output: source 1 of 3 ( 1 to 3 )"},
        {false, "Phase: Retime", "Rendering Output: source 2 of 3 ( 1 to 3 )"},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(myFake->requests.size(), i + 1);
        const EXEC_ProcessList &list = *myFake->requests.back().list;
        ASSERT_EQ(list.getNumSteps(), 1);
        IM_Op *op = list.getStep(0)->getOp();
        EXPECT_EQ(dynamic_cast<FM_Analysis *>(op) != nullptr, steps[i].analysis);
        EXPECT_EQ(dynamic_cast<FM_Interp *>(op) != nullptr, !steps[i].analysis);
        ASSERT_NE(dialog->getStatus(), nullptr);
        EXPECT_EQ(dialog->getStatus()->getRowText(CAP_RetimingStatus::PHASE), steps[i].phase);
        EXPECT_EQ(dialog->getStatus()->getRowText(CAP_RetimingStatus::RENDERING),
                  steps[i].rendering);
        myFake->answer(*dialog, EXEC_Notify::ALLDONE);
    }
    EXPECT_EQ(myFake->requests.size(), 4u);
    EXPECT_EQ(dialog->getStatus(), nullptr);
    EXPECT_FALSE(dialog->isRunning());
}

// An executioner error ends the run and shows its text; Cancel aborts, and
// the user-abort answer closes the progress window.
TEST_F(GuiRetime, ErrorAndCancelEndTheRun)
{
    CAP_RetimingDialog *dialog = request();
    ASSERT_NE(dialog, nullptr);
    flowmoticSettings(dialog);
    ASSERT_TRUE(dialog->startRetime());
    EXEC_ErrorNotify error(EXEC_Notify::ERROR);
    error.setText("Couldn't write vectors");
    error.setRequestNumber(unsigned(myFake->requests.back().number));
    delete dialog->handleMessage(&error);
    dispatch();
    EXPECT_EQ(errorText(), "Couldn't write vectors");
    EXPECT_EQ(dialog->getStatus(), nullptr);
    EXPECT_FALSE(dialog->isRunning());
    closeError();
    dispatch();

    ASSERT_TRUE(dialog->startRetime());
    CAP_RetimingStatus *status = dialog->getStatus();
    ASSERT_NE(status, nullptr);
    press(status, UI_Action::CONFIRM_CANCEL);
    dispatch();
    EXPECT_EQ(status->getRowText(CAP_RetimingStatus::ELAPSED), "Time Elapsed: Cancelling...");
    EXPECT_EQ(status->getPhase(), CAP_RetimingStatus::CANCELLING);
    EXPECT_TRUE(status->isOpen());
    // An answer of another request changes nothing.
    EXEC_Notify stale(EXEC_Notify::USERABORT);
    stale.setRequestNumber(9999);
    delete dialog->handleMessage(&stale);
    EXPECT_EQ(dialog->getStatus(), status);
    myFake->answer(*dialog, EXEC_Notify::USERABORT);
    EXPECT_EQ(dialog->getStatus(), nullptr);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(myFake->requests.size(), 2u);
    EXPECT_EQ(errorText(), "");
}

// "Retime Status" on the test clock: the averages, the estimate, the
// one-second ticks, a negative estimate shown as 0.0, and Cancel freezing
// the labels.
TEST_F(GuiRetime, StatusTicks)
{
    MSG_Timer *timer = MSG_Timer::get();
    ASSERT_NE(timer, nullptr);
    timer->setTestTime(OS_Time(2000, 0));
    auto status = std::make_unique<CAP_RetimingStatus>(mainDock());
    EXPECT_GE(status->getRequestedWidth(), 500);
    EXPECT_GE(status->getRequestedHeight(), 350);
    EXPECT_EQ(status->getRowText(CAP_RetimingStatus::PHASE), "Phase: Analysis");
    EXPECT_EQ(status->getRowText(CAP_RetimingStatus::ELAPSED), "Elapsed Time:");
    // Every label is as wide as the window's text area, so that a longer
    // text later is not cut off at the width of the first one.
    auto *rows = dynamic_cast<UI_Container *>(status->getChild(0));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->getNumChildren(), int(CAP_RetimingStatus::NUM_ROWS));
    for (int r = 0; r < rows->getNumChildren(); ++r)
        EXPECT_GE(rows->getChild(r)->getRequestedWidth(), 480) << r;
    auto tick = [&](int64_t seconds, int micro) {
        timer->setTestTime(OS_Time(seconds, micro));
        timer->processEvents();
        dispatch();
    };
    auto row = [&](int r) { return status->getRowText(r); };

    // The first report of a phase counts no step.
    status->update(CAP_RetimingStatus::RETIME, 0.0f, 1, 1, 100, true);
    EXPECT_EQ(row(CAP_RetimingStatus::PHASE), "Phase: Retime");
    EXPECT_EQ(row(CAP_RetimingStatus::LAST_FRAME), "Last Frame Time: 0.0 secs ( avg 0.0 secs )");
    EXPECT_EQ(row(CAP_RetimingStatus::ESTIMATE), "Estimated Time Remaining: 0.0 secs");
    EXPECT_EQ(row(CAP_RetimingStatus::ELAPSED), "Time Elapsed:");
    tick(2001, 500000);
    EXPECT_EQ(row(CAP_RetimingStatus::ELAPSED), "Time Elapsed: 1.5 secs");
    EXPECT_EQ(row(CAP_RetimingStatus::ESTIMATE), "Estimated Time Remaining: 0.0 secs");

    const struct
    {
        float step;
        int current;
        const char *lastFrame, *rendering, *estimate;
    } reports[] = {
        {2.0f, 15, "Last Frame Time: 2.0 secs ( avg 2.0 secs )",
         "Rendering Output: frame 15 of 100 ( 1 to 100 )", "Estimated Time Remaining: 02:50"},
        {4.0f, 16, "Last Frame Time: 4.0 secs ( avg 3.0 secs )",
         "Rendering Output: frame 16 of 100 ( 1 to 100 )", "Estimated Time Remaining: 04:12"},
    };
    for (const auto &r : reports)
    {
        status->update(CAP_RetimingStatus::RETIME, r.step, r.current, 1, 100, true);
        EXPECT_EQ(row(CAP_RetimingStatus::LAST_FRAME), r.lastFrame);
        EXPECT_EQ(row(CAP_RetimingStatus::RENDERING), r.rendering);
        EXPECT_EQ(row(CAP_RetimingStatus::ESTIMATE), r.estimate);
    }
    // A tick: 2 seconds into the step, 3 seconds a step, 84 steps left.
    tick(2003, 600000);
    EXPECT_EQ(row(CAP_RetimingStatus::ELAPSED), "Time Elapsed: 2.1 secs");
    EXPECT_EQ(row(CAP_RetimingStatus::ESTIMATE), "Estimated Time Remaining: 04:09");
    // A step that takes longer than the estimate left shows 0.0.
    status->update(CAP_RetimingStatus::RETIME, 3.0f, 99, 1, 100, true);
    tick(2010, 0);
    EXPECT_EQ(row(CAP_RetimingStatus::ELAPSED), "Time Elapsed: 6.4 secs");
    EXPECT_EQ(row(CAP_RetimingStatus::ESTIMATE), "Estimated Time Remaining: 0.0 secs");

    // Cancel: the labels stay as they are, whatever ticks come.
    status->update(CAP_RetimingStatus::RETIME, 3.0f, 100, 1, 100, true);
    press(status.get(), UI_Action::CONFIRM_CANCEL);
    dispatch();
    EXPECT_EQ(status->getTimer(), 0);
    std::vector<std::string> frozen;
    for (int r = 0; r < CAP_RetimingStatus::NUM_ROWS; ++r)
        frozen.push_back(row(r));
    EXPECT_EQ(frozen[CAP_RetimingStatus::ELAPSED], "Time Elapsed: Cancelling...");
    tick(2020, 0);
    tick(2030, 0);
    for (int r = 0; r < CAP_RetimingStatus::NUM_ROWS; ++r)
        EXPECT_EQ(row(r), frozen[size_t(r)]) << r;
    // A step that ended before the abort took hold reports again and
    // resumes the ticks.
    status->update(CAP_RetimingStatus::RETIME, 3.0f, 100, 1, 100, true);
    EXPECT_NE(status->getTimer(), 0);
    EXPECT_EQ(status->getPhase(), CAP_RetimingStatus::RETIME);
    status.reset();
    timer->clearTestTime();
}
