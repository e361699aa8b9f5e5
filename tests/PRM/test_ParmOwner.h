#ifndef test_ParmOwner_h
#define test_ParmOwner_h

// A recording owner for parameter tests: every notification and undo request
// becomes one line of a log, parameters are named by their dotted path, and
// the owner has an expression context of its own. Also a fixture that starts
// the services parameters use, and a reader that turns node-block text back
// into (path, value tree) pairs through the project-file grammar.

#include "FRD_Grammar.h"
#include "FRD_NodeReader.h"
#include "FRD_Value.h"
#include "FRD_VonkScanner.h"
#include "MSG_Address.h"
#include "MSG_Message.h"
#include "MSG_Undo.h"
#include "PRM_Base.h"
#include "PRM_Creator.h"
#include "PRM_ParmFinder.h"
#include "PRM_ParmGroup.h"
#include "UT_CharString.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_StrStream.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace prmtest
{

inline std::string
pathOf(const PRM_Base *parm)
{
    UT_CharString path;
    parm->getPath(path, nullptr);
    return path.buffer() ? path.buffer() : "";
}

inline std::string
frameText(float f)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

// An expression context that knows nothing and keeps the errors it is told.
class TestContext : public XPR_EvalContext
{
public:
    XPR_Function *findFunction(const char *) override { return nullptr; }
    bool getVariable(const char *, UT_Value &) override { return false; }
    PREF_Value *findGlobal(const char *) override { return nullptr; }
    bool getParmValue(const std::vector<UT_Value> &, const std::vector<UT_Value> &,
                      const UT_Value &, UT_Value &) override
    {
        return false;
    }
    void addError(const char *message, int, int) override { errors.push_back(message); }

    std::vector<std::string> errors;
};

// Finds a parameter of the owner's group by the dotted name of a reference.
class TestFinder : public PRM_ParmFinder
{
public:
    explicit TestFinder(PRM_ParmGroup *group) : myGroup(group) {}
    PRM_Base *findParm(const XPR_NodeParm &ref) override
    {
        UT_CharString name;
        ref.appendParmNameText(name);
        return myGroup ? myGroup->findByName(name.buffer()) : nullptr;
    }

private:
    PRM_ParmGroup *myGroup;
};

// What a recording owner leaves in the undo block: a message that is never
// replayed by these tests.
class UndoRecord : public MSG_Message
{
public:
    const char *getTypeName() const override { return "test_undo_record"; }
};

class RecordingOwner : public PRM_Owner
{
public:
    explicit RecordingOwner(const char *tag = "") : myTag(tag) {}

    // Whether saveUndo records a message in the open undo block too.
    bool recordsUndo = false;

    void parmChanged(PRM_Base *parm, int kind, int detail,
                     const UT_FrameRange &range) override
    {
        std::string line = myTag + "changed " + pathOf(parm) + " " + std::to_string(kind) + " "
            + std::to_string(detail);
        if (!range.isAll())
            line += " [" + frameText(range.getStart()) + "," + frameText(range.getLast()) + "]";
        log.push_back(line);
        keepExpressionList(parm);
    }
    void listChanged(PRM_Base *parm, int kind, unsigned a, unsigned b, unsigned c) override
    {
        log.push_back(myTag + "list " + pathOf(parm) + " " + std::to_string(kind) + " "
                      + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
        keepExpressionList(parm);
    }
    void saveFlagUndo(PRM_Base *parm, unsigned flag, bool state) override
    {
        const char *name = "?";
        PRM_Base::getFlagName(flag, name);
        log.push_back(myTag + "flagundo " + pathOf(parm) + " " + name + " "
                      + (state ? "1" : "0"));
    }
    void saveUndo(PRM_Base *parm, int kind, const UT_Frame &time) override
    {
        log.push_back(myTag + "undo " + pathOf(parm) + " " + std::to_string(kind) + " @"
                      + frameText(time));
        // A node records a message in the open block; the undo list keeps no
        // step for a block that holds none.
        if (recordsUndo)
            MSG_Undo::get()->addUndo(MSG_Address(), new UndoRecord());
    }
    void saveListUndo(PRM_Base *parm, int kind, unsigned a, unsigned b, unsigned c) override
    {
        log.push_back(myTag + "listundo " + pathOf(parm) + " " + std::to_string(kind) + " "
                      + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    void parmRenamed(const char *oldName, const char *newName) override
    {
        log.push_back(myTag + "renamed " + oldName + " " + newName);
    }
    void getNodeName(UT_CharString &out) override { out = "node"; }
    void getNodePath(UT_CharString &out) override { out.append("/net/node"); }
    const char *getRootName() override { return "net"; }
    PRM_ParmGroup *getParmGroup() override { return group; }
    PRM_ParmFinder *createParmFinder() override { return new TestFinder(group); }
    bool getAddress(MSG_Address &) override { return false; }
    bool hasExpressionParms() override { return !myExpressions.empty(); }
    const std::vector<PRM_Base *> &getExpressionParms() override { return myExpressions; }
    XPR_EvalContext *getExprContext() override { return withContext ? &context : nullptr; }

    // The log as one text, a line each.
    std::string text() const
    {
        std::string out;
        for (const std::string &line : log)
            out += line + "\n";
        return out;
    }

    std::vector<std::string> log;
    PRM_ParmGroup *group = nullptr;
    TestContext context;
    bool withContext = true;

private:
    void keepExpressionList(PRM_Base *parm)
    {
        auto it = std::find(myExpressions.begin(), myExpressions.end(), parm);
        if (parm->hasExpression() && it == myExpressions.end())
            myExpressions.push_back(parm);
        else if (!parm->hasExpression() && it != myExpressions.end())
            myExpressions.erase(it);
    }

    std::string myTag;
    std::vector<PRM_Base *> myExpressions;
};

// Starts what parameters rely on: errors, the dependency manager, undo and
// the parameter factory.
class ParmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UT_ErrorMgr::start();
        UT_DependencyMgr::start();
        MSG_Undo::start(25);
        PRM_Creator::start();
        UT_ErrorMgr::get()->pushErrorList(&errors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        PRM_Creator::stop();
        MSG_Undo::stop();
        UT_DependencyMgr::stop();
    }

    UT_ErrorList errors;
};

// Collects the parameter lines of the node sections of a text: the dotted
// path of each value and its value tree.
class LineReader : public FRD_NodeReader
{
public:
    void beginNode(const char *, const char *, const FRD_Value &) override {}
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override {}
    void connectOutput(const char *, const char *, const char *) override {}
    void cloneNode(const char *) override {}
    void beginParm(const char *component) override { myPath.push_back(component); }
    void addSpareParm(const char *, const char *) override {}
    void endParm() override
    {
        if (!myPath.empty())
            myPath.pop_back();
    }
    void setParmValue(const FRD_Value &value) override
    {
        std::string path;
        for (const std::string &part : myPath)
            path += (path.empty() ? "" : ".") + part;
        lines.emplace_back(path, value);
    }
    void setParmFlags(const FRD_Value &) override {}
    void exportInput(const char *, int) override {}
    void exportOutput(const char *, int) override {}
    void importParm(const char *, const char *, const char *) override {}
    void beginNodeDisplay(const char *) override {}
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override {}
    void setNodeSize(float, float) override {}
    void setThumbnail(bool) override {}
    void setIcon(bool) override {}
    void setTimeline(bool) override {}
    void setAutoKey(bool) override {}
    void addUnderlay(const char *, float, float, float, float, unsigned long) override {}
    void addSelected(const char *) override {}
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    bool checkVersion(const FRD_Version &) override { return true; }

    std::vector<std::pair<std::string, FRD_Value>> lines;

private:
    std::vector<std::string> myPath;
};

// Reads the parameter lines of one node block whose body is the text.
inline std::vector<std::pair<std::string, FRD_Value>>
readLines(const std::string &body, int *code = nullptr)
{
    std::string text = "version 2.2 \"01-May-2002\";\nn = t() {\n" + body + "}\n";
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    LineReader reader;
    FRD_VonkScanner scanner;
    scanner.setStream(&stream);
    scanner.setSectionMarker("%% Nodes\n");
    scanner.setNodeReader(&reader);
    reader.setScanner(&scanner);
    int result = FRDparse(scanner);
    if (code)
        *code = result;
    return reader.lines;
}

} // namespace prmtest

#endif
