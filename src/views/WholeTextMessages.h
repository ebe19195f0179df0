// The messages to a text control whose answer or effect depends on the whole
// text: reading or measuring it, searching it, selecting or scrolling (which
// may reach past its first part), and the user's input.
#pragma once
#include <windows.h>

namespace views {

bool NeedsWholeText(UINT msg);

}  // namespace views
