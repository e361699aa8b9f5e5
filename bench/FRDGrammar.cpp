/*
 * Times FRDparse over a generated project text and reports the throughput in bytes. makeProject
 * builds the text once, and a single stream and a single reader serve the whole run. Each
 * iteration rewinds the stream, joins a new scanner to the stream and the reader, and parses from
 * the start. The reader's callbacks are empty, so nothing is built from what is parsed.
 */
#include "FRD_Grammar.h"
#include "FRD_NodeReader.h"
#include "FRD_VonkScanner.h"
#include "UT_StrStream.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A node reader that does nothing, so that the figures are the scanner's
// and the grammar's alone.
class NullNodeReader : public FRD_NodeReader
{
public:
    void beginNode(const char *, const char *, const FRD_Value &) override {}
    // Answers false and leaves the string as it came.
    bool getNodeName(UT_CharString &) override { return false; }
    void disableNode() override {}
    void endNode() override {}
    void connectInput(const char *, const char *, const char *) override {}
    void connectOutput(const char *, const char *, const char *) override {}
    void cloneNode(const char *) override {}
    void beginParm(const char *) override {}
    void addSpareParm(const char *, const char *) override {}
    void endParm() override {}
    void setParmValue(const FRD_Value &) override {}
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
    void addUnderlay(const char *, float, float, float, float,
                     unsigned long) override {}
    void addSelected(const char *) override {}
    void setTimeRange(float, float) override {}
    void setCurrentTime(float) override {}
    // Accepts whatever version it is given, so the text's version statement is never refused here.
    bool checkVersion(const FRD_Version &) override { return true; }
};

// A project-like text: the header's version statement, one block per node
// with the usual kinds of parameter lines, then a display entry per node.
std::string
makeProject(int nodes)
{
    std::string text = "// Project\n\nversion 2.2 \"01-May-2002\";\n\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        // Node 0 has no predecessor and names itself: i = 0 gives blur(blur0, , mask0:1), while i
        // = 5 gives blur(blur4, , mask4:1). The empty second argument is part of the input.
        const std::string prev = std::to_string(i ? i - 1 : 0);
        text += "blur" + n + " = blur(blur" + prev + ", , mask" + prev +
                ":1) {\n"
                "    size : 2.5;\n"
                "    filter (animated) : linear 0 @ 1 cubic 10.5 @ 24 linear;\n"
                "    translate.x[1] : <1 2 3>;\n"
                "    file : \"/shots/sq010/plate.####.tif\";\n"
                "    enable (locked !visible min = 0);\n"
                "    channels { red : 1; green : 1; blue : 0; }\n"
                "}\n";
    }
    text += "%% Node GUI\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        // Node 3, for example, gives "blur3 (3.5, -3 1, 1 thumbnail);".
        text += "blur" + n + " (" + n + ".5, -" + n + " 1, 1 thumbnail);\n";
    }
    return text;
}

void
BM_FRDGrammarProject(benchmark::State &state)
{
    const std::string text = makeProject(int(state.range(0)));
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    NullNodeReader reader;
    for (auto _ : state)
    {
        // The previous pass has consumed the stream; without the rewind, later passes would not
        // start at the beginning of the text.
        stream.rewind();
        // A new scanner per pass carries no state over from the last one; making and destroying it
        // counts in the measured time.
        FRD_VonkScanner scanner;
        scanner.setStream(&stream);
        scanner.setSectionMarker("%% Nodes\n");
        scanner.setNodeReader(&reader);
        reader.setScanner(&scanner);
        const int result = FRDparse(scanner);
        // The reader outlives the scanner, which is destroyed at the end of this pass, so the
        // pointer is cleared before it can dangle.
        reader.setScanner(nullptr);
        if (result != 0)
            state.SkipWithError("the generated text did not parse");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}
// The arguments are node counts. With tenfold steps, a cost growing faster than the text shows as
// a falling byte rate.
BENCHMARK(BM_FRDGrammarProject)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
