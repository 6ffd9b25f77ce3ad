#pragma once

// The old name of frm_intro.h (frmIntro), kept for code written before the rename.
#include "frm_intro.h"
