#include "EXEC_Instr.h"

#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_CacheEntry.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_OpRun.h"
#include "IM_Paste.h"
#include "IM_Slice.h"
#include "UT_ErrorMgr.h"
#include "UT_MemPool.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace {

void
reportNoMemory(uint64_t bytes)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // A description that needs no bytes was refused for what it is by the
    // image's creation; nothing ran out.
    if (!mgr || bytes == 0)
        return;
    // The format reads a size_t; a count beyond one (only where size_t is
    // narrower) is written out as text in the same words.
    if (uint64_t(size_t(bytes)) == bytes)
        mgr->addCommonAbort<UT_COMMON_OUT_OF_MEMORY_BYTES>(size_t(bytes));
    else
    {
        const std::string text =
            "Out of memory trying to allocate " + std::to_string(bytes) + " bytes";
        mgr->addCommonAbort<UT_COMMON_TEXT>(text.c_str());
    }
}

void
reportText(bool abort, const char *text)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (!mgr)
        return;
    if (abort)
        mgr->addCommonAbort<UT_COMMON_TEXT>(text);
    else
        mgr->addCommonWarning<UT_COMMON_TEXT>(text);
}

} // namespace

bool
EXEC_Instr::makeResult(IM_Img *&sub, const std::vector<IM_Img *> &inputs,
                       const std::vector<const IM_Img *> &)
{
    sub = nullptr;
    IM_Op *op = myStep->getOp();
    std::vector<IM_ImgDesc> descs = myStandInDescs;
    if (descs.empty())
        for (IM_Img *image : inputs)
            descs.push_back(image ? IM_ImgDesc(*image) : IM_ImgDesc());
    IM_ImgDesc desc;
    if (!op->computeResultDesc(descs, desc))
    {
        delete myResult;
        myResult = nullptr;
        myMadeByInputs = false;
        return false;
    }
    desc.setWindow(myResultWindow);

    // The inputs may have made the result already and computed into it.
    myInConsumer = false;
    if (myResult && myMadeByInputs && myResult->getWindow() == myResultWindow &&
        myResult->getBitDepth() == desc.getBitDepth() &&
        myResult->getChannels() == desc.getChannels())
    {
        myMadeByInputs = false;
        myOwnsResult = true;
        // A band given to the store or to the image cache shares these
        // pixels: no consumer may then overwrite them in place.
        for (EXEC_Instr *in : myInputs)
            if (in && in->myInConsumer && !in->myOwnsResult)
                myOwnsResult = false;
        sub = myResult->getSubImage(myResultWindow);
        return true;
    }
    myMadeByInputs = false;
    delete myResult;
    myResult = nullptr;

    myResult = myStep->stealReuseImage(myResultWindow);
    if (myResult)
    {
        myOwnsResult = false;
        myToReuse.clear();
    }
    else if (!myToCompute.empty())
    {
        // An input computed into a slice's result is run over in place
        // first: that memory is already where the band must end up.
        bool inputInSlice = false;
        for (EXEC_Instr *in : myInputs)
            inputInSlice = inputInSlice || (in && in->myInConsumer);
        if (inputInSlice)
            myResult = inPlaceResult(desc, inputs, true);
        // Writing into memory an input still reads would corrupt it, so
        // a use reading such an input takes no share of a slice's result.
        if (!myResult && !inputInSlice && (myResult = resultInConsumer(this, desc)))
        {
            myOwnsResult = true;
            myInConsumer = true;
        }
        if (!myResult)
            myResult = inPlaceResult(desc, inputs, false);
        if (!myResult && !inputInSlice)
            if (EXEC_Instr *last = inPlaceChainToSlice(desc))
                if ((myResult = resultInConsumer(last, desc)))
                {
                    myOwnsResult = true;
                    myInConsumer = true;
                }
    }
    if (!myResult)
    {
        // An operation that computes the whole window writes every pixel:
        // its memory need not be cleared first.
        const bool whole = myToReuse.empty() && myToCompute.size() == 1 &&
                           myToCompute[0] == myResultWindow;
        myResult = IM_Img::create(desc, "exec op result image", !whole);
        myOwnsResult = true;
        if (!myResult)
        {
            reportNoMemory(desc.getDataSize());
            return true;
        }
    }
    sub = myResult->getSubImage(myResultWindow);
    return true;
}

