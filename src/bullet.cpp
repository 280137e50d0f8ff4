#include "bullet.h"
