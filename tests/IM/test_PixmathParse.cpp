// The scanner and the grammar of per-pixel expressions: tokens with their
// texts and line counts, statement trees as S-expressions, error texts,
// and nothing left over after a failure.

#include "IM_PixmathNode.h"
#include "IM_PixmathParser.h"
#include "IM_PixmathScanner.h"
#include "IM_PixmathToken.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Drives the scanner and the expression parser through their static functions and flattens what
// comes back into strings, so that one table row can state a whole input and its whole outcome.
// scan() feeds a text in and pulls tokens until code 0. parse() feeds the scanner the same way,
// lets the parser read from it, renders the trees with sexpr() and deletes them. The scanner's
// text, line counter, memory limit and failure flag outlive a single test, so a test that depends
// on the buffer's size calls cleanup() first and one that lowers the limit puts it back.
typedef IM_PixmathToken Tok;

// Returns null for a code the switch does not list, and both callers then print the number
// instead. That is how atan with two arguments comes out as (284 1 2) in the Trees table, so
// renumbering the tokens breaks that row.
const char *tokenName(int code)
{
    switch (code)
    {
    case Tok::ABS: return "ABS";
    case Tok::ADD: return "ADD";
    case Tok::AND: return "AND";
    case Tok::ANGLE: return "ANGLE";
    case Tok::ATAN: return "ATAN";
    case Tok::CLAMP: return "CLAMP";
    case Tok::EQ: return "EQ";
    case Tok::GE: return "GE";
    case Tok::LE: return "LE";
    case Tok::NE: return "NE";
    case Tok::MAX: return "MAX";
    case Tok::MIN: return "MIN";
    case Tok::ASSIGN: return "ASSIGN";
    case Tok::OR: return "OR";
    case Tok::POWER: return "POWER";
    case Tok::PRM: return "PRM";
    case Tok::IF: return "IF";
    case Tok::SUBTRACT: return "SUB";
    case Tok::ODD: return "ODD";
    case Tok::EVEN: return "EVEN";
    case Tok::SCALE_X: return "SX";
    case Tok::SCALE_Y: return "SY";
    case Tok::BETWEEN: return "BETWEEN";
    case Tok::CONTAINS: return "CONTAINS";
    case Tok::RADIUS: return "RADIUS";
    case Tok::MAX_RADIUS: return "MAX_RADIUS";
    case Tok::PIXEL: return "PIXEL";
    case Tok::COORDS: return "COORDS";
    case Tok::FCOORDS: return "FCOORDS";
    case Tok::STRAY: return "STRAY";
    case Tok::STRING: return "STRING";
    case Tok::INTEGER: return "INTEGER";
    case Tok::FLOAT: return "FLOAT";
    case Tok::ROUND: return "ROUND";
    case Tok::RAND: return "RAND";
    case Tok::WRAP: return "WRAP";
    default: return nullptr;
    }
}

// Every token of a text: a character token as itself, others by name,
// literals and stray text with their text in parentheses; then "|" and
// the line counter at the end.
std::string scan(const char *text)
{
    IM_PixmathScanner::setInput(text);
    std::string out;
    // The bound keeps a scanner that never returns 0 from hanging the test. It also means that a
    // text of more than 100 tokens would be cut without notice, so table rows have to stay
    // shorter.
    for (int i = 0; i < 100; ++i)
    {
        int code = IM_PixmathScanner::nextToken();
        // Code 0 means the end of the text, but also a token that found no memory; hasFailed()
        // tells the two apart.
        if (code == 0)
            break;
        if (!out.empty())
            out += ' ';
        const char *name = tokenName(code);
        // Codes below 256 are the characters themselves, so '+' prints as "+" and needs no entry
        // in tokenName().
        if (code < 256)
            out += char(code);
        else
            out += name ? name : std::to_string(code);
        if (code == Tok::INTEGER || code == Tok::FLOAT || code == Tok::STRAY)
            out += std::string("(") + IM_PixmathScanner::getText() + ")";
        if (code == Tok::STRING)
        {
            // The value still has its quotes: the input "gain" in quotes prints as STRING("gain").
            out += std::string("(") + IM_PixmathScanner::getValue() + ")";
            // A STRING token's value is an array that passes to whoever reads the token. The
            // parser takes it over in a parse; here nobody else would free it.
            delete[] IM_PixmathScanner::getValue();
        }
    }
    // The line counter is read after the last token, so line ends behind that token count as well.
    // A text without tokens would give " |" and the number.
    return out + " |" + std::to_string(IM_PixmathScanner::getLine());
}

