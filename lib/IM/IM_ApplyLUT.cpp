#include "IM_ApplyLUT.h"

#include "IM_ApplyLUTFilter.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_UtilPixel.h"
#include "OS_AutoLock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// A depth the lines have pixels of.
bool
knownDepth(int depth)
{
    return IM_BitDepth::getBytesPerChannel(depth) != 0;
}

// ---------------------------------------------------------------------------
// The table passes.

// Entries first to last of the calc image (interleaved) into the table
// (one block of n entries per channel), in the table's type.
template <typename R>
void
storeEntries(void *table, const float *calc, int n, int first, int last, int channels)
{
    R *t = static_cast<R *>(table);
    for (int c = 0; c < channels; ++c)
    {
        R *block = t + size_t(c) * size_t(n);
        for (int i = first; i <= last; ++i)
            block[i] = IMfromFloat<R>(calc[size_t(i) * size_t(channels) + size_t(c)]);
    }
}

// The bytes of float entries kept on links, over every chain, and the most
// they may take: the entries are kept for later fusions, outside the image
// cache, so an edit at one node after another of a long 16-bit chain (1 MB
// a join at four channels) must not grow memory without bound. Past the
// budget a fusion runs its whole chain as it would with nothing kept.
std::atomic<size_t> theKeptEntryBytes{0};
const size_t KEPT_ENTRY_BUDGET = size_t(64) << 20;

bool
reserveKeptEntries(size_t bytes)
{
    if (theKeptEntryBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes <= KEPT_ENTRY_BUDGET)
        return true;
    theKeptEntryBytes.fetch_sub(bytes, std::memory_order_relaxed);
    return false;
}

void
releaseKeptEntries(size_t bytes)
{
    theKeptEntryBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

} // namespace

IM_ApplyLUT::~IM_ApplyLUT()
{
    release(myChain);
    release(myPrefix);
    discardTable();
}

void
IM_ApplyLUT::release(Link *link)
{
    // The reference of a freed link to the one before passes to this walk.
    while (link)
    {
        Link *previous = link->previous;
        if (link->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        for (const Entries *e = link->entries.load(std::memory_order_acquire); e;)
        {
            const Entries *next = e->next;
            releaseKeptEntries(e->values.size() * sizeof(float));
            delete e;
            e = next;
        }
        delete link->filter;
        delete link;
        link = previous;
    }
}

const IM_ApplyLUT::Entries *
IM_ApplyLUT::findEntries(const Link *link, int sourceDepth, int channels)
{
    for (const Entries *e = link->entries.load(std::memory_order_acquire); e; e = e->next)
        if (e->sourceDepth == sourceDepth && e->channels == channels)
            return e;
    return nullptr;
}

IM_ApplyLUT::Link *
IM_ApplyLUT::retain(Link *link)
{
    if (link)
        link->references.fetch_add(1, std::memory_order_relaxed);
    return link;
}

IM_ApplyLUT::Link *
IM_ApplyLUT::makeLink(IM_ApplyLUTFilter *filter, Link *previous, bool compared)
{
    Link *link = new Link(filter, previous);
    link->settled = compared && filter->canShare() && (!previous || previous->settled);
    if (previous)
        link->length = previous->length + 1;
    return link;
}

const std::vector<IM_ApplyLUTFilter *> &
IM_ApplyLUT::filters() const
{
    std::lock_guard<std::mutex> guard(myFiltersLock);
    if (!myFiltersCurrent)
    {
        myFilters.assign(myChain ? myChain->length : 0, nullptr);
        size_t i = myFilters.size();
        for (const Link *link = myChain; link; link = link->previous)
            myFilters[--i] = link->filter;
        myFiltersCurrent = true;
    }
    return myFilters;
}

const IM_ApplyLUTFilter *const *
IM_ApplyLUT::chainFilters(const IM_ApplyLUTFilter *(&shortChain)[SHORT_CHAIN],
                          size_t &count) const
{
    count = myChain ? myChain->length : 0;
    if (count > SHORT_CHAIN)
    {
        const std::vector<IM_ApplyLUTFilter *> &all = filters();
        count = all.size();
        return all.data();
    }
    size_t i = count;
    for (const Link *link = myChain; link && i > 0; link = link->previous)
        shortChain[--i] = link->filter;
    return shortChain;
}

void
IM_ApplyLUT::discardTable()
{
    delete myLutImage;
    myLutImage = nullptr;
    myLutSourceDepth = IM_BitDepth::UNKNOWN;
    myLutResultDepth = IM_BitDepth::UNKNOWN;
    myLutChannels = 0;
}

void
IM_ApplyLUT::addFilter(IM_ApplyLUTFilter *filter)
{
    if (!filter)
        return;
    discardTable();
    {
        std::lock_guard<std::mutex> guard(myFiltersLock);
        myFiltersCurrent = false;
        myDescColorKept = false;
    }
    if (myChain)
    {
        // The last link may be shared: it is replaced, never changed.
        Link *last = myChain;
        if (filter->cancels(last->filter))
        {
            myChain = retain(last->previous);
            release(last);
            delete filter;
            return;
        }
        IM_ApplyLUTFilter *merged = filter->merge(last->filter);
        if (!merged)
            merged = last->filter->merge(filter);
        if (merged)
        {
            myChain = makeLink(merged, retain(last->previous), false);
            release(last);
            delete filter;
            return;
        }
    }
    myChain = makeLink(filter, myChain, true);
}

bool
IM_ApplyLUT::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.size() > 0 ? inputs[0] : nullptr,
                   inputs.size() > 1 ? inputs[1] : nullptr);
}

