#include "CMD_Manager.h"
#include "COP_MaskSimple.h"
#include "COP_Roto.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IMBenchUtil.h"
#include "IM_Cache.h"
#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Op.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "PRM_Creator.h"
#include "PRM_Base.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "PRM_SampleRemap.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpMgr.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Cooking a chain of masked nodes into a processing list, for chains of
// 1,000 and 2,000 nodes in one run, requests of the two alternating (counter "ratio" = time of 2,000 /
// time of 1,000; linear cost gives 2). "cook" makes every node cook
// (the chain is out of date before each request); "kept" asks again with
// every node's kept list in place. "BuiltIn" is a chain of built-in node
// types (colour, then brightness, gamma, blur, f-stops, invert, transform,
// resize, printer lights, channel swap, colour curves, convolve, corner
// pin, crop, degrain, deinterlace, edge, erode/dilate, flip, add, atop, bit
// depth, comment, contrast, difference, dissolve, the film conversions, hue
// adjust, monochrome, indexed colour, video safe, luma key and the one-input
// screen keyers, track, match move, stabilize, a roto of 50 shapes, morph,
// min/max, unsharp mask, rank, sharpen, vector blur, vector warp, grain and
// pixmath in turn; the two-input ones take the colour as their second
// image). "Multicomp" is a chain of layered composites of 16 layers each,
// the previous node the bottom layer and 15 shared colour sources the
// others.
//
// BM_MulticompRender16 renders a layered composite of 16 float colour
// layers of 2048x1556 (over, add, multiply and screen in turn, every other
// layer at opacity 0.5) on every core, each run alternating with a memcpy
// of one frame over the same pool; "ratio" is the render's time over the
// memcpy's (about three passes a layer). "TimeBlurOverPulldown" cooks one
// frame of a time blur of size 9 over a 3:2 pulldown of a colour source
// (counter "ratio" = its time / the time of cooking its input, the
// pulldown, at the nine frames it reads; the blur adds one accumulation
// step per frame, so it stays within 2).
//
// BM_TimeBlurLongKernel renders frame 2 of a time blur over a colour source
// of three frames (64x36 float) with kernel sizes 11 and 10,001, the two
// alternating: most frames of the long kernel are held copies of the
// source's ends, each one more use of the same step. "ratio" is the time
// of 10,001 over the time of 11 (within 3 when planning the uses of a step
// is linear in their number).

namespace {

using Clock = std::chrono::steady_clock;

class PassOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return 2; }
};

class ChainMasked : public COP_MaskSimple
{
public:
    ChainMasked(const char *name, OP_Operator *op) : COP_MaskSimple(name, nullptr, op, true) {}
    bool reloadFromText(const char *) override { return false; }
    IM_Op *getImOp(const IM_Context &context) override
    {
        int action = 0, channel = 0;
        if (!getMaskAction(action, context.getFrame()) ||
            !getMaskChannel(channel, context.getFrame()))
            return nullptr;
        return new PassOp;
    }
};

class Source : public COP_Node
{
public:
    using COP_Node::COP_Node;
    bool reloadFromText(const char *) override { return false; }
    EXEC_ProcessNode *cook(const IM_Context &, EXEC_ProcessList &list) override
    {
        return addStep(list, new PassOp, {nullptr, nullptr});
    }
};

// A chain of n nodes after a source, made by the two functions.
struct Chain
{
    std::vector<std::unique_ptr<COP_Node>> nodes;

    Chain(int n, const std::function<COP_Node *()> &source,
          const std::function<COP_Node *(int)> &link)
    {
        nodes.emplace_back(source());
        for (int i = 0; i < n; ++i)
        {
            nodes.emplace_back(link(i));
            nodes.back()->setInput(0, nodes[size_t(i)].get(), 0);
            // Two-input types take the source as their second image.
            if (nodes.back()->getOperator() && nodes.back()->getOperator()->getMinInputs() > 1)
                nodes.back()->setInput(1, nodes.front().get(), 0);
        }
    }
    ~Chain()
    {
        while (!nodes.empty())
            nodes.pop_back();
    }

