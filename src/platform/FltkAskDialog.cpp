#include "platform/FltkAskDialog.h"

// Placeholder until the ask dialog lands: every ask dialog is cancelled.
int RunFltkAskDialog(TMyAskForm&) { return 2; }
