#include "app/main/mask_panel.h"
