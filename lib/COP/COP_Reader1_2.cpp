/*
 * Turns statements of text older than 1.2, or older than the two dated 1.2 releases, into their
 * newer form and hands the result to the 2.2 conversions beneath. beginNode() replaces types and
 * sets old defaults, beginParm() decides which parameter a name opens, and setParmValue() rewrites
 * the value for the parameter now open. The flags set by beginParm() carry the meaning of an old
 * name over to its value, and endParm() clears them. A render-output block has no node of its own:
 * its indexed statements are redirected to the image outputs made when the block began, until
 * endNode() closes it.
 */
#include "COP_Reader1_2.h"

#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_List.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const FRD_Version theV1_2(1, 2, 0, 0, 0);
// The dated limits sort after the plain 1.2 above, so a test against one of them covers the
// versions before 1.2 as well.
const FRD_Version theV1_2Sep14(1, 2, 2001, 9, 14);
const FRD_Version theV1_2Sep17(1, 2, 2001, 9, 17);

bool
is(const char *a, const char *b)
{
    return std::strcmp(a, b) == 0;
}

bool
startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool
isListType(const char *type)
{
    return is(type, "track") || is(type, "roto") || is(type, "multicomp");
}

// A decimal integer filling the text.
bool
parseIndex(const char *text, long &out)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    // strtol() sets errno on failure but does not reset it, so a leftover error would reject a
    // good index. On failure the caller's number is left untouched.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || !end || *end)
        return false;
    out = v;
    return true;
}

// Parameters of grain nodes renamed or dropped before 1.2. A null new name
// skips the statement.
struct GrainRule
{
    const char *name;
    const char *newName;
};

// Both the list and the single-value spellings occur in old text. The names left out here, "size"
// and "amount", depend on the enclosing component and are handled in beginParm().
const GrainRule theGrainRules[] = {
    {"size_list", "custom.spatial_corr_list"},
    {"amount_list", "custom.std_dev_list"},
    {"saturation", "custom.color_corr"},
    {"falloff_list", nullptr},
    {"falloff", nullptr},
    {"channel_select", nullptr},
};

// Channel parameters whose numbers became channel words (before 1.2 of
// 14 September 2001); a null type is any node.
struct ChannelRule
{
    const char *type;
    const char *parm;
    // The menu lists the ten channels as "channel1" to "channel10", item n
    // being channel n: the number is kept, as a channel word would name no
    // item and be lost.
    bool numbered;
};

const ChannelRule theChannelRules[] = {
    {nullptr, "mask_channel", false},
    {"bumpmap", "channel", false},
    {"chromakey", "g_matte_channel", false},
    {"indexedcolor", "index_channel", false},
    {"lumakey", "gmatte", false},
    {"ultimatte", "g_matte_channel", true},
    {"ultimatte", "h_mask_channel", true},
    {"ultimatte_ae", "g_matte_channel", false},
};

const char *const theChannels[] = {"red",      "green",    "blue",     "alpha",
                                   "channel5", "channel6", "channel7", "channel8",
                                   "channel9", "channel10"};

// In channel order: a count of n is converted to the first n names, so the order must not change.
const char *const theSwapChannels[] = {
    "swap_channel_red", "swap_channel_green", "swap_channel_blue", "swap_channel_alpha",
    "swap_channel_5",   "swap_channel_6",     "swap_channel_7",    "swap_channel_8",
    "swap_channel_9",   "swap_channel_10"};

const char *const theTimeBlurFilters[] = {"box", "triangle", "quadratic", "cubic", "gaussian"};

// An old channel-swap code: bits 16-19 the source, the rest the channel.
std::string
swapCode(long n)
{
    // For example 0x50002 has kind 5 and channel 2 and gives "input1.blue"; 0x60004 gives
    // "input2.5", because channels past alpha are named by their number counted from 1. Kinds 1 to
    // 4 ignore the channel.
    long kind = (n & 0xF0000) >> 16;
    long channel = n & ~0xF0000L;
    std::string name;
    switch (channel)
    {
    case 0: name = "red"; break;
    case 1: name = "green"; break;
    case 2: name = "blue"; break;
    case 3: name = "alpha"; break;
    default: name = std::to_string(channel + 1); break;
    }
    switch (kind)
    {
    case 1: return "black";
    case 2: return "white";
    case 3: return "input1.luminance";
    case 4: return "input2.luminance";
    case 5: return "input1." + name;
    case 6: return "input2." + name;
    default: return "unknown";
    }
}

} // namespace

