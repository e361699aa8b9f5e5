#ifndef IM_ApplyLUT_h
#define IM_ApplyLUT_h

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

class IM_ApplyLUTFilter;

// Applies an ordered chain of look-up-table filters to a source, optionally
// limited by a mask (the masked line engine of IM_UnaryMaskOp), and can set
// the bit depth and data kind of the result. The operation owns its
// filters.
//
// For an 8-bit or 16-bit source the chain is sampled once into a table of
// the result's type with one block of 256 (65536) entries per channel: the
// entry of channel c for source value v is element c * N + v. The table is
// built on the worker pool in two passes (the chain over a float image of
// every level, then the store into the result's type by the engine's
// quantisers) and kept for later executions on images of the same kind; a
// new filter, or an execution with another source depth, result depth or
// channel count, builds it anew. For a float source the chain runs on the
// floats of every line.
//
// Through a mask (mode on/off or mix) a zero mask value keeps the source
// pixel, carried into the result's type by the engine's sample conversions
// (IMconvertSample: an 8-bit value in a 16-bit result is v * 256, while the
// table holds an unchanged value as v * 257); any other value takes the
// filtered pixel (on/off) or blends the two by the mask value (mix,
// IMmaskMix).
//
// The channel mask of the bases does not limit this operation: each filter
// selects its channels with its own mask.
//
// The chain is kept as a list linked from its last filter towards its
// first, whose links are shared between operations: a fusion hands the
// upstream chain on and appends only this operation's filters, so that a
// run of n look-up nodes fuses in time and memory linear in n (a chain
// holding a merged filter, or a filter that cannot be shared, is copied as
// before, so that the result is the same). Filters are never changed once
// handed over, so sharing them is safe; a cancel or a merge at the end of
// the chain makes new links and leaves the shared ones as they are.
//
// The float entries of a table (the chain run over every level) are also
// kept on the link at which a fusion met the upstream chain, once an
// execution computed them: another operation fused from that chain (the
// same upstream operation combined with other filters after an edit at the
// end) starts its table from the nearest link of its chain that keeps the
// entries of its source depth and channel count, and runs only the filters
// after it. Each filter runs on the same floats either way, so the table is
// the same. The kept entries go with their link.
//
// One execution runs at a time: an execution holds the operation's lock
// from its checks to the end of its line pass, so a concurrent one waits
// and then finds the table built.
class IM_ApplyLUT : public IM_UnaryMaskOp
{
public:
    // What the threaded execution does next.
    enum
    {
        CALC_PASS = 0,
        TABLE_PASS = 1,
        LINE_PASS = 2
    };

    IM_ApplyLUT() = default;
    ~IM_ApplyLUT() override;

    // Appends a filter and takes it over; null changes nothing. The table
    // is discarded. When the new filter cancels the last one both are
    // dropped; when either merges with the other the merged filter replaces
    // the last one. Only the last filter is examined.
    void addFilter(IM_ApplyLUTFilter *filter);
    // The chain, first filter first.
    const std::vector<IM_ApplyLUTFilter *> &getFilters() const { return filters(); }

    // The result's bit depth and data kind; 3 keeps the source's.
    void setBitDepth(int depth) { myBitDepth = depth; }
    int getBitDepth() const { return myBitDepth; }
    void setDataKind(int kind) { myDataKind = kind; }
    int getDataKind() const { return myDataKind; }

