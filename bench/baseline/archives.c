/* The least work any archive validator must do over a folder, as a plain C
 * program: bench_archives prints the Archives tab's refresh with validation
 * against it.
 *
 *   archives FOLDER/ RUNS [head]
 *
 * Each run lists the folder, opens every file, reads its last 22 bytes (where
 * a ZIP archive's end record lies) and closes it. With "head" it also reads
 * the file's first 2,048 bytes, which the archive test's rule on installer
 * stubs must look at. The program times its runs itself (no process start)
 * and prints the median in milliseconds and the number of files whose tail
 * begins with "PK". */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int ReadTails(const char *folder, int head) {
  int found = 0;
  DIR *dir = opendir(folder);
  if (!dir) return 0;
  int dfd = dirfd(dir);
  struct dirent *de;
  while ((de = readdir(dir))) {
    if (de->d_type == DT_DIR) continue;
    int fd = openat(dfd, de->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char tail[22], first[2048];
    off_t size = lseek(fd, 0, SEEK_END);
    if (head && pread(fd, first, sizeof first, 0) < 0) ++found;
    if (size >= 22 && pread(fd, tail, sizeof tail, size - 22) == 22 && tail[0] == 'P' && tail[1] == 'K') ++found;
    close(fd);
  }
  closedir(dir);
  return found;
}

static int Compare(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

int main(int argc, char **argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: archives FOLDER/ RUNS [head]\n");
    return 2;
  }
  int runs = atoi(argv[2]);
  if (runs < 1) runs = 1;
  double *times = malloc(sizeof(double) * (size_t)runs);
  int found = 0;
  for (int i = 0; i < runs; ++i) {
    double start = Now();
    found = ReadTails(argv[1], argc == 4 && strcmp(argv[3], "head") == 0);
    times[i] = Now() - start;
  }
  qsort(times, (size_t)runs, sizeof(double), Compare);
  printf("%.3f %d\n", times[runs / 2], found);
  free(times);
  return 0;
}
