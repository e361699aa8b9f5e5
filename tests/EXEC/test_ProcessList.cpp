#include "EXEC_FusionNote.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_TestSupport.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "MSG_LockedQueue.h"

#include <string>
#include <vector>

namespace {

// An operation that computes nothing: its result is one row of the given
// number of 8-bit pixels (bit depth undetermined for a negative number),
// it combines with another combining TestOp into one named after both,
// and it records the input descriptors it was given.
class TestOp : public IM_Op
{
public:
    explicit TestOp(const std::string &name, int size = 1, bool combines = true)
        : myName(name), mySize(size), myCombines(combines)
    {
    }

    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputs, IM_ImgDesc &result) override
    {
        mySeen = inputs;
        ++myCalls;
        if (myRefuses)
            return false;
        result = IM_ImgDesc(IM_Region(mySize < 0 ? 1 : mySize, 1),
                            mySize < 0 ? int(IM_BitDepth::UNKNOWN) : int(IM_BitDepth::UINT8), 1);
        return true;
    }
    IM_Op *combine(IM_Op *inputOp) override
    {
        ++myCombineCalls;
        auto *input = dynamic_cast<TestOp *>(inputOp);
        if (!myCombines || !input || !input->myCombines)
            return nullptr;
        return new TestOp(input->myName + "+" + myName, mySize);
    }
    bool canCache() const override { return myCaches; }

    std::string myName;
    int mySize;
    bool myCombines;
    bool myCaches = true;
    bool myRefuses = false;
    int myCalls = 0;
    int myCombineCalls = 0;
    std::vector<IM_ImgDesc> mySeen;
};

// Owns the operations a test makes (the test's own reference).
class EXECList : public EXEC_Fixture
{
protected:
    void TearDown() override
    {
        for (IM_Op *op : myOps)
            IM_Op::decRef(op);
        EXEC_Fixture::TearDown();
    }
    TestOp *op(const std::string &name, int size = 1, bool combines = true)
    {
        auto *o = new TestOp(name, size, combines);
        myOps.push_back(o);
        return o;
    }
    static std::string opName(const EXEC_ProcessNode *step)
    {
        return step->getOp() ? static_cast<TestOp *>(step->getOp())->myName : "join";
    }

    std::vector<IM_Op *> myOps;
};

TEST_F(EXECList, AddOpCountsConsumersAndReferences)
{
    TestOp *a = op("a");
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *src = list.addOp(a);
        EXEC_ProcessNode *other = list.addOp(op("other"));
        EXEC_ProcessNode *twice = list.addOp(op("twice"), src, nullptr, src);
        EXEC_ProcessNode *join = list.addOp(nullptr, std::vector<EXEC_ProcessNode *>{twice, src});
        EXPECT_EQ(a->getRefCount(), 2);
        EXPECT_EQ(src->getConsumers(), 3);
        EXPECT_EQ(twice->getNumInputs(), 3);
        EXPECT_EQ(twice->getInput(1), nullptr);
        EXPECT_EQ(list.getFinalStep(), join);
        EXPECT_TRUE(join->hasInput(src));
        EXPECT_FALSE(join->hasInput(other));

        twice->replaceInput(src, other);  // the first slot only
        EXPECT_EQ(twice->getInput(0), other);
        EXPECT_EQ(twice->getInput(2), src);
        EXPECT_EQ(src->getConsumers(), 2);
        EXPECT_EQ(other->getConsumers(), 1);
        twice->replaceInput(join, src);   // not an input: nothing happens
        EXPECT_EQ(src->getConsumers(), 2);

        join->setInputs({other, nullptr});
        EXPECT_EQ(src->getConsumers(), 1);
        EXPECT_EQ(twice->getConsumers(), 0);
        EXPECT_EQ(other->getConsumers(), 2);

        // Setting the operation a step already holds keeps it alive.
        src->setOp(src->getOp());
        EXPECT_EQ(a->getRefCount(), 2);
    }
    EXPECT_EQ(a->getRefCount(), 1);
}

