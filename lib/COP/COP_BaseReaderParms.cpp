/*
 * Applies the parameter part of a project text to the nodes being loaded. Frames stack up as nodes
 * are entered, and within a frame beginParm pushes a parameter entry that endParm pops; values and
 * flags arriving between the two act on the top entry. Frames and entries keep an address or id
 * instead of a pointer, so the node and parameter are looked up again when needed. A name that
 * doesn't resolve still gets an entry, not marked found, which keeps pushes and pops paired while
 * its values are dropped.
 */
#include "COP_BaseReader.h"

#include "COP_BaseReaderPrivate.h"
#include "COP_Error.h"
#include "COP_Network.h"

#include "FC_Curve.h"
#include "FC_Expression.h"
#include "FRD_Value.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_Selection.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclChoices.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_LoadFixups.h"
#include "PRM_StaticList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A value of a declaration's type read from a flag setting's text.
bool
parseTyped(int type, const char *s, UT_Value &out)
{
    if (type == PRM_TYPE_INT)
    {
        long v;
        // The limits matter where long is wider than int: there "3000000000" parses, but is
        // refused here instead of being cut down by the cast.
        if (!parseLong(s, v) || v < INT_MIN || v > INT_MAX)
            return false;
        out = UT_Value(int(v));
        return true;
    }
    if (type == PRM_TYPE_FLOAT)
    {
        // An empty text has to be refused first: strtof would leave end on the terminator, and the
        // test below would accept it as 0.
        if (!s || !*s)
            return false;
        char *end = nullptr;
        float v = std::strtof(s, &end);
        // The whole text must be the number; "1.5x" leaves end at "x" and is refused.
        if (!end || *end)
            return false;
        out = UT_Value(v);
        return true;
    }
    if (type == PRM_TYPE_STRING)
    {
        out = UT_Value(s ? s : "");
        return true;
    }
    // A type other than these three yields false, and setParmFlags then leaves the setting as it
    // was.
    return false;
}

// The parameter as the text names it, or its path.
std::string
parmName(PRM_Base *parm, const char *name)
{
    if (name)
        return name;
    UT_CharString path;
    parm->getPath(path, nullptr);
    return path.buffer() ? path.buffer() : "";
}

// " (" the words of a value ")" for a message, when the value is a word or
// a few words; "" for a curve or a list.
std::string
valueWords(const FRD_Value &value)
{
    std::string words;
    // A value without children is itself the single word.
    if (value.getNumChildren() == 0)
        words = value.getCText() ? value.getCText() : "";
    for (int i = 0; i < value.getNumChildren(); ++i)
    {
        const FRD_Value &word = value.getChild(i);
        // A child with children of its own means a nested value, so the words gathered so far are
        // dropped too. A flat list of 1, 2 and 3 becomes " (1 2 3)".
        if (word.getNumChildren() != 0)
            return "";
        words += (i ? " " : "") + std::string(word.getCText() ? word.getCText() : "");
    }
    return words.empty() ? "" : " (" + words + ")";
}

} // namespace

void
COP_BaseReader::reportBadExpressions(PRM_Base *parm, const char *name)
{
    // The cast gives null for a parameter that is not a PRM_Parm, such as a list; there is then no
    // curve and nothing to check.
    auto *value = dynamic_cast<PRM_Parm *>(parm);
    const FC_Curve *curve = value ? value->getCurve() : nullptr;
    OP_Node *node = getCurrentNode();
    if (!myCheckExpressions || !curve || !node || !curve->hasExpression())
        return;
    // An expression that does not compile would fail every evaluation; it
    // is kept as written, and the load says so at its line.
    for (unsigned i = 0; i < curve->getNumSegments(); ++i)
    {
        const auto *expression = dynamic_cast<const FC_Expression *>(curve->getSegment(i));
        UT_CharString message, source;
        int position = 0;
        // Segments are tried one by one, so a curve with two unreadable expressions gives two
        // messages. A failed read fills in the message and position used below.
        if (!expression || expression->reads(message, position))
            continue;
        expression->getText(source);
        error(("Parameter " + parmName(parm, name) + " of node " +
               text(node->getName().buffer()) + " has an expression that does not read (" +
               text(message.buffer()) + " at " + std::to_string(position) +
               "): " + text(source.buffer()))
                  .c_str());
    }
}

