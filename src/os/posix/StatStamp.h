#pragma once
// A file's stamp as the journal keeps it, from what stat or fstatat said.

#include <sys/stat.h>

#include <cstdint>

#include "os/JournalFiles.h"

namespace fsys {

inline TFileStamp StampFromStat(const struct stat& st) {
  TFileStamp stamp;
  stamp.exists = true;
  stamp.isFolder = S_ISDIR(st.st_mode);
  stamp.isLink = S_ISLNK(st.st_mode);
  stamp.size = st.st_size;
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.volumeId = st.st_dev;
  stamp.fileId = st.st_ino;
  return stamp;
}

}  // namespace fsys