TEST_F(EXECList, SetCacheHoldsTheListAndItsGeneration)
{
    ASSERT_TRUE(IM_Cache::start());
    IM_CacheList *cacheList = new IM_CacheList("node");
    cacheList->newGeneration();
    IM_Context context(UT_Frame(12.0f));
    {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = list.addOp(op("a"));
        EXPECT_EQ(step->getCacheGeneration(), 0);
        step->setCache(cacheList, context);
        EXPECT_EQ(cacheList->getRefCount(), 2);
        EXPECT_EQ(step->getCacheGeneration(), 2);
        EXPECT_EQ(step->getContext(), context);
        cacheList->newGeneration();
        EXPECT_EQ(step->getCacheGeneration(), 2);
        step->setCache(cacheList, context);  // the same list again
        EXPECT_EQ(cacheList->getRefCount(), 2);
        EXPECT_EQ(step->getCacheGeneration(), 3);

        EXEC_ProcessNode *other = list.addOp(op("b"));
        other->setCache(cacheList, context);
        other->setCache(nullptr, context);
        EXPECT_EQ(other->getCacheGeneration(), 0);
        EXPECT_EQ(cacheList->getRefCount(), 2);
    }
    EXPECT_EQ(cacheList->getRefCount(), 1);
    IM_Cache::releaseList(cacheList);
    IM_Cache::stop();
}

TEST_F(EXECList, ThreeCombinableStepsFuseIntoOne)
{
    EXEC_ProcessList list;
    EXEC_ProcessNode *src = list.addOp(op("src"));
    EXEC_ProcessNode *l1 = list.addOp(op("l1"), src);
    EXEC_ProcessNode *l2 = list.addOp(op("l2"), l1);
    EXEC_ProcessNode *l3 = list.addOp(op("l3"), l2);
    l1->addNotifyAddress(MSG_Address(1));
    l2->addNotifyAddress(MSG_Address(2));
    l3->addNotifyAddress(MSG_Address(3));
    list.setStep(MSG_Address(1), IM_Context(), l1);
    list.setStep(MSG_Address(3), IM_Context(), l3);

    list.prepare();
    ASSERT_EQ(list.getNumSteps(), 2);
    EXPECT_EQ(list.getStep(0), src);
    EXPECT_EQ(list.getStep(1), l3);
    EXPECT_EQ(opName(l3), "l1+l2+l3");
    ASSERT_EQ(l3->getNumInputs(), 1);
    EXPECT_EQ(l3->getInput(0), src);
    EXPECT_EQ(l3->getNotifyAddresses(),
              (std::vector<MSG_Address>{MSG_Address(3), MSG_Address(2), MSG_Address(1)}));
    // The step map names no deleted step.
    EXPECT_EQ(list.findStep(MSG_Address(1), IM_Context()), nullptr);
    EXPECT_EQ(list.findStep(MSG_Address(3), IM_Context()), l3);
}