IM_Img *
EXEC_Instr::inPlaceResult(const IM_ImgDesc &desc, const std::vector<IM_Img *> &inputs,
                          bool inSliceOnly)
{
    IM_Op *op = myStep->getOp();
    for (size_t i = 0; i < myInputs.size() && i < inputs.size(); ++i)
    {
        EXEC_Instr *in = myInputs[i];
        IM_Img *image = inputs[i];
        if (!in || !image || (inSliceOnly && !in->myInConsumer) || !in->myOwnsResult ||
            image->getWindow() != myResultWindow || image->getBitDepth() != desc.getBitDepth() ||
            image->getChannels() != desc.getChannels() || !op->canRunInPlace(int(i)))
            continue;
        IM_Img *result = image->clone("inplace result");
        if (!result)
            continue;
        result->setImgDesc(desc);
        in->myOwnsResult = false;
        myOwnsResult = true;
        // Pixels in a slice's result stay there.
        myInConsumer = in->myInConsumer;
        return result;
    }
    return nullptr;
}

bool
EXEC_Instr::mayShareResult() const
{
    return (myStep->getCacheList() && IM_Cache::get() && !myNoCacheStore) ||
           myStep->laterUsesRead(myUseIndex, myResultWindow);
}

EXEC_Instr *
EXEC_Instr::inPlaceChainToSlice(const IM_ImgDesc &desc) const
{
    if (myResultWindow.isEmpty())
        return nullptr;
    const EXEC_Instr *last = this;
    for (;;)
    {
        EXEC_Instr *next = last->myConsumer;
        if (!next)
            return nullptr;
        if (dynamic_cast<IM_Slice *>(next->myStep->getOp()))
            return last == this ? nullptr : const_cast<EXEC_Instr *>(last);
        // The next use overwrites these pixels, so nothing else may keep
        // them: neither the image cache nor the store for later uses.
        if (last->mayShareResult())
            return nullptr;
        IM_Op *op = next->myStep->getOp();
        if (!op || !op->canCache() || next->myInputs.size() != 1 || next->myInputs[0] != last ||
            !op->canRunInPlace(0) || next->myToCompute.empty() ||
            next->myWantedWindow != myResultWindow)
            return nullptr;
        std::vector<IM_ImgDesc> descs = next->myStandInDescs;
        if (descs.empty())
            descs.push_back(desc);
        IM_ImgDesc computed;
        if (!op->computeResultDesc(descs, computed) ||
            computed.getBitDepth() != desc.getBitDepth() ||
            computed.getChannels() != desc.getChannels())
            return nullptr;
        last = next;
    }
}

IM_Img *
EXEC_Instr::resultInConsumer(const EXEC_Instr *last, const IM_ImgDesc &desc)
{
    EXEC_Instr *c = last->myConsumer;
    if (!c || !dynamic_cast<IM_Slice *>(c->myStep->getOp()) || c->myToCompute.empty() ||
        myResultWindow.isEmpty() || !c->myWantedWindow.contains(myResultWindow))
        return nullptr;
    if (c->myResult && !c->myMadeByInputs)
        return nullptr;
    if (!c->myResult)
    {
        IM_ImgDesc whole(desc);
        whole.setWindow(c->myWantedWindow);
        c->myResult = IM_Img::create(whole, "exec op result image", !c->bandsCoverResult());
        if (!c->myResult)
            return nullptr;
        c->myMadeByInputs = true;
    }
    const IM_Img *target = c->myResult;
    if (target->getBitDepth() != desc.getBitDepth() || target->getChannels() != desc.getChannels())
        return nullptr;
    IM_Img *share = target->getSubImage(myResultWindow);
    if (share)
        share->setImgDesc(desc);
    return share;
}

