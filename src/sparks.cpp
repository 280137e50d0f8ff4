#include "sparks.h"