    // Seconds of one request for the last node's output.
    double request(const IM_Context &context, bool kept)
    {
        if (!kept)
            nodes.front()->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        auto t0 = Clock::now();
        {
            EXEC_ProcessList list;
            benchmark::DoNotOptimize(nodes.back()->getOutputOp(context, list));
        }
        auto t1 = Clock::now();
        MSG_Queue::get()->dispatch(0);
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

// Seconds per request for chains of 1,000 and 2,000 nodes, their requests
// alternating so that a change of machine load weighs on both alike.
void
timeChains(const std::function<COP_Node *()> &source, const std::function<COP_Node *(int)> &link,
           bool kept, int reps, double &small, double &large)
{
    {
        Chain one(1000, source, link);
        Chain two(2000, source, link);
        MSG_Queue::get()->dispatch(0);
        const IM_Context context(UT_Frame(1.0f));
        one.request(context, true);
        two.request(context, true);
        double a = 0, b = 0;
        for (int r = 0; r < reps; ++r)
        {
            a += one.request(context, kept);
            b += two.request(context, kept);
        }
        small += a / reps;
        large += b / reps;
    }
    MSG_Queue::get()->dispatch(0);
}

// The masked test nodes after a plain source.
void
timeMaskedChains(bool kept, int reps, double &small, double &large)
{
    PRM_DeclList templates;
    COP_MaskSimple::addParms(&templates, true, true, 31);
    std::unique_ptr<OP_Operator> op(
        new OP_Operator("masked", "Masked", &templates, nullptr, "", 1, 2, 1, 1, 0));
    std::unique_ptr<OP_Operator> sourceOp(
        new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
    timeChains([&] { return new Source("src", nullptr, sourceOp.get()); },
               [&](int) { return new ChainMasked("m", op.get()); }, kept, reps, small, large);
}

// Square shapes of twelve control points.
void
addShapes(COP_Roto &roto, int count)
{
    std::vector<UT_Value> points;
    const float corners[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    for (const auto &corner : corners)
        for (int k = 0; k < 3; ++k)
            points.emplace_back(2, corner);
    PRM_List *splines = roto.getParmList("splines");
    for (int i = 0; i < count; ++i)
    {
        roto.addSpline("");
        auto *item = dynamic_cast<PRM_List *>(splines->getParm(splines->getNumParms() - 1));
        auto *shape = item ? dynamic_cast<PRM_Shape *>(item->findChild("spline")) : nullptr;
        if (shape)
        {
            shape->insertKey(UT_Frame(1.0f), false, 0);
            shape->setKeyValues(0, points, false);
        }
    }
}

// Built-in node types in turn after a colour source.
void
timeBuiltInChains(bool kept, int reps, double &small, double &large)
{
    static const char *const theTypes[] = {
        "brightness",  "gamma",     "blur",      "fstops", "invert",  "transform",
        "resize",      "printerlights", "channelswap", "colorcurves", "convolve", "cornerpin",
        "crop",        "degrain",   "deinterlace", "edge", "erodedilate", "flipflop",
        "add",         "atop",      "bitdepth",  "comment", "contrast", "difference",
        "dissolve",    "lintolog",  "logtolin",  "hueadjust", "monochrome", "indexedcolor",
        "videosafe",   "lumakey",   "ultimatte", "ultimatte_cc", "ultimatte_gk",
        "track",       "matchmove", "stabilize", "roto",  "morph",   "minmax",  "unsharpmask",
        "rank",        "sharpen",   "vectorblur", "vectorwarp", "grain", "pixmath"};
    auto make = [](const char *type) {
        auto *node = static_cast<COP_Node *>(COP_Table::get()->createNode(type, nullptr, type));
        // Outside a project there are no track points to follow: the
        // track-driven transforms run with their modes off.
        if (PRM_Parm *mode = node->getParm("translationlist.translation"))
            mode->setInt(0, true, false);
        if (auto *roto = dynamic_cast<COP_Roto *>(node))
            addShapes(*roto, 50);
        return node;
    };
    timeChains(
        [&] {
            COP_Node *color = make("color");
            color->getSampleRemap()->setFrameRange(
                UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)), false);
            return color;
        },
        [&](int i) { return make(theTypes[size_t(i) % std::size(theTypes)]); }, kept, reps,
        small, large);
}

COP_Node *
makeNode(const char *type)
{
    return static_cast<COP_Node *>(COP_Table::get()->createNode(type, nullptr, type));
}

// Seconds per request of the blur's output at a frame, and of nine
// requests of its input at the frames the blur reads, alternating.
void
timeTimeBlur(int reps, double &blurred, double &plain)
{
    auto make = [](const char *type) {
        return std::unique_ptr<COP_Node>(
            static_cast<COP_Node *>(COP_Table::get()->createNode(type, nullptr, type)));
    };
    std::unique_ptr<COP_Node> color = make("color");
    std::unique_ptr<COP_Node> pulldown = make("pulldown");
    std::unique_ptr<COP_Node> blur = make("timeblur");
    color->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)),
                                           false);
    pulldown->setInput(0, color.get(), 0);
    blur->setInput(0, pulldown.get(), 0);
    blur->reloadFromText("kernel_size: 9;\n");
    MSG_Queue::get()->dispatch(0);
    IM_Context context(UT_Frame(50.0f));
    context.setReferenceKind(IM_Context::OUTPUT);
    auto once = [&](COP_Node *node, int first, int count) {
        color->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        auto t0 = Clock::now();
        for (int f = first; f < first + count; ++f)
        {
            EXEC_ProcessList list;
            IM_Context at(context);
            at.setFrame(UT_Frame(float(f)));
            benchmark::DoNotOptimize(node->getOutputOp(at, list));
        }
        auto t1 = Clock::now();
        MSG_Queue::get()->dispatch(0);
        return std::chrono::duration<double>(t1 - t0).count();
    };
    once(blur.get(), 50, 1);
    once(pulldown.get(), 46, 9);
    double a = 0, b = 0;
    for (int r = 0; r < reps; ++r)
    {
        a += once(blur.get(), 50, 1);
        b += once(pulldown.get(), 46, 9);
    }
    blurred += a / reps;
    plain += b / reps;
    blur.reset();
    pulldown.reset();
    color.reset();
    MSG_Queue::get()->dispatch(0);
}