COP_Reader1_2::~COP_Reader1_2() = default;

void
COP_Reader1_2::setPath(std::initializer_list<const char *> path, const FRD_Value &value)
{
    // These are the virtual methods, so the path and the value pass through the same conversions
    // as a statement read from text. Each component opened is closed again, which leaves the
    // caller's parameter depth unchanged.
    for (const char *component : path)
        beginParm(component);
    setParmValue(value);
    for (size_t i = 0; i < path.size(); ++i)
        endParm();
}

void
COP_Reader1_2::beginNode(const char *name, const char *type, const FRD_Value &inputs)
{
    // strcmp() must not be given a null, so an absent type is compared as empty text and matches
    // none of the rules below. The null itself is still what goes on to the base reader.
    const char *t = type ? type : "";
    if (!(getVersion() < theV1_2))
    {
        COP_Reader2_2::beginNode(name, type, inputs);
        // Keyers of 1.2 projects older than 17 September 2001 take the old
        // gate too, not only those of the versions before 1.2.
        if (getCurrentNode() && is(t, "ultimatte") && getVersion() < theV1_2Sep17)
            setPath({"flare", "gate13"}, FRD_Value("50.0"));
        return;
    }
    if (is(t, "renderout"))
    {
        // One image output node per input item, each ended at once so that
        // its input connects; the block itself changes nothing but through
        // its "renders[n]" statements.
        myRenderOut = true;
        // The loop below ends nodes through endNode() while myRenderOut is already set. A depth of
        // -1 keeps those calls from being taken for the end of the whole block, which would clear
        // myOutputs.
        myRenderOutDepth = -1;
        myOutputs.clear();
        for (int i = 0; i < inputs.getNumChildren(); ++i)
        {
            FRD_Value one;
            one.appendChild(inputs.getChild(i));
            beginNode("imageout", "imageout", one);
            OP_Node *made = getCurrentNode();
            // One address is stored for each input even when no node was made, so that
            // "renders[n]" still matches input n. An address is looked up again at use instead of
            // keeping a node pointer.
            myOutputs.push_back(made ? made->getAddress() : MSG_Address());
            endNode();
        }
        // The empty frame stands for the block itself. Its depth is taken after the push, since
        // endNode() compares it with the depth before the frame is popped.
        pushEmptyFrame();
        myRenderOutDepth = getFrameDepth();
        return;
    }
    // Once the node exists, the values that older versions implied are set on it. This happens
    // before any statement of the block is read, so that the node's own statements can still
    // replace them.
    COP_Reader2_2::beginNode(name, is(t, "diff") ? "difference" : type, inputs);
    if (!getCurrentNode())
        return;
    if (is(t, "ultimatte") && getVersion() < theV1_2Sep17)
        setPath({"flare", "gate13"}, FRD_Value("50.0"));
    else if (is(t, "blur"))
        setPath({"kernel_shape"}, FRD_Value("box"));
    else if (is(t, "grain"))
    {
        setPath({"custom", "film_type"}, word("custom"));
        setPath({"custom", "color_corr"}, FRD_Value("0.75"));
        setPath({"custom", "std_dev"}, FRD_Value("0.03"));
        setPath({"custom", "spatial_corr"}, FRD_Value("0.1"));
        error("Grain nodes converted from older version will not be identical");
    }
}

void
COP_Reader1_2::endNode()
{
    // The depth must be compared before the base call closes the frame. Nodes ended at another
    // depth leave the render-output state alone.
    if (myRenderOut && getFrameDepth() == myRenderOutDepth)
    {
        myRenderOut = false;
        myOutputs.clear();
    }
    COP_Reader2_2::endNode();
}

