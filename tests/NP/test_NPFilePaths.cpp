// The file path widgets as the node sees them: the requests a typed or a
// chosen name becomes (name and file manager in one undo step), what an
// image input adds (the format found on disk and the frame range), how an
// image output's name follows its format, and paths kept byte for byte.

#include "COP_TestNodes.h"
#include "NP_FilePath.h"
#include "NP_ImageInFilePath.h"
#include "NP_ImageOutFilePath.h"
#include "NP_ParmMenu.h"
#include "NP_VonkFilePath.h"
#include "NP_WidgetTestSupport.h"
#include "NP_parmMenuChoices.h"
#include "OP_Node.h"
#include "PI_BuiltIns.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "SI_OptionMenuButton.h"
#include "SI_TestSupport.h"
#include "SI_FileBrowser.h"
#include "SI_IB_MetadataModifier.h"
#include "si_FBExt_DynMenuList.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Wraps the file parameters of one test node in their panel widgets and checks the requests that
// go out when a widget's value changes. In the widget tests, build() or a hand-made TEST_ImageIn
// fills the fixture's widget, startRecording() begins the record, type() or announce() delivers
// the change, and words(), texts() or the recorder's entries show what was sent. The fixture holds
// one widget at a time, so a pointer to it is good only until the next one takes its place. The
// parameter names, defaults and menu order declared first are what the later expectations are
// written against.
void
formats(PRM_NameList &items, const MSG_Address *, const char *)
{
    // The order matters: the tests choose by index, 0 for automatic, 1 for tiff and 2 for png.
    items.push_back(PRM_Name("automatic", "Automatic"));
    items.push_back(PRM_Name("tiff", "TIFF"));
    items.push_back(PRM_Name("png", "PNG"));
}

PRM_DeclList
fileParms()
{
    PRM_DeclList parms;
    PRM_DeclList::addFile(&parms, PRM_Name("plain", "Plain"), PRM_DeclDefault("old.txt"),
                          PRM_UI_FILE_PATH);
    PRM_DeclList::addFile(&parms, PRM_Name("project", "Project"), PRM_DeclDefault(""),
                          PRM_UI_PROJECT_FILE);
    PRM_DeclList::addImageInFile(&parms, PRM_Name("in", "Input"), &formats, false,
                                 PRM_DeclDefault("in.tif"), false);
    // The default name is the one the last test sees renamed, from "a.tif" to "a.png", without
    // typing anything.
    PRM_DeclList::addImageOutFile(&parms, PRM_Name("out", "Output"), &formats, false,
                                  PRM_DeclDefault("a.tif"), PRM_DeclDefault(1), false);
    return parms;
}

// An image input whose chosen file has the information the test gives.
class TEST_ImageIn : public NP_ImageInFilePath
{
public:
    using NP_ImageInFilePath::NP_ImageInFilePath;
    // Replaces the base's lookup, so no image has to exist on disk. The object keeps ownership,
    // and the result is null until a test fills info, which is how the case without information is
    // made.
    PI_Metadata *fileMetadata() override { return info.get(); }
    std::unique_ptr<PI_Metadata> info;
};

