// "Import Footage..." in the running shell: the main window's request opens
// its one image browser; "Import" makes an "imagein" node from the chosen
// file as one undo step, says so in the status line, and refuses a choice
// that is no image.

#include "VGShellFixture.h"

#include "CAP_ImportFootage.h"
#include "COPUI_Action.h"
#include "COP_Network.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_Label.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UT_CharString.h"
#include "si_ErrorDialogWindow.h"

#include <set>

namespace
{
// A three-frame sequence and a single image to import, written by the
// project's own render.
std::string
theProject(const std::string &dir)
{
    return "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  size.width: 8;\n  size.height: 6;\n}\n"
           "seq = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"" +
           dir + "/seq.$F4.tif\";\n  range.begin: 1;\n  range.end: 3;\n}\n" +
           "one = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"" + dir +
           "/single.tif\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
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

void
type(UI_Value &value, const char *text)
{
    value.setString(text);
    value.changed(nullptr, UI_VALUE_CHANGED);
}
} // namespace

class GuiImportFootage : public VGShellFixture
{
protected:
    void SetUp() override
    {
        VGShellFixture::SetUp();
        startProgram(theProject(myDir));
        // The footage on disk, made by the project's render.
        ASSERT_TRUE(renderProject({"/seq.0003.tif", "/single.tif"}));
    }

    // The main window's dialog after its request.
    CAP_ImportFootage *request()
    {
        CAP_Dock *dock = mainDock();
        if (!dock)
            return nullptr;
        COPUI_Action action(dock->getAddress(), COPUI_Action::IMPORT_FOOTAGE);
        delete dock->handleMessage(&action);
        dispatch();
        return CAP_ImportFootage::findFor(dock->getAddress());
    }

    // The image input nodes of the top network by name.
    static std::set<std::string> inputs()
    {
        std::set<std::string> names;
        COP_Network *net = project()->getNetwork();
        for (auto it = net->beginChildren(); it != net->endChildren(); ++it)
            if ((*it)->getOperator() && std::string(parmText(*it, "full.file_info.file_id")) != "<none>")
                names.insert((*it)->getName().buffer());
        return names;
    }

    // "Import" as the button sends it; what the import printed.
    static std::string pressImport(CAP_ImportFootage *dialog)
    {
        testing::internal::CaptureStdout();
        UI_Action apply(dialog->getAddress(), UI_Action::CONFIRM_APPLY);
        delete dialog->handleMessage(&apply);
        dispatch();
        return testing::internal::GetCapturedStdout();
    }

