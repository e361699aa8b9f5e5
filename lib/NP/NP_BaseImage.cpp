/*
 * Answers a widget's questions about the image its parameter refers to and about the parameter's
 * place in a list. The declaration's flags pick the source: 0x1000 means input 0, 0x2000 the input
 * at the list index, 0x4000 the output at the list index, and no such flag the node itself.
 * getImageDesc, getFrameRange and getImageFrameSize each repeat these tests in the same order, so
 * a change to the choice has to be made in all three. Nothing is cached; each call asks the node
 * again.
 */
#include "NP_Base.h"

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "UT_FrameRange.h"

// What a widget reads of the image its parameter refers to, and of the
// list that holds the parameter.

bool
NP_Base::getImageDesc(IM_ImgDesc &desc) const
{
    if (!myNode)
        return false;
    const IM_Context context(currentTime());
    // Without a declaration the flags are 0, which selects the node's own image. The first match
    // wins, so 0x3000 reads input 0.
    const unsigned flags = myDecl ? myDecl->getFlags() : 0u;
    if (flags & 0x1000u)
        return myNode->getInputInfoClamped(desc, context, 0);
    // The list entry's position is the input number: a parameter in entry 2 reads input 2.
    if (flags & 0x2000u)
        return myNode->getInputInfoClamped(desc, context, unsigned(getListIndex()));
    if (flags & 0x4000u)
    {
        // The output the layer's index names.
        IM_Context output(context);
        output.setReferenceKind(IM_Context::OUTPUT);
        output.setReferenceIndex(getListIndex());
        return myNode->getInfoClamped(desc, output);
    }
    return myNode->getInfoClamped(desc, context);
}

int
NP_Base::getBitDepth() const
{
    IM_ImgDesc desc;
    // A failed query is not reported separately: it gives 3 here and 0 in getNumChannels.
    return getImageDesc(desc) ? desc.getBitDepth() : 3;
}

int
NP_Base::getNumChannels() const
{
    IM_ImgDesc desc;
    return getImageDesc(desc) ? desc.getChannels() : 0;
}

bool
NP_Base::getFrameRange(UT_Frame &first, UT_Frame &last) const
{
    if (!myNode)
        return false;
    UT_FrameRange range;
    const unsigned flags = myDecl ? myDecl->getFlags() : 0u;
    bool ok;
    if (flags & 0x1000u)
        ok = myNode->getInputSampleRange(range, 0);
    else if (flags & 0x2000u)
        ok = myNode->getInputSampleRange(range, unsigned(getListIndex()));
    else if (flags & 0x4000u)
        ok = myNode->getSampleRange(range, IM_Context::OUTPUT, getListIndex());
    else
        ok = myNode->getSampleRange(range, 0, 0);
    // The caller's first and last are written only after success, so they keep their old values on
    // failure.
    if (!ok)
        return false;
    first = range.getStart();
    last = range.getLast();
    return true;
}

bool
NP_Base::getImageFrameSize(int &width, int &height) const
{
    if (!myNode)
        return false;
    const IM_Context context(currentTime());
    const unsigned flags = myDecl ? myDecl->getFlags() : 0u;
    bool ok;
    if (flags & 0x1000u)
        ok = myNode->getInputFullSizeClamped(width, height, context, 0);
    else if (flags & 0x2000u)
        ok = myNode->getInputFullSizeClamped(width, height, context, unsigned(getListIndex()));
    else if (flags & 0x4000u)
    {
        IM_Context output(context);
        output.setReferenceKind(IM_Context::OUTPUT);
        output.setReferenceIndex(getListIndex());
        ok = myNode->getFullSizeClamped(width, height, output);
    }
    else
        ok = myNode->getFullSizeClamped(width, height, context);
    // A frame with an empty side counts as a failure, though width and height may already have
    // been written. getRangeFrame relies on this to avoid a scale of 0: a 1920 by 0 frame gives 1.
    return ok && width > 0 && height > 0;
}

float
NP_Base::getRangeFrame() const
{
    // Width-relative values are fractions of the image frame's width,
    // height-relative ones of its height; without an image they are shown
    // as stored.
    int width = 0, height = 0;
    if (!myDecl || !getImageFrameSize(width, height))
        return 1.0f;
    const unsigned flags = myDecl->getFlags();
    // Width is tested first and wins if both flags are set. With a 1920 by 1080 frame, a
    // width-relative 0.5 stands for 960 and a height-relative one for 540.
    if (flags & PRM_FLAG_WIDTH_RELATIVE)
        return float(width);
    if (flags & PRM_FLAG_HEIGHT_RELATIVE)
        return float(height);
    return 1.0f;
}

int
NP_Base::getListIndex() const
{
    // Climbs until the parent is a variable list, so the innermost such list counts. For a member
    // of a group that is the third entry, the first pass moves entry to the group and the second
    // finds it at index 2.
    PRM_Base *entry = myParm;
    // The member's group is the list entry; the entry's parent the list.
    while (entry && entry->getParent())
    {
        PRM_Base *list = entry->getParent();
        const int type = list->getBaseType();
        // Other parents, static lists included, are climbed through like plain groups.
        if (type == PRM_TYPE_VAR_LIST || type == PRM_TYPE_NAMED_VAR_LIST)
        {
            auto *asList = static_cast<PRM_List *>(list);
            for (unsigned i = 0; i < asList->getNumParms(); ++i)
                if (asList->getParm(i) == entry)
                    return int(i);
            return 0;
        }
        entry = list;
    }
    // Outside a variable list the result is also 0, the same as for a first entry, so a 0x2000
    // parameter there reads input 0.
    return 0;
}

bool
NP_Base::isListType() const
{
    // Judges the parameter's own declaration, not a list around it; without a declaration the
    // answer is false.
    return myDecl &&
           (myDecl->getBaseType() == PRM_TYPE_VAR_LIST ||
            myDecl->getBaseType() == PRM_TYPE_STATIC_LIST);
}
