/*
 * Sets only position and height; other members keep their in-class initialisers.
 */
#include "captions/captions.h"

Captions::Captions()
    : position(defaultPosition()), height(defaultHeight())
{
}