// Owns the widget under test and the plug-in set-up around it. The plug-in manager may already be
// running when a test begins; myStartedPlugins records whether this fixture started it, so that
// TearDown stops only what SetUp began.
class NPFilePaths : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        // A fatal assertion in the base's SetUp returns from that function only, so without this
        // check the set-up would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        if (!PI_PluginMgr::get())
        {
            ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                                PI_PluginMgr::IMAGEREADER,
                                            PI_PluginMgr::FileList()));
            myStartedPlugins = true;
        }
        ASSERT_TRUE(PI_BuiltIns::start());
        // Output printed while the plug-ins load is kept out of the test log. The result waits in
        // a variable and is asserted after the capture has ended, because a failing ASSERT returns
        // at once and would leave the capture open.
        testing::internal::CaptureStdout();
        const bool loaded = PI_PluginMgr::get()->initialize(
            {VONK_PLUGIN_DIR "/tiff.so", VONK_PLUGIN_DIR "/png.so"});
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        node = makeTestNode(fileParms());
        ASSERT_NE(node, nullptr);
    }
    void TearDown() override
    {
        // The widget was made for the fixture's node and state, so it goes first. Left to the
        // member's own destructor, it would outlive the base's TearDown.
        widget.reset();
        PI_BuiltIns::stop();
        if (myStartedPlugins)
        {
            testing::internal::CaptureStdout();
            PI_PluginMgr::stop();
            testing::internal::GetCapturedStdout();
        }
        NP_WidgetFixture::TearDown();
    }
    // Puts the named parameter's widget in the fixture and returns it as a T, or null if it is of
    // another class, in which case no feels are created. The fixture keeps ownership, and the
    // widget built before is destroyed.
    template <class T> T *build(const char *name)
    {
        widget = widgetOf(node, name);
        auto *as = dynamic_cast<T *>(widget.get());
        if (as)
            as->createFeels(0, nullptr, false, false);
        return as;
    }
    // The user types a name into the field (or the browser writes it).
    static void type(NP_FilePath *path, const char *name)
    {
        // The value must hold the new name before the change is announced, since the announcement
        // is what makes the widget act on it.
        path->getFileNameValue()->setString(name);
        announce(path->getFileNameValue(), nullptr, UI_VALUE_CHANGED);
    }
    std::string text(const char *member)
    {
        UT_CharString out;
        auto *parm = dynamic_cast<PRM_Parm *>(node->findParm(member));
        if (parm)
            parm->getString(out);
        return out.buffer() ? out.buffer() : "";
    }

    OP_Node *node = nullptr;
    std::unique_ptr<NP_Base> widget;
    bool myStartedPlugins = false;
};

TEST_F(NPFilePaths, ATypedNameIsOneUndoStepWithItsFileManager)
{
    struct Row
    {
        const char *parm;
        const char *className;
        const char *name;
    };
    const Row rows[] = {
        {"plain", "NP_FilePath", "/tmp/shot.$F4.tif"},
        {"project", "NP_VonkFilePath", "scene.vonk"},
        // Bytes past 0x7f arrive as they were typed.
        {"plain", "NP_FilePath", "/tmp/\xc3\xbcnic\xc3\xb6" "de/\xe6\x97\xa5\xe6\x9c\xac.tif"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        auto *path = build<NP_FilePath>(row.parm);
        ASSERT_TRUE(path && path->getTopFeel());
        // The cast in build() also accepts derived classes, so the class name is what tells the
        // project file's widget from the plain one.
        EXPECT_STREQ(path->getClassName(), row.className);
        // Recording starts after the widget is built, so only what the typed name causes is
        // counted.
        startRecording();
        type(path, row.name);
        // Fatal on purpose: the checks below index the entries, with the name at 1 and the file
        // manager at 2.
        ASSERT_EQ(words(), (std::vector<std::string>{"beginbloc", "setparm", "setparm",
                                                     "endbloc"}))
            << texts();
        const auto &entries = myRecorder.getEntries();
        EXPECT_EQ(entries[1].blocDepth, 1);
        EXPECT_NE(entries[1].text.find(std::string("{string \"") + row.name + "\"}"),
                  std::string::npos)
            << entries[1].text;
        EXPECT_NE(entries[2].text.find("{string \"filemanager\"}"), std::string::npos)
            << entries[2].text;
        stopRecording();
    }
    // The file manager's member answers for the widget.
    auto *path = build<NP_FilePath>("plain");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->findWidget(node->findParm("plain.file_mgr")->getId()), path);
    EXPECT_EQ(path->findWidget(node->findParm("plain.file_id")->getId()), path);
    // A widget must answer for its own members only; the same member name under another parameter
    // gives null.
    EXPECT_EQ(path->findWidget(node->findParm("project.file_id")->getId()), nullptr);
    // The stored name is shown; showing it sends nothing.
    startRecording();
    auto *stored = dynamic_cast<PRM_Parm *>(node->findParm("plain.file_id"));
    ASSERT_TRUE(stored->setString("elsewhere.txt", false, false));
    path->update(nullptr);
    // Pending events run before the checks, so a request caused by them would be counted too.
    SIdispatch();
    EXPECT_STREQ(path->getFileNameValue()->getString(), "elsewhere.txt");
    EXPECT_TRUE(words().empty()) << texts();
    stopRecording();
}

