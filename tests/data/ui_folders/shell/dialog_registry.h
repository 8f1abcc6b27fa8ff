#include "ui/items/item_thumbnail.h"
#include "ui/kit/screen_stack.h"
#include "ui/sending/send_to_player.h"
