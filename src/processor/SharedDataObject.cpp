/*
 * Builds the data shared with the editor, taking the chaos-graph length from the singleton's
 * setting, or 1000 without a singleton, when the caller names none.
 */
#include "processor/SharedDataObject.h"

#include "modulation/editing/ModulationUIManager.h"
#include "services/ZYOSingleton.h"

namespace zyo
{
namespace
{
int chaosGraphSizeSetting()
{
    if (auto* singleton = ZYOSingleton::getInstance())
        return singleton->config.chaosGraphArraySize;
    return 1000;
}
} // namespace

// Delegates, so the setting is read before DisplayData is built.
SharedDataObject::SharedDataObject() : SharedDataObject (chaosGraphSizeSetting()) {}

SharedDataObject::SharedDataObject (int chaosGraphArraySize)
    : DisplayData (chaosGraphArraySize), modulationUIManager (std::make_unique<ModulationUIManager>())
{
}

// The UI manager goes first, then the display data.
SharedDataObject::~SharedDataObject() = default;
} // namespace zyo