bool
IM_ApplyLUT::execute(IM_Img *result, IM_Img *source, IM_Img *mask)
{
    OS_AutoLock lock(myLock);
    // The line workers and the table passes read the vector made here.
    const bool identity = filters().empty();
    if (identity && (!result || !source || result->getBitDepth() == source->getBitDepth()))
    {
        IM_Paste *paste = new IM_Paste;
        bool ok = paste->execute(result, source);
        IM_Op::decRef(paste);
        return ok;
    }
    // A missing source has been reported by whoever gave none.
    if (result && !source)
        return false;
    // An empty chain converts the depth; the mask plays no part in it, nor
    // in mask mode none.
    if (identity || myMaskMode == MASK_NONE)
        mask = nullptr;
    if (!prepareMasked(result, source, mask))
        return false;
    if (result->getChannels() <= 0)
        return true;
    if (!buildTable(result, source))
        return false;
    myPass = LINE_PASS;
    return run(result, source, mask);
}

bool
IM_ApplyLUT::checkMaskRun(const IM_Img &, const IM_Img &, const IM_Img *mask)
{
    if (!mask)
        return true;
    if (myMaskMode != MASK_ONOFF && myMaskMode != MASK_MIX)
    {
        error(ERR_INVALID, "Mask mode");
        return false;
    }
    return true;
}

bool
IM_ApplyLUT::buildTable(IM_Img *result, IM_Img *source)
{
    const int sourceDepth = source->getBitDepth();
    const int resultDepth = result->getBitDepth();
    const int channels = result->getChannels();
    // A table holds an entry per level of an integer source; a float source
    // runs the chain on its lines.
    const int entries = IMwithPixelType(
        sourceDepth,
        [](auto pixel) {
            using S = decltype(pixel);
            return std::is_integral<S>::value ? 1 << (8 * sizeof(S)) : 0;
        },
        [] { return 0; });
    if (entries == 0)
        return true;
    if (myLutImage && myLutSourceDepth == sourceDepth && myLutResultDepth == resultDepth &&
        myLutChannels == channels)
        return true;
    discardTable();

    IM_ImgDesc desc(IM_Region(entries, 1, 0, 0), IM_BitDepth::FLOAT32, channels);
    myCalcImage = IM_Img::create(desc, "ApplyLUT calc filter");
    if (!myCalcImage)
        return false;
    // The nearest link that keeps the entries of this source: the filters
    // up to it have run on them already.
    myFirstFilter = 0;
    myStartEntries = nullptr;
    bool prefixInChain = false;
    for (const Link *link = myChain; link; link = link->previous)
    {
        if (link == myPrefix)
            prefixInChain = true;
        if (const Entries *kept = findEntries(link, sourceDepth, channels))
        {
            myStartEntries = kept;
            myFirstFilter = link->length;
            break;
        }
    }
    // The entries after the upstream chain are kept for the operations
    // fused from it later, unless that link keeps some already or ends
    // the chain (this operation's own table then serves).
    std::unique_ptr<Entries> prefixEntries;
    const size_t keptBytes = size_t(entries) * size_t(channels) * sizeof(float);
    if (prefixInChain && myPrefix != myChain && myPrefix->length > myFirstFilter &&
        !findEntries(myPrefix, sourceDepth, channels) && reserveKeptEntries(keptBytes))
    {
        prefixEntries.reset(new Entries{sourceDepth, channels, std::vector<float>()});
        prefixEntries->values.resize(size_t(entries) * size_t(channels));
    }
    myPrefixEntries = prefixEntries.get();
    myPass = CALC_PASS;
    myInput = source;
    bool ok = runUnits(entries - 1, 0);
    myStartEntries = nullptr;
    myPrefixEntries = nullptr;
    if (ok && prefixEntries)
    {
        // Another execution may have kept the same entries meanwhile: they
        // are the same values, and the first ones stay.
        const Entries *head = myPrefix->entries.load(std::memory_order_acquire);
        for (;;)
        {
            if (findEntries(myPrefix, sourceDepth, channels))
                break;
            prefixEntries->next = head;
            if (myPrefix->entries.compare_exchange_weak(head, prefixEntries.get(),
                                                        std::memory_order_acq_rel))
            {
                prefixEntries.release();
                break;
            }
        }
    }
    if (prefixEntries)
        releaseKeptEntries(keptBytes); // not kept: freed below
    if (ok)
    {
        desc.setBitDepth(resultDepth);
        myLutImage = IM_Img::create(desc, "ApplyLUT LUT image");
        ok = myLutImage != nullptr;
        if (ok)
        {
            myPass = TABLE_PASS;
            ok = runUnits(entries - 1, 0);
        }
    }
    myInput = nullptr;
    delete myCalcImage;
    myCalcImage = nullptr;
    if (!ok)
    {
        // A table that was not filled completely is not kept.
        discardTable();
        return false;
    }
    myLutSourceDepth = sourceDepth;
    myLutResultDepth = resultDepth;
    myLutChannels = channels;
    return true;
}

