/*
 * Lets the user edit text in a field and commits it to a value when the focus leaves. handleKey
 * takes a snapshot, lets an editing method change the lines and the cursor, then records the edit
 * and redraws. A number field without an expression value filters each character through
 * acceptsCharacter. focusOut tests the whole text again with readsAsNumber, because an unfinished
 * number such as "1e" has to be allowed while typing. myRedrawState collects what updateDisplay
 * must redraw: 0 the whole field, 1 or 2 the cursor line, 3 nothing.
 */
#include "UI_TextEdit.h"

#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Keys.h"
#include "RE_Server.h"
#include "UI_Action.h"
#include "UI_Error.h"
#include "UI_Event.h"
#include "UI_TextSelection.h"
#include "UI_Value.h"
#include "UT_String.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// D and d count as exponent letters beside E and e. strtod does not read them, so readsAsNumber
// and wholeNumberOf turn them into e first.
bool
isExponent(char c)
{
    return c == 'D' || c == 'E' || c == 'd' || c == 'e';
}

bool
isSign(char c)
{
    return c == '+' || c == '-';
}

} // namespace

// Cut and paste use their action up, so a reference is enough. The confirmations take the pointer
// because they may hand the action on to the base.
const MSG_Handlers<UI_TextEdit> UI_TextEdit::theHandlers = {
    MSG_Handlers<UI_TextEdit>::on<&UI_TextEdit::onCut>(UI_Action::getTable(), UI_Action::CUT),
    MSG_Handlers<UI_TextEdit>::on<&UI_TextEdit::onPaste>(UI_Action::getTable(),
                                                         UI_Action::PASTE),
    MSG_Handlers<UI_TextEdit>::on<&UI_TextEdit::onConfirmYes>(UI_Action::getTable(),
                                                              UI_Action::CONFIRM_YES),
    MSG_Handlers<UI_TextEdit>::on<&UI_TextEdit::onConfirmCancel>(UI_Action::getTable(),
                                                                 UI_Action::CONFIRM_CANCEL),
};

UI_TextEdit::UI_TextEdit(int inputType, bool multiLine, int visibleLines, LO_Look *look,
                         int width, int height)
    : UI_TextFeel(multiLine, visibleLines, look, width, height)
{
    setInputType(inputType);
    setValueSensitive(true);
}

UI_TextEdit::~UI_TextEdit() = default;

void
UI_TextEdit::setInputType(int type)
{
    // Types 0 and 1 take any text, 2 a floating-point number and 3 a whole number. Another type
    // only warns, and the old one stays.
    if (type < 0 || type > 3)
    {
        char text[80];
        std::snprintf(text, sizeof text, "Unknown text input type %d", type);
        UI_addWarning(UI_Error::PLAIN, text);
        return;
    }
    myInputType = type;
}

MSG_Message *
UI_TextEdit::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_TextFeel::handleMessage(msg); });
}

MSG_Message *
UI_TextEdit::onCut(const UI_Action &)
{
    // A disabled field uses the action up and does nothing, whereas the confirmations go on to the
    // base class.
    if (!isEnabled())
        return nullptr;
    // The copy comes first, because deleteSelection leaves only a collapsed selection behind.
    copySelection();
    const Snapshot before = snapshot();
    if (deleteSelection())
    {
        rememberEdit(before, EditKind::OTHER);
        // An action does not pass through handleKey, so the redraw is asked for here.
        updateDisplay();
    }
    return nullptr;
}

MSG_Message *
UI_TextEdit::onPaste(const UI_Action &)
{
    if (isEnabled())
        paste();
    return nullptr;
}

MSG_Message *
UI_TextEdit::onConfirmYes(UI_Action *action)
{
    if (!isEnabled())
        return UI_TextFeel::handleMessage(action);
    // Nothing is committed here: endEdit gives up the focus, and the commit is in focusOut.
    return endEdit(action);
}

