/*
 * Moves a dialog without resizing it: CenterWindow centres it against the full screen size, and
 * KeepOnWorkArea clamps it into the system's work area.
 */
#include "system_services/host/center_window.h"

#include <algorithm>

namespace rxsystem {

void CenterWindow(HWND window) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KeepOnWorkArea(HWND window) {
  RECT area{}, r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) || !GetWindowRect(window, &r)) return;
  // For example, with a work area 0 to 1000 and a window left 900 and 300 wide, x becomes 700. If
  // that window is 1200 wide, min gives -200 and max gives 0.
  const LONG x = std::max(std::min(r.left, area.right - (r.right - r.left)), area.left);
  const LONG y = std::max(std::min(r.top, area.bottom - (r.bottom - r.top)), area.top);
  if (x != r.left || y != r.top)
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace rxsystem
