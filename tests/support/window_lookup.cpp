/*
 * Finds windows by enumeration. EnumTop filters top-level windows by process, visibility and
 * caption, keeping the first match and a count, and the wait variants repeat that search through
 * WaitUntil. Child searches run EnumChildWindows with a small struct passed through LPARAM. Texts
 * come either from the system's caption (CaptionOf) or from asking the window with a timeout
 * (WindowText).
 */
#include "tests/support/window_lookup.h"

namespace testing_support {
namespace {

// The caption; the system answers it for another process's window without asking the window,
// so a busy program's windows are found all the same.
std::wstring CaptionOf(HWND w) {
  wchar_t text[512] = {};
  int n = GetWindowTextW(w, text, 512);
  // Only the n characters copied are kept, and a caption longer than the 512-character buffer
  // comes back cut.
  return std::wstring(text, static_cast<size_t>(n > 0 ? n : 0));
}

bool IsHelperWindow(HWND w) {
  std::wstring cls = ClassName(w);
  return cls == L"IME" || cls == L"Message";
}

struct TopSearch {
  DWORD pid;
  const std::wstring* caption;  // any caption when null
  bool visibleOnly;
  HWND found = nullptr;
  int count = 0;
};

BOOL CALLBACK EnumTop(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<TopSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  // Windows skipped here are left out of the count too, so CountTopWindows counts neither helpers
  // nor, when asked, hidden windows.
  if (pid != s->pid || (s->visibleOnly && !IsWindowVisible(w)) || IsHelperWindow(w)) return TRUE;
  ++s->count;
  // The count comes before the caption test, so CountTopWindows, which passes no caption, counts
  // every window that got this far.
  if (s->caption && CaptionOf(w) != *s->caption) return TRUE;
  // Enumeration goes on after a match so that the count covers all windows; the first match in the
  // system's order is the one kept.
  if (!s->found) s->found = w;
  return TRUE;
}

HWND FindTop(DWORD pid, const std::wstring* caption, bool visibleOnly) {
  TopSearch s{pid, caption, visibleOnly};
  EnumWindows(EnumTop, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

HWND WaitForTop(DWORD pid, const std::wstring* caption, DWORD timeoutMs) {
  HWND found = nullptr;
  (void)WaitUntil([&] { return (found = FindTop(pid, caption, true)) != nullptr; }, "", timeoutMs);
  return found;
}

}  // namespace

std::wstring WindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  // SMTO_BLOCK with 3000 ms: a window that does not answer yields an empty text instead of
  // stalling the test.
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_BLOCK, 3000, &length)) return L"";
  // Room for the terminating null that WM_GETTEXT writes; the copied count excludes it, so the
  // resize below drops it.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_BLOCK,
                           3000, &copied)) {
    return L"";
  }
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t cls[256];
  int n = GetClassNameW(hwnd, cls, 256);
  return std::wstring(cls, static_cast<size_t>(n > 0 ? n : 0));
}

HWND FindTopWindow(DWORD pid, const std::wstring& caption) { return FindTop(pid, &caption, true); }

HWND FindTopWindowShownOrNot(DWORD pid, const std::wstring& caption) { return FindTop(pid, &caption, false); }

HWND WaitForTopWindow(DWORD pid, const std::wstring& caption, DWORD timeoutMs) {
  return WaitForTop(pid, &caption, timeoutMs);
}

HWND WaitForTopWindow(const std::wstring& caption, DWORD timeoutMs) {
  return WaitForTop(GetCurrentProcessId(), &caption, timeoutMs);
}

HWND WaitForAnyTopWindow(DWORD pid, DWORD timeoutMs) { return WaitForTop(pid, nullptr, timeoutMs); }

int CountTopWindows(bool visibleOnly) {
  TopSearch s{GetCurrentProcessId(), nullptr, visibleOnly};
  EnumWindows(EnumTop, reinterpret_cast<LPARAM>(&s));
  return s.count;
}

HWND ChildWithText(HWND parent, const std::wstring& text) {
  struct Find {
    const std::wstring* text;
    HWND visible = nullptr;
    HWND hidden = nullptr;
  } f{&text};
  EnumChildWindows(
      parent, [](HWND w, LPARAM lp) __attribute__((stdcall))->BOOL {
        auto* f = reinterpret_cast<Find*>(lp);
        if (WindowText(w) != *f->text) return TRUE;
        if (IsWindowVisible(w)) {
          f->visible = w;
          // A visible match stops the search at once; a hidden match only records the first one
          // seen, in case no visible one turns up.
          return FALSE;
        }
        if (!f->hidden) f->hidden = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.visible ? f.visible : f.hidden;
}

std::vector<HWND> ChildrenOfClass(HWND parent, const std::wstring& cls) {
  struct Find {
    const std::wstring* cls;
    std::vector<HWND> found;
  } f{&cls, {}};
  EnumChildWindows(
      parent, [](HWND w, LPARAM lp) __attribute__((stdcall))->BOOL {
        auto* f = reinterpret_cast<Find*>(lp);
        // Class names compare without regard to case here, unlike the exact comparisons in
        // IsHelperWindow and NonButtonTexts.
        if (lstrcmpiW(ClassName(w).c_str(), f->cls->c_str()) == 0) f->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&f));
  return f.found;
}

std::vector<std::wstring> NonButtonTexts(HWND box) {
  std::vector<std::wstring> texts;
  EnumChildWindows(
      box, [](HWND c, LPARAM lp) __attribute__((stdcall))->BOOL {
        if (ClassName(c) != L"Button")
          reinterpret_cast<std::vector<std::wstring>*>(lp)->push_back(WindowText(c));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

RECT ChildBounds(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  // The rectangle's two corners go as two points from screen coordinates to the parent's client
  // coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace testing_support
