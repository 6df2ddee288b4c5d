#include "forms/radio_button.h"

#include <algorithm>

namespace forms {

namespace {

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

}  // namespace

// Not an automatic radio button: the platform would group by WS_GROUP across every control of
// the parent, where the toolkit groups the radio buttons of one parent.
RadioButton::RadioButton(Control* parent) : CheckButton(parent, BS_RADIOBUTTON) { MarkGroup(); }

std::vector<RadioButton*> RadioButton::Group() {
  if (!Parent()) return {this};
  std::vector<RadioButton*> group;
  // The dialog manager's order, which SetTabOrder keeps.
  for (HWND w = GetWindow(Parent()->Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (auto* r = dynamic_cast<RadioButton*>(Control::FromHandle(w))) group.push_back(r);
  }
  return group;
}

void RadioButton::MarkGroup() {
  std::vector<RadioButton*> group = Group();
  const bool anyChecked =
      std::any_of(group.begin(), group.end(), [](RadioButton* r) { return r->Checked(); });
  for (RadioButton* r : group) {
    const bool first = r == group.front();
    const bool stop = anyChecked ? r->Checked() : first;
    LONG style = GetWindowLongW(r->Handle(), GWL_STYLE);
    LONG marked = (style & ~(WS_TABSTOP | WS_GROUP)) | (stop ? WS_TABSTOP : 0) | (first ? WS_GROUP : 0);
    if (marked != style) SetWindowLongW(r->Handle(), GWL_STYLE, marked);
  }
}

void RadioButton::SetChecked(bool on) {
  SetCheckMark(on);
  if (on) {
    for (RadioButton* r : Group()) {
      if (r != this) r->SetCheckMark(false);
    }
  }
  MarkGroup();
}

void RadioButton::Choose() {
  // Choosing the chosen button again chooses nothing.
  if (Checked()) return;
  SetChecked(true);
  if (onClick) onClick();
}

void RadioButton::HandleCommand(WORD code) {
  if (code == BN_CLICKED) Choose();
}

void RadioButton::MoveInGroup(bool forward) {
  std::vector<RadioButton*> group = Group();
  if (!forward) std::reverse(group.begin(), group.end());
  auto at = std::find(group.begin(), group.end(), this);
  if (at == group.end()) return;
  // Round the group from the button after this one, over the ones that cannot take the focus.
  for (size_t step = 1; step < group.size(); ++step) {
    RadioButton* next = group[(static_cast<size_t>(at - group.begin()) + step) % group.size()];
    if (next->CanFocus()) {
      next->SetFocus();
      return;
    }
  }
}

LRESULT RadioButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: {
      LRESULT code = CheckButton::WndProc(msg, wp, lp);
      // Its own arrow keys come here, not to the dialog manager, which would not go round from
      // the group's last button to its first. Asked about another control's key (the dialog
      // manager looking for where an arrow goes), it is a radio button like any other.
      const auto* key = reinterpret_cast<const MSG*>(lp);
      if (key && key->hwnd == Handle() && key->message == WM_KEYDOWN && IsArrow(key->wParam)) {
        code |= DLGC_WANTARROWS;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (!IsArrow(wp)) break;
      if (!KeyDownEvent(wp)) return 0;
      if (IsArrow(wp)) {
        MoveInGroup(wp == VK_RIGHT || wp == VK_DOWN);
        return 0;
      }
      return CallDefault(msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case BM_CLICK: {
      struct Clicking {
        bool& flag;
        bool was;
        ~Clicking() { flag = was; }
      } clicking{clicking_, clicking_};
      clicking_ = true;
      return CheckButton::WndProc(msg, wp, lp);
    }
    case WM_SETFOCUS: {
      LRESULT r = CheckButton::WndProc(msg, wp, lp);
      // From another control of the form: a move of the user's (Tab, an arrow) or of the
      // program's. The focus given back at an activation, or put here at a showing, chooses
      // nothing: a button left unchecked with the focus on it stays so.
      const HWND from = reinterpret_cast<HWND>(wp);
      const bool withinTheForm = from && GetAncestor(from, GA_ROOT) == GetAncestor(Handle(), GA_ROOT);
      if (withinTheForm && !clicking_ && GetFocus() == Handle()) Choose();
      return r;
    }
  }
  return CheckButton::WndProc(msg, wp, lp);
}

}  // namespace forms
