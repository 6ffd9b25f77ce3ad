#pragma once

// The old name of frm_startup.h (frmStartup), kept for code written before the rename.
#include "frm_startup.h"
