// The scanner and section grammar of the sectioned text format, fed to
// readers that take every statement and look at every text and value they
// are given, through the reading entry every text of the format takes. The
// selector byte picks the readers (and so the section the text starts in):
// node, preference, window, all three, or none.

#include "FRD_NodeReader.h"
#include "FRD_PrefReader.h"
#include "FRD_Value.h"
#include "FRD_Version.h"
#include "FRD_WindowReader.h"
#include "FuzzSupport.h"
#include "UT_StrStream.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Reads every byte of what a reader is handed.
size_t theSink = 0;

// Null is accepted and skipped, since strlen needs a real string. The length is found by walking
// to the terminator, so a text that lacks one or whose storage is gone is read here, where a
// memory checker can notice it.
void
look(const char *text)
{
    if (text)
        theSink += strlen(text);
}

// Goes depth first: the value's own text, then each child through this same overload. A value
// without children ends the recursion, so the stack grows with the nesting of the value.
void
look(const FRD_Value &value)
{
    look(value.getText().buffer());
    for (int i = 0; i < value.getNumChildren(); ++i)
        look(value.getChild(i));
}

// Texts and values go to look(), while plain numbers and flags are dropped because they have no
// memory behind them to read.
class NodeReader : public FRD_NodeReader
{
public:
    void beginNode(const char *n, const char *t, const FRD_Value &in) override
    { look(n); look(t); look(in); }
    // Answers with the same name on each call, so the result does not depend on the input.
    bool getNodeName(UT_CharString &name) override
    {
        name = "node1";
        return true;
    }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *a, const char *b, const char *c) override
    { look(a); look(b); look(c); }
    void connectOutput(const char *a, const char *b, const char *c) override
    { look(a); look(b); look(c); }
    void cloneNode(const char *n) override { look(n); }
    void beginParm(const char *c) override { look(c); }
    void addSpareParm(const char *t, const char *n) override { look(t); look(n); }
    void endParm() override {}
    void setParmValue(const FRD_Value &v) override { look(v); }
    void setParmFlags(const FRD_Value &f) override { look(f); }
    void exportInput(const char *n, int) override { look(n); }
    void exportOutput(const char *n, int) override { look(n); }
    void importParm(const char *a, const char *b, const char *c) override
    { look(a); look(b); look(c); }
    void beginNodeDisplay(const char *n) override { look(n); }
    void endNodeDisplay() override {}
    void setNodePosition(float, float) override {}
    void setNodeSize(float, float) override {}
    void setThumbnail(bool) override {}
    void setIcon(bool) override {}
    void setTimeline(bool) override {}
    void setAutoKey(bool) override {}
    void addUnderlay(const char *n, float, float, float, float, unsigned long) override
    { look(n); }
    void addSelected(const char *n) override { look(n); }
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    // Written with operator< alone: a version equal to the current one or older is accepted, and
    // only a newer one is refused.
    bool checkVersion(const FRD_Version &v) override
    { return !(FRD_Version::getCurrent() < v); }
};

class WindowReader : public FRD_WindowReader
{
public:
    void createView(const char *n, const char *t, int, int, int, int, int) override
    { look(n); look(t); }
    void createDockedView(const char *n, const char *t, const char *side,
                          const char *view, float) override
    { look(n); look(t); look(side); look(view); }
    void createPlainView(const char *n, const char *t) override { look(n); look(t); }
    void endView() override {}
    void endBar() override {}
    void createToolBar(const char *n, const char *t, const char *side, int) override
    { look(n); look(t); look(side); }
    void createToolArea(const char *n, const char *t, const char *side, int, int,
                        bool) override
    { look(n); look(t); look(side); }
    // The state comes as a value and not a plain text, so the whole tree below it is walked.
    void setState(const char *n, const FRD_Value &w) override { look(n); look(w); }
    bool checkVersion(const FRD_Version &v) override
    { return !(FRD_Version::getCurrent() < v); }
};

class PrefReader : public FRD_PrefReader
{
public:
    void beginGroup(const char *n) override { look(n); }
    void endGroup() override {}
    void setString(const char *n, const char *t) override { look(n); look(t); }
    void setInt(const char *n, int) override { look(n); }
    void setFloat(const char *n, float) override { look(n); }
};

} // namespace

// C linkage keeps the name unmangled, which is how libFuzzer finds its entry point.
extern "C" int
LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ErrorScope errors;
    fuzz::Input in(data, size);
    UT_StrStream stream;
    // The length is passed along with the pointer, so a NUL byte inside the text does not shorten
    // it.
    stream.setData(in.text.data(), int64_t(in.text.size()));

    NodeReader node;
    PrefReader pref;
    WindowReader window;
    // The remainder maps any selector byte to 0 to 4: 13 gives 3, which passes all three readers,
    // and 9 gives 4, which passes none.
    const int which = in.selector % 5;
    FRD_Reader::readSection(stream, which == 0 || which == 3 ? &node : nullptr,
                            which == 1 || which == 3 ? &pref : nullptr,
                            which == 2 || which == 3 ? &window : nullptr);
    // No reader may still hold a scanner once the section is read, including those that were not
    // passed in. The abort makes libFuzzer report the input as a crash.
    if (node.getScanner() || pref.getScanner() || window.getScanner())
        abort();
    return 0;
}