void
setValue(COP_Node *node, const char *name, const UT_Value &value)
{
    PRM_Parm *parm = node->getParm(name);
    if (!parm || !node->setParmValue(parm->getId(), value, UT_Frame(1.0f), true))
        std::abort();
}

COP_Node *
makeColour()
{
    COP_Node *color = makeNode("color");
    color->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)),
                                           false);
    return color;
}

// A colour source and n brightness nodes after it, each fed by the one
// before.
std::vector<std::unique_ptr<COP_Node>>
brightnessChain(int n)
{
    std::vector<std::unique_ptr<COP_Node>> chain;
    chain.emplace_back(makeColour());
    for (int i = 0; i < n; ++i)
    {
        chain.emplace_back(makeNode("brightness"));
        chain.back()->setInput(0, chain[size_t(i)].get(), 0);
    }
    return chain;
}

// Layered composites of 16 layers after a colour source.
void
timeMulticompChains(bool kept, int reps, double &small, double &large)
{
    std::vector<std::unique_ptr<COP_Node>> layers;
    for (int i = 0; i < 15; ++i)
        layers.emplace_back(makeColour());
    timeChains(makeColour,
               [&](int) {
                   COP_Node *comp = makeNode("multicomp");
                   for (unsigned i = 0; i < 15; ++i)
                       comp->setInput(i + 1, layers[i].get(), 0);
                   // Set, so that connecting the bottom layer does not ask
                   // the chain below for its image (the building of the
                   // chain is not what is timed).
                   if (PRM_Base *p = comp->getListMember("inputlist", 0, "premultiply"))
                       p->setFlag(PRM_Base::FLAG_USER_SET, true);
                   return comp;
               },
               kept, reps, small, large);
}

// The layers a cook needs (with the worker pool on every core for a
// render), for the life of the scope.
struct NodeLayers
{
    explicit NodeLayers(bool pool) : myPool(pool)
    {
        UT_ErrorMgr::start();
        if (myPool)
            IM_Op::start(IMBench::allCores());
        MSG_Name::start();
        MSG_Queue::start();
        CMD_Manager::start();
        UT_PopupHelpMgr::start();
        UT_DependencyMgr::start();
        PRM_Creator::start();
        OP_Start::start();
        COP_Node::start();
    }
    ~NodeLayers()
    {
        COP_Node::stop();
        OP_Start::stop();
        PRM_Creator::stop();
        UT_DependencyMgr::stop();
        UT_PopupHelpMgr::stop();
        CMD_Manager::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        if (myPool)
            IM_Op::stop();
    }
    NodeLayers(const NodeLayers &) = delete;
    NodeLayers &operator=(const NodeLayers &) = delete;
    bool myPool;
};