// Pushes an entry without marking it found, so that endParm has something to pop and setParmValue
// ignores what comes for it.
void
COP_BaseReader::pushEmptyParm(const char *name)
{
    if (Frame *frame = currentFrame())
    {
        frame->parms.push_back(ParmEntry());
        frame->parms.back().name = text(name);
    }
}

// The text belongs to the top entry, so the pointer must not be kept past the endParm that pops
// it.
const char *
COP_BaseReader::getCurrentParmName() const
{
    const Frame *frame = currentFrame();
    return frame && !frame->parms.empty() ? frame->parms.back().name.c_str() : "";
}

// A null node still pushes a frame, but without an address, so the parameters under it are
// skipped. For a real node the parameter bloc begun here is still open on return.
void
COP_BaseReader::pushNodeFrame(OP_Node *node)
{
    Frame frame;
    if (node)
    {
        frame.node = node->getAddress();
        frame.hasNode = true;
        node->beginBloc(OP_BlocType::PARM, "loading");
    }
    myFrames.push_back(frame);
}

void
COP_BaseReader::pushParm(PRM_Base *parm, const char *name)
{
    Frame *frame = currentFrame();
    if (!frame)
        return;
    ParmEntry entry;
    entry.name = text(name);
    if (parm)
    {
        entry.id = parm->getId();
        entry.found = true;
    }
    frame->parms.push_back(entry);
}

void
COP_BaseReader::pushEmptyFrame()
{
    myFrames.push_back(Frame());
}

// Resolves a name to a parameter and pushes one entry for it, found or not. Without a frame it
// pushes nothing, and endParm likewise pops nothing.
void
COP_BaseReader::beginParm(const char *name)
{
    Frame *frame = currentFrame();
    if (!frame)
    {
        error(("Can't have parameter " + text(name) + " at top level in file").c_str());
        return;
    }
    OP_Node *node = frameNode(*frame);
    // Names below an entry that was not found are not looked up, so one unknown parent gives one
    // error instead of another for each child.
    if (!node || (!frame->parms.empty() && !frame->parms.back().found) || !name || !*name)
    {
        pushEmptyParm(name);
        return;
    }
    PRM_Base *parm = nullptr;
    if (!frame->parms.empty())
    {
        // A nested name resolves only inside a PRM_List; under another kind of parameter parm
        // stays null and the error below is reported.
        PRM_Base *top = node->findParm(frame->parms.back().id);
        if (dynamic_cast<PRM_List *>(top))
        {
            // Only the part after the last dot is searched for: "a.b.c" looks up "c" in the list
            // on top of the stack.
            const char *dot = std::strrchr(name, '.');
            const char *last = dot ? dot + 1 : name;
            parm = top->findChild(last);
            if (!parm)
                parm = top->findByName(last);
        }
    }
    else
        parm = node->findParm(name);

    if (parm)
    {
        // Being named in the text counts as set by the user.
        // COP_BinaryComp::updatePremultiplyFromInput tests this flag and leaves such a toggle
        // alone.
        parm->setFlag(PRM_Base::FLAG_USER_SET, true);
        pushParm(parm, name);
    }
    else
    {
        error(("Couldn't find parameter " + text(name) + " for node " +
               text(node->getName().buffer()))
                  .c_str());
        pushEmptyParm(name);
        // Tells an unknown name, which was reported, from an entry skipped for another reason.
        currentFrame()->parms.back().missing = true;
    }
}

void
COP_BaseReader::endParm()
{
    Frame *frame = currentFrame();
    if (frame && !frame->parms.empty())
        frame->parms.pop_back();
}