// focusOut commits what the field shows, so the value's text has to be back before endEdit gives
// up the focus.
MSG_Message *
UI_TextEdit::onConfirmCancel(UI_Action *action)
{
    if (!isEnabled())
        return UI_TextFeel::handleMessage(action);
    // The text goes back to the value's.
    valueChanged(UI_VALUE_CHANGED);
    // valueChanged selects the whole new text if a selection was showing, so it is collapsed to
    // the cursor again.
    if (showsSelection())
        UI_TextSelection::get().start(this, myCursorLine, myCursorColumn);
    return endEdit(action);
}

MSG_Message *
UI_TextEdit::endEdit(UI_Action *action)
{
    // The focus leaves the field; the confirmation stops here unless the
    // field passes it on.
    if (getFocusFeel() == this)
    {
        setFocus(false);
        if (!myPassConfirmActions)
            return nullptr;
    }
    // A field without the focus passes the action on whatever myPassConfirmActions says.
    return UI_TextFeel::handleMessage(action);
}

// ---- the value ----

void
UI_TextEdit::valueChanged(int reason)
{
    UI_Value *value = getValue();
    if (value)
    {
        // The text is the value's again: the edit that was in progress is
        // over, and so is its history.
        forgetHistory();
        // Asked before setText replaces the lines. A selection that was showing then covers the
        // whole new text, since its old ends may no longer fit.
        bool selected = showsSelection();
        std::string text;
        switch (myInputType)
        {
        case 2:
        {
            float f = value->getFloat();
            // Only positive infinity becomes dashes. focusOut recognises the same three dashes, so
            // leaving them untouched is not taken for a bad number.
            if (myShowInfinityAsDashes && std::isinf(f) && f > 0)
                text = "---";
            else
                text = UTfloatToText(f);
            break;
        }
        case 3: text = UTintToText(value->getInt()); break;
        default: text = value->getString() ? value->getString() : ""; break;
        }
        setText(text.c_str());
        myCursorLine = 0;
        myCursorColumn = 0;
        if (selected)
            selectAll();
        updateScrollBars();
    }
    UI_TextFeel::valueChanged(reason);
}

void
UI_TextEdit::getNaturalSize(int &width, int &height)
{
    if (myMultiLine || !getLook())
    {
        UI_TextFeel::getNaturalSize(width, height);
        return;
    }
    int naturalWidth = 0, naturalHeight = 0;
    getLook()->getNaturalSize(naturalWidth, naturalHeight);
    RE_Font *font = getTextFont();
    // The default of 6 columns serves number fields only. A text field without a column count adds
    // no width for its characters.
    int n = myVisibleColumns ? myVisibleColumns : 6;
    if (font)
    {
        if (myInputType == 3 || myInputType == 2)
        {
            int digit = 0;
            // The widest digit is used, so any n digits fit. With 6 columns, digits up to 8 pixels
            // wide and a blank of 4, a whole-number field adds 6 * 8 + 4 = 52 pixels to the look's
            // width.
            for (char c = '0'; c <= '9'; c++)
                digit = std::max(digit, font->getCharWidth(c));
            naturalWidth += n * digit
                            + (myInputType == 3 ? font->getCharWidth(' ')
                                                : font->getStringWidth("+. "));
        }
        else
            naturalWidth += font->getMaxWidth() * myVisibleColumns;
    }
    // A requested side counts only when it is positive and the field does not follow its natural
    // size on that side.
    if (getRequestedWidth() <= 0 || followsNaturalWidth())
        width = naturalWidth;
    else
        width = getRequestedWidth();
    if (getRequestedHeight() <= 0 || followsNaturalHeight())
        height = naturalHeight;
    else
        height = getRequestedHeight();
}

// ---- focus ----

void
UI_TextEdit::leftPress(RE_Event &event)
{
    UI_TextFeel::leftPress(event);
    if (isEnabled() && getFocusFeel() != this)
        setFocus(true);
}

void
UI_TextEdit::disabledPress(RE_Event &)
{
    if (myDisabledReason.empty())
        return;
    tellUser(myDisabledReason);
    // handleKey sends keys to refuseKey only while this field has the focus, so a disabled field
    // takes it to be able to explain itself when the user types.
    if (getFocusFeel() != this)
        setFocus(true);
}

