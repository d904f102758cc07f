#pragma once
// What the window library of the equation editors offers: the item picker,
// the multiple-item picker and the user-equation editor.

#include "ui/equations/frm_selec.h"
#include "ui/equations/frm_selec2.h"
#include "ui/equations/ude/frm_ude.h"
