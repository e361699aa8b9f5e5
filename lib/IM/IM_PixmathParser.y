/* The grammar of per-pixel expressions. */

%code requires {
class IM_PixmathNode;

/* The value of every symbol: the tree made for it, the text of a literal
 * token (or the owned copy of a string token), and the depth of its tree. */
struct IM_PixmathSem
{
    IM_PixmathNode *node;
    char *text;
    int depth;
};
}

%code top {
#include "IM_PixmathParser.h"
#include "IM_PixmathNode.h"
#include "IM_PixmathScanner.h"
#include "IM_PixmathToken.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#define YYINITDEPTH 200
#define YYMAXDEPTH IM_PixmathParser::theMaxDepth
}

%code {
namespace {

const char *const theParseError = "parse error";
const char *const theOverflowError = "parser stack overflow";

// Every node made by the running parse, in order. Those that are nobody's
// child (statement trees included) are the loose ones: a failure frees
// everything by deleting them with their subtrees. Finding them only when a
// parse fails keeps the common path free of set lookups.
std::vector<IM_PixmathNode *> theMade;
std::vector<IM_PixmathNode *> *theStatements = nullptr;
char theError[1024] = "";
size_t theErrorOffset = 0;

int impxlex(IM_PixmathSem *value);
void impxerror(const char *message);

void deleteLoose()
{
    std::unordered_set<IM_PixmathNode *> children;
    for (IM_PixmathNode *node : theMade)
        for (int i = 0; i < 4; ++i)
            if (node->getChild(i))
                children.insert(node->getChild(i));
    for (IM_PixmathNode *node : theMade)
        if (!children.count(node))
            delete node;
    theMade.clear();
}

// A new node over the children of the given values; false (with the
// overflow message) when its tree would be deeper than the parser allows.
bool make(IM_PixmathSem &out, int kind, const IM_PixmathSem *a = nullptr,
          const IM_PixmathSem *b = nullptr, const IM_PixmathSem *c = nullptr,
          const IM_PixmathSem *d = nullptr)
{
    int depth = 0;
    const IM_PixmathSem *parts[4] = {a, b, c, d};
    IM_PixmathNode *children[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
    {
        if (!parts[i])
            continue;
        children[i] = parts[i]->node;
        if (parts[i]->depth > depth)
            depth = parts[i]->depth;
    }
    out.node = new IM_PixmathNode(kind, children[0], children[1], children[2], children[3]);
    out.text = nullptr;
    out.depth = depth + 1;
    theMade.push_back(out.node);
    if (out.depth <= IM_PixmathParser::theMaxDepth)
        return true;
    IM_PixmathParser::reportError(theOverflowError);
    return false;
}

IM_PixmathSem leaf(int kind)
{
    IM_PixmathSem s;
    make(s, kind);
    return s;
}

IM_PixmathSem literal(int kind, const char *text)
{
    IM_PixmathSem s;
    s.node = new IM_PixmathNode(kind, text);
    s.text = nullptr;
    s.depth = 1;
    theMade.push_back(s.node);
    return s;
}

// The centre and corner forms of the bare words radius, angle and RADIUS:
// kind((X / 2.0), (Y / 2.0), u, v).
bool centred(IM_PixmathSem &out, int kind, int u, int v)
{
    IM_PixmathSem x = leaf('X'), two = literal(IM_PixmathToken::FLOAT, "2");
    IM_PixmathSem halfX, halfY;
    make(halfX, '/', &x, &two);
    IM_PixmathSem y = leaf('Y'), two2 = literal(IM_PixmathToken::FLOAT, "2");
    make(halfY, '/', &y, &two2);
    IM_PixmathSem pu = leaf(u), pv = leaf(v);
    return make(out, kind, &halfX, &halfY, &pu, &pv);
}

// An image reference: PIXEL(image, pair(x, y), channel), with the
// current position and channel where they are not written.
bool reference(IM_PixmathSem &out, int pair, const IM_PixmathSem &image,
               const IM_PixmathSem *px, const IM_PixmathSem *py, const IM_PixmathSem *pc)
{
    IM_PixmathSem x = px ? *px : leaf('x');
    IM_PixmathSem y = py ? *py : leaf('y');
    IM_PixmathSem c = pc ? *pc : leaf('c');
    IM_PixmathSem coords;
    if (!make(coords, pair, &x, &y))
        return false;
    return make(out, IM_PixmathToken::PIXEL, &image, &coords, &c);
}

} // namespace

#define IMPX_MAKE(...) do { if (!make(__VA_ARGS__)) YYABORT; } while (0)
}

%define api.pure full
%define api.prefix {impx}
%define api.value.type {IM_PixmathSem}
%expect 0

%token T_ABS 257 T_AND 259 T_ANGLE 260 T_ATAN 261 T_CLAMP 262 T_COS 263
%token T_EQ 265 T_GE 266 T_HYPOT 267 T_LE 268 T_LOG 269 T_MAX 270 T_MIN 271
%token T_NE 272 T_OR 274 T_POWER 275 T_PRM 276 T_RAND 277 T_SIGN 278 T_SIN 279
%token T_SQRT 280 T_TAN 281 T_ASIN 282 T_ACOS 283 T_DEG 286 T_RAD 287
%token T_ROUND 288 T_IF 289 T_POW 290 T_WRAP 291 T_ODD 293 T_EVEN 294
%token T_SCALE_X 295 T_SCALE_Y 296 T_RADIUS 298 T_MAX_RADIUS 299
%token T_STRAY 305 T_STRING 306 T_INTEGER 308 T_FLOAT 309

%destructor { delete[] $$.text; } T_STRING

%start program

%%

program
    : statement ';'
    | program statement ';'
    ;

statement
    : %empty
    | expression                    { IM_PixmathSem image = literal(IM_PixmathToken::INTEGER, "0");
                                      IM_PixmathSem target, assign;
                                      if (!reference(target, IM_PixmathToken::COORDS, image,
                                                     nullptr, nullptr, nullptr))
                                          YYABORT;
                                      IMPX_MAKE(assign, IM_PixmathToken::ASSIGN, &target, &$1);
                                      theStatements->push_back(assign.node); }
    | target '=' expression         { IM_PixmathSem assign;
                                      IMPX_MAKE(assign, IM_PixmathToken::ASSIGN, &$1, &$3);
                                      theStatements->push_back(assign.node); }
    ;

expression
    : sum
    | condition '?' expression ':' expression
                                    { IMPX_MAKE($$, IM_PixmathToken::IF, &$1, &$3, &$5); }
    | T_IF '(' condition ',' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::IF, &$3, &$5, &$7); }
    ;

