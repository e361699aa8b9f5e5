/*
 * Only forwards the editor to the button template, whose leftRelease starts the pick.
 */
#include "si_CEEyeDropper.h"

si_CEEyeDropper::si_CEEyeDropper(SI_ColorEditor *editor) : si_EyeDropperButton<SI_ColorEditor>(editor) {}

si_CEEyeDropper::~si_CEEyeDropper() = default;