void
UI_TextEdit::focusIn()
{
    forgetHistory();
    // The whole field: its focus frame comes with the caret.
    myRedrawState = 0;
    updateDisplay();
}

void
UI_TextEdit::focusOut()
{
    // What the field shows is what is committed: a refused character was
    // never part of it.
    if (UI_Value *value = getValue())
    {
        UT_CharString text;
        getText(text);
        // In a whole-number field "2.6" becomes "3" here, and that is what is compared and
        // committed. An empty result means the text is used as it stands.
        std::string whole = wholeNumberOf(myInputType, text.buffer() ? text.buffer() : "");
        const char *typed = !whole.empty() ? whole.c_str() : text.buffer() ? text.buffer() : "";
        const char *now = value->getString();
        // A valid entry takes back what the field said of an earlier one.
        bool valid = true;
        // Text equal to the value's string sets nothing and notifies nobody, so merely passing
        // through a field has no effect on the value.
        if (std::strcmp(typed, now ? now : "") != 0)
        {
            valid = false;
            // The order matters: a plain number goes straight to the value even when an expression
            // value is set, and only what the value does not take is tried as dashes, then as an
            // expression. Empty text in a number field is no expression either, so it ends in the
            // refusal.
            if (readsAsNumber(myInputType, typed) && value->setString(typed))
            {
                valid = true;
                value->changed(this, UI_VALUE_CHANGED);
            }
            else if (myShowInfinityAsDashes && std::strcmp(typed, "---") == 0)
            {
                valid = true;
                valueChanged(UI_VALUE_CHANGED);
            }
            else if (myExpressionValue && *typed)
            {
                // The field shows the value again; what the text becomes is
                // for the expression's listener to say.
                std::string expression(typed);
                valueChanged(UI_VALUE_CHANGED);
                myExpressionValue->setString(expression.c_str());
                myExpressionValue->changed(this, UI_VALUE_CHANGED);
                // Its listener says what became of it.
                valid = true;
            }
            else
            {
                // Nothing that is not a number reaches the value: the old
                // text comes back, and the user is told why.
                std::string refused(typed);
                valueChanged(UI_VALUE_CHANGED);
                tellUser("\"" + refused + "\" is not " +
                         (myInputType == 3 ? "a whole number" : "a number") + ": unchanged");
            }
        }
        if (valid)
            forgetMessage();
    }
    // Committed or not, the edit is over: the keys of "Undo" and "Redo"
    // act on the project again.
    forgetHistory();
    moveCursor(0, 0);
    myCursorLine = 0;
    myCursorColumn = 0;
    myRedrawState = 0;
    updateDisplay();
}

UI_Feel *
UI_TextEdit::findNextFeel(UI_Feel *)
{
    // The field offers itself as a stop for the focus. A closed or disabled one answers null, so
    // that the search can pass over it.
    return isOpen() && isEnabled() ? this : nullptr;
}

UI_Feel *
UI_TextEdit::findPreviousFeel(UI_Feel *)
{
    return isOpen() && isEnabled() ? this : nullptr;
}

void
UI_TextEdit::traverse(bool backwards)
{
    UI_Feel *parent = getParent();
    UI_Feel *target = nullptr;
    if (parent)
        target = backwards ? parent->findPreviousFeel(this) : parent->findNextFeel(this);
    // The search can come round to this field when it is the only stop, and the focus then stays
    // where it is.
    if (!target || target == this)
        return;
    target->setFocus(true);
    // The whole text of the next field is selected, so the first character typed there replaces
    // it.
    if (auto *edit = dynamic_cast<UI_TextEdit *>(target))
        edit->selectAll();
}

// ---- redrawing ----

void
UI_TextEdit::updateDisplay()
{
    if (myRedrawState == 0)
        refresh(UI_REFRESH_POSTED);
    else if (myRedrawState == 1 || myRedrawState == 2)
        redrawCursorLine();
    // With the state at 3, handleKey does not ask for a second redraw when an editing method has
    // already called this.
    myRedrawState = 3;
}