// While the cache runs, a list whose run of steps up to a node is the one
// an earlier list fused (same cache lists, contexts and generations) takes
// that fusion over and combines only the steps after it (the last step of
// the run always combines, so that it runs an operation of its own, which
// the fused name shows); a change anywhere
// up the run, a step without cache list or another context fuses the run
// again from the change. The source's own change does not matter: the run
// fuses the steps after it. Of the nodes of a run taken over, only the
// run's last one is told of the list's progress (node i is address i).
TEST_F(EXECList, AnUnchangedRunIsTakenOverFromTheLastFusion)
{
    ASSERT_TRUE(IM_Cache::start());
    // The source, then l1 to l4.
    std::vector<IM_CacheList *> lists;
    for (const char *name : {"src", "l1", "l2", "l3", "l4"})
        lists.push_back(new IM_CacheList(name));
    const IM_Context here(UT_Frame(1.0f));
    // Prepares the run with the given names; the final operation, and the
    // combines it took.
    struct Fused
    {
        std::string name;
        const IM_Op *op;
        int combines;
        std::vector<int> told;
    };
    auto fuse = [&](const std::vector<std::string> &names, const IM_Context &context,
                    int uncached = -1) {
        EXEC_ProcessList list;
        EXEC_ProcessNode *step = nullptr;
        std::vector<TestOp *> ops;
        for (size_t i = 0; i < names.size(); ++i)
        {
            ops.push_back(op(names[i]));
            step = step ? list.addOp(ops.back(), step) : list.addOp(ops.back());
            if (int(i) != uncached)
                step->setCache(lists[i], context);
            if (i > 0)
                step->addNotifyAddress(MSG_Address(uint32_t(i)));
        }
        list.prepare();
        int combines = 0;
        for (const TestOp *o : ops)
            combines += o->myCombineCalls;
        EXPECT_EQ(list.getNumSteps(), 2);
        std::vector<int> told;
        for (const MSG_Address &a : list.getFinalStep()->getNotifyAddresses())
            told.push_back(int(a.getValue()));
        return Fused{opName(list.getFinalStep()), list.getFinalStep()->getOp(), combines, told};
    };
    const std::vector<std::string> run{"src", "l1", "l2", "l3", "l4"};
    const Fused first = fuse(run, here);
    EXPECT_EQ(first.name, "l1+l2+l3+l4");
    EXPECT_EQ(first.combines, 3);
    EXPECT_EQ(first.told, (std::vector<int>{4, 3, 2, 1}));
    // The whole run as it was: the last step combines its own operation
    // with the noted one of the run before it, so that no two lists run
    // one operation.
    const Fused again = fuse(run, here);
    EXPECT_EQ(again.name, first.name);
    EXPECT_NE(again.op, first.op);
    EXPECT_EQ(again.combines, 1);
    EXPECT_EQ(again.told, std::vector<int>{4});

    // Each case changes one node (its list's generation moves on) and
    // names the run anew; the name the run fuses into and the combines it
    // takes. The cases follow each other, so the run fused last is the
    // one before.
    struct Case
    {
        const char *what;
        int changed;
        std::vector<std::string> names;
        std::string fused;
        int combines;
        std::vector<int> told;
    };
    const std::vector<int> all{4, 3, 2, 1};
    const Case cases[] = {
        {"the last node", 4, {"src", "l1", "l2", "l3", "l4b"}, "l1+l2+l3+l4b", 1, {4, 3}},
        {"the last node again", 4, {"src", "l1", "l2", "l3", "l4c"}, "l1+l2+l3+l4c", 1, {4, 3}},
        {"a node in the middle", 2, {"src", "l1", "l2b", "l3", "l4c"}, "l1+l2b+l3+l4c", 3, all},
        {"the head of the run", 1, {"src", "l1b", "l2b", "l3", "l4c"}, "l1b+l2b+l3+l4c", 3, all},
        {"the source", 0, {"src2", "l1b", "l2b", "l3", "l4c"}, "l1b+l2b+l3+l4c", 1, {4}},
        {"nothing", -1, {"src2", "l1b", "l2b", "l3", "l4c"}, "l1b+l2b+l3+l4c", 1, {4}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.changed >= 0)
            IM_Cache::get()->removeList(lists[size_t(c.changed)]);
        const Fused fused = fuse(c.names, here);
        EXPECT_EQ(fused.name, c.fused);
        EXPECT_EQ(fused.combines, c.combines);
        EXPECT_EQ(fused.told, c.told);
    }
    {
        SCOPED_TRACE("another context");
        IM_Context other(here);
        other.setQuality(IM_Context::LOW);
        const Fused fused = fuse({"src2", "l1b", "l2b", "l3", "l4c"}, other);
        EXPECT_EQ(fused.name, "l1b+l2b+l3+l4c");
        EXPECT_EQ(fused.combines, 3);
    }
    {
        SCOPED_TRACE("a step without cache list ends what can be taken over");
        fuse({"src2", "l1b", "l2b", "l3", "l4c"}, here);
        const Fused fused = fuse({"src2", "l1b", "l2b", "l3", "l4c"}, here, 2);
        EXPECT_EQ(fused.name, "l1b+l2b+l3+l4c");
        EXPECT_EQ(fused.combines, 3);
        EXPECT_EQ(fuse({"src2", "l1b", "l2b", "l3", "l4c"}, here, 2).combines, 3);
    }
    for (IM_CacheList *list : lists)
        IM_Cache::releaseList(list);
    IM_Cache::stop();
}

