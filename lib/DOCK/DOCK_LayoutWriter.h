#ifndef DOCK_LayoutWriter_h
#define DOCK_LayoutWriter_h

class DOCK_Child;
class UT_CharString;

// The pieces every docking writer puts into a layout entry: the
// indentation of two blanks a level, words quoted when they are not plain
// names (so that no name, tag or state value can end an entry early), the
// head "name = tag" of a view and the end of its entry with the view's own
// nested entries.
class DOCK_LayoutWriter
{
public:
    static void indent(UT_CharString &out, int level);
    // The text as it stands when it is a plain name (a letter or '_', then
    // letters, digits and '_'), else in double quotes with escapes.
    static void word(UT_CharString &out, const char *text);
    // The indentation, the view's name, " = " and its creator's tag; false
    // (nothing written) for a view without a name or a creator.
    static bool head(UT_CharString &out, int level, const DOCK_Child *view);
    // ";" and a line break when the view has no nested entries of its own;
    // else a line break, "{", the view's entries one level deeper and "}".
    // False when the view failed to write its entries.
    static bool endEntry(UT_CharString &out, int level, DOCK_Child *view, int flag);
    // A line break, then the opening brace line, the view's nested entries
    // one level deeper and the closing brace line, always. The lines given
    // (already indented one level deeper, each with its line break) come
    // before the view's entries.
    static bool block(UT_CharString &out, int level, DOCK_Child *view, int flag,
                      const char *lines = nullptr);
};

#endif
