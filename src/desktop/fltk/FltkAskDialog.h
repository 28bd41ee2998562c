#pragma once
// The ask dialog drawn with FLTK: shows the dialog model modally over the main
// window and returns its modal result (1 OK, 2 Cancel, 0 closed otherwise).

class TMyAskForm;

int RunFltkAskDialog(TMyAskForm& dialog);
