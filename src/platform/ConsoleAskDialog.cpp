#include "platform/ConsoleDesktop.h"

// Placeholder until the ask dialog lands: every ask dialog is cancelled.
int AnswerAskDialog(TMyAskForm&, const std::string*, TConsoleOutput&) { return 2; }
