// Building and laying out the parameter panel of a node of 100 and of 200
// float parameters: the node dialog makes one widget per parameter, puts
// their rows into its scroll area and lays the panel out. The two sizes
// run in one program; the second should cost at most 2.2 times the first
// (x_of_100, from the fastest build of each). Each change of the node shown rebuilds the panel once
// (rebuilds_per_change). Without a server the rows have no looks, so the
// widgets, their feel trees and the layout managers are what is timed.

#include "COPBenchUtil.h"
#include "NP_NodeDialog.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_ErrorList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace
{

std::map<int, double> theSeconds;

// A node type of n animatable float parameters "p0" ... named "wide<n>".
const char *
wideType(int n)
{
    static std::map<int, std::string> names;
    auto it = names.find(n);
    if (it != names.end())
        return it->second.c_str();
    std::string &name = names[n];
    name = "wide" + std::to_string(n);
    PRM_DeclList parms;
    for (int i = 0; i < n; ++i)
    {
        const std::string parm = "p" + std::to_string(i);
        parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                              PRM_Name(parm.c_str(), ("Parameter " + std::to_string(i)).c_str()),
                              PRM_DeclDefault(float(i)), PRM_DeclRange(), PRM_UI_BY_TYPE));
    }
    COP_Table::get()->add(new OP_Creator(
        &COPbenchMakePlain,
        new OP_Operator(name.c_str(), ("Wide " + std::to_string(n)).c_str(), &parms, nullptr, "", 0, 1, 1, 1, 0), nullptr));
    return name.c_str();
}

void
BM_NPBuild(benchmark::State &state)
{
    if (!COPbenchStarted() || !NP_ParmCreator::startCreator())
    {
        state.SkipWithError("the node layers did not start");
        return;
    }
    const int n = int(state.range(0));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    {
        std::unique_ptr<OP_Node> node(COP_Table::get()->createNode(wideType(n), nullptr, "n"));
        NP_State panel(nullptr);
        NP_NodeDialog dialog(&panel, nullptr);
        dialog.setGeometry(0, 0, 480, 800);
        // The fastest build counts for the ratio: on a busy machine the
        // mean carries whatever else ran meanwhile.
        double fastest = 0.0;
        int changes = 0;
        const int rebuildsBefore = dialog.getRebuildCount();
        for (auto _ : state)
        {
            auto t0 = std::chrono::steady_clock::now();
            dialog.setNode(node.get());
            dialog.setLayoutValid(false);
            dialog.layout();
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (fastest == 0.0 || took < fastest)
                fastest = took;
            state.PauseTiming();
            dialog.setNode(nullptr);
            changes += 2;
            MSG_Queue::get()->dispatch(0);
            state.ResumeTiming();
        }
        state.counters["widgets"] = double(n);
        state.counters["rebuilds_per_change"] =
            changes ? double(dialog.getRebuildCount() - rebuildsBefore) / changes : 0.0;
        theSeconds[n] = fastest;
    }
    MSG_Queue::get()->dispatch(0);
    UT_ErrorMgr::get()->popErrorList();
    if (theSeconds.count(100) && theSeconds.count(200))
        state.counters["x_of_100"] = theSeconds[200] / theSeconds[100];
}

} // namespace

BENCHMARK(BM_NPBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
