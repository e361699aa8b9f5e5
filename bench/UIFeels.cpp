// Feels in one window against a test X server ($DISPLAY, or an Xvfb of its
// own when that is unset): laying out and redrawing 100, 1,000 and 10,000
// feels of one container, and redrawing containers of 10 to 1,000
// children. The time per feel (per_feel, wall time, so the server's
// drawing counts) should not grow with the count: layout and redraw cost
// the same for every feel, and the fixed cost of a pass spreads thinner.
//
// Without a server: the layout managers over nested containers of 10 to
// 1,000 children in groups of ten (rows in a column, columns in a row, and
// shrink-to-fit percentage rows that overrun their width), where the time
// per child should not grow with the count either.

#include "UIBenchFillLook.h"
#include "REBenchX.h"
#include "LO_Look.h"
#include "UI_Container.h"
#include "UI_Layout.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"

#include <memory>

namespace {

const int theCell = 16;

// Rows of cells across the frame.
class GridLayout : public UI_Layout
{
public:
    void arrange(UI_Container &c) override
    {
        const int columns = REBenchX::theWidth / theCell;
        for (int i = 0; i < c.getNumChildren(); ++i)
        {
            UI_Feel *child = c.getChild(i);
            child->setGeometry((i % columns) * theCell, (i / columns) * theCell, theCell, theCell);
            child->layout();
        }
    }
    void getNaturalSize(UI_Container &, int &width, int &height) override
    {
        width = REBenchX::theWidth;
        height = REBenchX::theHeight;
    }
};

// A container on a frame-sized window with n stub feels; the container has
// no look, so that the feels' own work is what is timed.
std::unique_ptr<UI_Container>
makeWindow(int n)
{
    std::unique_ptr<UI_Container> top(
        new UI_Container(new GridLayout, nullptr, REBenchX::theWidth, REBenchX::theHeight));
    top->setWindow(new REBenchX::Window);
    for (int i = 0; i < n; ++i)
        top->addChild(new UI_Feel(new UIBenchFillLook, theCell, theCell));
    top->layout();
    top->setOpen(true);
    return top;
}

void
perFeel(benchmark::State &state, int n)
{
    state.counters["per_feel"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Lays out (when asked) and redraws the window of state.range(0) feels.
void
run(benchmark::State &state, bool withLayout)
{
    if (!REBenchX::Session::get().isUp())
    {
        state.SkipWithError("needs an X server");
        return;
    }
    const int n = int(state.range(0));
    std::unique_ptr<UI_Container> top = makeWindow(n);
    for (auto _ : state)
    {
        if (withLayout)
        {
            top->setLayoutValid(false);
            top->layout();
        }
        top->refreshNow(UI_REFRESH_NOW);
    }
    perFeel(state, n);
}

void
BM_LayoutAndRedraw(benchmark::State &state)
{
    run(state, true);
}
BENCHMARK(BM_LayoutAndRedraw)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(
    benchmark::kMicrosecond);

void
BM_ContainerRedraw(benchmark::State &state)
{
    run(state, false);
}
BENCHMARK(BM_ContainerRedraw)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(
    benchmark::kMicrosecond);

// A feel whose natural size is fixed and always asked for.
class NaturalFeel : public UI_Feel
{
public:
    NaturalFeel() : UI_Feel(nullptr, 0, 0) {}
    void getNaturalSize(int &width, int &height) override
    {
        width = 12;
        height = 8;
    }
};

enum Nesting
{
    ROWS_IN_A_COLUMN,
    COLUMNS_IN_A_ROW,
    SHARED_ROWS
};

const int theGroup = 10;

// n children in groups of ten, each group a container of the outer one.
// Every other child stretches; the percentage rows are 10 pixels short of
// their children's shares plus gaps, so that the shrink-to-fit trial runs.
std::unique_ptr<UI_Container>
makeNested(int n, Nesting nesting)
{
    UI_Layout *outer = nesting == COLUMNS_IN_A_ROW
                           ? static_cast<UI_Layout *>(new UI_LayoutHorizontal(0, 2, 1, 0, false))
                           : new UI_LayoutVertical(0, 2, 1, 0, false);
    std::unique_ptr<UI_Container> top(new UI_Container(outer, nullptr, 0, 0));
    for (int g = 0; g < n / theGroup; ++g)
    {
        UI_Container *inner;
        if (nesting == SHARED_ROWS)
        {
            auto *layout = new UI_LayoutPercentHorizontal(true, 0, 1, 2, 0, false);
            for (int i = 0; i < theGroup; ++i)
                layout->appendShare(1.0f / theGroup);
            inner = new UI_Container(layout, nullptr, theGroup * 14 - 10, 0);
        }
        else if (nesting == ROWS_IN_A_COLUMN)
            inner = new UI_Container(new UI_LayoutHorizontal(1, 1, 2, 0, false), nullptr, 0, 0);
        else
            inner = new UI_Container(new UI_LayoutVertical(3, 1, 2, 0, false), nullptr, 0, 0);
        for (int i = 0; i < theGroup; ++i)
        {
            auto *child = new NaturalFeel;
            child->setStretchHorizontal(i % 2 == 0);
            child->setStretchVertical(i % 2 == 1);
            inner->addChild(child);
        }
        top->addChild(inner);
    }
    top->layout();
    return top;
}

// Lays the whole tree out again (every container and child marked out of
// date) for state.range(0) children nested as state.range(1) says.
void
BM_NestedLayouts(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::unique_ptr<UI_Container> top = makeNested(n, Nesting(state.range(1)));
    for (auto _ : state)
    {
        top->setLayoutValid(false);
        top->layout();
    }
    state.counters["per_child"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NestedLayouts)
    ->ArgsProduct({ { 10, 100, 1000 }, { ROWS_IN_A_COLUMN, COLUMNS_IN_A_ROW, SHARED_ROWS } })
    ->Unit(benchmark::kMicrosecond);

} // namespace
