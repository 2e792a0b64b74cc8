#include <gtest/gtest.h>

#include "modulation/ModulatableModule.h"
#include "modulation/ModulationSource.h"
#include "modulation/TempoSyncManager.h"
#include "processor/SharedDataObject.h"
