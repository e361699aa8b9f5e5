#ifndef WS_TileHelp_h
#define WS_TileHelp_h

class COPUI_Environment;
class IM_Context;
class OP_Node;
class UT_CharString;

// The help texts of a tile's input stubs and exported-output markers,
// appended to the text.
class WS_TileHelp
{
public:
    // "<name> (<operator label>) : input <index + 1> - <input label>"; the
    // operator's name stands in for an empty label. Nothing without a node.
    static void inputHelp(const OP_Node *node, unsigned index, UT_CharString &text);
    // "From <name> (output <index>): " and, when the index is one of the
    // node's outputs and a context is given, the description of the
    // output's image in it (size, offset, channels, depth, data kind).
    static void exportHelp(const COPUI_Environment *environment, const IM_Context *context,
                           OP_Node *node, unsigned index, UT_CharString &text);
};

#endif
