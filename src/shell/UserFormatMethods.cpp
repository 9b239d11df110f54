#include "shell/UserFormatMethods.h"
