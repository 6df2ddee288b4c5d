// A radio button. The radio buttons of one parent are one group: checking one (by the user or
// the program) unchecks the others. onClick runs when the user chooses one that was not
// chosen: by a click, or by the keyboard.
//
// On the keyboard the group is one Tab stop, the checked button (the first when none is), and
// the arrow keys move round the group, from its last button to its first, and choose the button
// they come to. A button that the focus comes to from another control of its form, other than
// by its own click (Tab into a group with nothing checked, the dialog manager's arrows from a
// control beside the group), is chosen too, as the platform's radio buttons are; the focus
// given back to it when its form is activated again chooses nothing.
#pragma once
#include <vector>

#include "forms/check_button.h"

namespace forms {

class RadioButton : public CheckButton {
 public:
  explicit RadioButton(Control* parent);

  void SetChecked(bool on);

 protected:
  void HandleCommand(WORD code) override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // The radio buttons of this one's parent, in tab order.
  std::vector<RadioButton*> Group();
  // Tab stop on the checked button, else the first; the group starts at its first button.
  void MarkGroup();
  void Choose();
  void MoveInGroup(bool forward);

  // In the button's own click: the focus that comes with it is no choice of its own.
  bool clicking_ = false;
};

}  // namespace forms
