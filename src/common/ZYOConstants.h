#pragma once

// The processor's shared constants in one include: parameter IDs and display
// names, choice lists, module titles, probe names and colours.
#include "common/ChoiceLists.h"
#include "common/ModuleTexts.h"
#include "common/ParameterIds.h"
