/* A test aid preloaded into one program of a run (MEM_PROGRAM, its short
   name; the programs it starts are left alone), to show what the program
   does when memory runs out on one of its threads, and how it spent its
   address space:
     MEM_FAIL_THREAD=PREFIX  every allocation (malloc, calloc, realloc and
                             the aligned ones) on a thread whose name starts
                             with PREFIX fails, as under a limit reached
     MEM_REPORT=1            as the process ends (_exit, _Exit or exit),
                             one line on stderr:
                             "memshim: N allocator arenas, main stack K KB"
   Built without the sanitizers, whose allocators it would bypass: the
   runs that preload it are not made in their trees. */
#define _GNU_SOURCE
#include <errno.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

/* -1 not read yet; 0 off; 1 on. */
static int g_chosen = -1;
static const char* g_prefix;

static int Chosen(void) {
  if (g_chosen < 0) {
    const char* program = getenv("MEM_PROGRAM");
    g_chosen = program != NULL && strcmp(program, program_invocation_short_name) == 0;
    g_prefix = g_chosen ? getenv("MEM_FAIL_THREAD") : NULL;
  }
  return g_chosen;
}

/* True when this allocation is to fail: the calling thread's name starts
   with the chosen prefix. */
static int Refused(void) {
  if (!Chosen() || g_prefix == NULL || *g_prefix == '\0') return 0;
  char name[16] = {0};
  if (prctl(PR_GET_NAME, name) != 0) return 0;
  if (strncmp(name, g_prefix, strlen(g_prefix)) != 0) return 0;
  errno = ENOMEM;
  return 1;
}

void* malloc(size_t size) { return Refused() ? NULL : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return Refused() ? NULL : __libc_calloc(count, size); }
void* realloc(void* block, size_t size) {
  if (size > 0 && Refused()) return NULL;
  return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) { return Refused() ? NULL : __libc_memalign(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (Refused()) return ENOMEM;
  void* block = __libc_memalign(alignment, size);
  if (block == NULL) return ENOMEM;
  *out = block;
  return 0;
}

/* The allocator's arenas (its report's "<heap nr=" entries) and the main
   thread's stack as mapped now, on one line. */
static void Report(void) {
  static int told;
  if (told || !Chosen()) return;
  const char* report = getenv("MEM_REPORT");
  if (report == NULL || strcmp(report, "1") != 0) return;
  told = 1;
  int arenas = 0;
  char* text = NULL;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (out != NULL) {
    malloc_info(0, out);
    fclose(out);
    for (const char* at = text; at != NULL && (at = strstr(at, "<heap nr=")) != NULL; ++at) ++arenas;
    free(text);
  }
  unsigned long stackKb = 0;
  FILE* maps = fopen("/proc/self/maps", "re");
  if (maps != NULL) {
    char line[512];
    while (fgets(line, sizeof line, maps) != NULL) {
      unsigned long low = 0, high = 0;
      if (strstr(line, "[stack]") != NULL && sscanf(line, "%lx-%lx", &low, &high) == 2)
        stackKb = (high - low) >> 10;
    }
    fclose(maps);
  }
  fprintf(stderr, "memshim: %d allocator arenas, main stack %lu KB\n", arenas, stackKb);
  fflush(stderr);
}

void _exit(int status) {
  Report();
  syscall(SYS_exit_group, status);
  for (;;) {
  }
}

void _Exit(int status) { _exit(status); }

__attribute__((destructor)) static void AtExit(void) { Report(); }