// Loads a value into a parameter and records its side effects. The name serves the messages only;
// when it is null the parameter's path stands in.
bool
COP_BaseReader::loadValue(PRM_Base *parm, const FRD_Value &value, const char *name)
{
    OP_Node *node = getCurrentNode();
    if (!node || !parm)
        return false;
    PRM_LoadFixups fixups;
    if (!parm->load(value, &fixups))
    {
        // A refusal brings its own reason and goes out under the REFUSED_VALUE code; another
        // failure gets a general message with the value's words, if it has a few.
        if (const char *problem = fixups.getRefusal())
            error(("Parameter " + parmName(parm, name) + " of node " +
                   text(node->getName().buffer()) + " " + problem)
                      .c_str(),
                  COP_Error::getTypeName(), COP_Error::REFUSED_VALUE);
        else
            error(("Couldn't load parameter " + parmName(parm, name) + " for node " +
                   text(node->getName().buffer()) + valueWords(value))
                      .c_str());
        // The parameter comes from the caller and need not be the top entry, so the ids are
        // compared before the entry is marked.
        if (Frame *frame = currentFrame())
            if (!frame->parms.empty() && frame->parms.back().id == parm->getId())
                frame->parms.back().refused = true;
        return false;
    }
    // Checked only once the value is loaded: an expression that doesn't compile is reported, yet
    // the function still returns true.
    reportBadExpressions(parm, name);
    if (fixups.getNumRenames() || fixups.getNumCreated())
        if (Record *record = findRecord(node))
        {
            for (unsigned i = 0; i < fixups.getNumRenames(); ++i)
            {
                UT_CharString from, to;
                fixups.getRename(i, from, to);
                // Maps the old name to the new one; a later rename of the same old name replaces
                // the earlier.
                record->refs[text(from.buffer())] = text(to.buffer());
            }
            for (unsigned i = 0; i < fixups.getNumCreated(); ++i)
                record->parms.push_back(PRM_Id(*fixups.getCreated(i)));
        }
    return true;
}

void
COP_BaseReader::setParmValue(const FRD_Value &value)
{
    const Frame *frame = currentFrame();
    OP_Node *node = getCurrentNode();
    if (!frame || !node || frame->parms.empty() || !frame->parms.back().found)
        return;
    PRM_Base *parm = node->findParm(frame->parms.back().id);
    // The id was found by beginParm but may no longer lead to a parameter on the node.
    if (!parm)
    {
        error("Couldn't set parameter");
        return;
    }
    auto *menu = dynamic_cast<PRM_Parm *>(parm);
    const PRM_DeclChoices *choices =
        menu && menu->hasMenu() && menu->getDecl() ? menu->getDecl()->getChoices() : nullptr;
    // With inputs on the frame, a value for a menu whose choices come from a builder is set aside
    // with the parameter's id instead of being loaded now.
    if (choices && choices->getBuilder() && frame->inputs.getNumChildren() > 0)
    {
        currentFrame()->inputMenuValues.emplace_back(parm->getId(), value);
        return;
    }
    // The parameter as the text names it, for the messages.
    std::string name;
    // Joins the names on the stack with dots: entries "list" and "item" give "list.item".
    for (const ParmEntry &entry : frame->parms)
        name += (name.empty() ? "" : ".") + entry.name;
    loadValue(parm, value, name.c_str());
}

