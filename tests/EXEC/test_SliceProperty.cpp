// Random graphs of operations that read neighbouring rows, with shared
// consumers, image-cache lists and slice limits from none to many bands:
// every plan, sliced or not, must give the bytes of a plain evaluation of
// the graph, or fail with a message.

#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RunFixture.h"
#include "IM_BitDepth.h"
#include "IM_KeepImg.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const int W = 6, H = 37;

uint64_t theMemory = 0;
uint64_t fixedMemory()
{
    return theMemory;
}

typedef std::vector<unsigned char> Plane;  // W x H, row by row

// Base of the graph's operations: one-channel 8-bit images over W x H,
// computed on the calling thread. A read outside what the input holds
// fails the run instead of reading stray memory.
class GraphOp : public EXEC_ProbeOp
{
public:
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        if (int(inputs.size()) != getNumInputs())
            return false;
        result = IM_ImgDesc(IM_Region(W, H), IM_BitDepth::UINT8, 1);
        return true;
    }
    // The value of one pixel from the inputs' values; in is null-safe.
    virtual unsigned char pixel(int x, int y, const std::vector<IM_Img *> &in, bool &ok) const = 0;
    // The same over whole planes, for the reference.
    virtual unsigned char plain(int x, int y, const std::vector<const Plane *> &in) const = 0;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        bool ok = true;
        for (int y = result->getY(); ok && y <= result->getTopY(); ++y)
        {
            auto *p = static_cast<unsigned char *>(result->getLineAddr(y));
            for (int x = result->getX(); ok && x <= result->getLastX(); ++x)
                p[x - result->getX()] = pixel(x, y, inputs, ok);
        }
        return ok;
    }

protected:
    static unsigned char at(IM_Img *img, int x, int y, bool &ok)
    {
        if (!img || !img->getWindow().contains(x, y))
        {
            ok = false;
            return 0;
        }
        return *static_cast<unsigned char *>(img->getPixelAddr(x, y));
    }
    static int clampRow(int y) { return std::min(std::max(y, 0), H - 1); }
};

class Generator : public GraphOp
{
public:
    explicit Generator(int seed) : mySeed(seed) {}
    int getNumInputs() const override { return 0; }
    bool computeInputDescs(const IM_Region &, std::vector<IM_Region> &) override { return true; }
    unsigned char pixel(int x, int y, const std::vector<IM_Img *> &, bool &) const override
    {
        return value(x, y);
    }
    unsigned char plain(int x, int y, const std::vector<const Plane *> &) const override
    {
        return value(x, y);
    }

private:
    unsigned char value(int x, int y) const
    {
        return (unsigned char)(x * 31 + y * y * 7 + mySeed * 13 + (x ^ y));
    }
    int mySeed;
};

// Row y takes row y + d of its input, clamped to the image.
class Shift : public GraphOp
{
public:
    explicit Shift(int d) : myD(d) {}
    int getNumInputs() const override { return 1; }
    bool computeInputDescs(const IM_Region &w, std::vector<IM_Region> &needed) override
    {
        if (w.isEmpty())
        {
            needed.emplace_back();
            return true;
        }
        int lo = clampRow(w.getY() + myD), hi = clampRow(w.getTopY() + myD);
        needed.emplace_back(w.getWidth(), hi - lo + 1, w.getX(), lo);
        return true;
    }
    unsigned char pixel(int x, int y, const std::vector<IM_Img *> &in, bool &ok) const override
    {
        return at(in[0], x, clampRow(y + myD), ok);
    }
    unsigned char plain(int x, int y, const std::vector<const Plane *> &in) const override
    {
        return (*in[0])[size_t(clampRow(y + myD) * W + x)];
    }

private:
    int myD;
};