bool
EXEC_Instr::bandsCoverResult() const
{
    // The slice writes each band from its input's image, so every pixel is
    // written when the result is computed as one region and each input
    // was asked for the whole of its band.
    auto *slice = dynamic_cast<IM_Slice *>(myStep->getOp());
    if (!slice || !myToReuse.empty() || myToCompute.size() != 1 ||
        myToCompute[0] != myWantedWindow)
        return false;
    std::vector<IM_Region> bands;
    if (!slice->computeInputDescs(myWantedWindow, bands) || bands.size() != myInputs.size())
        return false;
    for (size_t i = 0; i < bands.size(); ++i)
        if (!bands[i].isEmpty() && (!myInputs[i] || !myInputs[i]->myWantedWindow.contains(bands[i])))
            return false;
    return true;
}

bool
EXEC_Instr::runOp(IM_Img *sub, const std::vector<IM_Img *> &inputs)
{
    if (myToCompute.empty())
        return true;
    IM_Op *op = myStep->getOp();
    bool ok = op->prepare();
    for (size_t i = 0; ok && i < myToCompute.size(); ++i)
    {
        IM_Region r = myToCompute[i];
        IM_Img *part = nullptr;
        if (r.isEmpty())
            part = sub->getSubImage(IM_Region());
        else if (r.intersect(sub->getWindow()))
            part = sub->getSubImage(r);
        else
            continue;
        ok = part && op->execute(part, inputs);
        delete part;
    }
    return op->finish(ok) && ok;
}

void
EXEC_Instr::storeInCache(double seconds)
{
    IM_CacheList *list = myStep->getCacheList();
    IM_Cache *cache = IM_Cache::get();
    if (!list || !cache || !myResult || myNoCacheStore)
        return;
    const IM_Context &context = myStep->getContext();
    const int generation = myStep->getCacheGeneration();
    // A share of the consumer's result is copied, so that the cache never
    // holds more pixel memory than its entries count.
    if (myOwnsResult && !myInConsumer && myToCompute.size() == 1 &&
        myToCompute[0] == myResultWindow)
    {
        IM_CacheEntry *entry = new IM_CacheEntry;
        entry->setContext(context);
        entry->setCost(float(seconds));
        bool ready = entry->setImage(myResult);
        if (cache->add(list, generation, entry) && ready)
            myOwnsResult = false;
        return;
    }
    for (const IM_Region &computed : myToCompute)
    {
        IM_Region r = computed;
        if (!r.intersect(myResult->getWindow()))
            continue;
        IM_ImgDesc desc(*myResult);
        desc.setWindow(r);
        // The paste below fills all of it.
        IM_Img *copy = IM_Img::create(desc, "cache copy", false);
        if (!copy)
            continue;
        IM_Paste *paste = new IM_Paste;
        bool pasted = paste->execute(copy, myResult);
        IM_Op::decRef(paste);
        if (!pasted)
        {
            // Nothing of a failed copy goes into the cache; the result
            // itself is fine, so this only warns.
            reportText(false, "Could not copy a computed region into the image cache");
            delete copy;
            continue;
        }
        IM_CacheEntry *entry = new IM_CacheEntry;
        entry->setContext(context);
        entry->setCost(float(seconds));
        entry->setImage(copy);
        cache->add(list, generation, entry);
        delete copy;
    }
}