// The notes a fusion replaces (a change at the head of a run makes each
// node's note anew) hold the operations fused up to their nodes: they go
// with the list, once it has run, and not while it prepares.
TEST_F(EXECList, ReplacedNotesGoWithTheList)
{
    ASSERT_TRUE(IM_Cache::start());
    std::vector<IM_CacheList *> lists;
    for (const char *name : {"src", "l1", "l2"})
        lists.push_back(new IM_CacheList(name));
    const IM_Context here(UT_Frame(1.0f));
    auto build = [&](EXEC_ProcessList &list) {
        EXEC_ProcessNode *step = nullptr;
        for (size_t i = 0; i < lists.size(); ++i)
        {
            TestOp *o = op(lists[i]->getName());
            step = step ? list.addOp(o, step) : list.addOp(o);
            step->setCache(lists[i], here);
        }
    };
    {
        EXEC_ProcessList first;
        build(first);
        first.prepare();
    }
    std::vector<std::weak_ptr<IM_CacheNote>> old;
    for (IM_CacheList *list : lists)
        old.push_back(list->getNote());
    ASSERT_FALSE(old[2].expired());
    IM_Cache::get()->removeList(lists[1]);
    {
        EXEC_ProcessList second;
        build(second);
        second.prepare();
        EXPECT_NE(lists[2]->getNote(), old[2].lock());
        EXPECT_FALSE(old[1].expired());
        EXPECT_FALSE(old[2].expired());
    }
    EXPECT_TRUE(old[1].expired());
    EXPECT_TRUE(old[2].expired());
    for (IM_CacheList *list : lists)
        IM_Cache::releaseList(list);
    IM_Cache::stop();
}

