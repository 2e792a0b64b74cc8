#pragma once

// Every look-and-feel class of the program.
#include "themes/lookandfeel/ModuleLookAndFeels.h"
#include "themes/lookandfeel/PresetExplorerLookAndFeel.h"
