#pragma once
// Runs part of a test as the unprivileged user "nobody", so that file
// permissions bind also when the tests run as root. The test's folder must be
// open to that user. On Windows no such switch exists: Bound() is false and
// the tests that need it skip.

#ifdef _WIN32
class TAsNobody {
 public:
  bool Bound() const { return false; }
};
#else
#include <unistd.h>

class TAsNobody {
 public:
  TAsNobody() {
    if (::geteuid() == 0 && ::seteuid(kNobody) == 0) switched_ = true;
  }
  ~TAsNobody() {
    if (switched_) (void)::seteuid(0);
  }
  TAsNobody(const TAsNobody&) = delete;
  TAsNobody& operator=(const TAsNobody&) = delete;

  // False when permissions still do not bind (root could not switch).
  bool Bound() const { return ::geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool switched_ = false;
};
#endif