condition
    : comparison
    | condition T_AND comparison    { IMPX_MAKE($$, IM_PixmathToken::AND, &$1, &$3); }
    | condition T_OR comparison     { IMPX_MAKE($$, IM_PixmathToken::OR, &$1, &$3); }
    ;

comparison
    : sum T_EQ sum                  { IMPX_MAKE($$, IM_PixmathToken::EQ, &$1, &$3); }
    | sum T_NE sum                  { IMPX_MAKE($$, IM_PixmathToken::NE, &$1, &$3); }
    | sum '>' sum                   { IMPX_MAKE($$, '>', &$1, &$3); }
    | sum '<' sum                   { IMPX_MAKE($$, '<', &$1, &$3); }
    | sum T_GE sum                  { IMPX_MAKE($$, IM_PixmathToken::GE, &$1, &$3); }
    | sum T_LE sum                  { IMPX_MAKE($$, IM_PixmathToken::LE, &$1, &$3); }
    | sum '<' sum '<' sum           { IMPX_MAKE($$, IM_PixmathToken::BETWEEN, &$3, &$1, &$5); }
    | sum T_LE sum T_LE sum         { IMPX_MAKE($$, IM_PixmathToken::CONTAINS, &$3, &$1, &$5); }
    | T_EVEN '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::EVEN, &$3); }
    | T_ODD '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::ODD, &$3); }
    ;

