/*
 * The grammar of the sectioned text format: node sections, preference
 * sections, window sections and node display sections, in any order and
 * number. The productions build FRD_Value trees from the scanner's tokens
 * and hand the statements to the readers the scanner holds; without a
 * reader of a kind, its statements are parsed and dropped.
 *
 * Every value made while parsing lives in the scanner's pool. A production
 * releases the operand values it copied or only read; a production whose
 * result is one of its operands keeps that one. Statement-level symbols
 * carry null, so the error productions may free the whole pool.
 */

%code top {
#include "FRD_Grammar.h"

#include "FRD_NodeReader.h"
#include "FRD_PrefReader.h"
#include "FRD_Scanner.h"
#include "FRD_Value.h"
#include "FRD_Version.h"
#include "FRD_WindowReader.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

// The stacks start with 200 entries and double up to 10000.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

// The parser's own reports, in this system's words.
static const char *
frdParserText(const char *text)
{
    if (std::strcmp(text, "syntax error") == 0)
        return "parse error";
    if (std::strcmp(text, "memory exhausted") == 0)
        return "parser stack overflow";
    return text;
}
#define YY_(Msgid) frdParserText(Msgid)
}

%code requires {
#include <cstddef>

// Where a symbol's text lies in everything the scanner has read, and the
// line and column of its first token.
struct FRD_Span
{
    size_t begin;
    size_t end;
    int line;
    int column;
};
// Plain data, so that the parser may grow its stacks by copying.
#define FRDLTYPE_IS_TRIVIAL 1
}

%require "3.0"
%define api.pure full
%define api.prefix {frd}
%define api.value.type {FRD_Value *}
%define api.location.type {FRD_Span}
%locations
%param {FRD_Scanner &S}

/* A production is reduced ahead of its look-ahead only in states where
   nothing else could happen. Elsewhere the look-ahead is checked first, so
   a bad token is found before a production that opens something for a
   reader (a group, a parameter path, a display entry, a view) runs, and
   every open call keeps its closing call. */
%define lr.default-reduction consistent

/* The one conflict: at the start of the input, with a section marker as
   the look-ahead, the marker is shifted rather than an empty file reduced
   (one conflict for each of the four markers). */
%expect 4

%token NAME 257
%token INT 258
%token FLOAT 259
%token BADCHAR 260
%token PREFS 261
%token NODES 262
%token WINDOWS 263
%token DISPLAY 264
%token BACKQUOTE 96