    static std::string dialogText()
    {
        si_ErrorDialogWindow *shown = SI_ErrorDialogMgr::get()->getDialog();
        return shown && shown->getMessageText() ? shown->getMessageText() : "";
    }
};

// One dialog per window, kept between requests, titled and labelled as a
// footage import; "Close" hides it.
TEST_F(GuiImportFootage, OneDialogPerWindow)
{
    CAP_ImportFootage *dialog = request();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_STREQ(dialog->getTitle(), "Import Footage...");
    EXPECT_STREQ(dialog->getButtonLabel(SI_DialogWindow::APPLY), "Import");
    EXPECT_STREQ(dialog->getButtonLabel(SI_DialogWindow::CANCEL), "Close");
    EXPECT_STREQ(dialog->getButtonLabel(SI_DialogWindow::OK), "UNKNOWN");
    EXPECT_TRUE(dialog->hasButton(SI_DialogWindow::APPLY));
    EXPECT_TRUE(dialog->hasButton(SI_DialogWindow::CANCEL));
    EXPECT_FALSE(dialog->hasButton(SI_DialogWindow::OK));
    UI_Action close(dialog->getAddress(), UI_Action::CONFIRM_CANCEL);
    delete dialog->handleMessage(&close);
    dispatch();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(request(), dialog);
    EXPECT_TRUE(dialog->isOpen());
}

// Imports from the browser's choice: what is printed, the error dialog and
// status line that say why a choice is refused, the nodes made, their file
// settings and range, and the status line.
TEST_F(GuiImportFootage, ImportsTheChosenFile)
{
    CAP_ImportFootage *dialog = request();
    ASSERT_NE(dialog, nullptr);
    type(dialog->getDirectoryValue(), myDir.c_str());
    dispatch();
    const std::string manager = "file manager = '" + std::string(dialog->getFileManagerName()) + "'\n";
    struct Case
    {
        const char *file;
        // What the import prints: for a choice that is no image, what the
        // browser holds; nothing for an image.
        std::string printed;
        // Why a choice that is no image is refused, as the error dialog and
        // the status line say; empty for an image.
        std::string why;
        int frames;  // of the node made; 0: none is made
    };
    const Case cases[] = {
        // Nothing chosen: the browser's path is the directory.
        {"", manager + "file ID = '" + myDir + "'\nformat empty\n", "no file is picked", 0},
        {"missing.tif", manager + "file ID = '" + myDir + "/missing.tif'\nmeta is null\n",
         "'missing.tif' cannot be read (no such file, or not an image)", 0},
        {"single.tif", "", "", 1},
        {"seq.$F4.tif", "", "", 3},
        {"single.tif", "", "", 1},
    };
    std::set<std::string> before = inputs();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        type(dialog->getFileValue(), c.file);
        dispatch();
        EXPECT_EQ(pressImport(dialog), c.printed);
        std::set<std::string> after = inputs();
        if (c.frames == 0)
        {
            EXPECT_EQ(after, before);
            EXPECT_EQ(dialogText(),
                      "Please select valid image footage before hitting import\n" + c.why);
            EXPECT_EQ(std::string(dialog->getStatusText()), "Not imported: " + c.why);
            si_ErrorDialogWindow *shown = SI_ErrorDialogMgr::get()->getDialog();
            ASSERT_NE(shown, nullptr);
            UI_Action ok(shown->getAddress(), UI_Action::CONFIRM_YES);
            SI_ErrorDialogMgr::get()->handleMessage(&ok);
            dispatch();
            EXPECT_EQ(SI_ErrorDialogMgr::get()->getDialog(), nullptr);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        std::string made;
        for (const std::string &name : after)
            if (!before.count(name))
                made = name;
        OP_Node *node = project()->getNetwork()->findChild(made.c_str());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(parmText(node, "full.file_info.file_id"), myDir + "/" + c.file);
        EXPECT_EQ(parmText(node, "full.file_info.file_mgr"), dialog->getFileManagerName());
        EXPECT_EQ(parmText(node, "full.file_info.disk_format"), "tiff");
        // The node's frames, each a unit wide.
        UT_FrameRange range;
        ASSERT_TRUE(node->getSampleRange(range, 1, 0));
        EXPECT_FLOAT_EQ(float(range.getEnd()) - float(range.getStart()), float(c.frames));
        EXPECT_FLOAT_EQ(float(range.getStart()), 0.5f);
        const std::string status = std::string(c.file) + " imported as node '" + made + "'";
        EXPECT_STREQ(dialog->getStatusText(), status.c_str());
        ASSERT_NE(dialog->getStatusLabel()->getText(), nullptr);
        EXPECT_STREQ(dialog->getStatusLabel()->getText(), status.c_str());
        before = after;
    }
    EXPECT_EQ(inputs().size(), 3u) << "importing one file twice makes two nodes";
}

// One undo takes every setting of an import back; the node, made before
// the settings, is the step before.
TEST_F(GuiImportFootage, OneUndoStep)
{
    CAP_ImportFootage *dialog = request();
    ASSERT_NE(dialog, nullptr);
    type(dialog->getDirectoryValue(), myDir.c_str());
    type(dialog->getFileValue(), "seq.$F4.tif");
    dispatch();
    EXPECT_EQ(pressImport(dialog), "");
    std::string made = dialog->getStatusText();
    made = made.substr(made.find('\'') + 1);
    made = made.substr(0, made.find('\''));
    OP_Node *node = project()->getNetwork()->findChild(made.c_str());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(parmText(node, "full.file_info.disk_format"), "tiff");
    const MSG_Address address = node->getAddress();
    MSG_Undo *undo = MSG_Undo::get();
    UT_CharString name;
    ASSERT_TRUE(undo->getUndoName(name));
    EXPECT_STREQ(name.buffer(), "import footage");
    undo->undo();
    dispatch();
    // The node stays, with its file settings cleared; the step before is
    // its making.
    node = OP_Node::lookup(address);
    ASSERT_NE(node, nullptr);
    UT_CharString before;
    ASSERT_TRUE(undo->getUndoName(before));
    EXPECT_STREQ(before.buffer(), "new node");
    EXPECT_EQ(parmText(node, "full.file_info.file_id"), "");
    EXPECT_NE(parmText(node, "full.file_info.disk_format"), "tiff");
}