bool
IM_ApplyLUT::processUnits(int last, int first)
{
    switch (myPass)
    {
    case CALC_PASS: return myCalcImage && calcEntries(first, last);
    case TABLE_PASS: return myCalcImage && myLutImage && storeEntries(first, last);
    default: return false;
    }
}

bool
IM_ApplyLUT::cutsPieces() const
{
    return myPass == LINE_PASS;
}

bool
IM_ApplyLUT::calcEntries(int first, int last)
{
    float *calc = static_cast<float *>(myCalcImage->getData());
    if (!calc || !myInput)
        return false;
    const int channels = myCalcImage->getChannels();
    // The levels of the source's pixel type, entry i the value of level i.
    const float *levels = IMwithPixelType(
        myInput->getBitDepth(),
        [](auto pixel) -> const float * {
            using S = decltype(pixel);
            if constexpr (std::is_same<S, uint8_t>::value)
                return IMuint8LevelTable.data();
            else if constexpr (std::is_same<S, uint16_t>::value)
                return IMuint16LevelTable.data();
            else
                return nullptr;
        },
        []() -> const float * { return nullptr; });
    if (!levels && !myStartEntries)
        return false;
    const size_t begin = size_t(first) * size_t(channels);
    const size_t count = size_t(last - first + 1) * size_t(channels);
    float *row = calc + begin;
    if (myStartEntries)
        std::copy(myStartEntries->values.begin() + long(begin),
                  myStartEntries->values.begin() + long(begin + count), row);
    else
    {
        float *p = row;
        for (int i = first; i <= last; ++i)
        {
            const float level = levels[i];
            for (int c = 0; c < channels; ++c)
                *p++ = level;
        }
    }
    const size_t keepAfter = myPrefixEntries ? myPrefix->length : 0;
    for (size_t f = myFirstFilter; f < myFilters.size(); ++f)
    {
        myFilters[f]->applyExact(row, row, last - first + 1, channels);
        if (f + 1 == keepAfter)
            std::copy(row, row + count, myPrefixEntries->values.begin() + long(begin));
    }
    return true;
}

bool
IM_ApplyLUT::storeEntries(int first, int last)
{
    const float *calc = static_cast<const float *>(myCalcImage->getData());
    void *table = myLutImage->getData();
    if (!calc || !table)
        return false;
    const int n = myLutImage->getWidth();
    const int channels = myLutImage->getChannels();
    return IMwithPixelType(
        myLutImage->getBitDepth(),
        [&](auto pixel) {
            ::storeEntries<decltype(pixel)>(table, calc, n, first, last, channels);
            return true;
        },
        [] { return false; });
}

