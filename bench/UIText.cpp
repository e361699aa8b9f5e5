// A text display used as a log against a test X server ($DISPLAY, or an
// Xvfb of its own when that is unset): appending 10,000 and 100,000 lines
// one value notification at a time (display style 2, with both scroll
// values attached), and redrawing the display scrolled to its end. The
// time per line of appending (per_line) should not grow with the number of
// lines, and a redraw should cost the same for both sizes, since only the
// visible lines are drawn.

#include "REBenchX.h"
#include "LO_Attributes.h"
#include "LO_Text.h"
#include "UI_ScrollValue.h"
#include "UI_TextDisplay.h"
#include "UI_Value.h"

#include <memory>
#include <string>

namespace {

struct Log
{
    explicit Log(LO_Attributes &attributes)
        : display(new UI_TextDisplay(2, true, 20, new LO_Text(nullptr, &attributes, 0, 0, 0, 0),
                                     600, 400)),
          horizontal(0.01f, 0.1f, 0, 1), vertical(0.01f, 0.1f, 0, 1)
    {
        display->setGeometry(0, 0, 600, 400);
        display->setWindow(new REBenchX::Window);
        display->setHorizontalScroll(&horizontal);
        display->setVerticalScroll(&vertical);
        display->setValue(&value);
        display->setOpen(true);
    }
    ~Log()
    {
        display->setValue(nullptr);
        display->setHorizontalScroll(nullptr);
        display->setVerticalScroll(nullptr);
    }
    void append(int n)
    {
        std::string line;
        for (int i = 0; i < n; i++)
        {
            line = "log line " + std::to_string(i) + " of the bench\n";
            value.setString(line.c_str());
            display->valueChanged(UI_VALUE_CHANGED);
        }
    }

    UI_Value value{""};
    std::unique_ptr<UI_TextDisplay> display;
    UI_ScrollValue horizontal;
    UI_ScrollValue vertical;
};

bool
ready(benchmark::State &state, LO_Attributes &attributes)
{
    if (!REBenchX::Session::get().isUp())
    {
        state.SkipWithError("needs an X server");
        return false;
    }
    attributes.setFont(LO_Attributes::findFont("fixed"));
    attributes.setForeground(UT_Color(UT_Color::RGB, 1, 1, 1));
    attributes.setBackground(UT_Color(UT_Color::RGB, 0.2f, 0.2f, 0.2f));
    if (!attributes.getFont())
    {
        state.SkipWithError("no font");
        return false;
    }
    return true;
}

void
BM_AppendLines(benchmark::State &state)
{
    LO_Attributes attributes;
    if (!ready(state, attributes))
        return;
    const int n = int(state.range(0));
    for (auto _ : state)
    {
        Log log(attributes);
        log.append(n);
        benchmark::DoNotOptimize(log.display->getNumLines());
    }
    state.counters["per_line"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AppendLines)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

void
BM_RedrawAtTheEnd(benchmark::State &state)
{
    LO_Attributes attributes;
    if (!ready(state, attributes))
        return;
    Log log(attributes);
    log.append(int(state.range(0)));
    log.display->cursorToEnd(false);
    for (auto _ : state)
        log.display->refreshNow(UI_REFRESH_NOW);
}
BENCHMARK(BM_RedrawAtTheEnd)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(
    benchmark::kMicrosecond);

} // namespace
