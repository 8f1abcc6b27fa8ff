#include "ui/item_dialogs/item_dialog.h"