void
run(benchmark::State &state, bool kept, bool builtIn, bool multicomp = false)
{
    NodeLayers started(false);
    double small = 0, large = 0;
    for (auto _ : state)
    {
        if (multicomp)
            timeMulticompChains(kept, 3, small, large);
        else if (builtIn)
            timeBuiltInChains(kept, 3, small, large);
        else
            timeMaskedChains(kept, 10, small, large);
    }
    state.counters["ms_1000"] = small / double(state.iterations()) * 1000.0;
    state.counters["ms_2000"] = large / double(state.iterations()) * 1000.0;
    state.counters["ratio"] = small > 0 ? large / small : 0;
}

void
BM_CookMaskedChain(benchmark::State &state)
{
    run(state, false, false);
}

void
BM_KeptMaskedChain(benchmark::State &state)
{
    run(state, true, false);
}

void
BM_CookBuiltInChain(benchmark::State &state)
{
    run(state, false, true);
}

void
BM_CookMulticompChain(benchmark::State &state)
{
    run(state, false, true, true);
}

// One render of the composite's output step on this thread and the pool.
bool
renderOnce(COP_Node *comp)
{
    IM_Context context{UT_Frame(1.0f)};
    context.setQuality(IM_Context::HIGH);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = comp->getOutputOp(context, list);
    if (!step)
        return false;
    list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{step});
    list.setResultRegion(IM_Region(2048, 1556));
    list.prepare();
    uint64_t bytes = 0;
    return list.plan(bytes) && !list.execute();
}

void
BM_MulticompRender16(benchmark::State &state)
{
    NodeLayers started(true);
    {
        std::vector<std::unique_ptr<COP_Node>> layers;
        std::unique_ptr<COP_Node> comp(makeNode("multicomp"));
        const char *const types[] = {"over", "add", "multiply", "screen"};
        for (unsigned i = 0; i < 16; ++i)
        {
            layers.emplace_back(makeColour());
            COP_Node *c = layers.back().get();
            setValue(c, "size.width", UT_Value(2048));
            setValue(c, "size.height", UT_Value(1556));
            setValue(c, "bit_depth", UT_Value("32bit"));
            setValue(c, "color.red", UT_Value(0.05f * float(i)));
            setValue(c, "color.alpha", UT_Value(0.5f + 0.03f * float(i)));
            comp->setInput(i, c, 0);
            if (i > 0)
            {
                auto *type = dynamic_cast<PRM_Parm *>(
                    comp->getListMember("inputlist", i, "composite_type"));
                auto *opacity =
                    dynamic_cast<PRM_Parm *>(comp->getListMember("inputlist", i, "opacity"));
                if (!type || !opacity || !type->setFromString(types[i % 4], true) ||
                    (i % 2 && !opacity->setFloat(0.5f, UT_Frame(1.0f), true, true)))
                    std::abort();
            }
        }
        MSG_Queue::get()->dispatch(0);
        std::unique_ptr<IM_Img> src(IM_Img::create(IMBench::filmDesc(), "bench"));
        std::unique_ptr<IM_Img> dst(IM_Img::create(IMBench::filmDesc(), "bench"));
        IMBench::fillRamp(src.get());
        IMBench::MemcpyJob copy(dst.get(), src.get());
        double renderSeconds = 0, copySeconds = 0;
        for (auto _ : state)
        {
            IMBench::Clock::time_point t0 = IMBench::Clock::now();
            if (!renderOnce(comp.get()))
            {
                state.SkipWithError("render failed");
                break;
            }
            renderSeconds += IMBench::seconds(t0, IMBench::Clock::now());
            copySeconds += copy.run();
            comp->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        }
        const double n = double(std::max<int64_t>(state.iterations(), 1));
        state.counters["render_ms"] = renderSeconds * 1000.0 / n;
        state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
        state.counters["ratio"] = copySeconds > 0 ? renderSeconds / copySeconds : 0;
        comp.reset();
        layers.clear();
        MSG_Queue::get()->dispatch(0);
    }
}

void
BM_CookTimeBlurOverPulldown(benchmark::State &state)
{
    NodeLayers started(false);
    double blurred = 0, plain = 0;
    for (auto _ : state)
        timeTimeBlur(200, blurred, plain);
    state.counters["us_blur"] = blurred / double(state.iterations()) * 1e6;
    state.counters["us_nine"] = plain / double(state.iterations()) * 1e6;
    state.counters["ratio"] = plain > 0 ? blurred / plain : 0;
}