// Kept steps (a chain src, l1, l2, l3 a node keeps) copied into a list
// that is prepared: the note of a run's last step then stands for the
// copies of the run up to it, and a later list holds one stand-in for it
// instead of the run. The stand-in fuses into its consumer as the run
// would, or, when nothing fuses it, runs an operation of its own; a kept
// step the note was not last valid for, or a moved generation, gets none.
TEST_F(EXECList, AStandInTakesTheNotedRunOver)
{
    ASSERT_TRUE(IM_Cache::start());
    std::vector<IM_CacheList *> lists;
    for (const char *name : {"src", "l1", "l2", "l3"})
        lists.push_back(new IM_CacheList(name));
    const IM_Context here(UT_Frame(1.0f));
    EXEC_ProcessList kept;
    std::vector<EXEC_ProcessNode *> chain;
    for (size_t i = 0; i < lists.size(); ++i)
    {
        TestOp *o = op(i == 0 ? "src" : "l" + std::to_string(i));
        chain.push_back(chain.empty() ? kept.addOp(o) : kept.addOp(o, chain.back()));
        chain.back()->setCache(lists[i], here);
    }
    // Copies of the kept steps up to the last given, made in one merge,
    // and a final step reading the last copy.
    auto copyRun = [&](EXEC_ProcessList &list, size_t last) {
        const uint64_t merge = EXEC_ProcessNode::nextMerge();
        EXEC_ProcessNode *step = nullptr;
        for (size_t i = 0; i <= last; ++i)
        {
            step = step ? list.addOp(chain[i]->getOp(), step) : list.addOp(chain[i]->getOp());
            step->setCache(lists[i], here);
            step->setOrigin(chain[i], merge);
        }
        return step;
    };
    {
        EXEC_ProcessList first;
        copyRun(first, 3);
        first.prepare();
        ASSERT_EQ(first.getNumSteps(), 2);
        EXPECT_EQ(opName(first.getFinalStep()), "l1+l2+l3");
    }
    EXEC_ProcessList::StandIn standIn;
    ASSERT_TRUE(EXEC_ProcessList::findStandIn(chain[2], standIn));
    EXPECT_FALSE(EXEC_ProcessList::findStandIn(chain[0], standIn)) << "a run's head";

    // A list of a stand-in for l2 reading a copy of the source, and a step
    // after it; what the final step runs.
    auto withStandIn = [&](IM_Op *after) {
        EXEC_ProcessList list;
        EXEC_ProcessList::StandIn s;
        EXPECT_TRUE(EXEC_ProcessList::findStandIn(chain[2], s));
        EXEC_ProcessNode *stood = list.addStandIn(s, chain[2], {copyRun(list, 0)});
        EXEC_ProcessNode *final = list.addOp(after, stood);
        final->setCache(lists[3], here);
        list.prepare();
        std::string shape = std::to_string(list.getNumSteps()) + " steps";
        for (int i = 1; i < list.getNumSteps(); ++i)
        {
            shape += ", " + opName(list.getStep(i));
            // A noted operation is never run.
            EXPECT_NE(list.getStep(i)->getOp(), s.note->getOp());
        }
        return shape;
    };
    EXPECT_EQ(withStandIn(chain[3]->getOp()), "2 steps, l1+l2+l3") << "l3 as it was";
    IM_Cache::get()->removeList(lists[3]);
    EXPECT_EQ(withStandIn(op("l3b")), "2 steps, l1+l2+l3b") << "l3 changed";
    IM_Cache::get()->removeList(lists[3]);
    EXPECT_EQ(withStandIn(op("other", 1, false)), "3 steps, l1+l2, other")
        << "a consumer that does not fuse";

    {
        SCOPED_TRACE("the note last valid for another kept step");
        EXEC_ProcessList other;
        EXEC_ProcessNode *src = other.addOp(chain[0]->getOp());
        src->setCache(lists[0], here);
        EXEC_ProcessNode *l1 = other.addOp(chain[1]->getOp(), src);
        l1->setCache(lists[1], here);
        EXEC_ProcessNode *l2 = other.addOp(chain[2]->getOp(), l1);
        l2->setCache(lists[2], here);
        EXEC_ProcessList first;
        EXEC_ProcessNode *copy = first.addOp(chain[0]->getOp());
        copy->setCache(lists[0], here);
        const uint64_t merge = EXEC_ProcessNode::nextMerge();
        copy->setOrigin(src, merge);
        for (EXEC_ProcessNode *from : {l1, l2})
        {
            copy = first.addOp(from->getOp(), copy);
            copy->setCache(from->getCacheList(), here);
            copy->setOrigin(from, merge);
        }
        first.prepare();
        EXPECT_TRUE(EXEC_ProcessList::findStandIn(l2, standIn));
        EXPECT_FALSE(EXEC_ProcessList::findStandIn(chain[2], standIn));
    }
    {
        SCOPED_TRACE("a moved generation");
        EXEC_ProcessList again;
        copyRun(again, 2);
        again.prepare();
        ASSERT_TRUE(EXEC_ProcessList::findStandIn(chain[2], standIn));
        IM_Cache::get()->removeList(lists[2]);
        EXPECT_FALSE(EXEC_ProcessList::findStandIn(chain[2], standIn));
    }
    for (IM_CacheList *list : lists)
        IM_Cache::releaseList(list);
    IM_Cache::stop();
}

