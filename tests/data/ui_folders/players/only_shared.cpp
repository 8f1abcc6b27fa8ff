// #include "ui/editor/own_tile.h" is how the editor would be named
#include "ui/sending/device_picker_sheet.h"
