#pragma once
// What every form of the installer shares: the modal result an image button
// hands to the form it sits on.

class TFormBase {
 public:
  virtual ~TFormBase() = default;
  int ModalResult = 0;  // 0 none, 1 OK, 2 Cancel
};
