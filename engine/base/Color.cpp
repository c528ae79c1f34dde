#include "engine/base/Color.h"
