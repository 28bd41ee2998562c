#pragma once
// The version both programs report with --version.

inline constexpr char kProgramVersion[] = "0.9.0";
