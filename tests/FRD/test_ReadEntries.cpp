// The two reading entries: readSection (start section chosen from the
// readers given, back pointers set only during the read, reports in the
// caller's error list) and importFile (the plug-in layer's hook around an
// importer context over the same readers).

#include "FRD_ImporterContext.h"
#include "FRD_Reader.h"
#include "FRD_Scanner.h"
#include "FRD_TestReaders.h"

#include <gtest/gtest.h>

#include <string>

using frdtest::Log;
using frdtest::NodeLog;
using frdtest::PrefLog;
using frdtest::WindowLog;

namespace
{

struct ReadResult
{
    bool ok = false;
    std::vector<std::string> errors;
};

std::vector<std::string>
messages(const UT_ErrorList &errors)
{
    std::vector<std::string> out;
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        UT_CharString message;
        errors.getError(i)->getMessage(message);
        out.push_back(message.buffer() ? message.buffer() : "");
    }
    return out;
}

ReadResult
read(const std::string &text, FRD_NodeReader *node, FRD_PrefReader *pref,
     FRD_WindowReader *window)
{
    UT_ErrorMgr::start();
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    testing::internal::CaptureStdout();
    ReadResult r;
    r.ok = FRD_Reader::readSection(stream, node, pref, window);
    testing::internal::GetCapturedStdout();
    UT_ErrorMgr::get()->popErrorList();
    r.errors = messages(errors);
    return r;
}

// A preference reader that reports a problem for every entry, as PREF_Reader
// does for a value it cannot set.
class ComplainingPrefs : public PrefLog
{
public:
    using PrefLog::PrefLog;
    void setInt(const char *name, int) override { error(name); }
};

} // namespace

// The same readers see a text differently depending on which are given: the
// first of node, preference and window reader chooses the start section.
TEST(FRDReadSection, FirstReaderGivenChoosesStartSection)
{
    struct Case
    {
        bool node, pref, window;
        const char *text;
        const char *expected;  // the first call logged, or "" for none
    };
    const Case cases[] = {
        {true, true, true, "n = t();", "beginNode n t ()"},
        {true, false, true, "n = t();", "beginNode n t ()"},
        {false, true, true, "a : 1;", "setInt a 1"},
        {false, true, false, "a : 1;", "setInt a 1"},
        {false, false, true, "v = viewer(1, 2, 3, 4);",
         "createView v viewer 1 2 3 4 0"},
        // No reader: no start section, but marked sections parse (for
        // syntax only).
        {false, false, false, "%% Preferences\na : 1;", ""},
    };
    for (const Case &c : cases)
    {
        Log log;
        NodeLog node(log);
        PrefLog pref(log);
        WindowLog window(log);
        const ReadResult r = read(c.text, c.node ? &node : nullptr,
                                  c.pref ? &pref : nullptr,
                                  c.window ? &window : nullptr);
        EXPECT_TRUE(r.ok) << c.text;
        EXPECT_TRUE(r.errors.empty()) << c.text;
        if (*c.expected)
        {
            ASSERT_FALSE(log.empty()) << c.text;
            EXPECT_EQ(log[0], c.expected);
        }
        else
            EXPECT_TRUE(log.empty()) << c.text;
        // The back pointers live only as long as the read.
        EXPECT_EQ(node.getScanner(), nullptr);
        EXPECT_EQ(pref.getScanner(), nullptr);
        EXPECT_EQ(window.getScanner(), nullptr);
    }
}

// A preference file may start with its own marker line (a second, empty
// preference section follows the supplied one); a project read with all
// three readers moves between its sections in any order.
TEST(FRDReadSection, SectionsAfterTheStart)
{
    Log log;
    PrefLog pref(log);
    ReadResult r = read("%% Preferences\na : 1;\n", nullptr, &pref, nullptr);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(log, Log{"setInt a 1"});

    log.clear();
    NodeLog node(log);
    WindowLog window(log);
    r = read("version 2.2 \"01-May-2002\";\nn = t();\n"
             "%% Windows\nv = viewer;\n%% Preferences\ng { b : x; }\n",
             &node, &pref, &window);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(log, (Log{"node checkVersion 2.2 2002-5-1",
                        "window checkVersion 2.2 2002-5-1", "beginNode n t ()",
                        "endNode", "createPlainView v viewer", "endView",
                        "beginGroup g", "setString b x", "endGroup"}));
}

