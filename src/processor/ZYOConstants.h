#pragma once

// The processor's shared constants in one include: parameter IDs and display
// names, choice lists, module titles, probe names and colours.
#include "processor/ChoiceLists.h"
#include "processor/ModuleTexts.h"
#include "processor/ParameterIds.h"
