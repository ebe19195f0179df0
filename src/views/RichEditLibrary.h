// The rich-edit library, which only the text view needs: loaded from the
// system folder when the first text view is created, not at start.
#pragma once

namespace views {

// Loads the library (on the first call; the UI thread) so that its window
// class exists; it stays loaded for the rest of the run, as the class must
// outlive every control. False when it cannot be loaded.
bool LoadRichEdit();

}  // namespace views
