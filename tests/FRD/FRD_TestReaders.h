/*
 * A test creates a Log, builds one or more of the recording readers on it, and hands those to
 * parse together with a text. The helper wires them to a scanner, runs FRDparse and returns a
 * Result, while the readers append to the Log as the parser calls them. A logged call is one
 * string, the method's name followed by its arguments with spaces between, so a test can compare
 * plain text. Readers built on the same Log also keep the order of calls between them. That Log
 * must outlive them, as they hold only a reference.
 */
#ifndef FRD_TestReaders_h
#define FRD_TestReaders_h

// Test readers that write every call they get into one shared log, and a
// helper that parses a text through the grammar with them, collecting the
// error reports and what was printed.

#include "FRD_Grammar.h"
#include "FRD_NodeReader.h"
#include "FRD_PrefReader.h"
#include "FRD_Value.h"
#include "FRD_Version.h"
#include "FRD_VonkScanner.h"
#include "FRD_WindowReader.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace frdtest
{

typedef std::vector<std::string> Log;

// (a, b, (c)) for a list, the text for a leaf, () for an empty value.
inline std::string
show(const FRD_Value &value)
{
    // A value without children counts as a leaf, so a list with no items and an empty text both
    // come out as "()".
    if (value.getNumChildren() == 0)
    {
        const char *text = value.getText().buffer();
        return text && *text ? text : "()";
    }
    // Children are rendered by recursion, with the separator put before each one but the first: a
    // list of 1 and the list 2, 3 gives "(1, (2, 3))".
    std::string out = "(";
    for (int i = 0; i < value.getNumChildren(); ++i)
    {
        if (i)
            out += ", ";
        out += show(value.getChild(i));
    }
    return out + ")";
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 2.0 gives "2",
// and 0.1f gives "0.1" although widening it to double adds stray digits. Expected log lines must
// be written in this form.
inline std::string
num(double x)
{
    std::ostringstream s;
    s << x;
    return s.str();
}

// Month and day are not padded, so version 1.2 of 5 April 2003 reads "1.2 2003-4-5".
inline std::string
version(const FRD_Version &v)
{
    return std::to_string(v.getMajor()) + "." + std::to_string(v.getMinor()) +
           " " + std::to_string(v.getYear()) + "-" +
           std::to_string(v.getMonth()) + "-" + std::to_string(v.getDay());
}

// Values are turned into text during the call itself, so a log line does not depend on what
// happens to an FRD_Value afterwards.
class NodeLog : public FRD_NodeReader
{
public:
    explicit NodeLog(Log &log) : myLog(log) {}

    void beginNode(const char *n, const char *t, const FRD_Value &in) override
    { add("beginNode " + s(n) + " " + s(t) + " " + show(in)); }
    // Leaves the string untouched and adds no log line, so a test cannot tell from the log that
    // this was asked.
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override { add("disableNode"); }
    void endNode() override { add("endNode"); }
    void connectInput(const char *a, const char *b, const char *c) override
    { add("connectInput " + s(a) + " " + s(b) + " " + s(c)); }
    void connectOutput(const char *a, const char *b, const char *c) override
    { add("connectOutput " + s(a) + " " + s(b) + " " + s(c)); }
    void cloneNode(const char *n) override { add("cloneNode " + s(n)); }
    void beginParm(const char *c) override { add("beginParm " + s(c)); }
    void addSpareParm(const char *t, const char *n) override
    { add("addSpareParm " + s(t) + " " + s(n)); }
    void endParm() override { add("endParm"); }
    void setParmValue(const FRD_Value &v) override
    { add("setParmValue " + show(v)); }
    void setParmFlags(const FRD_Value &f) override
    { add("setParmFlags " + show(f)); }
    void exportInput(const char *n, int i) override
    { add("exportInput " + s(n) + " " + std::to_string(i)); }
    void exportOutput(const char *n, int i) override
    { add("exportOutput " + s(n) + " " + std::to_string(i)); }
    void importParm(const char *a, const char *b, const char *c) override
    { add("importParm " + s(a) + " " + s(b) + " " + s(c)); }
    void beginNodeDisplay(const char *n) override
    { add("beginNodeDisplay " + s(n)); }
    void endNodeDisplay() override { add("endNodeDisplay"); }
    void setNodePosition(float x, float y) override
    { add("setNodePosition " + num(x) + " " + num(y)); }
    void setNodeSize(float w, float h) override
    { add("setNodeSize " + num(w) + " " + num(h)); }
    void setThumbnail(bool on) override { add("setThumbnail " + b(on)); }
    void setIcon(bool on) override { add("setIcon " + b(on)); }
    void setTimeline(bool on) override { add("setTimeline " + b(on)); }
    void setAutoKey(bool on) override { add("setAutoKey " + b(on)); }
    void addUnderlay(const char *n, float x1, float y1, float x2, float y2,
                     unsigned long count) override
    {
        add("addUnderlay " + s(n) + " " + num(x1) + " " + num(y1) + " " +
            num(x2) + " " + num(y2) + " " + std::to_string(count));
    }
    void addSelected(const char *n) override { add("addSelected " + s(n)); }
    void setTimeRange(float a, float e) override
    { add("setTimeRange " + num(a) + " " + num(e)); }
    void setCurrentTime(float t) override { add("setCurrentTime " + num(t)); }
    // The line is added before the answer is worked out, so a refused version shows up in the log
    // too. The word "node" sets it apart from the same call on WindowLog.
    bool checkVersion(const FRD_Version &v) override
    {
        add("node checkVersion " + version(v));
        // Refuses v only if the current version orders before it; an equal or older v is accepted.
        return !(FRD_Version::getCurrent() < v);
    }

private:
    static std::string s(const char *t) { return t ? t : "<null>"; }
    static std::string b(bool on) { return on ? "1" : "0"; }
    void add(const std::string &line) { myLog.push_back(line); }
    Log &myLog;
};

// Works as NodeLog does, with the numbers logged in parameter order.
class WindowLog : public FRD_WindowReader
{
public:
    explicit WindowLog(Log &log) : myLog(log) {}

    void createView(const char *n, const char *t, int a, int b, int c, int d,
                    int e) override
    {
        add("createView " + s(n) + " " + s(t) + " " + std::to_string(a) +
            " " + std::to_string(b) + " " + std::to_string(c) + " " +
            std::to_string(d) + " " + std::to_string(e));
    }
    void createDockedView(const char *n, const char *t, const char *side,
                          const char *view, float f) override
    {
        add("createDockedView " + s(n) + " " + s(t) + " " + s(side) + " " +
            s(view) + " " + num(f));
    }
    void createPlainView(const char *n, const char *t) override
    { add("createPlainView " + s(n) + " " + s(t)); }
    void endView() override { add("endView"); }
    void endBar() override { add("endBar"); }
    void createToolBar(const char *n, const char *t, const char *side,
                       int k) override
    {
        add("createToolBar " + s(n) + " " + s(t) + " " + s(side) + " " +
            std::to_string(k));
    }
    void createToolArea(const char *n, const char *t, const char *side,
                        int a, int b, bool shutter) override
    {
        add("createToolArea " + s(n) + " " + s(t) + " " + s(side) + " " +
            std::to_string(a) + " " + std::to_string(b) + " " +
            (shutter ? "1" : "0"));
    }
    void setState(const char *n, const FRD_Value &w) override
    { add("setState " + s(n) + " " + show(w)); }
    // Same rule as in NodeLog, with "window" as the prefix.
    bool checkVersion(const FRD_Version &v) override
    {
        add("window checkVersion " + version(v));
        return !(FRD_Version::getCurrent() < v);
    }

private:
    static std::string s(const char *t) { return t ? t : "<null>"; }
    void add(const std::string &line) { myLog.push_back(line); }
    Log &myLog;
};

// Overrides no checkVersion, so unlike the other two it adds no version line to the log.
class PrefLog : public FRD_PrefReader
{
public:
    explicit PrefLog(Log &log) : myLog(log) {}

    void beginGroup(const char *n) override { add("beginGroup " + s(n)); }
    void endGroup() override { add("endGroup"); }
    void setString(const char *n, const char *t) override
    { add("setString " + s(n) + " " + s(t)); }
    void setInt(const char *n, int v) override
    { add("setInt " + s(n) + " " + std::to_string(v)); }
    void setFloat(const char *n, float v) override
    { add("setFloat " + s(n) + " " + num(v)); }

private:
    static std::string s(const char *t) { return t ? t : "<null>"; }
    void add(const std::string &line) { myLog.push_back(line); }
    Log &myLog;
};

struct Result
{
    // Holds what FRDparse returned; -1 is just the value before the parse has run.
    int code = -1;
    std::vector<std::string> errors;
    std::string printed;
    // The scanner's count of pooled values, taken after the parse but before the scanner is
    // destroyed.
    int pooled = -1;
};

// Parses text as the reading entry does: the marker of the first reader
// given (node, then preference, then window) goes before the text.
inline Result
parse(const std::string &text, FRD_NodeReader *node, FRD_PrefReader *pref,
      FRD_WindowReader *window)
{
    // Comes first because get() is used further down to push the error list.
    UT_ErrorMgr::start();
    UT_StrStream stream;
    // The length is passed explicitly, so the text's size does not hinge on a terminating null.
    stream.setData(text.data(), int64_t(text.size()));
    Result result;
    // Declared outside the inner block, like the stream, so that it outlives the scanner and can
    // still be read once that is gone.
    UT_ErrorList errors;
    {
        FRD_VonkScanner scanner;
        scanner.setStream(&stream);
        scanner.setSectionMarker(node     ? "%% Nodes\n"
                                 : pref   ? "%% Preferences\n"
                                 : window ? "%% Windows\n"
                                          : nullptr);
        scanner.setNodeReader(node);
        scanner.setPrefReader(pref);
        scanner.setWindowReader(window);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        // A null reader stays null through the cast and is skipped.
        for (FRD_Reader *r : {static_cast<FRD_Reader *>(node),
                              static_cast<FRD_Reader *>(pref),
                              static_cast<FRD_Reader *>(window)})
        {
            if (r)
                r->setScanner(&scanner);
        }
        // From here until popErrorList, reports go to the local list; push and pop must stay
        // paired.
        UT_ErrorMgr::get()->pushErrorList(&errors);
        // GoogleTest allows one stdout capture at a time, so a test must not be capturing stdout
        // itself when it calls parse.
        testing::internal::CaptureStdout();
        result.code = FRDparse(scanner);
        result.printed = testing::internal::GetCapturedStdout();
        UT_ErrorMgr::get()->popErrorList();
        result.pooled = scanner.getNumPooledValues();
        // The readers belong to the caller and live on, while the scanner ends with this block;
        // without this reset they would keep a pointer to a dead object.
        for (FRD_Reader *r : {static_cast<FRD_Reader *>(node),
                              static_cast<FRD_Reader *>(pref),
                              static_cast<FRD_Reader *>(window)})
        {
            if (r)
                r->setScanner(nullptr);
        }
    }
    for (int i = 0; i < errors.getNumErrors(); ++i)
    {
        UT_CharString message;
        errors.getError(i)->getMessage(message);
        // A null buffer becomes an empty string, so there is still one entry per report.
        result.errors.push_back(message.buffer() ? message.buffer() : "");
    }
    return result;
}

} // namespace frdtest

#endif
