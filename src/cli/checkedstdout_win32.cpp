// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "cli/checkedstdout.h"

// Goes upward from 0, so _open normally returns fd itself as the lowest free descriptor; only
// another number is duplicated onto fd and closed.
void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) == -1) {
      const int held = ::_open("NUL", _O_RDONLY | _O_BINARY);
      if (held >= 0 && held != fd) {
        ::_dup2(held, fd);
        ::_close(held);
      }
    }
    ::_setmode(fd, _O_BINARY);
  }
}