void
UI_TextEdit::ringBell()
{
    if (RE_Server *server = RE_Server::get())
        server->bell();
}

// Handles keys for a disabled field that has the focus. True means the key is used up, while false
// lets it go on to other users such as hot keys.
bool
UI_TextEdit::refuseKey(RE_Event &event)
{
    const int key = event.getKey();
    if (key == RE_KEY_TAB)
    {
        setFocus(false);
        return true;
    }
    // Return and Escape end the visit; the hot keys' own use of them
    // (confirming or cancelling a dialog) goes on.
    if (key == RE_KEY_ENTER || key == RE_KEY_ESC)
    {
        setFocus(false);
        return false;
    }
    // Combinations with Ctrl or Alt are not typing, so they pass without a bell.
    if (event.getChar() != 0 && !event.isCtrlDown() && !event.isAltDown())
    {
        ringBell();
        if (!myDisabledReason.empty())
            tellUser(myDisabledReason);
        return true;
    }
    return false;
}

// ---- the character filter ----

bool
UI_TextEdit::readsAsNumber(int inputType, const char *text)
{
    if (inputType != 2 && inputType != 3)
        return true;
    std::string s(text ? text : "");
    const size_t first = s.find_first_not_of(" \t");
    const size_t last = s.find_last_not_of(" \t");
    // An empty or blank text is not a number, and the substr below needs a first character that
    // exists.
    if (first == std::string::npos)
        return false;
    s = s.substr(first, last - first + 1);
    if (inputType == 3)
    {
        int64_t value = 0;
        // The parse is 64 bits wide so that a text just past the int range is read and then
        // refused: 2147483647 passes and 2147483648 does not.
        return UTparseInt64(s.c_str(), &value) && value >= INT_MIN && value <= INT_MAX;
    }
    // The exponent letter "d" of the field's form reads as "e".
    for (char &c : s)
        if (c == 'd' || c == 'D')
            c = 'e';
    char *end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // The whole text must have been read, so "12x" fails at the x. The value must also fit a
    // float: "1e39" is a valid double but lies beyond FLT_MAX.
    return end && *end == 0 && std::isfinite(value) && value >= -double(FLT_MAX) &&
           value <= double(FLT_MAX);
}

std::string
UI_TextEdit::wholeNumberOf(int inputType, const char *text)
{
    // A number with a fraction in a field of whole numbers is the whole
    // number nearest to it, as the field shows a value; a text of another
    // kind is left to the other readings (an expression, say).
    if (inputType != 3 || readsAsNumber(3, text) || !readsAsNumber(2, text))
        return std::string();
    std::string s(text);
    for (char &c : s)
        if (c == 'd' || c == 'D')
            c = 'e';
    // round takes halves away from zero, so "2.5" gives 3 and "-2.5" gives -3.
    const double rounded = std::round(std::strtod(s.c_str(), nullptr));
    // The range is tested while the number is still a double, because converting one outside the
    // int range is undefined.
    if (!(rounded >= double(INT_MIN) && rounded <= double(INT_MAX)))
        return std::string();
    return std::to_string(int(rounded));
}

void
UI_TextEdit::tellUser(const std::string &message)
{
    UI_Value *status = getHelpTextValue();
    if (!status)
        return;
    // With the field name Scale, the message "takes a number: 'x' is refused" reads "Scale: takes
    // a number: 'x' is refused".
    const std::string text = myFieldName.empty() ? message : myFieldName + ": " + message;
    status->setString(text.c_str());
    status->changed(this, UI_VALUE_CHANGED);
    // The full text is kept, prefix included, because forgetMessage compares it with what the
    // status shows.
    myToldText = text;
}

void
UI_TextEdit::forgetMessage()
{
    UI_Value *status = getHelpTextValue();
    const std::string told = myToldText;
    // Cleared before the status is touched, so each message is taken back at most once, even if
    // the notification below leads here again.
    myToldText.clear();
    // Only the field's own message goes: a later one from elsewhere stays.
    if (!status || told.empty() || !status->getString() || told != status->getString())
        return;
    status->setString("");
    status->changed(this, UI_VALUE_CHANGED);
}

