/*
 * Caps glibc's malloc arenas for the whole process, through mallopt.
 */
#include "platform/malloc_arenas.h"

#include <malloc.h>

void boundMallocArenas()
{
    mallopt(M_ARENA_MAX, mostMallocArenas);
}