%code {
static int
frdlex(FRD_Value **value, FRD_Span *span, FRD_Scanner &S)
{
    *value = nullptr;
    const int code = FRDscanToken(*value, S);
    span->begin = S.getTokenOffset();
    span->end = S.getCursorOffset();
    span->line = S.getLine();
    span->column = S.getColumn();
    return code;
}

static void
frderror(FRD_Span *, FRD_Scanner &S, const char *message)
{
    S.error(message);
}

// A symbol spans its first token to its last; an empty one sits where the
// symbol before it ends.
#define YYLLOC_DEFAULT(Current, Rhs, N)                        \
    do                                                         \
    {                                                          \
        if (N)                                                 \
        {                                                      \
            (Current) = YYRHSLOC(Rhs, 1);                      \
            (Current).end = YYRHSLOC(Rhs, N).end;              \
        }                                                      \
        else                                                   \
        {                                                      \
            (Current) = YYRHSLOC(Rhs, 0);                      \
            (Current).begin = (Current).end;                   \
        }                                                      \
    } while (0)

// The text of a node block or parameter statement about to end, offered
// to the node reader, which keeps what it could not take.
#define NODE_TEXT(span) \
    do { if (NR) NR->endNodeText((span).begin, (span).end); } while (0)
#define PARM_TEXT(span) \
    do { if (NR) NR->endParmText((span).begin, (span).end); } while (0)
// Text of the node section that an error made the reader skip.
#define LOST_TEXT(span) \
    do { if (NR) NR->lostText((span).line); } while (0)

// Text of a node display section that an error made the reader skip.
#define LOST_DISPLAY(span) \
    do { if (NR) NR->lostDisplayText((span).line); } while (0)

// The text of a window statement about to end, offered to the window
// reader, which keeps what it could not take.
#define WINDOW_TEXT(span) \
    do { if (WR) WR->endStatementText((span).begin, (span).end); } while (0)

#define NR (S.getNodeReader())
#define WR (S.getWindowReader())
#define PR (S.getPrefReader())
#define RELEASE S.releaseValues

// Frees the pool after an error, keeping the look-ahead's value when the
// parser has one and goes on with it.
#define FREE_AFTER_ERROR() \
    S.freeValues(yychar != FRDEMPTY ? yylval : nullptr)

// Ends the node display entries an error cut short (all of them when the
// whole section is given up), so that the statements after the error apply
// where they stand.
static void
endDisplayBlock(FRD_Scanner &S)
{
    if (NR)
        NR->endNodeDisplay();
    S.closeDisplay();
    S.leaveDisplayBlock();
}

static void
endCutDisplays(FRD_Scanner &S, bool all)
{
    int count = all ? S.takeAllDisplays() : S.takeUnfinishedDisplays();
    for (int i = 0; i < count; ++i)
        if (NR)
            NR->endNodeDisplay();
}

namespace
{

const char *const theVersionFormat =
    "version is a number followed by a date (e.g. 1.0 \"01-Jan-1970\")";
const char *const theForgotSeparator =
    "parser error, forget a '=', ':' or '{'?";

const FRD_Value theEmptyValue;

// A new pooled value with empty text whose children are the given values,
// in order, moved into it; a null item adds an empty child.
FRD_Value *
makeList(FRD_Scanner &S, std::initializer_list<FRD_Value *> items)
{
    FRD_Value *list = S.makeEmptyValue();
    list->reserveChildren(int(items.size()));
    for (FRD_Value *item : items)
    {
        if (item)
            list->appendChild(std::move(*item));
        else
            list->appendChild(FRD_Value());
    }
    return list;
}

// A value with empty text whose children are the given values, moved into
// it.
FRD_Value
group(std::initializer_list<FRD_Value *> items)
{
    FRD_Value value;
    value.reserveChildren(int(items.size()));
    for (FRD_Value *item : items)
        value.appendChild(std::move(*item));
    return value;
}

const char *
textOf(const FRD_Value *value)
{
    return value ? value->getCText() : "";
}

// Numbers for reader calls; a text the conversion rejects (a hexadecimal
// integer, a negative count) gives 0.
int
intOf(const FRD_Value *value)
{
    int n = 0;
    if (value && !value->toInt(n))
        n = 0;
    return n;
}

float
floatOf(const FRD_Value *value)
{
    float x = 0;
    if (value && !value->toFloat(x))
        x = 0;
    return x;
}

unsigned long
unsignedOf(const FRD_Value *value)
{
    unsigned long n = 0;
    if (value && !value->toUnsigned(n))
        n = 0;
    return n;
}

// An index written as a number, rounded to the nearest integer. False when
// the text is no number or the number does not fit an int.
bool
roundedIndex(const FRD_Value &value, int &index)
{
    float x;
    if (!value.toFloat(x))
        return false;
    const double rounded = std::floor(double(x) + 0.5);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return false;
    index = int(rounded);
    return true;
}

// Asks the node reader, then the window reader, whether they read files of
// this version. False (after the report) stops the read.
bool
checkVersion(FRD_Scanner &S, const FRD_Version &version)
{
    if (NR && !NR->checkVersion(version))
    {
        S.error("version is newer");
        return false;
    }
    if (WR && !WR->checkVersion(version))
    {
        S.error("version is newer");
        return false;
    }
    return true;
}

// The date of a version statement; false (after the report) when a part
// of it is out of range.
bool
versionDate(FRD_Scanner &S, const char *date, bool print, unsigned &year,
            unsigned &month, unsigned &day)
{
    const int d = FRDparseDay(date);
    const int m = FRDparseMonth(date);
    const int y = FRDparseYear(date);
    if (unsigned(d) > 31 || unsigned(m) > 12 || unsigned(y) > 9998)
    {
        if (print)
            OSwarningPrintf("Version date out of range: %d-%d-%d\n", d, m, y);
        S.error(theVersionFormat);
        return false;
    }
    year = unsigned(y);
    month = unsigned(m);
    day = unsigned(d);
    return true;
}

// "version" with a word list, in node and node display sections. False
// when a reader refuses the version.
bool
wordsVersion(FRD_Scanner &S, const FRD_Value &words)
{
    const int n = words.getNumChildren();
    float number;
    if (n == 1 && words.getChild(0).toFloat(number) && number == 1.0f)
        return checkVersion(S, FRD_Version(0, 0, 2001, 0, 0));
    if (n == 2 && words.getChild(0).toFloat(number))
    {
        unsigned year, month, day;
        if (!versionDate(S, words.getChild(1).getCText(), true, year, month,
                         day))
            return true;
        return checkVersion(S, FRD_Version(words.getChild(0).getCText(),
                                           year, month, day));
    }
    S.error(theVersionFormat);
    return true;
}

// The keyword statements of node sections. False stops the read; taken is
// false after a statement the grammar refused.
bool
nodeKeyword(FRD_Scanner &S, const FRD_Value &keyword, const FRD_Value &words, bool &taken)
{
    const int n = words.getNumChildren();
    auto word = [&](int i) { return words.getChild(i).getCText(); };
    taken = false;

    if (keyword.matches("version"))
    {
        taken = true;
        return wordsVersion(S, words);
    }

    if (keyword.matches("input") || keyword.matches("output"))
    {
        const bool input = keyword.matches("input");
        int index;
        if (n != 2 || !roundedIndex(words.getChild(1), index))
        {
            S.error(input ? "input needs node name and an input number"
                          : "output needs node name and an output number");
        }
        else
        {
            taken = true;
            if (NR && input)
                NR->exportInput(word(0), index);
            else if (NR)
                NR->exportOutput(word(0), index);
        }
    }
    else if (keyword.matches("import"))
    {
        if (n != 4 || !words.getChild(2).matches("as"))
            S.error("import needs a node, a parameter, and a name");
        else
        {
            taken = true;
            if (NR)
                NR->importParm(word(0), word(1), word(3));
        }
    }
    else if (keyword.matches("spare"))
    {
        if (n != 2)
            S.error("spare needs a parameter type and a name");
        else
        {
            taken = true;
            if (NR)
                NR->addSpareParm(word(0), word(1));
        }
    }
    else if (keyword.matches("clone"))
    {
        if (n != 1)
            S.error("clone needs node name");
        else
        {
            taken = true;
            if (NR)
                NR->cloneNode(word(0));
        }
    }
    else if (keyword.matches("connect"))
    {
        if (n != 4)
            S.error("connect needs 4 things");
        else if (words.getChild(0).matches("input"))
        {
            taken = true;
            if (NR)
                NR->connectInput(word(1), word(2), word(3));
        }
        else if (words.getChild(0).matches("output"))
        {
            taken = true;
            if (NR)
                NR->connectOutput(word(1), word(2), word(3));
        }
        else
            S.error("connect needs input or output");
    }
    else
    {
        S.error("parser error, expected version, export, import, clone, "
                "or connect");
    }
    return true;
}

// The keyword statements of node display sections. False stops the read;
// taken is false after a statement of a keyword the grammar does not know
// (a time statement it refused gives way to the one the save writes).
bool
displayKeyword(FRD_Scanner &S, const FRD_Value &keyword,
               const FRD_Value &words, bool &taken)
{
    const int n = words.getNumChildren();
    taken = true;
    if (keyword.matches("version"))
        return wordsVersion(S, words);

    if (keyword.matches("timerange"))
    {
        float start, end;
        if (n == 2 && words.getChild(0).toFloat(start) &&
            words.getChild(1).toFloat(end))
        {
            if (NR)
                NR->setTimeRange(start, end);
        }
        else
            S.error("timerange needs 2 numbers");
    }
    else if (keyword.matches("currenttime"))
    {
        float time;
        if (n == 1 && words.getChild(0).toFloat(time))
        {
            if (NR)
                NR->setCurrentTime(time);
        }
        else
            S.error("currenttime needs a single number");
    }
    else if (keyword.matches("selection"))
    {
        for (int i = 0; NR && i < n; ++i)
            NR->addSelected(words.getChild(i).getCText());
    }
    else
    {
        taken = false;
        S.error(theForgotSeparator);
    }
    return true;
}

// "version" in preference and window sections: NAME FLOAT [NAME] ;
// False when a reader refuses the version.
bool
statementVersion(FRD_Scanner &S, const FRD_Value &keyword,
                 const FRD_Value &number, const FRD_Value *date)
{
    if (!keyword.matches("version"))
    {
        S.error(theForgotSeparator);
        return true;
    }
    if (!date)
        return checkVersion(S, FRD_Version(0, 0, 2001, 0, 0));
    unsigned year, month, day;
    if (!versionDate(S, date->getCText(), false, year, month, day))
        return true;
    return checkVersion(S, FRD_Version(number.getCText(), year, month, day));
}

// Both numbers of a pair as floats.
bool
pairOf(const FRD_Value &pair, float &a, float &b)
{
    return pair.getNumChildren() == 2 && pair.getChild(0).toFloat(a) &&
           pair.getChild(1).toFloat(b);
}

void
displayFlag(FRD_Scanner &S, const FRD_Value &word)
{
    if (word.matches("timeline"))
    {
        if (NR)
            NR->setTimeline(true);
    }
    else if (word.matches("thumbnail"))
    {
        if (NR)
            NR->setThumbnail(true);
    }
    else if (word.matches("icon"))
    {
        if (NR)
            NR->setIcon(true);
    }
    else if (word.matches("autokey"))
    {
        if (NR)
            NR->setAutoKey(true);
    }
    else
    {
        UT_CharString text("Unknown node display flag ");
        text.append(word.getCText());
        S.error(text.buffer());
    }
}

// A new pooled value with empty text whose children are the given values,
// moved into it; the values are released.
FRD_Value *
takeList(FRD_Scanner &S, std::initializer_list<FRD_Value *> items)
{
    FRD_Value *list = S.makeEmptyValue();
    list->reserveChildren(int(items.size()));
    for (FRD_Value *item : items)
        list->appendChild(std::move(*item));
    for (FRD_Value *item : items)
        S.releaseValues(item);
    return list;
}

// Moves a value into a list as its last child and releases it.
void
takeChild(FRD_Scanner &S, FRD_Value &list, FRD_Value *child)
{
    list.appendChild(std::move(*child));
    S.releaseValues(child);
}

// Appends an empty first slot to an input list that has none yet, so that
// a leading comma keeps its place.
void
openInputList(FRD_Value &list)
{
    if (list.getNumChildren() == 0)
        list.appendChild(theEmptyValue);
}

} // namespace
}

