#include "enemy.h"
