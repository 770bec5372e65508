// SPDX-License-Identifier: GPL-3.0-or-later
/* The I/O of one conversion and nothing else: the physical limit that
 * bench/compare.sh holds the converters against.
 *
 *   bench_floor IN OUT SIZE [nosync]
 *
 * Reads IN with read(2) in 64 KiB blocks to its end, then writes SIZE bytes
 * to OUT as the save does: a temporary file in OUT's folder, written in
 * 64 KiB blocks, fsync, close, rename over OUT, fsync of the folder. With
 * "nosync" both fsyncs are left out, which is what the peers do; the
 * difference is the cost of the syncs alone. Plain C with no allocation, so
 * that process start-up is as small as the system allows. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 64 << 10 };

static char block[kBlock];

static int Fail(const char* what, const char* name) {
  fprintf(stderr, "bench_floor: %s %s: %s\n", what, name, strerror(errno));
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || (argc == 5 && strcmp(argv[4], "nosync") != 0)) {
    fprintf(stderr, "usage: bench_floor IN OUT SIZE [nosync]\n");
    return 2;
  }
  const char* in = argv[1];
  const char* out = argv[2];
  unsigned long long left = strtoull(argv[3], NULL, 10);
  const int sync = argc == 4;

  const int fd = open(in, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("open", in);
  for (;;) {
    const ssize_t n = read(fd, block, kBlock);
    if (n < 0) return Fail("read", in);
    if (n == 0) break;
  }
  close(fd);

  char folder[4096];
  char temp[4096 + 16];
  const char* slash = strrchr(out, '/');
  if (slash == NULL) {
    strcpy(folder, ".");
  } else {
    snprintf(folder, sizeof folder, "%.*s", (int)(slash - out > 0 ? slash - out : 1), out);
  }
  snprintf(temp, sizeof temp, "%s/.floor.XXXXXX", folder);
  const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Fail("open", folder);
  const int tmp = mkostemp(temp, O_CLOEXEC);
  if (tmp < 0) return Fail("create", temp);
  while (left > 0) {
    const size_t want = left < kBlock ? (size_t)left : kBlock;
    const ssize_t n = write(tmp, block, want);
    if (n < 0) return Fail("write", temp);
    left -= (unsigned long long)n;
  }
  if (sync && fsync(tmp) != 0) return Fail("fsync", temp);
  if (close(tmp) != 0) return Fail("close", temp);
  if (rename(temp, out) != 0) return Fail("rename", out);
  if (sync && fsync(dir) != 0 && errno != EINVAL) return Fail("fsync", folder);
  close(dir);
  return 0;
}
