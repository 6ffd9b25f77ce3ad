#pragma once

// The old name of frm_about.h (frmAbout), kept for code written before the rename.
#include "frm_about.h"
