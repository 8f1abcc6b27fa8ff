#include "ui/editor/own_tile.h"
#include "ui/kit/app_theme.h"
