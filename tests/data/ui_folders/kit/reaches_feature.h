#include "ui/kit/app_theme.h"
#include "ui/programmes/programme_card.h"