    // The mask may be null; with mask mode none it plays no part. An empty
    // chain pastes the source into a result of the same depth (IM_Paste,
    // with its errors) and converts it into a result of another depth as an
    // identity chain would. Otherwise false, nothing written, for a missing
    // result (IM error 2), a missing source (no report), different channel
    // counts (IM error 8), an undetermined depth or an unknown mask mode
    // (IM error 15), a mask without the mask channel (IM error 10), and
    // when the table or a band fails.
    bool execute(IM_Img *result, IM_Img *source, IM_Img *mask);
    // Inputs: the source, then the mask.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with the set depth and kind, and its backing
    // colour run through the chain and snapped to the result's depth;
    // false, result untouched, without exactly two descriptors. A long
    // chain asked again for the colour it ran last does not run it again:
    // it gives the colour it gave then.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;
    // An upstream IM_ApplyLUT with the same mask channel, mask mode and
    // channel mask folds into a new operation holding its chain (shared)
    // and then clones of this one's filters, added one by one (so that they
    // cancel and merge where the chains meet). The bit depth and the data kind are
    // this operation's when set, else the upstream one's. Null otherwise.
    IM_Op *combine(IM_Op *inputOp) override;
    // True when every filter changes nothing (an empty chain too).
    bool isNoOp() const override;
    bool canRunInPlace(int inputIndex) const override;
    // The line worker of a band, by mask mode (none, on/off, mix) and the
    // result, source and mask types: a table look-up for 8-bit and 16-bit
    // sources, the chain run on the line for float sources. Null for an
    // unknown code, a missing table or a scratch line that cannot be
    // allocated (IM error 1).
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;
    // The line pass, each line on its own, in pieces.
    bool cutsPieces() const override;

protected:
    // With a mask playing its part: a mask mode on/off or mix (IM error
    // 15).
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;
    // The table passes over the entries last down to first: the chain run
    // on them (calc pass), then stored in the table's type (table pass).
    bool processUnits(int last, int first) override;

private:
    // The float entries of a table after a link's filter: source depth,
    // channel count and the entries, interleaved; the link's entries of
    // other sources follow.
    struct Entries
    {
        int sourceDepth;
        int channels;
        std::vector<float> values;
        const Entries *next = nullptr;
    };
    // One filter of the chain and the link before it; the link owns both
    // its filter and its reference to the previous link.
    struct Link
    {
        Link(IM_ApplyLUTFilter *f, Link *p) : filter(f), previous(p) {}
        IM_ApplyLUTFilter *filter;
        Link *previous;
        size_t length = 1;
        // True when this filter may be shared and was found neither to
        // cancel nor to merge with the one before, and the same holds all
        // along the chain before: adding the chain's filters one by one to
        // an empty chain then gives the same chain. A merged filter was
        // never compared with the one before it.
        bool settled = true;
        std::atomic<int> references{1};
        // One for each kind of source at most, added at the front and
        // never removed before the link goes, which owns them.
        std::atomic<const Entries *> entries{nullptr};
    };
    // The link's entries for the source depth and channel count, or null.
    static const Entries *findEntries(const Link *link, int sourceDepth, int channels);
    // Drops one reference to the link and frees every link no longer
    // referenced, along the chain, without recursion.
    static void release(Link *link);
    static Link *retain(Link *link);
    // Makes the link of a filter after previous, whose reference it takes.
    static Link *makeLink(IM_ApplyLUTFilter *filter, Link *previous, bool compared);
    // The chain as a vector, made again after a change.
    const std::vector<IM_ApplyLUTFilter *> &filters() const;
    // The chain first to last: a short one read from its links into
    // shortChain, a longer one from filters(). Descriptors and fusions ask
    // for the chain of every new operation of a cook, most of one filter,
    // and need no vector made for that.
    static const size_t SHORT_CHAIN = 8;
    const IM_ApplyLUTFilter *const *chainFilters(const IM_ApplyLUTFilter *(&shortChain)[SHORT_CHAIN],
                                                 size_t &count) const;

    // Makes the table for these images unless the one kept fits them;
    // nothing for a float source. False when an image cannot be made or a
    // pass fails (no table is kept then).
    bool buildTable(IM_Img *result, IM_Img *source);
    void discardTable();
    bool calcEntries(int first, int last);
    bool storeEntries(int first, int last);

    Link *myChain = nullptr; // the last filter's link
    // The upstream chain's last link when this operation was fused from
    // one (referenced), where the table pass leaves its entries; null
    // otherwise.
    Link *myPrefix = nullptr;
    // For the calc pass: the filters that run (from myFirstFilter on), the
    // entries it starts from (null: the levels) and where it leaves the
    // entries after myPrefix's filter (null: nowhere).
    size_t myFirstFilter = 0;
    const Entries *myStartEntries = nullptr;
    Entries *myPrefixEntries = nullptr;
    mutable std::vector<IM_ApplyLUTFilter *> myFilters;
    mutable bool myFiltersCurrent = true;
    mutable std::mutex myFiltersLock;
    // The colour a descriptor of a chain longer than SHORT_CHAIN last ran
    // through the chain, and what the chain made of it: the descriptors of
    // one cook ask for the same source again and again. A new filter
    // forgets it. Both under myFiltersLock.
    std::vector<float> myDescColorIn, myDescColorOut;
    bool myDescColorKept = false;
    IM_Img *myCalcImage = nullptr;
    IM_Img *myLutImage = nullptr;
    // What the table was built for.
    int myLutSourceDepth = IM_BitDepth::UNKNOWN;
    int myLutResultDepth = IM_BitDepth::UNKNOWN;
    int myLutChannels = 0;
    int myPass = LINE_PASS;
    int myBitDepth = IM_BitDepth::UNKNOWN;
    int myDataKind = IM_ImgDesc::UNKNOWN_KIND;
    OS_Mutex myLock;
};

#endif
