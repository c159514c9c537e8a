/* The least work any archive validator must do over a folder, as a plain C
 * program: bench_archives prints the Archives tab's refresh with validation
 * against it.
 *
 *   archives FOLDER/ RUNS
 *
 * Each run lists the folder, opens every file, reads its last 22 bytes (where
 * a ZIP archive's end record lies) and closes it. The program times its runs
 * itself (no process start) and prints the median in milliseconds and the
 * number of files whose tail begins with "PK". */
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

static int ReadTails(const char *folder) {
  int found = 0;
  DIR *dir = opendir(folder);
  if (!dir) return 0;
  int dfd = dirfd(dir);
  struct dirent *de;
  while ((de = readdir(dir))) {
    if (de->d_type == DT_DIR) continue;
    int fd = openat(dfd, de->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char tail[22];
    off_t size = lseek(fd, 0, SEEK_END);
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
  if (argc != 3) {
    fprintf(stderr, "usage: archives FOLDER/ RUNS\n");
    return 2;
  }
  int runs = atoi(argv[2]);
  if (runs < 1) runs = 1;
  double *times = malloc(sizeof(double) * (size_t)runs);
  int found = 0;
  for (int i = 0; i < runs; ++i) {
    double start = Now();
    found = ReadTails(argv[1]);
    times[i] = Now() - start;
  }
  qsort(times, (size_t)runs, sizeof(double), Compare);
  printf("%.3f %d\n", times[runs / 2], found);
  free(times);
  return 0;
}
