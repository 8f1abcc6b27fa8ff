#include "services/local_store.h"