bool
COP_Reader1_2::renderOutParm(const char *name)
{
    if (is(name, "renders"))
    {
        pushEmptyParm(name);
        return true;
    }
    if (startsWith(name, "renders["))
    {
        // The component itself opens nothing; its statements go to the
        // image output of that index until the component they open closes.
        pushEmptyParm(name);
        // "renders[2]" leaves "2]" here, and then "2" once the bracket is dropped. Text that is
        // not an index, or one with no output, leaves target null.
        std::string index(name + std::strlen("renders["));
        if (!index.empty() && index.back() == ']')
            index.pop_back();
        long n = -1;
        OP_Node *target = nullptr;
        if (parseIndex(index.c_str(), n) && n >= 0 && size_t(n) < myOutputs.size())
            target = OP_Node::lookup(myOutputs[size_t(n)]);
        // The frame is pushed even for a null target, because endParm() ends one frame for every
        // redirect. The count starts at 0, meaning that no component is open inside it yet.
        pushNodeFrame(target);
        myRedirect = true;
        myRedirectCount = 0;
        return true;
    }
    // Each component opened inside the redirect raises the count and its endParm() lowers it. With
    // one statement inside "renders[0]" the count goes 0, 1, 0, and the next endParm() closes the
    // redirect.
    COP_Reader2_2::beginParm(name);
    if (myRedirect)
        ++myRedirectCount;
    return true;
}

// Opens the old spellings used by list-based nodes and returns true if it opened one. On false
// nothing has been opened, and the caller must go on with the name as it stands.
bool
COP_Reader1_2::listParm(const char *name)
{
    size_t length = std::strlen(name);
    const char *open = std::strchr(name, '[');
    if (length && name[length - 1] == ']' && open)
    {
        // The enclosing component must already have opened a list. Only the number in the brackets
        // selects the entry, so "track[12]" asks for entry 12 whatever the text before the bracket
        // says.
        PRM_List *list = dynamic_cast<PRM_List *>(getCurrentParm());
        std::string index(open + 1, name + length - 1);
        long n = -1;
        PRM_Base *entry = nullptr;
        // An index beyond the unsigned range names no entry (it must not
        // wrap around to another).
        if (list && parseIndex(index.c_str(), n) && n >= 0 && n <= long(UINT_MAX))
            entry = list->getParm(unsigned(n));
        if (!entry)
            return false;
        entry->setFlag(PRM_Base::FLAG_USER_SET, true);
        pushParm(entry, name);
        return true;
    }
    // An entry's name is not a parameter of its own. The entry is opened a second time under this
    // name, and myEntryName tells setParmValue() to rename it instead of loading a value into it.
    if (is(name, "name") || is(name, "spline_name"))
    {
        PRM_Base *entry = getCurrentParm();
        pushParm(entry, name);
        myEntryName = true;
        return true;
    }
    // The old switch becomes a choice of "output"; for roto nodes setParmValue() turns its number
    // into the matching word.
    if (is(name, "alpha_only"))
    {
        COP_Reader2_2::beginParm("output");
        return true;
    }
    return false;
}

