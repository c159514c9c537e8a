/* The least work of the Cache tab and of Convert all Files, as a plain C
 * program: the floor that bench_cache prints Corvane's figures against.
 *
 *   cache CACHE_FOLDER/ DEST_FOLDER/
 *
 * 1. view: read Cache.ini, list the Cache folder once into a hash set of
 *    lower-case names, keep every key of section [Cache] whose <key>.uxx or
 *    <key>-1.uxx is there, and write the index again without the others.
 * 2. convert: the same reading of index and folder, a no-replace rename of
 *    each kept entry's file to DEST_FOLDER/<real name>, the index written
 *    once without the converted keys, then the view again (the refresh that
 *    ends the operation).
 *
 * Every file name of the fixture has the same extension, so the designated
 * folder is the one folder given. Each phase times itself (no process start,
 * no fixture) and the program prints: view_ms convert_ms listed converted */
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

typedef struct {
  char **slots;
  size_t mask;
} NameSet;

static uint64_t Hash(const char *s) {
  uint64_t h = 1469598103934665603ULL;
  for (; *s; ++s) h = (h ^ (unsigned char)*s) * 1099511628211ULL;
  return h;
}

static void Lower(char *s) {
  for (; *s; ++s) *s = (char)tolower((unsigned char)*s);
}

static void SetAdd(NameSet *set, char *name) {
  size_t i = Hash(name) & set->mask;
  while (set->slots[i]) i = (i + 1) & set->mask;
  set->slots[i] = name;
}

/* The name as spelt on disk, or NULL. */
static const char *SetFind(const NameSet *set, const char *name) {
  size_t i = Hash(name) & set->mask;
  for (; set->slots[i]; i = (i + 1) & set->mask)
    if (strcmp(set->slots[i], name) == 0) return set->slots[i] + strlen(name) + 1;
  return NULL;
}

/* The folder's file names in lower case, each followed by its spelling on
 * disk. */
static NameSet ListFolder(const char *folder, char **storage) {
  NameSet set;
  size_t capacity = 1 << 16, used = 0, count = 0;
  char *names = malloc(capacity);
  size_t *offsets = malloc(sizeof(size_t) * 65536), offsetCap = 65536;
  DIR *dir = opendir(folder);
  struct dirent *de;
  while (dir && (de = readdir(dir))) {
    if (de->d_type == DT_DIR) continue;
    size_t len = strlen(de->d_name) + 1;
    while (used + 2 * len > capacity) names = realloc(names, capacity *= 2);
    if (count == offsetCap) offsets = realloc(offsets, sizeof(size_t) * (offsetCap *= 2));
    memcpy(names + used, de->d_name, len);
    Lower(names + used);
    memcpy(names + used + len, de->d_name, len);
    offsets[count++] = used;
    used += 2 * len;
  }
  if (dir) closedir(dir);
  size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  set.slots = calloc(slots, sizeof(char *));
  set.mask = slots - 1;
  for (size_t i = 0; i < count; ++i) SetAdd(&set, names + offsets[i]);
  free(offsets);
  *storage = names;
  return set;
}

typedef struct {
  char *key, *value; /* inside the index text */
  size_t lineStart, lineEnd;
  int keep;
} Entry;

typedef struct {
  char *text;
  size_t size;
  Entry *entries;
  size_t count;
} Index;

static char *ReadAll(const char *path, size_t *size) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  char *text = malloc((size_t)n + 1);
  *size = fread(text, 1, (size_t)n, f);
  text[*size] = 0;
  fclose(f);
  return text;
}