TEST_F(NPFilePaths, TheBrowseButtonOpensTheBrowserOfItsKind)
{
    struct Row
    {
        const char *parm;
        const char *firstExtension;
    };
    const Row rows[] = {{"plain", "All Files"},
                        {"project", "Vonk Files (*.vonk, *.cvonk)"}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.parm);
        auto *path = build<NP_FilePath>(row.parm);
        ASSERT_NE(path, nullptr);
        // The browser is made on demand: there is none until the button's value is announced.
        EXPECT_EQ(path->getBrowser(), nullptr);
        startRecording();
        path->getBrowseValue()->setInt(1);
        announce(path->getBrowseValue(), nullptr, UI_VALUE_CHANGED);
        SI_FileBrowser *browser = path->getBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isOpen());
        // The browser writes the chosen name into the widget's field.
        EXPECT_EQ(browser->getResultValue(), path->getFileNameValue());
        ASSERT_NE(browser->getExtensionMenu(), nullptr);
        EXPECT_STREQ(browser->getExtensionMenu()->getItemLabel(0), row.firstExtension);
        // Opening it sends nothing.
        EXPECT_TRUE(words().empty()) << texts();
        stopRecording();
        // Closed before the next row's build() replaces the widget whose field the browser writes
        // to.
        browser->setOpen(false);
    }
}

TEST_F(NPFilePaths, AnImageInputAddsTheFormatAndTheFrameRange)
{
    struct Row
    {
        const char *format;  // null: the information names none
        bool range;
        const char *formatSent;
        const char *rangeSent;
    };
    // The second row sends an empty format rather than leaving the request out, and the third,
    // with no frame range, falls back to 1 1 1.
    const Row rows[] = {
        {"tiff", true, "{string \"tiff\"}", "setparmsamplerange 5 25 2"},
        {nullptr, true, "{string \"\"}", "setparmsamplerange 5 25 2"},
        {"png", false, "{string \"png\"}", "setparmsamplerange 1 1 1"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.formatSent);
        // Made by hand because the test needs its own subclass; the fixture's widget takes
        // ownership on the next line.
        auto *in = new TEST_ImageIn(node, node->findParm("in"), state.get());
        widget.reset(in);
        in->initialize();
        ASSERT_NE(in->createFeels(0, nullptr, false, false), nullptr);
        ASSERT_NE(in->getFormatMenu(), nullptr);
        // Filled in before the name is typed, as the format and range are taken from it when the
        // change arrives.
        in->info = std::make_unique<PI_Metadata>();
        if (row.format)
            in->info->setImageFormat(row.format);
        if (row.range)
        {
            in->info->setInt32("IMG_SEQ_STARTFRAME", 5);
            in->info->setInt32("IMG_SEQ_ENDFRAME", 25);
            in->info->setInt32("IMG_SEQ_INCR", 2);
        }
        startRecording();
        type(in, "plate.$F.tif");
        // Two blocs nest here, so entries 2 to 5 sit at depth 2: the name at 2, the format at 4
        // and the range at 5.
        ASSERT_EQ(words(), (std::vector<std::string>{"beginbloc", "beginbloc", "setparm",
                                                     "setparm", "setparm",
                                                     "setparmsamplerange", "endbloc",
                                                     "endbloc"}))
            << texts();
        const auto &entries = myRecorder.getEntries();
        EXPECT_NE(entries[2].text.find("plate.$F.tif"), std::string::npos) << texts();
        EXPECT_NE(entries[4].text.find(row.formatSent), std::string::npos) << texts();
        EXPECT_NE(entries[5].text.find(row.rangeSent), std::string::npos) << texts();
        // Posted, as everything inside the bloc is, so it arrives inside it.
        EXPECT_EQ(entries[5].kind, COPUI_RequestRecorder::POST);
        EXPECT_EQ(entries[5].blocDepth, 2);
        stopRecording();
    }
    // Without information only the name and the file manager go.
    auto *in = new TEST_ImageIn(node, node->findParm("in"), state.get());
    widget.reset(in);
    in->createFeels(0, nullptr, false, false);
    startRecording();
    type(in, "other.tif");
    EXPECT_EQ(words(),
              (std::vector<std::string>{"beginbloc", "setparm", "setparm", "endbloc"}))
        << texts();
    stopRecording();
}

