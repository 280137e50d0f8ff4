#include "powerup.h"
