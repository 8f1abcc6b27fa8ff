#include "ui/editor/own_tile.h"
