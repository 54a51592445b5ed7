/*
 * Tests that no field is set, counting an empty assFields as unset.
 */
#include "captions/line_info.h"

bool LineInfo::isEmpty() const
{
    return !color && !assStyle && !(assFields && !assFields->isEmpty()) && !assTags && !speaker;
}
