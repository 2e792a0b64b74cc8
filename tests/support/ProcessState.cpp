#include "processor/EditorFactory.h"
#include "services/ThemeHooks.h"
#include "services/ZYOSingleton.h"
#include "support/TestEnvironment.h"
#include "themes/ThemeManager.h"

namespace
{
// What the ZYO libraries keep per process: the theme registry, the singleton (settings, logs,
// filter modes, look-and-feels) and the two start-up hooks. The next request after a test
// builds them afresh from that test's own HOME, as in a new process.
void forgetProcessWideObjects()
{
    delete zyo::ThemeManager::getInstanceWithoutCreating();
    delete zyo::ZYOSingleton::getInstanceWithoutCreating();
    zyo::ThemeHooks::get() = {};
    zyo::editorFactory() = nullptr;
}

[[maybe_unused]] const bool registered = [] {
    zyo::test::afterEachTest().push_back (forgetProcessWideObjects);
    return true;
}();
} // namespace