// The average of rows y - r to y + r of its input, clamped to the image.
class VBox : public GraphOp
{
public:
    explicit VBox(int r) : myR(r) {}
    int getNumInputs() const override { return 1; }
    bool computeInputDescs(const IM_Region &w, std::vector<IM_Region> &needed) override
    {
        if (w.isEmpty())
        {
            needed.emplace_back();
            return true;
        }
        int lo = clampRow(w.getY() - myR), hi = clampRow(w.getTopY() + myR);
        needed.emplace_back(w.getWidth(), hi - lo + 1, w.getX(), lo);
        return true;
    }
    unsigned char pixel(int x, int y, const std::vector<IM_Img *> &in, bool &ok) const override
    {
        int sum = 0;
        for (int k = -myR; k <= myR; ++k)
            sum += at(in[0], x, clampRow(y + k), ok);
        return (unsigned char)(sum / (2 * myR + 1));
    }
    unsigned char plain(int x, int y, const std::vector<const Plane *> &in) const override
    {
        int sum = 0;
        for (int k = -myR; k <= myR; ++k)
            sum += (*in[0])[size_t(clampRow(y + k) * W + x)];
        return (unsigned char)(sum / (2 * myR + 1));
    }

private:
    int myR;
};

// Reads each input at the pixel it writes, so it may run over input 0.
class Add : public GraphOp
{
public:
    int getNumInputs() const override { return 2; }
    bool canRunInPlace(int input) const override { return input == 0; }
    bool computeInputDescs(const IM_Region &w, std::vector<IM_Region> &needed) override
    {
        needed.push_back(w);
        needed.push_back(w);
        return true;
    }
    unsigned char pixel(int x, int y, const std::vector<IM_Img *> &in, bool &ok) const override
    {
        return (unsigned char)(at(in[0], x, y, ok) + at(in[1], x, y, ok));
    }
    unsigned char plain(int x, int y, const std::vector<const Plane *> &in) const override
    {
        return (unsigned char)((*in[0])[size_t(y * W + x)] + (*in[1])[size_t(y * W + x)]);
    }
};

struct Node
{
    GraphOp *op;
    std::vector<int> inputs;
    IM_CacheList *cache;
};

class EXECSliceProperty : public EXEC_RunFixture
{
protected:
    void SetUp() override
    {
        EXEC_RunFixture::SetUp();
        EXEC_ProcessList::setMemoryQuery(&fixedMemory);
    }
    void TearDown() override
    {
        EXEC_ProcessList::setMemoryQuery(nullptr);
        EXEC_RunFixture::TearDown();
    }

    std::vector<Node> randomGraph(std::mt19937 &rng)
    {
        std::vector<Node> nodes;
        const int count = 3 + int(rng() % 8);
        const bool caching = rng() % 3 != 0;
        for (int i = 0; i < count; ++i)
        {
            Node n{nullptr, {}, nullptr};
            // Inputs favour recent nodes, so that chains and shared
            // consumers both occur.
            auto pick = [&] { return std::max(0, i - 1 - int(rng() % std::min(i, 3))); };
            const int kind = i == 0 ? 0 : int(rng() % 7);
            if (kind == 0)
                n.op = make<Generator>(int(rng() % 100));
            else if (kind <= 2)
                n.op = make<Shift>(int(rng() % 9) - 4), n.inputs = {pick()};
            else if (kind <= 4)
                n.op = make<VBox>(1 + int(rng() % 4)), n.inputs = {pick()};
            else
                n.op = make<Add>(), n.inputs = {pick(), pick()};
            if (caching && rng() % 3 == 0)
                n.cache = cacheList("graph");
            nodes.push_back(n);
        }
        return nodes;
    }

    static Plane reference(const std::vector<Node> &nodes)
    {
        std::vector<Plane> planes;
        for (const Node &n : nodes)
        {
            std::vector<const Plane *> in;
            for (int i : n.inputs)
                in.push_back(&planes[size_t(i)]);
            Plane p(size_t(W * H));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    p[size_t(y * W + x)] = n.op->plain(x, y, in);
            planes.push_back(p);
        }
        return planes.back();
    }

