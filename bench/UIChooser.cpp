// A 400-pixel list chooser against a test X server ($DISPLAY, or an Xvfb of
// its own when that is unset), paged down by one page and redrawn per
// iteration, over 1,000 and over 1,000,000 rows. Only the visible rows are
// asked and drawn, so the time per iteration should not depend on the
// number of rows: BM_ChooserRatio prints the time over a million rows
// divided by the time over a thousand (within 1.2), and asked_per_page
// counts the items the query was asked to draw.

#include "UIBenchFillLook.h"
#include "REBenchX.h"
#include "LO_Look.h"
#include "UI_Chooser.h"
#include "UI_ChooserQuery.h"
#include "UI_ScrollValue.h"

#include <chrono>
#include <memory>

namespace {

const int theRowHeight = 16;
const int theChooserHeight = 400;

class RowsQuery : public UI_ChooserQuery
{
public:
    explicit RowsQuery(int rows) : myRows(rows) {}
    int getNumRows() override { return myRows; }
    int getNumColumns(int) override { return 2; }
    const char *getColumnLabel(int) override { return "name"; }
    int getColumnWidth(int, int) override { return 150; }
    int getRowHeight(int, int) override { return theRowHeight; }
    LO_Look *getHeaderLook(int) override { return nullptr; }
    LO_Look *getItemLook(int, int) override
    {
        ++myAsked;
        return &myLook;
    }
    const char *getItemLabel(int, int) override { return "item"; }
    bool isItemSelected(int, int row) override { return row % 7 == 0; }
    void setCurrentItem(int, int) override {}
    int itemReleased(int, RE_Event &) override { return -1; }

    int myRows;
    long myAsked = 0;
    UIBenchFillLook myLook;
};

struct Rig
{
    explicit Rig(int rows) : query(rows), chooser(theChooserHeight / theRowHeight, &query)
    {
        chooser.setSize(300, theChooserHeight);
        chooser.setWindow(new REBenchX::Window);
        chooser.layout();
        chooser.setOpen(true);
    }
    // One page down (back to the top at the end) and a redraw.
    void pageAndRedraw()
    {
        int next = chooser.getFirstRow() + chooser.getNumVisibleRows();
        if (!chooser.scrollToRow(next))
            chooser.scrollToRow(0);
        chooser.refreshNow(UI_REFRESH_NOW);
    }

    RowsQuery query;
    UI_Chooser chooser;
};

void
BM_ChooserPage(benchmark::State &state)
{
    if (!REBenchX::Session::get().isUp())
    {
        state.SkipWithError("needs an X server");
        return;
    }
    Rig rig(int(state.range(0)));
    rig.query.myAsked = 0;
    for (auto _ : state)
        rig.pageAndRedraw();
    state.counters["asked_per_page"] =
        benchmark::Counter(double(rig.query.myAsked) / double(state.iterations()));
}
BENCHMARK(BM_ChooserPage)->Arg(1000)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Seconds for n pages and redraws.
double
timePages(Rig &rig, int n)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        rig.pageAndRedraw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void
BM_ChooserRatio(benchmark::State &state)
{
    if (!REBenchX::Session::get().isUp())
    {
        state.SkipWithError("needs an X server");
        return;
    }
    Rig small(1000), large(1000000);
    double ratio = 0.0;
    for (auto _ : state)
    {
        double a = timePages(small, 200);
        double b = timePages(large, 200);
        ratio = b / a;
    }
    state.counters["million_over_thousand"] = benchmark::Counter(ratio);
}
BENCHMARK(BM_ChooserRatio)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