void
UI_TextEdit::refuseCharacter(char c)
{
    ringBell();
    std::string shown = c == ' ' ? std::string("a blank") : "'" + std::string(1, c) + "'";
    tellUser(std::string("takes ") + (myInputType == 3 ? "a whole number" : "a number") +
             ": " + shown + " is refused");
}

// Decides whether c may be inserted at caret, where text is the line before the insertion. It must
// let through beginnings that are not numbers yet, such as "-" or "1e", so passing here does not
// mean the text can be committed.
bool
UI_TextEdit::acceptsCharacter(int inputType, const char *text, int caret, char c)
{
    std::string s(text ? text : "");
    caret = std::clamp(caret, 0, int(s.size()));
    bool digit = c >= '0' && c <= '9';
    if (inputType == 0 || inputType == 1)
        return true;
    std::string inserted = s;
    inserted.insert(size_t(caret), 1, c);
    if (inputType == 2)
    {
        if (isSign(c))
        {
            // A leading sign is allowed once: "5" can become "-5", but "-5" takes no second sign
            // in front.
            if (caret == 0)
                return s.empty() || !isSign(s[0]);
            // Elsewhere a sign may only follow the exponent letter, so "1e" takes a minus and "12"
            // does not.
            return isExponent(s[size_t(caret - 1)])
                   && (caret >= int(s.size()) || !isSign(s[size_t(caret)]));
        }
        if (c == '.')
        {
            // There is one point at most, and it must stand before the exponent: "1.5" takes no
            // other, and "1e5" takes none after the e.
            if (s.find('.') != std::string::npos)
                return false;
            for (int i = 0; i < caret; i++)
                if (isExponent(s[size_t(i)]))
                    return false;
            return true;
        }
        if (isExponent(c))
            return s.find_first_of("DEde") == std::string::npos;
        if (digit)
        {
            if (s.empty())
                return true;
            if (caret == 0 && s[0] == '-')
                return false;
            if (inserted.size() > 14)
                return false;
            double value = std::strtod(inserted.c_str(), nullptr);
            // The number as it would become has to fit a float: "1e3" takes an 8 to become 1e38,
            // but not a 9, as 1e39 is beyond FLT_MAX.
            return value >= -double(FLT_MAX) && value <= double(FLT_MAX);
        }
        return false;
    }
    if (inputType == 3)
    {
        if (c == '-')
            return caret == 0 && (s.empty() || s[0] != '-');
        if (digit)
        {
            if (s.empty())
                return true;
            // A digit in front of the minus would turn "-5" into something like "1-5".
            if (caret == 0 && s[0] == '-')
                return false;
            // The longest int, "-2147483648", has 11 characters.
            if (inserted.size() > 11)
                return false;
            // The committed value is a 32-bit integer: a text beyond its
            // range would wrap.
            int64_t value = 0;
            if (!UTparseInt64(inserted.c_str(), &value))
                return false;
            // "214748364" takes a 7 but not an 8, because 2147483648 is one past INT_MAX.
            return value >= INT_MIN && value <= INT_MAX;
        }
        return false;
    }
    return false;
}

// ---- editing ----

