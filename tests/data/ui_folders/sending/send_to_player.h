#include "ui/kit/app_theme.h"