    // Plans and runs the graph for the region; the kept bytes of the
    // region, or an empty plane with the errors in why.
    Plane run(const std::vector<Node> &nodes, const IM_Region &region, int limit, std::string &why)
    {
        IM_KeepImg *keep = make<IM_KeepImg>();
        EXEC_ProcessList list;
        std::vector<EXEC_ProcessNode *> steps;
        for (const Node &n : nodes)
        {
            std::vector<EXEC_ProcessNode *> in;
            for (int i : n.inputs)
                in.push_back(steps[size_t(i)]);
            EXEC_ProcessNode *s = list.addOp(n.op, in);
            if (n.cache)
                s->setCache(n.cache, IM_Context());
            steps.push_back(s);
        }
        list.addOp(keep, steps.back());
        list.setResultRegion(region);
        list.prepare();
        uint64_t bytes = 0;
        bool planned = limit > 1 ? list.planWithinMemory(limit) : list.plan(bytes);
        const bool ran = planned && list.execute() == nullptr;
        why = errors();
        if (!ran)
        {
            why = std::string(planned ? "run failed: " : "plan failed: ") + why;
            return Plane();
        }
        std::unique_ptr<IM_Img> img(keep->getImage("test"));
        Plane out;
        if (!img)
            return out;
        for (int y = region.getY(); y <= region.getTopY(); ++y)
            for (int x = region.getX(); x <= region.getLastX(); ++x)
                out.push_back(img->getWindow().contains(x, y)
                                  ? *static_cast<unsigned char *>(img->getPixelAddr(x, y))
                                  : 0);
        return out;
    }

    static Plane crop(const Plane &p, const IM_Region &r)
    {
        Plane out;
        for (int y = r.getY(); y <= r.getTopY(); ++y)
            for (int x = r.getX(); x <= r.getLastX(); ++x)
                out.push_back(p[size_t(y * W + x)]);
        return out;
    }

    static IM_Region randomRegion(std::mt19937 &rng)
    {
        int y0 = int(rng() % H), y1 = int(rng() % H);
        int x0 = int(rng() % W), x1 = int(rng() % W);
        return IM_Region(std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1, std::min(x0, x1),
                         std::min(y0, y1));
    }
};

TEST_F(EXECSliceProperty, SlicedRandomGraphsGiveTheUnslicedBytes)
{
    const int limits[] = {2, 3, 4, 7, 16, 64};
    std::mt19937 rng(20261218);
    int failures = 0;
    for (int g = 0; g < 300 && failures < 5; ++g)
    {
        std::vector<Node> nodes = randomGraph(rng);
        const Plane expected = reference(nodes);
        const int limit = limits[rng() % (sizeof limits / sizeof limits[0])];
        // Memory short enough to slice, now and then plenty.
        const uint64_t memory = rng() % 5 == 0 ? uint64_t(1) << 40 : 1 + rng() % 400;
        const IM_Region whole(W, H);
        const IM_Region region = rng() % 3 == 0 ? randomRegion(rng) : whole;
        const IM_Region warmUp = randomRegion(rng);
        const bool warm = rng() % 2 == 0;
        SCOPED_TRACE("graph " + std::to_string(g) + ", limit " + std::to_string(limit) +
                     ", memory " + std::to_string(memory));

        std::string why;
        theMemory = memory;
        // A partial run first leaves pieces of the cached nodes in the cache.
        if (warm)
        {
            EXPECT_EQ(run(nodes, warmUp, limit, why), crop(expected, warmUp)) << why;
        }
        Plane sliced = run(nodes, region, limit, why);
        EXPECT_EQ(why, "");
        const bool slicedRan = why.empty();
        Plane plain = run(nodes, region, 1, why);
        EXPECT_EQ(plain, crop(expected, region)) << why;
        EXPECT_EQ(sliced, plain);
        if (!slicedRan || sliced != plain || plain != crop(expected, region))
            ++failures;

        // Every graph uses its own operations and cache lists.
        for (IM_Op *op : myOps)
            IM_Op::decRef(op);
        myOps.clear();
        for (IM_CacheList *list : myLists)
            IM_Cache::releaseList(list);
        myLists.clear();
    }
}

} // namespace
