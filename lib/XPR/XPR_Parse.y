/* The scanner and the grammar of parameter expressions. */

%code requires {
class XPR_ExprNode;
struct XPR_ParseState;

/* The value of every symbol: the node built for it (nonterminals), the
 * token's text or number (tokens), its span, and the depth of its tree. */
struct XPR_Sem
{
    XPR_ExprNode *node;
    const char *text;
    int ival;
    float fval;
    int start;
    int end;
    int depth;
};
}

%code top {
#include "XPR_Parse.h"
#include "XPR_ExprNode.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>
}

%code {
namespace {

// The parser's stack starts with room for 200 states and doubles up to
// 10000; a tree may not be deeper than that either, so that nothing that
// walks a tree can exhaust the C stack.
const int theMaxDepth = 10000;

const char *const theParseError = "parse error";
const char *const theOverflowError = "parser stack overflow";

} // namespace

// Everything a thread's compilation keeps between the calls.
struct XPR_ParseState
{
    const char *input = "";
    size_t offset = 0;          // read offset in the input
    int position = 0;           // the position counter
    char message[1024] = "";
    int errorPosition = 0;

    // The tokens read from the text, kept for a second reading of the
    // complete part of a text that has an error.
    std::vector<std::pair<int, XPR_Sem>> tokens;
    size_t nextToken = 0;       // tokens handed to the parser
    bool replaying = false;
    size_t replayCount = 0;     // tokens to hand over when replaying
    bool atEnd = false;         // the end of the text was handed over

    bool overflow = false;
    XPR_ExprNode *result = nullptr;
    // Nodes built and not yet the child of another: destroyed when the
    // parse fails.
    std::unordered_set<XPR_ExprNode *> nodes;
    // Copies of name and string token texts.
    std::vector<char *> texts;

    // A thread that ends between XPRparse and XPRreleaseTokens leaves
    // nothing behind.
    ~XPR_ParseState()
    {
        for (XPR_ExprNode *node : nodes)
            delete node;
        for (char *text : texts)
            delete[] text;
    }
};

namespace {

thread_local XPR_ParseState theState;

int xprlex(XPR_Sem *value, XPR_ParseState *state);
void xprerror(XPR_ParseState *state, const char *message);

XPR_ExprNode *keep(XPR_ParseState *state, XPR_ExprNode *node, int start, int end)
{
    node->setSpan(start, end);
    state->nodes.insert(node);
    return node;
}

XPR_ExprNode *adopt(XPR_ParseState *state, XPR_ExprNode *node)
{
    state->nodes.erase(node);
    return node;
}

// Sets the depth of a symbol one above its deepest part; false (and the
// overflow message) when that is too deep.
bool deepen(XPR_ParseState *state, XPR_Sem &out, int a, int b = 0, int c = 0)
{
    int d = a > b ? a : b;
    d = d > c ? d : c;
    out.depth = d + 1;
    if (out.depth <= theMaxDepth)
        return true;
    xprerror(state, theOverflowError);
    state->overflow = true;
    return false;
}

XPR_Sem binary(XPR_ParseState *state, int kind, const XPR_Sem &left, const XPR_Sem &op,
               const XPR_Sem &right)
{
    XPR_Sem s = op;
    s.node = keep(state, new XPR_ExprNode(kind, adopt(state, left.node),
                                          adopt(state, right.node)),
                  op.start, op.end);
    return s;
}

XPR_Sem prefix(XPR_ParseState *state, int kind, const XPR_Sem &op, const XPR_Sem &operand)
{
    XPR_Sem s = op;
    s.node = keep(state, new XPR_ExprNode(kind, adopt(state, operand.node)),
                  op.start, operand.node->getEnd());
    return s;
}

XPR_Sem nameLeaf(XPR_ParseState *state, const XPR_Sem &token)
{
    XPR_Sem s = token;
    s.node = keep(state, new XPR_ExprNode(XPR_ExprNode::NAME, token.text),
                  token.start, token.end);
    s.depth = 1;
    return s;
}

} // namespace

#define XPR_DEEPEN(...) do { if (!deepen(state, __VA_ARGS__)) YYABORT; } while (0)
}

%define api.pure full
%define api.prefix {xpr}
%define api.value.type {XPR_Sem}
%parse-param {XPR_ParseState *state}
%lex-param {XPR_ParseState *state}
%expect 0