TEST(IMPixmathScanner, TokensTextsAndLines)
{
    // Rows pin where one token stops and the next begins. "1e" has no exponent digits, so it
    // splits into INTEGER(1) and a stray e; "0xZ" gives INTEGER(0) and stray xZ. A run of
    // semicolons with blanks between them is a single token. A minus sign is never part of a
    // literal. The line break "\r\n" moves the counter by two after x, but by one after a
    // semicolon. The byte 0xFF is there because it is negative where char is signed, and it must
    // still come out as stray text.
    const struct
    {
        const char *text;
        const char *tokens;
    } cases[] = {
        {"x+y*2", "x + y * INTEGER(2) |1"},
        {"1.5e3 .5 5. 1.e5 5E+3 5e-3",
         "FLOAT(1.5e3) FLOAT(.5) FLOAT(5.) FLOAT(1.e5) FLOAT(5E+3) FLOAT(5e-3) |1"},
        {"1e", "INTEGER(1) STRAY(e) |1"},
        {"0.5.5", "FLOAT(0.5) FLOAT(.5) |1"},
        {"0x1F 0xZ 08", "INTEGER(0x1F) INTEGER(0) STRAY(xZ) INTEGER(08) |1"},
        {"** * *", "POWER * * |1"},
        {"=== => <>", "EQ = = > < > |1"},
        {"!x & | . _", "STRAY(!) x STRAY(&) STRAY(|) STRAY(.) STRAY(_) |1"},
        {"&& || >= <= !=", "AND OR GE LE NE |1"},
        {"Ab_c SXY SX2 SY", "STRAY(Ab) STRAY(_) c STRAY(SXY) SX INTEGER(2) SY |1"},
        {"absx xy ABS sx r abs", "STRAY(absx) STRAY(xy) STRAY(ABS) STRAY(sx) STRAY(r) ABS |1"},
        {"radius RADIUS x1", "RADIUS MAX_RADIUS x INTEGER(1) |1"},
        {"\"gain\"", "STRING(\"gain\") |1"},
        {"\"a b\"", "STRAY(\") STRAY(a) STRAY(b) STRAY(\") |1"},
        {"x;;  ;\ny", "x ; y |2"},
        {"x\r\ny", "x y |3"},
        {"x;\r\ny", "x ; y |2"},
        {"x # note", "x |1"},
        {"x # note\ny", "x y |2"},
        {"; # a\n# b\n", "; |3"},
        {";\xff", "; STRAY(\xff) |1"},
        {"-1", "- INTEGER(1) |1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scan(c.text), c.tokens) << c.text;
}

TEST(IMPixmathScanner, NewInputRestarts)
{
    IM_PixmathScanner::setInput("a\n\nb c");
    IM_PixmathScanner::nextToken();
    IM_PixmathScanner::nextToken();
    EXPECT_EQ(IM_PixmathScanner::getLine(), 3);
    EXPECT_EQ(scan("y"), "y |1");
    // After the end, further calls keep returning 0.
    EXPECT_EQ(IM_PixmathScanner::nextToken(), 0);
    // At the end the text is an empty string, not a null pointer, so it can be printed without a
    // test.
    EXPECT_STREQ(IM_PixmathScanner::getText(), "");
}

TEST(IMPixmathScanner, LongTokensAndMemoryFailure)
{
    // Far longer than an ordinary token, so the scanner has to enlarge its buffer in the middle of
    // a token and keep the digits already read.
    std::string digits(40000, '7');
    IM_PixmathScanner::setInput(digits.c_str());
    EXPECT_EQ(IM_PixmathScanner::nextToken(), Tok::INTEGER);
    EXPECT_EQ(std::string(IM_PixmathScanner::getText()), digits);
    EXPECT_FALSE(IM_PixmathScanner::hasFailed());

    // A token that needs more memory than there is ends the input.
    IM_PixmathScanner::cleanup();
    // Set after cleanup(), so that the token needs fresh memory; 40000 digits cannot fit into 1024
    // bytes.
    IM_PixmathScanner::setMemoryLimit(1024);
    IM_PixmathScanner::setInput(digits.c_str());
    EXPECT_EQ(IM_PixmathScanner::nextToken(), 0);
    EXPECT_TRUE(IM_PixmathScanner::hasFailed());
    // The limit is static and would otherwise stay at 1024 bytes for the tests that follow.
    IM_PixmathScanner::setMemoryLimit(SIZE_MAX);
    // scan() calls setInput(), and after that the failure flag checked below is down again.
    EXPECT_EQ(scan("x"), "x |1");
    EXPECT_FALSE(IM_PixmathScanner::hasFailed());
}

// --- Grammar -------------------------------------------------------------

std::string sexpr(const IM_PixmathNode *node)
{
    // A null node prints as "-", so a missing tree shows up in the comparison instead of crashing
    // the test.
    if (!node)
        return "-";
    int kind = node->getKind();
    // Literals and parameters print their own text. A parameter's text keeps its quotes, which is
    // why prm("gain") appears as "gain" with them.
    if (kind == Tok::INTEGER || kind == Tok::FLOAT || kind == Tok::PRM)
        return node->getText().buffer();
    std::string name;
    if (kind < 256)
        name = std::string(1, char(kind));
    else
        name = tokenName(kind) ? tokenName(kind) : std::to_string(kind);
    if (!node->getChild(0))
        return name;
    std::string out = "(" + name;
    // Children fill the four slots from the front, and the loop stops at the first empty one; a
    // child behind a gap would not be printed. The recursion goes one call deeper per tree level,
    // so very deep trees must not come through here.
    for (int i = 0; i < 4 && node->getChild(i); ++i)
        out += " " + sexpr(node->getChild(i));
    return out + ")";
}

// The statements of a text as S-expressions joined by "; ", or "error: "
// and the error text.
std::string parse(const char *text)
{
    IM_PixmathScanner::setInput(text);
    std::vector<IM_PixmathNode *> statements;
    const char *error = IM_PixmathParser::parse(statements);
    if (error)
    {
        // On an error the vector has to be empty: this branch deletes nothing, so a statement left
        // in it would leak.
        EXPECT_TRUE(statements.empty());
        return std::string("error: ") + error;
    }
    std::string out;
    for (IM_PixmathNode *s : statements)
    {
        if (!out.empty())
            out += "; ";
        out += sexpr(s);
        // The caller owns the statements. The delete comes after sexpr() has read the tree, and it
        // frees the whole tree.
        delete s;
    }
    return out;
}

// The assignment of a bare expression to the current pixel.
std::string current(const std::string &value)
{
    // A bare "x;" and "[0] = x;" give this same tree, so the parser itself fills in the target.
    return "(ASSIGN (PIXEL 0 (COORDS x y) c) " + value + ")";
}

TEST(IMPixmathParser, Trees)
{
    // Several rows fix groupings that differ from C or from habit. "2 ** 3 ** 2" groups from the
    // left, giving 64 rather than 512. A leading minus binds tighter than **. && and || have equal
    // rank and group from the left, so "a || b && c" is (a || b) && c. A double comparison becomes
    // one node with the middle value first: "1 < x < 2" is (BETWEEN x 1 2). max with three
    // arguments nests to the right.
    const struct
    {
        const char *text;
        // A string object, since most rows are built by current(), whose temporary result a plain
        // pointer would outlive.
        std::string trees;
    } cases[] = {
        {"x;", current("x")},
        {"[0] = x;", current("x")},
        {"x+y*2;", current("(ADD x (* y 2))")},
        {";;x;;", current("x")},
        {";", ""},
        {"x > 1 ? y > 1 ? 1 : 2 : 3;", current("(IF (> x 1) (IF (> y 1) 1 2) 3)")},
        {"x>1?1:y>1?2:3;", current("(IF (> x 1) 1 (IF (> y 1) 2 3))")},
        {"x > 1 ? 1 : 2 + 3;", current("(IF (> x 1) 1 (ADD 2 3))")},
        {"(x > 1 ? 2 : 3) * 4;", current("(* (IF (> x 1) 2 3) 4)")},
        {"1 < x < 2 ? 1 : 0;", current("(IF (BETWEEN x 1 2) 1 0)")},
        {"x <= 2 <= 3 ? 1 : 0;", current("(IF (CONTAINS 2 x 3) 1 0)")},
        {"odd(x) || x > 2 ? 1 : 0;", current("(IF (OR (ODD x) (> x 2)) 1 0)")},
        {"x>1 || x<2 && y==3 ? 1 : 0;", current("(IF (AND (OR (> x 1) (< x 2)) (EQ y 3)) 1 0)")},
        {"if(x != 1, 2, 3);", current("(IF (NE x 1) 2 3)")},
        {"2 ** 3 ** 2;", current("(POWER (POWER 2 3) 2)")},
        {"-x ** 2;", current("(POWER (- x) 2)")},
        {"x ** -y;", current("(POWER x (- y))")},
        {"+-1;", current("(- 1)")},
        {"max(1, 2, 3);", current("(MAX 1 (MAX 2 3))")},
        {"pow(x, 2) + atan(1) + atan(1, 2);", current("(ADD (ADD (POWER x 2) (ATAN 1)) (284 1 2))")},
        {"radius;", current("(RADIUS (/ X 2) (/ Y 2) x y)")},
        {"RADIUS;", current("(RADIUS (/ X 2) (/ Y 2) X Y)")},
        {"angle(1, 2, 3, 4);", current("(ANGLE 1 2 3 4)")},
        {"prm(\"gain\");", current("\"gain\"")},
        {"[1, 2, 3, 4] = 5;", "(ASSIGN (PIXEL 1 (COORDS 2 3) 4) 5)"},
        {"{1};", current("(PIXEL 1 (FCOORDS x y) c)")},
        {"[1, x+1, y] = {2, x, y, 0};",
         "(ASSIGN (PIXEL 1 (COORDS (ADD x 1) y) c) (PIXEL 2 (FCOORDS x y) 0))"},
        {"round(x); rand(); SX * SY * Z * C;",
         current("(ROUND x)") + "; " + current("RAND") + "; " + current("(* (* (* SX SY) Z) C)")},
        {"x;\ny;", current("x") + "; " + current("y")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parse(c.text), c.trees) << c.text;
}

TEST(IMPixmathParser, Errors)
{
    std::string nested(10000, '(');
    std::string deepParens = "error: parser stack overflow at line 1 near \"(\"";
    // Conditions and values are separate in the grammar: "x ? 1 : 0" stops at the question mark
    // because x is no condition, and "(x>1)" stops at the parenthesis because only values go
    // inside one. The line is where the scanner stands, so "x +;\n\ny;" reports 3: the line ends
    // after the semicolon were read along with it. In "x # note;" the semicolon belongs to the
    // note, so the input ends early and no text is quoted.
    const struct
    {
        std::string text;
        std::string error;
    } cases[] = {
        {"(x>1) ? 1 : 0;", "error: parse error at line 1 near \")\""},
        {"even(x) + 1;", "error: parse error at line 1 near \"+\""},
        {"min(1);", "error: parse error at line 1 near \")\""},
        {"abs(1, 2);", "error: parse error at line 1 near \",\""},
        {"clamp(1, 2);", "error: parse error at line 1 near \")\""},
        {"prm(gain);", "error: parse error at line 1 near \"gain\""},
        {"2x;", "error: parse error at line 1 near \"x\""},
        {"a;", "error: parse error at line 1 near \"a\""},
        {"x +;", "error: parse error at line 1"},
        {"x;\ny +* 2;", "error: parse error at line 2 near \"*\""},
        {"x +;\n\ny;", "error: parse error at line 3 near \";\""},
        {"x ? 1 : 0;", "error: parse error at line 1 near \"?\""},
        {"if(x, 1, 2);", "error: parse error at line 1 near \",\""},
        {"x == 1 == 2 ? 1 : 0;", "error: parse error at line 1 near \"==\""},
        {"1 < x <= 2 ? 1 : 0;", "error: parse error at line 1 near \"<=\""},
        {"x = 1;", "error: parse error at line 1 near \"=\""},
        {"[0] = [1] = 2;", "error: parse error at line 1 near \"=\""},
        {"x # note;", "error: parse error at line 1"},
        {nested + "1;", deepParens},
    };
    // The message shows 40 characters at most, because the nested row is over 10000 long.
    for (const auto &c : cases)
        EXPECT_EQ(parse(c.text.c_str()), c.error) << c.text.substr(0, 40);
}

TEST(IMPixmathParser, DeepTreesFailWithoutExhaustingTheStack)
{
    // A left-nested chain does not deepen the parser's stack, only the tree.
    std::string chain = "1";
    for (int i = 0; i < 20000; ++i)
        chain += "+1";
    chain += ";";
    // Only the first 28 characters, exactly "error: parser stack overflow", are compared; the rest
    // tells where the limit was hit.
    EXPECT_EQ(parse(chain.c_str()).substr(0, 28), "error: parser stack overflow");

    std::string fine = "1";
    for (int i = 0; i < 5000; ++i)
        fine += "+1";
    fine += ";";
    // Calls the parser directly, because parse() would send this tree through the recursive
    // sexpr().
    IM_PixmathScanner::setInput(fine.c_str());
    std::vector<IM_PixmathNode *> statements;
    EXPECT_EQ(IM_PixmathParser::parse(statements), nullptr);
    // ASSERT rather than EXPECT, since the delete below must not index an empty vector.
    ASSERT_EQ(statements.size(), 1u);
    delete statements[0]; // frees a 5000-deep tree without recursion
}

TEST(IMPixmathParser, LiteralsAreTakenBeforeTheNextTokenIsRead)
{
    // The long token after the literal makes the scanner move its text:
    // the literal's node must already hold its own copy.
    IM_PixmathScanner::cleanup();
    std::string text = "x + 12345 + 7.5;";
    // Two values in a row are an error, reported at the first 9. The 36 characters compared end
    // right after that digit, as the quoted text is long.
    EXPECT_EQ(parse((text + "x + 42 " + std::string(40000, '9') + ";").c_str()).substr(0, 36),
              "error: parse error at line 1 near \"9");
    IM_PixmathScanner::cleanup();
    // Here the text is valid, so the tree itself shows whether 42 survived the move of the buffer.
    EXPECT_EQ(parse(("x + 42 * " + std::string(40000, '9') + ";").c_str()),
              current("(ADD x (* 42 " + std::string(40000, '9') + "))"));
    // The error text is cut to its buffer.
    IM_PixmathScanner::cleanup();
    // The error text stops at 1023 characters; the other 7 are the "error: " that parse() puts in
    // front.
    EXPECT_EQ(parse(("1 " + std::string(5000, 'q') + ";").c_str()).size(), 1023u + 7);
}

TEST(IMPixmathParser, FailureLeavesNothingAndNextParseIsClean)
{
    // Complete statements made before the error go too (the leak checker of
    // the sanitizer build sees any node left behind), and so does a string.
    EXPECT_EQ(parse("x; y*2; prm(\"v\") + ;x;"), "error: parse error at line 1 near \";\"");
    // Both strings already sit in a finished max node when the input ends after the plus, so that
    // node has to be freed with them.
    EXPECT_EQ(parse("max(prm(\"a\"), prm(\"b\")) +"), "error: parse error at line 1");
    EXPECT_EQ(parse("y;"), current("y"));
}

} // namespace