bool
UI_TextEdit::deleteSelection()
{
    if (!showsSelection())
        return false;
    linesChanged();
    int sl, sc, el, ec;
    UI_TextSelection &selection = UI_TextSelection::get();
    selection.getRange(sl, sc, el, ec);
    // The ends are limited to the present lines and columns, so a selection made on a longer text
    // cannot index outside them. Limiting el from sl upwards keeps the two in order.
    sl = std::clamp(sl, 0, getNumLines() - 1);
    el = std::clamp(el, sl, getNumLines() - 1);
    std::string first(getLine(sl));
    std::string last(getLine(el));
    sc = std::clamp(sc, 0, int(first.size()));
    ec = std::clamp(ec, 0, int(last.size()));
    myCursorLine = sl;
    myCursorColumn = sc;
    if (sl == el)
    {
        first.erase(size_t(sc), size_t(std::max(ec - sc, 0)));
        myLines[size_t(sl)] = first.c_str();
        lessRedraw(1);
    }
    else
    {
        // What stands before the start and after the end becomes one line: "hello" and "world"
        // selected from (0,2) to (1,3) leave "held". The lines after sl up to and including el
        // then go.
        std::string joined = first.substr(0, size_t(sc)) + last.substr(size_t(ec));
        myLines[size_t(sl)] = joined.c_str();
        myLines.erase(myLines.begin() + sl + 1, myLines.begin() + el + 1);
        myRedrawState = 0;
    }
    // The selection is collapsed to the cursor, so its old ends do not point into the shortened
    // text.
    selection.start(this, myCursorLine, myCursorColumn);
    updateScrollBars();
    return true;
}

// Gives the first line and the caret as they would be with the selection deleted, changing
// nothing: "12345" with columns 1 to 3 selected gives "145" and caret 1. A selection that reaches
// another line is left out of account.
void
UI_TextEdit::firstLineWithoutSelection(std::string &line, int &caret) const
{
    line = getLine(0) ? getLine(0) : "";
    caret = myCursorLine <= 0 ? std::clamp(myCursorColumn, 0, int(line.size())) : int(line.size());
    if (!showsSelection())
        return;
    int sl, sc, el, ec;
    UI_TextSelection::get().getRange(sl, sc, el, ec);
    if (sl != 0 || el != 0)
        return;
    sc = std::clamp(sc, 0, int(line.size()));
    line.erase(size_t(sc), size_t(std::max(std::min(ec, int(line.size())) - sc, 0)));
    caret = sc;
}

void
UI_TextEdit::typeCharacter(char c)
{
    linesChanged();
    if (myInputType == 2 || myInputType == 3)
    {
        // Tested against the text as it would be with the selection
        // replaced, so that a refused character keeps the old text whole.
        std::string probe;
        int caret = 0;
        firstLineWithoutSelection(probe, caret);
        // A field with an expression value skips the filter, since an expression needs characters
        // that no number has.
        if (!myExpressionValue && !acceptsCharacter(myInputType, probe.c_str(), caret, c))
        {
            // Only the character is refused: what the field shows stays
            // what the next commit takes, and the user learns at once
            // which character went where.
            refuseCharacter(c);
            return;
        }
    }
    deleteSelection();
    const char *line = getLine(0);
    // Only the first line is tested, and a cursor on another line counts as standing at its end.
    int caret = myCursorLine == 0 ? myCursorColumn : int(line ? std::strlen(line) : 0);
    if (!myExpressionValue && !acceptsCharacter(myInputType, line, caret, c))
    {
        ringBell();
        return;
    }
    if (myLines.empty())
    {
        char text[2] = {c, 0};
        addLine(text);
        myCursorLine = 0;
        myCursorColumn = 1;
    }
    else
    {
        int n = std::clamp(myCursorLine, 0, getNumLines() - 1);
        std::string s(getLine(n));
        s.insert(size_t(std::clamp(myCursorColumn, 0, int(s.size()))), 1, c);
        myLines[size_t(n)] = s.c_str();
        moveCursor(n, myCursorColumn + 1);
    }
    updateScrollBars();
    // The selection object is shared between feels, so its anchor is moved only while this field
    // owns it.
    if (UI_TextSelection::get().getOwner() == this)
        UI_TextSelection::get().start(this, myCursorLine, myCursorColumn);
    lessRedraw(1);
}

// The common start of Backspace and Delete. True means the key is done, either because there is no
// text or because it removed the selection. False leaves one character or line break for the
// caller to remove.
bool
UI_TextEdit::deleteBeforeKey()
{
    linesChanged();
    if (myLines.empty())
        return true;
    if (!deleteSelection())
        return false;
    myRedrawState = 0;
    return true;
}

void
UI_TextEdit::eraseCharacter(int n, int column)
{
    std::string s(getLine(n));
    s.erase(size_t(column), 1);
    myLines[size_t(n)] = s.c_str();
    updateScrollBars();
    lessRedraw(1);
}

