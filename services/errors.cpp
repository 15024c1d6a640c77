#include "services/errors.h"