// Seconds of one render of the blur's frame 2 at the kernel size.
double
renderTimeBlur(COP_Node *blur, int size)
{
    const std::string text = "kernel_size: " + std::to_string(size) + ";\n";
    blur->reloadFromText(text.c_str());
    MSG_Queue::get()->dispatch(0);
    IMBench::Clock::time_point t0 = IMBench::Clock::now();
    IM_Context context{UT_Frame(2.0f)};
    context.setQuality(IM_Context::HIGH);
    EXEC_ProcessList list;
    EXEC_ProcessNode *step = blur->getOutputOp(context, list);
    if (!step)
        std::abort();
    list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{step});
    list.setResultRegion(IM_Region(64, 36));
    list.prepare();
    uint64_t bytes = 0;
    if (!list.plan(bytes) || list.execute())
        std::abort();
    return IMBench::seconds(t0, IMBench::Clock::now());
}

void
BM_TimeBlurLongKernel(benchmark::State &state)
{
    NodeLayers started(true);
    {
        std::unique_ptr<COP_Node> color(makeColour());
        std::unique_ptr<COP_Node> blur(makeNode("timeblur"));
        setValue(color.get(), "size.width", UT_Value(64));
        setValue(color.get(), "size.height", UT_Value(36));
        setValue(color.get(), "bit_depth", UT_Value("32bit"));
        color->getSampleRemap()->setFrameRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(3.0f)),
                                               false);
        blur->setInput(0, color.get(), 0);
        double shortSeconds = 0, longSeconds = 0;
        for (auto _ : state)
        {
            shortSeconds += renderTimeBlur(blur.get(), 11);
            longSeconds += renderTimeBlur(blur.get(), 10001);
        }
        const double n = double(std::max<int64_t>(state.iterations(), 1));
        state.counters["ms_11"] = shortSeconds * 1000.0 / n;
        state.counters["ms_10001"] = longSeconds * 1000.0 / n;
        state.counters["ratio"] = shortSeconds > 0 ? longSeconds / shortSeconds : 0;
        blur.reset();
        color.reset();
        MSG_Queue::get()->dispatch(0);
    }
}

// One frame's cook of a gamma node after a colour source, the gamma out
// of date each time (the source's cook is kept): what a cook costs when it
// is mostly reading its parameters. Counter "us_cook" is one cook.
void
BM_CookGammaFrame(benchmark::State &state)
{
    NodeLayers started(false);
    {
        std::unique_ptr<COP_Node> color(makeColour());
        std::unique_ptr<COP_Node> gamma(makeNode("gamma"));
        gamma->setInput(0, color.get(), 0);
        gamma->reloadFromText("gamma_list.gamma: 1.8;\n");
        MSG_Queue::get()->dispatch(0);
        IM_Context context(UT_Frame(50.0f));
        context.setReferenceKind(IM_Context::OUTPUT);
        double seconds = 0;
        int64_t cooks = 0;
        for (auto _ : state)
        {
            gamma->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
            auto t0 = Clock::now();
            {
                EXEC_ProcessList list;
                benchmark::DoNotOptimize(gamma->getOutputOp(context, list));
            }
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++cooks;
            MSG_Queue::get()->dispatch(0);
        }
        state.counters["us_cook"] = cooks ? seconds / double(cooks) * 1e6 : 0;
        gamma.reset();
        color.reset();
        MSG_Queue::get()->dispatch(0);
    }
}