void
UI_TextEdit::joinWithNext(int n)
{
    // The joined text is built before line n is overwritten and line n + 1 erased, as both are
    // read from the list.
    std::string joined = std::string(getLine(n)) + getLine(n + 1);
    myLines[size_t(n)] = joined.c_str();
    myLines.erase(myLines.begin() + n + 1);
    updateScrollBars();
    myRedrawState = 0;
}

void
UI_TextEdit::backspace()
{
    if (deleteBeforeKey())
        return;
    int n = std::clamp(myCursorLine, 0, getNumLines() - 1);
    if (myCursorColumn > 0)
    {
        // The cursor moves first, and the erase uses its new column: in "abcd" with the cursor at
        // 3 it goes to 2, the c is removed and "abd" remains.
        moveCursor(n, myCursorColumn - 1);
        eraseCharacter(n, myCursorColumn);
    }
    else if (n > 0)
    {
        // The cursor goes to the old end of the line above, so the length has to be read before
        // the join. Joining "ab" and "cd" leaves it at column 2 of "abcd".
        moveCursor(n - 1, int(std::strlen(getLine(n - 1))));
        joinWithNext(n - 1);
    }
}

void
UI_TextEdit::deleteForward()
{
    if (deleteBeforeKey())
        return;
    int n = std::clamp(myCursorLine, 0, getNumLines() - 1);
    // The cursor stays where it is: the character after it goes, or at the end of a line the next
    // line is pulled up.
    if (myCursorColumn < int(std::strlen(getLine(n))))
        eraseCharacter(n, myCursorColumn);
    else if (n < getNumLines() - 1)
        joinWithNext(n);
}

void
UI_TextEdit::newLine()
{
    linesChanged();
    deleteSelection();
    if (myLines.empty())
        addLine("");
    int n = std::clamp(myCursorLine, 0, getNumLines() - 1);
    std::string s(getLine(n));
    int column = std::clamp(myCursorColumn, 0, int(s.size()));
    // The line is cut at the cursor: "abcd" at column 2 becomes "ab" and "cd", with the cursor at
    // the start of the second.
    std::string rest = s.substr(size_t(column));
    myLines[size_t(n)] = s.substr(0, size_t(column)).c_str();
    myLines.insert(myLines.begin() + n + 1, UT_CharString(rest.c_str()));
    updateScrollBars();
    moveCursor(n + 1, 0);
    if (UI_TextSelection::get().getOwner() == this)
        UI_TextSelection::get().start(this, myCursorLine, myCursorColumn);
    myRedrawState = 0;
}

