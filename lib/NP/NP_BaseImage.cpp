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
    const unsigned flags = myDecl ? myDecl->getFlags() : 0u;
    if (flags & 0x1000u)
        return myNode->getInputInfoClamped(desc, context, 0);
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
    if (!ok)
        return false;
    first = range.getStart();
    last = range.getLast();
    return true;
}

UT_Frame
NP_Base::getRangeFrame() const
{
    UT_Frame first, last;
    if (!getFrameRange(first, last))
        return UT_Frame(1.0f);
    return myDecl && (myDecl->getFlags() & 0x100u) ? first : last;
}

int
NP_Base::getListIndex() const
{
    PRM_Base *entry = myParm;
    // The member's group is the list entry; the entry's parent the list.
    while (entry && entry->getParent())
    {
        PRM_Base *list = entry->getParent();
        const int type = list->getBaseType();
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
    return 0;
}

bool
NP_Base::isListType() const
{
    return myDecl &&
           (myDecl->getBaseType() == PRM_TYPE_VAR_LIST ||
            myDecl->getBaseType() == PRM_TYPE_STATIC_LIST);
}
