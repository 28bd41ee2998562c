#pragma once
// How the system names an open file. Shared code only passes the value on to
// the operating-system layer, which alone knows what it is.

#if defined(_WIN32)
using TNativeHandle = void*;  // a HANDLE
#else
using TNativeHandle = int;  // a file descriptor
#endif