sum
    : product
    | sum '+' product               { IMPX_MAKE($$, IM_PixmathToken::ADD, &$1, &$3); }
    | sum '-' product               { IMPX_MAKE($$, IM_PixmathToken::SUBTRACT, &$1, &$3); }
    ;

product
    : power
    | product '*' power             { IMPX_MAKE($$, '*', &$1, &$3); }
    | product '/' power             { IMPX_MAKE($$, '/', &$1, &$3); }
    | product '%' power             { IMPX_MAKE($$, '%', &$1, &$3); }
    ;

power
    : factor
    | power T_POWER factor          { IMPX_MAKE($$, IM_PixmathToken::POWER, &$1, &$3); }
    ;

factor
    : 'x'                           { $$ = leaf('x'); }
    | 'y'                           { $$ = leaf('y'); }
    | 'c'                           { $$ = leaf('c'); }
    | 'X'                           { $$ = leaf('X'); }
    | 'Y'                           { $$ = leaf('Y'); }
    | 'C'                           { $$ = leaf('C'); }
    | 'Z'                           { $$ = leaf('Z'); }
    | T_SCALE_X                     { $$ = leaf(IM_PixmathToken::SCALE_X); }
    | T_SCALE_Y                     { $$ = leaf(IM_PixmathToken::SCALE_Y); }
    | T_INTEGER                     { $$ = literal(IM_PixmathToken::INTEGER, $1.text); }
    | T_FLOAT                       { $$ = literal(IM_PixmathToken::FLOAT, $1.text); }
    | '-' factor                    { IMPX_MAKE($$, '-', &$2); }
    | '+' factor                    { $$ = $2; }
    | '(' expression ')'            { $$ = $2; }
    | T_RADIUS                      { if (!centred($$, IM_PixmathToken::RADIUS, 'x', 'y')) YYABORT; }
    | T_ANGLE                       { if (!centred($$, IM_PixmathToken::ANGLE, 'x', 'y')) YYABORT; }
    | T_MAX_RADIUS                  { if (!centred($$, IM_PixmathToken::RADIUS, 'X', 'Y')) YYABORT; }
    | T_RADIUS '(' expression ',' expression ',' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::RADIUS, &$3, &$5, &$7, &$9); }
    | T_ANGLE '(' expression ',' expression ',' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::ANGLE, &$3, &$5, &$7, &$9); }
    | T_CLAMP '(' expression ',' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::CLAMP, &$3, &$5, &$7); }
    | T_WRAP '(' expression ',' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::WRAP, &$3, &$5, &$7); }
    | T_HYPOT '(' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::HYPOT, &$3, &$5); }
    | T_ATAN '(' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::ATAN2, &$3, &$5); }
    | T_POW '(' expression ',' expression ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::POWER, &$3, &$5); }
    | T_MAX '(' expression ',' maxlist ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::MAX, &$3, &$5); }
    | T_MIN '(' expression ',' minlist ')'
                                    { IMPX_MAKE($$, IM_PixmathToken::MIN, &$3, &$5); }
    | T_PRM '(' T_STRING ')'        { $$ = literal(IM_PixmathToken::PRM, $3.text);
                                      delete[] $3.text; }
    | T_ABS '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::ABS, &$3); }
    | T_SIGN '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::SIGN, &$3); }
    | T_COS '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::COS, &$3); }
    | T_LOG '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::LOG, &$3); }
    | T_SIN '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::SIN, &$3); }
    | T_TAN '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::TAN, &$3); }
    | T_SQRT '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::SQRT, &$3); }
    | T_ASIN '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::ASIN, &$3); }
    | T_ACOS '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::ACOS, &$3); }
    | T_ATAN '(' expression ')'     { IMPX_MAKE($$, IM_PixmathToken::ATAN, &$3); }
    | T_DEG '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::DEG, &$3); }
    | T_RAD '(' expression ')'      { IMPX_MAKE($$, IM_PixmathToken::RAD, &$3); }
    | T_ROUND '(' expression ')'    { IMPX_MAKE($$, IM_PixmathToken::ROUND, &$3); }
    | T_RAND '(' ')'                { $$ = leaf(IM_PixmathToken::RAND); }
    | target
    ;

