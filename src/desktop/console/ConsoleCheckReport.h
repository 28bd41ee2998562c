#pragma once
// How setup-console --check prints what the checker found: a line per file
// read (with its encoding) and per finding, then a count; or, with --json,
// one JSON object per line for each of them.

#include <cstdio>

#include "check/ScriptChecker.h"

void PrintCheckReport(const TCheckResult& result, bool json, std::FILE* out);
