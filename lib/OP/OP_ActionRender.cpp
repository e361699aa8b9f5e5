/*
 * Holds the optional settings of a render request and converts them to and from option pairs. Each
 * value has a flag beside it, and the flag rather than the value decides whether saveToString
 * writes the pair. loadFromString clears the flags, then passes each parsed value to its setter,
 * which raises the flag again. Pairs are written in a fixed order but may be read in any order.
 */
#include "OP_ActionRender.h"

#include "IM_Context.h"
#include "MSG_WordWriter.h"

#include <cstring>

OP_ActionRender::OP_ActionRender(int code)
    : OP_Action(code), myQuality(IM_Context::HIGH), myStart(1.0f), myEnd(1.0f),
      myIncrement(1.0f), myOn(true)
{
    // The flags have no initialisers, so this call gives them their first value. The values above
    // are defaults that count as not given.
    clearFlags();
}

OP_ActionRender::OP_ActionRender(const MSG_Address &sender, int code)
    : OP_Action(sender, code), myQuality(IM_Context::HIGH), myStart(1.0f), myEnd(1.0f),
      myIncrement(1.0f), myOn(true)
{
    clearFlags();
}

OP_ActionRender::~OP_ActionRender() = default;

void
OP_ActionRender::clearFlags()
{
    myHasQuality = myHasSize = myHasNode = myHasStart = myHasEnd = myHasIncrement = myHasOn =
        false;
}

void
OP_ActionRender::saveToString(UT_CharString &out) const
{
    OP_Action::saveToString(out);
    MSG_WordWriter w(out);
    if (myHasQuality)
        w.word("quality").word(IM_Context::getQualityName(myQuality));
    if (myHasSize)
        w.word("size").word(mySize.buffer());
    if (myHasNode)
        w.word("node").address(myNode);
    if (myHasStart)
        w.word("start").frame(myStart);
    if (myHasEnd)
        w.word("end").frame(myEnd);
    if (myHasIncrement)
        w.word("increment").frame(myIncrement);
    if (myHasOn)
        w.word("on").boolean(myOn);
}

bool
OP_ActionRender::loadFromString(const MSG_WordList &words)
{
    // Only the flags are reset: a setting missing from the text keeps its earlier value but reads
    // as not given. Pairs accepted before a bad one stay set.
    clearFlags();
    MSG_WordReader in = reader(words);

    // Each option with the kind of value it takes (for the missing-value
    // report).
    enum Option { QUALITY, SIZE, NODE, START, END, INCREMENT, ON };
    // The entries must stand in the order of Option, because the index found here is used as the
    // enum value: "start" is at index 3, and START is 3.
    static const struct
    {
        const char *name;
        const char *kind;
    } theOptions[] = {
        {"quality", "quality"}, {"size", "size"},     {"node", "address"}, {"start", "integer"},
        {"end", "integer"},     {"increment", "integer"}, {"on", "boolean"},
    };

    size_t n = in.size();
    // Word 0 is the keyword, so pairs begin at 1. For "renderstart quality medium start 10", n is
    // 5 and i takes 1 and 3.
    for (size_t i = 1; i < n; i += 2)
    {
        const char *word = in.word(i);
        int option = -1;
        for (int o = 0; o < int(sizeof(theOptions) / sizeof(theOptions[0])); ++o)
            if (std::strcmp(word, theOptions[o].name) == 0)
                option = o;
        if (option < 0)
        {
            in.reportBadArgument("option", word, "a render node option");
            return false;
        }
        // An option as the last word has no value: in "renderstart quality", n is 2 and i + 1 is
        // 2.
        if (i + 1 >= n)
        {
            in.reportMissing(theOptions[option].kind, theOptions[option].name);
            return false;
        }
        const char *value = in.word(i + 1);
        switch (option)
        {
        case QUALITY:
        {
            int quality = IM_Context::getQualityCode(value);
            if (quality < 0)
            {
                in.reportBadArgument("quality", value, "a quality");
                return false;
            }
            setQuality(quality);
            break;
        }
        case SIZE:
            setSize(value);
            break;
        case NODE:
        {
            MSG_Address node;
            if (!in.readAddress(i + 1, node, "node", "a node address"))
                return false;
            setNode(node);
            break;
        }
        case START:
        case END:
        case INCREMENT:
        {
            // The three frame options share one parse, and word puts the right option name into a
            // report.
            UT_Frame frame;
            if (!in.readFrame(i + 1, frame, word, "an integer"))
                return false;
            if (option == START)
                setStart(frame);
            else if (option == END)
                setEnd(frame);
            else
                setIncrement(frame);
            break;
        }
        case ON:
        {
            bool on;
            if (!in.readBool(i + 1, on, "on", "a boolean"))
                return false;
            setOn(on);
            break;
        }
        }
    }
    return true;
}