%token T_NAME 257 T_STRING 258 T_INTEGER 259 T_REAL 260
%token T_LE 261 T_GE 262 T_EQ 263 T_NE 264 T_AND 265 T_OR 266
%token T_STRAY 269

%start input

%%

input
    : expression            { state->result = $1.node; }
    ;

expression
    : or_level
    ;

or_level
    : or_level T_OR equality    { $$ = binary(state, XPR_ExprNode::OR, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | or_level T_AND equality   { $$ = binary(state, XPR_ExprNode::AND, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | equality
    ;

equality
    : equality T_EQ relational  { $$ = binary(state, XPR_ExprNode::EQ, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | equality T_NE relational  { $$ = binary(state, XPR_ExprNode::NE, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | relational
    ;

relational
    : relational '<' additive   { $$ = binary(state, '<', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | relational '>' additive   { $$ = binary(state, '>', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | relational T_LE additive  { $$ = binary(state, XPR_ExprNode::LE, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | relational T_GE additive  { $$ = binary(state, XPR_ExprNode::GE, $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | additive
    ;

additive
    : additive '+' term         { $$ = binary(state, '+', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | additive '-' term         { $$ = binary(state, '-', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | term
    ;

term
    : term '*' power            { $$ = binary(state, '*', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | term '/' power            { $$ = binary(state, '/', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | term '%' power            { $$ = binary(state, '%', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | power
    ;

power
    : power '^' unary           { $$ = binary(state, '^', $1, $2, $3);
                                  XPR_DEEPEN($$, $1.depth, $3.depth); }
    | unary
    ;

unary
    : '!' unary                 { $$ = prefix(state, '!', $1, $2);
                                  XPR_DEEPEN($$, $2.depth); }
    | '-' unary                 { $$ = prefix(state, XPR_ExprNode::NEGATE, $1, $2);
                                  XPR_DEEPEN($$, $2.depth); }
    | '+' unary                 { $$ = $2; }
    | '(' expression ')'        { $$ = $2; }
    | T_INTEGER                 { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::INTEGER, $1.ival),
                                                 $1.start, $1.end);
                                  $$.depth = 1; }
    | T_REAL                    { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::REAL, $1.fval),
                                                 $1.start, $1.end);
                                  $$.depth = 1; }
    | T_STRING                  { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::STRING, $1.text),
                                                 $1.start, $1.end);
                                  $$.depth = 1; }
    | primary
    ;

primary
    : reference
    | T_NAME '(' arguments ')'  { XPR_Sem name = nameLeaf(state, $1);
                                  $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::CALL,
                                                                         adopt(state, name.node),
                                                                         adopt(state, $3.node)),
                                                 $1.start, $1.end);
                                  $$.node->resolveFunction();
                                  XPR_DEEPEN($$, $3.depth); }
    | T_NAME '(' ')'            { XPR_Sem name = nameLeaf(state, $1);
                                  $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::CALL,
                                                                         adopt(state, name.node)),
                                                 $1.start, $1.end);
                                  $$.depth = 2; }
    ;

arguments
    : expression                { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::ARGS,
                                                                         adopt(state, $1.node)),
                                                 $1.node->getStart(), $1.node->getEnd());
                                  XPR_DEEPEN($$, $1.depth); }
    | arguments ',' expression  { $$ = $1;
                                  $$.node->addChild(adopt(state, $3.node));
                                  XPR_DEEPEN($$, $1.depth - 1, $3.depth); }
    ;

reference
    : parameter
    | '$' T_NAME                { XPR_Sem name = nameLeaf(state, $2);
                                  $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::VARIABLE,
                                                                         adopt(state, name.node)),
                                                 $1.start, $2.end);
                                  $$.depth = 2; }
    ;

parameter
    : dotted                    { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PARM, nullptr,
                                                                         adopt(state, $1.node), nullptr),
                                                 $1.start, $1.end);
                                  $$.depth = 3; }
    | dotted '{' expression '}' { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PARM, nullptr,
                                                                         adopt(state, $1.node),
                                                                         adopt(state, $3.node)),
                                                 $1.start, $3.node->getEnd());
                                  XPR_DEEPEN($$, 2, $3.depth); }
    | path ':' dotted           { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PARM,
                                                                         adopt(state, $1.node),
                                                                         adopt(state, $3.node), nullptr),
                                                 $1.start, $3.end);
                                  $$.depth = 3; }
    | path ':' dotted '{' expression '}'
                                { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PARM,
                                                                         adopt(state, $1.node),
                                                                         adopt(state, $3.node),
                                                                         adopt(state, $5.node)),
                                                 $1.start, $5.node->getEnd());
                                  XPR_DEEPEN($$, 2, $5.depth); }
    ;

path
    : '/' T_NAME                { XPR_Sem name = nameLeaf(state, $2);
                                  $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PATH,
                                                                         adopt(state, name.node)),
                                                 $1.start, $2.end);
                                  $$.end = $2.end; }
    | path '/' T_NAME           { XPR_Sem name = nameLeaf(state, $3);
                                  $$ = $1;
                                  $$.node->addChild(adopt(state, name.node));
                                  $$.node->setSpan($1.start, $3.end);
                                  $$.end = $3.end; }
    ;

dotted
    : part                      { $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::PARMNAME,
                                                                         adopt(state, $1.node)),
                                                 $1.start, $1.end); }
    | dotted '.' part           { $$ = $1;
                                  $$.node->addChild(adopt(state, $3.node));
                                  $$.node->setSpan($1.start, $3.end);
                                  $$.end = $3.end; }
    ;