// Takes exactly three children: flag words to set, flag words to clear, and settings made of a
// name and a value.
void
COP_BaseReader::setParmFlags(const FRD_Value &flags)
{
    const Frame *frame = currentFrame();
    OP_Node *node = getCurrentNode();
    if (!frame || !node || frame->parms.empty())
        return;
    if (flags.getNumChildren() != 3)
    {
        error("Flag string is not valid");
        return;
    }
    PRM_Base *parm = getCurrentParm();
    if (!parm)
        return;
    // Clearing comes second, so a word in both lists ends up cleared. An unknown word is reported
    // and the rest still apply.
    for (int k = 0; k < 2; ++k)
    {
        const FRD_Value &words = flags.getChild(k);
        for (int i = 0; i < words.getNumChildren(); ++i)
        {
            unsigned value = 0;
            const char *word = words.getChild(i).getCText();
            if (PRM_Base::getFlagValue(word, value))
                parm->setFlag(value, k == 0);
            else
                error(("Unknown flag " + text(word)).c_str());
        }
    }
    const FRD_Value &settings = flags.getChild(2);
    if (!settings.getNumChildren())
        return;
    const PRM_Decl *decl = parm->getDecl();
    bool change = false;
    UT_Value lo, hi;
    bool hasRange = decl && decl->getRange();
    // Starting from the present range lets one limit change alone: "min" of 2 on a range of 0 to
    // 10 gives 2 to 10.
    if (hasRange)
    {
        lo = decl->getRange()->getMin();
        hi = decl->getRange()->getMax();
    }
    bool rangeChanged = false;
    PRM_DeclDefault def = decl ? decl->getDefault() : PRM_DeclDefault();
    for (int i = 0; i < settings.getNumChildren(); ++i)
    {
        const FRD_Value &setting = settings.getChild(i);
        const char *name = setting.getNumChildren() > 0 ? setting.getChild(0).getCText() : "";
        const char *value = setting.getNumChildren() > 1 ? setting.getChild(1).getCText() : "";
        UT_Value parsed;
        if (std::strcmp(name, "default") == 0)
        {
            if (decl && parseTyped(decl->getBaseType(), value, parsed))
            {
                // Only the default's value is replaced; its compare setting carries over.
                def = PRM_DeclDefault(parsed, def.getCompare());
                change = true;
            }
        }
        else if (std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0)
        {
            // The names were matched above, so the second letter is enough to tell "min" from
            // "max".
            if (decl && parseTyped(decl->getBaseType(), value, parsed))
            {
                (name[1] == 'i' ? lo : hi) = parsed;
                rangeChanged = change = true;
            }
        }
        else
            error("Unknown flag value");
    }
    // Declarations of a node type are shared by every node of the type;
    // only a spare parameter's own declaration takes the new settings.
    if (!change || !decl || !(decl->getFlags() & PRM_FLAG_SPARE))
        return;
    PRM_DeclRange range;
    if (rangeChanged || hasRange)
        range = PRM_DeclRange(lo, hi);
    // The declaration is rebuilt whole, with type, flags, count, name, label and user type carried
    // over, so that just the default and range can differ.
    PRM_Decl changed(decl->getBaseType(), decl->getFlags(), decl->getCount(),
                       PRM_Name(decl->getName().buffer(), decl->getLabel().buffer()), def,
                       range, decl->getUserType());
    node->modifySpareParm(parm->getId(), changed);
}

void
COP_BaseReader::addSpareParm(const char *type, const char *name)
{
    OP_Node *node = getCurrentNode();
    if (!node)
        return;
    // Three type words are known. The PRM_FLAG_SPARE given to each declaration is what later lets
    // setParmFlags change its default and range; a string gets neither the animate flag nor a
    // range.
    std::string t = text(type);
    PRM_Decl decl;
    if (t == "integer")
        decl = PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE | PRM_FLAG_SPARE, PRM_Name(name),
                        PRM_DeclDefault(0), PRM_DeclRange(UT_Value(0), UT_Value(100)),
                        PRM_UI_BY_TYPE);
    else if (t == "float")
        decl = PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE | PRM_FLAG_SPARE, PRM_Name(name),
                        PRM_DeclDefault(0.0f), PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f)),
                        PRM_UI_BY_TYPE);
    else if (t == "string")
        decl = PRM_Decl(PRM_TYPE_STRING, PRM_FLAG_SPARE, PRM_Name(name), PRM_DeclDefault(""),
                        PRM_DeclRange(), PRM_UI_BY_TYPE);
    else
    {
        error(("Unknown spare parameter type: " + t).c_str());
        return;
    }
    node->addSpareParm(decl, name);
}
