#pragma once

// The old name of frm_create_short_cut.h (frmCreateShortCut), kept for code written before the rename.
#include "frm_create_short_cut.h"
