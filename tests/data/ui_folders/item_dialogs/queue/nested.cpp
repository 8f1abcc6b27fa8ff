#include <ui/queue/queue_agent_screen.h>
