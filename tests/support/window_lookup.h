// Windows found from a test: top-level windows of this process or of a program the test
// started, their children, and what they say.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/wait.h"

namespace testing_support {

// What the window says, asked of the window itself (an edit of another process keeps its text
// there); empty when it does not answer within 3 s.
std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);

// A top-level window of process `pid` captioned `caption`, visible now; null when there is none.
// Helper windows of Wine's and of the input method's are never counted.
HWND FindTopWindow(DWORD pid, const std::wstring& caption);
// The same, shown or not: a program makes its windows at start and shows them later.
HWND FindTopWindowShownOrNot(DWORD pid, const std::wstring& caption);
// FindTopWindow until the window is there; null when none came within `timeoutMs` (looked for
// at least once, so 0 asks whether it is there now).
HWND WaitForTopWindow(DWORD pid, const std::wstring& caption, DWORD timeoutMs = kWaitMs);
// A window of this process.
HWND WaitForTopWindow(const std::wstring& caption, DWORD timeoutMs = kWaitMs);
// Any visible top-level window of process `pid`.
HWND WaitForAnyTopWindow(DWORD pid, DWORD timeoutMs = kWaitMs);
// Top-level windows of this process (visible or not).
int CountTopWindows(bool visibleOnly);

// A window inside `parent`, at any depth, whose text is `text`: a visible one before a hidden
// one, else the first in the system's order; null when none.
HWND ChildWithText(HWND parent, const std::wstring& text);
// The windows inside `parent`, at any depth, of class `cls`, in the system's order.
std::vector<HWND> ChildrenOfClass(HWND parent, const std::wstring& cls);
// The texts of a box's children other than its buttons, in the system's order: what it says.
std::vector<std::wstring> NonButtonTexts(HWND box);

RECT WindowRectOf(HWND hwnd);
// The bounds of a child in its parent's client coordinates.
RECT ChildBounds(HWND child);

}  // namespace testing_support
