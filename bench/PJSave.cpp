#include "CMD_Manager.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "COP_Table.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_Bzip2Stream.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Saving a project of 10,000 nodes as a compressed file against compressing
// the same text through UT_Bzip2Stream alone: what the save adds to the
// compression (making the text of every node, writing the file). The
// "ratio" counter is the save's time over the compression's, both measured
// in the same iterations; "text_s" is the making of the text alone. The
// text (about 600 KB) fits in one bzip2 block, which the library compresses
// only once the whole text is in, so the save costs the text plus the
// compression.

namespace {

const int theChains = 1000;
const int theChainLength = 10;

OP_Node *
makeNode(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_Node(name, parent, op);
}

// Everything a project needs, and one project of theChains chains of
// theChainLength nodes, each with a parameter set.
struct Setup
{
    Setup()
    {
        if (!UT_ErrorMgr::start() || !MSG_Name::start() || !MSG_Queue::start() ||
            !CMD_Manager::start() || !UT_PopupHelpMgr::start() || !UT_DependencyMgr::start() ||
            !PRM_Creator::start() || !OP_Start::start() || !COP_Node::start() ||
            !OS_Env::start() || !PREF_Manager::start() || !COP_ParmStd::start() ||
            !PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()) || !PI_BuiltIns::start() ||
            !PJ_Manager::start("group"))
            std::abort();
        UT_ErrorMgr::get()->pushErrorList(&errors);
        PRM_DeclList parms;
        parms.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, PRM_Name("size"),
                              PRM_DeclDefault(10.0f), PRM_DeclRange(), PRM_UI_BY_TYPE));
        COP_Table::get()->add(new OP_Creator(
            &makeNode, new OP_Operator("node", "Node", &parms, nullptr, "", 0, 1, 1, 1, 0),
            nullptr));

        UT_CharString name;
        if (!PJ_Manager::get()->newProject(name, nullptr))
            std::abort();
        projectName = name.buffer();
        project = PJ_Manager::get()->findProject(name.buffer());
        COP_Network *net = project->getNetwork();
        for (int c = 0; c < theChains; ++c)
        {
            OP_Node *previous = nullptr;
            for (int k = 0; k < theChainLength; ++k)
            {
                std::string node = "n" + std::to_string(c) + "_" + std::to_string(k);
                OP_Node *n = net->createChild("node", node.c_str());
                PRM_Base *size = n->findParm("size");
                n->setParmValue(size->getId(), UT_Value(float(c + k) * 0.5f), UT_Frame(1.0f),
                                true);
                if (previous)
                    n->setInput(0, previous, 0);
                previous = n;
            }
        }
        char tmpl[] = "/tmp/vonk_pjsave_XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        file = dir + "/bench.cvonk";
        project->write(0, &text);
    }
    ~Setup() { (void)!std::system(("rm -rf '" + dir + "'").c_str()); }

    UT_ErrorList errors;
    std::string projectName;
    PJ_Project *project = nullptr;
    std::string dir, file;
    UT_StrStream text;
};

Setup &
setup()
{
    static Setup s;
    return s;
}

double
seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void
BM_SaveCompressedProject(benchmark::State &state)
{
    Setup &s = setup();
    double save = 0.0, compress = 0.0, text = 0.0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        if (!PJ_Manager::get()->saveProject(s.projectName.c_str(), s.file.c_str()))
            state.SkipWithError("save failed");
        save += seconds(t0);

        t0 = std::chrono::steady_clock::now();
        UT_StrStream out;
        UT_Bzip2Stream bzip;
        bzip.open(&out, UT_Bzip2Stream::WRITE, 9437184);
        bzip.write(s.text.getString(), s.text.getSize());
        bzip.close();
        benchmark::DoNotOptimize(out.getSize());
        compress += seconds(t0);

        t0 = std::chrono::steady_clock::now();
        UT_StrStream plain;
        s.project->write(0, &plain);
        text += seconds(t0);
    }
    state.counters["text_s"] = text / double(state.iterations());
    state.counters["text_bytes"] = double(s.text.getSize());
    state.counters["save_s"] = save / double(state.iterations());
    state.counters["compress_s"] = compress / double(state.iterations());
    state.counters["ratio"] = compress > 0.0 ? save / compress : 0.0;
}

} // namespace

BENCHMARK(BM_SaveCompressedProject)->Unit(benchmark::kMillisecond)->Iterations(5);
