// Redrawing a worksheet view of 1,000 and of 2,000 nodes (chains of ten,
// every fifth node also feeding the next chain): every tile with its wires
// is drawn on an X server (the one in $DISPLAY, or an Xvfb started here).
// A second pair selects and deselects every tile, which updates the wires
// of the tiles each one feeds through the node's output connections. Both
// pairs print the ratio of 2,000 to 1,000 nodes; near-linear is at most
// 2.2.

#include "COPBenchUtil.h"
#include "REBenchX.h"
// After the X headers' guard: the node and look layers.
#include "COP_Network.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "PREF_Manager.h"
#include "UT_ErrorList.h"
#include "WS_AttributesList.h"
#include "WS_Connection.h"
#include "WS_Input.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_State.h"

#include <chrono>
#include <map>
#include <string>

namespace
{

std::map<int, double> theDraw, theSelect;

bool
looksStarted()
{
    static const bool done = PREF_Manager::start() && LO_AttrCache::start() &&
                             LO_AttributesList::start() && WS_AttributesList::start() &&
                             WS_Looks::start();
    if (done && !LO_RenderStyle::getCurrent())
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    return done;
}

// Chains of ten nodes; every fifth node also feeds the next chain's
// second node through its second input.
void
buildGroup(COP_Network &group, int nodes)
{
    OP_Node *previous = nullptr;
    for (int i = 0; i < nodes; ++i)
    {
        const bool head = i % 10 == 0;
        const std::string name = "n" + std::to_string(i);
        OP_Node *node = COP_Table::get()->createNode(head ? "source" : (i % 10 == 1 ? "over" : "blur"),
                                                     &group, name.c_str());
        node->setXY(float(i % 10) * 1.5f, float(i / 10) * 2.0f);
        group.adoptChild(node);
        if (!head && previous)
            node->setInput(0, previous, 0);
        if (i % 10 == 1 && i >= 10)
            node->setInput(1, group.findChild(("n" + std::to_string(i - 6)).c_str()), 0);
        previous = node;
    }
}

void
run(benchmark::State &state, bool draw)
{
    REBenchX::Session &x = REBenchX::Session::get();
    if (!x.isUp() || !COPbenchStarted() || !looksStarted())
    {
        state.SkipWithError(x.isUp() ? "the node or look layers did not start"
                                     : x.getProblem().c_str());
        return;
    }
    const int nodes = int(state.range(0));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    {
        COP_Network group("project", nullptr, COP_Table::get()->find("group")->getOperator());
        buildGroup(group, nodes);
        WS_State view;
        WS_Network network(nullptr, &view);
        network.setNode(&group);
        std::vector<UI_Feel *> feels;
        for (WS_Node *tile : network.getTiles())
            for (WS_Input *stub : tile->getInputs())
                feels.push_back(stub->getConnection());
        for (WS_Node *tile : network.getTiles())
            feels.push_back(tile);
        for (UI_Feel *f : feels)
        {
            f->setOpen(true);
            f->place(true);
        }
        RE_Render *r = RE_Render::get();
        double total = 0.0;
        int runs = 0;
        bool on = true;
        for (auto _ : state)
        {
            auto t0 = std::chrono::steady_clock::now();
            if (draw)
            {
                r->begin(x.getWindow(), RE_Rect(), false);
                for (UI_Feel *f : feels)
                    f->draw(*r);
                r->end();
                XSync(RE_Server::get()->getDisplay(), False);
            }
            else
            {
                for (WS_Node *tile : network.getTiles())
                    tile->setSelected(on);
                on = !on;
            }
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++runs;
            // The redraw requests the changes posted go out between runs.
            state.PauseTiming();
            MSG_Queue::get()->dispatch(0);
            state.ResumeTiming();
        }
        (draw ? theDraw : theSelect)[nodes] = total / (runs ? runs : 1);
        network.setNode(nullptr);
    }
    MSG_Queue::get()->dispatch(0);
    UT_ErrorMgr::get()->popErrorList();
    std::map<int, double> &seconds = draw ? theDraw : theSelect;
    if (seconds.count(1000) && seconds.count(2000))
        state.counters["x_of_1000"] = seconds[2000] / seconds[1000];
}

void
BM_WSRedraw(benchmark::State &state)
{
    run(state, true);
}

void
BM_WSSelectionLinks(benchmark::State &state)
{
    run(state, false);
}

} // namespace

BENCHMARK(BM_WSRedraw)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WSSelectionLinks)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
