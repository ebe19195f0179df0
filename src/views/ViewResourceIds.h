// Resources the views load from the reader's module; the resource script
// includes this through the shell's list of numbers.
#pragma once

// Cursors of the image view while it pans.
#define IDC_HAND_CLOSED 205
#define IDC_HAND_OPEN 206