// Shapes in which some or nothing fuses, and the steps preparation keeps.
TEST_F(EXECList, PrepareFusesOnlyWhatItMay)
{
    {
        SCOPED_TRACE("a leaf input never fuses");
        EXEC_ProcessList list;
        EXEC_ProcessNode *src = list.addOp(op("src"));
        list.addOp(op("l1"), src);
        list.prepare();
        ASSERT_EQ(list.getNumSteps(), 2);
        EXPECT_EQ(opName(list.getStep(1)), "l1");
    }
    {
        SCOPED_TRACE("not combinable, or not combining");
        EXEC_ProcessList list;
        EXEC_ProcessNode *src = list.addOp(op("src"));
        EXEC_ProcessNode *fixed = list.addOp(op("fixed"), src);
        fixed->setCombinable(false);
        EXEC_ProcessNode *a = list.addOp(op("a"), fixed);
        EXEC_ProcessNode *b = list.addOp(op("b", 1, false), a);
        list.prepare();
        ASSERT_EQ(list.getNumSteps(), 4);
        EXPECT_EQ(opName(b), "b");
    }
    {
        SCOPED_TRACE("other inputs must be the input's own");
        EXEC_ProcessList list;
        EXEC_ProcessNode *src = list.addOp(op("src"));
        EXEC_ProcessNode *matte = list.addOp(op("matte"));
        EXEC_ProcessNode *l1 = list.addOp(op("l1"), src);
        EXEC_ProcessNode *mixed = list.addOp(op("mixed"), l1, matte);
        EXEC_ProcessNode *l2 = list.addOp(op("l2"), src, matte);
        EXEC_ProcessNode *both = list.addOp(op("both"), l2, matte);
        EXEC_ProcessNode *gap = list.addOp(op("gap"), l1, nullptr);
        list.addOp(nullptr, {mixed, both, gap});
        list.prepare();
        EXPECT_EQ(opName(mixed), "mixed");
        EXPECT_EQ(opName(both), "l2+both");
        EXPECT_EQ(both->getInput(0), src);
        EXPECT_EQ(opName(gap), "l1+gap");
        // l1 still feeds mixed; l2 is gone.
        ASSERT_EQ(list.getNumSteps(), 7);
        EXPECT_EQ(l1->getConsumers(), 1);
    }
    {
        SCOPED_TRACE("the final step stays, unused steps go");
        EXEC_ProcessList list;
        EXEC_ProcessNode *src = list.addOp(op("src"));
        list.addOp(op("unused"), src);
        EXEC_ProcessNode *last = list.addOp(op("last", 1, false), src);
        list.prepare();
        ASSERT_EQ(list.getNumSteps(), 2);
        EXPECT_EQ(list.getStep(0), src);
        EXPECT_EQ(list.getStep(1), last);
    }
    {
        SCOPED_TRACE("an empty list");
        EXEC_ProcessList list;
        list.prepare();
        EXPECT_EQ(list.getNumSteps(), 0);
        EXPECT_EQ(list.getFinalStep(), nullptr);
    }
}

TEST_F(EXECList, ComputeDescs)
{
    EXEC_ProcessList list;
    TestOp *srcOp = op("src", 10);
    TestOp *topOp = op("top", 30);
    EXEC_ProcessNode *src = list.addOp(srcOp);
    EXEC_ProcessNode *top = list.addOp(topOp, src, nullptr);
    EXEC_ProcessNode *join = list.addOp(nullptr, top);
    ASSERT_TRUE(join->computeDescs());
    EXPECT_EQ(top->getResultDesc().getWindow(), IM_Region(30, 1));
    ASSERT_EQ(topOp->mySeen.size(), 2u);
    EXPECT_EQ(topOp->mySeen[0].getWindow(), IM_Region(10, 1));
    EXPECT_TRUE(topOp->mySeen[1] == IM_ImgDesc());
    EXPECT_TRUE(join->getResultDesc() == IM_ImgDesc());

    srcOp->myRefuses = true;
    topOp->mySeen.clear();
    EXPECT_FALSE(join->computeDescs());
    EXPECT_TRUE(topOp->mySeen.empty());
}

