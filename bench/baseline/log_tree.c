/* The floor of the Install Log tab: reads an install log and writes its
 * tree text (per record the archive, then one TAB-led line per file, the
 * primary file first; CR LF after each line), nothing more.
 *
 *   log_tree LOG OUT
 *
 * Prints the seconds it took, from opening the log to closing the output. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct name {
  const char* at;
  size_t size;
};

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void put(const char* lead, const struct name* n, FILE* out) {
  fputs(lead, out);
  fwrite(n->at, 1, n->size, out);
  fputs("\r\n", out);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: log_tree LOG OUT\n");
    return 2;
  }
  const double start = now();
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  if (!in || !out) return 1;
  fseek(in, 0, SEEK_END);
  const long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  if (!text || fread(text, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  size_t capacity = 16, count = 0;
  struct name* names = malloc(capacity * sizeof *names);
  const char* end = text + size;
  for (const char* line = text; line < end;) {
    const char* stop = line;
    while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
    /* Fields end at a TAB; the names are the first, third, fifth ... */
    count = 0;
    int isName = 1;
    const char* field = line;
    for (const char* c = line; c < stop; ++c) {
      if (*c != '\t') continue;
      if (isName) {
        if (count == capacity) names = realloc(names, (capacity *= 2) * sizeof *names);
        names[count].at = field;
        names[count].size = (size_t)(c - field);
        ++count;
      }
      isName = !isName;
      field = c + 1;
    }
    if (count > 0) {
      const size_t head = count >= 2 ? 1 : 0; /* the archive heads its files */
      put("", &names[head], out);
      if (head) put("\t", &names[0], out);
      for (size_t i = 2; i < count; ++i) put("\t", &names[i], out);
    }
    line = stop;
    if (line < end && *line == '\r') ++line;
    if (line < end && *line == '\n') ++line;
  }
  fclose(out);
  free(names);
  free(text);
  printf("%.6f\n", now() - start);
  return 0;
}