TEST_F(NPFilePaths, TheInputFormatForcesTheBrowsersFormat)
{
    auto *in = build<NP_ImageInFilePath>("in");
    ASSERT_TRUE(in && in->getFormatMenu());
    NP_parmMenuChoices *choices = in->getFormatMenu()->getChoices();
    // Confirms the menu order that the row numbers below depend on.
    ASSERT_STREQ(choices->getToken(2), "png");
    struct Row
    {
        int choice;
        const char *forced;
    };
    // One widget goes through all four rows, and each forced format is followed by choice 0. Going
    // png, empty, tiff, empty shows that automatic clears what the choice before it had set.
    for (const Row &row : {Row{2, "png"}, Row{0, ""}, Row{1, "tiff"}, Row{0, ""}})
    {
        startRecording();
        choices->setInt(row.choice);
        announce(choices, in->getFormatMenu()->getButton(), UI_VALUE_CHANGED);
        EXPECT_STREQ(in->getModifier()->getFormatName(), row.forced) << row.choice;
        // The menu sends the format; the file is committed again in its
        // own step ("format change").
        std::vector<std::string> w = words();
        EXPECT_NE(std::find(w.begin(), w.end(), "beginbloc"), w.end()) << texts();
        // The format goes out as its menu index, not its token: choosing png sends {int 2}.
        EXPECT_NE(texts().find("{int " + std::to_string(row.choice) + "}"), std::string::npos)
            << texts();
        stopRecording();
    }
}

TEST_F(NPFilePaths, AnOutputNameFollowsItsFormat)
{
    struct Row
    {
        const char *name;
        const char *format;
        const char *result;  // null: nothing changes
    };
    // In the third row the dot in "dir.v2" belongs to the directory and is left alone; only the
    // end of the file name counts as an extension.
    const Row rows[] = {
        {"a.tif", "png", "a.png"},
        {"a", "png", "a.png"},
        {"dir.v2/a.tif", "tiff", "dir.v2/a.tif"},
        {"shot.$F4.tif", "png", "shot.$F4.png"},  // the variable stays
        {"notes.txt", "png", "notes.txt.png"},    // not an image extension: added
        {"a.tif", "automatic", nullptr},          // no such format
        {"", "png", nullptr},
    };
    for (const Row &row : rows)
    {
        std::string out;
        // True means that a name was produced, not that it differs: "dir.v2/a.tif" with tiff gives
        // the same text back and still counts as changed.
        const bool changed =
            NP_ImageOutFilePath::nameForFormat(row.name, "filemanager", row.format, out);
        EXPECT_EQ(changed, row.result != nullptr) << row.name << " " << row.format;
        // When nothing is produced, only the return value is checked and the content of out is
        // left open.
        if (row.result)
        {
            EXPECT_EQ(out, row.result) << row.name;
        }
    }
    // Choosing PNG in the menu sends the format, then the renamed file.
    auto *out = build<NP_ImageOutFilePath>("out");
    ASSERT_TRUE(out && out->getFormatMenu());
    // Unlike the file manager's member, which the path widget answers for itself, the format
    // belongs to the menu widget.
    EXPECT_EQ(out->findWidget(node->findParm("out.format")->getId()), out->getFormatMenu());
    startRecording();
    NP_parmMenuChoices *choices = out->getFormatMenu()->getChoices();
    choices->setInt(2);
    announce(choices, out->getFormatMenu()->getButton(), UI_VALUE_CHANGED);
    // Exactly two requests and no bloc around them, unlike a typed name, which is wrapped in one.
    EXPECT_EQ(words(), (std::vector<std::string>{"setparm", "setparm"})) << texts();
    EXPECT_NE(texts().find("{int 2}"), std::string::npos) << texts();
    EXPECT_NE(texts().find("{string \"a.png\"}"), std::string::npos) << texts();
    stopRecording();
}

} // namespace