// Reports of readers and grammar land in the caller's list with the line
// and column; bad input is recovered from or ends the read as the grammar
// says (a missing "}", a refused version, nesting too deep), never crashes.
TEST(FRDReadSection, BadInputReported)
{
    struct Case
    {
        const char *text;
        bool ok;
        const char *firstError;  // a part of the first report
        bool window;             // read with a window reader instead
    };
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "g {\n";
    const Case cases[] = {
        {"a : 1; /* never closed", true, "): Unterminated comment", false},
        {"a : \"never closed;\nb : 2;", true, "): parse error", false},
        {"g { a : 1;", false, "): parse error", false},
        {"a : 1; } b : 2;", true, "): parse error", false},
        {deep.c_str(), false, "): parser stack overflow", false},
        {"version 9.0 \"01-May-2002\";\nv = viewer;", false,
         "): version is newer", true},
    };
    for (const Case &c : cases)
    {
        Log log;
        PrefLog pref(log);
        WindowLog window(log);
        const ReadResult r = c.window ? read(c.text, nullptr, nullptr, &window)
                                      : read(c.text, nullptr, &pref, nullptr);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        ASSERT_FALSE(r.errors.empty()) << c.text;
        EXPECT_NE(r.errors[0].find(c.firstError), std::string::npos)
            << c.text << " gave " << r.errors[0];
        EXPECT_EQ(r.errors[0].rfind("Error on line ", 0), 0u) << r.errors[0];
    }

    // A reader's own report carries the position of the current token.
    Log log;
    ComplainingPrefs pref(log);
    const ReadResult r = read("x : 1;\n  y : 2;\n", nullptr, &pref, nullptr);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].rfind("Error on line 1 (col ", 0), 0u) << r.errors[0];
    EXPECT_EQ(r.errors[1].rfind("Error on line 2 (col ", 0), 0u) << r.errors[1];
    EXPECT_NE(r.errors[1].find("): y"), std::string::npos);
}

namespace
{

bool theHookResult = true;
bool theHookSawScanner = false;
std::string theHookPath;

// Plays a file-importer plug-in: describes one node with one parameter and
// a preference, and reports one problem through a reader.
bool
fakeImport(const char *path, const char *fileManager, OS_Stream &,
           FRD_ImporterContext &context)
{
    theHookPath = std::string(path) + "|" + fileManager;
    context.startNode("blur1", "blur", nullptr);
    context.startParm("size");
    context.setParmFloat(2.5f);
    context.endParm();
    context.endNode();
    context.setPrefInt("a/b", 3);
    return theHookResult;
}

bool
scannerCheckingImport(const char *, const char *, OS_Stream &,
                      FRD_ImporterContext &context)
{
    // The readers can report while the import runs.
    UT_CharString name;
    theHookSawScanner = !context.getNodeName(name);
    return true;
}

class ScannerNodeLog : public NodeLog
{
public:
    using NodeLog::NodeLog;
    bool getNodeName(UT_CharString &) override
    {
        const bool had = getScanner() != nullptr;
        error("No project to load into!");
        return !had;
    }
};

} // namespace

TEST(FRDImportFile, RunsTheImportHookOverTheReaders)
{
    UT_ErrorMgr::start();
    UT_StrStream stream;
    Log log;
    NodeLog node(log);
    PrefLog pref(log);

    // Without the plug-in layer there is nothing to import with.
    FRD_Reader::setImportHook(nullptr);
    EXPECT_FALSE(FRD_Reader::importFile("f.x", "filemanager", stream, &node,
                                        &pref, nullptr));
    EXPECT_TRUE(log.empty());

    FRD_Reader::setImportHook(fakeImport);
    theHookResult = true;
    EXPECT_TRUE(FRD_Reader::importFile("f.x", "filemanager", stream, &node,
                                       &pref, nullptr));
    EXPECT_EQ(theHookPath, "f.x|filemanager");
    EXPECT_EQ(log, (Log{"beginNode blur1 blur ()", "beginParm size",
                        "setParmValue (2.5)", "endParm", "endNode",
                        "setInt a/b 3"}));

    // The importer's failure is the import's.
    theHookResult = false;
    EXPECT_FALSE(FRD_Reader::importFile("f.x", "filemanager", stream, &node,
                                        &pref, nullptr));

    // Reader reports work during the import; the back pointers are gone
    // after it.
    ScannerNodeLog checking(log);
    FRD_Reader::setImportHook(scannerCheckingImport);
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    EXPECT_TRUE(FRD_Reader::importFile("f.x", "fm", stream, &checking, nullptr,
                                       nullptr));
    UT_ErrorMgr::get()->popErrorList();
    EXPECT_TRUE(theHookSawScanner);
    ASSERT_EQ(errors.getNumErrors(), 1);
    EXPECT_NE(messages(errors)[0].find("No project to load into!"),
              std::string::npos);
    EXPECT_EQ(checking.getScanner(), nullptr);
    FRD_Reader::setImportHook(nullptr);
}