bool
IM_ApplyLUT::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (int(inputDescs.size()) != getNumInputs())
        return false;
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
    {
        error(ERR_INVALID, "Mask mode");
        return false;
    }
    IM_ImgDesc desc = inputDescs[0];
    if (myBitDepth != IM_BitDepth::UNKNOWN)
        desc.setBitDepth(myBitDepth);
    if (myDataKind != IM_ImgDesc::UNKNOWN_KIND)
        desc.setDataKind(myDataKind);
    // The colour is worked on in the copy's own storage, taken out of the
    // descriptor meanwhile (filters change conversion values, never the
    // backing colour) and given to the result at the end.
    std::vector<float> color;
    desc.swapBackingColor(color);
    const int channels = desc.getChannels();
    color.resize(size_t(channels > 0 ? channels : 0), 0.0f);
    const IM_ApplyLUTFilter *shortChain[SHORT_CHAIN];
    size_t count = 0;
    const IM_ApplyLUTFilter *const *first = chainFilters(shortChain, count);
    // Each filter is a function of the colour alone (it keeps no state):
    // the same bits in give the same bits out.
    const bool kept = count > SHORT_CHAIN && channels > 0;
    bool run = channels > 0;
    std::vector<float> before;
    if (kept)
    {
        std::lock_guard<std::mutex> guard(myFiltersLock);
        if (myDescColorKept && myDescColorIn.size() == color.size() &&
            std::memcmp(myDescColorIn.data(), color.data(), color.size() * sizeof(float)) == 0)
        {
            color = myDescColorOut;
            run = false;
        }
        else
            before = color;
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (run)
            first[i]->apply(color.data(), color.data(), 1, channels);
        first[i]->updateImgDesc(desc);
    }
    if (kept && run)
    {
        std::lock_guard<std::mutex> guard(myFiltersLock);
        myDescColorIn.swap(before);
        myDescColorOut = color;
        myDescColorKept = true;
    }
    // Outside the source the mask still limits the table: a mask whose
    // backing is 0 keeps the source's backing and a mix blends the two, as
    // the line workers do. The channel mask does not limit this operation
    // (its filters select their channels themselves).
    const IM_ImgDesc &source = inputDescs[0];
    const IM_ImgDesc &mask = inputDescs[1];
    const bool maskDepthKnown = knownDepth(mask.getBitDepth());
    const bool sourceDepthKnown = knownDepth(source.getBitDepth());
    if (sourceDepthKnown)
    {
        const std::vector<float> noMask;
        maskBackingColor(source.getBitDepth(),
                         maskDepthKnown ? mask.getBitDepth() : int(IM_BitDepth::FLOAT32),
                         source.getBackingColor(),
                         maskDepthKnown ? mask.getBackingColor() : noMask, color,
                         IM_ChannelMask::ALL);
    }
    IM_BitDepth::quantizeValues(desc.getBitDepth(), color);
    // The descriptor is copied without its colour (descriptors copy when
    // moved), and the colour handed over.
    result = desc;
    result.swapBackingColor(color);
    return true;
}

int
IM_ApplyLUT::getNumInputs() const
{
    return 2;
}

IM_Op *
IM_ApplyLUT::combine(IM_Op *inputOp)
{
    auto *upstream = dynamic_cast<IM_ApplyLUT *>(inputOp);
    if (!upstream)
        return nullptr;
    if (upstream->myMaskChannel != myMaskChannel || upstream->myMaskMode != myMaskMode ||
        upstream->myChannelMask != myChannelMask)
        return nullptr;
    IM_ApplyLUT *combined = new IM_ApplyLUT;
    // A settled upstream chain is shared, not copied (adding its filters
    // again would give the same chain): along a run of look-up steps each
    // fusion then costs only this operation's filters.
    if (!upstream->myChain || upstream->myChain->settled)
    {
        combined->myChain = retain(upstream->myChain);
        combined->myPrefix = retain(upstream->myChain);
        combined->myFiltersCurrent = false;
    }
    else
        for (const IM_ApplyLUTFilter *filter : upstream->filters())
            combined->addFilter(filter->clone());
    const IM_ApplyLUTFilter *shortChain[SHORT_CHAIN];
    size_t count = 0;
    const IM_ApplyLUTFilter *const *own = chainFilters(shortChain, count);
    for (size_t i = 0; i < count; ++i)
        combined->addFilter(own[i]->clone());
    combined->myBitDepth = myBitDepth != IM_BitDepth::UNKNOWN ? myBitDepth : upstream->myBitDepth;
    combined->myDataKind =
        myDataKind != IM_ImgDesc::UNKNOWN_KIND ? myDataKind : upstream->myDataKind;
    combined->myMaskChannel = myMaskChannel;
    combined->myMaskMode = myMaskMode;
    combined->myChannelMask = myChannelMask;
    return combined;
}

bool
IM_ApplyLUT::isNoOp() const
{
    for (const Link *link = myChain; link; link = link->previous)
        if (!link->filter->isNoOp())
            return false;
    return true;
}

bool
IM_ApplyLUT::canRunInPlace(int) const
{
    return true;
}
