// Redrawing the clip editor's canvas with 100 and with 200 clip strips,
// every strip shown (the canvas tall enough for all of them), each clip
// cut into four segments. Both sizes run in one program; the ratio of 200
// to 100 is printed as x_of_100 (near-linear: within 2.2x). The drawing
// goes to an X server ($DISPLAY, or an Xvfb of its own when that is
// unset).

// Before the X headers, whose macros clash with its names.
#include "REBenchX.h"

#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "FC_SampleRemap.h"
#include "LO_AttrCache.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Timer.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "OP_Start.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "PRM_SampleRemap.h"
#include "SI_Notify.h"
#include "TL_AttributesList.h"
#include "TL_Preferences.h"
#include "TL_State.h"
#include "TL_Strip.h"
#include "TL_Timeline.h"
#include "TL_WorkArea.h"
#include "UI_Settings.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<int, double> theSeconds;

// The node layers, a project and its environment, the clip editor's
// preferences and attributes; made once.
struct Setup
{
    UT_ErrorList errors;
    std::unique_ptr<COPUI_Environment> env;
    bool ready = false;

    Setup()
    {
        if (!REBenchX::Session::get().isUp())
            return;
        if (!UT_ErrorMgr::start() || !CMD_Manager::start() || !UT_PopupHelpMgr::start() ||
            !UT_DependencyMgr::start() || !PRM_Creator::start() || !PREF_Manager::start() ||
            !PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()) || !PI_BuiltIns::start() ||
            !OP_Start::start() || !COP_ParmStd::start() || !COP_Node::start() ||
            !PJ_Manager::start("group") || !MSG_Timer::start() || !MSG_Undo::start(100) ||
            !SI_Notify::registerType() || !LO_AttrCache::start() || !TL_AttributesList::start() ||
            !TL_Preferences::start())
            return;
        // The interface settings print what they could not read.
        std::fflush(stdout);
        UI_Settings::start();
        UT_ErrorMgr::get()->pushErrorList(&errors);
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
        UT_CharString name;
        if (!PJ_Manager::get()->newProject(name, nullptr))
            return;
        env = std::make_unique<COPUI_Environment>(name.buffer());
        ready = env->getProject() != nullptr;
    }
};

Setup &
setup()
{
    static Setup *s = new Setup;
    return *s;
}

void
BM_TLRedraw(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.ready)
    {
        state.SkipWithError(REBenchX::Session::get().isUp() ? "the clip editor did not start"
                                                            : REBenchX::Session::get()
                                                                  .getProblem()
                                                                  .c_str());
        return;
    }
    const int strips = int(state.range(0));
    COP_Network *top = s.env->getProject()->getNetwork();
    for (int i = 0; i < strips; ++i)
    {
        OP_Node *node = top->createChild("color", ("c" + std::to_string(i)).c_str());
        FC_SampleRemap *curve = node->getSampleRemap()->getRemap();
        curve->reset(UT_FrameRange(UT_Frame(float(1 + i % 7)), 40.0f));
        for (int k = 1; k < 4; ++k)
            curve->splitAt(UT_Frame(0.5f + float(i % 7) + 10.0f * float(k)));
        node->setTimeline(true);
    }
    MSG_Queue::get()->dispatch(0);
    double total = 0.0;
    int runs = 0;
    {
        TL_State view(s.env.get());
        TL_WorkArea area(s.env.get(), &view);
        TL_Timeline *canvas = area.getTimeline();
        view.setGap(4);
        view.updateGeometry();
        canvas->updateThumbnails();
        const int h = canvas->getNumChildren() ? canvas->getStrip(0)->getStripHeight() : 24;
        canvas->setGeometry(0, 0, REBenchX::theWidth, strips * (h + TL_Timeline::STRIP_GAP));
        canvas->layout();
        for (int i = 0; i < canvas->getNumChildren(); ++i)
            canvas->getChild(i)->open();
        RE_Render *r = RE_Render::get();
        for (auto _ : state)
        {
            if (!r->begin(REBenchX::Session::get().getWindow(), RE_Rect(), false))
            {
                state.SkipWithError("no drawing");
                break;
            }
            auto t0 = std::chrono::steady_clock::now();
            canvas->draw(*r);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            r->end();
            ++runs;
        }
        state.counters["strips"] = double(canvas->getNumChildren());
    }
    for (int i = 0; i < strips; ++i)
        if (OP_Node *node = top->findChild(("c" + std::to_string(i)).c_str()))
        {
            top->removeChild(node);
            delete node;
        }
    MSG_Queue::get()->dispatch(0);
    theSeconds[strips] = total / (runs ? runs : 1);
    if (theSeconds.count(100) && theSeconds.count(200))
        state.counters["x_of_100"] = theSeconds[200] / theSeconds[100];
}

} // namespace

BENCHMARK(BM_TLRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
