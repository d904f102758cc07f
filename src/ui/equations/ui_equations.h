#pragma once
// What the window library of the equation editors offers: the item picker.

#include "ui/equations/frm_selec.h"
