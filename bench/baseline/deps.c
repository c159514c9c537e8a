/* The least work of Check Maps, as a plain C program: bench_deps prints
 * Corvane's check against it.
 *
 *   deps MAPS_FOLDER/ PACKAGE_NAMES_FILE RUNS
 *
 * The package names (one a line, the names the game folders hold) are put
 * into a hash set first. Each run then lists the Maps folder and, for each
 * map, reads the header, the name table and the import table with pread,
 * and looks the name of every top-level import up in the set. Only 8-bit
 * names of packages of version 64 and later are understood. The program
 * times its runs itself and prints the median in milliseconds and the
 * number of missing packages found. */
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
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

/* An open-addressing set of lower-case names. */
static char** slots;
static size_t slotCount;

static uint32_t Hash(const char* s, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ (uint8_t)tolower((unsigned char)s[i])) * 16777619u;
  return h;
}

static void Add(const char* name, size_t n) {
  size_t at = Hash(name, n) & (slotCount - 1);
  while (slots[at]) at = (at + 1) & (slotCount - 1);
  slots[at] = strndup(name, n);
  for (size_t i = 0; i < n; ++i) slots[at][i] = (char)tolower((unsigned char)slots[at][i]);
}

static int Has(const char* name, size_t n) {
  for (size_t at = Hash(name, n) & (slotCount - 1); slots[at]; at = (at + 1) & (slotCount - 1))
    if (strlen(slots[at]) == n && strncasecmp(slots[at], name, n) == 0) return 1;
  return 0;
}

/* Reads through a 16 KB window of the file. */
struct Reader {
  int fd;
  uint64_t at, base;
  size_t have;
  unsigned char buf[16384];
};

static int Byte(struct Reader* r) {
  if (r->at < r->base || r->at >= r->base + r->have) {
    ssize_t got = pread(r->fd, r->buf, sizeof r->buf, (off_t)r->at);
    if (got <= 0) return -1;
    r->base = r->at;
    r->have = (size_t)got;
  }
  return r->buf[r->at++ - r->base];
}

static int64_t Compact(struct Reader* r) {
  int b = Byte(r);
  if (b < 0) return INT64_MIN;
  int negative = b & 0x80;
  int64_t v = b & 0x3F;
  if (b & 0x40) {
    int shift = 6;
    for (int i = 0; i < 4; ++i) {
      b = Byte(r);
      if (b < 0) return INT64_MIN;
      v |= (int64_t)(b & (i < 3 ? 0x7F : 0xFF)) << shift;
      shift += 7;
      if (i < 3 && !(b & 0x80)) break;
    }
  }
  return negative ? -v : v;
}

static int32_t I32(const unsigned char* p) { return (int32_t)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24); }

static size_t CheckMap(const char* path, char* names, size_t* offsets, size_t capacity) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  static struct Reader r;
  r.fd = fd;
  r.have = 0;
  unsigned char header[36];
  size_t missing = 0;
  if (pread(fd, header, sizeof header, 0) != (ssize_t)sizeof header) goto done;
  int32_t nameCount = I32(header + 12), nameOffset = I32(header + 16);
  int32_t importCount = I32(header + 28), importOffset = I32(header + 32);
  if (nameCount < 0 || (size_t)nameCount > capacity || importCount < 0) goto done;
  size_t used = 0;
  r.at = (uint64_t)nameOffset;
  for (int32_t i = 0; i < nameCount; ++i) {
    int64_t n = Compact(&r);
    if (n <= 0 || n > 64) goto done;
    offsets[i] = used;
    for (int64_t k = 0; k < n; ++k) names[used++] = (char)Byte(&r);
    for (int k = 0; k < 4; ++k) Byte(&r);
  }
  offsets[nameCount] = used;
  r.at = (uint64_t)importOffset;
  for (int32_t i = 0; i < importCount; ++i) {
    Compact(&r);
    Compact(&r);
    unsigned char outer[4];
    for (int k = 0; k < 4; ++k) outer[k] = (unsigned char)Byte(&r);
    int64_t name = Compact(&r);
    if (name < 0 || name >= nameCount) goto done;
    if (I32(outer) == 0) {
      const char* s = names + offsets[name];
      if (!Has(s, strlen(s))) ++missing;
    }
  }
done:
  close(fd);
  return missing;
}

static int Compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: deps MAPS_FOLDER/ PACKAGE_NAMES_FILE RUNS\n");
    return 2;
  }
  FILE* list = fopen(argv[2], "r");
  if (!list) return 1;
  slotCount = 1 << 16;
  slots = calloc(slotCount, sizeof *slots);
  char line[256];
  while (fgets(line, sizeof line, list)) {
    size_t n = strcspn(line, "\r\n");
    if (n) Add(line, n);
  }
  fclose(list);
  int runs = atoi(argv[3]);
  if (runs < 1) runs = 1;
  double* times = malloc(sizeof(double) * (size_t)runs);
  size_t capacity = 1 << 16, missing = 0;
  char* names = malloc(capacity * 66);
  size_t* offsets = malloc(sizeof(size_t) * (capacity + 1));
  char path[4096];
  for (int i = 0; i < runs; ++i) {
    double start = Now();
    missing = 0;
    DIR* dir = opendir(argv[1]);
    if (!dir) return 1;
    struct dirent* de;
    while ((de = readdir(dir))) {
      size_t n = strlen(de->d_name);
      if (n < 4 || strcasecmp(de->d_name + n - 4, ".ut2") != 0) continue;
      snprintf(path, sizeof path, "%s%s", argv[1], de->d_name);
      missing += CheckMap(path, names, offsets, capacity);
    }
    closedir(dir);
    times[i] = Now() - start;
  }
  qsort(times, (size_t)runs, sizeof(double), Compare);
  printf("%.3f %zu\n", times[runs / 2], missing);
  return 0;
}
