// Places the library's dialogs on the screen.
#pragma once
#include <windows.h>

namespace rxsystem {

// Moves the window, keeping its size and z-order, so that it stands in the middle of the
// screen (halves truncated).
void CenterWindow(HWND window);

// Moves the window, keeping its size and z-order, by as little as takes it onto the work area:
// left or up where it runs past the right or bottom edge, then right or down where it starts
// before the left or top edge, so that a window larger than the work area shows its caption.
void KeepOnWorkArea(HWND window);

}  // namespace rxsystem