bool
EXEC_Instr::startUse(IM_Img *&sub, std::vector<IM_Img *> &inputs, bool &ok)
{
    sub = nullptr;
    ok = true;
    myResultWindow = myWantedWindow;
    IM_Op *op = myStep->getOp();
    if (!op)
    {
        myStep->trimReuse(myUseIndex);
        return false;
    }

    std::vector<const IM_Img *> inputImgs;
    for (EXEC_Instr *in : myInputs)
    {
        IM_Img *image = in ? in->myResult : nullptr;
        inputs.push_back(image);
        inputImgs.push_back(image);
    }

    if (!myToCompute.empty())
        notify(EXEC_Notify::EXECUTING);
    else if (!myToReuse.empty())
        notify(EXEC_Notify::EXECCACHING);

    if (!op->canCache())
    {
        ok = op->prepare();
        if (ok)
            ok = op->execute(nullptr, inputs);
        ok = op->finish(ok) && ok;
        myOwnsResult = false;
        myStep->trimReuse(myUseIndex);
        return false;
    }
    ok = makeResult(sub, inputs, inputImgs);
    if (ok && !sub)
        myStep->trimReuse(myUseIndex);
    if (!ok || !sub)
        return false;
    myStart = std::chrono::steady_clock::now();
    if (!myToReuse.empty())
    {
        // The plan counts on the store for these; a part that is missing
        // would leave pixels unwritten. It is missing when memory ran out
        // while an earlier use kept its result, and otherwise when the
        // plan is at fault.
        if (!myStep->coversReused(myToReuse))
        {
            if (myStep->lostReuse())
            {
                uint64_t bytes = 0;
                for (const IM_Region &r : myToReuse)
                {
                    IM_ImgDesc d(*sub);
                    d.setWindow(r);
                    bytes += d.getDataSize();
                }
                reportNoMemory(bytes);
            }
            else
                reportText(true, "Inconsistent image processing plan: a step reuses "
                                 "pixels that no earlier use computed");
            ok = false;
        }
        else
            myStep->pasteReused(sub, myToReuse);
    }
    return true;
}

void
EXEC_Instr::endUse(IM_Img *sub, bool ok)
{
    myStep->trimReuse(myUseIndex);
    bool whole = ok && myStep->offerResult(myUseIndex, sub, myToCompute);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - myStart).count();
    // Line loops stop early on an abort yet report success: such a result
    // is never kept in the cache.
    if (ok && !IM_Op::isAborted() && !EXEC_ProcessList::stopExecution())
        storeInCache(seconds);
    if (whole)
        myOwnsResult = false;
    delete sub;
}

bool
EXEC_Instr::run()
{
    IM_Img *sub = nullptr;
    std::vector<IM_Img *> inputs;
    bool ok = true;
    if (startUse(sub, inputs, ok))
    {
        if (ok)
            ok = runOp(sub, inputs);
        endUse(sub, ok);
    }
    resetAfterUse();
    return ok;
}

bool
EXEC_Instr::canRunTogether() const
{
    IM_Op *op = myStep->getOp();
    // What a use takes from the store, or leaves there for a later use of
    // its step, ties it to the uses before and after it.
    return op && op->canCache() && op->canRunTogether() && !myIdle && myToCompute.size() == 1 &&
           myToReuse.empty() && !myStep->laterUsesRead(myUseIndex, myWantedWindow);
}

bool
EXEC_Instr::runTogether(const std::vector<EXEC_Instr *> &uses)
{
    if (uses.empty())
        return true;
    IM_Op *op = uses[0]->myStep->getOp();
    std::vector<IM_Img *> subs(uses.size(), nullptr);
    std::vector<bool> started(uses.size(), false);
    std::vector<IM_Img *> parts;
    std::vector<IM_OpRun> runs;
    bool ok = true;
    for (size_t i = 0; i < uses.size() && ok; ++i)
    {
        std::vector<IM_Img *> inputs;
        started[i] = uses[i]->startUse(subs[i], inputs, ok);
        if (!ok || !started[i])
            continue;
        // As runOp computes its one region.
        IM_Region r = uses[i]->myToCompute[0];
        IM_Img *part = nullptr;
        if (r.isEmpty())
            part = subs[i]->getSubImage(IM_Region());
        else if (r.intersect(subs[i]->getWindow()))
            part = subs[i]->getSubImage(r);
        else
            continue;
        if (!part)
        {
            ok = false;
            continue;
        }
        parts.push_back(part);
        runs.emplace_back(part, inputs);
    }
    if (ok && !runs.empty())
    {
        ok = op->prepare();
        ok = ok && IM_Op::runTogether(op, runs);
        ok = op->finish(ok) && ok;
    }
    runs.clear();
    for (IM_Img *part : parts)
        delete part;
    for (size_t i = 0; i < uses.size(); ++i)
    {
        if (started[i])
            uses[i]->endUse(subs[i], ok);
        uses[i]->resetAfterUse();
    }
    return ok;
}
