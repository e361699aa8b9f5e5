// A message's way down a gamma node's layers: a notification that no layer
// handles (another node's "autokeychanged"), which goes through every
// layer's table to the base, and "nodeworksheetthumbnailon", which the
// node layer handles (the node shows its thumbnail already, so only the
// dispatch is timed).

#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_Creator.h"
#include "OP_Notify.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include "NodeLayersStart.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A group holding one gamma node.
struct Scene
{
    Scene()
        : net("project", nullptr, COP_Table::get()->find("group")->getOperator())
    {
        UT_ErrorMgr::get()->pushErrorList(&errors);
        gamma = COP_Table::get()->createNode("gamma", &net, "gamma1");
        if (gamma)
            net.adoptChild(gamma);
        MSG_Queue::get()->dispatch(0);
    }
    ~Scene()
    {
        MSG_Queue::get()->dispatch(0);
        UT_ErrorMgr::get()->popErrorList();
    }

    UT_ErrorList errors;
    COP_Network net;
    OP_Node *gamma = nullptr;
};

// The scene, or null after marking the benchmark skipped.
std::unique_ptr<Scene>
sceneFor(benchmark::State &state)
{
    if (!nodeLayersStarted())
    {
        state.SkipWithError("the node layers did not start");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    if (!scene->gamma)
    {
        state.SkipWithError("no gamma node");
        return nullptr;
    }
    return scene;
}

void
BM_NodeMessageUnhandledNotify(benchmark::State &state)
{
    std::unique_ptr<Scene> scene = sceneFor(state);
    if (!scene)
        return;
    OP_Notify note(scene->net.getAddress(), OP_NOTIFY_AUTOKEY_CHANGED);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->gamma->handleMessage(&note));
}

void
BM_NodeMessageThumbnailOn(benchmark::State &state)
{
    std::unique_ptr<Scene> scene = sceneFor(state);
    if (!scene)
        return;
    OP_Action on(scene->net.getAddress(), OP_ACTION_THUMBNAIL_ON);
    delete scene->gamma->handleMessage(&on);
    MSG_Queue::get()->dispatch(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->gamma->handleMessage(&on));
}

} // namespace

BENCHMARK(BM_NodeMessageUnhandledNotify);
BENCHMARK(BM_NodeMessageThumbnailOn);