maxlist
    : expression
    | expression ',' maxlist        { IMPX_MAKE($$, IM_PixmathToken::MAX, &$1, &$3); }
    ;

minlist
    : expression
    | expression ',' minlist        { IMPX_MAKE($$, IM_PixmathToken::MIN, &$1, &$3); }
    ;

target
    : '[' expression ']'            { if (!reference($$, IM_PixmathToken::COORDS, $2, nullptr, nullptr, nullptr)) YYABORT; }
    | '[' expression ',' expression ',' expression ']'
                                    { if (!reference($$, IM_PixmathToken::COORDS, $2, &$4, &$6, nullptr)) YYABORT; }
    | '[' expression ',' expression ',' expression ',' expression ']'
                                    { if (!reference($$, IM_PixmathToken::COORDS, $2, &$4, &$6, &$8)) YYABORT; }
    | '{' expression '}'            { if (!reference($$, IM_PixmathToken::FCOORDS, $2, nullptr, nullptr, nullptr)) YYABORT; }
    | '{' expression ',' expression ',' expression '}'
                                    { if (!reference($$, IM_PixmathToken::FCOORDS, $2, &$4, &$6, nullptr)) YYABORT; }
    | '{' expression ',' expression ',' expression ',' expression '}'
                                    { if (!reference($$, IM_PixmathToken::FCOORDS, $2, &$4, &$6, &$8)) YYABORT; }
    ;

%%

namespace {

int impxlex(IM_PixmathSem *value)
{
    int code = IM_PixmathScanner::nextToken();
    value->node = nullptr;
    value->depth = 0;
    value->text = nullptr;
    if (code == IM_PixmathToken::INTEGER || code == IM_PixmathToken::FLOAT)
        // The rule that takes a literal reduces before the next token is
        // read, so the scanner's text is still there when it is copied.
        value->text = const_cast<char *>(IM_PixmathScanner::getText());
    else if (code == IM_PixmathToken::STRING)
        value->text = IM_PixmathScanner::getValue();
    return code;
}

// Bison's texts give way to this system's own.
void impxerror(const char *message)
{
    if (theError[0])
        return;
    if (std::strcmp(message, "memory exhausted") == 0)
        message = theOverflowError;
    else if (std::strcmp(message, theOverflowError) != 0)
        message = theParseError;
    IM_PixmathParser::reportError(message);
}

} // namespace

void
IM_PixmathParser::reportError(const char *message)
{
    theErrorOffset = IM_PixmathScanner::getTokenStart();
    const char *text = IM_PixmathScanner::getText();
    if (text && *text)
        std::snprintf(theError, sizeof(theError), "%s at line %d near \"%s\"", message,
                      IM_PixmathScanner::getLine(), text);
    else
        std::snprintf(theError, sizeof(theError), "%s at line %d", message,
                      IM_PixmathScanner::getLine());
}

size_t
IM_PixmathParser::getErrorOffset()
{
    return theErrorOffset;
}

const char *
IM_PixmathParser::parse(std::vector<IM_PixmathNode *> &statements)
{
    theError[0] = '\0';
    theStatements = &statements;
    int failed = impxparse();
    if (!failed && IM_PixmathScanner::hasFailed())
    {
        IM_PixmathParser::reportError("out of dynamic memory");
        failed = 1;
    }
    theStatements = nullptr;
    if (!failed && !theError[0])
    {
        theMade.clear();
        return nullptr;
    }
    if (!theError[0])
        reportError(theParseError);
    deleteLoose();
    statements.clear();
    return theError;
}