// Inputs with peaks 100 and 300 and results 10 and 20: the larger peak
// runs first and the peak is max(0 + 300 + 20, 20 + 100 + 10) = 320.
TEST_F(EXECList, PlanInputOrderRunsTheLargestPeakFirst)
{
    EXEC_ProcessList list;
    // A step that does not cache has no memory of its own: its peak is
    // what its input holds.
    auto inputWith = [&](int peakBelow, int result) {
        TestOp *leaf = op("leaf", peakBelow);
        leaf->myCaches = false;
        return list.addOp(op("mid", result), list.addOp(leaf));
    };
    EXEC_ProcessNode *small = inputWith(90, 10);
    EXEC_ProcessNode *large = inputWith(280, 20);
    TestOp *topOp = op("top", 1000);
    topOp->myCaches = false;
    EXEC_ProcessNode *top = list.addOp(topOp, small, nullptr, large);
    ASSERT_TRUE(top->computeDescs());
    top->planInputOrder();
    EXPECT_EQ(small->getPeakMemory(), 100u);
    EXPECT_EQ(large->getPeakMemory(), 300u);
    EXPECT_EQ(top->getInputOrder(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(top->getPeakMemory(), 320u);

    // A caching step adds its own result to what its inputs leave.
    topOp->myCaches = true;
    top->planInputOrder();
    EXPECT_EQ(top->getPeakMemory(), 30u + 1000u);
    // An undetermined result counts as no bytes.
    topOp->mySize = -1;
    ASSERT_TRUE(top->computeDescs());
    top->planInputOrder();
    EXPECT_EQ(top->getPeakMemory(), 320u);
}

// Forty diamonds in a row (a step read by two steps that an add joins)
// reach the top along 2^40 paths: each step is planned once all the same.
// A long plain chain plans without deep recursion.
TEST_F(EXECList, SharedInputsAndLongChainsArePlannedOnce)
{
    EXEC_ProcessList list;
    std::vector<TestOp *> ops;
    auto make = [&](const char *name) {
        TestOp *o = op(name, 4, false);
        ops.push_back(o);
        return o;
    };
    EXEC_ProcessNode *top = list.addOp(make("src"));
    for (int i = 0; i < 40; ++i)
    {
        EXEC_ProcessNode *left = list.addOp(make("left"), top);
        EXEC_ProcessNode *right = list.addOp(make("right"), top);
        top = list.addOp(make("add"), left, right);
    }
    ASSERT_TRUE(top->computeDescs());
    top->planInputOrder();
    for (TestOp *o : ops)
        EXPECT_EQ(o->myCalls, 1);
    EXPECT_EQ(top->getResultDesc().getWindow(), IM_Region(4, 1));
    EXPECT_EQ(top->getInputOrder(), (std::vector<int>{1, 0}));
    EXPECT_GT(top->getPeakMemory(), 0u);

    // A refusal deep down stops the walk before any of its consumers.
    ops[1]->myRefuses = true;
    for (TestOp *o : ops)
        o->myCalls = 0;
    EXPECT_FALSE(top->computeDescs());
    EXPECT_EQ(ops[0]->myCalls, 1);
    EXPECT_EQ(ops[1]->myCalls, 1);
    EXPECT_EQ(ops.back()->myCalls, 0);

    EXEC_ProcessList chain;
    TestOp *chainOp = op("link", 2, false);
    EXEC_ProcessNode *last = chain.addOp(chainOp);
    for (int i = 0; i < 200000; ++i)
        last = chain.addOp(chainOp, last);
    ASSERT_TRUE(last->computeDescs());
    last->planInputOrder();
    EXPECT_EQ(chainOp->myCalls, 200001);
    EXPECT_EQ(last->getInputOrder(), (std::vector<int>{0}));
}

TEST_F(EXECList, MergingTwiceAddsOnce)
{
    IM_CacheList *cacheList = new IM_CacheList("node");
    IM_Context context(UT_Frame(3.0f));
    MSG_Address node(41), source(40);

    // The node's own plan, registered in its list as node cooking does.
    EXEC_ProcessList plan;
    EXEC_ProcessNode *src = plan.addOp(op("src"));
    plan.setStep(source, context, src);
    EXEC_ProcessNode *step = plan.addOp(op("blur"), src, nullptr);
    step->setCache(cacheList, context);
    step->addNotifyAddress(node);
    step->setCombinable(false);
    plan.setStep(node, context, step);

    EXEC_ProcessList request;
    EXEC_ProcessNode *first = request.merge(plan, step);
    ASSERT_EQ(request.getNumSteps(), 2);
    EXPECT_EQ(first->getOp(), step->getOp());
    EXPECT_EQ(first->getCacheList(), cacheList);
    EXPECT_EQ(first->getContext(), context);
    EXPECT_EQ(first->getNotifyAddresses(), std::vector<MSG_Address>{node});
    EXPECT_FALSE(first->isCombinable());
    EXPECT_EQ(first->getInput(1), nullptr);
    EXPECT_EQ(request.findStep(node, context), first);
    EXPECT_EQ(request.findStep(source, context), first->getInput(0));
    EXPECT_EQ(first->getInput(0)->getConsumers(), 1);

    EXEC_ProcessNode *second = request.merge(plan, step);
    EXPECT_EQ(second, first);
    EXPECT_EQ(request.getNumSteps(), 2);

    // Another node's plan reading the same source shares its step.
    EXEC_ProcessList other;
    EXEC_ProcessNode *otherSrc = other.addOp(op("src again"));
    other.setStep(source, context, otherSrc);
    EXEC_ProcessNode *otherStep = other.addOp(op("grade"), otherSrc);
    EXEC_ProcessNode *third = request.merge(other, otherStep);
    EXPECT_EQ(request.getNumSteps(), 3);
    EXPECT_EQ(third->getInput(0), first->getInput(0));
    EXPECT_EQ(opName(third->getInput(0)), "src");
    EXPECT_EQ(request.findStep(source, context), first->getInput(0));
    EXPECT_EQ(request.findStep(source, IM_Context()), nullptr);

    EXPECT_EQ(cacheList->getRefCount(), 3);
    IM_Cache::releaseList(cacheList);
}

// Steps registered by node and context, few (looked through) and many
// (looked up by node): each is found under its own key only, a second
// registration replaces the first, and after the steps nothing consumes
// are deleted their keys are gone while the others' still find them.
TEST_F(EXECList, RegisteredStepsAreFoundByNodeAndContextAtAnyCount)
{
    for (int nodes : {3, 40})
    {
        SCOPED_TRACE(nodes);
        const IM_Context one(UT_Frame(1.0f)), two(UT_Frame(2.0f));
        EXEC_ProcessList list;
        std::vector<EXEC_ProcessNode *> inOne, inTwo;
        EXEC_ProcessNode *previous = nullptr;
        for (int i = 0; i < nodes; ++i)
        {
            // Node i in context one reads node i - 1 in context one; the
            // steps of context two are consumed by nothing.
            previous = list.addOp(op("one"), previous);
            previous->setCombinable(false);
            inOne.push_back(previous);
            inTwo.push_back(list.addOp(op("two")));
            list.setStep(MSG_Address(uint32_t(i + 1)), one, inOne.back());
            list.setStep(MSG_Address(uint32_t(i + 1)), two, list.addOp(op("replaced")));
            list.setStep(MSG_Address(uint32_t(i + 1)), two, inTwo.back());
        }
        // The final step: the last one added.
        list.addOp(op("final"), previous)->setCombinable(false);
        for (int i = 0; i < nodes; ++i)
        {
            EXPECT_EQ(list.findStep(MSG_Address(uint32_t(i + 1)), one), inOne[size_t(i)]);
            EXPECT_EQ(list.findStep(MSG_Address(uint32_t(i + 1)), two), inTwo[size_t(i)]);
        }
        EXPECT_EQ(list.findStep(MSG_Address(uint32_t(nodes + 1)), one), nullptr);
        EXPECT_EQ(list.findStep(MSG_Address(1), IM_Context(UT_Frame(3.0f))), nullptr);
        EXPECT_EQ(list.getStepMap().size(), size_t(2 * nodes));

        list.prepare();
        EXPECT_EQ(list.getStepMap().size(), size_t(nodes));
        for (int i = 0; i < nodes; ++i)
        {
            EXPECT_NE(list.findStep(MSG_Address(uint32_t(i + 1)), one), nullptr);
            EXPECT_EQ(list.findStep(MSG_Address(uint32_t(i + 1)), two), nullptr);
        }
        EXEC_ProcessNode *added = list.addOp(op("added"));
        list.setStep(MSG_Address(uint32_t(nodes + 1)), two, added);
        EXPECT_EQ(list.findStep(MSG_Address(uint32_t(nodes + 1)), two), added);
    }
}

TEST_F(EXECList, ProgressGoesToTheNotifyAddresses)
{
    EXEC_Receiver a, b;
    EXEC_ProcessList list;
    EXEC_ProcessNode *quiet = list.addOp(op("quiet"));
    EXEC_ProcessNode *loud = list.addOp(op("loud"), quiet);
    loud->addNotifyAddress(a.address());
    loud->addNotifyAddress(b.address());

    quiet->notify(EXEC_Notify::EXECBEGIN);
    EXPECT_EQ(MSG_LockedQueue::get()->getNumHeld(), 0);
    loud->notify(EXEC_Notify::EXECBEGIN);
    loud->notify(EXEC_Notify::EXECUTING);
    EXPECT_EQ(MSG_LockedQueue::get()->getNumHeld(), 2);
    deliver();
    std::vector<std::string> expected{"exec_notify execbegin 0", "exec_notify executing 0"};
    EXPECT_EQ(a.myReceived, expected);
    EXPECT_EQ(b.myReceived, expected);
}

} // namespace
