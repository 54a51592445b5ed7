#!/bin/sh
# A sign engine that ends as soon as it starts, before it is ready.
echo "sign engine: ended while starting" >&2
exit 3
