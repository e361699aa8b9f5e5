#include "UI_FeelState.h"

UI_FeelState &
UI_FeelState::get()
{
    static UI_FeelState theState;
    return theState;
}