void
COP_Reader1_2::beginParm(const char *name)
{
    OP_Node *node = getCurrentNode();
    if (!name || !(node || myRenderOut))
    {
        COP_Reader2_2::beginParm(name);
        return;
    }
    const char *type = getCurrentType();
    // The old single value becomes a list with a master. The list is opened first, the master
    // inside it is set to 0 and closed, and the list stays open, so that the statement's own value
    // and its endParm() apply to the list.
    if (getVersion() < theV1_2Sep17 && is(type, "ultimatte") &&
        (is(name, "density") || is(name, "veil")))
    {
        std::string list = std::string(name) + "_list";
        COP_Reader2_2::beginParm(list.c_str());
        // The master opens past this rule: through it, it would open its
        // list again without end.
        COP_Reader2_2::beginParm(name);
        setParmValue(FRD_Value("0.0"));
        endParm();
        return;
    }
    // Old channel swaps named their entries at the top level; the entries
    // now live in "channel_list", found by the template they were made from.
    if (getVersion() < theV1_2 && node && is(type, "channelswap") &&
        startsWith(name, "swap_channel_") && !node->findParm(name))
        if (PRM_List *list = node->getParmList("channel_list"))
            for (unsigned i = 0; i < list->getNumParms(); ++i)
            {
                PRM_Base *entry = list->getParm(i);
                if (entry && entry->getDecl() && is(entry->getDecl()->getName().buffer(), name))
                {
                    entry->setFlag(PRM_Base::FLAG_USER_SET, true);
                    pushParm(entry, name);
                    return;
                }
            }
    if (getVersion() < theV1_2Sep14 && is(type, "timeblur") && !myRenderOut)
    {
        if (is(name, "filtops"))
        {
            pushEmptyParm(name);
            return;
        }
        // The parameter is pushed even when it was not found, so that the endParm() of this
        // statement has something to close.
        if (is(name, "filttype"))
        {
            PRM_Base *shape = node->findParm("kernel_shape");
            if (shape)
                shape->setFlag(PRM_Base::FLAG_USER_SET, true);
            else
                error(("Couldn't find parameter kernel_shape for node " +
                       std::string(node->getName().buffer()))
                          .c_str());
            pushParm(shape, "kernel_shape");
            return;
        }
        // "filter" keeps its name but changes its meaning: the flag makes setParmValue() read the
        // word as an on or off switch for the node and not as a filter shape.
        if (is(name, "filter"))
        {
            COP_Reader2_2::beginParm(name);
            myFilterMode = true;
            return;
        }
    }
    if (getVersion() < theV1_2)
    {
        if (myRenderOut)
        {
            renderOutParm(name);
            return;
        }
        if (isListType(type) && listParm(name))
            return;
        if (is(type, "grain"))
        {
            for (const GrainRule &rule : theGrainRules)
                if (is(name, rule.name))
                {
                    if (rule.newName)
                        COP_Reader2_2::beginParm(rule.newName);
                    else
                        pushEmptyParm(name);
                    return;
                }
            if (startsWith(name, "falloff."))
            {
                pushEmptyParm(name);
                return;
            }
            // Inside the list the short member name is enough; elsewhere the path must begin at
            // "custom". The list may be current under its short or its full name, so both are
            // compared. Thus "size" opens "spatial_corr" inside "size_list" and
            // "custom.spatial_corr" outside it.
            if (is(name, "size") || is(name, "amount"))
            {
                bool size = is(name, "size");
                const char *list = size ? "spatial_corr_list" : "std_dev_list";
                const char *member = size ? "spatial_corr" : "std_dev";
                if (is(getCurrentParmName(), list) ||
                    is(getCurrentParmName(), size ? "custom.spatial_corr_list"
                                                  : "custom.std_dev_list"))
                    COP_Reader2_2::beginParm(member);
                else
                    COP_Reader2_2::beginParm(size ? "custom.spatial_corr" : "custom.std_dev");
                return;
            }
        }
    }
    COP_Reader2_2::beginParm(name);
}

void
COP_Reader1_2::endParm()
{
    // Cleared here too, so that a name statement that brought no value does not turn the next
    // value into a rename.
    myEntryName = false;
    // Closes in the reverse order of renderOutParm(): first the redirected frame, then the empty
    // parameter that was opened beneath it. myRenderOut stays set, as more "renders[n]" components
    // may follow.
    if (myRedirect && myRedirectCount == 0)
    {
        // The "renders[n]" component closes: the redirected frame ends with
        // it.
        COP_BaseReader::endNode();
        myRedirect = false;
        COP_Reader2_2::endParm();
        return;
    }
    COP_Reader2_2::endParm();
    // A component opened inside the redirect closes; the redirect goes on
    // until the "renders[n]" component itself closes, so that every
    // statement of its block reaches the image output.
    if (myRedirect && myRedirectCount > 0)
        --myRedirectCount;
    if (!myRenderOut)
        myFilterMode = false;
}

// Returns true only if it stored a channel word. The first rule that fits decides: "3" becomes
// "alpha" and "9" becomes "channel10", while words, numbers outside 0 to 9 and the numbered menus
// return false and stay with the caller.
bool
COP_Reader1_2::channelValue(const char *type, const char *parm, const FRD_Value &value)
{
    for (const ChannelRule &rule : theChannelRules)
        if ((!rule.type || is(type, rule.type)) && is(parm, rule.parm))
        {
            long n;
            if (value.getNumChildren() == 0 && parseIndex(value.getCText(), n) && n >= 0 &&
                n <= 9 && !rule.numbered)
            {
                COP_Reader2_2::setParmValue(word(theChannels[n]));
                return true;
            }
            return false;
        }
    return false;
}