// A parameter edit of the first node of a chain of brightness nodes after a
// colour source, then the cook of that node's output (a viewer on the
// edited node), for chains of 20 and 2,000 nodes in turn: counter "ratio"
// is the time of 2,000 over the time of 20 (1 when an edit costs what the
// nodes it changes cost, not the whole graph). "first_ms_*" is the first
// edit, which tells every node below once.
// With "last", the request is made of the chain's last node instead, as a
// viewer on the chain's output asks it: its descriptor, then its step, so
// that every node of the chain cooks again.
double
editAndCook(std::vector<std::unique_ptr<COP_Node>> &chain, float value, bool last = false)
{
    const IM_Context context(UT_Frame(1.0f));
    auto t0 = Clock::now();
    setValue(chain[1].get(), "brightness.red", UT_Value(value));
    COP_Node *viewed = last ? chain.back().get() : chain[1].get();
    if (last)
    {
        IM_ImgDesc desc;
        benchmark::DoNotOptimize(viewed->getInfo(desc, context));
    }
    {
        EXEC_ProcessList list;
        benchmark::DoNotOptimize(viewed->getOutputOp(context, list));
    }
    MSG_Queue::get()->dispatch(0);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void
BM_EditAtTheTopOfAChain(benchmark::State &state)
{
    const bool last = state.range(0) != 0;
    NodeLayers started(false);
    {
        std::vector<std::unique_ptr<COP_Node>> small = brightnessChain(20), large = brightnessChain(2000);
        MSG_Queue::get()->dispatch(0);
        double a = 0, b = 0;
        // The first edit after the chains are wired tells every node below
        // once; the edits measured are the ones after it.
        float value = 1.5f;
        const double first20 = editAndCook(small, value, last);
        const double first2000 = editAndCook(large, value, last);
        for (auto _ : state)
        {
            value += 0.01f;
            a += editAndCook(small, value, last);
            b += editAndCook(large, value, last);
        }
        const double n = double(state.iterations());
        state.counters["ms_20"] = a / n * 1000.0;
        state.counters["ms_2000"] = b / n * 1000.0;
        state.counters["ratio"] = a > 0 ? b / a : 0;
        state.counters["first_ms_20"] = first20 * 1000.0;
        state.counters["first_ms_2000"] = first2000 * 1000.0;
        for (auto *chain : {&small, &large})
            while (!chain->empty())
                chain->pop_back();
        MSG_Queue::get()->dispatch(0);
    }
}

// A parameter edit of the last node of a chain of brightness nodes after a
// colour source, then the render of that node's output as a viewer asks
// for it (cook, prepare, plan, run, with the image cache and the worker
// pool), for chains of 20, 2,000 and 10,000 nodes in turn. The steps fuse
// into one look-up operation. Counters "ms_*" are one edit of each chain,
// "prep_ms_*" the part from the cook to the end of the plan, "ratio_*" the
// larger chains' times over the 20-node one's.
double
editLastAndRender(std::vector<std::unique_ptr<COP_Node>> &chain, float value, double &prep)
{
    IM_Context context(UT_Frame(1.0f));
    context.setQuality(IM_Context::HIGH);
    COP_Node *last = chain.back().get();
    auto t0 = Clock::now();
    setValue(last, "brightness.red", UT_Value(value));
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = last->getOutputOp(context, list);
        IM_ImgDesc desc;
        if (!step || !last->getInfo(desc, context))
            std::abort();
        list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{step});
        list.setResultRegion(desc.getWindow());
        list.prepare();
        uint64_t bytes = 0;
        if (!list.plan(bytes))
            std::abort();
        prep += std::chrono::duration<double>(Clock::now() - t0).count();
        if (list.execute())
            std::abort();
    }
    MSG_Queue::get()->dispatch(0);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void
BM_EditAtTheEndOfAFusedChain(benchmark::State &state)
{
    NodeLayers started(true);
    IM_Cache::start();
    {
        const int sizes[] = {20, 2000, 10000};
        std::vector<std::vector<std::unique_ptr<COP_Node>>> chains;
        for (int n : sizes)
            chains.push_back(brightnessChain(n));
        MSG_Queue::get()->dispatch(0);
        double total[3] = {0, 0, 0}, prep[3] = {0, 0, 0}, unused = 0;
        float value = 1.5f;
        for (auto &chain : chains)
            editLastAndRender(chain, value, unused);
        for (auto _ : state)
        {
            value += 0.01f;
            for (size_t i = 0; i < chains.size(); ++i)
                total[i] += editLastAndRender(chains[i], value, prep[i]);
        }
        const double n = double(state.iterations());
        for (size_t i = 0; i < chains.size(); ++i)
        {
            const std::string size = std::to_string(sizes[i]);
            state.counters["ms_" + size] = total[i] / n * 1000.0;
            state.counters["prep_ms_" + size] = prep[i] / n * 1000.0;
            if (i > 0)
                state.counters["ratio_" + size] = total[0] > 0 ? total[i] / total[0] : 0;
        }
        for (auto &chain : chains)
            while (!chain.empty())
                chain.pop_back();
        MSG_Queue::get()->dispatch(0);
    }
    IM_Cache::stop();
}

} // namespace

BENCHMARK(BM_EditAtTheTopOfAChain)
    ->ArgName("last")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditAtTheEndOfAFusedChain)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookGammaFrame);
BENCHMARK(BM_CookMaskedChain)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptMaskedChain)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookBuiltInChain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookTimeBlurOverPulldown)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookMulticompChain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MulticompRender16)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeBlurLongKernel)->Iterations(3)->Unit(benchmark::kMillisecond);
