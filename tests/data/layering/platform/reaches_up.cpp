#include "services/storage/local_store.h"