part
    : T_NAME                    { $$ = nameLeaf(state, $1); }
    | T_NAME '[' T_INTEGER ']'  { std::string text($1.text);
                                  text += '[';
                                  text += std::to_string($3.ival);
                                  text += ']';
                                  $$ = $1;
                                  $$.node = keep(state, new XPR_ExprNode(XPR_ExprNode::NAME, text.c_str()),
                                                 $1.start, $4.end);
                                  $$.end = $4.end; }
    ;

%%

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

size_t countDigits(const char *p)
{
    size_t n = 0;
    while (isDigit(p[n]))
        ++n;
    return n;
}

// The length of an exponent (e or E, an optional sign, digits) at p, or 0.
size_t exponentLength(const char *p)
{
    if (*p != 'e' && *p != 'E')
        return 0;
    size_t n = 1;
    if (p[n] == '+' || p[n] == '-')
        ++n;
    size_t d = countDigits(p + n);
    return d ? n + d : 0;
}

// An integer constant's text as C reads it (0x hexadecimal, another leading
// 0 octal, else decimal), stopping at the first digit the base does not
// have; values above the int range become its largest value.
int integerValue(const char *p, size_t n)
{
    unsigned base = 10;
    size_t i = 0;
    if (n > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        i = 2;
    }
    else if (p[0] == '0')
        base = 8;
    uint64_t v = 0;
    for (; i < n; ++i)
    {
        char c = p[i];
        unsigned d = isDigit(c) ? unsigned(c - '0')
                   : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                   : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10) : 99;
        if (d >= base)
            break;
        v = v * base + d;
        if (v > uint64_t(INT_MAX))
            return INT_MAX;
    }
    return int(v);
}

char *copyText(XPR_ParseState *state, const char *p, size_t n)
{
    char *copy = new char[n + 1];
    std::memcpy(copy, p, n);
    copy[n] = '\0';
    state->texts.push_back(copy);
    return copy;
}

// Reads one token at the state's offset: its code (0 at the end of the
// text), its length and its value.
int scan(XPR_ParseState *state, XPR_Sem &value, size_t &length)
{
    const char *p = state->input + state->offset;
    if (!*p)
    {
        length = 0;
        return 0;
    }
    if (isLetter(*p))
    {
        length = 1;
        while (isLetter(p[length]) || isDigit(p[length]))
            ++length;
        value.text = copyText(state, p, length);
        return T_NAME;
    }
    if (isDigit(*p) || *p == '.')
    {
        size_t hex = 0;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && isHexDigit(p[2]))
        {
            hex = 3;
            while (isHexDigit(p[hex]))
                ++hex;
        }
        size_t digits = countDigits(p);
        size_t real = 0;
        if (p[digits] == '.')
        {
            size_t fraction = countDigits(p + digits + 1);
            if (digits || fraction)
            {
                real = digits + 1 + fraction;
                real += exponentLength(p + real);
            }
        }
        else if (digits)
        {
            size_t e = exponentLength(p + digits);
            if (e)
                real = digits + e;
        }
        if (real > hex && real > digits)
        {
            length = real;
            std::string text(p, length);
            value.fval = std::strtof(text.c_str(), nullptr);
            return T_REAL;
        }
        if (hex || digits)
        {
            length = hex > digits ? hex : digits;
            value.ival = integerValue(p, length);
            return T_INTEGER;
        }
        length = 1;
        return '.';
    }
    if (*p == '"')
    {
        const char *close = std::strchr(p + 1, '"');
        if (!close)
        {
            length = 1;
            return T_STRAY;
        }
        length = size_t(close - p) + 1;
        value.text = copyText(state, p, length);
        return T_STRING;
    }
    static const struct { char first, second; int code; } pairs[] = {
        {'*', '*', '^'}, {'<', '=', T_LE}, {'>', '=', T_GE}, {'=', '=', T_EQ},
        {'!', '=', T_NE}, {'&', '&', T_AND}, {'|', '|', T_OR}};
    for (const auto &pair : pairs)
        if (p[0] == pair.first && p[1] == pair.second)
        {
            length = 2;
            return pair.code;
        }
    length = 1;
    if (std::strchr("!$%()*+,-./:<>[]^{}@`'", *p))
        return (unsigned char)*p;
    return T_STRAY;
}

