/* The least work of listing a Maps folder for the All tab, as a plain C
 * program: bench_startup prints the program's start-up against it.
 *
 *   listing FOLDER/ RUNS
 *
 * Each run reads the folder, takes every file's size and last-write time and
 * writes its line (name, TAB, size, TAB, local date and time) into memory.
 * The program times its runs itself (no process start) and prints the
 * median in milliseconds and the number of lines. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static size_t ListFolder(const char *folder, char **text, size_t *capacity) {
  size_t used = 0, lines = 0;
  DIR *dir = opendir(folder);
  if (!dir) return 0;
  int dfd = dirfd(dir);
  struct dirent *de;
  while ((de = readdir(dir))) {
    struct stat st;
    if (fstatat(dfd, de->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode)) continue;
    struct tm tm;
    localtime_r(&st.st_mtime, &tm);
    char date[64];
    strftime(date, sizeof date, "%d/%m/%Y %H:%M:%S", &tm);
    size_t need = strlen(de->d_name) + strlen(date) + 32;
    if (used + need > *capacity) *text = realloc(*text, *capacity = (*capacity + need) * 2);
    used += (size_t)sprintf(*text + used, "%s\t%lld\t%s\n", de->d_name, (long long)st.st_size, date);
    ++lines;
  }
  closedir(dir);
  return lines;
}

static int Compare(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: listing FOLDER/ RUNS\n");
    return 2;
  }
  int runs = atoi(argv[2]);
  if (runs < 1) runs = 1;
  double *times = malloc(sizeof(double) * (size_t)runs);
  size_t capacity = 1 << 20, lines = 0;
  char *text = malloc(capacity);
  for (int i = 0; i < runs; ++i) {
    double start = Now();
    lines = ListFolder(argv[1], &text, &capacity);
    times[i] = Now() - start;
  }
  qsort(times, (size_t)runs, sizeof(double), Compare);
  printf("%.3f %zu\n", times[runs / 2], lines);
  free(text);
  free(times);
  return 0;
}