void
COP_Reader1_2::setParmValue(const FRD_Value &value)
{
    OP_Node *node = getCurrentNode();
    if (!node)
    {
        COP_Reader2_2::setParmValue(value);
        return;
    }
    const char *type = getCurrentType();
    const char *p = getCurrentParmName();
    double f;

    if (myEntryName)
    {
        // The flag serves one value only. A rename needs an entry inside a list and a value with
        // exactly one child; anything else is loaded as an ordinary value.
        myEntryName = false;
        PRM_Base *entry = getCurrentParm();
        PRM_Base *list = entry ? entry->getParent() : nullptr;
        if (entry && list && value.getNumChildren() == 1)
        {
            node->renameNamedListItem(list->getId(), entry->getId(),
                                      value.getChild(0).getCText(), true);
            return;
        }
        COP_Reader2_2::setParmValue(value);
        return;
    }
    if (getVersion() < theV1_2Sep14)
    {
        if (channelValue(type, p, value))
            return;
        if (is(type, "timeblur") && !myFilterMode && is(p, "kernel_shape"))
        {
            // Only these five shapes are carried over, and only from a value with children; a bare
            // word is reported as not convertible.
            for (const char *filter : theTimeBlurFilters)
                if (value.getNumChildren() > 0 && is(firstWord(value), filter))
                {
                    COP_Reader2_2::setParmValue(value);
                    return;
                }
            error("Can't convert old time blur filter type to version 1.2");
            return;
        }
        if (is(type, "timeblur") && myFilterMode && is(p, "filter"))
        {
            // "no_filter" disables the whole node and "advanced" needs no change. Every other word
            // is reported, and in no case is the value itself stored.
            const char *w = firstWord(value);
            if (is(w, "no_filter"))
                node->setDisabled(true);
            else if (!is(w, "advanced"))
                error("Can't convert old time blur filter type to version 1.2");
            return;
        }
    }
    if (getVersion() < theV1_2)
    {
        if (is(type, "channelswap") || is(type, "colorcorrect"))
        {
            if (is(p, "channel_list"))
            {
                // The old value is a count and the new one a list of names: 3 gives the red, green
                // and blue swap entries. The fraction is cut off, so 3.9 gives the same three.
                if (!leafNumber(value, f))
                {
                    error("Can't convert channel list to version 1.2");
                    return;
                }
                // Counts outside 0 to 10 stand for all ten channels; the
                // bounds are checked before the conversion to an integer.
                long n = f > -1.0 && f < 11.0 ? long(std::trunc(f)) : 10;
                if (n < 0 || n > 10)
                    n = 10;
                FRD_Value words;
                for (long i = 0; i < n; ++i)
                    words.appendChild(FRD_Value(theSwapChannels[i]));
                COP_Reader2_2::setParmValue(words);
                return;
            }
            if (startsWith(p, "swap_channel_"))
            {
                // The limit of 2e9 keeps the conversion to long in range even where long has 32
                // bits.
                if (!leafNumber(value, f) || std::fabs(f) > 2e9)
                {
                    error("Can't convert channel to version 1.2");
                    return;
                }
                COP_Reader2_2::setParmValue(word(swapCode(long(std::trunc(f))).c_str()));
                return;
            }
        }
        if (is(type, "roto") && is(p, "output") && leafNumber(value, f))
        {
            // Zero means the switch was off, so nothing is stored and "output" keeps its value.
            if (std::fabs(f) >= 0.00001)
                COP_Reader2_2::setParmValue(word("alpha_only"));
            return;
        }
        if (is(type, "dissolve") && is(p, "dissolve"))
        {
            if (!leafNumber(value, f))
            {
                error("Can't convert animated dissolve to version 1.2");
                return;
            }
            // The direction of the mix is reversed: 0.25 becomes 0.75.
            COP_Reader2_2::setParmValue(number(1.0 - f));
            return;
        }
        if (is(type, "grain") && is(p, "spatial_corr"))
        {
            if (!leafNumber(value, f))
            {
                error("Can't convert animated grain size to version 1.2");
                return;
            }
            // Sizes are lowered by 1 and held at 0 or above: 1.5 becomes 0.5, and 0.8 becomes 0.
            COP_Reader2_2::setParmValue(number(f - 1.0 > 0.0 ? f - 1.0 : 0.0));
            return;
        }
    }
    COP_Reader2_2::setParmValue(value);
}
