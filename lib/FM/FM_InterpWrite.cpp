// Writing the output frames of an interval without motion blur: the
// frames written on their own (on any thread, at once), the writers
// finished, and what each write and finish reported handed to the caller
// in frame order.

#include "FM_Interp.h"
#include "FM_InterpPrivate.h"

#include "FM_Tasks.h"
#include "IM_Img.h"
#include "IM_Write.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <vector>

bool
writeEarly(FM_OutSlot &slot)
{
    if (!slot.early || slot.written != 0 || !slot.writer || !slot.image || !slot.errors)
        return false;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    errors->pushErrorList(slot.errors.get());
    const bool wrote = slot.writer->writeImage(*slot.image);
    if (!wrote)
        IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
    errors->popErrorList();
    slot.written = wrote ? 1 : -1;
    return wrote;
}

bool
writeFrames(FM_Interp &interp, FM_OutSlot *slots, int count, bool commit)
{
    bool ok = commit;
    // The frames that can be written on any thread, all at once; whether
    // each counts, and its errors, is decided below in frame order.
    bool allEarly = true;
    for (int i = 0; i < count; ++i)
        allEarly = allEarly && slots[i].early && slots[i].writer;
    if (commit)
    {
        FM_Tasks writes;
        for (int i = 0; i < count; ++i)
            if (slots[i].early && slots[i].written == 0 && slots[i].writer && slots[i].image)
            {
                FM_OutSlot *slot = &slots[i];
                writes.add([slot] { return writeEarly(*slot); });
            }
        if (writes.count() > 0)
            writes.run();
    }
    if (allEarly && count > 1)
    {
        // Every frame was written on its own: which count is decided in
        // frame order, the writers are finished (the files closed and
        // committed, or removed) all at once, and what each write and each
        // finish reported is handed on in frame order.
        std::vector<bool> wrote(size_t(count), false);
        std::vector<bool> tried(size_t(count), false);
        for (int i = 0; i < count; ++i)
        {
            FM_OutSlot &s = slots[i];
            tried[size_t(i)] = ok && s.image && s.written != 0;
            wrote[size_t(i)] = tried[size_t(i)] && s.written > 0;
            ok = ok && wrote[size_t(i)];
        }
        FM_Tasks finishes;
        for (int i = 0; i < count; ++i)
        {
            IM_Write *writer = slots[i].writer;
            const bool keep = wrote[size_t(i)];
            finishes.add([writer, keep] {
                writer->finish(keep);
                return true;
            });
        }
        finishes.run();
        for (int i = 0; i < count; ++i)
        {
            FM_OutSlot &s = slots[i];
            if (tried[size_t(i)] && s.errors && s.errors->getNumErrors() > 0)
                UT_ErrorMgr::get()->addErrors(*s.errors);
            finishes.forward(i);
            IM_Op::decRef(s.writer);
            s.writer = nullptr;
            s.written = 0;
            s.early = false;
        }
        return ok && commit;
    }
    for (int i = 0; i < count; ++i)
    {
        FM_OutSlot &s = slots[i];
        if (!s.writer)
        {
            ok = false;
            continue;
        }
        bool wrote = false;
        // The slot keeps its image for the next interval's frame. Bands
        // copied through the conversion are written as they are.
        if (ok && s.image && s.written != 0)
        {
            wrote = s.written > 0;
            if (s.errors && s.errors->getNumErrors() > 0)
                UT_ErrorMgr::get()->addErrors(*s.errors);
        }
        else if (ok && s.image)
        {
            const IM_Img *out = s.conversion ? s.image
                                             : convertForOutput(*s.image, s.writer->getImgDesc(),
                                                                interp.outputConversion());
            wrote = out && s.writer->writeImage(*out);
            if (!wrote)
                IM_Op::error(IM_Op::ERR_TEXT, "Error writing output image");
        }
        ok = ok && wrote;
        s.writer->finish(wrote);
        IM_Op::decRef(s.writer);
        s.writer = nullptr;
        s.written = 0;
        s.early = false;
    }
    return ok && commit;
}
