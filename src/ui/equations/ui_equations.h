#pragma once
// What the window library of the equation editors offers: the item picker,
// the multiple-item picker and the user-equation editor.

#include "ui/equations/item_picker.h"
#include "ui/equations/multi_item_picker.h"
#include "ui/equations/ude/user_equation_editor.h"