bool
UI_TextEdit::insertPasted(const char *pasted)
{
    if (!pasted || !*pasted)
        return false;
    std::string text(pasted);
    // A single-line field keeps its one line by turning line breaks into blanks.
    if (!myMultiLine)
        std::replace(text.begin(), text.end(), '\n', ' ');
    // A number field takes only what it would take typed at the caret.
    if ((myInputType == 2 || myInputType == 3) && !myExpressionValue)
    {
        std::string probe;
        int caret = 0;
        // The characters are tried one after another on a copy, with the caret moving along. One
        // refusal drops the whole paste, and the selection is still there because nothing has been
        // deleted yet.
        firstLineWithoutSelection(probe, caret);
        for (char c : text)
        {
            if (!acceptsCharacter(myInputType, probe.c_str(), caret, c))
            {
                refuseCharacter(c);
                return false;
            }
            probe.insert(size_t(caret), 1, c);
            caret++;
        }
    }
    deleteSelection();
    linesChanged();
    // Without text or without a cursor line, an empty line is added at the end to receive the
    // paste.
    if (myLines.empty() || myCursorLine < 0)
    {
        if (myCursorLine < 0)
            myCursorLine++;
        addLine("");
        myCursorLine = getNumLines() - 1;
        myCursorColumn = 0;
    }
    int n = std::clamp(myCursorLine, 0, getNumLines() - 1);
    std::string line(getLine(n));
    int column = std::clamp(myCursorColumn, 0, int(line.size()));
    int startLine = n, startColumn = column;
    std::string before = line.substr(0, size_t(column));
    std::string after = line.substr(size_t(column));
    std::vector<std::string> parts;
    size_t from = 0;
    while (true)
    {
        size_t end = text.find('\n', from);
        parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos
                                                                   : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    // The first part joins what stood before the cursor and the last part what stood after it.
    // Pasting "x", a line break and "y" into "abcd" at column 2 gives "abx" and "ycd", with the
    // cursor after the y.
    myLines[size_t(n)] = (before + parts[0]).c_str();
    for (size_t i = 1; i < parts.size(); i++)
        myLines.insert(myLines.begin() + n + int(i), UT_CharString(parts[i].c_str()));
    int lastLine = n + int(parts.size()) - 1;
    // A single part ends after the text before the cursor, whereas the last of several parts
    // starts its own line. The column is taken before the rest of the old line is appended.
    int lastColumn = int(parts.size() == 1 ? before.size() + parts[0].size()
                                           : parts.back().size());
    myLines[size_t(lastLine)] = (std::string(getLine(lastLine)) + after).c_str();
    myRedrawState = 0;
    updateScrollBars();
    moveCursor(lastLine, lastColumn);
    UI_TextSelection &selection = UI_TextSelection::get();
    if (selection.getOwner() == this)
    {
        // The pasted text ends up selected, from where it was inserted to the cursor.
        selection.start(this, startLine, startColumn);
        selection.extend(myCursorLine, myCursorColumn);
    }
    updateDisplay();
    return true;
}

void
UI_TextEdit::paste()
{
    RE_Server *server = RE_Server::get();
    if (!server)
        return;
    UT_CharString text;
    server->getSelection(text, nullptr);
    // The snapshot has to be taken before the insertion, and it is recorded only when something
    // was inserted, so a refused paste leaves no step in the history.
    const Snapshot before = snapshot();
    if (insertPasted(text.buffer()))
        rememberEdit(before, EditKind::OTHER);
}

bool
UI_TextEdit::handleKey(RE_Event *event)
{
    if (event && event->getType() == RE_Event::KEY_PRESS && !isEnabled() &&
        getFocusFeel() == this)
        return refuseKey(*event);
    // Without a key press, or without the focus, the event belongs to the base class.
    if (!event || event->getType() != RE_Event::KEY_PRESS || !isEnabled()
        || getFocusFeel() != this)
        return UI_TextFeel::handleKey(event);
    bool used = true;
    int key = event->getKey();
    const Snapshot before = snapshot();
    EditKind kind = EditKind::OTHER;
    if (key == RE_KEY_TAB)
        traverse(event->isShiftDown());
    else if (key == RE_KEY_ENTER)
    {
        // Only Shift+Enter breaks the line. Plain Enter stays unused here and goes on to the base
        // class.
        if (event->isShiftDown())
            newLine();
        else
            used = false;
    }
    else if (key == RE_KEY_BACKSPACE)
        backspace();
    else if (key == RE_KEY_DELETE)
        deleteForward();
    else if (key == RE_KEY_A && event->isCtrlDown() && !event->isAltDown())
    {
        // Ctrl+A selects the whole text, so that typing replaces it.
        selectAll();
        // Selecting changes no text, so no redraw is asked for here.
        myRedrawState = 3;
    }
    else if (event->getChar() != 0 && !event->isCtrlDown() && !event->isAltDown())
    {
        typeCharacter(char(event->getChar()));
        kind = EditKind::TYPING;
    }
    else if ((event->isCtrlDown() || event->isAltDown()) && historyKey(*event))
        return true;
    else
        used = false;
    // Undo and redo have already returned above, so they are not recorded as edits themselves.
    if (used)
        rememberEdit(before, kind);
    if (myRedrawState != 3)
        updateDisplay();
    if (!used)
        return UI_TextFeel::handleKey(event);
    cancelHelpTag();
    return true;
}