%%

file
    : %empty                    { $$ = nullptr; }
    | error
        {
            endCutDisplays(S, true);
            S.freeValues();
            OSprintf("Top level error\n");
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | NODES node_items          { $$ = nullptr; }
    | PREFS pref_items          { $$ = nullptr; }
    | WINDOWS window_items      { $$ = nullptr; }
    | DISPLAY display_items     { $$ = nullptr; }
    | NODES                     { $$ = nullptr; }
    | PREFS                     { $$ = nullptr; }
    | WINDOWS                   { $$ = nullptr; }
    | DISPLAY                   { $$ = nullptr; }
    | NODES error
        {
            LOST_TEXT(@2);
            S.freeValues();
            OSprintf("TOK_NODE error\n");
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | PREFS error
        {
            if (PR)
                PR->lostText(@2.line);
            S.freeValues();
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | WINDOWS error
        {
            if (WR)
                WR->lostText(@2.line);
            S.freeValues();
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | DISPLAY error
        {
            LOST_DISPLAY(@2);
            endCutDisplays(S, true);
            S.freeValues();
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | file NODES node_items     { $$ = nullptr; }
    | file PREFS pref_items     { $$ = nullptr; }
    | file WINDOWS window_items { $$ = nullptr; }
    | file DISPLAY display_items { $$ = nullptr; }
    | file NODES                { $$ = nullptr; }
    | file PREFS                { $$ = nullptr; }
    | file WINDOWS              { $$ = nullptr; }
    | file DISPLAY              { $$ = nullptr; }
    ;

/* Node sections. */

node_items
    : keyword_statement                 { $$ = nullptr; }
    | node_block                        { $$ = nullptr; }
    | parm_statement                    { $$ = nullptr; }
    | node_items keyword_statement      { $$ = nullptr; }
    | node_items node_block             { $$ = nullptr; }
    | node_items parm_statement         { $$ = nullptr; }
    ;

keyword_statement
    : NAME ';'
        {
            if ($1->matches("DISABLED"))
            {
                if (NR)
                    NR->disableNode();
            }
            else
            {
                S.error("parser error, expected disabled");
                if (NR)
                    NR->keepStatementText(@$.begin, @$.end);
            }
            RELEASE($1);
            $$ = nullptr;
        }
    | NAME word_list ';'
        {
            bool taken = true;
            if (NR)
                NR->takeRefusedStatement();
            const bool go = nodeKeyword(S, *$1, *$2, taken);
            if (NR && (NR->takeRefusedStatement() || !taken))
                NR->keepStatementText(@$.begin, @$.end);
            RELEASE($1, $2);
            $$ = nullptr;
            if (!go)
                YYABORT;
        }
    ;

node_block
    : error ';'
        {
            LOST_TEXT(@$);
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | error '{'
        {
            LOST_TEXT(@$);
            if (yychar != '}')
                FRDskipBlock(S);
            S.error("Skipping to next node/parameter");
            S.freeValues();
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | node_definition               { $$ = nullptr; }
    ;

node_definition
    : node_head ';'                 { NODE_TEXT(@$); if (NR) NR->endNode(); $$ = nullptr; }
    | node_head '{' node_items '}'  { NODE_TEXT(@$); if (NR) NR->endNode(); $$ = nullptr; }
    | node_head '{' '}'             { NODE_TEXT(@$); if (NR) NR->endNode(); $$ = nullptr; }
    | node_head '{' error '}'
        {
            LOST_TEXT(@3);
            NODE_TEXT(@$);
            if (NR)
                NR->endNode();
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    ;

node_head
    : NAME '=' NAME '(' input_list ')'
        {
            if (NR)
                NR->beginNode($1->getCText(), $3->getCText(), *$5);
            RELEASE($1, $3, $5);
            $$ = nullptr;
        }
    ;

input_list
    : %empty
        { $$ = S.makeEmptyValue(); }
    | NAME
        {
            FRD_Value slot = group({$1});
            $$ = makeList(S, {&slot});
            RELEASE($1);
        }
    | NAME ':' INT
        {
            FRD_Value slot = group({$1, $3});
            $$ = makeList(S, {&slot});
            RELEASE($1, $3);
        }
    | input_list ',' NAME
        {
            openInputList(*$1);
            $1->appendChild(group({$3}));
            RELEASE($3);
            $$ = $1;
        }
    | input_list ',' NAME ':' INT
        {
            openInputList(*$1);
            $1->appendChild(group({$3, $5}));
            RELEASE($3, $5);
            $$ = $1;
        }
    | input_list ','
        {
            openInputList(*$1);
            $1->appendChild(theEmptyValue);
            $$ = $1;
        }
    ;

/* Parameter statements. A path is entered when its line or block head has
   been read, and left at the end of the statement. */

parm_statement
    : parm_line ';'                 { PARM_TEXT(@$); if (NR) NR->endPath(); $$ = nullptr; }
    | parm_block_head '{' node_items '}'
        { PARM_TEXT(@$); if (NR) NR->endPath(); $$ = nullptr; }
    | parm_block_head '{' '}'       { PARM_TEXT(@$); if (NR) NR->endPath(); $$ = nullptr; }
    | parm_block_head '{' error '}'
        {
            LOST_TEXT(@3);
            PARM_TEXT(@$);
            if (NR)
                NR->endPath();
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    ;

parm_line
    : parm_path '(' flag_list ')'
        {
            if (NR)
            {
                NR->beginPath(*$1);
                NR->setParmFlags(*$3);
            }
            RELEASE($1, $3);
            $$ = nullptr;
        }
    | parm_path flags_opt ':' parm_value
        {
            if (NR)
            {
                NR->beginPath(*$1);
                NR->setParmValue(*$4);
                NR->setParmFlags(*$2);
            }
            RELEASE($1, $2, $4);
            $$ = nullptr;
        }
    ;

parm_block_head
    : parm_path flags_opt
        {
            if (NR)
            {
                NR->beginPath(*$1);
                NR->setParmFlags(*$2);
            }
            RELEASE($1, $2);
            $$ = nullptr;
        }
    | parm_path flags_opt ':'
        {
            if (NR)
            {
                NR->beginPath(*$1);
                NR->setParmFlags(*$2);
            }
            RELEASE($1, $2);
            $$ = nullptr;
        }
    | parm_path flags_opt ':' block_value
        {
            if (NR)
            {
                NR->beginPath(*$1);
                NR->setParmValue(*$4);
                NR->setParmFlags(*$2);
            }
            RELEASE($1, $2, $4);
            $$ = nullptr;
        }
    ;

block_value
    : value                 { $$ = $1; }
    | words_value           { $$ = $1; }
    | name_calls            { $$ = $1; }
    ;

parm_path
    : NAME                  { $$ = takeList(S, {$1}); }
    | NAME '[' INT ']'
        {
            FRD_Value component(std::move(*$1));
            component.getText().append("[");
            component.getText().append($3->getText());
            component.getText().append("]");
            $$ = makeList(S, {&component});
            RELEASE($1, $3);
        }
    | parm_path '.' NAME    { takeChild(S, *$1, $3); $$ = $1; }
    | parm_path '.' NAME '[' INT ']'
        {
            FRD_Value component(std::move(*$3));
            component.getText().append("[");
            component.getText().append($5->getText());
            component.getText().append("]");
            $1->appendChild(std::move(component));
            RELEASE($3, $5);
            $$ = $1;
        }
    ;

flags_opt
    : %empty                { $$ = makeList(S, {nullptr, nullptr, nullptr}); }
    | '(' flag_list ')'     { $$ = $2; }
    ;

flag_list
    : NAME
        {
            FRD_Value set = group({$1});
            $$ = makeList(S, {&set, nullptr, nullptr});
            RELEASE($1);
        }
    | '!' NAME
        {
            FRD_Value cleared = group({$2});
            $$ = makeList(S, {nullptr, &cleared, nullptr});
            RELEASE($2);
        }
    | NAME '=' number
        {
            FRD_Value assignment = group({$1, $3});
            FRD_Value assignments = group({&assignment});
            $$ = makeList(S, {nullptr, nullptr, &assignments});
            RELEASE($1, $3);
        }
    | NAME '=' NAME
        {
            FRD_Value assignment = group({$1, $3});
            FRD_Value assignments = group({&assignment});
            $$ = makeList(S, {nullptr, nullptr, &assignments});
            RELEASE($1, $3);
        }
    | flag_list NAME
        {
            $1->getChild(0).appendChild(std::move(*$2));
            RELEASE($2);
            $$ = $1;
        }
    | flag_list '!' NAME
        {
            $1->getChild(1).appendChild(std::move(*$3));
            RELEASE($3);
            $$ = $1;
        }
    | flag_list NAME '=' number
        {
            $1->getChild(2).appendChild(group({$2, $4}));
            RELEASE($2, $4);
            $$ = $1;
        }
    | flag_list NAME '=' NAME
        {
            $1->getChild(2).appendChild(group({$2, $4}));
            RELEASE($2, $4);
            $$ = $1;
        }
    ;

/* Parameter values. */

parm_value
    : plain_value           { $$ = $1; }
    | vector_list_value     { $$ = $1; }
    | curve                 { $$ = $1; }
    | nested_curve          { $$ = $1; }
    | vector_curve          { $$ = $1; }
    | words_value           { $$ = $1; }
    ;

plain_value
    : number                { $$ = $1; }
    | '<' numbers '>'       { $$ = takeList(S, {$2}); }
    ;

value
    : number                { $$ = $1; }
    | '<' numbers '>'       { $$ = $2; }
    ;

numbers
    : number                { $$ = takeList(S, {$1}); }
    | numbers number        { takeChild(S, *$1, $2); $$ = $1; }
    ;

number
    : FLOAT                 { $$ = $1; }
    | INT                   { $$ = $1; }
    ;

words_value
    : NAME                  { $$ = takeList(S, {$1}); }
    | words_value NAME      { takeChild(S, *$1, $2); $$ = $1; }
    ;

name_calls
    : NAME '(' NAME ')'
        {
            FRD_Value call = group({$1, $3});
            $$ = makeList(S, {&call});
            RELEASE($1, $3);
        }
    | name_calls NAME '(' NAME ')'
        {
            $1->appendChild(group({$2, $4}));
            RELEASE($2, $4);
            $$ = $1;
        }
    ;

curve
    : NAME curve_keys NAME  { $$ = takeList(S, {$1, $2, $3}); }
    ;

curve_keys
    : curve_key             { $$ = takeList(S, {$1}); }
    | curve_keys segment curve_key
        {
            takeChild(S, *$1, $2);
            takeChild(S, *$1, $3);
            $$ = $1;
        }
    ;

curve_key
    : value '@' number      { $$ = takeList(S, {$1, $3}); }
    ;

segment
    : NAME                      { $$ = takeList(S, {$1}); }
    | NAME '(' numbers ')'      { $$ = takeList(S, {$1, $3}); }
    | NAME '(' NAME ')'
        {
            FRD_Value arguments = group({$3});
            $$ = makeList(S, {$1, &arguments});
            RELEASE($1, $3);
        }
    ;

vector_list_value
    : vector_list           { $$ = takeList(S, {$1}); }
    ;

/* A shape's points. The shape writer puts every point of a key between the
   brackets, so a shape of one point and one whose points were all removed
   are read as well as longer ones. */
vector_list
    : '[' vectors ']'       { $$ = $2; }
    | '[' ']'               { $$ = S.makeEmptyValue(); }
    ;

vectors
    : '<' numbers '>'
        { $$ = takeList(S, {$2}); }
    | vectors '<' numbers '>'
        { takeChild(S, *$1, $3); $$ = $1; }
    ;

vector_curve
    : NAME vector_keys NAME { $$ = takeList(S, {$1, $2, $3}); }
    ;

vector_keys
    : vector_key            { $$ = takeList(S, {$1}); }
    | vector_keys segment vector_key
        {
            takeChild(S, *$1, $2);
            takeChild(S, *$1, $3);
            $$ = $1;
        }
    ;

vector_key
    : vector_list '@' number { $$ = takeList(S, {$1, $3}); }
    ;

nested_curve
    : BACKQUOTE curve BACKQUOTE     { $$ = takeList(S, {$2}); }
    | BACKQUOTE value BACKQUOTE     { $$ = takeList(S, {$2}); }
    | NAME nested_keys NAME         { $$ = takeList(S, {$1, $2, $3}); }
    ;

nested_keys
    : nested_key            { $$ = takeList(S, {$1}); }
    | nested_keys segment nested_key
        {
            takeChild(S, *$1, $2);
            takeChild(S, *$1, $3);
            $$ = $1;
        }
    ;

nested_key
    : BACKQUOTE curve BACKQUOTE '@' number
        { $$ = takeList(S, {$2, $5}); }
    | BACKQUOTE nested_value BACKQUOTE '@' number
        { $$ = takeList(S, {$2, $5}); }
    ;

nested_value
    : NAME                  { $$ = $1; }
    | value                 { $$ = $1; }
    ;

/* Word lists: names and values mixed; a vector becomes one child with a
   child per number. */

word_list
    : NAME                  { $$ = takeList(S, {$1}); }
    | value                 { $$ = takeList(S, {$1}); }
    | word_list NAME        { takeChild(S, *$1, $2); $$ = $1; }
    | word_list value       { takeChild(S, *$1, $2); $$ = $1; }
    ;

/* Version statements of preference and window sections. */

version_statement
    : NAME FLOAT ';'
        {
            const bool go = statementVersion(S, *$1, *$2, nullptr);
            RELEASE($1, $2);
            $$ = nullptr;
            if (!go)
                YYABORT;
        }
    | NAME FLOAT NAME ';'
        {
            const bool go = statementVersion(S, *$1, *$2, $3);
            RELEASE($1, $2, $3);
            $$ = nullptr;
            if (!go)
                YYABORT;
        }
    ;

/* Preference sections. */

pref_items
    : version_statement             { $$ = nullptr; }
    | pref_statement                { $$ = nullptr; }
    | pref_items version_statement  { $$ = nullptr; }
    | pref_items pref_statement     { $$ = nullptr; }
    ;

pref_statement
    : error ';'
        {
            if (PR)
                PR->keepStatementText(@$.begin, @$.end);
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | error '{'
        {
            if (yychar != '}')
                FRDskipBlock(S);
            // The statement runs to the end of the block just skipped.
            if (PR)
                PR->keepStatementText(@$.begin, S.getCursorOffset());
            S.freeValues();
            S.error("Skipping to next preference");
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | pref_entry ';'                        { $$ = nullptr; }
    | pref_group_head '{' pref_items '}'    { if (PR) PR->closeBlock(); $$ = nullptr; }
    | pref_group_head '{' '}'               { if (PR) PR->closeBlock(); $$ = nullptr; }
    | pref_group_head '{' error '}'
        {
            if (PR)
            {
                PR->lostText(@3.line);
                PR->closeBlock();
            }
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    ;

pref_group_head
    : NAME
        {
            if (PR)
                PR->openBlock($1->getCText());
            RELEASE($1);
            $$ = nullptr;
        }
    ;

pref_entry
    : NAME ':' NAME
        {
            if (PR)
                PR->setString($1->getCText(), $3->getCText());
            RELEASE($1, $3);
            $$ = nullptr;
        }
    | NAME ':' INT
        {
            if (PR)
                PR->setWholeNumber($1->getCText(), *$3);
            RELEASE($1, $3);
            $$ = nullptr;
        }
    | NAME ':' FLOAT
        {
            if (PR)
                PR->setFloat($1->getCText(), floatOf($3));
            RELEASE($1, $3);
            $$ = nullptr;
        }
    ;

/* Window sections. */

window_items
    : version_statement                 { $$ = nullptr; }
    | window_statement                  { $$ = nullptr; }
    | window_items version_statement    { $$ = nullptr; }
    | window_items window_statement     { $$ = nullptr; }
    ;

window_statement
    : error ';'
        {
            if (WR)
                WR->keepStatementText(@$.begin, @$.end);
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | error '{'
        {
            if (yychar != '}')
                FRDskipBlock(S);
            // The statement runs to the end of the block just skipped.
            if (WR)
                WR->keepStatementText(@$.begin, S.getCursorOffset());
            S.freeValues();
            S.error("Skipping to next window");
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | state_line ';'                    { $$ = nullptr; }
    | view_decl ';'                     { WINDOW_TEXT(@$); if (WR) WR->endView(); $$ = nullptr; }
    | view_decl '{' window_items '}'    { WINDOW_TEXT(@$); if (WR) WR->endView(); $$ = nullptr; }
    | view_decl '{' '}'                 { WINDOW_TEXT(@$); if (WR) WR->endView(); $$ = nullptr; }
    | view_decl '{' error '}'
        {
            if (WR)
                WR->lostText(@3.line);
            WINDOW_TEXT(@$);
            if (WR)
                WR->endView();
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | bar_decl ';'                     { WINDOW_TEXT(@$); if (WR) WR->endBar(); $$ = nullptr; }
    | bar_decl '{' window_items '}'    { WINDOW_TEXT(@$); if (WR) WR->endBar(); $$ = nullptr; }
    | bar_decl '{' '}'                 { WINDOW_TEXT(@$); if (WR) WR->endBar(); $$ = nullptr; }
    | bar_decl '{' error '}'
        {
            if (WR)
                WR->lostText(@3.line);
            WINDOW_TEXT(@$);
            if (WR)
                WR->endBar();
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    ;

window_head
    : NAME '=' NAME         { $$ = takeList(S, {$1, $3}); }
    ;

view_decl
    : window_head
        {
            if (WR)
                WR->createPlainView(textOf(&$1->getChild(0)),
                                    textOf(&$1->getChild(1)));
            RELEASE($1);
            $$ = nullptr;
        }
    | window_head '(' ')'
        {
            if (WR)
                WR->createView(textOf(&$1->getChild(0)),
                               textOf(&$1->getChild(1)), -1, -1, -1, -1, 0);
            RELEASE($1);
            $$ = nullptr;
        }
    | window_head '(' INT ',' INT ',' INT ',' INT ')'
        {
            if (WR)
                WR->createView(textOf(&$1->getChild(0)),
                               textOf(&$1->getChild(1)), intOf($3),
                               intOf($5), intOf($7), intOf($9), 0);
            RELEASE($1, $3, $5, $7, $9);
            $$ = nullptr;
        }
    | window_head '(' INT ',' INT ',' INT ',' INT ',' INT ')'
        {
            if (WR)
                WR->createView(textOf(&$1->getChild(0)),
                               textOf(&$1->getChild(1)), intOf($3),
                               intOf($5), intOf($7), intOf($9), intOf($11));
            RELEASE($1, $3, $5, $7, $9);
            RELEASE($11);
            $$ = nullptr;
        }
    | window_head '(' NAME NAME NAME ',' number ')'
        {
            if (!$4->matches("of"))
                S.error("expecting \"<side> of <view>\"");
            else if (WR)
                WR->createDockedView(textOf(&$1->getChild(0)),
                                     textOf(&$1->getChild(1)),
                                     $3->getCText(), $5->getCText(),
                                     floatOf($7));
            RELEASE($1, $3, $4, $5, $7);
            $$ = nullptr;
        }
    ;

bar_decl
    : window_head '(' NAME ',' INT ')'
        {
            if (WR)
                WR->createToolBar(textOf(&$1->getChild(0)),
                                  textOf(&$1->getChild(1)), $3->getCText(),
                                  intOf($5));
            RELEASE($1, $3, $5);
            $$ = nullptr;
        }
    | window_head '(' NAME ',' INT ',' INT ')'
        {
            if (WR)
                WR->createToolArea(textOf(&$1->getChild(0)),
                                   textOf(&$1->getChild(1)), $3->getCText(),
                                   intOf($5), intOf($7), false);
            RELEASE($1, $3, $5, $7);
            $$ = nullptr;
        }
    | window_head '(' NAME ',' INT ',' INT ',' NAME ')'
        {
            if (WR)
                WR->createToolArea(textOf(&$1->getChild(0)),
                                   textOf(&$1->getChild(1)), $3->getCText(),
                                   intOf($5), intOf($7),
                                   $9->matches("shutter"));
            RELEASE($1, $3, $5, $7, $9);
            $$ = nullptr;
        }
    ;

state_line
    : dotted_name ':' word_list
        {
            if (WR)
                WR->setState($1->getCText(), *$3);
            RELEASE($1, $3);
            $$ = nullptr;
        }
    ;

dotted_name
    : NAME                  { $$ = $1; }
    | dotted_name '.' NAME
        {
            $1->getText().append(".");
            $1->getText().append($3->getText());
            RELEASE($3);
            $$ = $1;
        }
    ;

/* Node display sections. */

display_items
    : display_keyword_statement                 { $$ = nullptr; }
    | display_statement                         { $$ = nullptr; }
    | display_items display_keyword_statement   { $$ = nullptr; }
    | display_items display_statement           { $$ = nullptr; }
    ;

display_statement
    : error ';'
        {
            endCutDisplays(S, false);
            if (NR)
                NR->keepDisplayText(@$.begin, @$.end);
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | error '{'
        {
            endCutDisplays(S, false);
            if (yychar != '}')
                FRDskipBlock(S);
            // The statement runs to the end of the block just skipped.
            if (NR)
                NR->keepDisplayText(@$.begin, S.getCursorOffset());
            S.freeValues();
            S.error("Skipping to next node");
            yyclearin;
            yyerrok;
            $$ = nullptr;
        }
    | display_entry ';'
        {
            if (NR)
                NR->endNodeDisplayText(@$.begin, @$.end);
            if (NR)
                NR->endNodeDisplay();
            S.closeDisplay();
            $$ = nullptr;
        }
    | display_block display_items '}'
        {
            if (NR)
                NR->endNodeDisplayText(@$.begin, @$.end);
            endDisplayBlock(S);
            $$ = nullptr;
        }
    | display_block '}'
        {
            if (NR)
                NR->endNodeDisplayText(@$.begin, @$.end);
            endDisplayBlock(S);
            $$ = nullptr;
        }
    | display_block error '}'
        {
            LOST_DISPLAY(@2);
            endCutDisplays(S, false);
            endDisplayBlock(S);
            FREE_AFTER_ERROR();
            yyerrok;
            $$ = nullptr;
        }
    | underlay_statement ';'                    { $$ = nullptr; }
    /* A node block after a display section's marker (a marker put in the
       wrong place, or nodes added below it by hand) is read as the node it
       is, so that the nodes after the marker are not lost. */
    | node_definition                           { $$ = nullptr; }
    ;

display_block
    : display_entry '{'
        {
            S.enterDisplayBlock();
            $$ = nullptr;
        }
    ;

display_entry
    : display_node '(' display_position display_pair_opt display_flags ')'
        { $$ = nullptr; }
    | display_node '(' display_position display_pair_opt ')'
        { $$ = nullptr; }
    ;

display_node
    : NAME
        {
            if (NR)
            {
                NR->beginNodeDisplay($1->getCText());
                NR->setThumbnail(false);
                NR->setIcon(false);
                NR->setTimeline(false);
                NR->setAutoKey(false);
            }
            S.openDisplay();
            RELEASE($1);
            $$ = nullptr;
        }
    ;

display_position
    : pair
        {
            // A number beyond the float range leaves the node where it is,
            // with a report.
            float x, y;
            if (!pairOf(*$1, x, y))
                S.error("node position needs 2 numbers");
            else if (NR)
                NR->setNodePosition(x, y);
            RELEASE($1);
            $$ = nullptr;
        }
    ;

display_pair_opt
    : %empty                { $$ = nullptr; }
    | pair
        {
            float width, height;
            if (!pairOf(*$1, width, height))
                S.error("node size needs 2 numbers");
            else if (NR)
                NR->setNodeSize(width, height);
            RELEASE($1);
            $$ = nullptr;
        }
    ;

pair
    : number ',' number     { $$ = takeList(S, {$1, $3}); }
    ;

display_flags
    : NAME                  { displayFlag(S, *$1); RELEASE($1); $$ = nullptr; }
    | display_flags NAME    { displayFlag(S, *$2); RELEASE($2); $$ = nullptr; }
    ;

underlay_statement
    : NAME ':' NAME pair pair INT
        {
            if ($1->matches("underlay"))
            {
                float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                pairOf(*$4, x1, y1);
                pairOf(*$5, x2, y2);
                if (NR)
                    NR->addUnderlay($3->getCText(), x1, y1, x2, y2,
                                    unsignedOf($6));
            }
            else
            {
                UT_CharString text("Expecting \"underlay\", got ");
                text.append($1->getCText());
                S.error(text.buffer());
            }
            RELEASE($1, $3, $4, $5, $6);
            $$ = nullptr;
        }
    ;

display_keyword_statement
    : NAME word_list ';'
        {
            bool taken = true;
            const bool go = displayKeyword(S, *$1, *$2, taken);
            if (!taken && NR)
                NR->keepDisplayText(@$.begin, @$.end);
            RELEASE($1, $2);
            $$ = nullptr;
            if (!go)
                YYABORT;
        }
    ;

%%

int
FRDparse(FRD_Scanner &S)
{
    return frdparse(S);
}

void
FRDskipBlock(FRD_Scanner &S)
{
    long long depth = 1;
    for (;;)
    {
        FRD_Value *value = nullptr;
        const int token = FRDscanToken(value, S);
        S.releaseValues(value);
        if (token == FRD_TOKEN_END)
            return;
        if (token == '{')
            ++depth;
        else if (token == '}' && --depth == 0)
            return;
    }
}

// The token codes of the scanner are the grammar's.
static_assert(int(NAME) == FRD_TOKEN_NAME && int(INT) == FRD_TOKEN_INT &&
                  int(FLOAT) == FRD_TOKEN_FLOAT &&
                  int(BADCHAR) == FRD_TOKEN_BADCHAR &&
                  int(PREFS) == FRD_TOKEN_PREFS &&
                  int(NODES) == FRD_TOKEN_NODES &&
                  int(WINDOWS) == FRD_TOKEN_WINDOWS &&
                  int(DISPLAY) == FRD_TOKEN_DISPLAY,
              "token codes differ between scanner and grammar");