/* Section [Cache]: key=value lines, cut in place. */
static Index ReadIndex(const char *path) {
  Index index = {0};
  index.text = ReadAll(path, &index.size);
  if (!index.text) return index;
  char *copy = malloc(index.size + 1);
  memcpy(copy, index.text, index.size + 1);
  size_t capacity = 1024;
  index.entries = malloc(sizeof(Entry) * capacity);
  int inCache = 0;
  size_t pos = 0;
  while (pos < index.size) {
    size_t end = pos;
    while (end < index.size && copy[end] != '\r' && copy[end] != '\n') ++end;
    size_t next = end;
    if (next < index.size && copy[next] == '\r') ++next;
    if (next < index.size && copy[next] == '\n') ++next;
    copy[end] = 0;
    char *line = copy + pos;
    if (line[0] == '[') {
      inCache = strncasecmp(line, "[Cache]", 7) == 0;
    } else if (inCache) {
      char *eq = strchr(line, '=');
      if (eq) {
        *eq = 0;
        if (index.count == capacity) index.entries = realloc(index.entries, sizeof(Entry) * (capacity *= 2));
        Entry *e = &index.entries[index.count++];
        e->key = line;
        e->value = eq + 1;
        e->lineStart = pos;
        e->lineEnd = next;
        e->keep = 1;
      }
    }
    pos = next;
  }
  return index;
}

static void FreeIndex(Index *index) {
  if (index->entries && index->count) free(index->entries[0].key - index->entries[0].lineStart);
  free(index->entries);
  free(index->text);
}

/* Writes the index without the lines of entries no longer kept, through a
 * temporary file synced to disk and renamed over it (as safe as Corvane's
 * own write of the index). */
static void WriteIndex(const Index *index, const char *path) {
  char temp[4096];
  snprintf(temp, sizeof temp, "%s.tmp", path);
  FILE *f = fopen(temp, "wb");
  size_t from = 0;
  for (size_t i = 0; i < index->count; ++i) {
    if (index->entries[i].keep) continue;
    fwrite(index->text + from, 1, index->entries[i].lineStart - from, f);
    from = index->entries[i].lineEnd;
  }
  fwrite(index->text + from, 1, index->size - from, f);
  fflush(f);
  fsync(fileno(f));
  fclose(f);
  rename(temp, path);
}

static double Now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

/* The name of an entry's cache file as spelt on disk, or NULL. */
static const char *CacheFile(const NameSet *set, const char *key, char *buf, size_t size) {
  snprintf(buf, size, "%s.uxx", key);
  Lower(buf);
  const char *found = SetFind(set, buf);
  if (found) return found;
  snprintf(buf, size, "%s-1.uxx", key);
  Lower(buf);
  return SetFind(set, buf);
}

/* The view's pass; returns the number of entries listed. */
static size_t View(const char *cacheFolder, const char *indexPath) {
  Index index = ReadIndex(indexPath);
  char *storage;
  NameSet set = ListFolder(cacheFolder, &storage);
  size_t listed = 0, dropped = 0;
  char name[4096];
  for (size_t i = 0; i < index.count; ++i) {
    index.entries[i].keep = CacheFile(&set, index.entries[i].key, name, sizeof name) != NULL;
    if (index.entries[i].keep)
      ++listed;
    else
      ++dropped;
  }
  if (dropped) WriteIndex(&index, indexPath);
  free(set.slots);
  free(storage);
  FreeIndex(&index);
  return listed;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: cache CACHE_FOLDER/ DEST_FOLDER/\n");
    return 2;
  }
  const char *cacheFolder = argv[1], *dest = argv[2];
  char indexPath[4096];
  snprintf(indexPath, sizeof indexPath, "%sCache.ini", cacheFolder);

  double start = Now();
  size_t listed = View(cacheFolder, indexPath);
  double viewMs = Now() - start;

  start = Now();
  Index index = ReadIndex(indexPath);
  char *storage;
  NameSet set = ListFolder(cacheFolder, &storage);
  size_t converted = 0;
  char name[4096], from[8192], to[8192];
  for (size_t i = 0; i < index.count; ++i) {
    Entry *e = &index.entries[i];
    const char *file = CacheFile(&set, e->key, name, sizeof name);
    if (!file) continue;
    snprintf(from, sizeof from, "%s%s", cacheFolder, file);
    snprintf(to, sizeof to, "%s%s", dest, e->value);
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) continue;
    e->keep = 0;
    ++converted;
  }
  WriteIndex(&index, indexPath);
  free(set.slots);
  free(storage);
  FreeIndex(&index);
  View(cacheFolder, indexPath);
  double convertMs = Now() - start;

  printf("%.3f %.3f %zu %zu\n", viewMs, convertMs, listed, converted);
  return 0;
}
