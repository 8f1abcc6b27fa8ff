#include "ui/editor/own_tile.h"
#include "ui/players/device_tile.h"
#include "ui/queue/queue_agent_screen.h"