int xprlex(XPR_Sem *value, XPR_ParseState *state)
{
    if (state->replaying)
    {
        if (state->nextToken >= state->replayCount)
            return 0;
        const auto &token = state->tokens[state->nextToken++];
        *value = token.second;
        return token.first;
    }
    // White space only advances the position counter.
    while (isSpace(state->input[state->offset]))
    {
        ++state->offset;
        ++state->position;
    }
    XPR_Sem token{};
    size_t length;
    int code = scan(state, token, length);
    if (code == 0)
    {
        state->atEnd = true;
        return 0;
    }
    token.start = state->position;
    state->offset += length;
    state->position += int(length);
    token.end = state->position - 1;
    state->tokens.emplace_back(code, token);
    state->nextToken = state->tokens.size();
    *value = token;
    return code;
}

// Bison's texts give way to this system's own.
void xprerror(XPR_ParseState *state, const char *message)
{
    if (state->replaying)
        return;
    bool overflow = std::strcmp(message, theOverflowError) == 0
                 || std::strcmp(message, "memory exhausted") == 0;
    if (overflow)
        state->overflow = true;
    std::strcpy(state->message, overflow ? theOverflowError : theParseError);
    state->errorPosition = state->position;
}

void destroyNodes(XPR_ParseState *state)
{
    for (XPR_ExprNode *node : state->nodes)
        delete node;
    state->nodes.clear();
}

} // namespace

void
XPRsetInput(const char *text)
{
    theState.input = text ? text : "";
    theState.offset = 0;
    theState.position = 0;
    theState.tokens.clear();
    theState.nextToken = 0;
    theState.atEnd = false;
}

XPR_ExprNode *
XPRparse()
{
    XPR_ParseState *state = &theState;
    state->message[0] = '\0';
    state->errorPosition = 0;
    state->overflow = false;
    state->replaying = false;
    state->result = nullptr;
    destroyNodes(state);

    // The whole expression may be reduced before the parser sees that the
    // text does not end there: the result leaves the registry only when the
    // parse succeeded.
    if (xprparse(state) == 0)
        return adopt(state, state->result);
    destroyNodes(state);
    if (state->overflow)
        return nullptr;

    // The error token was not taken: when the tokens before it form a
    // complete expression, that expression is the result.
    size_t taken = state->atEnd ? state->tokens.size() : state->tokens.size() - 1;
    if (taken == 0)
        return nullptr;
    state->replaying = true;
    state->replayCount = taken;
    state->nextToken = 0;
    state->result = nullptr;
    int failed = xprparse(state);
    state->replaying = false;
    if (failed == 0)
        return adopt(state, state->result);
    destroyNodes(state);
    return nullptr;
}

void
XPRreleaseTokens()
{
    for (char *text : theState.texts)
        delete[] text;
    theState.texts.clear();
    theState.tokens.clear();
    theState.nextToken = 0;
    theState.input = "";
    theState.offset = 0;
    theState.atEnd = false;
}

const char *
XPRgetErrorMessage()
{
    return theState.message;
}

int
XPRgetErrorPosition()
{
    return theState.errorPosition;
}

void
XPRdeleteInputBuffer()
{
    XPRreleaseTokens();
    std::vector<std::pair<int, XPR_Sem>>().swap(theState.tokens);
    std::vector<char *>().swap(theState.texts);
}
