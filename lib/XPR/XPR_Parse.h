#ifndef XPR_Parse_h
#define XPR_Parse_h

class XPR_ExprNode;

// Compiling the text of a parameter expression into a tree. For each text:
//   XPRsetInput(text); XPR_ExprNode *tree = XPRparse(); XPRreleaseTokens();
// Each thread compiles on its own state, so evaluation on any thread may
// compile the expressions it meets.

// The text to read (not copied: it must stay valid until XPRparse returns;
// null reads as the empty text). The position counter restarts at 0.
void XPRsetInput(const char *text);
// The tree of the expression at the start of the text, owned by the caller;
// null when the text does not begin with a complete expression. Text after
// a complete expression that does not continue it is ignored (the error
// message then says where it was found).
XPR_ExprNode *XPRparse();
// Frees the token texts of the last parse and forgets the input.
void XPRreleaseTokens();
// "" when the whole text was read; else "parse error" or "parser stack
// overflow".
const char *XPRgetErrorMessage();
// The offset just past the token at which the error was found (the text's
// length when it was its end); 0 when the whole text was read.
int XPRgetErrorPosition();
// Frees what the calling thread's scanner keeps between texts.
void XPRdeleteInputBuffer();

#endif
